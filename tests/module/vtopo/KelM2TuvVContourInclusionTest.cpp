#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelError.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathConstants.h"
#include "KelPCircle.h"
#include "KelPNurbs.h"
#include "KelM2TuvVEdgeTestBench.h"

namespace {

// Two contours on patch (0, 0) of a 2 x 1 plane made of one square's v-edges, as an outer and
// an inner loop walk them; and a third, a smaller square inside it.
// Patch (1, 0) has a virtual face of its own for contours there.
struct Squares {
  KelM2TuvGridFaceBench g{2, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(0, 0), 1, full)};
  std::unique_ptr<KelM2TuvVFace> vface1{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(1, 0), 1, full)};
  std::unique_ptr<KelM2TuvEdge> bite{new KelM2TuvEdge(g.engine, nullptr, 701)};
  std::unique_ptr<KelM2TuvLoop> reversed{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};

  Squares() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    vface->SetContours(new KelM2TuvObjects);
    vface1->SetContours(new KelM2TuvObjects);
    g.face->AddLoop(reversed.get(), 0);
  }
  KelM2TuvVContour* Square(double low, double high, int i = 0) {
    return Polygon({{low, low}, {high, low}, {high, high}, {low, high}}, i);
  }
  // The closed polygon through the points on patch (i, 0), one v-edge per side.
  KelM2TuvVContour* Polygon(const std::vector<KelSurParam>& p, int i = 0) {
    std::vector<KelM2TuvVEdge*> v;
    for (size_t k = 0; k < p.size(); ++k) v.push_back(g.VEdge(i, 0, p[k], p[(k + 1) % p.size()]));
    for (size_t k = 0; k < v.size(); ++k) g.Chain(v[k], v[(k + 1) % v.size()]);
    return Contour(v, i);
  }
  // The square [0.1,1]x[0.1,0.9] bitten on its right side by the half circle of centre (1, 0.5)
  // and radius 0.4, a piece of a second M edge reversed in the face's loop: its p-curve runs
  // from (1, 0.9) through (0.6, 0.5) to (1, 0.1), against the loop.
  KelM2TuvVContour* BittenSquare() {
    reversed->AddEdge(bite.get(), -1);
    KelPNurbs* arc = KelCreatePCircle(g.factory, g.Piece(0, 0), {1, 0.5}, 0.4, {0, 1}, {-1, 0});
    arc->SetLimits(KelCrvLimits(0, KelPI));
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(arc);
    orientations.Append(1);
    KelSimCurve* curve = g.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    auto* side = new KelM2TuvVEdge(g.engine, curve, 1, bite.get());
    g.vedges.push_back(side);
    KelM2TuvPatchSideRecord record;
    record.SetPP0(g.At(0, 0, 1, 0.9), 4);
    record.SetPP1(g.At(0, 0, 1, 0.1), 4);
    record.SetPCurve(arc);
    const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
    const unsigned char seam[2] = {0, 0};
    side->SetUVData(g.face.get(), given, seam);
    std::vector<KelM2TuvVEdge*> v = {g.VEdge(0, 0, {0.1, 0.1}, {1, 0.1}), side, g.VEdge(0, 0, {1, 0.9}, {0.1, 0.9}),
                                     g.VEdge(0, 0, {0.1, 0.9}, {0.1, 0.1})};
    for (size_t k = 0; k < v.size(); ++k) g.Chain(v[k], v[(k + 1) % v.size()]);
    return Contour(v);
  }
  KelM2TuvVContour* Contour(const std::vector<KelM2TuvVEdge*>& v, int i = 0) {
    KelM2TuvVFace* on = i == 0 ? vface.get() : vface1.get();
    auto* contour = new KelM2TuvVContour(on, v.front());
    for (size_t k = 1; k < v.size(); ++k) contour->InsertVEdge(v[k], 0);
    on->GetContours()->Append(contour);
    return contour;
  }
};

}  // namespace

TEST(KelM2TuvVContourInclusion, ContoursOfTheSameCurvesAreConfused) {
  Squares t;
  KelM2TuvVContour* outer = t.Square(0.2, 0.8);
  std::vector<KelM2TuvVEdge*> same;
  for (int i = outer->GetVEdges()->Size(); i >= 1; --i)
    same.push_back(static_cast<KelM2TuvVEdge*>((*outer->GetVEdges())[i]));
  KelM2TuvVContour* inner = t.Contour(same);
  std::vector<KelMathPoint> points;
  EXPECT_TRUE(outer->SearchConfusedContour(inner, points));
  EXPECT_GE(points.size(), 2u);
  EXPECT_TRUE(outer->IsConfused(inner));
  EXPECT_TRUE(inner->IsConfused());
}

TEST(KelM2TuvVContourInclusion, ASquareInsideAnotherDoesNotCrossIt) {
  Squares t;
  KelM2TuvVContour* big = t.Square(0.1, 0.9);
  KelM2TuvVContour* small = t.Square(0.3, 0.7);
  std::vector<KelMathPoint> points;
  EXPECT_FALSE(small->SearchConfusedContour(big, points));
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(small->IsConfused());
  EXPECT_FALSE(big->IsConfused(small));
}

