// What a border reads of its virtual contour, its virtual face and the contour's v-edges.
#include "KelM2TuvBorder.h"
#include "KelM2TuvThrowError.h"

// NoLevel tells the caller that the border has no contour. With a contour, control goes to
// KelM2TuvThrowNotBuilt and no level is returned.
int KelM2TuvBorder::CurrentLevel() const {
  if (!_contour) return NoLevel;
  KelM2TuvThrowNotBuilt("KelM2TuvBorder::CurrentLevel");
}

// Null means that the border has no contour; this test comes before the throw, as in the other
// contour readers below.
KelM2TuvVFace* KelM2TuvBorder::ContourVFace() const {
  if (!_contour) return nullptr;
  KelM2TuvThrowNotBuilt("KelM2TuvBorder::ContourVFace");
}

KelM2TuvPatch* KelM2TuvBorder::ContourPatch() const {
  if (!_contour) return nullptr;
  KelM2TuvThrowNotBuilt("KelM2TuvBorder::ContourPatch");
}

KelM2TuvFace* KelM2TuvBorder::ContourMFace() const {
  if (!_contour) return nullptr;
  KelM2TuvThrowNotBuilt("KelM2TuvBorder::ContourMFace");
}

KelM2TuvObjects* KelM2TuvBorder::ContourVEdges() const {
  if (!_contour) return nullptr;
  KelM2TuvThrowNotBuilt("KelM2TuvBorder::ContourVEdges");
}

// The arguments are unnamed because none is read: the call ends in the throw whatever it is given.
int KelM2TuvBorder::VEdgeSide(KelM2TuvVEdge*, KelM2TuvFace*, KelM2TuvPatch*) {
  KelM2TuvThrowNotBuilt("KelM2TuvVEdge::GetUVSide");
}

// Neither of the two end parameters is written before the throw, so a caller that catches it must
// not read them as results.
void KelM2TuvBorder::VEdgeEnds(KelM2TuvVEdge*, KelM2TuvFace*, KelM2TuvPatch*, KelM2TuvPatchParam&,
                               KelM2TuvPatchParam&) {
  KelM2TuvThrowNotBuilt("KelM2TuvVEdge::GetEndPatchParams");
}

bool KelM2TuvBorder::HasPCurveInContour(KelM2TuvVEdge*, KelM2TuvVContour*) {
  KelM2TuvThrowNotBuilt("KelM2TuvVEdge::GetSideRecordInVContour");
}

int KelM2TuvBorder::OrientationInContour(KelM2TuvVContour*, KelM2TuvVEdge*) {
  KelM2TuvThrowNotBuilt("KelM2TuvVContour::GetVEdgeOrientation");
}
