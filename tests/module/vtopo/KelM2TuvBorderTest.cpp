#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNurbsGridFixture.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

struct UnitPatch {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelSurLimits limits{0, 1, 0, 1};
  KelM2TuvPatch patch{nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr};
  KelM2TuvPatchParam At(double u, double v) { return KelM2TuvPatchParam(&patch, {u, v}); }
  KelM2TuvCouple* Couple(int side, double u0, double v0, double u1, double v1) {
    return new KelM2TuvCouple(nullptr, side, nullptr, At(u0, v0), nullptr, At(u1, v1));
  }
};

KelM2TuvVEdge* NewVEdge() { return new KelM2TuvVEdge(nullptr, nullptr, 1, nullptr); }

// The sides of the couples in slot order, as letters.
std::string Sides(const KelM2TuvBorder& border) {
  std::string s;
  for (int i = 0; i < border.GetCount(); ++i) s += "DRUL?"[std::min(4, std::max(0, border.GetCouple(i)->GetSide()))];
  return s;
}

}  // namespace

TEST(KelM2TuvBorder, FourCouplesBetweenTheCornersOfAPatch) {
  UnitPatch p;
  KelM2TuvBorder border(nullptr, nullptr);
  EXPECT_EQ(border.BuildCouplesOnPatch(nullptr), 1);
  EXPECT_EQ(border.GetCount(), 0);
  ASSERT_EQ(border.BuildCouplesOnPatch(&p.patch), 0);
  EXPECT_EQ(Sides(border), "DRUL");
  const double ends[4][4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    KelM2TuvCouple* c = border.GetCouple(i);
    EXPECT_DOUBLE_EQ(c->GetPP0().GetSurParamRaw().GetParamU(), ends[i][0]) << i;
    EXPECT_DOUBLE_EQ(c->GetPP0().GetSurParamRaw().GetParamV(), ends[i][1]) << i;
    EXPECT_DOUBLE_EQ(c->GetPP1().GetSurParamRaw().GetParamU(), ends[i][2]) << i;
    EXPECT_DOUBLE_EQ(c->GetPP1().GetSurParamRaw().GetParamV(), ends[i][3]) << i;
    EXPECT_EQ(c->GetW1(), nullptr);
    EXPECT_EQ(c->GetW2(), nullptr);
    EXPECT_FALSE(c->IsDegenerate() || c->IsW1() || c->IsW2()) << i;
    EXPECT_TRUE(c->IsAtStartCorner() && c->IsAtEndCorner()) << i;
  }
  EXPECT_EQ(border.FindNextCoupleOnSide(0, 0), 1);
  EXPECT_EQ(border.FindNextCoupleOnSide(2, 1), 3);
  EXPECT_EQ(border.FindNextCoupleOnSide(0, 1), 0);
  EXPECT_EQ(border.FindNextCoupleOnSide(0, 4), 0);
  EXPECT_EQ(ThrownKey([&] { border.FindNextCoupleOnSide(0, -1); }), "MiscErrorERR_300");
  EXPECT_FALSE(border.HasDegenerateCouple());
  EXPECT_FALSE(border.AreAllCouplesDegenerate());
  EXPECT_TRUE(KelM2TuvBorder(nullptr, nullptr).AreAllCouplesDegenerate());
  EXPECT_TRUE(border.IsIncludingParams(p.At(1, 0.5), p.At(0.5, 0)));
  EXPECT_FALSE(border.IsIncludingParams(p.At(0.5, 0), p.At(1, 0.5)));
  KelM2TuvObjects onSide;
  EXPECT_EQ(border.AppendCouplesOnSide(1, onSide), 1);
  EXPECT_EQ(onSide[1], border.GetCouple(1));
}

