#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoOpKernel.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

struct IntegralCase {
  const char* name;
  std::function<double(double)> f;
  double a, b, value;
  int maxEvaluations;  // a precision out of reach once took a million
};

// The integration converges to a precision relative to what it integrates: a long curve, a
// kink as at a knot of a NURBS p-curve, and nothing at all (a curve of zero length) each take
// a few hundred evaluations at most, and answer to that precision.
TEST(KelOpIntegrate, ConvergesRelativeToTheIntegralWithAFloor) {
  const IntegralCase cases[] = {
      {"speed 1000 over a span of 1000", [](double) { return 1000.0; }, 0, 1000, 1.0e6, 200},
      {"a kink at one third", [](double t) { return std::fabs(t - 1.0 / 3); }, 0, 1, 5.0 / 18, 3000},
      {"a curve of zero length", [](double) { return 0.0; }, 0, 1, 0, 200},
      {"noise about zero", [](double t) { return 1.0e-18 * std::sin(1.0e3 * t); }, 0, 1, 0, 3000},
      {"a quarter of the unit circle's length", [](double t) { return std::hypot(std::sin(t), std::cos(t)); }, 0,
       std::acos(-1.0) / 2, std::acos(-1.0) / 2, 200},
      {"reversed bounds", [](double t) { return t; }, 2, 0, -2, 200},
  };
  for (const IntegralCase& c : cases) {
    int evaluations = 0;
    const double value = KelOpIntegrate(
        [&](double t) {
          ++evaluations;
          return c.f(t);
        },
        c.a, c.b);
    EXPECT_NEAR(value, c.value, 1.0e-11 * std::max(1.0, std::fabs(c.value))) << c.name;
    EXPECT_LE(evaluations, c.maxEvaluations) << c.name;
  }
}

// The smallest distance by brute force: the nearest of many samples, refined by golden
// section between its neighbours.
double NearestBySamples(const KelCurve* curve, const KelMathPoint& point, double low, double high) {
  const int n = 800;
  auto at = [&](double t) { return point.DistanceTo(curve->EvalPoint(KelCrvParam(t))); };
  int best = 0;
  for (int k = 1; k <= n; ++k)
    if (at(low + (high - low) * k / n) < at(low + (high - low) * best / n)) best = k;
  double a = low + (high - low) * std::max(0, best - 1) / n, b = low + (high - low) * std::min(n, best + 1) / n;
  for (int i = 0; i < 80; ++i) {
    const double x1 = b - 0.618 * (b - a), x2 = a + 0.618 * (b - a);
    (at(x1) <= at(x2) ? b : a) = at(x1) <= at(x2) ? x2 : x1;
  }
  return std::min({at(low), at(high), at(0.5 * (a + b))});
}

// On curves the kernel does not solve in closed form (a wavy B-spline, a p-line and an S-shaped
// p-curve across a bumpy B-spline surface, whole and over part of their limits), the distance
// from each point of a grid around them is never above the nearest of dense samples refined,
// and its parameter is that of a point at that distance; the polygon's bound is never above it.
TEST(KelOpPointCurveDistance, FindsTheNearestPointOnGeneralCurves) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* wave = factory->CreateNurbsCurve(
      3, {{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 2, 0}, {4, -2, 0}, {5, 2, 0}, {6, 0, 0}}, {}, {0, 0.25, 0.5, 0.75, 1},
      {4, 1, 1, 1, 4});
  std::vector<KelMathPoint> poles;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) poles.push_back({2.0 * i, 2.0 * j, (i + j) % 2 == 0 ? 1.5 : -1.5});
  KelSurface* bumps = factory->CreateNurbsSurface(3, 3, 4, 4, poles, {}, {0, 1}, {4, 4}, {0, 1}, {4, 4});
  KelCurve* across = factory->CreatePLine(bumps, {0.05, 0.1}, {0.95, 0.9});
  KelCurve* sShape = factory->CreatePNurbs(bumps, 3, {{0.1, 0.1}, {0.9, 0.3}, {0.1, 0.7}, {0.9, 0.9}}, {}, {0, 1}, {4, 4});
  struct Case {
    const char* name;
    const KelCurve* curve;
  };
  const Case cases[] = {{"wavy B-spline", wave}, {"p-line on B-spline", across}, {"S-shaped p-curve", sShape}};
  for (const Case& c : cases) {
    const KelCrvLimits whole = c.curve->GetLimits();
    const double low = whole.GetLow(), high = whole.GetHigh();
    for (const KelCrvLimits& limits : {whole, KelCrvLimits(low + 0.3 * (high - low), low + 0.55 * (high - low))}) {
      KelOpPointCurveDistance distance(c.curve, limits);
      int checked = 0;
      for (double x = -1; x <= 7; x += 1)
        for (double y = -3; y <= 7; y += 1)
          for (double z : {-0.5, 0.3}) {
            const KelMathPoint p{x, y, z};
            double t = 0;
            const double d = distance.Nearest(p, nullptr, t);
            const double expected = NearestBySamples(c.curve, p, limits.GetLow(), limits.GetHigh());
            ASSERT_LE(d, expected + 1.0e-9) << c.name << " at " << x << " " << y << " " << z;
            ASSERT_GE(t, limits.GetLow());
            ASSERT_LE(t, limits.GetHigh());
            ASSERT_NEAR(p.DistanceTo(c.curve->EvalPoint(KelCrvParam(t))), d, 1.0e-12) << c.name;
            double guess = 0;
            ASSERT_LE(distance.LowerBound(p, guess), d) << c.name;
            ++checked;
          }
      EXPECT_GT(checked, 150);
    }
  }
  factory->Release();
}

}  // namespace
