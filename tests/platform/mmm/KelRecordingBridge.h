/*
 * Gives tests a bridge that keeps a small object model in memory together with a log of what was
 * asked of it. Code under test makes engines and objects through the _New operations, ties objects
 * together with the Add operations and reads the ties back as KelM2TuvObjects. A test steers this
 * through the public field failing beforehand, and looks at calls, deletions and aliveObjects
 * afterwards. Engines, objects and lists point at one another with bare pointers, so the lifetime
 * of the objects rests with the bridge, which has to outlive their use.
 */
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KelBridgeM2Tuv.h"
#include "KelMMMObjects.h"

// The implementation objects of the bridge double. The real ones belong to the module, which
// these tests do not load; here they only keep what the double needs to answer.
class KelM2TuvObjects {
 public:
  // Bare pointers: clearing or destroying a list deletes none of its members, and deleting a
  // member does not by itself take it out of the vector.
  std::vector<KelM2TuvMigrObject*> items;
};

// Follows KelM2TuvObjects because lists holds that type by value and std::map needs it complete;
// the engine is only pointed to, so its definition can come later. One class serves bodies, faces,
// edges and the other kinds, told apart by kind.
class KelM2TuvMigrObject {
 public:
  std::string kind;
  KelM2TuvEngine* engine = nullptr;
  KelMMMObject* mobject = nullptr;
  // Together with kind this makes the name seen in the records: kind Body with key 1 reads Body#1.
  // The key is chosen by the caller of the _New operation, so two objects given the same kind and
  // key cannot be told apart in calls or deletions.
  std::uint64_t key = 0;
  std::uint64_t id = 0;
  std::map<std::string, KelM2TuvObjects> lists;
};

// Has no destructor of its own, so deleting an engine leaves factory and mengine untouched. It
// keeps no index of its objects either; the tie runs the other way, through the engine pointer of
// KelM2TuvMigrObject.
class KelM2TuvEngine {
 public:
  KelGeoFactory* factory = nullptr;
  double resolution = 0.0;
  double confusion = 0.0;
  KelMMMEngine* mengine = nullptr;
};

// A bridge that records every call with its arguments, one line per call ("_BodyAddLump
// Body#1 Lump#2"), links objects like the module so that lists can be read back, and throws
// a host error from the operations named in failing. Constructing it makes it the current
// bridge; it deletes on destruction what is still alive.
class KelRecordingBridge : public KelBridgeM2Tuv {
 public:
  // The defaulted body does nothing of its own, so becoming the current bridge is the work of the
  // KelBridgeM2Tuv constructor.
  KelRecordingBridge() = default;
  ~KelRecordingBridge() override;

  // When filtering these lines by prefix, end the prefix with a blank: "_NewM2TuvCurve" also
  // starts the lines of _NewM2TuvCurveConverter, and "_BodyAddLump Body#1" also starts those of
  // Body#10.
  std::vector<std::string> calls;
  // Starts empty, so nothing throws until a test inserts the name of an operation.
  std::set<std::string> failing;
  // How many times each implementation object was deleted, by kind and key ("Face#101").
  std::map<std::string, int> deletions;
  int aliveObjects = 0;

