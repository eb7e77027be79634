// What a border reads of its virtual contour, its virtual face and the contour's v-edges.
#include "KelM2TuvBorder.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"

// Walks from the border through its contour to the virtual face, and from there to the patch, the
// M face and the v-edge list. The getters that start from the contour answer null when a link is
// missing, so their callers have to test the result. The static helpers forward straight to the
// v-edge or contour they are given and need it non-null.
int KelM2TuvBorder::CurrentLevel() const { return GetLevelOf(_contour); }

KelM2TuvVFace* KelM2TuvBorder::ContourVFace() const { return _contour ? _contour->GetVFace() : nullptr; }

KelM2TuvPatch* KelM2TuvBorder::ContourPatch() const {
  KelM2TuvVFace* vface = ContourVFace();
  return vface ? vface->GetPatch() : nullptr;
}

KelM2TuvFace* KelM2TuvBorder::ContourMFace() const {
  KelM2TuvVFace* vface = ContourVFace();
  return vface ? vface->GetMFace() : nullptr;
}

KelM2TuvObjects* KelM2TuvBorder::ContourVEdges() const { return _contour ? _contour->GetVEdges() : nullptr; }

int KelM2TuvBorder::VEdgeSide(KelM2TuvVEdge* edge, KelM2TuvFace* face, KelM2TuvPatch* patch) {
  return edge->GetUVSide(face, patch);
}

void KelM2TuvBorder::VEdgeEnds(KelM2TuvVEdge* edge, KelM2TuvFace* face, KelM2TuvPatch* patch,
                               KelM2TuvPatchParam& first, KelM2TuvPatchParam& second) {
  edge->GetEndPatchParams(face, patch, first, second);
}

// A v-edge without a side record for this contour counts the same as one whose record holds no
// PCurve.
bool KelM2TuvBorder::HasPCurveInContour(KelM2TuvVEdge* edge, KelM2TuvVContour* contour) {
  const KelM2TuvPatchSideRecord* record = edge->GetSideRecordInVContour(contour);
  return record && record->GetPCurve();
}

int KelM2TuvBorder::OrientationInContour(KelM2TuvVContour* contour, KelM2TuvVEdge* edge) {
  return contour->GetVEdgeOrientation(edge);
}
