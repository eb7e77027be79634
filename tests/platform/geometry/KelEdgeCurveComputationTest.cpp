#include <gtest/gtest.h>

#include <functional>

#include "KelBasicCurve.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveComputation.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSimCurve.h"
#include "KelSurface.h"

namespace {

struct EdgeCase {
  const char* name;
  std::function<void(KelGeoFactory*, KelCurve*&, KelCurve*&)> make;
  int orientation;                    // of the second curve in the edge curve
  double maxGap;
  std::function<double(double)> map;  // the second curve's parameter at the first's
};

// The p-curves of an edge on its two faces: the gap at matched parameters is the distance
// between the curves, and the correspondence is the nearest-point one.
TEST(KelEdgeCurveComputation, MatchesTwoPCurvesByTheirNearestPoints) {
  const EdgeCase cases[] = {
      {"edge of two planes, opposite senses",
       [](KelGeoFactory* f, KelCurve*& c1, KelCurve*& c2) {
         c1 = f->CreatePLine(f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 0}, {4, 0});
         c2 = f->CreatePLine(f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), {4, 0}, {0, 0});
       },
       -1, 0, [](double t) { return 4 - t; }},
      {"edge with a gap of 5e-4",
       [](KelGeoFactory* f, KelCurve*& c1, KelCurve*& c2) {
         c1 = f->CreatePLine(f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {0, 0}, {4, 0});
         c2 = f->CreatePLine(f->CreatePlane({0, 0.0005, 0}, {1, 0, 0}, {0, 0, 1}), {0, 0}, {4, 0});
       },
       1, 0.0005, [](double t) { return t; }},
      // The half circle z = 0 of a cylinder of radius 2 (parameter the angle t) and the same
      // half circle as a circle about -z, whose angle a runs from -pi to 0 (a = -t).
      {"edge of a cylinder and a circle",
       [](KelGeoFactory* f, KelCurve*& c1, KelCurve*& c2) {
         c1 = f->CreatePLine(f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2), {0, 0}, {KelPI, 0});
         c2 = f->CreateCircle({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 2, -KelPI, 0);
       },
       -1, 0, [](double t) { return -t; }},
  };
  for (const EdgeCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve *c1 = nullptr, *c2 = nullptr;
    c.make(factory, c1, c2);
    KelEdgeCurveComputation* op = KelCreateEdgeCurveComputation(factory, nullptr, c1, c2);
    ASSERT_EQ(op->Run(), 0) << c.name;
    KelEdgeCurve* edgeCurve = op->GetResult();
    ASSERT_NE(edgeCurve, nullptr) << c.name;
    EXPECT_EQ(edgeCurve->GetContainer(), factory) << c.name;
    EXPECT_EQ(edgeCurve->GetRelativeOrientation(c2), c.orientation) << c.name;
    EXPECT_NEAR(edgeCurve->GetMaxGap(), c.maxGap, 1e-9) << c.name;
    const KelCrvLimits& l = c1->GetLimits();
    for (double r : {0.0, 0.3, 0.77, 1.0}) {
      const double t = l.GetLow() + r * l.GetLength();
      EXPECT_NEAR(edgeCurve->ConvertToMember(KelCrvParam(t), 2).GetParam(), c.map(t), 1e-9) << c.name << " at " << r;
    }
    op->Remove();
    factory->Release();
  }
}

TEST(KelEdgeCurveComputation, NeedsAFactory) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(KelCreateEdgeCurveComputation(nullptr, nullptr, line, line), nullptr);
  factory->Release();
}

// The edge curve of an edge curve and a p-line: the first edge curve's own p-line is found
// through it, with its parameter and orientation.
TEST(KelEdgeCurveComputation, CurvesOfAnEdgeCurveMemberAreFoundThroughIt) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* inner = factory->CreatePLine(plane, {4, 0}, {0, 0});
  KelCurve* first = factory->GetProtectedInterface()->CreateSimCurve(inner);
  KelPLine* other = factory->CreatePLine(factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), {0, 0}, {4, 0});
  KelEdgeCurveComputation* op = KelCreateEdgeCurveComputation(factory, nullptr, first, other);
  ASSERT_EQ(op->Run(), 0);
  KelEdgeCurve* edgeCurve = op->GetResult();
  op->Remove();
  ASSERT_NE(edgeCurve, nullptr);
  EXPECT_EQ(edgeCurve->Locate(inner), 0);
  EXPECT_TRUE(edgeCurve->ContainsCurve(inner));
  EXPECT_EQ(edgeCurve->GetRelativeOrientation(inner), 1);
  KelCrvParam onInner;
  ASSERT_TRUE(edgeCurve->ConvertParam(edgeCurve->GetStartParam(), inner, onInner));
  EXPECT_NEAR(onInner.GetParam(), inner->GetStartParam().GetParam(), 1e-9);
  KelPLine* stranger = factory->CreatePLine(plane, {0, 1}, {4, 1});
  EXPECT_FALSE(edgeCurve->ContainsCurve(stranger));
  EXPECT_FALSE(edgeCurve->ConvertParam(edgeCurve->GetStartParam(), stranger, onInner));
  factory->Release();
}

}  // namespace
