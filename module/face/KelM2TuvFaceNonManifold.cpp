// Non-manifold faces at level 4: whether a face may hold a loop that passes several times
// through the same vertices, and the processing that asks its loops to certify and split
// themselves into ordinary loops; with the split of a loop's M edges by their own v-edges.
#include "KelGeoTypeCodes.h"
#include "KelGetEnv.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

// Decides whether a face may hold non-manifold loops and rewrites such loops into ordinary ones.
// The candidate tests look at the surface, its periodicity and its patch types, and change
// nothing. The processing then works on the loops in stages: mark candidates, split their edges
// and repair links, certify, process, and finally take the replaced loops out of the face. The NEW
// variant runs each stage over all loops before the next, while the OLD one takes each loop
// through in turn and does not split edges itself.
constexpr const char* NotClosed = "(! msu_closed_UorV)";
constexpr const char* NotAllCylinders = "(! all_csu_cylinder)";

// Whether every patch of the grid that has a surface is a cylinder, and there is one.
bool AllPatchesAreCylinders(const KelM2TuvPatchService& patches) {
  // The grid is read as one flat list: 2 by 3 patches give indices 0 to 5. An empty grid is
  // refused, while a patch without a surface is passed over.
  const int count = patches.GetNu() * patches.GetNv();
  if (count <= 0) return false;
  for (int k = 0; k < count; ++k) {
    const KelM2TuvPatch* patch = patches.GetPatchFromIndex(k);
    const KelSurface* surface = patch ? patch->GetSurface() : nullptr;
    if (surface && !surface->IsATypeOf(KelCylinderTypeCode)) return false;
  }
  return true;
}

bool IsIR777053FixInactive() {
  // The environment is read at the first call only. The variable counts as set by its presence;
  // its value is not looked at.
  static const bool inactive = KelGetEnv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  return inactive;
}

}  // namespace

// Traces the answer from level 20 upward and returns it unchanged, so that a test can report its
// reason and return in one statement.
int KelM2TuvFace::NonManifoldAnswer(int answer, const char* reason) const {
  if (GetTraceLevel() < 20) return answer;
  if (reason)
    OutObjectLevel("::MFA_Is_Candidate_NONMAN : %d : %s\n", answer, reason);
  else
    OutObjectLevel("::MFA_Is_Candidate_NONMAN : %d\n", answer);
  return answer;
}

// Needs a surface periodic in at least one direction whose patches are cylinders. A missing
// surface, loop list or patch service gives 0 without a trace line.
int KelM2TuvFace::MFA_Is_Candidate_NONMAN_NEW() const {
  if (!_surface || !_loops) return 0;
  if (KelM2TuvVars::KelM2TuvNONMAN == 0) return NonManifoldAnswer(0, "not_KelM2TuvNONMAN_mode");
  if (!_surface->IsPeriodicAlong(1) && !_surface->IsPeriodicAlong(2)) return NonManifoldAnswer(0, NotClosed);
  const KelM2TuvPatchService* patches = _surface->GetPatchService();
  if (!patches) return 0;
  if (!AllPatchesAreCylinders(*patches)) return NonManifoldAnswer(0, NotAllCylinders);
  return NonManifoldAnswer(1, nullptr);
}

int KelM2TuvFace::MFA_Is_Candidate_NONMAN_OLD() const {
  const KelM2TuvPatchService* patches = _surface ? _surface->GetPatchService() : nullptr;
  if (!patches) return 0;
  if (_surface->IsPeriodicAlong(1) || _surface->IsPeriodicAlong(2)) {
    if (!AllPatchesAreCylinders(*patches)) return NonManifoldAnswer(0, NotAllCylinders);
  } else {
    // A surface that is not periodic can still qualify here, unlike in the NEW test: the face must
    // have duplicate M edges and a single patch, and that patch's surface, if it has one, must be
    // an extrusion.
    if (IsIR777053FixInactive() || !HasDupMED() || patches->GetNu() * patches->GetNv() != 1)
      return NonManifoldAnswer(0, NotClosed);
    const KelM2TuvPatch* patch = patches->GetPatchFromIndex(0);
    const KelSurface* surface = patch ? patch->GetSurface() : nullptr;
    if (surface && !surface->IsATypeOf(KelExtrusionSurfaceTypeCode)) return NonManifoldAnswer(0, NotAllCylinders);
  }
  if (!_loops) return 0;
  return NonManifoldAnswer(1, nullptr);
}

