/*
 * Maps p-curves from one surface's parameter plane to another's through an affine map, and checks
 * that the image keeps its type, lies on the target surface and passes through the mapped points.
 * The call also fills a one-dimensional map from old parameters to new ones, which the test uses
 * to find matching positions on both curves. A separate test covers the null answer for a p-line
 * that collapses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelGeoFactory.h"
#include "KelPCurveAffineImage.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

struct ImageCase {
  const char* name;
  std::function<KelPCurve*(KelGeoFactory*, KelSurface*)> make;
  // Expected factor from the source parameter to the image's. A p-line is parameterized by length,
  // so the factor is its stretch, about 13.416 / 5 = 2.683; the NURBS p-curve keeps its parameter,
  // hence 1.
  double paramScale;
};

// The map (u, v) -> (2u + 10, 3v + 20) of a cylinder's parameter plane onto a plane: the
// image at the mapped parameter is the mapped point.
TEST(KelMakePCurveAffineImage, MapsPLinesAndNurbsPCurvesWithTheirParameter) {
  const ImageCase cases[] = {
      // (1, 1) -> (4, 5), of length 5, maps onto (12, 23) -> (18, 35), of length sqrt(180).
      {"p-line", [](KelGeoFactory* f, KelSurface* s) { return f->CreatePLine(s, {1, 1}, {4, 5}); },
       std::sqrt(180.0) / 5},
      {"NURBS p-curve",
       [](KelGeoFactory* f, KelSurface* s) {
         return f->CreatePNurbs(s, 2, {{0, 0}, {1, 2}, {3, 1}}, {1, 0.5, 1}, {0, 1}, {3, 3});
       },
       1},
  };
  KelMathAffineMap2D map;
  map.m[0][0] = 2;
  map.m[1][1] = 3;
  map.tu = 10;
  map.tv = 20;
  for (const ImageCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
    KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    KelPCurve* pcurve = c.make(factory, cylinder);
    const KelCrvLimits& max = pcurve->GetLimits();
    // Trimming the first fifth checks that the image takes over the current limits: the p-line of
    // length 5 then runs from 1 to 5.
    pcurve->SetLimits(KelCrvLimits(max.GetLow() + 0.2 * max.GetLength(), max.GetHigh()));
    KelMathTransformation1D paramMap;
    KelPCurve* image = KelMakePCurveAffineImage(factory, pcurve, plane, map, paramMap);
    // A fatal check, because the lines below dereference the image.
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->GetSurface(), plane) << c.name;
    EXPECT_EQ(image->GetTypeId(), pcurve->GetTypeId()) << c.name;
    EXPECT_NEAR(paramMap.GetA(), c.paramScale, 1e-12) << c.name;
    EXPECT_NEAR(image->GetStartParam().GetParam(), paramMap * pcurve->GetStartParam().GetParam(), 1e-12) << c.name;
    EXPECT_NEAR(image->GetEndParam().GetParam(), paramMap * pcurve->GetEndParam().GetParam(), 1e-12) << c.name;
    // Fractions of the trimmed range, with both ends included.
    for (double r : {0.0, 0.35, 1.0}) {
      KelCrvParam t;
      t.SetParam(r, pcurve->GetStartParam(), pcurve->GetEndParam());
      KelMathPoint2D p, q;
      pcurve->Eval2D(t, &p);
      image->Eval2D(KelCrvParam(paramMap * t.GetParam()), &q);
      EXPECT_NEAR(q.DistanceTo(map * p), 0, 1e-12) << c.name << " at " << r;
    }
    factory->Release();
  }
}

TEST(KelMakePCurveAffineImage, APLineCrushedToAPointHasNoImage) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPCurve* pline = factory->CreatePLine(plane, {0, 0}, {0, 4});
  KelMathAffineMap2D crush;
  // With the V scale at 0, (0, 0) and (0, 4) land on one point, which leaves a p-line no
  // direction.
  crush.m[1][1] = 0;
  KelMathTransformation1D paramMap;
  EXPECT_EQ(KelMakePCurveAffineImage(factory, pline, plane, crush, paramMap), nullptr);
  factory->Release();
}

}  // namespace