TEST(KelM2TuvBorder, ADegeneratedSideGivesADegenerateCoupleAndFlagsItsNeighbours) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch sphere(nullptr, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0, 0, nullptr);
  ASSERT_TRUE(sphere.IsSideDegenerated(2));
  KelM2TuvBorder border(nullptr, nullptr);
  ASSERT_EQ(border.BuildCouplesOnPatch(&sphere), 0);
  // Side 0 is the other pole: both D and U are degenerate, so R and L get both flags.
  const struct {
    bool dg, w1, w2;
  } expected[] = {{true, true, true}, {false, true, true}, {true, true, true}, {false, true, true}};
  for (int i = 0; i < 4; ++i) {
    KelM2TuvCouple* c = border.GetCouple(i);
    EXPECT_EQ(c->IsDegenerate(), expected[i].dg) << i;
    EXPECT_EQ(c->IsW1(), expected[i].w1) << i;
    EXPECT_EQ(c->IsW2(), expected[i].w2) << i;
  }
  EXPECT_TRUE(border.HasDegenerateCouple());
}

// Only side 2 pinched (a fan whose whole v = 1 goes to one point): R gets "w2", L gets "w1".
TEST(KelM2TuvBorder, OnlySideUDegeneratedFlagsRAndL) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelNurbsGrid fan(factory.factory, 1, 1, [](double u, double v) { return KelMathPoint(u * (1 - v), v, 0); });
  KelM2TuvPatch cone(nullptr, fan.pieces[1], 0, 0, nullptr);
  ASSERT_TRUE(cone.IsSideDegenerated(2));
  ASSERT_FALSE(cone.IsSideDegenerated(0));
  KelM2TuvBorder border(nullptr, nullptr);
  ASSERT_EQ(border.BuildCouplesOnPatch(&cone), 0);
  EXPECT_FALSE(border.GetCouple(0)->IsDegenerate());
  EXPECT_FALSE(border.GetCouple(0)->IsW1() || border.GetCouple(0)->IsW2());
  EXPECT_TRUE(border.GetCouple(1)->IsW2());
  EXPECT_FALSE(border.GetCouple(1)->IsW1());
  EXPECT_TRUE(border.GetCouple(2)->IsDegenerate());
  EXPECT_TRUE(border.GetCouple(3)->IsW1());
  EXPECT_FALSE(border.GetCouple(3)->IsW2());
}

TEST(KelM2TuvBorder, QueriesThroughTheCouplesVEdges) {
  UnitPatch p;
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  KelM2TuvVEdge *own = NewVEdge(), *w1 = NewVEdge();
  border.GetCouple(1)->SetEdge(own);
  border.GetCouple(1)->SetW1(w1);
  int slot = -1;
  EXPECT_TRUE(border.FindCoupleOfEdge(own, slot));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(border.GetSideOfEdge(own), 1);
  EXPECT_EQ(border.GetSideOfEdge(w1), 4);
  KelM2TuvVEdge *a = nullptr, *b = w1;
  border.GetCoupleVEdgesOfEdge(own, a, b);
  EXPECT_EQ(a, w1);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(ThrownKey([&] { border.GetCoupleVEdges(4, a, b); }), "MiscErrorERR_300");
  KelM2TuvVEdge* next = nullptr;
  EXPECT_EQ(border.NextNonDegenerateEdge(1, next), 2);
  EXPECT_EQ(next, own);
  EXPECT_EQ(border.NextBorderEdge(1, next), 2);
  EXPECT_EQ(border.NextBorderEdge(4, next), 0);
  EXPECT_EQ(border.NextNonDegenerateEdge(4, next), 0);
  KelM2TuvVEdge* edges[4] = {};
  int extremities[4] = {};
  EXPECT_EQ(border.GetAdjEdgesVC(w1, 0, edges, extremities, nullptr, nullptr), -1000);
  // Without a contour the own v-edge of the couple that w1 reaches is the one solution.
  auto* vface = reinterpret_cast<KelM2TuvVFace*>(&p.patch);  // only tested against null
  EXPECT_EQ(border.GetAdjEdgesVC(w1, 0, edges, extremities, vface, nullptr), 1);
  EXPECT_EQ(edges[0], own);
  EXPECT_EQ(extremities[0], 10);
  EXPECT_EQ(border.GetEdgeAtCorner(1, 2), own);
  EXPECT_EQ(border.GetEdgeAtCorner(0, 2), nullptr);
  w1->Release();
}

