#include <gtest/gtest.h>

#include <memory>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelVertex.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvVertex.h"
#include "KelRef.h"

namespace {

TEST(KelM2TuvVertex, KeepsItsPointAndItsTolerance) {
  KelM2TuvEngine engine;
  KelM2TuvVertex vertex(&engine, nullptr, 41);
  EXPECT_EQ(engine.Find(41), &vertex);
  EXPECT_EQ(vertex.GetM2TuvObjectTp(), KelM2TuvTypeMVX);
  EXPECT_FALSE(vertex.HasVertexTolerance());
  EXPECT_DOUBLE_EQ(vertex.GetVertexTolerance(), 0.0);
  EXPECT_LT(vertex.GetPoint().SquareDistanceTo(KelMathPoint()), 1e-300);
  vertex.SetPoint({1.5, -2.0, 3.0});
  EXPECT_LT(vertex.GetPoint().SquareDistanceTo({1.5, -2.0, 3.0}), 1e-24);
  // A tolerance of 0 is a tolerance given.
  vertex.SetVertexTolerance(0.0);
  EXPECT_TRUE(vertex.HasVertexTolerance());
  vertex.SetVertexTolerance(0.25);
  EXPECT_DOUBLE_EQ(vertex.GetVertexTolerance(), 0.25);
}

// One M vertex, one host vertex: a second one offered is refused, a replacement is not.
TEST(KelM2TuvVertex, AcceptsOneHostVertexOnly) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelBody* body = KelBody::Create(factory.Get());
  KelVertex* first = body->CreateVertex();
  KelVertex* second = body->CreateVertex();
  KelM2TuvVertex vertex(nullptr, nullptr, 0);
  vertex.CheckVertex(first);
  vertex.CheckVertex(first);
  EXPECT_EQ(vertex.GetVertex(), first);
  KelError* error = GevTkCompatCtx([&] { vertex.CheckVertex(second); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsA("KelM2TuvInternalError"));
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  EXPECT_EQ(vertex.GetVertex(), first);
  vertex.ReplaceVertex(second);
  EXPECT_EQ(vertex.GetVertex(), second);
}

// M vertices brought onto one point share one host vertex: the one either makes, accepts or is
// given is the other's too, also after one of them is gone; two already holding different host
// vertices are not brought together.
TEST(KelM2TuvVertex, VerticesBroughtTogetherShareOneHostVertex) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelBody* body = KelBody::Create(factory.Get());
  KelVertex* first = body->CreateVertex();
  KelVertex* second = body->CreateVertex();
  KelM2TuvVertex a(nullptr, nullptr, 0), b(nullptr, nullptr, 0);
  auto c = std::make_unique<KelM2TuvVertex>(nullptr, nullptr, 0);
  EXPECT_FALSE(a.SharesHostVertexWith(&b));
  EXPECT_TRUE(a.ShareHostVertexWith(&b));
  EXPECT_TRUE(b.SharesHostVertexWith(&a));
  EXPECT_EQ(a.GetVertexIfAny(), nullptr);
  b.CheckVertex(first);
  EXPECT_EQ(a.GetVertex(), first);
  a.CheckVertex(first);
  // A third joins with the host vertex it already holds only when it is the same.
  c->CheckVertex(second);
  EXPECT_FALSE(c->ShareHostVertexWith(&a));
  EXPECT_FALSE(c->SharesHostVertexWith(&a));
  KelError* error = GevTkCompatCtx([&] { b.CheckVertex(second); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  c->ReplaceVertex(first);
  EXPECT_TRUE(c->ShareHostVertexWith(&a));
  // A merge of host vertices moves them all.
  c->ReplaceVertex(second);
  EXPECT_EQ(a.GetVertex(), second);
  EXPECT_EQ(b.GetVertex(), second);
  c.reset();
  EXPECT_EQ(a.GetVertex(), second);
  KelListPtrKelCell cells;
  b.GetResultingCells(cells);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1], static_cast<KelCell*>(second));
}

// The host hands the memory of a vertex that a merge removed to the next vertex it makes: the
// host vertex an M vertex makes is alive, whatever the cell merger listed at its address.
TEST(KelM2TuvVertex, TheHostVertexItMakesIsNeverTakenForADeadOne) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelBody* body = KelBody::Create(factory.Get());
  KelM2TuvEngine engine;
  engine.SetWorkingBody(body);
  KelM2TuvCellMerger* merger = engine.GetOrMakeCellMerger();
  KelVertex* gone = body->CreateVertex();
  merger->AddDeletedVertexByMerge(gone);
  factory->Remove(gone);
  KelM2TuvVertex vertex(&engine, nullptr, 0);
  KelVertex* made = vertex.GetVertex();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(merger->IsDeletedOrMergeDeletedVertex(made));
  EXPECT_FALSE(merger->IsDeletedVertex(made));
}

}  // namespace
