// What a transfer leaves for its caller: unsuccessful objects with their errors, warnings,
// objects with a problem still to solve, the progress figure and the transferred bodies.
#include <algorithm>
#include <new>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"

// A failure of the current transfer belongs to both failure views, an older failure to AllFailures
// alone, and a warning to neither. Any kind other than the two failure kinds is answered as the
// warnings view.
bool KelM2TuvEngine::IsInView(const ReportEntry& report, int kind) {
  switch (kind) {
    case AllFailures:
      return !report.warning;
    case CurrentFailures:
      return !report.warning && report.ofCurrentTransfer;
    default:
      return report.warning;
  }
}

// Both lists are rebuilt in one pass, so position i of the errors belongs to position i of the
// objects. An entry without error still has its null appended, or the two lists would shift
// against each other.
void KelM2TuvEngine::RemakeView(int kind) {
  ReportView& view = _views[kind];
  view.objects.RemoveAll();
  view.errors.RemoveAll();
  view.made = true;
  for (const ReportEntry& report : _reports) {
    if (!IsInView(report, kind)) continue;
    view.objects.Append(report.object);
    view.errors.Append(report.error);
  }
}

// The getters hand out pointers to the view lists themselves, so a change to _reports has to be
// carried into the views already made. A view nobody asked for is skipped.
void KelM2TuvEngine::RemakeViews() {
  for (int kind = 0; kind < NbReportViews; ++kind)
    if (_views[kind].made) RemakeView(kind);
}

// A failure of the current transfer carries two references, an older failure or a warning just
// one, hence the conditional first release.
void KelM2TuvEngine::ReleaseError(const ReportEntry& report) {
  if (!report.error) return;
  if (report.ofCurrentTransfer) report.error->Release();
  report.error->Release();
}

// Moves the entries of one view out of _reports, either into the reader's lists or, when objects
// is null, to release. If objects is given, errors must be given too, since it is not tested. The
// other entries keep their order.
int KelM2TuvEngine::TakeReports(int kind, KelM2TuvObjects* objects, KelListPtrKelError* errors) {
  int taken = 0;
  std::vector<ReportEntry> kept;
  for (ReportEntry& report : _reports) {
    if (!IsInView(report, kind)) {
      kept.push_back(report);
      continue;
    }
    ++taken;
    if (!objects) {
      ReleaseError(report);
      continue;
    }
    // The reader has the engine's first reference.
    if (report.error && report.ofCurrentTransfer) report.error->Release();
    objects->Append(report.object);
    errors->Append(report.error);
  }
  _reports.swap(kept);
  RemakeViews();
  return taken;
}

// Keeps one failure entry per object. If the object is already there, a null error changes
// nothing, a new error beside a stored one is flushed, and a new error beside a null one replaces
// the entry. A warning on the same object does not count as an earlier entry.
void KelM2TuvEngine::AddUnsuccessfullObject(KelM2TuvMigrObject* object, KelError* error) {
  _failuresKept = true;
  const auto found = std::find_if(_reports.begin(), _reports.end(), [object](const ReportEntry& report) {
    return !report.warning && report.object == object;
  });
  if (found != _reports.end()) {
    if (!error) return;
    // The first error stays the explanation.
    if (found->error) {
      error->Flush();
      return;
    }
    // An object first recorded without error moves to the end with the error that explains it.
    _reports.erase(found);
  }
  // The caller's reference goes with the report, this one with its place in the current
  // transfer.
  if (error) error->AddRef();
  _reports.push_back({object, error, false, true});
  RemakeViews();
}

// Both results are null until a failure has been recorded. Afterwards they are the engine's own
// lists, which the caller must not delete. Taking the failures leaves _failuresKept set, so the
// answer is then an empty list and not null.
KelM2TuvObjects* KelM2TuvEngine::GetUnsuccessfullObjects(KelListPtrKelError*& errors) {
  errors = nullptr;
  if (!_failuresKept) return nullptr;
  RemakeView(AllFailures);
  errors = &_views[AllFailures].errors;
  return &_views[AllFailures].objects;
}

KelM2TuvObjects* KelM2TuvEngine::GetUnsuccessfullObjectsLocal(KelListPtrKelError*& errors) {
  errors = nullptr;
  if (!_failuresKept) return nullptr;
  RemakeView(CurrentFailures);
  errors = &_views[CurrentFailures].errors;
  return &_views[CurrentFailures].objects;
}

int KelM2TuvEngine::HasUnsuccessfullObjects() const {
  return static_cast<int>(std::count_if(_reports.begin(), _reports.end(),
                                        [](const ReportEntry& report) { return IsInView(report, AllFailures); }));
}

int KelM2TuvEngine::HasUnsuccessfullObjectsLocal() const {
  return static_cast<int>(std::count_if(_reports.begin(), _reports.end(),
                                        [](const ReportEntry& report) { return IsInView(report, CurrentFailures); }));
}

int KelM2TuvEngine::TakeUnsuccessfullObjects(KelM2TuvObjects& objects, KelListPtrKelError& errors) {
  return TakeReports(AllFailures, &objects, &errors);
}

// Ends the current transfer for its failures. The second reference and the flag go together, so
// that ReleaseError later drops exactly the one reference that remains. The entries stay in
// AllFailures and leave CurrentFailures.
void KelM2TuvEngine::ReInitData() {
  for (ReportEntry& report : _reports) {
    if (report.warning || !report.ofCurrentTransfer) continue;
    if (report.error) report.error->Release();
    report.ofCurrentTransfer = false;
  }
  RemakeViews();
}

