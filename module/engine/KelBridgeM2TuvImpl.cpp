/*
 * Puts a flat set of bridge calls, which take an engine or migration object as an opaque pointer,
 * on top of the concrete M2Tuv classes. A caller makes an engine, makes bodies, faces, edges and
 * the like bound to it, links them from holder to held, then asks the engine for a transfer and
 * collects its failures and warnings. Object links pass through Link, which checks that both ends
 * share an engine and records the pair before the typed object stores it. Null handles are
 * tolerated: such a call does nothing or answers null or zero. One bridge instance is kept in
 * Holder, created by Install and removed at exit.
 */
#include "KelBridgeM2TuvImpl.h"

#include <new>

#include "KelAtExit.h"
#include "KelError.h"
#include "KelGeometricError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvCurveConverter.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveConverter.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurfConverter.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWire.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelXlatorSaveTuvCollector.h"
#include "XlatorDumpCurve.h"

namespace {
// Gives back a reference to the pointer itself, so Install and the exit handler can replace or
// clear it in place. Being local to the function, the static is ready on the first call, even one
// made while other statics are still being initialised.
KelBridgeM2TuvImpl*& Holder() {
  static KelBridgeM2TuvImpl* holder = nullptr;
  return holder;
}

// The members of a list are implementation objects; those bound to an M object are migration
// objects, any other has no M object to give.
KelMMMObject* MObjectOf(KelM2TuvObject* member) {
  // The kind is tested before the cast at the end because static_cast checks nothing at run time:
  // a plain implementation object has to leave here with null.
  if (!member || !member->IsAKindOf("KelM2TuvMigrObject")) return nullptr;
  // The second use of a seam is the caller's seam edge: its twin answers with it.
  if (member->IsAKindOf("KelM2TuvEdge"))
    if (KelM2TuvEdge* of = static_cast<KelM2TuvEdge*>(member)->GetSeamTwinOf()) member = of;
  return static_cast<KelM2TuvMigrObject*>(member)->GetInterface();
}

// Appends the M object of each member and its error, which the caller now holds. Answers the
// number of members.
int HandOut(const KelM2TuvObjects& objects, const KelListPtrKelError& errors, KelMMMObjects& outObjects,
            KelListPtrKelError& outErrors) {
  // The two input lists run in parallel and are read from 1, so errors needs an entry for each
  // object. A member without an M object is still appended, as null, to keep the output lists in
  // step: three failures whose second has none give M1, null, M3 beside three errors, and the
  // answer is 3. Earlier contents of the output lists stay, so the answer is what this call added,
  // not their size.
  const int count = objects.Size();
  for (int i = 1; i <= count; ++i) {
    outObjects.Append(MObjectOf(objects[i]));
    outErrors.Append(errors[i]);
  }
  return count;
}

// A link needs both objects, of one engine; a refused link stores nothing.
bool IsLinkable(const KelM2TuvMigrObject* holder, const KelM2TuvMigrObject* held) {
  // Stores and records nothing, so callers can test several pairs before they link the first. Two
  // objects that both have no engine compare equal and pass.
  return holder && held && holder->GetEngine() == held->GetEngine();
}

// The link is recorded with the engine, which unlinks a deleted object from its neighbours.
// A link that would put one lump, volume or shell twice under one body is refused: the body
// would be made of it twice.
bool Link(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* held) {
  // Answers false just when IsLinkable refuses the pair, and the callers then return without
  // storing. They call this before the typed Add or Set, so neither a refusal nor the throw below
  // leaves the holder changed.
  if (!IsLinkable(holder, held)) return false;
  KelM2TuvEngine* engine = holder->GetEngine();
  // Both engines are null here, since IsLinkable found them equal. There is nobody to record the
  // link with, but the objects may still be joined, so the answer is true.
  if (!engine) return true;
  // This has to come before RecordLink: once the throw leaves, the engine has no record of a link
  // that the holder never stored.
  if (engine->WouldHoldTwice(holder, held))
    KEL_THROW(new KelMMMError(KelMMMError::LinkedTwice,
                              "the object linked is already held there, or holds what is already held there"));
  engine->RecordLink(holder, held);
  return true;
}
}  // namespace

