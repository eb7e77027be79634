/*
 * Stands in for the geometry module by logging each operation as a line of text and keeping just
 * enough state to answer simple questions. An operation first calls Record, which throws if its
 * name is in failing, and then does its small share of work, so a failed call changes nothing but
 * the log. Objects come from Make, are held in _alive until Delete, and carry named lists that
 * Link fills and List reads. Operations with no state behind them leave their output arguments as
 * they were and return zero or null.
 */
#include "KelRecordingBridge.h"

#include <cstdio>

#include "KelError.h"
#include "KelMMMBody.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEdge.h"
#include "KelMMMEdgeCurve.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMLump.h"
#include "KelMMMPCurveConverter.h"
#include "KelMMMShell.h"
#include "KelMMMSurfConverter.h"
#include "KelMMMVertex.h"
#include "KelMMMVolume.h"
#include "KelMMMWire.h"

// Frees the objects that nobody deleted. It does not go through Delete, which would erase from
// _alive during the loop and invalidate the iterator, and would count these as deletions asked for
// by the caller.
KelRecordingBridge::~KelRecordingBridge() {
  for (KelM2TuvMigrObject* object : _alive) {
    // The M object loses its pointer before the memory goes, but only if it still designates this
    // object; a newer binding is left alone.
    if (object->mobject && object->mobject->GetM2Tuv() == object) object->mobject->SetM2Tuv(nullptr);
    delete object;
  }
}

// A prefix can match more than one operation: "_NewM2TuvCurve" also finds the lines of
// "_NewM2TuvCurveConverter". Add a space after the name to separate them. An empty prefix returns
// the whole log.
std::vector<std::string> KelRecordingBridge::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  return found;
}

// Joins the name and the arguments with single spaces, for example "_LoopAddEdge Loop#201 Edge#304
// -1". The tests compare this text literally, so a change of format or of argument order breaks
// them.
void KelRecordingBridge::Record(const char* name, std::vector<std::string> args) {
  std::string line = name;
  for (const std::string& arg : args) line += " " + arg;
  calls.push_back(line);
  // Thrown after the line is stored, so a failed call can still be seen in the log, and before the
  // caller's next statement, so nothing is created, linked or deleted.
  if (failing.count(name)) KEL_THROW(new KelError("RecordingBridgeFailure", "KelTestCatalog", 77));
}

// Sets the link from the implementation to its M object. The opposite link is not set here: the M
// object has to keep the returned pointer itself.
KelM2TuvMigrObject* KelRecordingBridge::Make(const char* kind, KelM2TuvEngine* engine, KelMMMObject* mobject,
                                             std::uint64_t key) {
  auto* object = new KelM2TuvMigrObject;
  object->kind = kind;
  object->engine = engine;
  object->mobject = mobject;
  object->key = key;
  // A running number of the bridge, unique even when two objects have the same key.
  object->id = _nextId++;
  // The set holds the object until Delete or the destructor frees it. The counter beside it must
  // change at the same time, as tests read it to find leaks.
  _alive.insert(object);
  ++aliveObjects;
  return object;
}

void KelRecordingBridge::Delete(KelM2TuvMigrObject* object) {
  if (!object) return;
  // The name is taken while the object still exists, and the count outlives it, so a test can look
  // up "Face#7" after the face is gone.
  ++deletions[Arg(object)];
  // Like the module: the M object is unbound only while it still designates the object.
  if (object->mobject && object->mobject->GetM2Tuv() == object) object->mobject->SetM2Tuv(nullptr);
  // Counter and memory follow the set: an object that is not registered is neither counted down
  // nor freed.
  if (_alive.erase(object)) {
    --aliveObjects;
    delete object;
  }
}

// Objects made with this engine are not freed along with it; they stay in _alive with a pointer to
// it, so they should be deleted first.
void KelRecordingBridge::DeleteEngine(KelM2TuvEngine* engine) {
  if (!engine) return;
  // The M engine must forget the pointer before it becomes invalid.
  if (engine->mengine) engine->mengine->SetImplEngineNull();
  delete engine;
}