// The test point sits on the second of four v-edges, at 0.414213562 of its p-curve: on the
// side from (x0, y0) to (x1, y1) that is (x0 + 0.414 (x1 - x0), y0 + 0.414 (y1 - y0)).
TEST(KelM2TuvVContourInclusion, APointOfOneContourAgainstTheOther) {
  struct Case {
    const char* name;
    std::function<bool(Squares&)> run;
    bool inside;
  };
  const Case cases[] = {
      {"a square of side 0.5 centred in the unit square",
       [](Squares& t) { return t.Square(0.25, 0.75)->IsInsideVCO(t.Square(0, 1)); }, true},
      {"the unit square against the square it holds",
       [](Squares& t) { return t.Square(0, 1)->IsInsideVCO(t.Square(0.25, 0.75)); }, false},
      // (0.8, 0.424) lies on the other's side u = 0.8; the next v-edge gives (0.841, 0.6).
      {"a point on the other loop, the next one outside",
       [](Squares& t) {
         return t.Polygon({{0.9, 0.3}, {0.8, 0.3}, {0.8, 0.6}, {0.9, 0.6}})->IsInsideVCO(t.Square(0.2, 0.8));
       },
       false},
      {"a point on the other loop, the next one inside",
       [](Squares& t) {
         return t.Polygon({{0.5, 0.3}, {0.8, 0.3}, {0.8, 0.6}, {0.5, 0.6}})->IsInsideVCO(t.Square(0.2, 0.8));
       },
       true},
      {"both points on the other loop count as inside",
       [](Squares& t) { return t.Square(0.2, 0.8)->IsInsideVCO(t.Square(0.2, 0.8)); }, true},
      // The other loop walks its arc against the arc's p-curve; the point (0.85, 0.491) lies in
      // the bite, outside the loop, but inside a loop that took the arc the p-curve's way.
      {"a square in the bite of a contour walking a p-curve backwards",
       [](Squares& t) {
         return t.Polygon({{0.75, 0.45}, {0.85, 0.45}, {0.85, 0.55}, {0.75, 0.55}})->IsInsideVCO(t.BittenSquare());
       },
       false},
      {"a square beside the bite",
       [](Squares& t) { return t.Square(0.2, 0.4)->IsInsideVCO(t.BittenSquare()); }, true},
      {"contours on two patches",
       [](Squares& t) { return t.Square(1.25, 1.75, 1)->IsInsideVCO(t.Square(0, 1)); }, false},
      {"the square of patch (1, 0) inside the whole of that patch",
       [](Squares& t) { return t.Square(1.25, 1.75, 1)->IsInsideVCO(t.Square(1, 2, 1)); }, true},
      // The cube's face y = 0 covers [0, 1] x [0, 1] of its plane.
      {"a host face holding the point, whose contour does not",
       [](Squares& t) {
         KelM2TuvVContour* other = t.Square(0.8, 0.9);
         other->SetKelFace(t.g.bench.cube.faces[2]);
         return t.Square(0.25, 0.75)->IsInsideVCO(other);
       },
       true},
      {"a host face missing the point, whose contour holds it",
       [](Squares& t) {
         KelM2TuvVContour* other = t.Square(1, 2, 1);
         other->SetKelFace(t.g.bench.cube.faces[2]);
         return t.Square(1.25, 1.75, 1)->IsInsideVCO(other);
       },
       false},
  };
  for (const Case& c : cases) {
    Squares t;
    EXPECT_EQ(c.run(t), c.inside) << c.name;
  }
}

TEST(KelM2TuvVContourInclusion, APointInContourTestThatCannotDecideFails) {
  struct Case {
    const char* name;
    std::function<void(Squares&)> arm;
    std::vector<KelSurParam> polygon;
    std::string key, trace;
  };
  const std::vector<KelSurParam> inner = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  const Case cases[] = {
      // One v-edge along the other's bottom side: no next v-edge to try.
      {"a one-v-edge contour on the other loop", [](Squares&) {}, {{0.3, 0.2}, {0.7, 0.2}},
       "InvalidDomainERR_410", "NULLvedThis"},
      {"no point-in-loop operator",
       [](Squares&) { KelGeoOpInjectFault("KelPositionPtLoop", KelGeoOpFault::NullOperator); }, inner,
       "InvalidDomainERR_410", "(NULL == poperPosPtLoop)"},
      {"a point-in-loop operator that fails",
       [](Squares&) { KelGeoOpInjectFault("KelPositionPtLoop", KelGeoOpFault::ThrowOnRun); }, inner, "",
       "catched error identifier = 9190"},
  };
  for (const Case& c : cases) {
    Squares t;
    KelM2TuvTraceCapture capture;
    KelM2TuvVContour* other = t.Square(0.2, 0.8);
    KelM2TuvVContour* contour;
    if (c.polygon.size() == 2) {
      contour = t.Contour({t.g.VEdge(0, 0, c.polygon[0], c.polygon[1])});
    } else {
      contour = t.Polygon(c.polygon);
    }
    c.arm(t);
    KelError* error = GevTkCompatCtx([&] { contour->IsInsideVCO(other); });
    KelGeoOpClearFaults();
    ASSERT_NE(error, nullptr) << c.name;
    if (c.key.empty()) {
      EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId) << c.name;
    } else {
      EXPECT_STREQ(error->GetMsgId(), c.key.c_str()) << c.name;
    }
    error->Flush();
    EXPECT_TRUE(Has(capture.err, c.trace)) << c.name << "\n" << capture.err;
  }
}
