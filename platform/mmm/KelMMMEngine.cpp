/*
 * Ties a host engine to the module's engine, keeps the errors of failed calls and frees the M
 * objects still alive at its end. Operations on the module's engine go through Forward, which
 * needs _implEngine; those that need the bridge alone go through Service. Both end in
 * KelMMMCall::Run, which passes a failure to RecordError, so a caller who gets false can use
 * GetLastError or TakeErrors. The destructor depends on its order: objects the module will not
 * reach, the module's engine, what is left, then the errors.
 */
#include "KelMMMEngine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "KelError.h"
#include "KelMMMCall.h"
#include "KelMMMError.h"
#include "KelMMMObject.h"
#include "KelMMMObjects.h"

template <class Work>
bool KelMMMEngine::Forward(Work&& work) {
  // Read once before the call. A null engine is reported at once, without asking for the bridge.
  KelM2TuvEngine* engine = _implEngine;
  if (!engine) {
    KelMMMCall::ReportNoImplementation(this, "the M engine");
    return false;
  }
  return KelMMMCall::Run(this, [&](KelBridgeM2Tuv& bridge) { work(bridge, engine); });
}

// Gives work the bridge alone, so a null _implEngine does not stop these calls.
template <class Work>
bool KelMMMEngine::Service(Work&& work) {
  return KelMMMCall::Run(this, std::forward<Work>(work));
}

KelMMMEngine::KelMMMEngine(KelGeoFactory* factory, double resolution, double confusion, double deformation,
                           KelTopData* topData) {
  // The result goes into a local first: on either failure _implEngine is not set, and the caller
  // learns of it from the recorded error, as nothing is thrown.
  KelM2TuvEngine* made = nullptr;
  if (!KelMMMCall::Run(this, [&](KelBridgeM2Tuv& bridge) {
        made = bridge._NewM2TuvEngine(factory, resolution, confusion, this, topData);
      }))
    return;
  if (!made) {
    KelMMMCall::ReportNoImplementation(this, "the new M engine");
    return;
  }
  _implEngine = made;
  // Comes after _implEngine is set, because SetDeformation goes through Forward. A negative value
  // such as -1.0 is not sent, which leaves the module's own setting; 0.0 is sent.
  if (deformation >= 0.0) SetDeformation(deformation);
}

namespace {
// The order in which the module's engine deletes the M objects still alive: owners before
// what they own.
int DeletionRank(KelMMMType type) {
  static constexpr KelMMMType order[] = {KelMMMBodyType,   KelMMMLumpType,      KelMMMVolumeType, KelMMMShellType,
                                         KelMMMFaceType,   KelMMMLoopType,      KelMMMWireType,   KelMMMEdgeType,
                                         KelMMMPCurveType, KelMMMEdgeCurveType, KelMMMSurfaceType};
  // A body gets 0, a face 4 and a surface 10. A kind outside the table, such as a curve or a
  // vertex, gets 11 and goes last.
  int rank = 0;
  for (KelMMMType kind : order) {
    if (kind == type) return rank;
    ++rank;
  }
  return rank;
}
}  // namespace

void KelMMMEngine::DeleteObjectsUnknownToTheModule() {
  // Gathering and deleting are separate passes, because each deletion changes which objects are
  // alive.
  std::vector<KelMMMObject*> doomed;
  for (KelMMMObject* object : KelMMMObject::LiveObjectsOf(this)) {
    // The module keeps by their keys the objects it deletes with its engine.
    std::uint64_t key = 0;
    // The key is asked of the module only when both sides have an implementation. Otherwise it
    // stays 0 and the object is deleted here.
    if (object->GetM2Tuv() && _implEngine) object->GetId(key);
    if (key == 0) doomed.push_back(object);
  }
  // The stable sort keeps objects of equal rank, such as two edges, in the order in which they
  // were gathered.
  std::stable_sort(doomed.begin(), doomed.end(), [](const KelMMMObject* a, const KelMMMObject* b) {
    return DeletionRank(a->GetType()) < DeletionRank(b->GetType());
  });
  // Deleting one object may delete another of the list (a temporary loop its M edges
  // without key): each is looked up again, and deleted only while it is alive.
  for (KelMMMObject* object : doomed)
    if (KelMMMObject::EngineOfLive(object) == this) delete object;
}

