/*
 * Intersects pairs of p-curves and compares the points and the overlaps (confusions) found with
 * values worked out by hand. A table drives the main test: each case builds its two curves on a
 * fresh factory, then the operator is created, given its tolerances, run and queried. Results are
 * asked for by passing one of the two input curves, and are numbered from 1. The other tests
 * restrict one curve to limits, and ask about a curve that was not an input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelPointOnCurve.h"
#include "KelSurface.h"

namespace {

// One point seen from both curves: its parameter on each, and whether it lies at that curve's
// start, end or inside.
struct Crossing {
  double t1, t2;
  KelPointPositionOnCurve pos1, pos2;
};
// The two starts are the same point in space, and so are the two ends. The first curve's
// parameters rise from start to end in the table; the second's fall when the curves run opposite
// ways.
struct Overlap {
  double start1, end1, start2, end2;
  KelPointPositionOnCurve startPos1, endPos1, startPos2, endPos2;
};
struct InterCase {
  const char* name;
  // Makes the two p-curves on the factory's surfaces.
  std::function<void(KelGeoFactory*, KelPCurve*&, KelPCurve*&)> make;
  // An empty list means that none may be found: an overlap must not be reported as points too, nor
  // a crossing as an overlap.
  std::vector<Crossing> points;
  std::vector<Overlap> confusions;
};

KelSurface* Plane(KelGeoFactory* f) { return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }

std::function<void(KelGeoFactory*, KelPCurve*&, KelPCurve*&)> TwoPLines(KelSurParam a0, KelSurParam a1,
                                                                         KelSurParam b0, KelSurParam b1) {
  // Captures by value, because the function is called after the parameters of TwoPLines are gone.
  return [=](KelGeoFactory* f, KelPCurve*& p1, KelPCurve*& p2) {
    KelSurface* plane = Plane(f);
    p1 = f->CreatePLine(plane, a0, a1);
    p2 = f->CreatePLine(plane, b0, b1);
  };
}

// Crossings and overlaps of p-lines on a plane and on a cylinder, and of p-lines of two
// planes compared in space.
TEST(KelIntersectionPCrvPCrv, FindsPointsAndConfusionsWithTheirPositions) {
  const auto S = KelPointAtStart, E = KelPointAtEnd, I = KelPointInside;
  // A p-line's parameter is the length from its first point in the parameter plane. In the first
  // case (2, 0) is thus 2 along the first curve and 1 along the second, which starts at v = -1. In
  // the opposite overlap the second runs from x = 6 to x = 2, so the shared stretch from x = 2 to
  // x = 4 goes from its parameter 4, its end, to 2.
  const InterCase cases[] = {
      {"crossing inside", TwoPLines({0, 0}, {4, 0}, {2, -1}, {2, 1}), {{2, 1, I, I}}, {}},
      {"end meets start", TwoPLines({0, 0}, {2, 0}, {2, 0}, {2, 2}), {{2, 0, E, S}}, {}},
      {"apart", TwoPLines({0, 0}, {2, 0}, {0, 1}, {2, 1}), {}, {}},
      {"overlap of the end of one with the start of the other", TwoPLines({0, 0}, {4, 0}, {2, 0}, {6, 0}), {},
       {{2, 4, 0, 2, I, E, S, I}}},
      {"overlap running opposite", TwoPLines({0, 0}, {4, 0}, {6, 0}, {2, 0}), {}, {{2, 4, 4, 2, I, E, E, I}}},
      {"the second lies whole inside the first", TwoPLines({0, 0}, {4, 0}, {1, 0}, {3, 0}), {},
       {{1, 3, 0, 2, I, I, S, E}}},
      {"overlap on a cylinder",
       [](KelGeoFactory* f, KelPCurve*& p1, KelPCurve*& p2) {
         KelSurface* cylinder = f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
         p1 = f->CreatePLine(cylinder, {0, 1}, {KelPI, 1});
         // Lengths in the parameter plane are angles here, whatever the radius: the shared stretch
         // from pi/2 to pi is 0 to pi/2 on this curve, although its arc in space is pi long.
         p2 = f->CreatePLine(cylinder, {KelPI / 2, 1}, {1.5 * KelPI, 1});
       },
       {},
       {{KelPI / 2, KelPI, 0, KelPI / 2, I, E, S, I}}},
      {"crossing of p-lines on two planes",
       [](KelGeoFactory* f, KelPCurve*& p1, KelPCurve*& p2) {
         p1 = f->CreatePLine(Plane(f), {0, 0}, {4, 0});
         // The plane x = 2, with U along y and V along z. The p-line on it goes from y = -1 to y =
         // 1 at z = 0 and meets the first at (2, 0, 0), where the parameters are 2 and 1.
         KelSurface* wall = f->CreatePlane({2, 0, 0}, {0, 1, 0}, {0, 0, 1});
         p2 = f->CreatePLine(wall, {-1, 0}, {1, 0});
       },
       {{2, 1, I, I}},
       {}},
  };
  for (const InterCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelPCurve *p1 = nullptr, *p2 = nullptr;
    c.make(factory, p1, p2);
    KelIntersectionPCrvPCrv* op = KelCreateIntersection(factory, nullptr, p1, nullptr, p2, nullptr, 1);
    ASSERT_NE(op, nullptr) << c.name;
    // The tolerances are set before Run; they are far looser than the 1e-9 asked of the parameters
    // below.
    op->SetExtremityTol(1e-3);
    op->SetConfusionTol(1e-3);
    EXPECT_EQ(op->Run(), 0) << c.name;
    // Must stop the test on a mismatch, since the loop indexes the expected points by the
    // operator's count.
    ASSERT_EQ(op->GetNumberOfPoints(), static_cast<int>(c.points.size())) << c.name;
    for (int i = 1; i <= op->GetNumberOfPoints(); ++i) {
      const Crossing& x = c.points[static_cast<size_t>(i - 1)];
      EXPECT_NEAR(op->GetPointParam(i, p1).GetParam(), x.t1, 1e-9) << c.name;
      EXPECT_NEAR(op->GetPointParam(i, p2).GetParam(), x.t2, 1e-9) << c.name;
      EXPECT_EQ(op->GetPointPositionOnCurve(i, p1), x.pos1) << c.name;
      EXPECT_EQ(op->GetPointPositionOnCurve(i, p2), x.pos2) << c.name;
    }
    ASSERT_EQ(op->GetNumberOfConfusions(), static_cast<int>(c.confusions.size())) << c.name;
    for (int i = 1; i <= op->GetNumberOfConfusions(); ++i) {
      const Overlap& z = c.confusions[static_cast<size_t>(i - 1)];
      // Selects the overlap that the getters below answer for, as they take a curve but no index.
      op->SetCurrentConfusion(i);
      EXPECT_NEAR(op->GetStartConfusionParam(p1).GetParam(), z.start1, 1e-9) << c.name;
      EXPECT_NEAR(op->GetEndConfusionParam(p1).GetParam(), z.end1, 1e-9) << c.name;
      EXPECT_NEAR(op->GetStartConfusionParam(p2).GetParam(), z.start2, 1e-9) << c.name;
      EXPECT_NEAR(op->GetEndConfusionParam(p2).GetParam(), z.end2, 1e-9) << c.name;
      EXPECT_EQ(op->GetConfusionStartPositionOnCurve(p1), z.startPos1) << c.name;
      EXPECT_EQ(op->GetConfusionEndPositionOnCurve(p1), z.endPos1) << c.name;
      EXPECT_EQ(op->GetConfusionStartPositionOnCurve(p2), z.startPos2) << c.name;
      EXPECT_EQ(op->GetConfusionEndPositionOnCurve(p2), z.endPos2) << c.name;
      KelCrvLimits l2 = op->GetConfusionLimits(p2);
      // Limits are ordered even where the curve runs backwards along the overlap: a start of 4 and
      // an end of 2 give 2 to 4.
      EXPECT_NEAR(l2.GetLow(), std::min(z.start2, z.end2), 1e-9) << c.name;
      EXPECT_NEAR(l2.GetHigh(), std::max(z.start2, z.end2), 1e-9) << c.name;
      EXPECT_NEAR(op->GetConfusionStartPoint(p2)->GetParam().GetParam(), z.start2, 1e-9) << c.name;
      EXPECT_NEAR(op->GetConfusionEndPoint(p1)->GetParam().GetParam(), z.end1, 1e-9) << c.name;
    }
    op->Remove();
    factory->Release();
  }
}

// The intersection of the set limits only: the crossing outside them is not reported.
TEST(KelIntersectionPCrvPCrv, WorksWithinTheGivenLimits) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = Plane(factory);
  KelPCurve* p1 = factory->CreatePLine(plane, {0, 0}, {4, 0});
  KelPCurve* p2 = factory->CreatePLine(plane, {3, -1}, {3, 1});
  // The curves cross at (3, 0), parameter 3 on the first, beyond these limits. The second curve is
  // given none and is taken whole.
  const KelCrvLimits left(0, 2);
  KelIntersectionPCrvPCrv* op = KelCreateIntersection(factory, nullptr, p1, &left, p2, nullptr);
  op->Run();
  EXPECT_EQ(op->GetNumberOfPoints(), 0);
  op->Remove();
  factory->Release();
}

TEST(KelIntersectionPCrvPCrv, AForeignPCurveGoesToTheFatalRoutine) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = Plane(factory);
  KelPCurve* p1 = factory->CreatePLine(plane, {0, 0}, {4, 0});
  KelPCurve* p2 = factory->CreatePLine(plane, {2, -1}, {2, 1});
  // On the same plane and from the same factory, so all that sets it apart is not being an input
  // of the operator.
  KelPCurve* other = factory->CreatePLine(plane, {0, 5}, {1, 5});
  KelIntersectionPCrvPCrv* op = KelCreateIntersection(factory, nullptr, p1, nullptr, p2, nullptr);
  op->Run();
  // The inputs cross once, at (2, 0), so index 1 is valid and the error can only be about the
  // curve.
  KelError* error = GevTkCompatCtx([&] { op->GetPointParam(1, other); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
  op->Remove();
  factory->Release();
}

}  // namespace
