#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelIntersectionSurSurWithInits.h"
#include "KelMathConstants.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelXlatorLengthGeomTool.h"

namespace {

struct SurSurCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> s1, s2;
  KelSurParam first1, first2, second1, second2;
  int direction;
  double length;  // of the branch kept
};

// Two planes meeting along the X axis, and a plane cutting a cylinder of radius 2 along a
// circle, where the direction chooses the quarter or the three quarters between the points.
TEST(KelIntersectionSurSurWithInits, KeepsTheBranchThatJoinsTheTwoPoints) {
  auto floor = [](KelGeoFactory* f) { return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); };
  auto wall = [](KelGeoFactory* f) { return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}); };
  auto cylinder = [](KelGeoFactory* f) {
    KelSurLimits limits(0, 2 * KelPI, -5, 5);
    return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &limits);
  };
  auto level = [](KelGeoFactory* f) { return f->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}); };
  const SurSurCase cases[] = {
      {"two planes", floor, wall, {1, 0}, {1, 0}, {3, 0}, {3, 0}, 1, 2},
      // The normals (radial, then +z) give the tangent radial x z: clockwise seen from +z.
      {"cylinder and plane, marching clockwise", cylinder, level, {0, 1}, {2, 0}, {KelPI / 2, 1}, {0, 2}, 1,
       1.5 * KelPI * 2},
      {"cylinder and plane, marching counterclockwise", cylinder, level, {0, 1}, {2, 0}, {KelPI / 2, 1}, {0, 2}, -1,
       0.5 * KelPI * 2},
  };
  for (const SurSurCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* s1 = c.s1(factory);
    KelSurface* s2 = c.s2(factory);
    KelIntersectionSurSurWithInits* op = KelCreateIntersectionSurSurWithInits(factory, nullptr, s1, s2);
    op->SetInitPoints(c.first1, c.first2, c.second1, c.second2, c.direction);
    double tangent[4];
    EXPECT_TRUE(op->ComputeInitTangent(tangent)) << c.name;
    ASSERT_EQ(op->Run(), 0) << c.name;
    ASSERT_EQ(op->GetNumberOfCurves(), 1) << c.name;
    KelEdgeCurve* curve = op->GetCurve(1);
    ASSERT_NE(curve->GetPCurve(s1), nullptr) << c.name;
    ASSERT_NE(curve->GetPCurve(s2), nullptr) << c.name;
    // Its ends are the two points, and its p-curves draw it on both surfaces.
    const KelMathPoint p = s1->EvalPoint(c.first1), q = s1->EvalPoint(c.second1);
    KelMathPoint start, end;
    curve->GetStartPoint(start);
    curve->GetEndPoint(end);
    EXPECT_NEAR(std::min(start.DistanceTo(p) + end.DistanceTo(q), start.DistanceTo(q) + end.DistanceTo(p)), 0, 1e-9)
        << c.name;
    const KelCrvLimits& l = curve->GetLimits();
    EXPECT_NEAR(KelXlatorLengthGeomTool::GetCurveLength(curve), c.length, 1e-9) << c.name;
    for (double r : {0.0, 0.3, 0.5, 1.0}) {
      const KelCrvParam t(l.GetLow() + r * l.GetLength());
      for (KelSurface* s : {s1, s2}) {
        KelPCurve* pcurve = curve->GetPCurve(s);
        EXPECT_NEAR(pcurve->EvalPoint(curve->ConvertToMember(t, curve->Locate(pcurve))).DistanceTo(curve->EvalPoint(t)),
                    0, 1e-9)
            << c.name << " at " << r;
      }
    }
    op->Remove();
    factory->Release();
  }
}

}  // namespace
