#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"

namespace {

// A virtual face on patch (0, 0) of a plane of 2 x 1 unit patches; the face's loop runs the
// bench's M edge forwards.
struct WalkBench {
  KelM2TuvGridFaceBench g{2, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(0, 0), 1, full)};
  KelM2TuvObjects list;

  WalkBench() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
  }
  // The polyline's v-edges on patch (0, 0), chained in order (closed back to the first when asked).
  std::vector<KelM2TuvVEdge*> Polyline(const std::vector<KelSurParam>& points, bool close) {
    std::vector<KelM2TuvVEdge*> v;
    for (size_t i = 0; i + 1 < points.size(); ++i) v.push_back(g.VEdge(0, 0, points[i], points[i + 1]));
    for (size_t i = 0; i + 1 < v.size(); ++i) g.Chain(v[i], v[i + 1]);
    if (close) g.Chain(v.back(), v.front());
    return v;
  }
  KelM2TuvVContour* Contour(int i) const { return static_cast<KelM2TuvVContour*>((*vface->GetContours())[i]); }
  int Count() const { return vface->GetContours()->Size(); }
};

}  // namespace

// A loop wholly on the patch is one closed contour wherever the list starts; two chains that
// enter and leave the patch are two open contours.
TEST(KelM2TuvVFaceMakeContours, TheWalkCutsWhereTheChainBreaks) {
  {
    WalkBench t;
    auto v = t.Polyline({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}, true);
    for (int k : {2, 3, 0, 1}) t.list.Append(v[static_cast<size_t>(k)]);
    t.vface->WalkVEdgesIntoContours(&t.list);
    ASSERT_EQ(t.Count(), 1) << "a loop on the patch";
    EXPECT_EQ(t.Contour(1)->GetVEdges()->Size(), 4);
    EXPECT_TRUE(t.Contour(1)->IsClosed());
  }
  {
    WalkBench t;
    auto a = t.Polyline({{0, 0.2}, {0.5, 0.3}, {1, 0.2}}, false);
    auto b = t.Polyline({{1, 0.8}, {0.5, 0.7}, {0, 0.8}}, false);
    for (auto* v : {a[0], a[1], b[0], b[1]}) t.list.Append(v);
    t.vface->WalkVEdgesIntoContours(&t.list);
    ASSERT_EQ(t.Count(), 2) << "two chains across the patch";
    EXPECT_EQ(t.Contour(1)->GetVEdges()->Size(), 2);
    EXPECT_EQ(t.Contour(2)->GetVEdges()->Size(), 2);
    EXPECT_FALSE(t.Contour(1)->IsClosed());
    EXPECT_EQ(t.Contour(1)->GetSiblings()->Size(), 0);
  }
}

// Without v-edges the patch is wholly inside the face: one contour round the whole patch.
TEST(KelM2TuvVFaceMakeContours, AnEmptyListGivesTheWholePatchContour) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 0;
  WalkBench t;
  t.vface->MakeContours(&t.list, nullptr);
  ASSERT_EQ(t.Count(), 1);
  auto* border = static_cast<KelM2TuvBorder*>(t.Contour(1)->GetBorderObject());
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->GetCount(), 4);
  EXPECT_EQ(t.Contour(1)->GetExtremityPair(), nullptr);
}

TEST(KelM2TuvVFaceMakeContours, WithoutListAndWithoutTheSplitTheWalkStops) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 0;
  WalkBench t;
  EXPECT_EQ(ThrownKey([&] { t.vface->WalkVEdgesIntoContours(nullptr); }), "KelSysFatalError");
}