KelMMMEngine::~KelMMMEngine() {
  // What the module's engine will not reach goes first, while the module can still unlink it.
  DeleteObjectsUnknownToTheModule();
  // Detached first, like the M objects: the module's engine then finds nothing to detach.
  if (KelM2TuvEngine* engine = std::exchange(_implEngine, nullptr))
    KelMMMCall::Run(this, [engine](KelBridgeM2Tuv& bridge) { bridge._DeleteM2TuvEngine(engine); });
  // Whatever the module left alive (it deletes only the kinds it knows) is freed here.
  for (KelMMMObject* object : KelMMMObject::LiveObjectsOf(this)) {
    // Cleared before the deletion, so that the object's destructor does not see an implementation
    // that may have gone with the module's engine.
    object->SetM2Tuv(nullptr);
    delete object;
  }
  // Follows the deletions because they may still record errors.
  for (int i = 1; i <= _errors.Size(); ++i) _errors[i]->Flush();
  _c2Grids.reset();
}

int KelMMMEngine::TransferAdvanced() { return 0; }

bool KelMMMEngine::GetFactory(KelGeoFactory*& factory) {
  // Set before the call, so that a failed one leaves null and not an old pointer. The getters
  // below prepare their answers in the same way.
  factory = nullptr;
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvEngine* engine) { factory = bridge._EngineGetFactory(engine); });
}

bool KelMMMEngine::GetResolution(double& resolution) {
  // A failed call also leaves 0.0, so the return value has to be tested before this one is used.
  resolution = 0.0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { resolution = b._EngineGetResolution(engine); });
}

bool KelMMMEngine::GetConfusion(double& confusion) {
  confusion = 0.0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { confusion = b._EngineGetConfusion(engine); });
}

bool KelMMMEngine::SetDeformation(double deformation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._EngineSetDeformation(engine, deformation); });
}

bool KelMMMEngine::GetDeformation(double& deformation) {
  deformation = 0.0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { deformation = b._EngineGetDeformation(engine); });
}

bool KelMMMEngine::SetSegmentation(unsigned char segmentation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._EngineSetSegmentation(engine, segmentation); });
}

bool KelMMMEngine::GetSegmentation(unsigned char& segmentation) {
  segmentation = 0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { segmentation = b._EngineGetSegmentation(engine); });
}

bool KelMMMEngine::SetExoticTopologyManagement(unsigned char management) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) {
    b._EngineSetExoticTopologyManagement(engine, management);
  });
}

bool KelMMMEngine::GetExoticTopologyManagement(unsigned char& management) {
  management = 0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) {
    management = b._EngineGetExoticTopologyManagement(engine);
  });
}

bool KelMMMEngine::SetMaxGapRemoval(double maxGap) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._EngineSetMaxGapRemoval(engine, maxGap); });
}

bool KelMMMEngine::GetMaxGapRemoval(double& maxGap) {
  maxGap = 0.0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { maxGap = b._EngineGetMaxGapRemoval(engine); });
}

bool KelMMMEngine::SetMode(const char* keyword) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._SetMode(engine, keyword); });
}

bool KelMMMEngine::MakeTransfer(KelMMMObject* object, KelBody*& result) {
  result = nullptr;
  if (!object) {
    KelMMMCall::Report(this, new KelMMMError(KelMMMError::NullObject, "no M object given to transfer"));
    return false;
  }
  // Looked up before it is read: a deleted object is only a pointer.
  KelMMMEngine* owner = KelMMMObject::EngineOfLive(object);
  // A null owner means that the object is no longer alive, another engine that it is foreign; each
  // case has its own error.
  if (owner != this) {
    KelMMMCall::Report(this, owner ? new KelMMMError(KelMMMError::ForeignObject, "the M object to transfer belongs to another engine")
                                   : new KelMMMError(KelMMMError::DeletedObject, "the M object to transfer is not alive"));
    return false;
  }
  // Read only now that the object is known to be alive. It is null when the object's creation in
  // the module failed.
  KelM2TuvMigrObject* implObject = object->GetM2Tuv();
  if (!implObject) {
    KelMMMCall::ReportNoImplementation(this, "the M object to transfer");
    return false;
  }
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { result = b._EngineMakeTransfer(engine, implObject); });
}