// Can be called repeatedly: while our bridge is the one in use, the same pointer comes back and
// nothing is created. Null means that memory ran out.
KelBridgeM2TuvImpl* KelBridgeM2TuvImpl::Install() {
  KelBridgeM2TuvImpl*& holder = Holder();
  if (holder && holder == GetM2TuvImplement()) return holder;
  // A bridge of ours that another module superseded is called by nobody; a new one takes its
  // place rather than leaving it behind.
  delete holder;
  // The nothrow form gives null on failure, and the assignment then overwrites the pointer just
  // deleted, so Holder is not left pointing at a dead bridge.
  holder = new (std::nothrow) KelBridgeM2TuvImpl();
  // Each bridge created registers the same handler again. That does no harm, because the first run
  // clears Holder and a later run finds null and returns.
  if (holder) KelCGAMEM_AtExit(&KelBridgeM2TuvImpl::BridgeM2TuvDeleteAtExit);
  return holder;
}

// Creates nothing: the answer is null before the first Install and after the exit handler has
// removed the bridge. It does not compare with GetM2TuvImplement, so a bridge that another module
// superseded is still returned.
KelBridgeM2TuvImpl* KelBridgeM2TuvImpl::GetInstalled() { return Holder(); }

// Deletes the bridge only while it is the one in use. The answer is 0 whether or not something was
// deleted.
int KelBridgeM2TuvImpl::BridgeM2TuvDeleteAtExit() {
  KelBridgeM2TuvImpl*& holder = Holder();
  if (!holder || holder != GetM2TuvImplement()) return 0;
  KelBridgeM2Tuv* bridge = holder;
  // Cleared before the delete, so that code run by the destructor which asks for the installed
  // bridge gets null and not an object half destroyed.
  holder = nullptr;
  delete bridge;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Deletion, bodies, curves, edge curves, curve converters, edges.

void KelBridgeM2TuvImpl::_DeleteM2Tuv(KelM2TuvMigrObject* object) {
  if (!object) return;
  // Unlinking has to come first, while the object is still alive for the engine to look at.
  // Without it, objects linked to this one would keep a pointer to freed memory. An object with no
  // engine has no recorded links and is just deleted.
  if (KelM2TuvEngine* engine = object->GetEngine()) engine->UnlinkDeleted(object);
  delete object;
}

// The pattern of the object creators here: no engine, no object. With nothrow, a failed allocation
// also gives null, so the caller cannot tell the two cases apart, while an exception thrown by the
// constructor still gets through. The result is released with _DeleteM2Tuv, which also unlinks it.
KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvBody(engine, mobject, key);
}

// As in the other typed calls, the handle has to be of the kind the name says: static_cast does
// not verify it, and Link compares engines, not kinds. Linking a lump that the body already holds
// raises LinkedTwice before AddLump is reached.
void KelBridgeM2TuvImpl::_BodyAddLump(KelM2TuvMigrObject* body, KelM2TuvMigrObject* lump) {
  if (!Link(body, lump)) return;
  static_cast<KelM2TuvBody*>(body)->AddLump(lump);
}

// Null stands for a null body, which is not the same as an empty list, so a caller has to test the
// pointer before asking for its size.
KelM2TuvObjects* KelBridgeM2TuvImpl::_BodyGetLumps(KelM2TuvMigrObject* body) {
  return body ? static_cast<KelM2TuvBody*>(body)->GetLumps() : nullptr;
}

