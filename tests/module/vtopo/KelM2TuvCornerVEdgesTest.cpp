#include <gtest/gtest.h>

#include <set>

#include "KelM2TuvCornerVEdges.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelVertex.h"

namespace {

// A plane [0,2]x[0,2] of four patches, one virtual face each with its four-couple border, the
// v-edges made along the sides shared with a neighbour: the four inner sides meet at (1, 1).
struct Quad {
  KelM2TuvGridFaceBench g{2, 2};
  Quad() {
    KelM2TuvIdleObject idle(g.engine);
    g.engine->MakeTransfer(&idle);
    g.MakeVFaces();
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) g.VFace(i, j)->MakeVEdges();
  }
};

bool At(KelVertex* vertex, double x, double y) {
  KelMathPoint p;
  return vertex && vertex->GetCoord(p) && p.DistanceTo(KelMathPoint(x, y, 0)) < 1e-9;
}

// The centre is the only corner with both of a contour's v-edges: one record of the two own
// v-edges and the pair of the diagonal face; the four inner v-edges then share one vertex.
TEST(KelM2TuvCornerVEdges, TheCentreOfFourPatchesGetsOneVertexThroughItsRecords) {
  Quad t;
  KelListPtrKelM2TuvObject records;
  ASSERT_EQ(KelM2TuvCornerVEdges::MakeCornerVEdgesInVC(t.g.Contour(0, 0), records), 1);
  auto* record = static_cast<KelM2TuvCornerVEdges*>(records[1]);
  EXPECT_EQ(record->GetCount(), 4);
  KelM2TuvVEdge* vedges[4] = {};
  int ends[4] = {};
  EXPECT_EQ(record->GetCornerVEdges(vedges, ends), 4);
  EXPECT_EQ(record->GetCornerVEdges(nullptr, ends), 0);
  std::set<KelM2TuvVEdge*> distinct(vedges, vedges + 4);
  EXPECT_EQ(distinct.size(), 4u);
  for (int i = 1; i <= records.Size(); ++i) delete records[i];

  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) t.g.Contour(i, j)->MakeCornerVertices();
  KelVertex* centre = vedges[0]->GetKelVertexNearestTo(KelMathPoint(1, 1, 0));
  EXPECT_TRUE(At(centre, 1, 1));
  for (KelM2TuvVEdge* v : vedges) EXPECT_EQ(v->GetKelVertexNearestTo(KelMathPoint(1, 1, 0)), centre);
}

// A contour without border, or one whose couples have no v-edges yet, has no corner record.
TEST(KelM2TuvCornerVEdges, NoRecordWithoutBothOwnVEdges) {
  KelM2TuvGridFaceBench g{1, 1};
  g.MakeVFaces();
  KelListPtrKelM2TuvObject records;
  EXPECT_EQ(KelM2TuvCornerVEdges::MakeCornerVEdgesInVC(g.Contour(0, 0), records), 0);
  EXPECT_EQ(KelM2TuvCornerVEdges::MakeCornerVEdgesInVC(nullptr, records), 0);
  KelM2TuvVEdge* found = nullptr;
  EXPECT_FALSE(KelM2TuvCornerVEdges::FindCornerVEdge(nullptr, 0, 1, found));
  KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
  EXPECT_EQ(KelM2TuvCornerVEdges::FindCornerPair(g.VFace(0, 0), 0, 1, pair), 1);
  EXPECT_EQ(pair[0], nullptr);
}

}  // namespace