void KelRecordingBridge::Link(KelM2TuvMigrObject* owner, const char* list, KelM2TuvMigrObject* member) {
  // The list is created at the first addition and keeps the order, duplicates and null members. It
  // does not own its members: deleting a shell leaves its faces alive, and deleting a face does
  // not take it out of the shell's list.
  if (owner) owner->lists[list].items.push_back(member);
}

// Returns a pointer into the owner, valid no longer than the owner itself. A list that was never
// added to gives null rather than an empty list, and find is used so that asking does not create
// it.
KelM2TuvObjects* KelRecordingBridge::List(KelM2TuvMigrObject* owner, const char* list) {
  if (!owner) return nullptr;
  auto found = owner->lists.find(list);
  return found == owner->lists.end() ? nullptr : &found->second;
}

// Adds to what the target already holds, without emptying it. A null member takes a null place so
// that positions still correspond, and it counts in the result. With a null target the number is
// still returned: six faces give 6.
int KelRecordingBridge::AppendInterfaces(KelMMMObjects* target, KelM2TuvObjects& source) {
  if (target)
    for (KelM2TuvMigrObject* member : source.items) target->Append(member ? member->mobject : nullptr);
  return static_cast<int>(source.items.size());
}

KelMMMObject* KelRecordingBridge::Find(KelM2TuvEngine* engine, std::uint64_t key) {
  for (KelM2TuvMigrObject* object : _alive)
    if (object->engine == engine && key && object->key == key) return object->mobject;
  return nullptr;
}

// Kind and key, as in "Face#101". The engine is not part of the name, so equal keys in two engines
// print alike and share one deletion count.
std::string KelRecordingBridge::Arg(const KelM2TuvMigrObject* object) {
  return object ? object->kind + "#" + std::to_string(object->key) : "null";
}

std::string KelRecordingBridge::Arg(double value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 0.001 stays "0.001", while
  // 0.00123456789 becomes "0.00123457". Values that differ further down look the same in the log.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Shows the type number and not which object it is: every face prints as M7, and the key that
// follows in the creation lines tells them apart.
std::string KelRecordingBridge::ArgM(const KelMMMObject* object) {
  return object ? "M" + std::to_string(object->GetType()) : "null";
}

void KelRecordingBridge::_DeleteM2Tuv(KelM2TuvMigrObject* object) {
  // Must come before Delete, since the name is read from the object. If this operation is set to
  // fail, the object stays alive and bound.
  Record("_DeleteM2Tuv", {Arg(object)});
  Delete(object);
}

// Model for the other creations: the line gives engine, M type and key, and a failure leaves
// before Make, so aliveObjects does not move and there is nothing to clean up.
KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mbody, std::uint64_t key) {
  Record("_NewM2TuvBody", {ArgP(engine), ArgM(mbody), Arg(key)});
  return Make("Body", engine, mbody, key);
}

void KelRecordingBridge::_BodyAddLump(KelM2TuvMigrObject* body, KelM2TuvMigrObject* lump) {
  Record("_BodyAddLump", {Arg(body), Arg(lump)});
  Link(body, "lumps", lump);
}

// Null for a body that never received a lump; callers have to accept that as an empty answer.
KelM2TuvObjects* KelRecordingBridge::_BodyGetLumps(KelM2TuvMigrObject* body) {
  Record("_BodyGetLumps", {Arg(body)});
  return List(body, "lumps");
}

void KelRecordingBridge::_BodyAddShell(KelM2TuvMigrObject* body, KelM2TuvMigrObject* shell) {
  Record("_BodyAddShell", {Arg(body), Arg(shell)});
  // Kept apart from the "shells" list of a volume, because the lists belong to their owner. A
  // shell added to a volume does not appear here.
  Link(body, "shells", shell);
}

