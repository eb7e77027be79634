#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParamList.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"

namespace {

// A virtual face on the middle patch (1, 1) = [1, 2] x [1, 2] of a plane of 3 x 3 unit
// patches, whose loop runs the bench's M edge forwards; the polylines given become its
// contours through the contour making, without the pinch splits. An arc across the patch
// goes on, before and after, on the neighbouring patch its end lies on.
struct MergeBench {
  KelM2TuvGridFaceBench g{3, 3};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(1, 1), 1, full)};
  KelM2TuvObjects list;

  MergeBench() {
    KelM2TuvVars::KelM2TuvSplitMakeContours = 0;
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
  }
  // The polyline's v-edges, chained in order and back to the first when closed.
  std::vector<KelM2TuvVEdge*> Polyline(const std::vector<KelSurParam>& points, bool close) {
    std::vector<KelM2TuvVEdge*> v;
    for (size_t i = 0; i + 1 < points.size(); ++i) v.push_back(g.VEdge(1, 1, points[i], points[i + 1]));
    for (size_t i = 0; i + 1 < v.size(); ++i) g.Chain(v[i], v[i + 1]);
    if (close) g.Chain(v.back(), v.front());
    for (KelM2TuvVEdge* e : v) list.Append(e);
    return v;
  }
  // The patch across the border point of the middle patch.
  static void Across(const KelSurParam& p, int& i, int& j) {
    i = p.GetParamU() <= 1 ? 0 : p.GetParamU() >= 2 ? 2 : 1;
    j = p.GetParamV() <= 1 ? 0 : p.GetParamV() >= 2 ? 2 : 1;
  }
  // A point 0.3 away from the border point, inside the patch across it.
  static KelSurParam Beyond(const KelSurParam& p) {
    const double u = p.GetParamU() <= 1 ? p.GetParamU() - 0.3 : p.GetParamU() >= 2 ? p.GetParamU() + 0.3 : p.GetParamU();
    const double v = p.GetParamV() <= 1 ? p.GetParamV() - 0.3 : p.GetParamV() >= 2 ? p.GetParamV() + 0.3 : p.GetParamV();
    return {u, v};
  }
  // An open polyline from one border point to another, with its neighbours across both ends.
  std::vector<KelM2TuvVEdge*> Arc(const std::vector<KelSurParam>& points) {
    auto v = Polyline(points, false);
    int i = 0, j = 0;
    Across(points.front(), i, j);
    KelM2TuvVEdge* before = g.VEdge(i, j, Beyond(points.front()), points.front());
    Across(points.back(), i, j);
    KelM2TuvVEdge* after = g.VEdge(i, j, points.back(), Beyond(points.back()));
    g.Chain(before, v.front());
    g.Chain(v.back(), after);
    return v;
  }
  KelM2TuvObjects* Contours() const { return vface->GetContours(); }
  KelM2TuvVContour* Contour(int i) const { return static_cast<KelM2TuvVContour*>((*Contours())[i]); }
  KelM2TuvBorder* Border(int i) const { return static_cast<KelM2TuvBorder*>(Contour(i)->GetBorderObject()); }
  // The message key of what the contour making threw, "" when nothing.
  std::string Make() {
    KelError* error = GevTkCompatCtx([&] { vface->MakeContours(&list, nullptr); });
    if (!error) return "";
    std::string key = error->GetMsgId() ? error->GetMsgId() : "?";
    std::string text = error->GetText() ? error->GetText() : "";
    error->Flush();
    return key + " " + text;
  }
};

int CouplesOnSide(const KelM2TuvBorder* border, int side) {
  int count = 0;
  for (int slot = 0; slot < border->GetCount(); ++slot) count += border->GetCouple(slot)->GetSide() == side ? 1 : 0;
  return count;
}

// Two arcs across the patch bound one strip: the border of each takes in the other's ends, so
// they merge into one contour of their four v-edges, which comes back after the hole, related
// to none. The absorbed contour is deleted (the leak check of the test run sees it).
TEST(KelM2TuvVFaceMerge, TwoArcsOfOneRegionBecomeOneContourAfterTheUnrelatedOnes) {
  MergeBench t;
  t.Arc({{1, 1.2}, {1.5, 1.3}, {2, 1.2}});
  t.Arc({{2, 1.8}, {1.5, 1.7}, {1, 1.8}});
  auto hole = t.Polyline({{1.4, 1.4}, {1.4, 1.6}, {1.6, 1.6}, {1.6, 1.4}, {1.4, 1.4}}, true);
  ASSERT_EQ(t.Make(), "");
  ASSERT_EQ(t.Contours()->Size(), 2);
  EXPECT_EQ(t.Contour(1)->GetVEdges()->Locate(hole[0]), 1);
  EXPECT_TRUE(t.Contour(1)->IsClosed());
  EXPECT_EQ(t.Contour(2)->GetVEdges()->Size(), 4);
  ASSERT_NE(t.Border(2), nullptr);
  EXPECT_EQ(CouplesOnSide(t.Border(2), 1), 1);
  EXPECT_EQ(CouplesOnSide(t.Border(2), 3), 1);
  EXPECT_EQ(t.Border(2)->GetCount(), 2);
  EXPECT_EQ(t.vface->GetExtraPatchParams().Size(), 0);
}

