#include <gtest/gtest.h>

#include "KelM2TuvContourBench.h"
#include "KelM2TuvExtremityPair.h"
#include "KelNullTrap.h"

namespace {

const std::vector<KelSurParam> kSquare = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}};

// The square's v-edges chained round, the last one's next being the first.
void CloseSquare(KelM2TuvContourBench& t) {
  t.V(t.Size())->SetChainNext(t.V(1), t.face);
  t.V(1)->SetChainPrev(t.V(t.Size()), t.face);
}

// The ends of an open contour are placed on the patch border towards the loop's neighbours on
// the next patches: a contour whose loop has none cannot place them, and keeps the border it
// had without extremities.
TEST(KelM2TuvVContourBorder, AnOpenContourNeedsTheBorderParametersOfItsEnds) {
  KelM2TuvContourBench t({{0, 0.5}, {0.5, 0.5}, {1, 0.5}});
  KelM2TuvBorder* whole = t.contour->MakeBorder();
  ASSERT_NE(whole, nullptr);
  t.Fill();
  ASSERT_FALSE(t.contour->IsClosed());
  EXPECT_EQ(ThrownKey([&] { t.contour->MakeBorder(); }), "KelSysFatalError");
  EXPECT_EQ(t.contour->GetBorderObject(), whole);
  EXPECT_EQ(t.contour->GetExtremityPair(), nullptr);
  KelM2TuvVEdge* last = t.V(1);
  KelM2TuvVEdge* first = t.V(1);
  KelM2TuvPatchParam end, start;
  EXPECT_EQ(ThrownKey([&] { t.contour->ComputeExtremities(last, end, first, start); }), "KelSysFatalError");
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(first, nullptr);
}

// A closed or empty contour has no extremities: nothing is computed, nothing is made.
TEST(KelM2TuvVContourBorder, AClosedContourHasNoExtremities) {
  KelM2TuvContourBench t(kSquare);
  KelM2TuvVEdge* last = t.V(1);
  KelM2TuvVEdge* first = t.V(1);
  KelM2TuvPatchParam end, start;
  t.contour->ComputeExtremities(last, end, first, start);
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(first, nullptr);
  t.Fill();
  CloseSquare(t);
  t.contour->MakeExtremities();
  EXPECT_EQ(t.contour->GetExtremityPair(), nullptr);
  t.contour->ComputeExtremities(last, end, first, start);
  EXPECT_EQ(last, nullptr);
}

TEST(KelM2TuvVContourBorder, AppendingToAContourWithoutBorderChangesNothing) {
  KelM2TuvContourBench t(kSquare);
  auto* other = new KelM2TuvVContour(t.vface, nullptr);
  t.vface->GetContours()->Append(other);
  for (int i = 1; i <= t.Size(); ++i) other->InsertVEdge(t.V(i), 0);
  CloseSquare(t);
  t.contour->AppendContour(other);
  EXPECT_EQ(t.contour->GetVEdges()->Size(), 0);
  EXPECT_EQ(t.contour->GetBorderObject(), nullptr);
  EXPECT_EQ(other->GetVEdges()->Size(), t.Size());
  EXPECT_EQ(other->GetExtremityPair(), nullptr);  // closed: it has none
  KelError* error = GevTkCompatCtx([&] { t.contour->AppendContour(nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
}

// Merging an open contour reads its ends on the patch border first: when they cannot be
// placed, the merge fails before it changes the contour.
TEST(KelM2TuvVContourBorder, AppendingAnOpenContourNeedsItsEnds) {
  KelM2TuvContourBench t({{0, 0.5}, {0.5, 0.5}, {1, 0.5}});
  KelM2TuvBorder* whole = t.contour->MakeBorder();
  ASSERT_NE(whole, nullptr);
  auto* other = new KelM2TuvVContour(t.vface, nullptr);
  t.vface->GetContours()->Append(other);
  for (int i = 1; i <= t.Size(); ++i) other->InsertVEdge(t.V(i), 0);
  EXPECT_EQ(ThrownKey([&] { t.contour->AppendContour(other); }), "KelSysFatalError");
  EXPECT_EQ(t.contour->GetVEdges()->Size(), 0);
  EXPECT_EQ(t.contour->GetBorderObject(), whole);
  EXPECT_EQ(whole->GetCount(), 4);
}

}  // namespace
