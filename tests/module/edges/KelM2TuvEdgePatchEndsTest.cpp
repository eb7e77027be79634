/*
 * Checks which v-edges, patches and patch parameters an M edge reports at its two ends when a loop
 * runs it forwards or backwards. One fixture builds the edge, puts it in a loop and gives its
 * v-edges their patch records. Both tests then query it through GetOrientedEndsPAT, and the first
 * also through GetEdgesOnPatch.
 */
#include <gtest/gtest.h>

#include "KelM2TuvVEdgePatchBench.h"

namespace {

// An M edge of three v-edges from (0, 0) to (3, 0), the first two on the first patch and the
// last on the second, in the loop of a face run with the side.
struct EdgeOnPatches {
  // Declared first because the initializers of the members below call it.
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  explicit EdgeOnPatches(short side) {
    loop->AddEdge(edge, side);
    const unsigned char off = 0;
    for (int i = 1; i <= 3; ++i) {
      const KelM2TuvPatchSideRecord record =
          b.Record(i < 3 ? b.first.get() : b.second.get(), {i - 1.0, 0}, {double(i), 0}, 4);
      const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
      V(i)->SetUVData(face, given, &off);
    }
  }
  KelM2TuvVEdge* V(int position) const { return KelM2TuvVEdgeBench::VEdge(edge, position); }
};

double U(const KelM2TuvPatchParam& pp) { return pp.GetSurParamRaw().GetParamU(); }

}  // namespace

// The chain slots run along the M edge: against it the ends of the v-edges are crossed.
TEST(KelM2TuvEdgePatchEnds, EndPatchesInTheLoopsDirection) {
  struct Case {
    short side;
    int first, last;
    bool startOnFirst;
    double startU, endU;
  };
  // With side 1 the loop enters at V(1), u = 0, and leaves at V(3), u = 3; with side -1 it enters
  // at V(3), u = 3, and leaves at V(1), u = 0.
  const Case cases[] = {{1, 1, 3, true, 0, 3}, {-1, 3, 1, false, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    EdgeOnPatches t(c.side);
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvVEdge* last = nullptr;
    KelM2TuvPatch* startPatch = nullptr;
    KelM2TuvPatch* endPatch = nullptr;
    KelM2TuvPatchParam startPP, endPP;
    EXPECT_EQ(t.edge->GetOrientedEndsPAT(t.loop, first, startPP, startPatch, last, endPP, endPatch), c.side);
    EXPECT_EQ(first, t.V(c.first));
    EXPECT_EQ(last, t.V(c.last));
    EXPECT_EQ(startPatch, c.startOnFirst ? t.b.first.get() : t.b.second.get());
    EXPECT_EQ(endPatch, c.startOnFirst ? t.b.second.get() : t.b.first.get());
    EXPECT_EQ(startPP.GetPatch(), startPatch);
    EXPECT_NEAR(U(startPP), c.startU, 1e-12);
    EXPECT_NEAR(U(endPP), c.endU, 1e-12);

    KelM2TuvObjects vedges;
    KelRawCollint flags;
    // The list gets all three v-edges, not just those on the patch; the parallel flags tell which
    // lie on it.
    EXPECT_EQ(t.edge->GetEdgesOnPatch(t.loop, t.b.second.get(), vedges, flags), 1);
    ASSERT_EQ(vedges.Size(), 3);
    ASSERT_EQ(flags.Size(), 3);
    for (int k = 1; k <= 3; ++k) {
      const bool onSecond = vedges[k] == t.V(3);
      EXPECT_EQ(vedges[k], t.V(c.side > 0 ? k : 4 - k));
      EXPECT_EQ(flags[k], onSecond ? 1 : 0);
    }
  }
}

TEST(KelM2TuvEdgePatchEnds, AnExcludedOnlyRecordGivesNoPatch) {
  EdgeOnPatches t(1);
  ASSERT_TRUE(t.V(1)->SetEXCOnPatch(t.b.first.get(), t.face));
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  // Starts non-null, so the null expected below must come from the call.
  KelM2TuvPatch* startPatch = t.b.second.get();
  KelM2TuvPatch* endPatch = nullptr;
  KelM2TuvPatchParam startPP, endPP;
  t.edge->GetOrientedEndsPAT(t.loop, first, startPP, startPatch, last, endPP, endPatch);
  EXPECT_EQ(startPatch, nullptr);
  EXPECT_EQ(startPP.GetPatch(), nullptr);
  // The exclusion touches V(1) only, so the other end still finds its patch.
  EXPECT_EQ(endPatch, t.b.second.get());
}
