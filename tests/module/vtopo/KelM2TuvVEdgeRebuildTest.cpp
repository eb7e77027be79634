#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "KelEdgeCurve.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVEdgePatchBench.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"

namespace {

// A v-edge of the plane z = 0 along the segment x in [0, 1] of y = 0, used by one M face per
// record given; its edge curve is the sim curve of the records' p-curves (in the order and
// with the orientations given), so that each record's p-curve is a member of it as the v-edge
// level makes them. Each p-line runs from (0, 0) to (1, 0), or back when its orientation in
// the edge curve is -1, so that the edge curve always runs from (0, 0) to (1, 0).
struct RebuildBench : KelM2TuvVEdgePatchBench {
  std::vector<KelM2TuvPatchSideRecord> records;
  KelM2TuvVEdge* v = nullptr;

  // The record of a p-line of orientation o in the edge curve (o -1: drawn from (1, 0) to (0, 0)).
  KelM2TuvPatchSideRecord Along(int o) {
    const KelSurParam a(0, 0), b(1, 0);
    return o > 0 ? Record(first.get(), a, b, 0) : Record(first.get(), b, a, 0);
  }
  // The v-edge on one face for each of the first `faces` records (all when -1); `members` are
  // the records whose p-curves make the edge curve, with their orientations, in that order.
  void Make(const std::vector<KelM2TuvPatchSideRecord>& given, const std::vector<std::pair<int, int>>& members,
            int faces = -1) {
    records = given;
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    for (const auto& [index, o] : members) {
      curves.Append(records[static_cast<size_t>(index)].GetPCurve());
      orientations.Append(o);
    }
    KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    edges.push_back(std::make_unique<KelM2TuvEdge>(engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    v = new KelM2TuvVEdge(engine, curve, 1, edges.back().get());
    vedges->Append(v);
    edges.back()->SetVEdges(vedges);
    for (size_t i = 0; i < records.size() && (faces < 0 || static_cast<int>(i) < faces); ++i) {
      const KelM2TuvPatchSideRecord* pair[2] = {&records[i], nullptr};
      v->SetUVData(Face(), pair, nullptr);
    }
  }
  // The kept records of each face, two entries per face, as the filter hands them on.
  std::vector<KelM2TuvPatchSideRecord*> Mpacs() {
    std::vector<KelM2TuvPatchSideRecord*> mpacs(2 * static_cast<size_t>(v->GetNbFaces()), nullptr);
    for (int i = 0; i < v->GetNbFaces(); ++i) mpacs[2 * static_cast<size_t>(i)] = v->GetSideRecord(v->GetMFace(i), 0);
    return mpacs;
  }
};

// The curves that end up in an edge curve, through its nested edge curves, in order.
void Leaves(const KelCurve* curve, std::vector<const KelCurve*>& out) {
  const auto* edgeCurve = dynamic_cast<const KelEdgeCurve*>(curve);
  if (!edgeCurve) {
    out.push_back(curve);
    return;
  }
  for (int i = 1; i <= edgeCurve->GetNumberOfCurves(); ++i) Leaves(edgeCurve->GetCurve(i), out);
}

}  // namespace

// The rebuild from every face's kept records: the v-edge keeps its start and end whatever way
// the faces' p-curves run against the old edge curve (both against it was where the ends
// swapped); two faces of orientations (-1, 1) go in as (second, first); a third face is merged
// into the first pair's curve.
TEST(KelM2TuvVEdgeRebuild, TheNewEdgeCurveKeepsTheVEdgesEnds) {
  const struct {
    const char* name;
    std::vector<int> orientations;  // of each face's p-curve in the old edge curve
    int firstLeaf;                  // the face whose p-curve leads the new edge curve
  } cases[] = {
      {"both against the old curve", {-1, -1}, 0},
      {"against, then along", {-1, 1}, 1},
      {"along, then against", {1, -1}, 0},
      {"three faces", {1, 1, -1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RebuildBench t;
    std::vector<KelM2TuvPatchSideRecord> perFace;
    std::vector<std::pair<int, int>> members;
    for (size_t i = 0; i < c.orientations.size(); ++i) {
      perFace.push_back(t.Along(c.orientations[i]));
      members.emplace_back(static_cast<int>(i), c.orientations[i]);
    }
    t.Make(perFace, members);
    const KelEdgeCurve* before = t.v->GetEdgeCurve();
    const double r = t.factory->GetResolution();
    ASSERT_NEAR(t.v->GetStartMPt()->x, 0, r);
    ASSERT_NEAR(t.v->GetEndMPt()->x, 1, r);
    std::vector<KelM2TuvPatchSideRecord*> mpacs = t.Mpacs();
    t.v->RebuildEdgeCurve(mpacs.data());
    ASSERT_NE(t.v->GetEdgeCurve(), before);
    EXPECT_NEAR(t.v->GetStartMPt()->x, 0, r);
    EXPECT_NEAR(t.v->GetStartMPt()->y, 0, r);
    EXPECT_NEAR(t.v->GetEndMPt()->x, 1, r);
    std::vector<const KelCurve*> leaves;
    Leaves(t.v->GetEdgeCurve(), leaves);
    ASSERT_EQ(leaves.size(), c.orientations.size());
    EXPECT_EQ(leaves[0], t.records[static_cast<size_t>(c.firstLeaf)].GetPCurve());
  }
}

// Under "KelM2TuvRebuildEdgeCurves" 2 the filter compares the kept p-curves with the edge
// curve's, order aside: the same ones leave the edge curve as it is even when a face holds a
// single moved record; when a moved record keeps one p-curve of three, the edge curve is
// rebuilt on what the faces keep.
TEST(KelM2TuvVEdgeRebuild, OnlyAnEdgeCurveOfOtherPCurvesIsRebuilt) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2TuvRebuildEdgeCurves = 2;
  for (bool third : {false, true}) {
    SCOPED_TRACE(third ? "a third p-curve in the edge curve" : "the faces' own p-curves, in the other order");
    RebuildBench t;
    std::vector<KelM2TuvPatchSideRecord> given = {t.Along(1), t.Along(1), t.Along(1)};
    given[0].SetMOP(true);
    if (third)
      t.Make(given, {{1, 1}, {2, 1}, {0, 1}}, 2);
    else
      t.Make(given, {{1, 1}, {0, 1}}, 2);
    KelEdgeCurve* before = t.v->GetEdgeCurve();
    t.v->GetMPACsForAllFaces();
    if (!third) {
      EXPECT_EQ(t.v->GetEdgeCurve(), before);
      continue;
    }
    ASSERT_NE(t.v->GetEdgeCurve(), before);
    std::vector<const KelCurve*> leaves;
    Leaves(t.v->GetEdgeCurve(), leaves);
    ASSERT_EQ(leaves.size(), 2u);
    std::sort(leaves.begin(), leaves.end());
    std::vector<const KelCurve*> kept = {t.records[0].GetPCurve(), t.records[1].GetPCurve()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(leaves, kept);
  }
}