TEST(KelM2TuvBorder, InsertingGrowsTheArrayAndKeepsTheOrder) {
  UnitPatch p;
  KelM2TuvBorder fresh(nullptr, nullptr);
  fresh.InsertCoupleAfter(-1, p.Couple(0, 0, 0, 1, 0));
  EXPECT_EQ(fresh.GetCount(), 1);
  EXPECT_GE(fresh.GetCapacity(), 1);
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  ASSERT_EQ(border.GetCapacity(), 4);
  border.InsertCoupleAfter(1, p.Couple(4, 0.5, 0.5, 0.6, 0.6));
  EXPECT_EQ(border.GetCapacity(), 8);
  EXPECT_EQ(Sides(border), "DR?UL");
  border.InsertCoupleAfter(-1, p.Couple(4, 0.5, 0.5, 0.6, 0.6));
  EXPECT_EQ(Sides(border), "?DR?UL");
}

TEST(KelM2TuvBorder, RemovingCouples) {
  UnitPatch p;
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  border.RemoveCouple(3);
  EXPECT_EQ(Sides(border), "DRU");
  int count;
  EXPECT_EQ(border.GetCouples(count)[3], nullptr);
  border.RemoveCouple(0);
  EXPECT_EQ(Sides(border), "RU");
  EXPECT_EQ(ThrownKey([&] { border.RemoveCouple(2); }), "MiscErrorERR_300");
  KelM2TuvBorder other(nullptr, nullptr);
  other.BuildCouplesOnPatch(&p.patch);
  EXPECT_EQ(other.RemoveCouplesBetween(0, 3), 2);
  EXPECT_EQ(Sides(other), "DL");
}

TEST(KelM2TuvBorder, SplitCoupleAtAPointInsideOnly) {
  UnitPatch p;
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  EXPECT_FALSE(border.SplitCoupleAt(p.At(1, 0)));
  EXPECT_EQ(Sides(border), "DRUL");
  EXPECT_DOUBLE_EQ(border.GetCouple(0)->GetPP1().GetSurParamRaw().GetParamU(), 1);
  EXPECT_TRUE(border.SplitCoupleAt(p.At(0.5, 0)));
  EXPECT_EQ(Sides(border), "DDRUL");
  EXPECT_DOUBLE_EQ(border.GetCouple(0)->GetPP1().GetSurParamRaw().GetParamU(), 0.5);
  EXPECT_DOUBLE_EQ(border.GetCouple(1)->GetPP0().GetSurParamRaw().GetParamU(), 0.5);
}