// The extremities are checked on a grid of several patches, and on one patch only when its
// surface closes in neither direction.
TEST(KelM2TuvVFaceMakeContours, WhichFacesCheckTheirExtremities) {
  WalkBench plane;
  EXPECT_TRUE(plane.vface->MustCheckExtremities());
  KelM2TuvGridFaceBench prism(1, 3, KelM2TuvGridFaceBench::Prism);
  unsigned char full = 0;
  KelM2TuvVFace onPrism(prism.engine, prism.face.get(), prism.Patch(0, 0), 1, full);
  EXPECT_TRUE(onPrism.MustCheckExtremities());
  KelM2TuvGridFaceBench one(1, 1);
  KelM2TuvVFace onOne(one.engine, one.face.get(), one.Patch(0, 0), 1, full);
  EXPECT_TRUE(onOne.MustCheckExtremities());
  KelM2TuvVFace without(one.engine, nullptr, one.Patch(0, 0), 1, full);
  EXPECT_FALSE(without.MustCheckExtremities());
}

// The host errors of the pinch tests are caught: a failed count answers -1 (which the pinch
// test reads as no pinch), a failed distance -1.0 (which counts as near and blocks the split).
TEST(KelM2TuvVFaceMakeContours, FailedOperatorsOfThePinchTestAreCaught) {
  WalkBench t;
  auto v = t.Polyline({{0.2, 0.5}, {0.5, 0}, {0.8, 0.5}}, false);
  EXPECT_GE(t.vface->CountVEdgeIntersections(v[0], v[1]), 0);
  KelGeoOpInjectFault("KelIntersectionPCrvPCrv", KelGeoOpFault::ThrowOnRun);
  EXPECT_EQ(t.vface->CountVEdgeIntersections(v[0], v[1]), -1);
  const KelMathPoint x(0.5, 0.5, 0);
  EXPECT_NEAR(t.vface->DistanceToVEdge(v[0], x), 0.5 * 0.3 / std::sqrt(0.34), 1e-6);
  KelGeoOpInjectFault("KelDistanceMinPtCrv", KelGeoOpFault::ThrowOnRun);
  EXPECT_EQ(t.vface->DistanceToVEdge(v[0], x), -1.0);
  KelGeoOpClearFaults();
}

// A one-patch face is never split.
TEST(KelM2TuvVFaceMakeContours, AOnePatchFaceIsNeverSplit) {
  KelM2TuvGridFaceBench one(1, 1);
  unsigned char full = 0;
  KelM2TuvVFace vface(one.engine, one.face.get(), one.Patch(0, 0), 1, full);
  KelM2TuvVEdge* a = one.VEdge(0, 0, {0.2, 0.5}, {0.5, 0});
  KelM2TuvVEdge* b = one.VEdge(0, 0, {0.5, 0}, {0.8, 0.5});
  one.Chain(a, b);
  KelM2TuvVEdge* A[2] = {a, b};
  KelRawCollint S;
  KelM2TuvObjects T;
  vface.FindPinchSplits(A, 2, S, T);
  EXPECT_EQ(S.Size(), 0);
  EXPECT_EQ(T.Size(), 0);
  EXPECT_EQ(vface.GetExtraPatchParams().Size(), 0);
}

namespace {

// A face on one patch: the band 0 <= v <= 1 of the unit cylinder about Z, U the angle, whose
// seam u = 0 = 2 pi is both side 3 and side 1 of the patch.
struct CylinderWalk {
  KelM2TuvGridFaceBench g{[](KelGeoFactory* factory) {
                            const KelSurLimits band(0, 2 * KelPI, 0, 1);
                            KelListPtrKelSurface pieces;
                            pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &band));
                            return pieces;
                          },
                          1, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(0, 0), 1, full)};
  KelM2TuvObjects list;

  CylinderWalk() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
  }
  // The v-edges between the points, pair by pair, chained in order and closed round.
  std::vector<KelM2TuvVEdge*> Loop(const std::vector<std::pair<KelSurParam, KelSurParam>>& segments) {
    std::vector<KelM2TuvVEdge*> v;
    for (const auto& s : segments) v.push_back(g.VEdge(0, 0, s.first, s.second));
    for (size_t i = 0; i < v.size(); ++i) g.Chain(v[i], v[(i + 1) % v.size()]);
    for (KelM2TuvVEdge* e : v) list.Append(e);
    return v;
  }
  KelM2TuvVContour* Contour(int i) const { return static_cast<KelM2TuvVContour*>((*vface->GetContours())[i]); }
  int Count() const { return vface->GetContours()->Size(); }
};

}  // namespace

