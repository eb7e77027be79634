#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"

namespace {

// One M face on one patch of the plane z = 0, after an idle transfer (the engine has its
// table of degenerate statuses), and one contour of its virtual face. The face's first loop
// is its outer loop; a strip of two v-edges, (0,0) to (1,0) and back from (1,gap) to (0,gap),
// may be put in it or in a second, inner loop.
struct Degen {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* outer = b.Loop(face);
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvVContour* contour = new KelM2TuvVContour(vface, nullptr);
  std::vector<KelM2TuvVEdge*> strip;

  Degen() {
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
  }
  ~Degen() { delete vface; }

  KelM2TuvVEdge* Piece(KelM2TuvLoop* loop, const KelSurParam& a, const KelSurParam& c) {
    KelM2TuvEdge* edge = b.Edge({a, c});
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
    KelM2TuvPatchSideRecord& record = vedge->GetLink(0)->records[0];
    const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
    record.SetPP0(KelM2TuvPatchParam(patch.get(), a, inside), 4);
    record.SetPP1(KelM2TuvPatchParam(patch.get(), c, inside), 4);
    record.SetPCurve(KelM2TuvHostCellsBench::PLineOf(vedge));
    return vedge;
  }
  void Strip(double gap, bool inner) {
    KelM2TuvLoop* loop = outer;
    if (inner) {
      Piece(outer, {-1, -1}, {2, -1});
      loop = b.Loop(face);
    }
    strip = {Piece(loop, {0, 0}, {1, 0}), Piece(loop, {1, gap}, {0, gap})};
    for (KelM2TuvVEdge* vedge : strip) contour->InsertVEdge(vedge, 0);
  }
  // The whole patch's four couples, those on the sides listed degenerate.
  KelM2TuvBorder* Border(const std::vector<int>& degenerate) {
    KelM2TuvBorder* border = contour->MakeBorder();
    for (int slot = 0; slot < border->GetCount(); ++slot)
      for (int side : degenerate)
        if (border->GetCouple(slot)->GetSide() == side) border->GetCouple(slot)->SetDegenerate(true);
    return border;
  }
  // Every v-edge of the strip in a second M face too.
  void ShareWith(KelM2TuvFace* other) {
    for (KelM2TuvVEdge* vedge : strip) vedge->AllocateAChain(other);
  }
};

TEST(KelM2TuvVContourDegen, TheShapesOfADegenerateContour) {
  struct Case {
    const char* name;
    std::function<void(Degen&)> make;
    M2TuvVCDegenStatus_t status;
    bool matched;
  };
  const Case cases[] = {
      {"a hole of two v-edges, KelM2TuvVCDegenHole 2",
       [](Degen& t) {
         KelM2TuvVars::KelM2TuvVCDegenHole = 2;
         t.Strip(1e-4, true);
       },
       M2TuvVCDegenStatus_NotDegen, false},
      {"the same without the hole rule: a strip", [](Degen& t) { t.Strip(1e-4, true); },
       M2TuvVCDegenStatus_Degen2VE, true},
      {"a strip too wide for its tolerance", [](Degen& t) { t.Strip(0.1, false); }, M2TuvVCDegenStatus_NotDegen,
       true},
      {"two couples on sides 0 and 2", [](Degen& t) { t.Border({1, 3}); }, M2TuvVCDegenStatus_Degen2CO, true},
      {"two couples on sides 0 and 1", [](Degen& t) { t.Border({2, 3}); }, M2TuvVCDegenStatus_NotDegen, false},
      {"one inside v-edge against one couple, KelM2TuvIncidentDegen 2",
       [](Degen& t) {
         KelM2TuvBorder* border = t.Border({});
         while (border->GetCount() > 1) border->RemoveCouple(1);
         t.contour->InsertVEdge(t.Piece(t.outer, {0.2, 0.5}, {0.8, 0.5}), 0);
       },
       M2TuvVCDegenStatus_NotDegen, false},
      {"the same, KelM2TuvIncidentDegen 1",
       [](Degen& t) {
         KelM2TuvVars::KelM2TuvIncidentDegen = 1;
         KelM2TuvBorder* border = t.Border({});
         while (border->GetCount() > 1) border->RemoveCouple(1);
         t.contour->InsertVEdge(t.Piece(t.outer, {0.2, 0.5}, {0.8, 0.5}), 0);
       },
       M2TuvVCDegenStatus_DegenVECO, true},
      {"no v-edge, all couples degenerate", [](Degen& t) { t.Border({0, 1, 2, 3}); }, M2TuvVCDegenStatus_DegenNOVE,
       true},
      {"KelM2TuvVCDegenNotDegen 1",
       [](Degen& t) {
         KelM2TuvVars::KelM2TuvVCDegenNotDegen = 1;
         t.Border({1, 3});
       },
       M2TuvVCDegenStatus_NotDegen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVars::CreateVars();
    Degen t;
    c.make(t);
    EXPECT_EQ(t.contour->ComputeDegenStatus(), c.matched);
    EXPECT_EQ(t.contour->GetDegenStatus(), c.status);
    M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
    EXPECT_EQ(t.contour->GetDegenStatus(status), c.status != M2TuvVCDegenStatus_NotDegen);
    EXPECT_EQ(status, c.status);
    KelM2TuvVars::KelM2TuvVCDegenHole = 1;
    KelM2TuvVars::KelM2TuvIncidentDegen = 2;
    KelM2TuvVars::KelM2TuvVCDegenNotDegen = 0;
  }
}

// The pair that carries the shape: the strip's two v-edges, the couples' own v-edges (none
// made yet), nothing for the statuses without v-edges.
TEST(KelM2TuvVContourDegen, ThePairOfAShape) {
  Degen t;
  t.Strip(1e-4, false);
  KelM2TuvVEdge* pair[2] = {t.strip[1], t.strip[0]};
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen2VE, nullptr));
  EXPECT_TRUE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen2VE, pair));
  EXPECT_EQ(pair[0], t.strip[0]);
  EXPECT_EQ(pair[1], t.strip[1]);
  EXPECT_TRUE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_NotDegen, pair));
  EXPECT_EQ(pair[0], nullptr);
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_NotComputed, pair));
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen3VE, pair));
  EXPECT_EQ(ThrownKey([&] { t.contour->GetVCTVEdgesDegenStatus(static_cast<M2TuvVCDegenStatus_t>(7), pair); }),
            "MiscErrorERR_300");
}

