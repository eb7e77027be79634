/*
 * Projects a point on a surface and hands the solutions to the caller as an array of space points
 * that the caller then owns.
 */
#include "KelM2TuvProjectionGeomTool.h"

#include <memory>

#include "KelError.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvTracePrint.h"
#include "KelMathPoint.h"
#include "KelProjectionPtSur.h"
#include "KelSurface.h"
#include "KelTopData.h"

bool KelM2TuvProjectionGeomTool::ProjectPointOnSurface(KelGeoFactory* factory, KelTopData* topData, KelPoint* point,
                                                       KelSurface* surface, int& count, KelMathPoint*& points) {
  // points must come in null, so an array the caller still holds is not overwritten; count is left
  // alone in this case.
  if (!factory || !topData || !point || !surface || points) return false;
  count = 0;
  KelM2TuvOperatorHold<KelProjectionPtSur> projection;
  // The array is handed out only once every solution is stored: a failure half way leaves
  // the caller nothing to free.
  std::unique_ptr<KelMathPoint[]> solutions;
  try {
    projection.reset(KelCreateProjection(factory, topData->GetSoftwareConfiguration(), point, surface, nullptr, 0));
    if (projection) {
      projection->Run();
      const int found = projection->GetNumberOfSolutions();
      solutions.reset(new KelMathPoint[static_cast<size_t>(found > 0 ? found : 0)]);
      // Solutions are numbered from 1, the array from 0. count is set only after the last
      // evaluation.
      for (int i = 1; i <= found; ++i) surface->Eval(projection->GetParam(i), &solutions[static_cast<size_t>(i - 1)]);
      count = found;
    }
  } catch (KelError* error) {
    error->Flush();
    ErrPrintf("KelM2TuvProjectionGeomTool::ProjectPointOnSurface bug KelCreateProjection\n");
    count = 0;
    return false;
  }
  // With no solution this is an array of length zero, still to be released with delete[]; without
  // a projection object it is null. Both cases answer true with count 0.
  points = solutions.release();
  return true;
}
