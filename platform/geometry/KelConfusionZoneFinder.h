#pragma once
#include <functional>
#include <vector>

#include "KelCrvLimits.h"

class KelCurve;

// A stretch where two curves run within a tolerance of each other: its parameters on the
// first curve (start1 < end1) and the matching parameters on the second curve (start2 is
// the point of the second curve facing start1, so start2 > end2 when they run opposite).
struct KelConfusionZone {
  double start1, end1, start2, end2;
};

// Finds the confusion zones of two limited curves by walking the first one: a point of the
// first curve is confused when its distance to the second one is within the tolerance; the
// walk samples the first curve, each sample's foot on the second curve found from the one
// before, and narrows every change of state down by bisection.
//
// A stretch is a confusion, not a crossing, when it is longer in space than twice the
// length tolerance on both curves, or when it covers either curve whole (a short curve lying along a longer
// one). A crossing at an angle above 45 degrees therefore never makes a zone.
class KelConfusionZoneFinder {
 public:
  // tolerance is in the unit of the distance (a length of space, or of a parameter plane);
  // lengthTolerance is the length of space it stands for.
  // The distance of the point of the first curve at t1 to the second curve; t2 comes in
  // as a seed and goes out as the parameter of the nearest point.
  using Distance = std::function<double(double t1, double& t2)>;
  // The same stepped locally, which may stop at the first foot within enough.
  using LocalDistance = std::function<double(double t1, double& t2, double enough)>;
  // How a point of the first curve is measured against the second: exact is the smallest
  // distance; local, when given, the distance to the foot reached by stepping from t2 along
  // the second curve, never below the exact one (asked with the tolerance as enough: a foot
  // within it decides, and goes on as the next point's seed). The walk asks local first between its first
  // and last samples, and exact only where local does not find the point confused; the
  // first and last samples and the zone ends are measured exactly wherever the bound does
  // not already put them out.
  // bound, when given, is never above the exact distance: a point it puts beyond the
  // tolerance is not confused, without measuring (t2 then receives a guess of its foot).
  struct Measure {
    Distance exact;
    LocalDistance local;
    Distance bound;
  };

  static std::vector<KelConfusionZone> Find(const KelCurve* curve1, const KelCrvLimits& limits1,
                                            const KelCurve* curve2, const KelCrvLimits& limits2, double tolerance,
                                            const Measure& measure, double lengthTolerance);
  // The distance of space, for curves of any kind; the second curve's distance set up once.
  static Measure DistanceInSpace(const KelCurve* curve1, const KelCurve* curve2, const KelCrvLimits& limits2);
};
