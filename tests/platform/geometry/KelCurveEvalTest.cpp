/*
 * Compares curve evaluation with results worked out by formula. Each table row holds a function
 * that makes one curve, a parameter, and the expected point, derivatives and type code. The loop
 * makes each curve in a factory of its own, asks for the point and both derivatives in one call,
 * and releases the factory before the next row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct CurveCase {
  const char* name;
  std::function<KelCurve*(KelGeoFactory*)> make;
  double t;
  KelMathPoint point;
  KelMathVector d1, d2;
  unsigned int type;
};

// Closed-form points and derivatives of lines, conics and p-lines on a plane and a cylinder.
TEST(KelCurve, EvaluatesPointAndDerivativesInClosedForm) {
  const double a = KelPI / 3, u = 0.6, r = 2;
  // The circle's axis (0, 0, 5) is not of unit length, yet the expected radius stays 2.
  const CurveCase cases[] = {
      {"line", [](KelGeoFactory* f) { return f->CreateLine({0, 0, 0}, {3, 4, 0}); }, 2.5, {1.5, 2, 0}, {0.6, 0.8, 0},
       {0, 0, 0}, KelLineTypeCode},
      {"circle",
       [](KelGeoFactory* f) { return f->CreateCircle({1, 2, 3}, {0, 0, 5}, {1, 0, 0}, 2, 0, 2 * KelPI); }, a,
       {1 + 2 * std::cos(a), 2 + 2 * std::sin(a), 3}, {-2 * std::sin(a), 2 * std::cos(a), 0},
       {-2 * std::cos(a), -2 * std::sin(a), 0}, KelCircleTypeCode},
      {"ellipse", [](KelGeoFactory* f) { return f->CreateEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, KelPI); },
       a, {3 * std::cos(a), std::sin(a), 0}, {-3 * std::sin(a), std::cos(a), 0}, {-3 * std::cos(a), -std::sin(a), 0},
       KelEllipseTypeCode},
      {"p-line on a plane",
       [](KelGeoFactory* f) {
         // The parameter is the length along the p-line: (1, 1) to (4, 5) has length 5 and
         // direction (0.6, 0.8), so 2.5 gives (1 + 1.5, 1 + 2) = (2.5, 3).
         KelSurface* plane = f->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
         return f->CreatePLine(plane, {1, 1}, {4, 5});
       },
       2.5, {2.5, 3, 1}, {0.6, 0.8, 0}, {0, 0, 0}, KelPLineTypeCode},
      {"p-line across a cylinder",
       [](KelGeoFactory* f) {
         // Here the p-line is straight in angle and height, so parameter 1 lies at angle 0.6 and
         // height 0.8. The angle grows by 0.6 per unit of parameter, hence the factor 0.6 in the
         // first derivative and 0.36 in the second.
         KelSurface* cylinder = f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
         return f->CreatePLine(cylinder, {0, 0}, {3, 4});
       },
       1, {r * std::cos(u), r * std::sin(u), 0.8}, {-0.6 * r * std::sin(u), 0.6 * r * std::cos(u), 0.8},
       {-0.36 * r * std::cos(u), -0.36 * r * std::sin(u), 0}, KelPLineTypeCode},
  };
  for (const CurveCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve* curve = c.make(factory);
    KelMathPoint p;
    KelMathVector d1, d2;
    curve->Eval(KelCrvParam(c.t), &p, &d1, &d2);
    ExpectNearPoint(p, c.point, c.name);
    ExpectNearVector(d1, c.d1, c.name);
    ExpectNearVector(d2, c.d2, c.name);
    EXPECT_EQ(curve->GetTypeId(), c.type) << c.name;
    EXPECT_TRUE(curve->IsATypeOf(KelCurveTypeCode)) << c.name;
    factory->Release();
  }
}

}  // namespace
