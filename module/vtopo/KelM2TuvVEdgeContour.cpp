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

namespace {

// The records of the face's links on the patch, in record order: none when a record of the
// face's links on that patch is excluded. Answers their number (2 on a seam).
int RecordsOnPatch(KelM2TuvVEdge& vedge, const KelM2TuvFace* face, const KelM2TuvPatch* patch,
                   KelM2TuvPatchSideRecord* records[2]) {
  records[0] = records[1] = nullptr;
  if (!patch) return 0;
  int count = 0;
  for (int i = 0; i < vedge.GetNbFaces(); ++i) {
    KelM2TuvVEdgeFaceLink* link = vedge.GetLink(i);
    if (link->face != face) continue;
    for (KelM2TuvPatchSideRecord& record : link->records) {
      if (record.GetPP0().GetPatch() != patch) continue;
      if (record.IsEXC()) return 0;
      if (count < 2) records[count++] = &record;
    }
  }
  return count;
}

// The seam status of a face is the SEA flag of record 0 of its first link.
bool IsOnSeamIn(KelM2TuvVEdge& vedge, const KelM2TuvFace* face) {
  for (int i = 0; i < vedge.GetNbFaces(); ++i)
    if (vedge.GetLink(i)->face == face) return vedge.GetLink(i)->records[0].IsSEA();
  return false;
}

}  // namespace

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
  KelM2TuvPatchSideRecord* records[2];
  const int count = RecordsOnPatch(*this, face, vface->GetPatch(), records);
  if (count < 2 || !IsOnSeamIn(*this, face)) return records[0];
  // The matter side of the face decides between the two sides of a seam.
  if (_medge) KelM2TuvThrowNotBuilt("KelM2TuvVEdge::GetPatchCurveOnSeam");
  return GetPCurveForEdgesOnSeam(contour);
}

KelM2TuvPatchSideRecord* KelM2TuvVEdge::GetEndPatchParamsInVContour(KelM2TuvVContour* contour,
                                                                    KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) {
  KelM2TuvPatchSideRecord* record = GetSideRecordInVContour(contour);
  KEL_NULLTRAP(record);
  start = record->GetPP0();
  end = record->GetPP1();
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
  KelM2TuvPatchSideRecord* records[2];
  RecordsOnPatch(*this, face, patch, records);
  if (!records[0] || !records[0]->GetPCurve()) return nullptr;
  if (!records[1] || !records[1]->GetPCurve() || !IsOnSeamIn(*this, face)) return records[0];
  // The neighbours of a border v-edge are the couples of the contour's border.
  if (contour->GetBorderObject()) KelM2TuvThrowNotBuilt("KelM2TuvBorder::GetCoupleVEdgesOfEdge");
  const char* text = "KelM2TuvVEdge::GetPCurveForEdgesOnSeam : unable_to_find_appropriate_pcrv_1";
  if (IsErrTraceActive()) ErrStr("%s\n", text);
  KelM2TuvThrowError_InternalErrorMiscError(text);
}
