#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelGeoOpKernel.h"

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

}  // namespace