// Outside a Pim import the tolerance is the factory's resolution (1e-3) times 2, or times 1
// for a contour of an inner loop unless all its v-edges run between its face and one same
// other face: a strip 1.5e-3 wide is degenerate at 2e-3 only.
TEST(KelM2TuvVContourDegen, TheToleranceIsTheResolutionTimesTwoOrOne) {
  ASSERT_EQ(KelM2TuvHostCellsBench().engine->IsPimImport(), 0);
  const struct {
    const char* name;
    bool inner;
    int sharing;  // 0 none, 1 one other face, 2 two other faces
    M2TuvVCDegenStatus_t status;
  } cases[] = {
      {"outer loop", false, 0, M2TuvVCDegenStatus_Degen2VE},
      {"inner loop", true, 0, M2TuvVCDegenStatus_NotDegen},
      {"inner loop shared with one same other face", true, 1, M2TuvVCDegenStatus_Degen2VE},
      {"inner loop shared with two other faces", true, 2, M2TuvVCDegenStatus_NotDegen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Degen t;
    ASSERT_DOUBLE_EQ(t.b.factory->GetResolution(0), 1e-3);
    t.Strip(1.5e-3, c.inner);
    if (c.sharing == 1) t.ShareWith(t.b.Face());
    if (c.sharing == 2) {
      t.strip[0]->AllocateAChain(t.b.Face());
      t.strip[1]->AllocateAChain(t.b.Face());
    }
    EXPECT_TRUE(t.contour->ComputeDegenStatus());
    EXPECT_EQ(t.contour->GetDegenStatus(), c.status);
    KelM2TuvLoop* loop = nullptr;
    EXPECT_EQ(t.contour->IsOnInternalLoop(loop), c.inner);
    EXPECT_EQ(loop != nullptr, c.inner);
  }
}

TEST(KelM2TuvVContourDegen, AStatusThatCannotBeIsAFaultOfTheModule) {
  Degen t;
  t.Border({1, 3});
  M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
  EXPECT_TRUE(t.contour->GetDegenStatus(status));  // computed on demand
  EXPECT_EQ(status, M2TuvVCDegenStatus_Degen2CO);
  t.contour->VCSetDegenerated(static_cast<M2TuvVCDegenStatus_t>(7));
  EXPECT_EQ(ThrownKey([&] { t.contour->GetDegenStatus(status); }), "MiscErrorERR_300");
  t.contour->RecomputeDegenStatus();
  EXPECT_EQ(t.contour->GetDegenStatus(), M2TuvVCDegenStatus_Degen2CO);
  t.contour->VCSetDegenerated(M2TuvVCDegenStatus_NotDegen);
  EXPECT_FALSE(t.contour->GetDegenStatus(status));
}

}  // namespace
