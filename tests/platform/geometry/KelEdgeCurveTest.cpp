#include <gtest/gtest.h>

#include "KelBasicCurve.h"
#include "KelEdgeCurveIterator.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoTestTools.h"
#include "KelMacroPoint.h"
#include "KelMathSetOfPointsND.h"
#include "KelMergedCurve.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSimCurve.h"
#include "KelSurface.h"

namespace {

// Two planes meeting at the segment from (0, 0, 0) to (0, 4, 0): z = 0 with (U, V) = (x, y),
// and x = offset with (U, V) = (z, y), on which the p-line runs the other way.
struct TwoPlanes {
  KelGeoFactory* factory = new KelGeoFactory();
  KelGeoFactoryProtected* protectedPart = KelGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  KelSurface* floor = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelSurface* wall;
  KelPLine* onFloor = factory->CreatePLine(floor, {0, 0}, {0, 4});
  KelPLine* onWall;
  explicit TwoPlanes(double offset = 0)
      : wall(factory->CreatePlane({offset, 0, 0}, {0, 0, 1}, {0, 1, 0})),
        onWall(factory->CreatePLine(wall, {0, 4}, {0, 0})) {}
  ~TwoPlanes() { factory->Release(); }
};

TEST(KelMergedCurve, TwoPLinesOnPlanesMeetingAtALineMatchExactly) {
  TwoPlanes m;
  KelMergedCurve* merged = m.protectedPart->CreateMergedCurve(m.onFloor, m.onWall);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetContainer(), m.factory);
  EXPECT_TRUE(merged->IsATypeOf(KelEdgeCurveTypeCode));
  EXPECT_NEAR(merged->GetMaxGap(), 0, 1e-12);
  EXPECT_EQ(merged->GetRelativeOrientation(m.onFloor), 1);
  EXPECT_EQ(merged->GetRelativeOrientation(m.onWall), -1);
  EXPECT_EQ(merged->GetRelativeOrientation(m.factory->CreateLine({0, 0, 0}, {0, 4, 0})), 0);
  EXPECT_EQ(merged->GetPCurve(m.wall), m.onWall);
  EXPECT_EQ(merged->GetPCurve(m.factory->CreatePlane({0, 0, 9}, {1, 0, 0}, {0, 1, 0})), nullptr);
  for (double t : {0.0, 1.0, 2.5, 4.0}) {
    KelCrvParam onWall;
    ASSERT_TRUE(merged->ConvertParam(KelCrvParam(t), m.onWall, onWall));
    EXPECT_NEAR(onWall.GetParam(), 4 - t, 1e-12);
    EXPECT_NEAR(merged->ConvertFromMember(2, onWall).GetParam(), t, 1e-12);
    ExpectNearPoint(merged->EvalPoint(KelCrvParam(t)), {0, t, 0}, "merged curve point");
  }
  KelEdgeCurveIterator it(merged);
  int ori = 0;
  EXPECT_EQ(it.Next(&ori), m.onFloor);
  EXPECT_EQ(ori, 1);
  EXPECT_EQ(it.Next(&ori), m.onWall);
  EXPECT_EQ(ori, -1);
  EXPECT_EQ(it.Next(&ori), nullptr);
}

// The form with limits and matched points, as the cell manager makes it: a gap is measured
// and refused above a positive tolerance, kept without check below zero.
TEST(KelMergedCurve, MatchedPointsMeasureAndCheckTheGap) {
  struct Case {
    double offset, tolerance;
    int error;
  };
  const Case cases[] = {{0, 1e-6, 0}, {0.5, -1.0, 0}, {0.5, 0.1, KelGeometricError::InvalidRequestId}};
  for (const Case& c : cases) {
    TwoPlanes m(c.offset);
    KelMathSetOfPointsND points(2);
    const double first[] = {0, 4}, second[] = {4, 0};
    points.AddPoint(first);
    points.AddPoint(second);
    KelMergedCurve* merged = nullptr;
    EXPECT_EQ(ThrownErrorId([&] {
                merged = m.protectedPart->CreateMergedCurve(m.onFloor, m.onFloor->GetLimits(), m.onWall,
                                                            m.onWall->GetLimits(), points, c.tolerance);
              }),
              c.error);
    if (c.error) continue;
    EXPECT_NEAR(merged->GetMaxGap(), c.offset, 1e-12);
    EXPECT_NEAR(merged->ConvertToMember(KelCrvParam(1), 2).GetParam(), 3, 1e-12);
  }
}

// A correspondence that turns back, or that matches the curves against the way they run
// along each other, or that leaves the limits, is refused.
TEST(KelMergedCurve, RefusesAWrongCorrespondence) {
  const std::vector<std::vector<std::pair<double, double>>> refused = {
      {{0, 4}, {2, 1}, {4, 3}}, {{0, 0}, {4, 4}}, {{0, 4}, {5, 0}}, {{1, 3}}};
  for (const auto& pairs : refused) {
    TwoPlanes m;
    KelMathSetOfPointsND points(2);
    for (const auto& p : pairs) {
      const double coords[] = {p.first, p.second};
      points.AddPoint(coords);
    }
    EXPECT_EQ(ThrownErrorId([&] {
                m.protectedPart->CreateMergedCurve(m.onFloor, m.onFloor->GetLimits(), m.onWall,
                                                   m.onWall->GetLimits(), points, -1.0);
              }),
              KelGeometricError::InvalidRequestId)
        << pairs.size() << " pairs from " << pairs.front().first << ", " << pairs.front().second;
    EXPECT_EQ(m.onFloor->GetRefCount(), 1);  // the factory alone still holds the curves
  }
}