  // The calls recorded whose line starts with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  void _DeleteM2Tuv(KelM2TuvMigrObject* object) override;
  KelM2TuvMigrObject* _NewM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mbody, std::uint64_t key) override;
  void _BodyAddLump(KelM2TuvMigrObject* body, KelM2TuvMigrObject* lump) override;
  KelM2TuvObjects* _BodyGetLumps(KelM2TuvMigrObject* body) override;
  void _BodyAddShell(KelM2TuvMigrObject* body, KelM2TuvMigrObject* shell) override;
  KelM2TuvObjects* _BodyGetShells(KelM2TuvMigrObject* body) override;
  void _BodyAddWire(KelM2TuvMigrObject* body, KelM2TuvMigrObject* wire) override;
  KelM2TuvObjects* _BodyGetWires(KelM2TuvMigrObject* body) override;
  KelM2TuvMigrObject* _NewM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, std::uint64_t key) override;
  void _CurveMakeC2(KelM2TuvMigrObject* curve, KelListPtrKelCurve& curves, short& orientation) override;
  void _CurveSetClosureOn(KelM2TuvMigrObject* curve) override;
  KelM2TuvMigrObject* _NewM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve, std::uint64_t key) override;
  void _EdgeCurveMakeC2(KelM2TuvMigrObject* edgeCurve, KelListPtrKelEdgeCurve& edgeCurves, short& orientation) override;
  void _EdgeCurveSetClosureOn(KelM2TuvMigrObject* edgeCurve) override;
  KelM2TuvMigrObject* _NewM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, std::uint64_t key) override;
  void _CurveConverterBuildCurve(KelM2TuvMigrObject* converter, KelCurve*& curve, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, std::uint64_t key) override;
  // KelM2TuvObjects holds pointers only, so the orientation given here is not part of what
  // _EdgeGetPCurves reads back; look for it in the recorded line. The same goes for the
  // orientations in _LoopAddEdge, _ShellAddFace and _WireAddCurve.
  void _EdgeAddPCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* pcurve, int orientation) override;
  void _EdgeAddEdgeCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* edgeCurve, int orientation) override;
  void _EdgeSetVertices(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* startVertex, KelM2TuvMigrObject* endVertex) override;
  void _EdgeSetTolerancedVertex(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* vertex, short end) override;
  void _EdgeSetSharpness(KelM2TuvMigrObject* edge, short sharpness1, short sharpness2) override;
  KelM2TuvObjects* _EdgeGetPCurves(KelM2TuvMigrObject* edge) override;
  KelM2TuvEngine* _NewM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion, KelMMMEngine* mengine, KelTopData* topData) override;
  void _DeleteM2TuvEngine(KelM2TuvEngine* engine) override;
  KelGeoFactory* _EngineGetFactory(KelM2TuvEngine* engine) override;
  double _EngineGetResolution(KelM2TuvEngine* engine) override;
  double _EngineGetConfusion(KelM2TuvEngine* engine) override;
  int _EngineGetUnsuccessfullObjects(KelM2TuvEngine* engine, KelMMMObjects& objects, KelListPtrKelError& errors, KelListPtrKelGeometry& geometries) override;
  int _EngineGetWarnings(KelM2TuvEngine* engine, KelMMMObjects& objects, KelListPtrKelError& warnings) override;
  KelBody* _EngineMakeTransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override;
  void _EngineLeastTransferDone(KelM2TuvEngine* engine) override;
  void _EngineGetProgressStatus(KelM2TuvEngine* engine, double& status) override;
  KelMMMObject* _EngineFind(KelM2TuvEngine* engine, std::uint64_t key) override;
  // Neither KelM2TuvEngine nor this class has a field for the deformation, the segmentation, the
  // exotic topology management or the gap removal, so a test should check such settings in calls
  // and not count on the getters to hand them back.
  void _EngineSetDeformation(KelM2TuvEngine* engine, double deformation) override;
  double _EngineGetDeformation(KelM2TuvEngine* engine) override;
  void _EngineSetSegmentation(KelM2TuvEngine* engine, unsigned char segmentation) override;
  unsigned char _EngineGetSegmentation(KelM2TuvEngine* engine) override;
  void _EngineSetExoticTopologyManagement(KelM2TuvEngine* engine, unsigned char management) override;
  unsigned char _EngineGetExoticTopologyManagement(KelM2TuvEngine* engine) override;
  void _EngineSetMaxGapRemoval(KelM2TuvEngine* engine, double maxGap) override;
  double _EngineGetMaxGapRemoval(KelM2TuvEngine* engine) override;
  void _SetMode(KelM2TuvEngine* engine, const char* keyword) override;
  KelM2TuvMigrObject* _NewM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mface, std::uint64_t key) override;
  void _FaceAddLoop(KelM2TuvMigrObject* face, KelM2TuvMigrObject* loop) override;
  void _FaceSetSurface(KelM2TuvMigrObject* face, KelM2TuvMigrObject* surface, int orientation) override;
  KelM2TuvObjects* _FaceGetLoops(KelM2TuvMigrObject* face) override;
  KelM2TuvMigrObject* _NewM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvMigrObject* face, KelMMMLoop* mloop, std::uint64_t key) override;
  void _LoopAddEdge(KelM2TuvMigrObject* loop, KelM2TuvMigrObject* edge, short orientation) override;
  void _LoopAddDupEdCouple(KelM2TuvMigrObject* loop, int rank1, int rank2) override;
  KelM2TuvObjects* _LoopGetEdges(KelM2TuvMigrObject* loop) override;
  KelM2TuvMigrObject* _NewM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mlump, std::uint64_t key) override;
  void _LumpAddVolume(KelM2TuvMigrObject* lump, KelM2TuvMigrObject* volume) override;
  KelM2TuvObjects* _LumpGetVolumes(KelM2TuvMigrObject* lump) override;
  void _ObjectGetResultingCells(KelM2TuvMigrObject* object, KelListPtrKelCell& cells) override;
  std::uint64_t _ObjectGetId(KelM2TuvMigrObject* object) override;
  std::uint64_t _ObjectGetIm(KelM2TuvMigrObject* object) override;
  KelMMMObject* _ObjectGetInterface(KelM2TuvMigrObject* object) override;
  int _ObjectsAppend(KelMMMObjects* target, KelM2TuvObjects& source) override;
  void _ObjectTraceIdent(KelM2TuvMigrObject* object, KelUnicodeString& text) override;
  KelM2TuvMigrObject* _NewM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, std::uint64_t key) override;
  void _PCurveMakeC2(KelM2TuvMigrObject* pcurve, KelListPtrKelPCurve& pcurves, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter, std::uint64_t key, KelM2TuvMigrObject* surfConverter) override;
  void _PCurveConverterBuildPCurve(KelM2TuvMigrObject* converter, KelPCurve*& pcurve, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, std::uint64_t key) override;
  void _ShellAddFace(KelM2TuvMigrObject* shell, KelM2TuvMigrObject* face, int orientation) override;
  KelM2TuvObjects* _ShellGetFaces(KelM2TuvMigrObject* shell) override;
  KelM2TuvMigrObject* _NewM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface, std::uint64_t key) override;
  void _SurfaceMakeC2(KelM2TuvMigrObject* surface, KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override;
  void _SurfaceSetClosureOnU(KelM2TuvMigrObject* surface) override;
  void _SurfaceSetClosureOnV(KelM2TuvMigrObject* surface) override;
  KelM2TuvMigrObject* _NewM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, std::uint64_t key) override;
  void _SurfConverterBuildSurface(KelM2TuvMigrObject* converter, KelSurface*& surface, short& orientation) override;
  KelTrace* _GetSysTraceOut() override;
  KelTrace* _GetSysTraceErr() override;
  void _TraceCurve(KelCurve* curve) override;
  void _SaveM2TuvError(const char* name, KelListPtrKelGeometry& geometries) override;
  int _IsActive(KelM2TuvTrace* channel) override;
  void _Print(KelM2TuvTrace* channel, const char* text) override;
  KelM2TuvMigrObject* _NewM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, std::uint64_t key) override;
  void _VertexSetPoint(KelM2TuvMigrObject* vertex, const KelMathPoint& point) override;
  void _SetVertexTolerance(KelM2TuvMigrObject* vertex, double tolerance) override;
  double _GetVertexTolerance(const KelM2TuvMigrObject* vertex) override;
  unsigned char _HasVertexTolerance(const KelM2TuvMigrObject* vertex) override;
  KelM2TuvMigrObject* _NewM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mvolume, std::uint64_t key) override;
  void _VolumeAddShell(KelM2TuvMigrObject* volume, KelM2TuvMigrObject* shell) override;
  KelM2TuvObjects* _VolumeGetShells(KelM2TuvMigrObject* volume) override;
  KelM2TuvMigrObject* _NewM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mwire, std::uint64_t key) override;
  void _WireAddCurve(KelM2TuvMigrObject* wire, KelM2TuvMigrObject* curve, int orientation) override;
  KelM2TuvObjects* _WireGetCurves(KelM2TuvMigrObject* wire) override;
  void _WireSetClosureOn(KelM2TuvMigrObject* wire) override;
  KelM2TuvTrace* _GetM2TuvTraceOut() override;
  KelM2TuvTrace* _GetM2TuvTraceErr() override;
  int _GetValidCurvesWithOri(KelListPtrKelCurve& curves, int count, double tolerance, KelCurve** validCurves, int& validCount, KelCrvLimits* limits, short* orientations) override;
  KelTrace* _GetTrace() override;
  KelTrace* _GetErrorTrace() override;

 private:
  void Record(const char* name, std::vector<std::string> args);
  KelM2TuvMigrObject* Make(const char* kind, KelM2TuvEngine* engine, KelMMMObject* mobject, std::uint64_t key);
  void Delete(KelM2TuvMigrObject* object);
  void DeleteEngine(KelM2TuvEngine* engine);
  // The list name is the key into the owner's lists, so an Add operation and the Get operation
  // that reads it back have to use the same name; a different spelling would address another list.
  void Link(KelM2TuvMigrObject* owner, const char* list, KelM2TuvMigrObject* member);
  // A std::map does not move its entries, and lists holds each KelM2TuvObjects by value, so a
  // pointer to one list stays valid when lists of other names are added. It ends with the owner.
  KelM2TuvObjects* List(KelM2TuvMigrObject* owner, const char* list);
  int AppendInterfaces(KelMMMObjects* target, KelM2TuvObjects& source);
  KelMMMObject* Find(KelM2TuvEngine* engine, std::uint64_t key);

  // Names an object by kind and key, which stay the same from run to run. Another pointer type
  // passed to Arg does not compile, as no overload takes bool or void*; ArgM and ArgP exist for
  // those arguments.
  static std::string Arg(const KelM2TuvMigrObject* object);
  static std::string Arg(int value) { return std::to_string(value); }
  static std::string Arg(short value) { return std::to_string(value); }
  static std::string Arg(unsigned char value) { return std::to_string(value); }
  static std::string Arg(std::uint64_t value) { return std::to_string(value); }
  static std::string Arg(double value);
  // Building a std::string from a null pointer is undefined, hence the test. A null pointer and
  // the text "null" read the same in a record.
  static std::string Arg(const char* text) { return text ? text : "null"; }
  static std::string ArgM(const KelMMMObject* object);
  // Tells only set from unset, since an address would change between runs and spoil the comparison
  // with an expected line.
  static std::string ArgP(const void* pointer) { return pointer ? "ptr" : "null"; }

  // Ordered by address, so walking it does not follow the order of creation.
  std::set<KelM2TuvMigrObject*> _alive;
  std::uint64_t _nextId = 1;
};
