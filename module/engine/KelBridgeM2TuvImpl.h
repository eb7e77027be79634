#pragma once
#include <cstdint>

#include "KelBridgeM2Tuv.h"

class KelError;

// The module's side of the bridge: every operation the M objects ask of the module arrives
// here and goes on to the implementation object it is given, or to a static service of the
// module. The bridge keeps nothing of its own.
//
// An operation whose first object argument is null does nothing and answers null, 0 or 0.0;
// the exceptions say so beside their declaration. Creation operations answer null when memory
// is short and then construct nothing. An operation that reaches a part of the module not yet
// built throws an internal error naming the member, so that no M call passes for done.
//
// One bridge is installed per process (Install); it is deleted at exit while it is still the
// current one, and left alone when another module has put its own bridge in its place.
class KelBridgeM2TuvImpl : public KelBridgeM2Tuv {
 public:
  KelBridgeM2TuvImpl() = default;
  ~KelBridgeM2TuvImpl() override = default;

  // The module's bridge, made when there is none of this module or when the one there is was
  // superseded (that one is deleted: nobody calls a bridge that is not current). Answers the
  // bridge installed, null when memory is short.
  static KelBridgeM2TuvImpl* Install();
  // The bridge made by the last Install, null before it and once deleted.
  static KelBridgeM2TuvImpl* GetInstalled();
  // Deletes the installed bridge when it is still the current one; registered with the host's
  // at-exit list, and run as well by the module's static destructor. Answers 0.
  static int BridgeM2TuvDeleteAtExit();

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
  KelM2TuvMigrObject* _NewM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve,
                                         std::uint64_t key) override;
  void _EdgeCurveMakeC2(KelM2TuvMigrObject* edgeCurve, KelListPtrKelEdgeCurve& edgeCurves, short& orientation) override;
  void _EdgeCurveSetClosureOn(KelM2TuvMigrObject* edgeCurve) override;
  KelM2TuvMigrObject* _NewM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter,
                                              std::uint64_t key) override;
  void _CurveConverterBuildCurve(KelM2TuvMigrObject* converter, KelCurve*& curve, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, std::uint64_t key) override;
  void _EdgeAddPCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* pcurve, int orientation) override;
  void _EdgeAddEdgeCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* edgeCurve, int orientation) override;
  void _EdgeSetVertices(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* startVertex,
                        KelM2TuvMigrObject* endVertex) override;
  void _EdgeSetTolerancedVertex(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* vertex, short end) override;
  void _EdgeSetSharpness(KelM2TuvMigrObject* edge, short sharpness1, short sharpness2) override;
  KelM2TuvObjects* _EdgeGetPCurves(KelM2TuvMigrObject* edge) override;
  // Made without factory when none is given: the engine takes its tolerances from the
  // resolution and the confusion.
  KelM2TuvEngine* _NewM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion, KelMMMEngine* mengine,
                                  KelTopData* topData) override;
  void _DeleteM2TuvEngine(KelM2TuvEngine* engine) override;
  KelGeoFactory* _EngineGetFactory(KelM2TuvEngine* engine) override;
  double _EngineGetResolution(KelM2TuvEngine* engine) override;
  double _EngineGetConfusion(KelM2TuvEngine* engine) override;
  int _EngineGetUnsuccessfullObjects(KelM2TuvEngine* engine, KelMMMObjects& objects, KelListPtrKelError& errors,
                                     KelListPtrKelGeometry& geometries) override;
  int _EngineGetWarnings(KelM2TuvEngine* engine, KelMMMObjects& objects, KelListPtrKelError& warnings) override;
  KelBody* _EngineMakeTransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override;
  void _EngineLeastTransferDone(KelM2TuvEngine* engine) override;
  void _EngineGetProgressStatus(KelM2TuvEngine* engine, double& status) override;
  KelMMMObject* _EngineFind(KelM2TuvEngine* engine, std::uint64_t key) override;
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
  KelM2TuvMigrObject* _NewM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvMigrObject* face, KelMMMLoop* mloop,
                                    std::uint64_t key) override;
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
  // A null target is allowed: the answer is the size of the source either way.
  int _ObjectsAppend(KelMMMObjects* target, KelM2TuvObjects& source) override;
  void _ObjectTraceIdent(KelM2TuvMigrObject* object, KelUnicodeString& text) override;
  KelM2TuvMigrObject* _NewM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, std::uint64_t key) override;
  void _PCurveMakeC2(KelM2TuvMigrObject* pcurve, KelListPtrKelPCurve& pcurves, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter,
                                               std::uint64_t key, KelM2TuvMigrObject* surfConverter) override;
  void _PCurveConverterBuildPCurve(KelM2TuvMigrObject* converter, KelPCurve*& pcurve, short& orientation) override;
  KelM2TuvMigrObject* _NewM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, std::uint64_t key) override;
  void _ShellAddFace(KelM2TuvMigrObject* shell, KelM2TuvMigrObject* face, int orientation) override;
  KelM2TuvObjects* _ShellGetFaces(KelM2TuvMigrObject* shell) override;
  KelM2TuvMigrObject* _NewM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface, std::uint64_t key) override;
  void _SurfaceMakeC2(KelM2TuvMigrObject* surface, KelListPtrKelSurface& surfaces, int& nu, int& nv,
                      short& orientation) override;
  void _SurfaceSetClosureOnU(KelM2TuvMigrObject* surface) override;
  void _SurfaceSetClosureOnV(KelM2TuvMigrObject* surface) override;
  KelM2TuvMigrObject* _NewM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter,
                                             std::uint64_t key) override;
  void _SurfConverterBuildSurface(KelM2TuvMigrObject* converter, KelSurface*& surface, short& orientation) override;
  KelTrace* _GetSysTraceOut() override;
  KelTrace* _GetSysTraceErr() override;
  // The translator's line of the curve (XlatorDumpCurve) on the main channel while it is active.
  void _TraceCurve(KelCurve* curve) override;
  // Nothing without a name; the file goes under the debug directory whatever the name holds.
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
  // No object argument: every call goes on to the curve chaining. validCurves, limits and
  // orientations must each hold count entries: nothing is written beyond count, and a count of
  // 0 or less answers 0 and writes nothing.
  int _GetValidCurvesWithOri(KelListPtrKelCurve& curves, int count, double tolerance, KelCurve** validCurves,
                             int& validCount, KelCrvLimits* limits, short* orientations) override;
  KelTrace* _GetTrace() override;
  KelTrace* _GetErrorTrace() override;
};