TEST(KelM2TuvBorder, SplitCouplesBetweenFitsAChain) {
  UnitPatch p;
  KelM2TuvVEdge *first = NewVEdge(), *last = NewVEdge();
  {  // On one couple: cut in two around the chain.
    KelM2TuvBorder border(nullptr, nullptr);
    border.BuildCouplesOnPatch(&p.patch);
    border.SplitCouplesBetween(last, p.At(0.7, 0), first, p.At(0.3, 0));
    ASSERT_EQ(Sides(border), "DDRUL");
    EXPECT_DOUBLE_EQ(border.GetCouple(0)->GetPP1().GetSurParamRaw().GetParamU(), 0.3);
    EXPECT_EQ(border.GetCouple(0)->GetW2(), first);
    EXPECT_DOUBLE_EQ(border.GetCouple(1)->GetPP0().GetSurParamRaw().GetParamU(), 0.7);
    EXPECT_EQ(border.GetCouple(1)->GetW1(), last);
  }
  {  // On two couples: those between them go.
    KelM2TuvBorder border(nullptr, nullptr);
    border.BuildCouplesOnPatch(&p.patch);
    border.SplitCouplesBetween(last, p.At(0.5, 1), first, p.At(0.5, 0));
    ASSERT_EQ(Sides(border), "DUL");
    EXPECT_EQ(border.GetCouple(0)->GetW2(), first);
    EXPECT_EQ(border.GetCouple(1)->GetW1(), last);
  }
  {  // Wrapped: the chain starts on L and ends on R, across slot 0.
    KelM2TuvBorder border(nullptr, nullptr);
    border.BuildCouplesOnPatch(&p.patch);
    border.SplitCouplesBetween(last, p.At(1, 0.5), first, p.At(0, 0.5));
    ASSERT_EQ(Sides(border), "RUL");
    EXPECT_DOUBLE_EQ(border.GetCouple(0)->GetPP0().GetSurParamRaw().GetParamV(), 0.5);
    EXPECT_EQ(border.GetCouple(0)->GetW1(), last);
    EXPECT_DOUBLE_EQ(border.GetCouple(2)->GetPP1().GetSurParamRaw().GetParamV(), 0.5);
    EXPECT_EQ(border.GetCouple(2)->GetW2(), first);
  }
  {  // A start on no couple is said on the error channel, and nothing changes.
    KelM2TuvTraceCapture capture;
    KelM2TuvBorder border(nullptr, nullptr);
    border.BuildCouplesOnPatch(&p.patch);
    border.SplitCouplesBetween(last, p.At(1, 0.5), first, p.At(0.5, 0.5));
    EXPECT_EQ(Sides(border), "DRUL");
    EXPECT_NE(capture.err.find("SplitCouplesBetween : error"), std::string::npos) << capture.err;
  }
  first->Release();
  last->Release();
}

TEST(KelM2TuvBorder, AWrappedSurfaceSkipPutsItsDegenerateCoupleAtSlotZero) {
  UnitPatch p;
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  KelListPtrKelM2TuvSurfaceSkip skips;
  // From the middle of L to the middle of D: across the lower left corner.
  skips.Append(new KelM2TuvSurfaceSkip(KelM2TuvPatchParam(&p.patch, {0, 0.5}, KelM2TuvPatchPosition::GivenSides),
                                       KelM2TuvPatchParam(&p.patch, {0.5, 0}, KelM2TuvPatchPosition::GivenSides), 0));
  border.InsertSurfaceSkips(skips);
  ASSERT_EQ(border.GetCount(), 5);
  EXPECT_TRUE(border.GetCouple(0)->IsDegenerate());
  EXPECT_DOUBLE_EQ(border.GetCouple(0)->GetPP0().GetSurParamRaw().GetParamV(), 0.5);
  EXPECT_DOUBLE_EQ(border.GetCouple(1)->GetPP0().GetSurParamRaw().GetParamU(), 0.5);
  EXPECT_TRUE(border.GetCouple(1)->IsW1());
  EXPECT_TRUE(border.GetCouple(4)->IsW2());
  EXPECT_DOUBLE_EQ(border.GetCouple(4)->GetPP1().GetSurParamRaw().GetParamV(), 0.5);
}

TEST(KelM2TuvBorder, SuppressingACoupleBetweenTwoCornersOnlyReports) {
  UnitPatch p;
  KelM2TuvTraceCapture capture;
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&p.patch);
  EXPECT_EQ(border.SuppressCouple(border.GetCouple(2), 5), 4);
  EXPECT_NE(capture.err.find("unable_to_suppress_couple"), std::string::npos) << capture.err;
  EXPECT_NE(capture.err.find(" on_side U"), std::string::npos) << capture.err;
}

namespace {
// A border of four couples whose first couple starts at a v-edge (w1) and ends at none.
struct MergeCase {
  UnitPatch p;
  KelM2TuvVEdge* w = NewVEdge();
  KelM2TuvBorder border{nullptr, nullptr};
  MergeCase() {
    border.BuildCouplesOnPatch(&p.patch);
  }
  ~MergeCase() { w->Release(); }
};
}  // namespace