bool KelMMMEngine::GetUnsuccessfullObjects(KelMMMObjects& objects, KelListPtrKelError& errors,
                                           KelListPtrKelGeometry& geometries, int& count) {
  // Only the count is reset: the three lists go to the module as they are, with whatever the
  // caller left in them.
  count = 0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) {
    count = b._EngineGetUnsuccessfullObjects(engine, objects, errors, geometries);
  });
}

bool KelMMMEngine::GetWarnings(KelMMMObjects& objects, KelListPtrKelError& warnings, int& count) {
  count = 0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { count = b._EngineGetWarnings(engine, objects, warnings); });
}

bool KelMMMEngine::LeastTransferDone() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._EngineLeastTransferDone(engine); });
}

bool KelMMMEngine::GetProgressStatus(double& status) {
  status = 0.0;
  // The module writes through the reference here, so a call that throws may already have changed
  // status.
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { b._EngineGetProgressStatus(engine, status); });
}

bool KelMMMEngine::Find(std::uint64_t key, KelMMMObject*& object) {
  object = nullptr;
  // True tells that the search ran, not that it found something, so object has to be tested as
  // well.
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvEngine* engine) { object = b._EngineFind(engine, key); });
}

bool KelMMMEngine::GetValidCurvesWithOri(KelListPtrKelCurve& curves, int count, double tolerance,
                                         KelCurve** validCurves, int& validCount, KelCrvLimits* limits,
                                         short* orientations, int& result) {
  result = 0;
  // Works without a module engine. Only result is preset; validCount and the arrays are left to
  // the bridge.
  return Service([&](KelBridgeM2Tuv& b) {
    result = b._GetValidCurvesWithOri(curves, count, tolerance, validCurves, validCount, limits, orientations);
  });
}

bool KelMMMEngine::GetTrace(KelTrace*& trace) {
  trace = nullptr;
  return Service([&](KelBridgeM2Tuv& b) { trace = b._GetTrace(); });
}

bool KelMMMEngine::GetErrorTrace(KelTrace*& trace) {
  trace = nullptr;
  return Service([&](KelBridgeM2Tuv& b) { trace = b._GetErrorTrace(); });
}

bool KelMMMEngine::GetM2TuvTraceOut(KelM2TuvTrace*& channel) {
  channel = nullptr;
  return Service([&](KelBridgeM2Tuv& b) { channel = b._GetM2TuvTraceOut(); });
}

bool KelMMMEngine::GetM2TuvTraceErr(KelM2TuvTrace*& channel) {
  channel = nullptr;
  return Service([&](KelBridgeM2Tuv& b) { channel = b._GetM2TuvTraceErr(); });
}

bool KelMMMEngine::IsActive(KelM2TuvTrace* channel, int& active) {
  active = 0;
  return Service([&](KelBridgeM2Tuv& b) { active = b._IsActive(channel); });
}

bool KelMMMEngine::Print(KelM2TuvTrace* channel, const char* text) {
  return Service([&](KelBridgeM2Tuv& b) { b._Print(channel, text); });
}

bool KelMMMEngine::TraceCurve(KelCurve* curve) {
  return Service([&](KelBridgeM2Tuv& b) { b._TraceCurve(curve); });
}

bool KelMMMEngine::SaveM2TuvError(const char* name, KelListPtrKelGeometry& geometries) {
  return Service([&](KelBridgeM2Tuv& b) { b._SaveM2TuvError(name, geometries); });
}

void KelMMMEngine::RecordError(KelError* error) {
  // Takes over the caller's reference without adding one. Nulls are kept out because the
  // destructor calls Flush on each entry.
  if (error) _errors.Append(error);
}

// The list counts from 1, so with three errors the latest is _errors[3]. The error stays in the
// list, which keeps its reference.
KelError* KelMMMEngine::GetLastError() const { return _errors.Size() ? _errors[_errors.Size()] : nullptr; }

int KelMMMEngine::TakeErrors(KelListPtrKelError& errors) {
  // Counted before the list is emptied. With two errors kept and one already in errors, 2 is
  // returned and errors then holds three. The destructor no longer flushes those taken: giving
  // them up is now the caller's task.
  int taken = _errors.Size();
  errors.Append(_errors);
  _errors.RemoveAll();
  return taken;
}
