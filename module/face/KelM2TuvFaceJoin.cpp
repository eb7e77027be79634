// The join of degenerated contours at the end of a face's migration.
#include "KelM2TuvFaceJoin.h"

#include "KelM2TuvFace.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelUnicodeString.h"

namespace {

// The lists count from 1, and the cast is unchecked, so a list passed here must hold contours and
// nothing else. An entry may still be null.
KelM2TuvVContour* ContourAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVContour*>(list[i]); }

// Moves out of the list (and its parallel statuses) the entries whose status is one of the
// two, walking from the last entry so that positions stay valid; answers how many moved.
int MoveOutStatuses(KelM2TuvObjects& failed, KelRawCollint& statuses, int a, int b, KelM2TuvObjects& moved) {
  int count = 0;
  for (int k = failed.Size(); k >= 1; --k) {
    // With a equal to b the test comes down to one status, which is how the thrown merges are
    // picked out.
    if (statuses[k] != a && statuses[k] != b) continue;
    moved.Append(failed[k]);
    failed.RemovePosition(k);
    // Both removals use the same k, so that statuses[k] goes on describing failed[k]. The moved
    // entries end up in reverse order: positions 2 and 5 arrive as 5, then 2.
    statuses.RemovePosition(k);
    ++count;
  }
  return count;
}

// Read once per process, as the engine's other tolerance choices are.
int CorrectTolForStatus() {
  // The static is set at the first call, so a later change of the variable has no effect on joins
  // in the same process.
  static const int value = KelM2TuvVars::KelM2TuvCorrectTolForStatus;
  return value;
}

}  // namespace

KelM2TuvFaceJoin::KelM2TuvFaceJoin(KelM2TuvFace* face, KelShell* targetShell, KelM2TuvShell* mShell)
    : _face(face), _targetShell(targetShell), _mShell(mShell) {}

KelM2TuvFaceJoin::~KelM2TuvFaceJoin() {
  _face = nullptr;
  _targetShell = nullptr;
  _mShell = nullptr;
}