TEST(KelM2TuvBorder, TryToRemoveMergesAtAnyLevelUnderThree) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  MergeCase m;
  m.border.GetCouple(1)->SetW1(m.w);
  EXPECT_EQ(m.border.TryToRemove(1, 2, 1), 3);
  EXPECT_EQ(Sides(m.border), "DUL");
  EXPECT_EQ(m.border.GetCouple(1)->GetW1(), m.w);
}

TEST(KelM2TuvBorder, TryToRemoveAcceptsOnlyFromTheSwitchLevel) {
  MergeCase m;
  m.border.GetCouple(1)->SetW1(m.w);
  EXPECT_EQ(ThrownKey([&] { m.border.TryToRemove(1, 2, 1); }), "MiscErrorERR_300");
  EXPECT_EQ(m.border.GetCount(), 4);
  EXPECT_EQ(m.border.TryToRemove(1, 2, 5), 3);
}

// The last slot and slot 0 are neighbours: slot 0 comes after the last one.
TEST(KelM2TuvBorder, TryToRemoveTreatsTheLastSlotAndSlotZeroAsNeighbours) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  KelM2TuvTraceCapture capture;
  MergeCase m;
  m.border.GetCouple(3)->SetW1(m.w);
  EXPECT_EQ(m.border.TryToRemove(3, 0, 1), 3);  // L merged into D: D takes L's w1
  EXPECT_EQ(m.border.GetCouple(0)->GetW1(), m.w);
  MergeCase refused;
  refused.border.GetCouple(3)->SetW2(refused.w);  // L ends at a v-edge: no merge forward
  EXPECT_EQ(refused.border.TryToRemove(3, 0, 1), 4);
  EXPECT_NE(capture.err.find("::TryToRemove failed : error"), std::string::npos);
  // Slot 3 comes before slot 0: D, which ends at a v-edge, merges into L, which takes D's w2.
  MergeCase back;
  back.border.GetCouple(0)->SetW2(back.w);
  EXPECT_EQ(back.border.TryToRemove(0, 3, 1), 3);
  EXPECT_EQ(Sides(back.border), "RUL");
  EXPECT_EQ(back.border.GetCouple(2)->GetW2(), back.w);
}

TEST(KelM2TuvBorder, SuppressCoupleMergesIntoTheFreeNeighbour) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  MergeCase m;
  m.border.GetCouple(0)->SetW1(m.w);  // D starts at a v-edge: merged into R
  EXPECT_EQ(m.border.SuppressCouple(m.border.GetCouple(0), 1), 3);
  EXPECT_EQ(Sides(m.border), "RUL");
  EXPECT_EQ(m.border.GetCouple(0)->GetW1(), m.w);
}

namespace {

// A v-edge that counts the v-edges of its kind still alive.
struct CountedVEdge : KelM2TuvVEdge {
  static int alive;
  CountedVEdge() : KelM2TuvVEdge(nullptr, nullptr, 1, nullptr) { ++alive; }
  ~CountedVEdge() override { --alive; }
};
int CountedVEdge::alive = 0;

}  // namespace