// Three arcs cutting the corners of the patch bound one region and relate pairwise; once the
// third is told apart from the second (siblings of one pinch), the first relates to two
// contours that do not relate: the matrix does not close into regions. The contour no longer
// listed is deleted, the merged one stays the virtual face's.
TEST(KelM2TuvVFaceMerge, ARelationMatrixThatDoesNotCloseIsAnUnexpectedResult) {
  for (const bool siblings : {false, true}) {
    SCOPED_TRACE(siblings);
    MergeBench t;
    t.Arc({{1.8, 1}, {2, 1.2}});
    t.Arc({{2, 1.8}, {1.8, 2}});
    t.Arc({{1.2, 2}, {1, 1.8}});
    t.vface->MakeContoursInit(&t.list);
    ASSERT_EQ(t.Contours()->Size(), 3);
    if (siblings) t.Contour(3)->GetSiblings()->Append(t.Contour(2));
    KelM2TuvTraceCapture capture;
    KelError* error = GevTkCompatCtx([&] { t.vface->MakeContoursCouples(nullptr); });
    if (!siblings) {
      ASSERT_EQ(error, nullptr);
      ASSERT_EQ(t.Contours()->Size(), 1);
      EXPECT_EQ(t.Contour(1)->GetVEdges()->Size(), 3);
      continue;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
    EXPECT_TRUE(Has(capture.err, "KelM2TuvVFace::MergeContours : unexpected result")) << capture.err;
    error->Flush();
    ASSERT_EQ(t.Contours()->Size(), 1);
    EXPECT_EQ(t.Contour(1)->GetVEdges()->Size(), 2);
  }
}

// A hole touching the bottom side of the patch at (1.5, 1) cuts the couple of the strip's
// border there, and the point is kept for the neighbours; with the non-manifold split off
// nothing is cut.
TEST(KelM2TuvVFaceMerge, AClosedContourTouchingTheBorderCutsTheOpenBorderThere) {
  KelM2TuvSwitchSnapshot switches;
  for (const int split : {1, 0}) {
    SCOPED_TRACE(split);
    KelM2TuvVars::KelM2TuvNONMANLoopSplit = split;
    MergeBench t;
    t.Arc({{2, 1.8}, {1.5, 1.7}, {1, 1.8}});
    t.Polyline({{1.5, 1}, {1.4, 1.3}, {1.6, 1.3}, {1.5, 1}}, true);
    ASSERT_EQ(t.Make(), "");
    ASSERT_EQ(t.Contours()->Size(), 2);
    KelM2TuvBorder* border = t.Border(1);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(CouplesOnSide(border, 0), split ? 2 : 1);
    ASSERT_EQ(t.vface->GetExtraPatchParams().Size(), split ? 1 : 0);
    if (!split) continue;
    const KelSurParam& p = t.vface->GetExtraPatchParams().Get(1)->GetSurParamRaw();
    EXPECT_NEAR(p.GetParamU(), 1.5, 1e-12);
    EXPECT_NEAR(p.GetParamV(), 1.0, 1e-12);
  }
}

// Two closed contours on the same curves, one each way, lie inside each other and are
// confused: neither gets a face. With a third contour on the virtual face they are taken for
// crossing contours, which the input must not give.
TEST(KelM2TuvVFaceMerge, ConfusedClosedContoursGetNoFaceAndCrossWithAThird) {
  for (const bool third : {false, true}) {
    SCOPED_TRACE(third);
    MergeBench t;
    KelM2TuvIdleObject idle(t.g.engine);
    t.g.engine->MakeTransfer(&idle);
    const std::vector<KelSurParam> square = {{1.2, 1.2}, {1.6, 1.2}, {1.6, 1.6}, {1.2, 1.6}, {1.2, 1.2}};
    t.Polyline(square, true);
    t.Polyline(std::vector<KelSurParam>(square.rbegin(), square.rend()), true);
    if (third) t.Polyline({{1.7, 1.7}, {1.9, 1.7}, {1.9, 1.9}, {1.7, 1.9}, {1.7, 1.7}}, true);
    ASSERT_EQ(t.Make(), "");
    ASSERT_EQ(t.Contours()->Size(), third ? 3 : 2);
    KelM2TuvTraceCapture capture;
    KelError* error = GevTkCompatCtx([&] { t.vface->MakeFaces(); });
    if (third) {
      ASSERT_NE(error, nullptr);
      EXPECT_STREQ(error->GetMsgId(), "IntersectingLoopsERR_412");
      error->Flush();
      continue;
    }
    ASSERT_EQ(error, nullptr) << error->GetMsgId() << capture.err;
    EXPECT_EQ(t.Contour(1)->GetKelFace(), nullptr);
    EXPECT_EQ(t.Contour(2)->GetKelFace(), nullptr);
    EXPECT_TRUE(t.Contour(1)->IsConfused(t.Contour(2)));
  }
}

// A degenerate contour gets no face and takes no part in the inclusion tests.
TEST(KelM2TuvVFaceMerge, ADegenerateContourGetsNoFace) {
  MergeBench t;
  KelM2TuvIdleObject idle(t.g.engine);
  t.g.engine->MakeTransfer(&idle);
  t.Polyline({{1.2, 1.2}, {1.6, 1.2}, {1.6, 1.6}, {1.2, 1.2}}, true);
  ASSERT_EQ(t.Make(), "");
  ASSERT_EQ(t.Contours()->Size(), 1);
  t.Contour(1)->VCSetDegenerated(M2TuvVCDegenStatus_Degen2VE);
  KelError* error = GevTkCompatCtx([&] { t.vface->MakeFaces(); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_EQ(t.Contour(1)->GetKelFace(), nullptr);
}

}  // namespace