// Collects the contours to join, joins them, then sorts the failures by status. Thrown merges end
// the face, a face wholly joined away is reported thin, contours without an incident host face go
// to the analyser, and the rest get a rescue attempt. Each sorting step takes its entries out of
// failed, so the order of the steps decides which treatment a contour gets.
void KelM2TuvFaceJoin::RunOnVCDegenerated() {
  KelM2TuvObjects candidates;  // not owned
  bool all = true;
  int nu = 0, nv = 0;
  KelM2TuvVFace*** grid = _face ? _face->GetTVFaces(nu, nv) : nullptr;
  // Without a face or a grid there are no candidates and all is false, so none of the later blocks
  // that use _face is entered.
  if (!grid) all = false;
  for (int i = 0; grid && i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      KelM2TuvVFace* vface = grid[i][j];
      KelM2TuvObjects* contours = vface ? vface->GetContours() : nullptr;
      for (int k = 1; contours && k <= contours->Size(); ++k) {
        KelM2TuvVContour* contour = ContourAt(*contours, k);
        if (!contour) continue;
        M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
        const bool degenerated = contour->GetDegenStatus(status);
        const bool confused = contour->IsConfused() != 0;
        // One contour that is neither degenerated nor confused, or that already has a host face,
        // is enough to show that the face does not vanish as a whole.
        if ((!degenerated && !confused) || contour->GetKelFace())
          all = false;
        else
          candidates.Append(contour);
      }
    }
  }

  KelM2TuvObjects failed;  // not owned
  KelRawCollint statuses;
  Join_Degenerated_L_VCO(candidates, failed, statuses);
  // This must come before the failures are moved out of the list: once the thrown merges have left
  // it, an empty list would no longer mean that every join succeeded.
  all = all && candidates.Size() > 0 && failed.Size() == 0;

  KelM2TuvObjects threw;  // not owned
  const int nThrew = MoveOutStatuses(failed, statuses, M2TuvMergerStatus_TuvMergeThrow,
                                     M2TuvMergerStatus_TuvMergeThrow, threw);
  if (candidates.Size() > 0 && nThrew > 0) {
    _face->SetStillOK(0);
    KelUnicodeString text;
    _face->TraceThis(text, nullptr, nullptr);
    _face->ErrObjectLevelNoData("%s : KelM2TuvFaceJoin::RunOnVCDegenerated : error : throw merger : "
                                "nvcsToJoinInMergeThrowVCO : %d\n",
                                text.ConvertToChar(), nThrew);
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvFaceJoin::RunOnVCDegenerated : throw merger");
  }
  // A face without a shell counts as being alone, like a face in a shell of one. In both cases
  // nothing would remain of the result.
  if (all && (!_mShell || KelM2TuvShellAccess::Get().GetNbFaces(_mShell) == 1)) {
    KelUnicodeString text;
    _face->TraceThis(text, nullptr, nullptr);
    _face->ErrObjectLevelNoData("%s : KelM2TuvFaceJoin::RunOnVCDegenerated : error : throw thin face : all VCO are "
                                "degenerated and merged in MFA : nvcsToJoinInMergeThrowVCO : %d\n",
                                text.ConvertToChar(), nThrew);
    KelM2TuvThrowError_InputErrorThinFace_MFA(_face, "KelM2TuvFaceJoin::RunOnVCDegenerated : all VCO merged");
  }
  // In a shell of several faces the face joined away stays without host face and without
  // error: reported thin, it is not lost from the result unnoticed.
  if (all && _mShell) _face->AnalyseAsThin(nullptr, M2TuvAnalyserStatus_MFTHIN);

  KelM2TuvObjects withoutFace;  // not owned
  // These contours leave failed here, so the rescue loop below does not see them and they are not
  // counted in its final message.
  const int nWithoutFace = MoveOutStatuses(failed, statuses, M2TuvMergerStatus_VE1WithNoIncidentKelFace,
                                           M2TuvMergerStatus_VE2WithNoIncidentKelFace, withoutFace);
  if (_mShell && nWithoutFace > 0) _face->AnalyseAsThin(&withoutFace, M2TuvAnalyserStatus_MFTHIN1);

  // Each failed contour is visited once: a rescued one leaves the list without the walk
  // skipping the contour that follows it.
  for (int k = 1; k <= failed.Size();) {
    auto* contour = ContourAt(failed, k);
    unsigned char made = 0;
    // A confused contour gets no rescue: made stays 0 and the walk steps past it, leaving it among
    // the failures.
    if (contour && !contour->IsConfused()) Rattrap_Join_KO_of_VCO_Degenerated(contour, statuses[k], made);
    if (made && contour->GetVFace()) {
      contour->GetVFace()->AddFacesIn(_targetShell, _mShell);
      // After the removal the next entry sits at k, so k is not advanced. With three failures and
      // the second rescued, the former third is visited next at position 2.
      failed.RemovePosition(k);
      statuses.RemovePosition(k);
      continue;
    }
    ++k;
  }
  if (failed.Size() > 0) {
    KelUnicodeString text;
    _face->TraceThis(text, nullptr, nullptr);
    _face->ErrObjectLevelNoData("%s : KelM2TuvFaceJoin::RunOnVCDegenerated : thin face : n_vcsToJoinInError : %d\n",
                                text.ConvertToChar(), failed.Size());
    if (_mShell) _face->AnalyseAsThin(nullptr, M2TuvAnalyserStatus_MFTHIN);
  }
}