// Couples that held their own v-edges give them back whether they were removed, merged, cut
// away or left to the border's end; a v-edge the couples only point at stays.
TEST(KelM2TuvBorder, EveryOwnVEdgeIsGivenBackWhateverRemovedItsCouple) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  UnitPatch p;
  CountedVEdge::alive = 0;
  KelM2TuvVEdge* w = new CountedVEdge;
  {
    KelM2TuvBorder border(nullptr, nullptr);
    border.BuildCouplesOnPatch(&p.patch);
    for (int i = 0; i < 4; ++i) border.GetCouple(i)->SetEdge(new CountedVEdge);
    border.SplitCoupleAt(p.At(0.5, 1));
    border.GetCouple(2)->SetEdge(new CountedVEdge);
    border.RemoveCouple(4);
    border.RemoveCouplesBetween(0, 2);
    border.GetCouple(0)->SetW1(w);
    border.TryToRemove(0, 1, 1);
    KelListPtrKelM2TuvSurfaceSkip skips;
    skips.Append(new KelM2TuvSurfaceSkip(KelM2TuvPatchParam(&p.patch, {1, 0.5}, KelM2TuvPatchPosition::GivenSides),
                                         KelM2TuvPatchParam(&p.patch, {0.2, 1}, KelM2TuvPatchPosition::GivenSides), 0));
    border.InsertSurfaceSkips(skips);
    EXPECT_GE(CountedVEdge::alive, 2);
  }
  EXPECT_EQ(CountedVEdge::alive, 1);
  w->Release();
  EXPECT_EQ(CountedVEdge::alive, 0);
}

namespace {
// A contour of one virtual face on the unit plane patch, without v-edges of its own: the walk
// reads only its patch.
struct ContourOnPatch {
  UnitPatch p;
  unsigned char full = 0;
  KelM2TuvVFace vface{nullptr, nullptr, &p.patch, 1, full};
  KelM2TuvVContour contour{&vface, nullptr};
  KelM2TuvVEdge* a = NewVEdge();
  KelM2TuvVEdge* b = NewVEdge();
  KelM2TuvBorder border{nullptr, &contour};
  ~ContourOnPatch() {
    a->Release();
    b->Release();
  }
  int Build(double ua, double va, double ub, double vb) {
    return border.BuildCouples(&p.patch, a, p.At(ua, va), b, p.At(ub, vb));
  }
};
}  // namespace

TEST(KelM2TuvBorder, TheWalkFromTheEndOfOneVEdgeToTheStartOfTheNext) {
  const struct {
    double ua, va, ub, vb;
    const char* sides;
    double lastU, lastV;
  } cases[] = {
      {0.5, 0, 0.5, 1, "DRU", 0.5, 1},      // mid D to mid U
      {0.6, 0, 0.3, 0, "DRULD", 0.3, 0},    // pB before pA on D: all the way round
      {0.3, 0, 0.6, 0, "D", 0.6, 0},        // pB after pA on D
      {0, 0.5, 1, 0.5, "LDR", 1, 0.5},      // from L across the lower left corner
  };
  for (const auto& c : cases) {
    ContourOnPatch t;
    ASSERT_EQ(t.Build(c.ua, c.va, c.ub, c.vb), 0) << c.sides;
    EXPECT_EQ(Sides(t.border), c.sides);
    const int n = t.border.GetCount();
    KelM2TuvCouple* first = t.border.GetCouple(0);
    KelM2TuvCouple* last = t.border.GetCouple(n - 1);
    EXPECT_EQ(first->GetW1(), t.a) << c.sides;
    EXPECT_EQ(last->GetW2(), t.b) << c.sides;
    EXPECT_DOUBLE_EQ(first->GetPP0().GetSurParamRaw().GetParamU(), c.ua);
    EXPECT_DOUBLE_EQ(last->GetPP1().GetSurParamRaw().GetParamU(), c.lastU);
    EXPECT_DOUBLE_EQ(last->GetPP1().GetSurParamRaw().GetParamV(), c.lastV);
    for (int i = 1; i < n; ++i) {
      EXPECT_EQ(t.border.GetCouple(i)->GetW1(), nullptr) << c.sides << i;
      EXPECT_EQ(t.border.GetCouple(i - 1)->GetW2(), nullptr) << c.sides << i;
      // Consecutive couples share their ends.
      EXPECT_TRUE(t.border.GetCouple(i - 1)->GetPP1() == t.border.GetCouple(i)->GetPP0()) << c.sides << i;
    }
    EXPECT_FALSE(t.border.HasDegenerateCouple());
  }
}

