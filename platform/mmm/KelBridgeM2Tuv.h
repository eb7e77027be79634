/*
 * Declares the operations through which M objects drive a migration module they see only as opaque
 * pointers. A caller fetches the current bridge and asks it for an engine, makes implementation
 * objects under that engine, and links them with the add and set operations. The engine and one of
 * the objects then go to _EngineMakeTransfer, which answers a KelBody. Results come back as return
 * values or through reference arguments.
 */
#pragma once
#include <cstdint>

#include "KelListPtrs.h"

// The module's classes, which this library knows only as opaque pointers. Every M object
// holds its implementation object as a KelM2TuvMigrObject (the module's base of the classes
// bound to M objects); the module knows which class each one is.
class KelM2TuvEngine;
// Incomplete types here: the library can hold these pointers and pass them on, but cannot look
// inside the objects. Their deletion goes through _DeleteM2Tuv and _DeleteM2TuvEngine.
class KelM2TuvMigrObject;
class KelM2TuvObjects;
class KelM2TuvTrace;

// Forward declarations are enough, since these types appear below only as pointers and references.
// KelCurve, KelPCurve, KelSurface, KelBody and the list types are not declared here; they come
// through KelListPtrs.h.
class KelGeoFactory;
class KelTopData;
class KelTrace;
class KelCrvLimits;
class KelMathPoint;
class KelUnicodeString;

// These declarations show no inheritance, so code that sees only them cannot convert a KelMMMBody
// pointer to a KelMMMObject pointer.
class KelMMMObject;
class KelMMMObjects;
class KelMMMEngine;
class KelMMMBody;
class KelMMMLump;
class KelMMMVolume;
class KelMMMShell;
class KelMMMFace;
class KelMMMLoop;
class KelMMMEdge;
class KelMMMVertex;
class KelMMMWire;
class KelMMMCurve;
class KelMMMCurveConverter;
class KelMMMPCurve;
class KelMMMPCurveConverter;
class KelMMMEdgeCurve;
class KelMMMSurface;
class KelMMMSurfConverter;

// The abstract bridge between the M-model library and the migration module. The module
// implements it; the M objects reach the module only through the current bridge's virtual
// operations, whose order below is the interface (the destructor first, then 96 operations).
//
// An argument named after an M kind (body, lump, face, ...) is the implementation object of
// an M object of that kind; the caller's M objects come as KelMMM pointers. Keys are the
// caller's 64-bit migration keys. The module's rule for a null first object is to do nothing
// and answer null, 0 or 0.0.
//
// Constructing a bridge makes it the current one, the one GetM2TuvImplement answers; the
// newest bridge wins. Destroying the current bridge leaves no current bridge, so that nobody
// calls through a dead one.
class KelBridgeM2Tuv {
 public:
  // Virtual, so that deleting a bridge through this type runs the module's destructor too. That
  // one runs before this base destructor, so the bridge is still the current one while the
  // module's part is being torn down.
  virtual ~KelBridgeM2Tuv();

