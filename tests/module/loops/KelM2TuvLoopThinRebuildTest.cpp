#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGevHashTable.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvLoopBench.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceCapture.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The message of the error the work threw ("" when nothing was thrown).
std::string Thrown(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  std::string text = error->GetMsgId() ? error->GetMsgId() : "";
  error->Flush();
  return text;
}

using Line = KelM2TuvLoopBench::Line;

// The unit square of the plane z = 0 as the neighbouring loop: A along v = 0, B (the old MED
// shared with the thin loop) along u = 1, C along v = 1, D along u = 0, all forwards. The
// thin loop holds B and a MED of its own.
struct ReplaceBench {
  short sideOfB;
  KelM2TuvLoopBench bench{KelM2TuvLoopBench::Plane, 1, 1};
  KelM2TuvLoop* neighbour = bench.Loop();
  KelM2TuvLoop* thin = bench.Loop();
  KelM2TuvEdge* A = Segment(0, 0, 1, 0);
  KelM2TuvEdge* B = sideOfB < 0 ? Segment(1, 1, 1, 0) : Segment(1, 0, 1, 1);
  KelM2TuvEdge* C = Segment(1, 1, 0, 1);
  KelM2TuvEdge* D = Segment(0, 1, 0, 0);
  KelM2TuvEdge* own = Segment(1, 1, 1, 0);
  KelM2TuvEdge* own2 = Segment(1, 0, 1, 1);
  // Owned by the old MED once replaced, here until then.
  std::vector<KelM2TuvEdge*> loose;

  // A thin loop of two MEDs (B and own) or of three (and own2).
  explicit ReplaceBench(short side = 1, int thinMeds = 3) : sideOfB(side) {
    for (KelM2TuvEdge* e : {A, B, C, D}) bench.Add(neighbour, e, 1);
    bench.Add(thin, B, -1);
    bench.Add(thin, own, 1);
    if (thinMeds > 2) bench.Add(thin, own2, 1);
    if (sideOfB < 0) neighbour->SetEdgeSide(2, -1);
  }
  ~ReplaceBench() {
    for (KelM2TuvEdge* e : loose)
      if (!e->GetAncestorSplit()) delete e;
  }
  ReplaceBench(const ReplaceBench&) = delete;
  ReplaceBench& operator=(const ReplaceBench&) = delete;

  KelM2TuvEdge* Segment(double u0, double v0, double u1, double v1) {
    return bench.Polyline({{0, 0, {u0, v0}, {u1, v1}}});
  }
  // A MED made during the transfer (key 0) of one straight v-edge.
  KelM2TuvEdge* NewMed(double u0, double v0, double u1, double v1) {
    KelM2TuvEdge* keyed = Segment(u0, v0, u1, v1);
    auto* med = new KelM2TuvEdge(bench.engine, nullptr, 0);
    auto* vedges = new KelM2TuvObjects(*keyed->GetLVE());
    keyed->GetLVE()->RemoveAll();
    for (int i = 1; i <= vedges->Size(); ++i) static_cast<KelM2TuvVEdge*>((*vedges)[i])->SetMEdge(med);
    med->SetVEdges(vedges);
    loose.push_back(med);
    return med;
  }
  // The artificial MED of a merge whose v-edges already went to the new MEDs.
  KelM2TuvEdge* Artificial() {
    auto* med = new KelM2TuvEdge(bench.engine, nullptr, 0);
    med->SetVEdges(new KelM2TuvObjects);
    loose.push_back(med);
    return med;
  }
  std::vector<KelM2TuvEdge*> Meds(const KelM2TuvLoop* loop) const {
    std::vector<KelM2TuvEdge*> meds;
    for (int i = 1; i <= loop->GetNbEdges(); ++i) meds.push_back(loop->GetMED_ind(i));
    return meds;
  }
};

// Every MED of the loop names it among its incident loops.
void ExpectIncidentTo(const KelM2TuvLoop* loop) {
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    KelM2TuvEdge* med = loop->GetMED_ind(i);
    ASSERT_NE(med, nullptr);
    EXPECT_TRUE(med->GetIncidentLoop(1) == loop || med->GetIncidentLoop(2) == loop) << "MED " << i;
  }
}