int KelM2TuvFace::MFA_Process_NONMAN_NEW() {
  const int mode = KelM2TuvVars::KelM2TuvNONMAN;
  if (mode == 0) return 1;
  if (!GetEngine()) return 0;
  const double tol2 = GetContext().resolutionSquare;
  const int traceLevel = GetTraceLevel();

  KelM2TuvObjects candidates;
  // The call also records the result on the loop, so it is made in every nonzero mode, even when
  // the candidates are only counted.
  for (int i = 1; i <= GetNbLoop(); ++i)
    if (KelM2TuvLoop* loop = GetLoop(i); loop && loop->LOO_Eval_and_Set_Is_Candidate_NONMAN()) candidates.Append(loop);
  if (traceLevel >= 20) OutObjectLevel("::MFA_Process_NONMAN : n_LLOO_candidate_NONMAN %d\n", candidates.Size());
  // Any mode but 2 only counts the candidates.
  if (mode != 2) return 1;

  for (int c = 1; c <= candidates.Size(); ++c) {
    auto* loop = static_cast<KelM2TuvLoop*>(candidates[c]);
    // A failed split is reported but does not stop the pass: the loop still has its links checked
    // and may still be certified. An error thrown by the split does leave the method.
    if (!Split_and_Update_LOO_MEDs_NEW(loop, 1, "::MFA_Process_NONMAN") && IsErrTraceActive()) {
      KelUnicodeString line;
      TraceThis(line, nullptr, nullptr);
      loop->TraceThis(line, " : ", nullptr);
      line.Append(" : Split_and_Update_LOO_MEDs : error\n");
      ErrStr(line);
    }
    MFA_Check_BROLITO(loop, tol2, "::MFA_Process_NONMAN");
  }

  // Certification starts only after all candidates have been split and relinked, because it has to
  // judge the edges the loops now hold.
  KelM2TuvObjects certified;
  for (int c = 1; c <= candidates.Size(); ++c) {
    auto* loop = static_cast<KelM2TuvLoop*>(candidates[c]);
    if (loop->LOO_Eval_and_Set_Is_Certified_NONMAN()) certified.Append(loop);
  }
  KelM2TuvObjects replaced;
  for (int c = 1; c <= certified.Size(); ++c) {
    auto* loop = static_cast<KelM2TuvLoop*>(certified[c]);
    if (loop->LOO_Process_NONMAN()) replaced.Append(loop);
  }
  // Loops leave the face only after all have been processed, and only those whose processing
  // succeeded. With the split switch at 0 they stay in the list.
  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0) RemoveLoops(replaced);
  return 1;
}

int KelM2TuvFace::MFA_Process_NONMAN_OLD() {
  const bool split = KelM2TuvVars::KelM2TuvNONMANLoopSplit >= 1;
  KelM2TuvObjects replaced;
  // The loops the splitter adds go to the end of the list: they are new, not candidates.
  const int n = GetNbLoop();
  for (int i = 1; i <= n; ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop || !loop->LOO_Eval_and_Set_Is_Candidate_NONMAN()) continue;
    // Without the split switch a candidate is processed without certification, its result is
    // ignored and the loop stays in the face.
    if (!split) {
      loop->LOO_Process_NONMAN();
      continue;
    }
    if (loop->LOO_Eval_and_Set_Is_Certified_NONMAN() && loop->LOO_Process_NONMAN()) replaced.Append(loop);
  }
  if (split) RemoveLoops(replaced);
  return 1;
}

