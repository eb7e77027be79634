#include "KelConfusionZoneFinder.h"

#include <cmath>
#include <memory>

#include "KelCurve.h"
#include "KelGeoOpKernel.h"

namespace {

const int kSamples = 64;
const int kBisections = 50;

// Whether the point of the first curve at t1 is confused; t2 comes in as a seed (the foot of
// a point near it) and goes out as the foot found. A bound beyond the tolerance proves it not
// confused, a local foot within the tolerance proves it confused; else the exact distance tells.
bool IsConfused(const KelConfusionZoneFinder::Measure& measure, double tolerance, double t1, double& t2,
                bool exactOnly) {
  if (measure.bound) {
    double guess = t2;
    if (measure.bound(t1, guess) > tolerance) {
      t2 = guess;
      return false;
    }
  }
  if (!exactOnly && measure.local) {
    double foot = t2;
    if (measure.local(t1, foot, tolerance) <= tolerance) {
      t2 = foot;
      return true;
    }
  }
  return measure.exact(t1, t2) <= tolerance;
}

// Narrows the change of state between inside (confused) and outside down to its parameter,
// on the confused side, until no parameter is left between them; t2 follows the nearest
// point of the second curve there, measured exactly at the end.
double Boundary(double inside, double outside, double tolerance, const KelConfusionZoneFinder::Measure& measure,
                double& t2) {
  for (int k = 0; k < kBisections; ++k) {
    const double m = 0.5 * (inside + outside);
    if (!(m != inside && m != outside)) break;
    double seed = t2;
    const bool in = IsConfused(measure, tolerance, m, seed, false);
    if (in) t2 = seed;
    (in ? inside : outside) = m;
  }
  measure.exact(inside, t2);
  return inside;
}

}  // namespace

KelConfusionZoneFinder::Measure KelConfusionZoneFinder::DistanceInSpace(const KelCurve* curve1,
                                                                        const KelCurve* curve2,
                                                                        const KelCrvLimits& limits2) {
  std::shared_ptr<KelOpPointCurveDistance> to2 = KelOpPointCurveDistance::For(curve2, limits2);
  // The measures of one point of the first curve follow each other: its point is evaluated once.
  struct Last {
    bool has = false;
    double t1 = 0;
    KelMathPoint point;
  };
  auto last = std::make_shared<Last>();
  auto at1 = [curve1, last](double t1) {
    if (!last->has || last->t1 != t1) *last = {true, t1, curve1->EvalPoint(KelCrvParam(t1))};
    return last->point;
  };
  Measure measure;
  measure.exact = [at1, to2](double t1, double& t2) {
    double seed = t2;
    return to2->Nearest(at1(t1), &seed, t2);
  };
  measure.local = [at1, to2](double t1, double& t2, double enough) { return to2->Local(at1(t1), t2, enough); };
  measure.bound = [at1, to2](double t1, double& t2) {
    double guess = t2;
    const double bound = to2->LowerBound(at1(t1), guess);
    if (bound >= 0) t2 = guess;
    return bound;
  };
  return measure;
}

std::vector<KelConfusionZone> KelConfusionZoneFinder::Find(const KelCurve* curve1, const KelCrvLimits& limits1,
                                                           const KelCurve* curve2, const KelCrvLimits& limits2,
                                                           double tolerance, const Measure& measure,
                                                           double lengthTolerance) {
  std::vector<KelConfusionZone> zones;
  const double low = limits1.GetLow(), high = limits1.GetHigh();
  if (!(high > low)) return zones;
  std::vector<double> t(kSamples + 1), t2(kSamples + 1);
  std::vector<bool> in(kSamples + 1);
  double seed = limits2.GetLow();
  for (int k = 0; k <= kSamples; ++k) {
    t[k] = k == kSamples ? high : low + (high - low) * k / kSamples;
    in[k] = IsConfused(measure, tolerance, t[k], seed, k == 0 || k == kSamples);
    t2[k] = seed;
  }
  const double span2 = std::fabs(limits2.GetLength());
  auto isEnd2 = [&](double v, double end) { return std::fabs(v - end) <= 1.0e-9 * std::max(1.0, span2); };
  // A second curve closed on itself starts and ends at one point: the nearest parameter found
  // for it may be either end. At the first and last samples the end that goes on from the
  // neighbouring sample is the one, so that a zone running the whole loop covers it whole.
  const double low2 = limits2.GetLow(), high2 = limits2.GetHigh();
  const bool closed2 =
      curve2->EvalPoint(KelCrvParam(low2)).DistanceTo(curve2->EvalPoint(KelCrvParam(high2))) <= tolerance;
  auto keepEnd = [&](int k, int neighbour) {
    if (!isEnd2(t2[k], low2) && !isEnd2(t2[k], high2)) return;
    const double other = isEnd2(t2[k], low2) ? high2 : low2;
    if (std::fabs(t2[neighbour] - other) < std::fabs(t2[neighbour] - t2[k])) t2[k] = other;
  };
  if (closed2 && span2 > 0) {
    keepEnd(0, 1);
    keepEnd(kSamples, kSamples - 1);
  }
  for (int k = 0; k <= kSamples; ++k) {
    if (!in[k] || (k > 0 && in[k - 1])) continue;
    int last = k;
    while (last < kSamples && in[last + 1]) ++last;
    KelConfusionZone zone{t[k], t[last], t2[k], t2[last]};
    if (k > 0) zone.start1 = Boundary(t[k], t[k - 1], tolerance, measure, zone.start2 = t2[k]);
    if (last < kSamples) zone.end1 = Boundary(t[last], t[last + 1], tolerance, measure, zone.end2 = t2[last]);
    // Where the second curve ends inside the zone, the zone ends at the point facing that
    // end rather than a tolerance beyond it.
    auto snap = [&](double& t1, double t2) {
      if (!isEnd2(t2, limits2.GetLow()) && !isEnd2(t2, limits2.GetHigh())) return;
      KelCrvLimits within(zone.start1, zone.end1);
      KelOpDistancePointCurve(curve1, curve2->EvalPoint(KelCrvParam(t2)), within, nullptr, t1);
    };
    if (k > 0) snap(zone.start1, zone.start2);
    if (last < kSamples) snap(zone.end1, zone.end2);
    const double length1 = curve1->EvalPoint(KelCrvParam(zone.start1)).DistanceTo(curve1->EvalPoint(KelCrvParam(zone.end1)));
    const double length2 = curve2->EvalPoint(KelCrvParam(zone.start2)).DistanceTo(curve2->EvalPoint(KelCrvParam(zone.end2)));
    const bool whole1 = k == 0 && last == kSamples;
    const bool whole2 = (isEnd2(zone.start2, limits2.GetLow()) && isEnd2(zone.end2, limits2.GetHigh())) ||
                        (isEnd2(zone.start2, limits2.GetHigh()) && isEnd2(zone.end2, limits2.GetLow()));
    if ((length1 > 2 * lengthTolerance && length2 > 2 * lengthTolerance) || whole1 || whole2) zones.push_back(zone);
    k = last;
  }
  return zones;
}
