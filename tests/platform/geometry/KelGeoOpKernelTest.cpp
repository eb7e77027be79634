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
  std::vector<double> breaks;  // the spans to start on, when given
};

// The integration converges to a precision relative to what it integrates: a long curve, a
// kink as at a knot of a NURBS p-curve, and nothing at all (a curve of zero length) each take
// a few hundred evaluations at most, and answer to that precision. Started on the spans where
// the integrand is one polynomial (breaks at its kinks, some outside the bounds, either order of
// the bounds), each span is exact at once: one rule of 15 points per span.
TEST(KelOpIntegrate, ConvergesRelativeToTheIntegralWithAFloor) {
  auto pieces = [](double t) { return t < 0.25 ? 1 - t * t * t : t < 0.75 ? 2 * t * t * t * t * t : t; };
  const double piecesValue = (0.25 - std::pow(0.25, 4) / 4) + (std::pow(0.75, 6) - std::pow(0.25, 6)) / 3 +
                             (1 - 0.75 * 0.75) / 2;
  const IntegralCase cases[] = {
      {"speed 1000 over a span of 1000", [](double) { return 1000.0; }, 0, 1000, 1.0e6, 200, {}},
      {"a kink at one third", [](double t) { return std::fabs(t - 1.0 / 3); }, 0, 1, 5.0 / 18, 3000, {}},
      {"a curve of zero length", [](double) { return 0.0; }, 0, 1, 0, 200, {}},
      {"noise about zero", [](double t) { return 1.0e-18 * std::sin(1.0e3 * t); }, 0, 1, 0, 3000, {}},
      {"a quarter of the unit circle's length", [](double t) { return std::hypot(std::sin(t), std::cos(t)); }, 0,
       std::acos(-1.0) / 2, std::acos(-1.0) / 2, 200, {}},
      {"reversed bounds", [](double t) { return t; }, 2, 0, -2, 200, {}},
      {"a kink at one third, started there", [](double t) { return std::fabs(t - 1.0 / 3); }, 0, 1, 5.0 / 18, 30,
       {1.0 / 3}},
      {"three polynomial pieces, started on them", pieces, 0, 1, piecesValue, 45, {-1, 0, 0.25, 0.75, 1, 2}},
      {"the same, reversed bounds", pieces, 1, 0, -piecesValue, 45, {0.25, 0.75}},
      {"one polynomial span", [](double t) { return t * t * t; }, 0, 2, 4, 15, {2}},
  };
  for (const IntegralCase& c : cases) {
    int evaluations = 0;
    const double value = KelOpIntegrate(
        [&](double t) {
          ++evaluations;
          return c.f(t);
        },
        c.a, c.b, c.breaks);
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
  // P-lines along iso lines of the surface: a side of its domain (a knot line), backwards
  // along another side, and inside.
  KelCurve* sideU0 = factory->CreatePLine(bumps, {0, 0}, {0, 1});
  KelCurve* sideV1 = factory->CreatePLine(bumps, {0.9, 1}, {0.1, 1});
  KelCurve* insideV = factory->CreatePLine(bumps, {0.2, 0.4}, {0.8, 0.4});
  struct Case {
    const char* name;
    const KelCurve* curve;
  };
  const Case cases[] = {{"wavy B-spline", wave},
                        {"p-line on B-spline", across},
                        {"S-shaped p-curve", sShape},
                        {"p-line along the side u = 0", sideU0},
                        {"p-line backwards along the side v = 1", sideV1},
                        {"p-line along the iso v = 0.4", insideV}};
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

// In the parameter plane, the bound from the boxes that hold a curve (a straight p-curve's
// segment, the Bezier pieces of a B-spline's control points) is never above the distance, and
// near it far from the curve.
TEST(KelOpPointPCurve2dDistance, BoundsTheDistanceFromBoxesHoldingTheCurve) {
  KelGeoFactory* factory = new KelGeoFactory();
  std::vector<KelMathPoint> poles;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) poles.push_back({2.0 * i, 2.0 * j, (i + j) % 2 == 0 ? 1.5 : -1.5});
  KelSurface* bumps = factory->CreateNurbsSurface(3, 3, 4, 4, poles, {}, {0, 1}, {4, 4}, {0, 1}, {4, 4});
  KelPCurve* across = factory->CreatePLine(bumps, {0.05, 0.1}, {0.95, 0.9});
  KelPCurve* sShape = factory->CreatePNurbs(bumps, 3, {{0.1, 0.1}, {0.9, 0.3}, {0.1, 0.7}, {0.9, 0.9}, {0.5, 0.95}},
                                            {}, {0, 0.5, 1}, {4, 1, 4});
  struct Case {
    const char* name;
    const KelPCurve* pcurve;
  };
  for (const Case& c : {Case{"p-line", across}, Case{"S-shaped p-curve", sShape}}) {
    const KelCrvLimits whole = c.pcurve->GetLimits();
    const double low = whole.GetLow(), high = whole.GetHigh();
    for (const KelCrvLimits& limits : {whole, KelCrvLimits(low + 0.3 * (high - low), low + 0.55 * (high - low))}) {
      KelOpPointPCurve2dDistance distance(c.pcurve, limits);
      for (double u = -1; u <= 2; u += 0.125)
        for (double v = -1; v <= 2; v += 0.125) {
          const KelMathPoint2D p{u, v};
          double t = 0, guess = 0;
          const double d = distance.Nearest(p, t);
          const double bound = distance.LowerBound(p, guess);
          ASSERT_GE(bound, 0) << c.name;
          ASSERT_LE(bound, d) << c.name << " at " << u << " " << v;
          ASSERT_GE(guess, limits.GetLow());
          ASSERT_LE(guess, limits.GetHigh());
          if (d > 1) {
            EXPECT_GT(bound, 0.5 * d) << c.name << " at " << u << " " << v;
          }
        }
    }
  }
  factory->Release();
}

// The polynomial spans of a p-curve over part of its limits: a straight one is one span, a
// non-rational B-spline breaks at its knots inside, a rational one has none.
TEST(KelOpPolynomialSpans, AreTheKnotSpansOfAStraightOrNonRationalPCurve) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreateNurbsSurface(1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {},
                                                  {0, 1}, {2, 2}, {0, 1}, {2, 2});
  KelPCurve* line = factory->CreatePLine(plane, {0.1, 0.1}, {0.9, 0.5});
  KelPCurve* cubic = factory->CreatePNurbs(plane, 3, {{0.1, 0.1}, {0.9, 0.3}, {0.1, 0.7}, {0.9, 0.9}, {0.5, 0.95}},
                                           {}, {0, 0.5, 1}, {4, 1, 4});
  KelPCurve* rational = factory->CreatePNurbs(plane, 2, {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}}, {1, 0.7, 1}, {0, 1},
                                              {3, 3});
  std::vector<double> breaks;
  ASSERT_TRUE(KelOpPolynomialSpans(line, 0.2, 0.1, breaks));
  EXPECT_EQ(breaks, std::vector<double>({0.2}));
  ASSERT_TRUE(KelOpPolynomialSpans(cubic, 0.25, 1, breaks));
  EXPECT_EQ(breaks, std::vector<double>({0.5, 1}));
  ASSERT_TRUE(KelOpPolynomialSpans(cubic, 0.6, 0.9, breaks));
  EXPECT_EQ(breaks, std::vector<double>({0.9}));
  EXPECT_FALSE(KelOpPolynomialSpans(cubic, -0.5, 0.9, breaks));  // beyond its range
  EXPECT_FALSE(KelOpPolynomialSpans(rational, 0, 1, breaks));
  factory->Release();
}

}  // namespace