void KelM2TuvEngine::ReleaseResultLists() {
  // What a reader did not take out of the list is still the engine's.
  TakeReports(AllFailures, nullptr, nullptr);
  // Cleared after TakeReports, whose RemakeViews still has to empty the lists a caller may be
  // holding.
  _failuresKept = false;
  _views[AllFailures].made = _views[CurrentFailures].made = false;
}

// Drops failures and warnings alike, as the entries hold a plain pointer to the object. The
// predicate may release the error because remove_if applies it exactly once to each entry.
void KelM2TuvEngine::RemoveReportsOf(const KelM2TuvMigrObject* object) {
  const auto gone = std::remove_if(_reports.begin(), _reports.end(), [object](const ReportEntry& report) {
    if (report.object != object) return false;
    ReleaseError(report);
    return true;
  });
  if (gone == _reports.end()) return;
  _reports.erase(gone, _reports.end());
  RemakeViews();
}

// Keeps the caller's reference without an AddRef and leaves the caller's pointer as it was. Unlike
// failures, several warnings on one object are all kept.
void KelM2TuvEngine::AddWarning(KelM2TuvMigrObject* object, KelM2TuvInputError*& warning) {
  if (!warning) return;
  _warningsKept = true;
  _reports.push_back({object, warning, true, false});
  RemakeViews();
}

void KelM2TuvEngine::GetWarnings(KelM2TuvObjects*& objects, KelListPtrKelError*& warnings) {
  objects = nullptr;
  warnings = nullptr;
  if (!_warningsKept) return;
  RemakeView(Warnings);
  objects = &_views[Warnings].objects;
  warnings = &_views[Warnings].errors;
}

int KelM2TuvEngine::TakeWarnings(KelM2TuvObjects& objects, KelListPtrKelError& warnings) {
  return TakeReports(Warnings, &objects, &warnings);
}

void KelM2TuvEngine::RemoveWarnings() {
  TakeReports(Warnings, nullptr, nullptr);
  _warningsKept = false;
  _views[Warnings].made = false;
}

void KelM2TuvEngine::TraceProblemObject(const char* function, const KelM2TuvMigrObject* object, const char* what,
                                        int rank) const {
  if (!GetTraceLevel()) return;
  KelUnicodeString line(function);
  line.Append(" : ");
  object->TraceThisNoData(line, nullptr, nullptr);
  line.AppendPrintf(" : %s : rank %d\n", what, rank);
  OutPrintUS(line);
}

void KelM2TuvEngine::AddMObjectWithProblemToSolve(KelM2TuvMigrObject* object) {
  if (!object) return;
  if (!_problemObjects) _problemObjects = new (std::nothrow) KelM2TuvObjects();
  if (!_problemObjects) return;
  // Locate gives a position counted from 1, or 0 when the object is absent, so a non-zero rank
  // means it is already listed.
  if (const int rank = _problemObjects->Locate(object)) {
    TraceProblemObject("KelM2TuvEngine::AddMObjectWithProblemToSolve", object, "objecttosolveALREADYadded", rank);
    return;
  }
  _problemObjects->Append(object);
  TraceProblemObject("KelM2TuvEngine::AddMObjectWithProblemToSolve", object, "objecttosolveadded",
                     _problemObjects->Size());
}

void KelM2TuvEngine::RemoveMObjectWithProblemToSolve(KelM2TuvMigrObject* object) {
  if (!object || !_problemObjects) return;
  const int rank = _problemObjects->Locate(object);
  if (!rank) return;
  _problemObjects->RemovePosition(rank);
  TraceProblemObject("KelM2TuvEngine::RemoveMObjectWithProblemToSolve", object, "objecttosolveremoved", rank);
}

void KelM2TuvEngine::RemoveMObjectsWithProblemToSolve() {
  delete _problemObjects;
  _problemObjects = nullptr;
}

void KelM2TuvEngine::UpdateProgressStatus() {
  ++_progressSteps;
  if (!_objectTable || _objectTable->Size() < 1) return;
  // One stored object is enough to reach the M engine. This table counts from 0, whereas the lists
  // count from 1.
  KelM2TuvMigrObject* first = _objectTable->Get(0);
  KelMMMObject* mobject = first ? first->GetInterface() : nullptr;
  KelMMMEngine* mengine = mobject ? mobject->GetEngine() : nullptr;
  // Tells the M-model library that the transfer advanced.
  if (mengine) mengine->TransferAdvanced();
}

// Steps done over steps expected, one per level and created face: 3 levels and 10 faces expect 30,
// so 15 done give 0.5. Without faces the answer is 1.0. The expected number grows as faces are
// created, so the figure can fall between two calls, and it is not capped.
void KelM2TuvEngine::GetProgressStatus(double& status) const {
  status = 1.0;
  if (!_nbCreatedByType) return;
  const int steps = KelM2TuvEngine::NbLevel() * _nbCreatedByType[KelM2TuvTypeMFA];
  if (steps < 1) return;
  status = static_cast<double>(_progressSteps) / steps;
}

void KelM2TuvEngine::LeastTransferDone(bool freeze) {
  const int count = _transferedBodies.Size();
  for (int i = 1; i <= count; ++i) {
    KelBody* body = _transferedBodies[i];
    // Each body gets its own guarded call, so an error raised on one is flushed and the loop goes
    // on to the next.
    KelError* error = GevTkCompatCtx([body, freeze] {
      if (!body) return;
      if (freeze && body->Exists(0, 8)) body->Freeze();
      body->Release();
    });
    if (error) error->Flush();
  }
  _transferedBodies.RemoveAll();
}