TEST(KelM2TuvLoopThinRebuild, NewMedsTakeTheOldPlaceInTheOrderAndSidesThatKeepTheLoopChained) {
  struct Case {
    const char* name;
    short sideOfB;
    // The two new MEDs as given, (u0, v0) -> (u1, v1) each.
    double first[4], second[4];
    bool reversedOrder;
    std::vector<int> sides;  // of the new MEDs in the neighbouring loop, in loop order
  };
  const std::vector<Case> cases = {
      {"in order", 1, {1, 0, 1, 0.5}, {1, 0.5, 1, 1}, false, {1, 1}},
      {"in reverse order and against", 1, {1, 1, 1, 0.5}, {1, 0.5, 1, 0}, true, {-1, -1}},
      {"in order, each against", 1, {1, 0.5, 1, 0}, {1, 1, 1, 0.5}, false, {-1, -1}},
      {"in reverse order, each along", 1, {1, 0.5, 1, 1}, {1, 0, 1, 0.5}, true, {1, 1}},
      {"old MED run backwards, new MEDs along it", -1, {1, 1, 1, 0.5}, {1, 0.5, 1, 0}, true, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplaceBench f(c.sideOfB);
    KelM2TuvEdge* artificial = f.Artificial();
    KelM2TuvEdge* n1 = f.NewMed(c.first[0], c.first[1], c.first[2], c.first[3]);
    KelM2TuvEdge* n2 = f.NewMed(c.second[0], c.second[1], c.second[2], c.second[3]);
    KelGevHashTableWithAssoc oldToNew;
    auto* set = new KelGevHashTable;
    set->Insert(n1);
    set->Insert(n2);
    oldToNew.Insert(f.B, set);
    f.thin->ReplaceOldMEDsInAdjMLOs(artificial, &oldToNew);

    const std::vector<KelM2TuvEdge*> inOrder = c.reversedOrder ? std::vector<KelM2TuvEdge*>{n2, n1}
                                                               : std::vector<KelM2TuvEdge*>{n1, n2};
    EXPECT_EQ(f.Meds(f.neighbour), (std::vector<KelM2TuvEdge*>{f.A, inOrder[0], inOrder[1], f.C, f.D}));
    EXPECT_EQ(KelM2TuvLoopBench::Sides(f.neighbour), (std::vector<int>{1, c.sides[0], c.sides[1], 1, 1}));
    // The loop closes through its oriented ends.
    EXPECT_EQ(f.neighbour->CheckAndUpdateEdgesLinksThroughPoints(1e-12), 1);
    ExpectIncidentTo(f.neighbour);
    // The thin loop keeps its MEDs; B is used by it alone and is the ancestor of all three.
    EXPECT_EQ(f.Meds(f.thin), (std::vector<KelM2TuvEdge*>{f.B, f.own, f.own2}));
    EXPECT_EQ(f.B->GetIncidentLoop(1), nullptr);
    EXPECT_EQ(f.B->GetIncidentLoop(2), f.thin);
    for (KelM2TuvEdge* e : {artificial, n1, n2}) {
      EXPECT_EQ(e->GetAncestorSplit(), f.B);
      EXPECT_TRUE(e->HasSplitHistory());
    }
    EXPECT_TRUE(f.B->HasSplitHistory());
    ASSERT_NE(f.B->GetChildrenSplit(), nullptr);
    EXPECT_EQ(f.B->GetChildrenSplit()->Size(), 3);
    // The artificial MED's v-edges are the new MEDs' from now on.
    EXPECT_EQ(artificial->GetLVE(), nullptr);
    KelM2TuvLoop::ReleaseOldToNewTable(&oldToNew);
  }
}

TEST(KelM2TuvLoopThinRebuild, AnOldMedWithoutNewMedIsOnlyRemovedFromItsNeighbour) {
  KelM2TuvTraceCapture capture;
  ReplaceBench f;
  KelM2TuvEdge* artificial = f.Artificial();
  KelGevHashTableWithAssoc oldToNew;
  f.thin->ReplaceOldMEDsInAdjMLOs(artificial, &oldToNew);
  EXPECT_EQ(f.Meds(f.neighbour), (std::vector<KelM2TuvEdge*>{f.A, f.C, f.D}));
  EXPECT_EQ(f.Meds(f.thin), (std::vector<KelM2TuvEdge*>{f.B, f.own, f.own2}));
  EXPECT_EQ(artificial->GetAncestorSplit(), f.B);
  ExpectIncidentTo(f.neighbour);
  ExpectIncidentTo(f.thin);
}

TEST(KelM2TuvLoopThinRebuild, AFailedReplacementRaisesTheInternalErrorAndLeavesEveryLoopConsistent) {
  KelM2TuvTraceCapture capture;
  ReplaceBench f;
  // B names the neighbour among its loops, but the neighbour has lost it already.
  KelM2TuvEdge* b = f.B;
  ASSERT_EQ(f.neighbour->Suppress_MED_forReplacement(b), 2);
  f.B->SetIncidentLoop(1, f.neighbour);
  KelM2TuvEdge* artificial = f.Artificial();
  KelM2TuvEdge* n1 = f.NewMed(1, 0, 1, 1);
  KelGevHashTableWithAssoc oldToNew;
  auto* set = new KelGevHashTable;
  set->Insert(n1);
  oldToNew.Insert(f.B, set);
  EXPECT_EQ(Thrown([&] { f.thin->ReplaceOldMEDsInAdjMLOs(artificial, &oldToNew); }), "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, "::UpdateMEDinAdjacentMLO : error : could not find old MED in adjMLO"));
  EXPECT_TRUE(Has(capture.err, "::ReplaceOldMEDsInAdjMLOs : error : failed to update MED in adjacent MLO"));
  // The sets are released with the table.
  EXPECT_EQ(oldToNew.Size(), 0);
  EXPECT_EQ(f.Meds(f.neighbour), (std::vector<KelM2TuvEdge*>{f.A, f.C, f.D}));
  ExpectIncidentTo(f.neighbour);
  ExpectIncidentTo(f.thin);
  EXPECT_EQ(n1->GetIncidentLoop(1), nullptr);
}

// A two-MED thin loop: B shared with the square, E with a second loop.
TEST(KelM2TuvLoopThinRebuild, TheArtificialMedOfATwoMedLoopTakesTheOldSideOrItsOppositeWhenInverted) {
  for (const unsigned char invert : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(invert));
    ReplaceBench f(1, 2);
    KelM2TuvEdge* artificial = f.NewMed(1, 0, 1, 1);
    KelM2TuvObjects list;
    list.Append(artificial);
    ASSERT_EQ(f.thin->UpdateMEDinAdjacentMLO(f.B, 0, f.neighbour, &list, invert), 1);
    EXPECT_EQ(f.Meds(f.neighbour), (std::vector<KelM2TuvEdge*>{f.A, artificial, f.C, f.D}));
    EXPECT_EQ(KelM2TuvLoopBench::Sides(f.neighbour), (std::vector<int>{1, invert ? -1 : 1, 1, 1}));
    EXPECT_EQ(artificial->GetIncidentLoop(1), f.neighbour);
    // Its second replacement, in the other neighbour, keeps the first ancestor.
    KelM2TuvLoop* other = f.bench.Loop();
    for (KelM2TuvEdge* e : {f.Segment(0.5, 0.5, 1, 1), f.own, f.Segment(1, 0, 0.5, 0.5)}) f.bench.Add(other, e, 1);
    other->SetEdgeSide(2, -1);
    ASSERT_EQ(f.thin->UpdateMEDinAdjacentMLO(f.own, 1, other, &list, invert), 1);
    EXPECT_EQ(other->GetMED_ind(2), artificial);
    EXPECT_EQ(other->GetMEDside_ind(2), -1);
    EXPECT_EQ(artificial->GetIncidentLoop(2), other);
    EXPECT_EQ(artificial->GetAncestorSplit(), f.B);
    ExpectIncidentTo(f.neighbour);
    ExpectIncidentTo(other);
  }
}

TEST(KelM2TuvLoopThinRebuild, ATwoMedReplacementWithSideZeroFailsAndWritesNothing) {
  KelM2TuvTraceCapture capture;
  ReplaceBench f(1, 2);
  f.neighbour->SetEdgeSide(2, 0);
  KelM2TuvEdge* artificial = f.NewMed(1, 0, 1, 1);
  KelM2TuvObjects list;
  list.Append(artificial);
  EXPECT_EQ(f.thin->UpdateMEDinAdjacentMLO(f.B, 0, f.neighbour, &list, 0), 0);
  EXPECT_EQ(f.Meds(f.neighbour), (std::vector<KelM2TuvEdge*>{f.A, f.B, f.C, f.D}));
  EXPECT_EQ(artificial->GetIncidentLoop(1), nullptr);
  ExpectIncidentTo(f.neighbour);
}

TEST(KelM2TuvLoopThinRebuild, InsertionOutsideTheMedListIsABrokenInvariant) {
  ReplaceBench f;
  KelM2TuvEdge* med = f.NewMed(1, 0, 1, 1);
  for (const int position : {-1, 0, 6}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(Thrown([&] { f.neighbour->InsertEdge_ind(med, 1, position); }), "MiscErrorERR_300");
    EXPECT_EQ(f.neighbour->GetNbEdges(), 4);
  }
  f.neighbour->InsertEdge_ind(med, 1, 5);
  EXPECT_EQ(f.neighbour->GetMED_ind(5), med);
  KelM2TuvEdge* removed = med;
  EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(removed), 5);
  // Made during the transfer and used by no loop: gone.
  EXPECT_EQ(removed, nullptr);
  f.loose.pop_back();
}