// A chained loop that goes round the seam of a one-patch cylinder is cut where it crosses it,
// into the two open contours on either side; the one-patch cylinder checks no extremities.
TEST(KelM2TuvVFaceMakeContours, AChainIsCutWhereItCrossesTheSeam) {
  CylinderWalk t;
  const double e = 2 * KelPI;
  auto v = t.Loop({{{5, 0.3}, {e, 0.3}},
                   {{0, 0.3}, {1, 0.3}},
                   {{1, 0.3}, {1, 0.7}},
                   {{1, 0.7}, {0, 0.7}},
                   {{e, 0.7}, {5, 0.7}},
                   {{5, 0.7}, {5, 0.3}}});
  EXPECT_FALSE(t.vface->MustCheckExtremities());
  t.vface->WalkVEdgesIntoContours(&t.list);
  ASSERT_EQ(t.Count(), 2);
  const std::vector<std::vector<KelM2TuvVEdge*>> expected = {{v[1], v[2], v[3]}, {v[4], v[5], v[0]}};
  for (int i = 1; i <= 2; ++i) {
    KelM2TuvObjects* held = t.Contour(i)->GetVEdges();
    ASSERT_EQ(held->Size(), 3) << i;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ((*held)[k], expected[static_cast<size_t>(i - 1)][static_cast<size_t>(k - 1)]) << i;
    EXPECT_FALSE(t.Contour(i)->IsClosed()) << i;
    EXPECT_EQ(t.Contour(i)->GetSiblings()->Size(), 0) << i;
  }
}

// A patch holding only a hole of the face: the whole patch comes first, then the hole. The
// face's other loop runs another M edge, off this patch. The same square on the face's outer
// loop is the face's matter itself and gets no whole-patch contour.
TEST(KelM2TuvVFaceMakeContours, APatchOfOnlyAHoleGetsTheWholePatchFirst) {
  for (bool hole : {true, false}) {
    KelM2TuvGridFaceBench g{2, 1};
    KelM2TuvEdge otherEdge(g.engine, nullptr, 701);
    KelM2TuvLoop other(g.engine, g.face.get(), nullptr, 0);
    KelM2TuvLoop square(g.engine, g.face.get(), nullptr, 0);
    other.AddEdge(&otherEdge, 1);
    square.AddEdge(g.medge.get(), 1);
    g.face->AddLoop(hole ? &other : &square, 0);
    g.face->AddLoop(hole ? &square : &other, 0);
    unsigned char full = 0;
    KelM2TuvVFace vface(g.engine, g.face.get(), g.Patch(0, 0), 1, full);
    const std::vector<KelSurParam> p = {{0.2, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.8, 0.2}};
    KelM2TuvObjects list;
    std::vector<KelM2TuvVEdge*> v;
    for (size_t k = 0; k < p.size(); ++k) v.push_back(g.VEdge(0, 0, p[k], p[(k + 1) % p.size()]));
    for (size_t k = 0; k < v.size(); ++k) {
      g.Chain(v[k], v[(k + 1) % v.size()]);
      list.Append(v[k]);
    }
    vface.WalkVEdgesIntoContours(&list);
    vface.MakeBorders();
    KelM2TuvObjects* contours = vface.GetContours();
    ASSERT_EQ(contours->Size(), hole ? 2 : 1) << hole;
    auto* squareContour = static_cast<KelM2TuvVContour*>((*contours)[contours->Size()]);
    EXPECT_EQ(squareContour->GetVEdges()->Size(), 4) << hole;
    EXPECT_TRUE(squareContour->IsClosed()) << hole;
    EXPECT_EQ(squareContour->GetBorderObject(), nullptr) << hole;
    if (!hole) continue;
    auto* whole = static_cast<KelM2TuvVContour*>((*contours)[1]);
    EXPECT_EQ(whole->GetVEdges()->Size(), 0);
    auto* border = static_cast<KelM2TuvBorder*>(whole->GetBorderObject());
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetCount(), 4);
  }
}

