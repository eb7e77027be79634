#pragma once

class KelGeoFactory;
class KelMathPoint;
class KelPoint;
class KelSurface;
class KelTopData;

class KelM2TuvProjectionGeomTool {
 public:
  KelM2TuvProjectionGeomTool() = delete;

  // The orthogonal projections of the point on the surface, nearest first, in a new array of
  // count points that the caller frees (delete[]). False, with nothing made, when an input is
  // missing or points is not null on entry; false, with count 0 and no array, when the host's
  // projection fails.
  static bool ProjectPointOnSurface(KelGeoFactory* factory, KelTopData* topData, KelPoint* point,
                                    KelSurface* surface, int& count, KelMathPoint*& points);
};
