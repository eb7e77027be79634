/*
 * Evaluates the host p-curve list of one M p-curve in one of two ways, chosen by the status:
 * comparing it with what the z-operator's passes make of it, or running the Z-edge repair on
 * clones. The list, its orientation and the tolerances must be set before Evaluate, which answers
 * 1 for a finding and 0 otherwise, also without a list. The z-operator and the repaired curves
 * stay here afterwards, to be read through GetZoper and GetResultPCurves.
 */
#include "KelM2TuvEdgeAnalyser.h"

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelM2Tuvzoper.h"

namespace {

// Compares pointers rank by rank, so a rebuilt curve of equal geometry, or the same curves in
// another order, counts as a difference.
bool SameList(const KelListPtrKelPCurve& a, const KelListPtrKelPCurve& b) {
  if (a.Size() != b.Size()) return false;
  for (int i = 1; i <= a.Size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

KEL_IMPLEMENT_CLASS(KelM2TuvEdgeAnalyser, KelM2TuvObjectAnalyser)

KelM2TuvEdgeAnalyser::KelM2TuvEdgeAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* edge, int level, int status)
    : KelM2TuvObjectAnalyser(engine, edge, level, status) {}

KelM2TuvEdgeAnalyser::~KelM2TuvEdgeAnalyser() {
  delete _zoper;
  if (_caughtError) _caughtError->Flush();
}

int KelM2TuvEdgeAnalyser::Evaluate() {
  switch (GetStatus()) {
    case M2TuvAnalyserStatus_MEZEDGE: return AnalyseZEdge();
    case M2TuvAnalyserStatus_MESMILE: return RepairZEdge();
    default: return 0;
  }
}

int KelM2TuvEdgeAnalyser::AnalyseZEdge() {
  if (!KelM2TuvZEdgeManager::DecodeZConfSwitch(KelM2TuvVars::KelM2Tuvzc)) return 0;
  delete _zoper;
  _zoper = new KelM2Tuvzoper(GetAnalysedObject(), _tolerances[0], _tolerances[1], _tolerances[2]);
  if (!_pcurves) return 0;
  const char* label = "::KelM2TuvEdgeAnalyser";
  _zoper->TracePCurveList(1, *_pcurves, label);
  int finding = 0;
  // Each pass runs at most at level 2 here, so that it never replaces the analysed list; a
  // tangent level asked above 2 is a finding by itself.
  const struct {
    KelM2Tuvzoper::Pass pass;
    int (*get)();
    void (*set)(int);
    bool levelAloneFinds;
  } passes[] = {
      {KelM2Tuvzoper::Tangent, KelM2TuvZEdgeManager::GetZTangentLevel, KelM2TuvZEdgeManager::SetZTangentLevel, true},
      {KelM2Tuvzoper::Curvature, KelM2TuvZEdgeManager::GetZCurvatureLevel, KelM2TuvZEdgeManager::SetZCurvatureLevel,
       false},
  };
  for (const auto& p : passes) {
    const int level = p.get();
    // A pass that does not run has no list to compare.
    const bool runs = level > 0 && (p.pass != KelM2Tuvzoper::Tangent || KelM2TuvVars::KelM2Tuvztf == 1);
    if (!runs) continue;
    // The level is the manager's setting, not this analyser's, hence put back after the pass. With
    // 3 asked, the pass runs at 2 and 3 is restored; for the curvature pass only a differing list
    // is then a finding.
    if (level > 2) p.set(2);
    _zoper->ProcessFctLzLarg(_pcurves, _orientation, p.pass);
    KelListPtrKelPCurve result;
    if (p.pass == KelM2Tuvzoper::Tangent)
      _zoper->GetLzcceResult(result);
    else
      _zoper->GetLzcvtResult(result);
    if (!SameList(result, *_pcurves)) {
      _zoper->TracePCurveList(2, result, label);
      finding = 1;
    }
    if (level > 2) {
      p.set(level);
      if (p.levelAloneFinds) finding = 1;
    }
  }
  return finding;
}

int KelM2TuvEdgeAnalyser::RepairZEdge() {
  if (!_pcurves) return 0;
  KelGeoFactory* factory = GetFactory();
  KelListPtrKelPCurve work;
  KelM2TuvZEdgeManager::ClonePCurveList(factory, *_pcurves, work);
  // The repair may drop clones from the work list or add curves to it, so the clones are
  // remembered apart for the cleanup.
  const KelListPtrKelPCurve made = work;
  int count = 0;
  int status = 2;
  KelError* failure = GevTkCompatCtx([&] {
    count = KelM2TuvZEdgeManager::ZEQ(KelM2TuvZEdgeManager::IsZEdgeTraceActive() ? 1 : 0, factory, GetTopData(),
                                      _mpcurve, work, _orientation, _tolerances[0], _tolerances[1], _tolerances[2],
                                      status, 2);
  });
  if (failure) {
    // Only one error is held: the one of an earlier repair is released before its pointer is
    // overwritten.
    if (_caughtError) _caughtError->Flush();
    _caughtError = failure;
    ErrObjectLevel("::Analyse : MESMILE : catched error identifier = %d\n", failure->GetId());
  }
  if (failure || count == 0) {
    // Nobody takes the copies: they leave the factory.
    KelListPtrKelPCurve copies = made;
    // With clones A and B and a work list left as A and C, the union is A, B, C; without removing
    // duplicates, A would be visited again after its removal.
    copies.Append(work);
    copies.RemoveDuplicates();
    for (int i = 1; i <= copies.Size(); ++i)
      if (copies[i] && factory && copies[i]->GetContainer() == factory) factory->Remove(copies[i]);
    // _result is not touched here, so it belongs to this repair only when the answer is 1.
    return 0;
  }
  _result.RemoveAll();
  _result.Append(work);
  // A repaired list is a finding: the corrector of this status puts it in place.
  return 1;
}

void KelM2TuvEdgeAnalyser::SetPCurveList(KelListPtrKelPCurve* list, short orientation) {
  // Only the pointer is kept: the list must outlive its use here.
  _pcurves = list;
  _orientation = orientation;
}

void KelM2TuvEdgeAnalyser::SetTolerances(const double& tolPoint, const double& tolCurve, const double& tolAngle) {
  _tolerances[0] = tolPoint;
  _tolerances[1] = tolCurve;
  _tolerances[2] = tolAngle;
}

void KelM2TuvEdgeAnalyser::GetResultPCurves(KelListPtrKelPCurve& out) const {
  out.RemoveAll();
  out.Append(_result);
}

KelM2Tuvzoper* KelM2TuvEdgeAnalyser::GetZoper(KelListPtrKelPCurve*& list, short& orientation) const {
  list = _pcurves;
  orientation = _orientation;
  // Still owned here: the next doubling-back analysis or the destructor deletes it.
  return _zoper;
}