void KelBridgeM2TuvImpl::_BodyAddShell(KelM2TuvMigrObject* body, KelM2TuvMigrObject* shell) {
  if (!Link(body, shell)) return;
  static_cast<KelM2TuvBody*>(body)->AddShell(shell);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_BodyGetShells(KelM2TuvMigrObject* body) {
  return body ? static_cast<KelM2TuvBody*>(body)->GetShells() : nullptr;
}

void KelBridgeM2TuvImpl::_BodyAddWire(KelM2TuvMigrObject* body, KelM2TuvMigrObject* wire) {
  if (!Link(body, wire)) return;
  static_cast<KelM2TuvBody*>(body)->AddWire(wire);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_BodyGetWires(KelM2TuvMigrObject* body) {
  return body ? static_cast<KelM2TuvBody*>(body)->GetWires() : nullptr;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvCurve(engine, mcurve, key);
}

// With a null curve both output arguments keep what they had, so the caller should set them before
// the call. The other MakeC2 and Build calls behave alike.
void KelBridgeM2TuvImpl::_CurveMakeC2(KelM2TuvMigrObject* curve, KelListPtrKelCurve& curves, short& orientation) {
  if (curve) static_cast<KelM2TuvCurve*>(curve)->MakeC2(curves, orientation);
}

void KelBridgeM2TuvImpl::_CurveSetClosureOn(KelM2TuvMigrObject* curve) {
  if (curve) static_cast<KelM2TuvCurve*>(curve)->SetClosureOn();
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve,
                                                           std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvEdgeCurve(engine, medgeCurve, key);
}

void KelBridgeM2TuvImpl::_EdgeCurveMakeC2(KelM2TuvMigrObject* edgeCurve, KelListPtrKelEdgeCurve& edgeCurves,
                                          short& orientation) {
  if (edgeCurve) static_cast<KelM2TuvEdgeCurve*>(edgeCurve)->MakeC2(edgeCurves, orientation);
}

void KelBridgeM2TuvImpl::_EdgeCurveSetClosureOn(KelM2TuvMigrObject* edgeCurve) {
  if (edgeCurve) static_cast<KelM2TuvEdgeCurve*>(edgeCurve)->SetClosureOn();
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvCurveConverter(KelM2TuvEngine* engine,
                                                                KelMMMCurveConverter* mconverter, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvCurveConverter(engine, mconverter, key);
}

void KelBridgeM2TuvImpl::_CurveConverterBuildCurve(KelM2TuvMigrObject* converter, KelCurve*& curve,
                                                   short& orientation) {
  if (converter) static_cast<KelM2TuvCurveConverter*>(converter)->BuildCurve(curve, orientation);
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvEdge(engine, mobject, key);
}

// The orientation is handed to the edge as given and plays no part in the link, which is recorded
// between the two objects only.
void KelBridgeM2TuvImpl::_EdgeAddPCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* pcurve, int orientation) {
  if (!Link(edge, pcurve)) return;
  static_cast<KelM2TuvEdge*>(edge)->AddPCurve(static_cast<KelM2TuvPCurve*>(pcurve), orientation);
}

void KelBridgeM2TuvImpl::_EdgeAddEdgeCurve(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* edgeCurve, int orientation) {
  if (!Link(edge, edgeCurve)) return;
  static_cast<KelM2TuvEdge*>(edge)->AddEdgeCurve(static_cast<KelM2TuvEdgeCurve*>(edgeCurve), orientation);
}

void KelBridgeM2TuvImpl::_EdgeSetVertices(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* startVertex,
                                          KelM2TuvMigrObject* endVertex) {
  // Both vertices are tested before either is linked. If the start belongs to this engine and the
  // end to another, linking one by one would leave the start recorded with the engine while the
  // edge has no vertices.
  if (!IsLinkable(edge, startVertex) || !IsLinkable(edge, endVertex)) return;
  // The answers of the two Link calls need no test, because the one condition that makes Link
  // answer false has just been checked for both pairs.
  Link(edge, startVertex);
  Link(edge, endVertex);
  static_cast<KelM2TuvEdge*>(edge)->SetVertices(static_cast<KelM2TuvVertex*>(startVertex),
                                                static_cast<KelM2TuvVertex*>(endVertex));
}

// Works on one vertex only, with end telling the edge which one is meant. Unlike _EdgeSetVertices
// it needs no test beforehand, as a single Link either passes or stops the call.
void KelBridgeM2TuvImpl::_EdgeSetTolerancedVertex(KelM2TuvMigrObject* edge, KelM2TuvMigrObject* vertex, short end) {
  if (!Link(edge, vertex)) return;
  static_cast<KelM2TuvEdge*>(edge)->SetTolerancedVertex(static_cast<KelM2TuvVertex*>(vertex), end);
}

void KelBridgeM2TuvImpl::_EdgeSetSharpness(KelM2TuvMigrObject* edge, short sharpness1, short sharpness2) {
  if (edge) static_cast<KelM2TuvEdge*>(edge)->SetSharpness(sharpness1, sharpness2);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_EdgeGetPCurves(KelM2TuvMigrObject* edge) {
  return edge ? static_cast<KelM2TuvEdge*>(edge)->GetPCurves() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The engine.

KelM2TuvEngine* KelBridgeM2TuvImpl::_NewM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion,
                                                    KelMMMEngine* mengine, KelTopData* topData) {
  // Both numbers are checked before anything is allocated, so a value that is refused leaves no
  // engine or configuration to release.
  KelGeoCheckFinite(resolution, "engine resolution");
  KelGeoCheckFinite(confusion, "engine confusion");
  if (topData) return KelM2TuvCreateEngine(factory, resolution, confusion, mengine, topData);
  // Without top data from the caller, a configuration is created just for this call. Adopt takes
  // over the reference that came with it, so it is released on each way out. If none can be
  // created, the engine is made with null top data.
  auto configuration = KelRef<KelSoftwareConfiguration>::Adopt(KelCreateSoftwareConfiguration());
  if (!configuration) return KelM2TuvCreateEngine(factory, resolution, confusion, mengine, nullptr);
  // The engine copies what it keeps of the top data, so this one lives only for the call.
  KelTopData temporary(configuration.Get());
  // The engine is built before the locals go. They are destroyed in reverse order, the top data
  // first and then the configuration it was built on.
  return KelM2TuvCreateEngine(factory, resolution, confusion, mengine, &temporary);
}

void KelBridgeM2TuvImpl::_DeleteM2TuvEngine(KelM2TuvEngine* engine) { delete engine; }

KelGeoFactory* KelBridgeM2TuvImpl::_EngineGetFactory(KelM2TuvEngine* engine) {
  return engine ? engine->GetImplicitFactory() : nullptr;
}

// A zero answer also stands for a null engine. The getters for confusion, deformation,
// segmentation, exotic topology and gap removal do the same, so zero alone does not prove that an
// engine holds that value.
double KelBridgeM2TuvImpl::_EngineGetResolution(KelM2TuvEngine* engine) { return engine ? engine->GetTolPTIN() : 0.0; }

double KelBridgeM2TuvImpl::_EngineGetConfusion(KelM2TuvEngine* engine) { return engine ? engine->GetTolCVIN() : 0.0; }

// The geometry list is left as it is: the engine keeps no geometry beside its failures.
int KelBridgeM2TuvImpl::_EngineGetUnsuccessfullObjects(KelM2TuvEngine* engine, KelMMMObjects& objects,
                                                       KelListPtrKelError& errors, KelListPtrKelGeometry&) {
  if (!engine) return 0;
  KelM2TuvObjects failed;
  KelListPtrKelError failures;
  engine->TakeUnsuccessfullObjects(failed, failures);
  return HandOut(failed, failures, objects, errors);
}

int KelBridgeM2TuvImpl::_EngineGetWarnings(KelM2TuvEngine* engine, KelMMMObjects& objects,
                                           KelListPtrKelError& warnings) {
  if (!engine) return 0;
  KelM2TuvObjects warned;
  KelListPtrKelError taken;
  engine->TakeWarnings(warned, taken);
  return HandOut(warned, taken, objects, warnings);
}

// Transfers one object and returns the body. Whether the transfer really took place is judged by
// the engine's call counter and not by the result, since a transfer that ran may still give null.
KelBody* KelBridgeM2TuvImpl::_EngineMakeTransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) {
  if (!engine || !object) return nullptr;
  // The check comes before the mark and before SetObjectT, so an object it refuses by throwing
  // changes neither.
  engine->CheckTransferable(object);
  engine->MarkTransferred(object, true);
  // Run, further down, takes no argument, so what it is to work on has to be given to the engine
  // beforehand. The direct call receives the object itself.
  engine->SetObjectT(object->GetInterface());
  KelM2TuvMigrObject* current = nullptr;
  int callsBefore = 0, callsAfter = 0;
  // Only the counter matters; current is there because the getter fills both. The value is kept
  // for comparison after the transfer.
  engine->Get__current_MOB_MakeTansfer__nmaketransfer(current, callsBefore);
  KelBody* result = nullptr;
  // The direct call is used when the operator switch is off, and also when it is on but the engine
  // reports a Pim import. Run is left for the switch being on without such an import.
  if (!KelM2TuvModule::EngineOperatorTest || engine->IsPimImport() == 1) {
    result = engine->MakeTransfer(object);
  } else {
    // Run as a host operator, the transfer is recorded with its input and its result.
    engine->Run();
    result = engine->GetResult();
  }
  // An object the selection keeps out is not transferred, and nothing is said of its faces.
  engine->Get__current_MOB_MakeTansfer__nmaketransfer(current, callsAfter);
  // With a counter of 4 before and 5 after, the transfer ran: the mark stays and the faces are
  // reported. With 4 and 4 nothing ran, so the mark set above is taken back and no report is made.
  if (callsAfter == callsBefore) engine->MarkTransferred(object, false);
  if (callsAfter != callsBefore) engine->ReportFacesNotAccountedFor(object, result);
  return result;
}

void KelBridgeM2TuvImpl::_EngineLeastTransferDone(KelM2TuvEngine* engine) {
  if (engine) engine->LeastTransferDone();
}

void KelBridgeM2TuvImpl::_EngineGetProgressStatus(KelM2TuvEngine* engine, double& status) {
  if (engine) engine->GetProgressStatus(status);
}

// Null can mean no engine, an unknown key or an object without an M object. The interface is read
// straight from the object found, without the step from seam twin to seam edge that MObjectOf
// makes.
KelMMMObject* KelBridgeM2TuvImpl::_EngineFind(KelM2TuvEngine* engine, std::uint64_t key) {
  if (!engine) return nullptr;
  KelM2TuvMigrObject* object = engine->Find(key);
  return object ? object->GetInterface() : nullptr;
}

void KelBridgeM2TuvImpl::_EngineSetDeformation(KelM2TuvEngine* engine, double deformation) {
  if (!engine) return;
  // The check returns nothing that is used here, so it can stop the call only by throwing. Placed
  // before the set, it keeps a refused value out of the engine, which goes on with its former one.
  // _EngineSetMaxGapRemoval follows the same order.
  KelGeoCheckFinite(deformation, "engine deformation");
  engine->SetDeformation(deformation);
}

double KelBridgeM2TuvImpl::_EngineGetDeformation(KelM2TuvEngine* engine) {
  return engine ? engine->GetDeformation() : 0.0;
}

void KelBridgeM2TuvImpl::_EngineSetSegmentation(KelM2TuvEngine* engine, unsigned char segmentation) {
  if (engine) engine->SetSegmentation(segmentation);
}

unsigned char KelBridgeM2TuvImpl::_EngineGetSegmentation(KelM2TuvEngine* engine) {
  return engine ? engine->GetSegmentation() : 0;
}

void KelBridgeM2TuvImpl::_EngineSetExoticTopologyManagement(KelM2TuvEngine* engine, unsigned char management) {
  if (engine) engine->SetExoticTopologyManagement(management);
}

unsigned char KelBridgeM2TuvImpl::_EngineGetExoticTopologyManagement(KelM2TuvEngine* engine) {
  return engine ? engine->GetExoticTopologyManagement() : 0;
}

void KelBridgeM2TuvImpl::_EngineSetMaxGapRemoval(KelM2TuvEngine* engine, double maxGap) {
  if (!engine) return;
  KelGeoCheckFinite(maxGap, "engine max gap removal");
  engine->SetMaxGapRemoval(maxGap);
}

double KelBridgeM2TuvImpl::_EngineGetMaxGapRemoval(KelM2TuvEngine* engine) {
  return engine ? engine->GetMaxGapRemoval() : 0.0;
}

void KelBridgeM2TuvImpl::_SetMode(KelM2TuvEngine* engine, const char* keyword) {
  if (engine) engine->SetMode(keyword);
}

// ---------------------------------------------------------------------------------------------
// Faces, loops, lumps.

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvFace(engine, mobject, key);
}

// Records the link from face to loop. The opposite one, from loop to face, is recorded when
// _NewM2TuvLoop is given the face.
void KelBridgeM2TuvImpl::_FaceAddLoop(KelM2TuvMigrObject* face, KelM2TuvMigrObject* loop) {
  if (!Link(face, loop)) return;
  static_cast<KelM2TuvFace*>(face)->AddLoop(static_cast<KelM2TuvLoop*>(loop), 0);
}

void KelBridgeM2TuvImpl::_FaceSetSurface(KelM2TuvMigrObject* face, KelM2TuvMigrObject* surface, int orientation) {
  if (!Link(face, surface)) return;
  static_cast<KelM2TuvFace*>(face)->SetSurface(static_cast<KelM2TuvSurface*>(surface), orientation);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_FaceGetLoops(KelM2TuvMigrObject* face) {
  return face ? static_cast<KelM2TuvFace*>(face)->GetLoops() : nullptr;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvMigrObject* face,
                                                      KelMMMLoop* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  // A null face is accepted and gives a loop without one. A face of another engine is refused
  // before the allocation, so there is no loop to throw away.
  if (face && face->GetEngine() != engine) return nullptr;
  auto* loop = new (std::nothrow) KelM2TuvLoop(engine, static_cast<KelM2TuvFace*>(face), mobject, key);
  // Here the new object is the holder and the face is the one held, so the engine can clear the
  // loop's pointer when the face is deleted. The answer is ignored on purpose: with a null face or
  // a failed allocation Link just answers false and records nothing.
  Link(loop, face);
  return loop;
}

void KelBridgeM2TuvImpl::_LoopAddEdge(KelM2TuvMigrObject* loop, KelM2TuvMigrObject* edge, short orientation) {
  if (!Link(loop, edge)) return;
  static_cast<KelM2TuvLoop*>(loop)->AddEdge(static_cast<KelM2TuvEdge*>(edge), orientation);
}

// The couple is given as two ranks and not as objects, so there is nothing to link and no engine
// to compare.
void KelBridgeM2TuvImpl::_LoopAddDupEdCouple(KelM2TuvMigrObject* loop, int rank1, int rank2) {
  if (loop) static_cast<KelM2TuvLoop*>(loop)->AddDupEdCouple(rank1, rank2);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_LoopGetEdges(KelM2TuvMigrObject* loop) {
  return loop ? static_cast<KelM2TuvLoop*>(loop)->GetEdges() : nullptr;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvLump(engine, mobject, key);
}

void KelBridgeM2TuvImpl::_LumpAddVolume(KelM2TuvMigrObject* lump, KelM2TuvMigrObject* volume) {
  if (!Link(lump, volume)) return;
  static_cast<KelM2TuvLump*>(lump)->AddVolume(volume);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_LumpGetVolumes(KelM2TuvMigrObject* lump) {
  return lump ? static_cast<KelM2TuvLump*>(lump)->GetVolumes() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Any migration object, and lists of them.

void KelBridgeM2TuvImpl::_ObjectGetResultingCells(KelM2TuvMigrObject* object, KelListPtrKelCell& cells) {
  if (object) object->GetResultingCells(cells);
}

std::uint64_t KelBridgeM2TuvImpl::_ObjectGetId(KelM2TuvMigrObject* object) { return object ? object->GetId() : 0; }

std::uint64_t KelBridgeM2TuvImpl::_ObjectGetIm(KelM2TuvMigrObject* object) {
  return object ? static_cast<std::uint64_t>(object->GetM2TuvObjectId()) : 0;
}

KelMMMObject* KelBridgeM2TuvImpl::_ObjectGetInterface(KelM2TuvMigrObject* object) {
  return object ? object->GetInterface() : nullptr;
}

// The count comes back even without a target, so a caller can pass null just to learn the size.
// Members with no M object are appended as null, which keeps positions equal: after appending 4
// members to an empty target, entry 3 belongs to source member 3.
int KelBridgeM2TuvImpl::_ObjectsAppend(KelMMMObjects* target, KelM2TuvObjects& source) {
  const int count = source.Size();
  if (!target) return count;
  for (int i = 1; i <= count; ++i) target->Append(MObjectOf(source[i]));
  return count;
}

void KelBridgeM2TuvImpl::_ObjectTraceIdent(KelM2TuvMigrObject* object, KelUnicodeString& text) {
  if (object) object->TraceIdent(text);
}

// ---------------------------------------------------------------------------------------------
// P-curves, p-curve converters, shells, surfaces, surface converters.

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve,
                                                        std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvPCurve(engine, mpcurve, key);
}

void KelBridgeM2TuvImpl::_PCurveMakeC2(KelM2TuvMigrObject* pcurve, KelListPtrKelPCurve& pcurves, short& orientation) {
  if (!pcurve) return;
  // MakeC2 of the p-curve works on an int while the bridge passes a short, and a reference cannot
  // bind across the two types. The value is copied in first, so an orientation that MakeC2 leaves
  // alone comes back unchanged.
  int ori = orientation;
  static_cast<KelM2TuvPCurve*>(pcurve)->MakeC2(pcurves, ori);
  orientation = static_cast<short>(ori);
}

// The surface converter may be null, as static_cast keeps a null pointer null. One that is given
// has to be a KelM2TuvSurfConverter.
KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvPCurveConverter(KelM2TuvEngine* engine,
                                                                 KelMMMPCurveConverter* mconverter, std::uint64_t key,
                                                                 KelM2TuvMigrObject* surfConverter) {
  if (!engine) return nullptr;
  return new (std::nothrow)
      KelM2TuvPCurveConverter(engine, mconverter, key, static_cast<KelM2TuvSurfConverter*>(surfConverter));
}

void KelBridgeM2TuvImpl::_PCurveConverterBuildPCurve(KelM2TuvMigrObject* converter, KelPCurve*& pcurve,
                                                     short& orientation) {
  if (converter) static_cast<KelM2TuvPCurveConverter*>(converter)->BuildPCurve(pcurve, orientation);
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mobject,
                                                       std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvShell(engine, mobject, key);
}

void KelBridgeM2TuvImpl::_ShellAddFace(KelM2TuvMigrObject* shell, KelM2TuvMigrObject* face, int orientation) {
  // Tested before the selection, so a pair that could not be linked anyway leaves no rejection
  // line in the trace. It also guarantees that face is not null from here on.
  if (!IsLinkable(shell, face)) return;
  // The selection "KelM2TuvSELKEY" keeps out of the shell the faces it does not name; an empty
  // selection is no selection, as for the face migration.
  const char* selection = KelM2TuvVars::KelM2TuvSELKEY;
  // The selection is applied before Link, so a face kept out is neither recorded with the engine
  // nor added to the shell. With a null or empty key the match is not even tried and the face goes
  // in; with a key that the face does not match, the call ends here and the trace line is the only
  // sign of it.
  if (face && selection && *selection && !MatchSelectionKey(face, selection)) {
    if (KelM2TuvTrace* channel = _GetM2TuvTraceOut()) {
      KelUnicodeString line("KelBridgeM2TuvImpl::_ShellAddFace");
      line.AppendPrintf(" : _MFA_REJECTED_due_to_KelM2TuvSELKEY = %s : ", selection);
      face->TraceThisNoData(line, nullptr, nullptr);
      // The text goes through %s and is not used as the format itself, because it contains the
      // selection key and the face's identity, where a percent sign would be read as a directive.
      TracePrintf(channel, "%s\n", line.ConvertToChar());
    }
    return;
  }
  // Link cannot answer false after the test at the top, but it can still throw, and then AddFace
  // is not reached.
  Link(shell, face);
  static_cast<KelM2TuvShell*>(shell)->AddFace(face, orientation);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_ShellGetFaces(KelM2TuvMigrObject* shell) {
  return shell ? static_cast<KelM2TuvShell*>(shell)->GetFaces() : nullptr;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface,
                                                         std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvSurface(engine, msurface, key);
}

// Besides the list and the orientation, nu and nv are outputs too, and a null surface leaves all
// four as the caller set them.
void KelBridgeM2TuvImpl::_SurfaceMakeC2(KelM2TuvMigrObject* surface, KelListPtrKelSurface& surfaces, int& nu, int& nv,
                                        short& orientation) {
  if (surface) static_cast<KelM2TuvSurface*>(surface)->MakeC2(surfaces, nu, nv, orientation);
}

void KelBridgeM2TuvImpl::_SurfaceSetClosureOnU(KelM2TuvMigrObject* surface) {
  if (surface) static_cast<KelM2TuvSurface*>(surface)->SetClosureOnU();
}

void KelBridgeM2TuvImpl::_SurfaceSetClosureOnV(KelM2TuvMigrObject* surface) {
  if (surface) static_cast<KelM2TuvSurface*>(surface)->SetClosureOnV();
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter,
                                                               std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvSurfConverter(engine, mconverter, key);
}

void KelBridgeM2TuvImpl::_SurfConverterBuildSurface(KelM2TuvMigrObject* converter, KelSurface*& surface,
                                                    short& orientation) {
  if (converter) static_cast<KelM2TuvSurfConverter*>(converter)->BuildSurface(surface, orientation);
}

// ---------------------------------------------------------------------------------------------
// Traces and debug saves.

KelTrace* KelBridgeM2TuvImpl::_GetSysTraceOut() {
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetTrace();
  return channel ? channel->GetSysTrace() : nullptr;
}

KelTrace* KelBridgeM2TuvImpl::_GetSysTraceErr() {
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetErrorTrace();
  return channel ? channel->GetSysTrace() : nullptr;
}

void KelBridgeM2TuvImpl::_TraceCurve(KelCurve* curve) {
  if (!curve) return;
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetTrace();
  // Tested before the dump, so no text is built for a channel that would not print it.
  if (!channel || !channel->IsActive()) return;
  KelUnicodeString text;
  XlatorDumpCurve(curve, text);
  text.Append("\n");
  channel->PrintCString(text.ConvertToChar());
}

// Without a name nothing is saved. An empty geometry list does not stop the call: the save then
// runs with an empty collector.
void KelBridgeM2TuvImpl::_SaveM2TuvError(const char* name, KelListPtrKelGeometry& geometries) {
  if (!name) return;
  // The collector lives on the stack and is gone when this call returns, so it serves for this one
  // save only.
  KelXlatorSaveTuvCollector collector(20);
  for (int i = 1; i <= geometries.Size(); ++i) collector.Append(geometries[i]);
  // The save cleans the name of separators and ".." and writes under the debug directory.
  SaveNGev(name, &collector);
}

int KelBridgeM2TuvImpl::_IsActive(KelM2TuvTrace* channel) { return channel && channel->IsActive() ? 1 : 0; }

// The text is printed as it is, with no newline added, unlike _TraceCurve, which ends its own. An
// inactive channel drops it silently.
void KelBridgeM2TuvImpl::_Print(KelM2TuvTrace* channel, const char* text) {
  if (channel && text && channel->IsActive()) channel->PrintCString(text);
}

// ---------------------------------------------------------------------------------------------
// Vertices, volumes, wires.

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mobject,
                                                        std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvVertex(engine, mobject, key);
}

void KelBridgeM2TuvImpl::_VertexSetPoint(KelM2TuvMigrObject* vertex, const KelMathPoint& point) {
  if (!vertex) return;
  // The check follows the null test, so a bad point given with a null vertex passes unnoticed, and
  // precedes SetPoint, so the vertex keeps its former point when the check throws.
  // _SetVertexTolerance is built the same way.
  KelGeoCheckFinite(point, "vertex point");
  static_cast<KelM2TuvVertex*>(vertex)->SetPoint(point);
}

void KelBridgeM2TuvImpl::_SetVertexTolerance(KelM2TuvMigrObject* vertex, double tolerance) {
  if (!vertex) return;
  KelGeoCheckFinite(tolerance, "vertex tolerance");
  static_cast<KelM2TuvVertex*>(vertex)->SetVertexTolerance(tolerance);
}

// Zero is also the answer for a null vertex. _HasVertexTolerance is the call that tells whether
// the vertex has a tolerance at all.
double KelBridgeM2TuvImpl::_GetVertexTolerance(const KelM2TuvMigrObject* vertex) {
  return vertex ? static_cast<const KelM2TuvVertex*>(vertex)->GetVertexTolerance() : 0.0;
}

unsigned char KelBridgeM2TuvImpl::_HasVertexTolerance(const KelM2TuvMigrObject* vertex) {
  return vertex && static_cast<const KelM2TuvVertex*>(vertex)->HasVertexTolerance() ? 1 : 0;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mobject,
                                                        std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvVolume(engine, mobject, key);
}

// The rule against holding a shell twice under one body reaches down to this level. If a shell is
// already in one volume of a body, adding it to a second volume of that body makes Link throw, and
// the second volume stays as it was.
void KelBridgeM2TuvImpl::_VolumeAddShell(KelM2TuvMigrObject* volume, KelM2TuvMigrObject* shell) {
  if (!Link(volume, shell)) return;
  static_cast<KelM2TuvVolume*>(volume)->AddShell(shell);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_VolumeGetShells(KelM2TuvMigrObject* volume) {
  return volume ? static_cast<KelM2TuvVolume*>(volume)->GetShells() : nullptr;
}

KelM2TuvMigrObject* KelBridgeM2TuvImpl::_NewM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mobject, std::uint64_t key) {
  if (!engine) return nullptr;
  return new (std::nothrow) KelM2TuvWire(engine, mobject, key);
}

// The curve is passed on as a plain migration object, without a cast, so its kind is left for the
// wire to deal with.
void KelBridgeM2TuvImpl::_WireAddCurve(KelM2TuvMigrObject* wire, KelM2TuvMigrObject* curve, int orientation) {
  if (!Link(wire, curve)) return;
  static_cast<KelM2TuvWire*>(wire)->AddCurve(curve, orientation);
}

KelM2TuvObjects* KelBridgeM2TuvImpl::_WireGetCurves(KelM2TuvMigrObject* wire) {
  return wire ? static_cast<KelM2TuvWire*>(wire)->GetCurves() : nullptr;
}

void KelBridgeM2TuvImpl::_WireSetClosureOn(KelM2TuvMigrObject* wire) {
  if (wire) static_cast<KelM2TuvWire*>(wire)->SetClosureOn();
}

// ---------------------------------------------------------------------------------------------
// Channels and geometry services.

KelM2TuvTrace* KelBridgeM2TuvImpl::_GetM2TuvTraceOut() { return KelM2TuvTraceChannels::GetTrace(); }

KelM2TuvTrace* KelBridgeM2TuvImpl::_GetM2TuvTraceErr() { return KelM2TuvTraceChannels::GetErrorTrace(); }

// Needs no engine and no migration object. The output arrays belong to the caller and come without
// a length, so they must be large enough before the call; outCount tells how much was filled.
int KelBridgeM2TuvImpl::_GetValidCurvesWithOri(KelListPtrKelCurve& curves, int nb, double tolerance,
                                               KelCurve** outCurves, int& outCount, KelCrvLimits* outLimits,
                                               short* outOrientations) {
  return KelM2TuvTools::GetValidCurvesWithOri(curves, nb, tolerance, outCurves, outCount, outLimits, outOrientations);
}

// Another name for the system trace behind the normal channel, with the same null answers as
// _GetSysTraceOut; _GetErrorTrace does likewise for the error channel.
KelTrace* KelBridgeM2TuvImpl::_GetTrace() { return _GetSysTraceOut(); }

KelTrace* KelBridgeM2TuvImpl::_GetErrorTrace() { return _GetSysTraceErr(); }
