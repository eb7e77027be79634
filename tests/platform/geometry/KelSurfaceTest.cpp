/*
 * Checks elementary surfaces against closed-form results: points, derivatives, normals,
 * periodicity and closure, then the limits they accept and the way they compare parameters. Where
 * a parameter has a period or a pole, different (u, v) pairs can name the same point, and the
 * comparison tests pin down when. The surfaces come from a factory that is released at the end,
 * after the last use of them. The final test needs no surface and covers the arithmetic and
 * tolerances of parameters and 2D vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMathConstants.h"
#include "KelSurface.h"

namespace {

struct SurfaceCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> make;
  double u, v;
  KelMathPoint point;
  // The normal is the unit vector along du x dv, so its side depends on the order of the axes: the
  // plane's du = (0, 1, 0) and dv = (1, 0, 0) give (0, 0, -1).
  KelMathVector du, dv, normal;
  unsigned int type;
  bool periodicU, periodicV, closedU, closedV;
};

// Points, first derivatives and normals of the elementary surfaces in closed form, with
// their periodicity and closure.
TEST(KelSurface, EvaluatesAndAnswersClosureInClosedForm) {
  const double u = 0.7, v = 0.4, cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
  // The cone's v runs along its slanted side: at v the radius is 1 + v sin(a) and the height v
  // cos(a), which makes dv a unit vector.
  const double a = 0.3, ca = std::cos(a), sa = std::sin(a);
  // Some directions are given with lengths other than 1 to check that they are normalized. The
  // plane's U axis (0, 2, 0) still makes u a length: (1, 2, 3) + 2 (0, 1, 0) + 5 (1, 0, 0) = (6,
  // 4, 3).
  const SurfaceCase cases[] = {
      {"plane", [](KelGeoFactory* f) { return f->CreatePlane({1, 2, 3}, {0, 2, 0}, {1, 0, 0}); }, 2, 5, {6, 4, 3},
       {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, KelPlaneTypeCode, false, false, false, false},
      {"cylinder", [](KelGeoFactory* f) { return f->CreateCylinder({0, 0, 0}, {0, 0, 3}, {1, 0, 0}, 2); }, u, v,
       {2 * cu, 2 * su, v}, {-2 * su, 2 * cu, 0}, {0, 0, 1}, {cu, su, 0}, KelCylinderTypeCode, true, false, true,
       false},
      {"cone", [a](KelGeoFactory* f) { return f->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, a); }, u, v,
       {(1 + v * sa) * cu, (1 + v * sa) * su, v * ca}, {-(1 + v * sa) * su, (1 + v * sa) * cu, 0},
       {sa * cu, sa * su, ca}, {ca * cu, ca * su, -sa}, KelConeTypeCode, true, false, true, false},
      {"sphere", [](KelGeoFactory* f) { return f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3); }, u, v,
       {3 * cv * cu, 3 * cv * su, 3 * sv}, {-3 * cv * su, 3 * cv * cu, 0}, {-3 * sv * cu, -3 * sv * su, 3 * cv},
       {cv * cu, cv * su, sv}, KelSphereTypeCode, true, false, true, false},
      {"torus", [](KelGeoFactory* f) { return f->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, 1); }, u, v,
       {(5 + cv) * cu, (5 + cv) * su, sv}, {-(5 + cv) * su, (5 + cv) * cu, 0}, {-sv * cu, -sv * su, cv},
       {cv * cu, cv * su, sv}, KelTorusTypeCode, true, true, true, true},
  };
  for (const SurfaceCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* s = c.make(factory);
    KelMathPoint p;
    KelMathVector du, dv, normal;
    s->Eval(KelSurParam(c.u, c.v), &p, &du, &dv);
    ExpectNearPoint(p, c.point, c.name);
    ExpectNearVector(du, c.du, c.name);
    ExpectNearVector(dv, c.dv, c.name);
    // The result tells whether a normal exists there, so it is checked along with the vector.
    EXPECT_TRUE(s->EvalNormal(KelSurParam(c.u, c.v), normal)) << c.name;
    ExpectNearVector(normal, c.normal, c.name);
    EXPECT_EQ(s->GetTypeId(), c.type) << c.name;
    EXPECT_EQ(s->IsPeriodicU(), c.periodicU) << c.name;
    EXPECT_EQ(s->IsPeriodicV(), c.periodicV) << c.name;
    EXPECT_EQ(s->IsClosedU(), c.closedU) << c.name;
    EXPECT_EQ(s->IsClosedV(), c.closedV) << c.name;
    factory->Release();
  }
}

TEST(KelSurface, NormalIsUndefinedAtThePoleOfASphere) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* sphere = factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3);
  // Starts non-zero, so the zero norm below proves that the failed call resets the vector.
  KelMathVector normal(1, 1, 1);
  // At v = pi / 2 the U derivative, of length 3 cos(v), vanishes, and the cross product with the V
  // derivative gives no direction.
  EXPECT_FALSE(sphere->EvalNormal(KelSurParam(0.3, KelPI / 2), normal));
  EXPECT_DOUBLE_EQ(normal.Norm(), 0.0);
  factory->Release();
}

// Unbounded directions are cut at the factory's model size; limits beyond the maximal ones
// are refused, except within one period along a periodic direction.
TEST(KelSurface, LimitsStayWithinTheSurface) {
  KelGeoFactory* factory = new KelGeoFactory(0.001);
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
  KelSurLimits max;
  cylinder->GetMaxLimits(max);
  EXPECT_NEAR(max.GetHighV(), factory->GetModelSize(), 1e-6);
  EXPECT_NEAR(max.GetLowV(), -factory->GetModelSize(), 1e-6);
  EXPECT_NEAR(max.GetHighU() - max.GetLowU(), 2 * KelPI, 1e-12);

  // Ends past 2 pi but spans exactly one period, which a periodic direction accepts wherever it
  // starts.
  const KelSurLimits shiftedTurn(1, 1 + 2 * KelPI, 0, 10);
  // 0 stands for no error thrown.
  EXPECT_EQ(ThrownErrorId([&] { cylinder->SetLimits(shiftedTurn); }), 0);
  EXPECT_NEAR(cylinder->GetLimits().GetLowU(), 1, 1e-15);
  // Refused in turn for a U range of 7, longer than the period of about 6.283, for V bounds in
  // reverse order, and for a V bound at twice the maximal one.
  const KelSurLimits refused[] = {{0, 7, 0, 10}, {0, 1, 5, 4}, {0, 1, 0, 2 * factory->GetModelSize()}};
  for (const KelSurLimits& limits : refused) {
    EXPECT_EQ(ThrownErrorId([&] { cylinder->SetLimits(limits); }), KelGeometricError::InvalidRequestId);
    EXPECT_NEAR(cylinder->GetLimits().GetLowU(), 1, 1e-15);  // unchanged
  }
  factory->Release();
}

TEST(KelSurface, ComparesParametersModuloThePeriods) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // 0 means the same point and 1 different ones. A shift by 2 pi is ignored along the cylinder's
  // U, but counts along its V and on a plane, which have no period.
  EXPECT_EQ(cylinder->CompareParams({0.5, 1}, {0.5 + 2 * KelPI, 1}), 0);
  EXPECT_EQ(cylinder->CompareParams({0.5, 1}, {0.5, 1 + 2 * KelPI}), 1);
  EXPECT_EQ(cylinder->CompareParams({0.5, 1}, {0.6, 1}), 1);
  EXPECT_EQ(plane->CompareParams({0, 0}, {2 * KelPI, 0}), 1);
  EXPECT_EQ(plane->CompareParams({3, 4}, {3, 4}), 0);
  factory->Release();
}

// Two parameters joined by a segment that stays on one point (a pole) name the same point:
// the surface cannot tell them apart, on a whole sphere as on a part of one.
TEST(KelSurface, ParametersOnAPoleCompareEqual) {
  KelGeoFactory* factory = new KelGeoFactory();
  const KelSurLimits quarter(0, KelPI / 2, 0, KelPI / 2);
  // A null pointer makes the whole sphere. The cast gives both list entries one type, without
  // which the loop's list could not be deduced.
  for (const KelSurLimits* limits : {static_cast<const KelSurLimits*>(nullptr), &quarter}) {
    KelSurface* sphere = factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, limits);
    // The segment runs one radian in U at the pole, where the circle of latitude has shrunk to a
    // point.
    EXPECT_TRUE(sphere->IsDegenerateBetween({0, KelPI / 2}, {1, KelPI / 2}));
    EXPECT_EQ(sphere->CompareParams({0, KelPI / 2}, {1, KelPI / 2}), 0);
    // Along a meridian the segment leaves the pole.
    EXPECT_FALSE(sphere->IsDegenerateBetween({0, KelPI / 2}, {0, 0}));
    // Away from the pole the same kind of step in U counts: at v = 0.2 the circle of latitude
    // still has radius cos(0.2), about 0.98.
    EXPECT_EQ(sphere->CompareParams({0.5, 0.2}, {1, 0.2}), 1);
  }
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // A short segment is not a degenerate one: 0.01 on a plane is a real distance.
  EXPECT_FALSE(plane->IsDegenerateBetween({0, 0}, {1e-2, 0}));
  factory->Release();
}

TEST(KelSurParam, DifferenceMoveAndEquality) {
  const KelSurParam a(1, 2), b(0.5, 4);
  // Subtracting two parameters gives a vector, and adding that vector to the second leads back to
  // the first.
  const KelMathVector2D d = a - b;
  EXPECT_DOUBLE_EQ(d.x, 0.5);
  EXPECT_DOUBLE_EQ(d.y, -2);
  EXPECT_TRUE((b + d).IsEqual(a));
  // These two checks bracket the tolerance of equality: a gap of 1e-11 is ignored, one of 1e-9 is
  // not.
  EXPECT_TRUE(a == KelSurParam(1 + 1e-11, 2));
  EXPECT_FALSE(a == KelSurParam(1 + 1e-9, 2));
  // Parallel in either sense within the angular tolerance; a zero vector is parallel to nothing.
  EXPECT_TRUE(KelMathVector2D(1, 1).IsParallel({-2, -2}));
  // The angle counts, not the raw offset: 1e-9 over 3 is about 3.3e-10 radians and passes, while
  // 1e-6 over 3, about 3.3e-7, does not.
  EXPECT_TRUE(KelMathVector2D(1, 0).IsParallel({3, 1e-9}));
  EXPECT_FALSE(KelMathVector2D(1, 0).IsParallel({3, 1e-6}));
  EXPECT_FALSE(KelMathVector2D(0, 0).IsParallel({1, 0}));
  EXPECT_FALSE(KelMathVector2D(1, 0).IsParallel({0, 0}));
}

}  // namespace
