/*
 * Evaluates B-spline surfaces and p-curves twice at the same parameters, with the caches on and
 * then off, and requires matching points and derivatives. The switch is set through static calls
 * and outlasts an evaluation, so the loops turn it back on before comparing. The curve or surface
 * is kept for the whole test, so one evaluation can meet the span left by an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KelCacheSwitch.h"
#include "KelGeoFactory.h"
#include "KelNurbsSurface.h"
#include "KelPCurve.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

// What a B-spline evaluates through the polynomial of its span last evaluated is what it
// evaluates itself (the caches off): points and derivatives, at parameters that hop from span
// to span and back, on its knots, at its ends and just beyond them.
struct Evaluated {
  KelMathPoint point;
  // A surface fills two entries at order 1 and five at order 2; a p-curve uses at most the first
  // two.
  KelMathVector d[5];
};

void ExpectSame(const Evaluated& on, const Evaluated& off, int derivatives) {
  EXPECT_LT(on.point.DistanceTo(off.point), 1e-12);
  // The tolerance is absolute up to a norm of 1 and relative above it: a derivative of norm 200
  // may differ by 2e-7.
  for (int k = 0; k < derivatives; ++k)
    EXPECT_LT((on.d[k] - off.d[k]).Norm(), 1e-9 * std::max(1.0, off.d[k].Norm())) << "derivative " << k;
}

// The order matters. 0.35 to 0.36 stays within a span, 0.6 to 0.1 goes back to an earlier one, and
// -0.01 and 1.01 lie beyond the ends.
const std::vector<double> kHops = {0.1, 0.9, 0.35, 0.36, 0.6, 0.1, 1.0, 0.0, 0.25, 0.75, 0.5, 0.999999, -0.01, 1.01};

TEST(KelSpanEvaluation, BSplineSurfacesGiveWhatTheyEvaluateThemselves) {
  KelGeoFactory* factory = new KelGeoFactory();
  // Bicubic by biquadratic, 6 x 4 poles, rational, knots 0, 0.25, 0.5, 1 along U and 0, 0.6, 1
  // along V.
  std::vector<KelMathPoint> poles;
  std::vector<double> weights;
  // Poles and weights are listed with the V index running fastest, so pole (i, j) stands at 4i +
  // j. Both lists must keep this same order.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) {
      poles.push_back({double(i), double(j), 0.3 * ((i * 7 + j * 3) % 5) - 0.5});
      weights.push_back(1.0 + 0.1 * ((i + 2 * j) % 3));
    }
  // Multiplicities must add up to poles + degree + 1: 4 + 1 + 1 + 4 = 10 = 6 + 3 + 1 along U, and
  // 3 + 1 + 3 = 7 = 4 + 2 + 1 along V.
  KelNurbsSurface* surface =
      factory->CreateNurbsSurface(3, 2, 6, 4, poles, weights, {0, 0.25, 0.5, 1}, {4, 1, 1, 4}, {0, 0.6, 1}, {3, 1, 3});
  auto eval = [&](double u, double v, int order) {
    Evaluated e;
    if (order == 0) surface->Eval(KelSurParam(u, v), &e.point);
    if (order == 1) surface->Eval(KelSurParam(u, v), &e.point, &e.d[0], &e.d[1]);
    if (order == 2) surface->Eval(KelSurParam(u, v), &e.point, &e.d[0], &e.d[1], &e.d[2], &e.d[3], &e.d[4]);
    return e;
  };
  for (int order = 0; order <= 2; ++order)
    for (size_t k = 0; k < kHops.size(); ++k) {
      // V reads the list from its other end, so the two directions change span independently: the
      // first pair is (0.1, 1.01), the last (1.01, 0.1).
      const double u = kHops[k], v = kHops[kHops.size() - 1 - k];
      SCOPED_TRACE(testing::Message() << "order " << order << " at (" << u << ", " << v << ")");
      KelCacheSwitch::SetOn(true);
      const Evaluated on = eval(u, v, order);
      KelCacheSwitch::SetOn(false);
      const Evaluated off = eval(u, v, order);
      KelCacheSwitch::SetOn(true);
      // Compares just the derivatives this order asked for; the other entries were not written by
      // the evaluation.
      ExpectSame(on, off, order == 0 ? 0 : order == 1 ? 2 : 5);
    }
  factory->Release();
}

// The same of a rational p-curve of several spans.
TEST(KelSpanEvaluation, BSplinePCurvesGiveWhatTheyEvaluateThemselves) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPCurve* pcurve = factory->CreatePNurbs(plane, 3, {{0, 0}, {1, 2}, {2, -1}, {3, 3}, {4, 0}, {5, 1}},
                                            {1, 0.8, 1.2, 1, 0.9, 1}, {0, 0.3, 0.7, 1}, {4, 1, 1, 4});
  auto eval = [&](double t, int order) {
    KelMathPoint2D p;
    KelMathVector2D d1, d2;
    // Null pointers leave out the derivatives above the requested order.
    pcurve->Eval2D(KelCrvParam(t), &p, order > 0 ? &d1 : nullptr, order > 1 ? &d2 : nullptr);
    Evaluated e;
    // Lifting the 2D results to z = 0 lets ExpectSame serve p-curves as well as surfaces.
    e.point = KelMathPoint(p.x, p.y, 0);
    e.d[0] = KelMathVector(d1.x, d1.y, 0);
    e.d[1] = KelMathVector(d2.x, d2.y, 0);
    return e;
  };
  for (int order = 0; order <= 2; ++order)
    for (double t : kHops) {
      SCOPED_TRACE(testing::Message() << "order " << order << " at " << t);
      KelCacheSwitch::SetOn(true);
      const Evaluated on = eval(t, order);
      KelCacheSwitch::SetOn(false);
      const Evaluated off = eval(t, order);
      KelCacheSwitch::SetOn(true);
      ExpectSame(on, off, order);
    }
  factory->Release();
}

}  // namespace