KelM2TuvObjects* KelRecordingBridge::_BodyGetShells(KelM2TuvMigrObject* body) {
  Record("_BodyGetShells", {Arg(body)});
  return List(body, "shells");
}

void KelRecordingBridge::_BodyAddWire(KelM2TuvMigrObject* body, KelM2TuvMigrObject* wire) {
  Record("_BodyAddWire", {Arg(body), Arg(wire)});
  Link(body, "wires", wire);
}

KelM2TuvObjects* KelRecordingBridge::_BodyGetWires(KelM2TuvMigrObject* body) {
  Record("_BodyGetWires", {Arg(body)});
  return List(body, "wires");
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, std::uint64_t key) {
  Record("_NewM2TuvCurve", {ArgP(engine), ArgM(mcurve), Arg(key)});
  return Make("Curve", engine, mcurve, key);
}

// The list and the orientation are not touched, so a caller sees the values it passed in.
void KelRecordingBridge::_CurveMakeC2(KelM2TuvMigrObject* curve, KelListPtrKelCurve& /*curves*/, short& /*orientation*/) {
  Record("_CurveMakeC2", {Arg(curve)});
}

// Leaves no mark on the curve: the log line is the sole effect.
void KelRecordingBridge::_CurveSetClosureOn(KelM2TuvMigrObject* curve) {
  Record("_CurveSetClosureOn", {Arg(curve)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve, std::uint64_t key) {
  Record("_NewM2TuvEdgeCurve", {ArgP(engine), ArgM(medgeCurve), Arg(key)});
  return Make("EdgeCurve", engine, medgeCurve, key);
}

void KelRecordingBridge::_EdgeCurveMakeC2(KelM2TuvMigrObject* edgeCurve, KelListPtrKelEdgeCurve& /*edgeCurves*/, short& /*orientation*/) {
  Record("_EdgeCurveMakeC2", {Arg(edgeCurve)});
}

void KelRecordingBridge::_EdgeCurveSetClosureOn(KelM2TuvMigrObject* edgeCurve) {
  Record("_EdgeCurveSetClosureOn", {Arg(edgeCurve)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, std::uint64_t key) {
  Record("_NewM2TuvCurveConverter", {ArgP(engine), ArgM(mconverter), Arg(key)});
  // The kind is what separates a converter from a plain curve in the log and in the deletion
  // counts, as both have the M type of a curve.
  return Make("CurveConverter", engine, mconverter, key);
}

// The pointer is not assigned, so the caller has to initialise it before reading it.
void KelRecordingBridge::_CurveConverterBuildCurve(KelM2TuvMigrObject* converter, KelCurve*& /*curve*/, short& /*orientation*/) {
  Record("_CurveConverterBuildCurve", {Arg(converter)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, std::uint64_t key) {
  Record("_NewM2TuvEdge", {ArgP(engine), ArgM(medge), Arg(key)});
  return Make("Edge", engine, medge, key);
}

void KelRecordingBridge::_EdgeAddPCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* pcurve, int orientation) {
  Record("_EdgeAddPCurve", {Arg(edge), Arg(pcurve), Arg(orientation)});
  // The orientation goes to the log but not into the list, so _EdgeGetPCurves cannot give it back.
  Link(edge, "pcurves", pcurve);
}

// The edge curve is not linked to the edge, unlike a pcurve. A test that wants to check this call
// has to read the log.
void KelRecordingBridge::_EdgeAddEdgeCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* edgeCurve, int orientation) {
  Record("_EdgeAddEdgeCurve", {Arg(edge), Arg(edgeCurve), Arg(orientation)});
}

void KelRecordingBridge::_EdgeSetVertices(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* startVertex, KelM2TuvMigrObject* endVertex) {
  // Start before end, as in "Edge#301 Vertex#401 Vertex#402". Nothing is stored, so swapped
  // vertices would show up in this line alone.
  Record("_EdgeSetVertices", {Arg(edge), Arg(startVertex), Arg(endVertex)});
}

void KelRecordingBridge::_EdgeSetTolerancedVertex(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* vertex, short end) {
  Record("_EdgeSetTolerancedVertex", {Arg(edge), Arg(vertex), Arg(end)});
}

void KelRecordingBridge::_EdgeSetSharpness(KelM2TuvMigrObject* edge, short sharpness1, short sharpness2) {
  Record("_EdgeSetSharpness", {Arg(edge), Arg(sharpness1), Arg(sharpness2)});
}

KelM2TuvObjects* KelRecordingBridge::_EdgeGetPCurves(KelM2TuvMigrObject* edge) {
  Record("_EdgeGetPCurves", {Arg(edge)});
  return List(edge, "pcurves");
}

// The topological data is logged but not kept. The engine is not entered in _alive either: it
// belongs to the caller until _DeleteM2TuvEngine, and aliveObjects does not count it.
KelM2TuvEngine* KelRecordingBridge::_NewM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion, KelMMMEngine* mengine, KelTopData* topData) {
  Record("_NewM2TuvEngine", {ArgP(factory), Arg(resolution), Arg(confusion), ArgP(mengine), ArgP(topData)});
  // The braces fill the fields in their declared order, so the values here have to follow any
  // change of that order.
  return new KelM2TuvEngine{factory, resolution, confusion, mengine};
}

// Logged even for a null engine, for which DeleteEngine then does nothing.
void KelRecordingBridge::_DeleteM2TuvEngine(KelM2TuvEngine* engine) {
  Record("_DeleteM2TuvEngine", {ArgP(engine)});
  DeleteEngine(engine);
}

KelGeoFactory* KelRecordingBridge::_EngineGetFactory(KelM2TuvEngine* engine) {
  Record("_EngineGetFactory", {ArgP(engine)});
  return engine ? engine->factory : nullptr;
}

// Gives back the value received at creation, so an engine made with 0.001 answers 0.001. A null
// engine answers 0.0 without an error.
double KelRecordingBridge::_EngineGetResolution(KelM2TuvEngine* engine) {
  Record("_EngineGetResolution", {ArgP(engine)});
  return engine ? engine->resolution : 0.0;
}

double KelRecordingBridge::_EngineGetConfusion(KelM2TuvEngine* engine) {
  Record("_EngineGetConfusion", {ArgP(engine)});
  return engine ? engine->confusion : 0.0;
}

// Returns 0 and fills none of the three lists. Whatever they held before the call is still there
// after it.
int KelRecordingBridge::_EngineGetUnsuccessfullObjects(KelM2TuvEngine* engine, KelMMMObjects& /*objects*/, KelListPtrKelError& /*errors*/, KelListPtrKelGeometry& /*geometries*/) {
  Record("_EngineGetUnsuccessfullObjects", {ArgP(engine)});
  return {};
}

int KelRecordingBridge::_EngineGetWarnings(KelM2TuvEngine* engine, KelMMMObjects& /*objects*/, KelListPtrKelError& /*warnings*/) {
  Record("_EngineGetWarnings", {ArgP(engine)});
  return {};
}

// The result is a null body even when the call succeeds, so success has to be judged by the
// absence of an exception.
KelBody* KelRecordingBridge::_EngineMakeTransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) {
  Record("_EngineMakeTransfer", {ArgP(engine), Arg(object)});
  return {};
}

void KelRecordingBridge::_EngineLeastTransferDone(KelM2TuvEngine* engine) {
  Record("_EngineLeastTransferDone", {ArgP(engine)});
}

void KelRecordingBridge::_EngineGetProgressStatus(KelM2TuvEngine* engine, double& /*status*/) {
  Record("_EngineGetProgressStatus", {ArgP(engine)});
}

// An unknown key and key 0 both give null and not an exception.
KelMMMObject* KelRecordingBridge::_EngineFind(KelM2TuvEngine* engine, std::uint64_t key) {
  Record("_EngineFind", {ArgP(engine), Arg(key)});
  return Find(engine, key);
}

// The value is written to the log and then dropped; _EngineGetDeformation returns 0.0 whatever was
// set.
void KelRecordingBridge::_EngineSetDeformation(KelM2TuvEngine* engine, double deformation) {
  Record("_EngineSetDeformation", {ArgP(engine), Arg(deformation)});
}

double KelRecordingBridge::_EngineGetDeformation(KelM2TuvEngine* engine) {
  Record("_EngineGetDeformation", {ArgP(engine)});
  return {};
}

void KelRecordingBridge::_EngineSetSegmentation(KelM2TuvEngine* engine, unsigned char segmentation) {
  Record("_EngineSetSegmentation", {ArgP(engine), Arg(segmentation)});
}

// Does not reflect an earlier _EngineSetSegmentation: the answer is 0 in every case.
unsigned char KelRecordingBridge::_EngineGetSegmentation(KelM2TuvEngine* engine) {
  Record("_EngineGetSegmentation", {ArgP(engine)});
  return {};
}

void KelRecordingBridge::_EngineSetExoticTopologyManagement(KelM2TuvEngine* engine, unsigned char management) {
  Record("_EngineSetExoticTopologyManagement", {ArgP(engine), Arg(management)});
}

unsigned char KelRecordingBridge::_EngineGetExoticTopologyManagement(KelM2TuvEngine* engine) {
  Record("_EngineGetExoticTopologyManagement", {ArgP(engine)});
  return {};
}

void KelRecordingBridge::_EngineSetMaxGapRemoval(KelM2TuvEngine* engine, double maxGap) {
  Record("_EngineSetMaxGapRemoval", {ArgP(engine), Arg(maxGap)});
}

// Returns 0.0 even after _EngineSetMaxGapRemoval, so the setter can be checked only through its
// log line.
double KelRecordingBridge::_EngineGetMaxGapRemoval(KelM2TuvEngine* engine) {
  Record("_EngineGetMaxGapRemoval", {ArgP(engine)});
  return {};
}

void KelRecordingBridge::_SetMode(KelM2TuvEngine* engine, const char* keyword) {
  Record("_SetMode", {ArgP(engine), Arg(keyword)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mface, std::uint64_t key) {
  Record("_NewM2TuvFace", {ArgP(engine), ArgM(mface), Arg(key)});
  return Make("Face", engine, mface, key);
}

void KelRecordingBridge::_FaceAddLoop(KelM2TuvMigrObject* face, KelM2TuvMigrObject* loop) {
  Record("_FaceAddLoop", {Arg(face), Arg(loop)});
  Link(face, "loops", loop);
}

// The surface is logged and not linked, so the face cannot be asked for it later.
void KelRecordingBridge::_FaceSetSurface(KelM2TuvMigrObject* face, KelM2TuvMigrObject* surface, int orientation) {
  Record("_FaceSetSurface", {Arg(face), Arg(surface), Arg(orientation)});
}

KelM2TuvObjects* KelRecordingBridge::_FaceGetLoops(KelM2TuvMigrObject* face) {
  Record("_FaceGetLoops", {Arg(face)});
  return List(face, "loops");
}

// The face stands before the M loop in the line, as in "_NewM2TuvLoop ptr Face#101 M6 201". Naming
// the face does not attach the loop to it; that takes a separate _FaceAddLoop.
KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvMigrObject* face, KelMMMLoop* mloop, std::uint64_t key) {
  Record("_NewM2TuvLoop", {ArgP(engine), Arg(face), ArgM(mloop), Arg(key)});
  return Make("Loop", engine, mloop, key);
}

void KelRecordingBridge::_LoopAddEdge(KelM2TuvMigrObject* loop, KelM2TuvMigrObject* edge, short orientation) {
  Record("_LoopAddEdge", {Arg(loop), Arg(edge), Arg(orientation)});
  // An edge may sit in several loops, and twice in the same one, as no check for duplicates is
  // made.
  Link(loop, "edges", edge);
}

// The ranks are logged as given, without comparing them with the number of edges in the loop.
void KelRecordingBridge::_LoopAddDupEdCouple(KelM2TuvMigrObject* loop, int rank1, int rank2) {
  Record("_LoopAddDupEdCouple", {Arg(loop), Arg(rank1), Arg(rank2)});
}

KelM2TuvObjects* KelRecordingBridge::_LoopGetEdges(KelM2TuvMigrObject* loop) {
  Record("_LoopGetEdges", {Arg(loop)});
  return List(loop, "edges");
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mlump, std::uint64_t key) {
  Record("_NewM2TuvLump", {ArgP(engine), ArgM(mlump), Arg(key)});
  return Make("Lump", engine, mlump, key);
}

void KelRecordingBridge::_LumpAddVolume(KelM2TuvMigrObject* lump, KelM2TuvMigrObject* volume) {
  Record("_LumpAddVolume", {Arg(lump), Arg(volume)});
  Link(lump, "volumes", volume);
}

KelM2TuvObjects* KelRecordingBridge::_LumpGetVolumes(KelM2TuvMigrObject* lump) {
  Record("_LumpGetVolumes", {Arg(lump)});
  return List(lump, "volumes");
}

void KelRecordingBridge::_ObjectGetResultingCells(KelM2TuvMigrObject* object, KelListPtrKelCell& /*cells*/) {
  Record("_ObjectGetResultingCells", {Arg(object)});
}

// This is the key that the caller chose at creation, and 0 for a null object.
std::uint64_t KelRecordingBridge::_ObjectGetId(KelM2TuvMigrObject* object) {
  Record("_ObjectGetId", {Arg(object)});
  return object ? object->key : 0;
}

// This is the bridge's own running number, which has no relation to the key and depends on the
// order of creation.
std::uint64_t KelRecordingBridge::_ObjectGetIm(KelM2TuvMigrObject* object) {
  Record("_ObjectGetIm", {Arg(object)});
  return object ? object->id : 0;
}

KelMMMObject* KelRecordingBridge::_ObjectGetInterface(KelM2TuvMigrObject* object) {
  Record("_ObjectGetInterface", {Arg(object)});
  return object ? object->mobject : nullptr;
}

// The source does not appear in the line. A failure is thrown before the first append, so the
// target is never half filled.
int KelRecordingBridge::_ObjectsAppend(KelMMMObjects* target, KelM2TuvObjects& source) {
  Record("_ObjectsAppend", {ArgP(target)});
  return AppendInterfaces(target, source);
}

void KelRecordingBridge::_ObjectTraceIdent(KelM2TuvMigrObject* object, KelUnicodeString& /*text*/) {
  Record("_ObjectTraceIdent", {Arg(object)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, std::uint64_t key) {
  Record("_NewM2TuvPCurve", {ArgP(engine), ArgM(mpcurve), Arg(key)});
  return Make("PCurve", engine, mpcurve, key);
}

void KelRecordingBridge::_PCurveMakeC2(KelM2TuvMigrObject* pcurve, KelListPtrKelPCurve& /*pcurves*/, short& /*orientation*/) {
  Record("_PCurveMakeC2", {Arg(pcurve)});
}

// The surface converter is logged last, after the key: "_NewM2TuvPCurveConverter ptr M3 14
// SurfConverter#13". The new object keeps no reference to it, so the two can be deleted in either
// order here.
KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter, std::uint64_t key, KelM2TuvMigrObject* surfConverter) {
  Record("_NewM2TuvPCurveConverter", {ArgP(engine), ArgM(mconverter), Arg(key), Arg(surfConverter)});
  return Make("PCurveConverter", engine, mconverter, key);
}

void KelRecordingBridge::_PCurveConverterBuildPCurve(KelM2TuvMigrObject* converter, KelPCurve*& /*pcurve*/, short& /*orientation*/) {
  Record("_PCurveConverterBuildPCurve", {Arg(converter)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, std::uint64_t key) {
  Record("_NewM2TuvShell", {ArgP(engine), ArgM(mshell), Arg(key)});
  return Make("Shell", engine, mshell, key);
}

// Orientation 1 or -1 is visible in the log alone; the list holds just the face.
void KelRecordingBridge::_ShellAddFace(KelM2TuvMigrObject* shell, KelM2TuvMigrObject* face, int orientation) {
  Record("_ShellAddFace", {Arg(shell), Arg(face), Arg(orientation)});
  Link(shell, "faces", face);
}

// Faces come back in the order in which they were added, which is what lets a test compare them by
// position.
KelM2TuvObjects* KelRecordingBridge::_ShellGetFaces(KelM2TuvMigrObject* shell) {
  Record("_ShellGetFaces", {Arg(shell)});
  return List(shell, "faces");
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface, std::uint64_t key) {
  Record("_NewM2TuvSurface", {ArgP(engine), ArgM(msurface), Arg(key)});
  return Make("Surface", engine, msurface, key);
}

// All four outputs keep the caller's values, so nu and nv set to 0 beforehand stay 0.
void KelRecordingBridge::_SurfaceMakeC2(KelM2TuvMigrObject* surface, KelListPtrKelSurface& /*surfaces*/, int& /*nu*/, int& /*nv*/, short& /*orientation*/) {
  Record("_SurfaceMakeC2", {Arg(surface)});
}

void KelRecordingBridge::_SurfaceSetClosureOnU(KelM2TuvMigrObject* surface) {
  Record("_SurfaceSetClosureOnU", {Arg(surface)});
}

void KelRecordingBridge::_SurfaceSetClosureOnV(KelM2TuvMigrObject* surface) {
  Record("_SurfaceSetClosureOnV", {Arg(surface)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, std::uint64_t key) {
  Record("_NewM2TuvSurfConverter", {ArgP(engine), ArgM(mconverter), Arg(key)});
  return Make("SurfConverter", engine, mconverter, key);
}

void KelRecordingBridge::_SurfConverterBuildSurface(KelM2TuvMigrObject* converter, KelSurface*& /*surface*/, short& /*orientation*/) {
  Record("_SurfConverterBuildSurface", {Arg(converter)});
}

KelTrace* KelRecordingBridge::_GetSysTraceOut() {
  // Without arguments the line is the bare name, with no trailing space.
  Record("_GetSysTraceOut", {});
  return {};
}

KelTrace* KelRecordingBridge::_GetSysTraceErr() {
  Record("_GetSysTraceErr", {});
  return {};
}

void KelRecordingBridge::_TraceCurve(KelCurve* curve) {
  // A KelCurve has no kind or key here, so only its presence is logged, as ptr or null.
  Record("_TraceCurve", {ArgP(curve)});
}

void KelRecordingBridge::_SaveM2TuvError(const char* name, KelListPtrKelGeometry& /*geometries*/) {
  Record("_SaveM2TuvError", {Arg(name)});
}

// The answer is 0 for every channel, null included.
int KelRecordingBridge::_IsActive(KelM2TuvTrace* channel) {
  Record("_IsActive", {ArgP(channel)});
  return {};
}

void KelRecordingBridge::_Print(KelM2TuvTrace* channel, const char* text) {
  Record("_Print", {ArgP(channel), Arg(text)});
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, std::uint64_t key) {
  Record("_NewM2TuvVertex", {ArgP(engine), ArgM(mvertex), Arg(key)});
  return Make("Vertex", engine, mvertex, key);
}

// The coordinates are left out of the line. Comparing logs shows that a point was set on
// Vertex#401, but not where it lies.
void KelRecordingBridge::_VertexSetPoint(KelM2TuvMigrObject* vertex, const KelMathPoint& /*point*/) {
  Record("_VertexSetPoint", {Arg(vertex)});
}

void KelRecordingBridge::_SetVertexTolerance(KelM2TuvMigrObject* vertex, double tolerance) {
  Record("_SetVertexTolerance", {Arg(vertex), Arg(tolerance)});
}

// Returns 0.0 and not the value given to _SetVertexTolerance; likewise _HasVertexTolerance answers
// 0 after a tolerance was set.
double KelRecordingBridge::_GetVertexTolerance(const KelM2TuvMigrObject* vertex) {
  Record("_GetVertexTolerance", {Arg(vertex)});
  return {};
}

unsigned char KelRecordingBridge::_HasVertexTolerance(const KelM2TuvMigrObject* vertex) {
  Record("_HasVertexTolerance", {Arg(vertex)});
  return {};
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mvolume, std::uint64_t key) {
  Record("_NewM2TuvVolume", {ArgP(engine), ArgM(mvolume), Arg(key)});
  return Make("Volume", engine, mvolume, key);
}

void KelRecordingBridge::_VolumeAddShell(KelM2TuvMigrObject* volume, KelM2TuvMigrObject* shell) {
  Record("_VolumeAddShell", {Arg(volume), Arg(shell)});
  // This is the list that _VolumeGetShells reads; the body above the volume is not told about the
  // shell.
  Link(volume, "shells", shell);
}

KelM2TuvObjects* KelRecordingBridge::_VolumeGetShells(KelM2TuvMigrObject* volume) {
  Record("_VolumeGetShells", {Arg(volume)});
  return List(volume, "shells");
}

KelM2TuvMigrObject* KelRecordingBridge::_NewM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mwire, std::uint64_t key) {
  Record("_NewM2TuvWire", {ArgP(engine), ArgM(mwire), Arg(key)});
  return Make("Wire", engine, mwire, key);
}

// Every kind of curve object goes into the same "curves" list, in the order of the calls, with its
// orientation in the log only.
void KelRecordingBridge::_WireAddCurve(KelM2TuvMigrObject* wire, KelM2TuvMigrObject* curve, int orientation) {
  Record("_WireAddCurve", {Arg(wire), Arg(curve), Arg(orientation)});
  Link(wire, "curves", curve);
}

KelM2TuvObjects* KelRecordingBridge::_WireGetCurves(KelM2TuvMigrObject* wire) {
  Record("_WireGetCurves", {Arg(wire)});
  return List(wire, "curves");
}

void KelRecordingBridge::_WireSetClosureOn(KelM2TuvMigrObject* wire) {
  Record("_WireSetClosureOn", {Arg(wire)});
}

KelM2TuvTrace* KelRecordingBridge::_GetM2TuvTraceOut() {
  Record("_GetM2TuvTraceOut", {});
  return {};
}

KelM2TuvTrace* KelRecordingBridge::_GetM2TuvTraceErr() {
  Record("_GetM2TuvTraceErr", {});
  return {};
}

// Only the count and the tolerance are logged. The function returns 0 and writes to none of the
// output arrays, nor to validCount, so the caller needs to set that number before the call.
int KelRecordingBridge::_GetValidCurvesWithOri(KelListPtrKelCurve& /*curves*/, int count, double tolerance, KelCurve** /*validCurves*/, int& /*validCount*/, KelCrvLimits* /*limits*/, short* /*orientations*/) {
  Record("_GetValidCurvesWithOri", {Arg(count), Arg(tolerance)});
  return {};
}

KelTrace* KelRecordingBridge::_GetTrace() {
  Record("_GetTrace", {});
  return {};
}

// Null, as for the other trace getters, so code that writes to a trace has to cope with having
// none.
KelTrace* KelRecordingBridge::_GetErrorTrace() {
  Record("_GetErrorTrace", {});
  return {};
}