TEST(KelM2TuvBorder, AWalkFromInsideOrToNowhereFails) {
  KelM2TuvTraceCapture capture;
  {
    ContourOnPatch t;
    EXPECT_EQ(ThrownKey([&] { t.Build(0.5, 0.5, 0.5, 1); }), "MiscErrorERR_300");
    EXPECT_NE(capture.err.find("BorderParam_is_Inside"), std::string::npos) << capture.err;
    EXPECT_EQ(t.border.GetCount(), 0);
  }
  {
    ContourOnPatch t;
    EXPECT_EQ(ThrownKey([&] { t.Build(0.5, 0, 0.5, 0.5); }), "MiscErrorERR_300");
    EXPECT_NE(capture.err.find("::Init : error : overrides_size_of field '_couples' : _nb=10 and _max=10"),
              std::string::npos)
        << capture.err;
    EXPECT_EQ(t.border.GetCount(), 10);  // the couples made before stay
  }
}

TEST(KelM2TuvBorder, ItsLevelIsTheContours) {
  ContourOnPatch t;
  EXPECT_EQ(t.border.CurrentLevel(), t.contour.CurrentLevel());
  EXPECT_EQ(KelM2TuvBorder(nullptr, nullptr).CurrentLevel(), KelM2TuvObject::NoLevel);
}

// The suppressed v-edge never stays in a couple: the candidate of the contour takes its place,
// and with both candidates in the contour and no points to choose by, null does.
TEST(KelM2TuvBorder, SuppressingAVEdgeReplacesItInTheCouples) {
  KelM2TuvTraceCapture capture;
  ContourOnPatch t;
  t.border.BuildCouplesOnPatch(&t.p.patch);
  KelM2TuvVEdge* v = NewVEdge();
  t.border.GetCouple(0)->SetW2(v);
  t.border.GetCouple(1)->SetW1(v);
  EXPECT_FALSE(t.border.BRSuppressVE(t.a, t.a, t.b));
  t.contour.GetVEdges()->Append(t.b);
  EXPECT_TRUE(t.border.BRSuppressVE(v, t.a, t.b));
  EXPECT_EQ(t.border.GetCouple(0)->GetW2(), t.b);
  EXPECT_EQ(t.border.GetCouple(1)->GetW1(), t.b);
  t.border.GetCouple(2)->SetW1(v);
  t.contour.GetVEdges()->Append(t.a);
  EXPECT_TRUE(t.border.BRSuppressVE(v, t.a, t.b));
  EXPECT_NE(capture.err.find("NYI choose one of two vedges"), std::string::npos);
  EXPECT_EQ(t.border.GetCouple(2)->GetW1(), nullptr);
  v->Release();
}

// Through a degenerate couple whose other neighbour is missing, the own v-edge of the couple
// after it answers, as the one solution of either end.
TEST(KelM2TuvBorder, AdjacentVEdgesThroughADegenerateCouple) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch sphere(nullptr, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), 0, 0, nullptr);
  KelM2TuvBorder border(nullptr, nullptr);
  border.BuildCouplesOnPatch(&sphere);
  ASSERT_TRUE(border.GetCouple(0)->IsDegenerate());
  KelM2TuvVEdge *v = NewVEdge(), *own = NewVEdge();
  border.GetCouple(0)->SetW1(v);
  border.GetCouple(1)->SetEdge(own);
  KelM2TuvVEdge* edges[4] = {};
  int extremities[4] = {};
  auto* vface = reinterpret_cast<KelM2TuvVFace*>(&sphere);  // only tested against null
  EXPECT_EQ(border.GetAdjEdgesVC(v, 1, edges, extremities, vface, nullptr), -1);
  EXPECT_EQ(edges[0], own);
  EXPECT_EQ(extremities[0], 10);
  EXPECT_EQ(border.GetAdjEdgesVC(v, 1, nullptr, extremities, vface, nullptr), 0);
  v->Release();
}
