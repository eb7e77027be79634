// What a v-edge knows of the contours it is in: its side record there and its ends on it.
#include "KelM2TuvBorder.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"

// Picks the side record that a v-edge uses inside one contour and reads the v-edge's ends from it.
// Both end getters go through GetSideRecordInVContour, which settles the choice by itself except
// for a v-edge without _medge that has two records on a seam. That case goes to
// GetPCurveForEdgesOnSeam, which asks a neighbouring v-edge for its own ends in the same contour
// and so re-enters the same lookup on that neighbour.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetEndSurParamsInVContour(KelM2TuvVContour* contour, KelSurParam& start,
                                                                  KelSurParam& end) {
  KelM2TuvPatchSideRecord* record = GetSideRecordInVContour(contour);
  GetEndSurParams(record, start, end);
  return record;
}

KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetSideRecordInVContour(KelM2TuvVContour* contour) {
  KEL_NULLTRAP(contour);
  KelM2TuvVFace* vface = contour->GetVFace();
  KEL_NULLTRAP(vface);
  KelM2TuvFace* face = vface->GetMFace();
  KelM2TuvPatch* patch = vface->GetPatch();
  // A border v-edge chooses between the two sides of a seam by its neighbours in the contour.
  if (_medge) return GetSideRecordOnPatch(face, patch);
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  // Without a patch n stays 0 and the answer is null, so callers must accept a missing record.
  const int n = patch ? GetSideRecordsOnPatch(face, patch, records) : 0;
  if (n == 2 && IsOnSeamInMFace(face)) return GetPCurveForEdgesOnSeam(contour);
  return n > 0 ? records[0] : nullptr;
}

// A missing record traps here, whereas GetEndSurParamsInVContour returns the null to its caller.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetEndPatchParamsInVContour(KelM2TuvVContour* contour,
                                                                    KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) {
  KelM2TuvPatchSideRecord* record = GetSideRecordInVContour(contour);
  KEL_NULLTRAP(record);
  CopyEndPatchParams(record, start, end);
  return record;
}

namespace {
[[noreturn]] void SeamRecordError(const char* text) {
  if (IsErrTraceActive()) KelM2TuvObject::ErrStr("%s\n", text);
  KelM2TuvThrowError_InternalErrorMiscError(text);
}
}  // namespace

KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetPCurveForEdgesOnSeam(KelM2TuvVContour* contour) {
  KEL_NULLTRAP(contour);
  KelM2TuvVFace* vface = contour->GetVFace();
  KEL_NULLTRAP(vface);
  KelM2TuvPatch* patch = vface->GetPatch();
  KEL_NULLTRAP(patch);
  KEL_NULLTRAP(Builder()->GetEdgeCurve());
  KelM2TuvFace* face = vface->GetMFace();
  if (GetTraceLevel() != 0) {
    KelUnicodeString line;
    TraceThis(line, "::GetPCurveForEdgesOnSeam ", nullptr);
    if (face) KelM2TuvFaceServices::Get().AsObject(face)->TraceThisNoData(line, " ", nullptr);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  KelM2TuvPatchSideRecord* r0 = GetNextSideRecordOnPatch(face, nullptr, patch);
  if (!r0 || !r0->GetPCurve()) return nullptr;
  KelM2TuvPatchSideRecord* r1 = GetNextSideRecordOnPatch(face, r0, patch);
  // With a single usable record, or off a seam, there is nothing to choose and r0 is returned
  // without needing a border.
  if (!r1 || !r1->GetPCurve() || !IsOnSeamInMFace(face)) return r0;
  // A border v-edge lies along its couple: the contour v-edge next to the couple tells which
  // side of the seam the contour runs on.
  KelM2TuvVEdge* w1 = nullptr;
  KelM2TuvVEdge* w2 = nullptr;
  if (auto* border = static_cast<KelM2TuvBorder*>(contour->GetBorderObject()))
    border->GetCoupleVEdgesOfEdge(this, w1, w2);
  KelM2TuvVEdge* w = w1 ? w1 : w2;
  if (!w) SeamRecordError("KelM2TuvVEdge::GetPCurveForEdgesOnSeam : unable_to_find_appropriate_pcrv_1");
  KelM2TuvPatchParam start, end;
  KEL_NULLTRAP(w->GetEndPatchParamsInVContour(contour, start, end));
  const KelM2TuvPatchParam* touching = &start;
  // If the contour holds the v-edge before w, w's start is joined to that one, so its end is taken
  // as the point facing the couple; otherwise the start is. When neither neighbour is held, the
  // start is accepted only if w1 and w2 are the same v-edge.
  if (contour->HoldsVEdge(w->GetChainPrev(face))) {
    touching = &end;
  } else if (!contour->HoldsVEdge(w->GetChainNext(face)) && w1 != w2) {
    SeamRecordError("KelM2TuvVEdge::GetPCurveForEdgesOnSeam : unable_to_find_appropriate_pcrv_2");
  }
  const KelSurParam& t = touching->GetSurParamRaw();
  auto distance2 = [&t](const KelM2TuvPatchSideRecord* r) {
    const KelSurParam& p = r->GetPP0().GetSurParamRaw();
    const double du = p.GetParamU() - t.GetParamU();
    const double dv = p.GetParamV() - t.GetParamV();
    return du * du + dv * dv;
  };
  // With t = (0.1, 3) and first ends (0, 1) for r0 and (10, 1) for r1, the squared distances are
  // 4.01 and 102.01, so r0 wins; a tie also keeps r0.
  return distance2(r1) < distance2(r0) ? r1 : r0;
}