// Two confused contours that are the whole list are merged with each other in one call. In any
// other case each contour is joined on its own, and one failure does not stop the others.
void KelM2TuvFaceJoin::Join_Degenerated_L_VCO(const KelM2TuvObjects& contours, KelM2TuvObjects& failed,
                                              KelRawCollint& statuses) {
  const bool traced = _face && GetTraceLevel() && contours.Size() > 0;
  if (traced) _face->OutMethod1("KelM2TuvVFaceJoin:Join_Degenerated_L_VCO : n_L_VCO_to_join %d", contours.Size());
  KelM2TuvVContour* first = contours.Size() == 2 ? ContourAt(contours, 1) : nullptr;
  KelM2TuvVContour* second = first ? ContourAt(contours, 2) : nullptr;
  if (first && second && first->IsConfused() && second->IsConfused()) {
    int status = M2TuvMergerStatus_TuvMergeNotComputed;
    if (!first->MergeWithConfusedContour(status, second)) {
      // The pair shares one merge, so both contours are recorded as failed with the same status.
      failed.Append(first);
      statuses.Append(status);
      failed.Append(second);
      statuses.Append(status);
    }
  } else {
    for (int k = 1; k <= contours.Size(); ++k) {
      KelM2TuvVContour* contour = ContourAt(contours, k);
      if (!contour) continue;
      // The status is reset for each contour, so that a join that fails without setting one is not
      // recorded with the status of the contour before it.
      int status = M2TuvMergerStatus_TuvMergeNotComputed;
      if (!contour->Join(status)) {
        failed.Append(contour);
        statuses.Append(status);
      }
    }
  }
  if (traced) _face->OutMethod2("KelM2TuvVFaceJoin:Join_Degenerated_L_VCO");
}

// Builds a host face when the contour still yields its two v-edges, the merger status was
// computed, and the thin loop test says the two cannot merge. In all other cases made stays 0 and
// the caller keeps the contour as failed.
void KelM2TuvFaceJoin::Rattrap_Join_KO_of_VCO_Degenerated(KelM2TuvVContour* contour, int status,
                                                          unsigned char& made) {
  made = 0;
  const bool traced = _face && GetTraceLevel();
  if (traced) {
    KelUnicodeString text, name;
    _face->TraceThis(text, nullptr, nullptr);
    contour->TraceThis(name, nullptr, nullptr);
    _face->OutObjectLevelNoDataFMT("%s : KelM2TuvFaceJoin::Rattrap_Join_KO_of_VCO_Degenerated%s : %s [\n",
                                   text.ConvertToChar(), name.ConvertToChar(), GetStrM2TuvMergerStatus(status));
  }
  // The trace line above opens a bracket. Each way out after it goes through this lambda, so that
  // the bracket is closed again.
  auto close = [&] {
    if (traced) _face->OutObjectLevelNoData(" ]\n");
  };
  const KelM2TuvTransferContext& context = contour->GetContext();
  // The value 1 selects the curve resolution of the context, and any other value the general
  // resolution.
  const double tolerance = CorrectTolForStatus() == 1 ? context.curveResolutionTuv : context.resolution;
  M2TuvVCDegenStatus_t degen = M2TuvVCDegenStatus_NotComputed;
  contour->GetDegenStatus(degen);
  KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
  if (!contour->GetVCTVEdgesDegenStatus(degen, pair)) {
    if (traced) _face->OutObjectLevelNoData(" : iVContour_is_NOT_degenerated");
    return close();
  }
  const short mergeable = KelM2TuvMerger::DetectThinLoop(tolerance, pair[0], contour, pair[1], nullptr);
  if (traced) _face->OutObjectLevelNoDataFMT(" : are_VEDs_Mergeable_at_Tol %d", mergeable);
  // A status that was never computed gives no ground for a rescue, so the contour is left as it
  // is. The mergeable answer has been traced by then.
  if (status == M2TuvMergerStatus_TuvMergeNotComputed) return close();
  if (status == M2TuvMergerStatus_VE1WithNoIncidentKelFace || status == M2TuvMergerStatus_VE2WithNoIncidentKelFace) {
    if (traced) _face->OutObjectLevelNoData(" : Rattrap_2_NYI");
  } else if (mergeable) {
    if (traced) _face->OutObjectLevelNoData(" : Rattrap_1_NYI");
  } else {
    contour->MakeFace();
    made = 1;
    if (traced) _face->OutObjectLevelNoData(" : KelFace created");
  }
  close();
}