TEST(KelM2TuvLoopThinRebuild, ARemovedMedMadeDuringTheTransferThatNoLoopUsesIsDeleted) {
  ReplaceBench f;
  KelM2TuvEdge* made = f.NewMed(1, 0, 1, 1);
  f.loose.pop_back();
  auto* pcurve = new KelM2TuvPCurve(f.bench.engine, static_cast<KelMMMPCurve*>(nullptr), 0);
  made->AddPCurve(pcurve, 1);
  f.neighbour->InsertEdge_ind(made, 1, 1);
  made->SetIncidentLoop(1, f.neighbour);
  KelM2TuvEdge* med = made;
  EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(med), 1);
  EXPECT_EQ(med, nullptr);
  // A keyed MED, or one another loop still uses, stays.
  KelM2TuvEdge* b = f.B;
  EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(b), 2);
  EXPECT_EQ(b, f.B);
  EXPECT_EQ(f.B->GetIncidentLoop(2), f.thin);
  EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(b), 0);
  KelM2TuvEdge* none = nullptr;
  EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(none), 0);
  // Fewer than two MEDs left is allowed here.
  for (KelM2TuvEdge* e : {f.A, f.C}) {
    KelM2TuvEdge* p = e;
    EXPECT_EQ(f.neighbour->Suppress_MED_forReplacement(p), 1);
  }
  EXPECT_EQ(f.neighbour->GetNbEdges(), 1);
}

}  // namespace