// A sim curve of a 3D line and of a p-line that runs the other way along it; its parameter
// is the first member's, in the direction of the sim curve.
TEST(KelSimCurve, MembersWithTheirOrientations) {
  TwoPlanes m;
  KelBasicCurve* line = m.factory->CreateLine({0, 4, 0}, {0, 0, 0});
  KelListPtrKelCurve curves;
  curves.Append(line);
  curves.Append(m.onFloor);
  KelRawCollint oris;
  oris.Append(-1);
  oris.Append(1);
  KelSimCurve* sim = m.protectedPart->CreateSimCurve(curves, oris, 1e-6);
  EXPECT_NEAR(sim->GetMaxGap(), 0, 1e-12);
  EXPECT_NEAR(sim->GetStartParam().GetParam(), -4, 1e-12);
  ExpectNearPoint(sim->EvalPoint(KelCrvParam(-3)), {0, 1, 0}, "sim curve point");
  KelMathVector d1;
  sim->Eval(KelCrvParam(-3), nullptr, &d1);
  ExpectNearVector(d1, {0, 1, 0}, "sim curve tangent");
  EXPECT_NEAR(sim->ConvertToMember(KelCrvParam(-3), 2).GetParam(), 1, 1e-12);

  KelSimCurve* alone = m.protectedPart->CreateSimCurve(m.onWall);
  EXPECT_EQ(alone->GetNumberOfCurves(), 1);
  EXPECT_EQ(alone->GetCurveOrientation(1), 1);
  oris.Set(2, -1);  // the p-line said to run against the line, which it does not
  EXPECT_EQ(ThrownErrorId([&] { m.protectedPart->CreateSimCurve(curves, oris, 1e-6); }),
            KelGeometricError::InvalidRequestId);
}

// Points on edge curve carry one parameter per member; a macro point gathers those of one
// vertex.
TEST(KelPointOnEdgeCurve, OneParameterPerMemberAndTheMacroPoint) {
  TwoPlanes m;
  KelMergedCurve* merged = m.protectedPart->CreateMergedCurve(m.onFloor, m.onWall);
  KelPointOnEdgeCurve* end = m.factory->CreatePointOnEdgeCurve(merged, merged->GetEndParam());
  EXPECT_NEAR(end->GetParam(1).GetParam(), 4, 1e-12);
  EXPECT_NEAR(end->GetParam(2).GetParam(), 0, 1e-12);
  KelCrvParam onWall;
  EXPECT_TRUE(end->GetParam(m.onWall, onWall));
  EXPECT_FALSE(end->GetParam(m.factory->CreateLine({0, 0, 0}, {1, 0, 0}), onWall));
  ExpectNearPoint(end->GetCoord(), {0, 4, 0}, "point on edge curve");

  // Made from a member's parameter, as the curve builder makes the ends of its edge curve.
  KelPointOnEdgeCurve* fromWall = m.factory->CreatePointOnEdgeCurve(m.onWall, KelCrvParam(1), merged);
  EXPECT_NEAR(fromWall->GetParam().GetParam(), 3, 1e-12);
  EXPECT_NEAR(fromWall->GetParam(1).GetParam(), 3, 1e-12);
  fromWall->AddParam(m.onFloor, KelCrvParam(2.999));
  EXPECT_NEAR(fromWall->GetParam(1).GetParam(), 2.999, 1e-15);
  KelBasicCurve* stranger = m.factory->CreateLine({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ThrownErrorId([&] { fromWall->AddParam(stranger, KelCrvParam(0)); }),
            KelGeometricError::InvalidRequestId);
  EXPECT_EQ(ThrownErrorId([&] { m.factory->CreatePointOnEdgeCurve(stranger, KelCrvParam(0), merged); }),
            KelGeometricError::InvalidRequestId);

  KelBasicCurve* other = m.factory->CreateLine({0, 4, 0}, {5, 4, 0});
  KelSimCurve* sim = m.protectedPart->CreateSimCurve(other);
  KelPointOnEdgeCurve* start = m.factory->CreatePointOnEdgeCurve(sim, sim->GetStartParam());
  KelMacroPoint* vertexPoint = m.factory->CreateMacroPoint();
  vertexPoint->AddPoint(end);
  vertexPoint->AddPoint(start);
  vertexPoint->AddPoint(end);  // once only
  EXPECT_EQ(vertexPoint->GetNumberOfPoints(), 2);
  EXPECT_EQ(vertexPoint->GetPointOn(sim), start);
  EXPECT_EQ(vertexPoint->GetPointOn(merged), end);
  ExpectNearPoint(vertexPoint->GetCoord(), {0, 4, 0}, "macro point");
  EXPECT_NEAR(vertexPoint->GetMaxGap(), 0, 1e-12);
  EXPECT_EQ(vertexPoint->RemovePoint(end), 1);
  EXPECT_EQ(vertexPoint->RemovePoint(end), 0);
  EXPECT_EQ(ThrownErrorId([&] { vertexPoint->GetPoint(2); }), KelSysFatalError::FatalId);
}

}  // namespace
