#include "KelGeoFactory.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvSurfUtility.h"
#include "KelNullTrap.h"
#include "KelPLine.h"

// The surface utility's test against the face (declared with the utility): it reads the face's
// transfer, so it is made on the face's floor.

int KelM2TuvSurfUtility::ComputeConfusedSidePCurveDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve,
                                                        double tolerance) const {
  if (!face || !patch || !pcurve) KelGevnull(__FILE__, __LINE__);
  KelPLine* boundary = nullptr;
  const int side = GetPotentiallyConfusedEdgeDegen(patch, pcurve, boundary);
  if (side < 0) return 4;
  const int code = KelM2TuvConfusionGeomTool::TryConfusionWithLengthEngine(face->GetContext(), pcurve, boundary, tolerance);
  // The boundary was made for the test alone.
  if (boundary && boundary->GetContainer()) boundary->GetContainer()->Remove(boundary);
  return code != 0 ? side : 4;
}