namespace {

// The middle patch [1,2]x[0,1] of a plane of 3 x 1 unit patches, and a loop of the face that
// comes onto it and leaves it again: its v-edges on the patch, chained in order, the first
// chained from and the last to v-edges on the other patches.
struct PinchBench {
  KelM2TuvGridFaceBench g{3, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(1, 0), 1, full)};
  KelM2TuvObjects list;

  explicit PinchBench(const std::vector<KelSurParam>& points) {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    KelM2TuvVEdge* before = g.VEdge(2, 0, {2.5, 0.5}, points.front());
    KelM2TuvVEdge* previous = before;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      KelM2TuvVEdge* v = g.VEdge(1, 0, points[k], points[k + 1]);
      g.Chain(previous, v);
      list.Append(v);
      previous = v;
    }
    g.Chain(previous, g.VEdge(0, 0, points.back(), {0.5, 0.5}));
  }
  // The sizes of the contours the walk made.
  std::vector<int> Walk() {
    vface->WalkVEdgesIntoContours(&list);
    std::vector<int> sizes;
    for (int i = 1; i <= vface->GetContours()->Size(); ++i)
      sizes.push_back(static_cast<KelM2TuvVContour*>((*vface->GetContours())[i])->GetVEdges()->Size());
    return sizes;
  }
  bool HasExtra(double u, double v) const {
    const KelM2TuvPatchParamList& extra = vface->GetExtraPatchParams();
    for (int i = 1; i <= extra.Size(); ++i) {
      const KelSurParam& p = extra.Get(i)->GetSurParamRaw();
      if (std::fabs(p.GetParamU() - u) < 1e-12 && std::fabs(p.GetParamV() - v) < 1e-12) return true;
    }
    return false;
  }
};

}  // namespace

// The loop comes in across side 1 at (2, 0.5), touches the bottom side at (1.3, 0) and leaves
// across side 3 at (1, 0.5): the matter below it is pinched at the touching point, and the walk
// makes two contours, the touching point and the point where the run leaves joining the border
// points the neighbours cut their couples at.
TEST(KelM2TuvVFaceMakeContours, ALoopTouchingASideAtOnePointIsSplitThere) {
  const std::vector<KelSurParam> touching = {{2, 0.5}, {1.5, 0.3}, {1.3, 0}, {1.2, 0.3}, {1, 0.5}};
  struct Case {
    const char* name;
    std::vector<KelSurParam> points;
    std::function<void(PinchBench&)> arm;
    std::vector<int> contours;
  };
  const Case cases[] = {
      {"a loop touching the bottom side", touching, [](PinchBench&) {}, {2, 2}},
      {"a run with a v-edge along the bottom side",
       {{2, 0.5}, {1.5, 0}, {1.3, 0}, {1.2, 0.3}, {1, 0.5}},
       [](PinchBench&) {},
       {4}},
      {"a failed intersection count", touching,
       [](PinchBench&) { KelGeoOpInjectFault("KelIntersectionPCrvPCrv", KelGeoOpFault::ThrowOnRun); }, {4}},
  };
  for (const Case& c : cases) {
    PinchBench t(c.points);
    c.arm(t);
    EXPECT_EQ(t.Walk(), c.contours) << c.name;
    KelGeoOpClearFaults();
    const bool split = c.contours.size() == 2;
    EXPECT_EQ(t.HasExtra(1.3, 0), split) << c.name;
    EXPECT_EQ(t.HasExtra(1, 0.5), split) << c.name;
    if (!split) {
      EXPECT_EQ(t.vface->GetExtraPatchParams().Size(), 0) << c.name;
    }
  }
}
