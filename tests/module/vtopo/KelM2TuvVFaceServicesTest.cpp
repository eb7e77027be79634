#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvContourBench.h"
#include "KelM2TuvTraceCapture.h"

namespace {

// The bench's contour holds the v-edges V1 and V2; a second contour, without v-edges, has the
// border round the whole patch, whose couple on side 2 owns a border v-edge.
struct TwoContours : KelM2TuvContourBench {
  KelM2TuvVContour* second = new KelM2TuvVContour(vface, nullptr);
  KelM2TuvBorder* border;
  KelM2TuvVEdge* own = BorderVEdge({1, 1}, {0, 1});
  TwoContours() : KelM2TuvContourBench({{0, 0}, {0.5, 0}, {1, 0}}) {
    Fill();
    vface->GetContours()->Append(second);
    border = second->MakeBorder();
    border->GetCouple(2)->SetEdge(own);
  }
};

TEST(KelM2TuvVFaceServices, TheContourAndBorderOfAVEdgeInTheListOrInACouple) {
  TwoContours t;
  EXPECT_EQ(t.vface->FindContourOfVEdge(t.V(2)), t.contour);
  EXPECT_EQ(t.vface->FindBorderOfVEdge(t.V(2)), nullptr);  // its contour has no border
  EXPECT_EQ(t.vface->FindContourOfVEdge(t.own), t.second);
  EXPECT_EQ(t.vface->FindBorderOfVEdge(t.own), t.border);
  KelM2TuvVEdge* stranger = t.BorderVEdge({0, 0}, {0, 1});
  EXPECT_EQ(t.vface->FindContourOfVEdge(stranger), nullptr);
  EXPECT_EQ(t.vface->FindBorderOfVEdge(stranger), nullptr);
  stranger->Release();
}

// The count includes what the list held before.
TEST(KelM2TuvVFaceServices, TheBordersOnASideAreAppended) {
  TwoContours t;
  KelM2TuvObjects borders;
  borders.Append(t.contour);
  borders.Append(t.second);
  EXPECT_EQ(t.vface->GetBordersOnSide(1, borders), 3);
  EXPECT_EQ(borders[3], t.border);
  EXPECT_EQ(t.vface->GetBordersOnSide(4, borders), 3);
}

TEST(KelM2TuvVFaceServices, ASingleFullCoupleOnASide) {
  TwoContours t;
  unsigned char degenerate = 7;
  EXPECT_EQ(t.vface->GetSingleCoupleOnSide(0, 0.05, degenerate), 1);
  EXPECT_EQ(degenerate, 0);
  t.border->GetCouple(3)->SetDegenerate(true);
  EXPECT_EQ(t.vface->GetSingleCoupleOnSide(3, 0.05, degenerate), 1);
  EXPECT_EQ(degenerate, 1);
  EXPECT_EQ(t.vface->GetSingleCoupleOnSide(4, 0.05, degenerate), 0);
}

// Without contour list a virtual face answers as the Part's callers expect of a virtual face
// whose contours were never made; with an empty one, as one whose contours hold nothing.
TEST(KelM2TuvVFaceServices, WithoutContourListOrWithAnEmptyOne) {
  KelM2TuvContourBench t({{0, 0}, {1, 0}});
  unsigned char zero = 0;
  KelM2TuvVFace none(t.b.engine, t.face, &t.unit, 1, zero);
  KelM2TuvVFace empty(t.b.engine, t.face, &t.unit, 1, zero);
  empty.SetContours(new KelM2TuvObjects);
  KelVertex* x0 = t.b.bench.cube.vertices[0];
  KelVertex* x1 = t.b.bench.cube.vertices[1];
  EXPECT_EQ(none.SuppressVEdgeInContours(t.V(1), nullptr, nullptr), 1);
  EXPECT_EQ(empty.SuppressVEdgeInContours(t.V(1), nullptr, nullptr), 0);
  EXPECT_FALSE(none.ReplaceKelVertex(x0, x1));
  EXPECT_TRUE(empty.ReplaceKelVertex(x0, x1));
  unsigned char degenerate = 0;
  EXPECT_EQ(none.GetSingleCoupleOnSide(0, 0.05, degenerate), 0);
  KelM2TuvObjects couples;
  couples.Append(t.V(1));
  unsigned char exact = 0;
  EXPECT_EQ(none.FindCouplesOnSideByVEdges(t.V(1), nullptr, 0, 0, couples, exact), 0);
  EXPECT_EQ(couples.Size(), 1);  // untouched
  EXPECT_EQ(empty.FindCouplesOnSideByVEdges(t.V(1), nullptr, 0, 0, couples, exact), 0);
  EXPECT_EQ(couples.Size(), 0);
  KelM2TuvVContour* found = t.contour;
  EXPECT_EQ(none.SearchForConfusedVEdge(t.face, found), nullptr);
  EXPECT_EQ(found, t.contour);  // untouched
  EXPECT_EQ(empty.SearchForConfusedVEdge(t.face, found), nullptr);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(empty.SearchForConfusedVEdgeWithVFace(&none, found), nullptr);
  EXPECT_EQ(empty.SearchForConfusedVEdgeWithVFace(nullptr, found), nullptr);
  EXPECT_FALSE(none.OwnsKelFace(t.b.bench.cube.faces[0]));
  none.SetContoursSharpness();
}

TEST(KelM2TuvVFaceServices, TheHostFacesAndVerticesOfItsContours) {
  TwoContours t;
  KelFace* face = t.b.bench.cube.faces[2];
  EXPECT_FALSE(t.vface->OwnsKelFace(face));
  EXPECT_FALSE(t.vface->OwnsKelFace(nullptr));  // the contours without host face own no null face
  t.second->SetKelFace(face);
  EXPECT_TRUE(t.vface->OwnsKelFace(face));

  KelVertex* x1 = t.b.bench.cube.vertices[1];
  KelVertex* x6 = t.b.bench.cube.vertices[6];
  t.V(1)->AssignV0(t.b.bench.cube.vertices[0]);
  t.V(1)->AssignV1(x1);
  t.V(2)->AssignV0(x1);
  t.V(2)->AssignV1(t.b.bench.cube.vertices[2]);
  t.own->AssignV0(t.b.bench.cube.vertices[3]);
  t.own->AssignV1(x1);
  EXPECT_TRUE(t.vface->ReplaceKelVertex(x1, x6));
  EXPECT_EQ(t.V(1)->GetEndKelVertex(), x6);
  EXPECT_EQ(t.V(2)->GetStartKelVertex(), x6);
  EXPECT_EQ(t.own->GetEndKelVertex(), x6);
}

// Each border answers for its couple of the side; one one-sided answer marks the search as
// not exact, and nothing here clears the mark.
TEST(KelM2TuvVFaceServices, TheCouplesOfASideBetweenTwoVEdges) {
  TwoContours t;
  auto* third = new KelM2TuvVContour(t.vface, nullptr);
  t.vface->GetContours()->Append(third);
  KelM2TuvBorder* first = third->MakeBorder();
  KelM2TuvObjects couples;
  couples.Append(t.V(1));
  unsigned char exact = 0;
  EXPECT_EQ(t.vface->FindCouplesOnSideByVEdges(nullptr, nullptr, 0, 0, couples, exact), 2);
  ASSERT_EQ(couples.Size(), 2);
  EXPECT_EQ(couples[1], t.border->GetCouple(0));
  EXPECT_EQ(couples[2], first->GetCouple(0));
  EXPECT_EQ(exact, 0);
  // V1 continues into V2 at the start of the first border's couple; nothing matches at its end.
  first->GetCouple(0)->SetW1(t.V(2));
  first->GetCouple(0)->SetW2(t.V(1));
  EXPECT_EQ(t.vface->FindCouplesOnSideByVEdges(t.V(1), nullptr, 0, 0, couples, exact), 2);
  EXPECT_EQ(couples[2], first->GetCouple(0));
  EXPECT_EQ(exact, 1);
  EXPECT_EQ(t.vface->FindCouplesOnSideByVEdges(nullptr, nullptr, 0, 0, couples, exact), 1);
  EXPECT_EQ(exact, 1);
}

TEST(KelM2TuvVFaceServices, TheMergeMatrixPrint) {
  KelM2TuvContourBench t({{0, 0}, {1, 0}});
  int row0[2] = {0, 1};
  int* matrix[2] = {row0, nullptr};
  KelM2TuvTraceCapture capture;
  t.vface->tracematrix(matrix, 2, 0);
  t.vface->tracematrix(nullptr, 2, 1);
  t.vface->tracematrix(matrix, 0, 1);
  EXPECT_EQ(capture.out, "");
  t.vface->tracematrix(matrix, 2, 1);
  EXPECT_EQ(capture.out,
            "tracematrix : PAS_DE_CRLF_MAIS_CR_SEUL 1\r"
            "tracematrix : jVC =  1| +1  ?\r"
            "tracematrix : jVC =  0|  .  ?\r"
            "tracematrix : nVC =  2|  0  1\r");
  capture.Clear();
  t.vface->tracematrix(matrix, 2, 1);
  EXPECT_EQ(capture.out.find("PAS_DE_CRLF"), std::string::npos);
}

}  // namespace