  virtual void _DeleteM2Tuv(KelM2TuvMigrObject* object) = 0;
  // The usual form of a creation: the engine, the M object that the new object stands for, and the
  // caller's key. The engine is the first object, so a null engine gives a null answer.
  virtual KelM2TuvMigrObject* _NewM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mbody, std::uint64_t key) = 0;
  // Container and part have the same static type, so the compiler catches neither a swapped pair
  // nor an object of the wrong kind: the container goes first.
  virtual void _BodyAddLump(KelM2TuvMigrObject* body, KelM2TuvMigrObject* lump) = 0;
  virtual KelM2TuvObjects* _BodyGetLumps(KelM2TuvMigrObject* body) = 0;
  virtual void _BodyAddShell(KelM2TuvMigrObject* body, KelM2TuvMigrObject* shell) = 0;
  virtual KelM2TuvObjects* _BodyGetShells(KelM2TuvMigrObject* body) = 0;
  virtual void _BodyAddWire(KelM2TuvMigrObject* body, KelM2TuvMigrObject* wire) = 0;
  virtual KelM2TuvObjects* _BodyGetWires(KelM2TuvMigrObject* body) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, std::uint64_t key) = 0;
  // The list and the orientation are the caller's own variables. A null curve leaves both
  // untouched, so give the orientation a value before the call.
  virtual void _CurveMakeC2(KelM2TuvMigrObject* curve, KelListPtrKelCurve& curves, short& orientation) = 0;
  virtual void _CurveSetClosureOn(KelM2TuvMigrObject* curve) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve,
                                                 std::uint64_t key) = 0;
  virtual void _EdgeCurveMakeC2(KelM2TuvMigrObject* edgeCurve, KelListPtrKelEdgeCurve& edgeCurves,
                                short& orientation) = 0;
  virtual void _EdgeCurveSetClosureOn(KelM2TuvMigrObject* edgeCurve) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter,
                                                      std::uint64_t key) = 0;
  // Gives one curve through a reference to the caller's pointer, where _CurveMakeC2 takes a list.
  // Set the pointer to null beforehand: a null converter leaves it as it was.
  virtual void _CurveConverterBuildCurve(KelM2TuvMigrObject* converter, KelCurve*& curve, short& orientation) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, std::uint64_t key) = 0;
  // The orientation is an int here but a short in _LoopAddEdge. An implementation must repeat the
  // exact parameter types; otherwise it declares another function and its class stays abstract.
  virtual void _EdgeAddPCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* pcurve, int orientation) = 0;
  virtual void _EdgeAddEdgeCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* edgeCurve, int orientation) = 0;
  // Both vertices have the same type, so only their order tells the start from the end.
  virtual void _EdgeSetVertices(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* startVertex,
                                KelM2TuvMigrObject* endVertex) = 0;
  virtual void _EdgeSetTolerancedVertex(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* vertex, short end) = 0;
  virtual void _EdgeSetSharpness(KelM2TuvMigrObject* edge, short sharpness1, short sharpness2) = 0;
  virtual KelM2TuvObjects* _EdgeGetPCurves(KelM2TuvMigrObject* edge) = 0;
  // Needs no engine, being the call that yields one. The resolution and the confusion are
  // neighbouring doubles, so swapping them compiles without complaint.
  virtual KelM2TuvEngine* _NewM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion,
                                          KelMMMEngine* mengine, KelTopData* topData) = 0;
  virtual void _DeleteM2TuvEngine(KelM2TuvEngine* engine) = 0;
  virtual KelGeoFactory* _EngineGetFactory(KelM2TuvEngine* engine) = 0;
  virtual double _EngineGetResolution(KelM2TuvEngine* engine) = 0;
  virtual double _EngineGetConfusion(KelM2TuvEngine* engine) = 0;
  virtual int _EngineGetUnsuccessfullObjects(KelM2TuvEngine* engine, KelMMMObjects& objects,
                                             KelListPtrKelError& errors, KelListPtrKelGeometry& geometries) = 0;
  virtual int _EngineGetWarnings(KelM2TuvEngine* engine, KelMMMObjects& objects, KelListPtrKelError& warnings) = 0;
  // The object is typed as the general base, so the signature does not restrict it to a body,
  // although the answer is a KelBody. A null engine answers null, so test the result.
  virtual KelBody* _EngineMakeTransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  virtual void _EngineLeastTransferDone(KelM2TuvEngine* engine) = 0;
  // Nothing is returned, and a null engine leaves the status as it was: set it before the call.
  virtual void _EngineGetProgressStatus(KelM2TuvEngine* engine, double& status) = 0;
  // The answer has the general M type, so the caller must know or find out the kind of object
  // behind the key.
  virtual KelMMMObject* _EngineFind(KelM2TuvEngine* engine, std::uint64_t key) = 0;
  virtual void _EngineSetDeformation(KelM2TuvEngine* engine, double deformation) = 0;
  // An answer of 0.0 is ambiguous: it is also what a null engine gives. The same holds for the
  // other numeric getters of the engine.
  virtual double _EngineGetDeformation(KelM2TuvEngine* engine) = 0;
  virtual void _EngineSetSegmentation(KelM2TuvEngine* engine, unsigned char segmentation) = 0;
  virtual unsigned char _EngineGetSegmentation(KelM2TuvEngine* engine) = 0;
  virtual void _EngineSetExoticTopologyManagement(KelM2TuvEngine* engine, unsigned char management) = 0;
  virtual unsigned char _EngineGetExoticTopologyManagement(KelM2TuvEngine* engine) = 0;
  virtual void _EngineSetMaxGapRemoval(KelM2TuvEngine* engine, double maxGap) = 0;
  virtual double _EngineGetMaxGapRemoval(KelM2TuvEngine* engine) = 0;
  virtual void _SetMode(KelM2TuvEngine* engine, const char* keyword) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mface, std::uint64_t key) = 0;
  virtual void _FaceAddLoop(KelM2TuvMigrObject* face, KelM2TuvMigrObject* loop) = 0;
  virtual void _FaceSetSurface(KelM2TuvMigrObject* face, KelM2TuvMigrObject* surface, int orientation) = 0;
  virtual KelM2TuvObjects* _FaceGetLoops(KelM2TuvMigrObject* face) = 0;
  // Unlike the face and edge creations, this one also takes the implementation object of the face,
  // so the face has to be made before its loops.
  virtual KelM2TuvMigrObject* _NewM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvMigrObject* face, KelMMMLoop* mloop,
                                            std::uint64_t key) = 0;
  virtual void _LoopAddEdge(KelM2TuvMigrObject* loop, KelM2TuvMigrObject* edge, short orientation) = 0;
  virtual void _LoopAddDupEdCouple(KelM2TuvMigrObject* loop, int rank1, int rank2) = 0;
  virtual KelM2TuvObjects* _LoopGetEdges(KelM2TuvMigrObject* loop) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mlump, std::uint64_t key) = 0;
  virtual void _LumpAddVolume(KelM2TuvMigrObject* lump, KelM2TuvMigrObject* volume) = 0;
  virtual KelM2TuvObjects* _LumpGetVolumes(KelM2TuvMigrObject* lump) = 0;
  virtual void _ObjectGetResultingCells(KelM2TuvMigrObject* object, KelListPtrKelCell& cells) = 0;
  virtual std::uint64_t _ObjectGetId(KelM2TuvMigrObject* object) = 0;
  virtual std::uint64_t _ObjectGetIm(KelM2TuvMigrObject* object) = 0;
  virtual KelMMMObject* _ObjectGetInterface(KelM2TuvMigrObject* object) = 0;
  // The source is a reference and cannot be null, while the get operations answer a null list for
  // a null object. Test such a list before dereferencing it for this call.
  virtual int _ObjectsAppend(KelMMMObjects* target, KelM2TuvObjects& source) = 0;
  virtual void _ObjectTraceIdent(KelM2TuvMigrObject* object, KelUnicodeString& text) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, std::uint64_t key) = 0;
  virtual void _PCurveMakeC2(KelM2TuvMigrObject* pcurve, KelListPtrKelPCurve& pcurves, short& orientation) = 0;
  // The surface converter comes last, after the key, and is an implementation object itself, so it
  // must be made before the p-curve converter that refers to it.
  virtual KelM2TuvMigrObject* _NewM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter,
                                                       std::uint64_t key, KelM2TuvMigrObject* surfConverter) = 0;
  virtual void _PCurveConverterBuildPCurve(KelM2TuvMigrObject* converter, KelPCurve*& pcurve,
                                           short& orientation) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, std::uint64_t key) = 0;
  virtual void _ShellAddFace(KelM2TuvMigrObject* shell, KelM2TuvMigrObject* face, int orientation) = 0;
  virtual KelM2TuvObjects* _ShellGetFaces(KelM2TuvMigrObject* shell) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface,
                                               std::uint64_t key) = 0;
  virtual void _SurfaceMakeC2(KelM2TuvMigrObject* surface, KelListPtrKelSurface& surfaces, int& nu, int& nv,
                              short& orientation) = 0;
  virtual void _SurfaceSetClosureOnU(KelM2TuvMigrObject* surface) = 0;
  virtual void _SurfaceSetClosureOnV(KelM2TuvMigrObject* surface) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter,
                                                     std::uint64_t key) = 0;
  virtual void _SurfConverterBuildSurface(KelM2TuvMigrObject* converter, KelSurface*& surface,
                                          short& orientation) = 0;
  virtual KelTrace* _GetSysTraceOut() = 0;
  virtual KelTrace* _GetSysTraceErr() = 0;
  virtual void _TraceCurve(KelCurve* curve) = 0;
  virtual void _SaveM2TuvError(const char* name, KelListPtrKelGeometry& geometries) = 0;
  virtual int _IsActive(KelM2TuvTrace* channel) = 0;
  virtual void _Print(KelM2TuvTrace* channel, const char* text) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, std::uint64_t key) = 0;
  virtual void _VertexSetPoint(KelM2TuvMigrObject* vertex, const KelMathPoint& point) = 0;
  virtual void _SetVertexTolerance(KelM2TuvMigrObject* vertex, double tolerance) = 0;
  // A null vertex answers 0.0, which cannot be told from a tolerance of zero.
  virtual double _GetVertexTolerance(const KelM2TuvMigrObject* vertex) = 0;
  virtual unsigned char _HasVertexTolerance(const KelM2TuvMigrObject* vertex) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mvolume, std::uint64_t key) = 0;
  virtual void _VolumeAddShell(KelM2TuvMigrObject* volume, KelM2TuvMigrObject* shell) = 0;
  virtual KelM2TuvObjects* _VolumeGetShells(KelM2TuvMigrObject* volume) = 0;
  virtual KelM2TuvMigrObject* _NewM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mwire, std::uint64_t key) = 0;
  virtual void _WireAddCurve(KelM2TuvMigrObject* wire, KelM2TuvMigrObject* curve, int orientation) = 0;
  virtual KelM2TuvObjects* _WireGetCurves(KelM2TuvMigrObject* wire) = 0;
  virtual void _WireSetClosureOn(KelM2TuvMigrObject* wire) = 0;
  // Answers the channel type that _IsActive and _Print accept. The KelTrace pointers of
  // _GetSysTraceOut and _GetTrace are of another type and cannot be passed to them.
  virtual KelM2TuvTrace* _GetM2TuvTraceOut() = 0;
  virtual KelM2TuvTrace* _GetM2TuvTraceErr() = 0;
  // Starts from a list of curves, not from an implementation object. No capacity is passed for
  // validCurves, limits or orientations; count is the only size going in, and validCount brings
  // one back.
  virtual int _GetValidCurvesWithOri(KelListPtrKelCurve& curves, int count, double tolerance, KelCurve** validCurves,
                                     int& validCount, KelCrvLimits* limits, short* orientations) = 0;
  virtual KelTrace* _GetTrace() = 0;
  // An operation inserted higher up would shift the table positions of those after it, and a
  // module built against the former order would no longer match. The library and the module must
  // be built from the same order.
  virtual KelTrace* _GetErrorTrace() = 0;

  // The newest bridge, or null when none is installed.
  static KelBridgeM2Tuv* GetM2TuvImplement();

 protected:
  KelBridgeM2Tuv();
  // A copy would not pass through the default constructor, so it would not become the current
  // bridge, and the rule that the newest wins would break.
  KelBridgeM2Tuv(const KelBridgeM2Tuv&) = delete;
  KelBridgeM2Tuv& operator=(const KelBridgeM2Tuv&) = delete;
};

