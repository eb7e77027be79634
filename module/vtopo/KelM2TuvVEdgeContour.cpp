// What a v-edge knows of the contours it is in: its side record there and its ends on it.
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"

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
  const int n = patch ? GetSideRecordsOnPatch(face, patch, records) : 0;
  if (n == 2 && IsOnSeamInMFace(face)) return GetPCurveForEdgesOnSeam(contour);
  return n > 0 ? records[0] : nullptr;
}

KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetEndPatchParamsInVContour(KelM2TuvVContour* contour,
                                                                    KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) {
  KelM2TuvPatchSideRecord* record = GetSideRecordInVContour(contour);
  KEL_NULLTRAP(record);
  CopyEndPatchParams(record, start, end);
  return record;
}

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
    if (face) face->TraceThisNoData(line, " ", nullptr);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  KelM2TuvPatchSideRecord* r0 = GetNextSideRecordOnPatch(face, nullptr, patch);
  if (!r0 || !r0->GetPCurve()) return nullptr;
  KelM2TuvPatchSideRecord* r1 = GetNextSideRecordOnPatch(face, r0, patch);
  if (!r1 || !r1->GetPCurve() || !IsOnSeamInMFace(face)) return r0;
  // The neighbours of a border v-edge are the couples of the contour's border.
  if (contour->GetBorderObject()) KelM2TuvThrowNotBuilt("KelM2TuvBorder::GetCoupleVEdgesOfEdge");
  const char* text = "KelM2TuvVEdge::GetPCurveForEdgesOnSeam : unable_to_find_appropriate_pcrv_1";
  if (IsErrTraceActive()) ErrStr("%s\n", text);
  KelM2TuvThrowError_InternalErrorMiscError(text);
}