void KelM2TuvFace::RemoveLoops(const KelM2TuvObjects& loops) {
  // Removal goes by value, not by position, since positions shift as loops leave the list.
  for (int r = 1; r <= loops.Size(); ++r) _loops->RemoveValue(loops[r]);
}

int KelM2TuvFace::MFA_Check_BROLITO(KelM2TuvLoop* loop, double squareTolerance, const char* caller) {
  (void)caller;
  if (!loop) return 0;
  // The result only chooses the label of the dump; the sides and orientations below are handled
  // either way, and the method returns 0 in every case.
  const int linked = loop->CheckAndUpdateEdgesLinksThroughPoints(squareTolerance);
  if (GetTraceLevel() >= 20)
    DumpLoop("::MFA_Process_NONMAN", loop,
             linked ? "_resultat_CheckAndUpdateEdgesLinksThroughPoints_OK"
                    : "_resultat_CheckAndUpdateEdgesLinksThroughPoints_KO");
  // The tolerance is squared, so a factor of 100 means ten times the distance: 0.001 gives 1e-6
  // squared, then 1e-4, which is a distance of 0.01.
  loop->CorrectSides(100.0 * squareTolerance);
  loop->Check_VEDORI_ThroughPoints(squareTolerance);
  return 0;
}

// Returns 1 when there is nothing to split or the split succeeded, and 0 when the loop or engine
// is missing or a split failed. It throws if the loop cannot take over the split edges.
int KelM2TuvFace::Split_and_Update_LOO_MEDs_NEW(KelM2TuvLoop* loop, int mode, const char* caller) {
  (void)caller;
  if (!loop || !GetEngine()) return 0;
  if (loop->GetNbEdges() == 0) return 1;
  const double tol2 = GetContext().resolutionSquare;
  // Only the first edge is tested; a side of 2 there has the sides computed before candidates are
  // selected.
  if (loop->GetMEDside_ind(1) == 2) loop->Compute_MED_Side_Public();
  KelM2TuvObjects selected;
  if (loop->Select_MED_candidates_SplitEdge(tol2, mode, selected) == 0) return 1;

  const bool traced = GetTraceLevel() >= 20;
  if (traced) DumpLoopForClosedEdgeTreatment(this, loop, mode, "", "::Split_and_Update_LOO_MEDs");
  KelM2TuvObjects cut;
  // The result and the list are independent: a failed split can still have cut some edges, so the
  // list decides below whether the loop needs an update, and the result is returned unchanged.
  const int split = loop->SplitClosedEdges_NEW(selected, tol2, cut);
  if (!split && IsErrTraceActive()) {
    KelUnicodeString line;
    TraceThis(line, nullptr, nullptr);
    line.Append("::Split_and_Update_LOO_MEDs");
    loop->TraceThis(line, " : ", nullptr);
    line.Append(" ::SplitClosedEdges  : error\n");
    ErrStr(line);
  }
  if (cut.Size() == 0) {
    if (traced) OutObjectLevel(" : Split_and_Update_LOO_MEDs_splupd__no_upd_needed\n");
    return split;
  }
  // A split MED has handed its v-edges to its children, also when a later candidate failed:
  // its loops take the children now, or they would hold an edge without v-edges. A loop left
  // holding one cannot make a face.
  if (!loop->Update_Splitted_MEDs_NEW(tol2, cut)) {
    ErrObjectLevel("::Split_and_Update_LOO_MEDs : Update_Splitted_MEDs : error\n");
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(
        this, "KelM2TuvFace::Split_and_Update_LOO_MEDs : Update_Splitted_MEDs : error");
  }
  if (traced) DumpLoopForClosedEdgeTreatment(this, loop, mode, "", "::Split_and_Update_LOO_MEDs");
  return split;
}
