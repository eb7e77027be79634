#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLoopSplitter.h"
#include "KelM2TuvNonManifoldArrays.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgePatchBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvSurface.h"
#include "KelMMMSurface.h"
#include "KelGeoFactory.h"
#include <memory>
#include "KelMathPoint.h"

namespace {

using Circuits = std::set<std::vector<int>>;

Circuits SplitterCircuits(const std::vector<std::vector<int>>& adjacency) {
  KelM2TuvLoopSplitter splitter(adjacency);
  splitter.ComputeSolutions();
  Circuits found;
  for (int k = 1; k <= splitter.GetNbSolutions(); ++k) {
    std::vector<int> circuit;
    const KelRawCollint& solution = splitter.GetSolution(k);
    for (int i = 1; i <= solution.Size(); ++i) circuit.push_back(solution[i]);
    EXPECT_TRUE(found.insert(circuit).second) << "listed twice";
  }
  return found;
}

// Every simple path from s back to s through vertices above s: each elementary circuit once,
// from its smallest vertex.
Circuits BruteForceCircuits(const std::vector<std::vector<int>>& adjacency) {
  const int n = static_cast<int>(adjacency.size());
  Circuits circuits;
  std::vector<int> path;
  std::function<void(int, int)> walk = [&](int s, int v) {
    path.push_back(v);
    for (int w : adjacency[static_cast<size_t>(v - 1)]) {
      if (w == s) circuits.insert(path);
      else if (w > s && std::find(path.begin(), path.end(), w) == path.end()) walk(s, w);
    }
    path.pop_back();
  };
  for (int s = 1; s <= n; ++s) walk(s, s);
  return circuits;
}

}  // namespace

// The elementary circuits, each once, a self-loop on any vertex the last included, against a
// brute-force walk of every simple path.
TEST(KelM2TuvLoopSplitter, TheCircuitsAreTheElementaryCircuitsOfTheGraph) {
  const std::vector<std::pair<const char*, std::vector<std::vector<int>>>> graphs = {
      {"K4", {{2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2, 3}}},
      {"two triangles sharing a vertex", {{2, 4}, {3}, {1}, {5}, {1}}},
      {"self-loop on the last vertex", {{2}, {1, 3}, {3, 2}}},
      {"self-loops everywhere", {{1, 2}, {2, 1}}},
      {"one vertex", {{}}},
      // A freed vertex that left the vertices waiting on it blocked would lose 5 of the 20
      // circuits; one that freed only those, and not the vertices waiting on them, 2 of the 16.
      {"an unblock cascade", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {2, 3, 4, 5}, {4}, {1, 2, 3, 4, 5}}},
      {"a cascade two deep", {{2, 3, 4, 5, 6}, {}, {1, 2, 4, 6}, {2, 4, 5}, {2, 5, 6}, {1, 2, 3, 4, 5, 6}}},
  };
  for (const auto& g : graphs) {
    SCOPED_TRACE(g.first);
    EXPECT_EQ(SplitterCircuits(g.second), BruteForceCircuits(g.second));
  }
  EXPECT_EQ(SplitterCircuits(graphs[0].second).size(), 20u);
  EXPECT_EQ(SplitterCircuits(graphs[2].second).count({3}), 1u);
  EXPECT_TRUE(SplitterCircuits(graphs[4].second).empty());
  EXPECT_EQ(SplitterCircuits(graphs[5].second).size(), 20u);
  EXPECT_EQ(SplitterCircuits(graphs[6].second).size(), 16u);
}

namespace {

// A loop of six MEDs of one v-edge each on the plane z = 0, a figure of eight through the
// origin: (0,0) (1,0) (1,1) back to (0,0), then (-1,0) (-1,-1) back to (0,0). Junction k-1
// comes before v-edge k, so junctions 0 and 3 lie on the origin. The first three v-edges lie
// on patch 1, the others on the patch given.
struct FigureEight {
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* meds[6] = {};
  explicit FigureEight(bool twoPatches = true) {
    const KelSurParam points[7] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {-1, 0}, {-1, -1}, {0, 0}};
    const unsigned char seam = 0;
    for (int k = 0; k < 6; ++k) {
      meds[k] = b.Edge({points[k], points[k + 1]});
      KelM2TuvPatch* patch = k < 3 || !twoPatches ? b.first.get() : b.second.get();
      const KelM2TuvPatchSideRecord record = b.Record(patch, points[k], points[k + 1], 4);
      const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
      KelM2TuvVEdgeBench::VEdge(meds[k], 1)->SetUVData(face, given, &seam);
      loop->AddEdge(meds[k], 1);
    }
  }
};

}  // namespace

TEST(KelM2TuvLoopNonManifold, CandidatesByTheirNumberOfMEDs) {
  struct Case {
    int meds;
    bool couples;
    int candidate;
  };
  const Case cases[] = {{5, false, 0}, {6, false, 1}, {10, false, 1}, {11, false, 0}, {11, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meds);
    KelM2TuvVEdgeBench b;
    KelM2TuvLoop* loop = b.Loop(b.Face());
    for (int i = 0; i < c.meds; ++i) loop->AddEdge(b.Edge({{double(i), 0}, {double(i + 1), 0}}), 1);
    if (c.couples) loop->AddDupEdCouple(1, 2);
    EXPECT_EQ(loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), c.candidate);
    EXPECT_EQ(loop->Get_NM_STATUS(), c.candidate ? LOO_NM_STATUS_CAN : LOO_NM_STATUS_NOT);
    EXPECT_EQ(loop->Get_NM_STATUS_Text().Str(), c.candidate ? "LOO_NM_STATUS_CAN" : "LOO_NM_STATUS_NOT");
  }
}

// Junctions 0 and 3 of the figure of eight: the jump of 3 lists both, each linked to the other
// twice; a loop of three junctions compares each with itself and finds nothing.
TEST(KelM2TuvLoopNonManifold, TheJumpSearchFindsTheJunctionsOnOnePoint) {
  FigureEight t;
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  EXPECT_EQ(t.loop->Get_NM_STATUS(), LOO_NM_STATUS_YES);
  const FNM_VABT* junctions = t.loop->GetNMData();
  ASSERT_NE(junctions, nullptr);
  ASSERT_EQ(junctions->_count, 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(junctions->_entries[k]._B._ved, KelM2TuvVEdgeBench::VEdge(t.meds[k], 1)) << k;
    EXPECT_NEAR(junctions->_entries[k]._dist, 0, 1e-12) << k;
  }
  const KelRawCollint& links0 = junctions->_entries[0]._links;
  const KelRawCollint& links3 = junctions->_entries[3]._links;
  ASSERT_EQ(links0.Size(), 2);
  EXPECT_EQ(links0[1], 3);
  EXPECT_EQ(links0[2], 3);
  ASSERT_EQ(links3.Size(), 2);
  EXPECT_EQ(links3[1], 0);
  for (int k : {1, 2, 4, 5}) EXPECT_EQ(junctions->_entries[k]._links.Size(), 0) << k;

  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* triangle = b.Loop(b.Face());
  FNM_VABT* table = FNM_VABT_New(triangle, 3);
  KelMathPoint points[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    FNM_VIFT_Entry a, e;
    a._mpt = e._mpt = &points[i];
    ASSERT_NE(FNM_VABT_Add(table, &a, &e), nullptr);
  }
  KelRawCollint found;
  EXPECT_EQ(FNM_iter(table, FNM_pFct_jump3, "FNM_pFct_jump3", found, 0), 0);
  FNM_VABT_Delete(table);
  EXPECT_EQ(table, nullptr);
}

// A distance of exactly the tolerance is a confusion.
TEST(KelM2TuvLoopNonManifold, AJunctionAtExactlyTheToleranceIsConfused) {
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  for (double shift : {0.0, 1e-9}) {
    FNM_VABT* table = FNM_VABT_New(loop, 6);
    KelMathPoint points[6] = {{0, 0, 0}, {5, 0, 0}, {6, 0, 0}, {0.3, 0.4, 0}, {7, 0, 0}, {8, 0, 0}};
    table->_tolerance = points[0].DistanceTo(points[3]) - shift;
    for (auto& point : points) {
      FNM_VIFT_Entry a, e;
      a._mpt = e._mpt = &point;
      FNM_VABT_Add(table, &a, &e);
    }
    KelRawCollint found;
    EXPECT_EQ(FNM_iter(table, FNM_pFct_jump3, "FNM_pFct_jump3", found, 0), shift == 0 ? 2 : 0) << shift;
    FNM_VABT_Delete(table);
  }
}

// The figure of eight becomes its two circuits: v-edges 1 to 3 and 4 to 6, each a new loop of
// the face, of status 0, internal and seam status as the loop's; each MED moves to its new
// loop.
TEST(KelM2TuvLoopNonManifold, TheFigureOfEightIsReplacedByItsTwoCircuits) {
  FigureEight t;
  t.loop->SetIsInternal(1);
  // MED 2 is also used by another face's loop after this one, MED 5 by one before it.
  KelM2TuvLoop* after = t.b.Loop(t.b.Face());
  after->AddEdge(t.meds[1], -1);
  KelM2TuvLoop* before = t.b.Loop(t.b.Face());
  t.meds[4]->ResetIncidentLoopData();
  before->AddEdge(t.meds[4], -1);
  t.meds[4]->SetIncidentLoop(2, t.loop);

  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  KelM2TuvLoopSplitter splitter(t.loop->GetNMData(), t.loop);
  ASSERT_EQ(splitter.GetNbVertices(), 5);
  const std::vector<std::vector<int>> vertices = {{0, 3}, {1}, {2}, {4}, {5}};
  for (int u = 1; u <= 5; ++u) {
    const KelRawCollint& vertex = splitter.GetVertex(u);
    ASSERT_EQ(vertex.Size(), static_cast<int>(vertices[static_cast<size_t>(u - 1)].size())) << u;
    for (int i = 1; i <= vertex.Size(); ++i) EXPECT_EQ(vertex[i], vertices[static_cast<size_t>(u - 1)][static_cast<size_t>(i - 1)]);
  }
  const KelRawCollint& next = splitter.GetNeighbours(1);
  ASSERT_EQ(next.Size(), 2);
  EXPECT_EQ(next[1], 2);
  EXPECT_EQ(next[2], 4);
  splitter.ComputeSolutions();
  EXPECT_FALSE(splitter.IsDegenerated());
  ASSERT_EQ(splitter.GetNbSolutions(), 2);

  const int loopsBefore = t.face->GetNbLoop();
  EXPECT_EQ(t.loop->LOO_Process_NONMAN(), 1);
  EXPECT_EQ(t.loop->GetNMData(), nullptr);
  ASSERT_EQ(t.face->GetNbLoop(), loopsBefore + 2);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    KelM2TuvLoop* created = t.face->GetLoop(loopsBefore + 1 + c);
    ASSERT_EQ(created->GetNbEdges(), 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(created->GetMED_ind(i), t.meds[3 * c + i - 1]) << i;
      EXPECT_EQ(created->GetMEDside_ind(i), 1) << i;
    }
    EXPECT_EQ(created->Get_NM_STATUS(), LOO_NM_STATUS_NOT);
    EXPECT_TRUE(created->IsInternal());
    EXPECT_EQ(created->GetSeamStatus(), t.loop->GetSeamStatus());
    EXPECT_EQ(created->GetFatherFace(), t.face);
  }
  KelM2TuvLoop* first = t.face->GetLoop(loopsBefore + 1);
  KelM2TuvLoop* second = t.face->GetLoop(loopsBefore + 2);
  EXPECT_EQ(t.meds[0]->GetIncidentLoop(1), first);
  EXPECT_EQ(t.meds[1]->GetIncidentLoop(1), first);
  EXPECT_EQ(t.meds[1]->GetIncidentLoop(2), after);
  EXPECT_EQ(t.meds[4]->GetIncidentLoop(1), before);
  EXPECT_EQ(t.meds[4]->GetIncidentLoop(2), second);
}

// A junction whose two entries say neither start nor end gives no v-edge into its vertex nor
// out of it: the circuit through it is incomplete, said so, and the loop is not split.
TEST(KelM2TuvLoopSplitter, ACircuitThroughAJunctionWithoutOrientationIsIncompleteAndRefused) {
  KelM2TuvTraceCapture capture;
  FigureEight t;
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  FNM_VABT* junctions = t.loop->GetNMData();
  // Junction 1, between v-edges 1 and 2, in the first circuit.
  junctions->_entries[1]._A._ext = junctions->_entries[1]._B._ext = 10;
  KelM2TuvLoopSplitter splitter(junctions, t.loop);
  splitter.ComputeSolutions();
  ASSERT_EQ(splitter.GetNbSolutions(), 2);
  int incomplete = 0;
  for (int k = 1; k <= 2; ++k) {
    KelM2TuvObjects vedges;
    if (!splitter.GetResult(k, vedges, false)) {
      ++incomplete;
      EXPECT_EQ(vedges.Size(), 1) << k;  // v-edge 3 alone
    } else {
      EXPECT_EQ(vedges.Size(), 3) << k;
    }
  }
  EXPECT_EQ(incomplete, 1);
  EXPECT_TRUE(Has(capture.err, "KelM2TuvLoopSplitter::GetResult : Unexpected Error in orientation\n")) << capture.err;
  const int loops = t.face->GetNbLoop();
  EXPECT_EQ(t.loop->LOO_Process_NONMAN(), 0);
  EXPECT_EQ(t.face->GetNbLoop(), loops);
  EXPECT_EQ(t.loop->GetNbEdges(), 6);
}

// Junctions on one patch of a face of several patches tie nothing: the loop stays certified
// and is not replaced.
TEST(KelM2TuvLoopNonManifold, JunctionsOnOnePatchAreNotSplit) {
  FigureEight t(false);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  const int loops = t.face->GetNbLoop();
  EXPECT_EQ(t.loop->LOO_Process_NONMAN(), 0);
  EXPECT_EQ(t.loop->Get_NM_STATUS(), LOO_NM_STATUS_YES);
  EXPECT_EQ(t.face->GetNbLoop(), loops);
  EXPECT_EQ(t.loop->GetNMData(), nullptr);
}

// Without splitting, a certified loop keeps no junction table.
TEST(KelM2TuvLoopNonManifold, WithoutSplittingNoJunctionTableIsKept) {
  KelM2TuvVars::KelM2TuvNONMANLoopSplit = 0;
  FigureEight t;
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  EXPECT_EQ(t.loop->GetNMData(), nullptr);
  const int loops = t.face->GetNbLoop();
  EXPECT_EQ(t.loop->LOO_Process_NONMAN(), 1);
  EXPECT_EQ(t.face->GetNbLoop(), loops);
}

// A candidate whose MEDs have no v-edges is not certified.
TEST(KelM2TuvLoopNonManifold, ACandidateWithoutVEdgesIsNotCertified) {
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  std::vector<std::unique_ptr<KelM2TuvEdge>> bare;
  for (int i = 0; i < 6; ++i) {
    bare.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    loop->AddEdge(bare.back().get(), 1);
  }
  ASSERT_EQ(loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  EXPECT_EQ(loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 0);
  EXPECT_EQ(loop->Get_NM_STATUS(), LOO_NM_STATUS_NOT);
}

// The v-edge positions of the declared duplicated MEDs, MEDs taken from the last: MED 4 is the
// third v-edge met, MED 1 the sixth and last, which the couple search wraps round to junction 0.
TEST(KelM2TuvLoopNonManifold, EveryDeclaredDuplicatedMEDFindsItsVEdge) {
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  for (int i = 0; i < 6; ++i) loop->AddEdge(b.Edge({{double(i), 0}, {double(i + 1), 0}}), 1);
  loop->AddDupEdCouple(1, 4);
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  int positions[2] = {-1, -1};
  ASSERT_EQ(loop->MakeLVE(vedges, sides, positions), 6);
  EXPECT_EQ(positions[0], 3);
  EXPECT_EQ(positions[1], 6);
}

namespace {

// Six junctions of a loop of six v-edges; the duplicated v-edges 3 and 6 run between the same
// two points, so that junction 2 (before v-edge 3) lies on junction 5 (before v-edge 6) and
// junction 3 (after v-edge 3) on junction 0 (after v-edge 6, round the loop's end).
struct DupCouple {
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
  KelMathPoint points[6] = {{9, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  FNM_VABT* table = FNM_VABT_New(loop, 6);
  DupCouple() {
    points[5] = points[2];  // before v-edge 6 as before v-edge 3
    points[0] = points[3];  // after v-edge 6 as after v-edge 3
    for (int k = 1; k <= 6; ++k) {
      FNM_VIFT_Entry a, e;
      a._ved = KelM2TuvVEdgeBench::VEdge(edge, k == 1 ? 6 : k - 1);
      e._ved = KelM2TuvVEdgeBench::VEdge(edge, k);
      a._mpt = e._mpt = &points[k - 1];
      FNM_VABT_Add(table, &a, &e);
    }
  }
  ~DupCouple() { FNM_VABT_Delete(table); }
};

}  // namespace

TEST(KelM2TuvLoopNonManifold, TheCoupleSearchLinksTheJunctionsAroundDuplicatedVEdges) {
  DupCouple t;
  const int positions[2] = {3, 6};
  KelRawCollint found;
  EXPECT_EQ(FNM_iter_dupcouples(t.table, found, 0, 2, positions), 2);
  ASSERT_EQ(found.Size(), 2);
  EXPECT_EQ(found[1], 2);
  EXPECT_EQ(found[2], 3);
  ASSERT_EQ(t.table->_entries[2]._links.Size(), 1);
  EXPECT_EQ(t.table->_entries[2]._links[1], 5);
  ASSERT_EQ(t.table->_entries[3]._links.Size(), 1);
  EXPECT_EQ(t.table->_entries[3]._links[1], 0);
  const int outside[2] = {3, 7};
  EXPECT_EQ(FNM_iter_dupcouples(t.table, found, 0, 2, outside), 0);
}

// Counted as before their wrap was fixed, junctions never go round the loop's end: a couple
// naming the last v-edge stops the search.
TEST(KelM2TuvLoopNonManifold, WithoutTheWrapACoupleOnTheLastVEdgeStopsTheSearch) {
  setenv("KelM2Tuv_before_IR1024246", "1", 1);
  DupCouple t;
  const int positions[2] = {3, 6};
  KelRawCollint found;
  EXPECT_EQ(FNM_iter_dupcouples(t.table, found, 0, 2, positions), 0);
  unsetenv("KelM2Tuv_before_IR1024246");
}

// Two loops round one pair of points: junctions 0 and 3 meet at (0,0), 1 and 4 at (1,0), so
// that both circuits of the graph go through v-edge 1 and none through v-edge 4. Made into
// loops they would hold MED 1 twice and lose MED 4: the split is refused.
TEST(KelM2TuvLoopNonManifold, CircuitsThatShareAVEdgeAreNotMadeIntoLoops) {
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  const KelSurParam points[7] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 0}, {2, -1}, {0, 0}};
  const unsigned char seam = 0;
  for (int k = 0; k < 6; ++k) {
    KelM2TuvEdge* med = b.Edge({points[k], points[k + 1]});
    const KelM2TuvPatchSideRecord record = b.Record(k < 3 ? b.first.get() : b.second.get(), points[k], points[k + 1], 4);
    const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
    KelM2TuvVEdgeBench::VEdge(med, 1)->SetUVData(face, given, &seam);
    loop->AddEdge(med, 1);
  }
  ASSERT_EQ(loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  KelM2TuvLoopSplitter splitter(loop->GetNMData(), loop);
  splitter.ComputeSolutions();
  ASSERT_EQ(splitter.GetNbSolutions(), 2);
  const int loops = face->GetNbLoop();
  EXPECT_EQ(loop->LOO_Process_NONMAN(), 0);
  EXPECT_EQ(loop->Get_NM_STATUS(), LOO_NM_STATUS_YES);
  EXPECT_EQ(face->GetNbLoop(), loops);
}

namespace {

// A loop of six MEDs of one v-edge each in a face on one host cylinder (the v-edges' own
// curves lie on the bench's plane; only the face's surface is read), v-edges 1 to 4 on patch
// 1 and 5, 6 on patch 2, through the points given.
struct CylinderLoop {
  KelM2TuvVEdgePatchBench b;
  KelMMMSurface msurface{nullptr, 1};
  std::unique_ptr<KelM2TuvSurface> surface;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* meds[6] = {};
  explicit CylinderLoop(const std::vector<KelSurParam>& points) {
    msurface.SetSurface(b.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, nullptr));
    surface = std::make_unique<KelM2TuvSurface>(b.engine, &msurface, 0);
    msurface.SetM2Tuv(surface.get());
    face->SetSurface(surface.get(), 1);
    const unsigned char seam = 0;
    for (int k = 0; k < 6; ++k) {
      meds[k] = b.Edge({points[static_cast<size_t>(k)], points[static_cast<size_t>(k + 1)]});
      const KelM2TuvPatchSideRecord record = b.Record(k < 4 ? b.first.get() : b.second.get(),
                                                      points[static_cast<size_t>(k)], points[static_cast<size_t>(k + 1)], 4);
      const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
      KelM2TuvVEdgeBench::VEdge(meds[k], 1)->SetUVData(face, given, &seam);
      loop->AddEdge(meds[k], 1);
    }
  }
  ~CylinderLoop() {
    b.edges.clear();
    b.loops.clear();
    face->SetSurface(nullptr, 1);
  }
};

}  // namespace

// On a cylinder, junctions 1 and 4 on one point certify the loop by the jump of 3.
TEST(KelM2TuvLoopNonManifold, ACylinderLoopIsCertifiedByTheJumpOfThree) {
  CylinderLoop t({{0, 0}, {1, 0}, {2, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 0}});
  ASSERT_TRUE(FNM_IsLoopOnCylinder(t.loop));
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  const FNM_VABT* junctions = t.loop->GetNMData();
  ASSERT_NE(junctions, nullptr);
  ASSERT_EQ(junctions->_entries[1]._links.Size(), 2);
  EXPECT_EQ(junctions->_entries[1]._links[1], 4);
}

// On a cylinder, a circuit of two v-edges of which one is shared with another face is
// degenerate: the split is refused and the loop is no longer non-manifold.
TEST(KelM2TuvLoopNonManifold, ATwoVEdgeCircuitOnACylinderSharedWithAnotherFaceIsDegenerate) {
  // Junctions 0 and 4 meet at (0,0): circuits v-edges 1 to 4 and 5, 6.
  CylinderLoop t({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {-1, -1}, {0, 0}});
  KelM2TuvVEdgeBench::VEdge(t.meds[4], 1)->AllocateAChain(t.b.Face());
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Candidate_NONMAN(), 1);
  ASSERT_EQ(t.loop->LOO_Eval_and_Set_Is_Certified_NONMAN(), 1);
  const int loops = t.face->GetNbLoop();
  EXPECT_EQ(t.loop->LOO_Process_NONMAN(), 0);
  EXPECT_EQ(t.loop->Get_NM_STATUS(), LOO_NM_STATUS_NOT);
  EXPECT_EQ(t.loop->Get_NM_STATUS_Text().Str(), "LOO_NM_STATUS_NOT");
  EXPECT_EQ(t.face->GetNbLoop(), loops);
}

// A loop that uses its seam twice goes round the closed face once: it meets the seam's foot
// after its twin and before the seam itself, one point in space on the two sides of the seam.
// The jump of 4 links those junctions only where they are no seam and twin (junctions 0 and 4
// of a ring of 8 junctions on one point, the others apart).
TEST(KelM2TuvLoopNonManifold, TheTwoSidesOfASeamMeetingInSpaceAreNoContact) {
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  auto* first = new KelM2TuvPCurve(b.engine, static_cast<KelMMMPCurve*>(nullptr), 0);
  auto* second = new KelM2TuvPCurve(b.engine, static_cast<KelMMMPCurve*>(nullptr), 0);
  b.edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
  KelM2TuvEdge* seam = b.edges.back().get();
  seam->AddPCurve(first, 1);
  seam->AddPCurve(second, -1);
  KelM2TuvEdge* twin = seam->MakeSeamTwin(second);
  ASSERT_NE(twin, nullptr);
  ASSERT_EQ(twin->GetSeamTwinOf(), seam);
  auto vedgeOf = [&](KelM2TuvEdge* edge) {
    auto* vedges = new KelM2TuvObjects;
    vedges->Append(new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {0, 1}), 1, edge));
    edge->SetVEdges(vedges);
    return KelM2TuvVEdgeBench::VEdge(edge, 1);
  };
  KelM2TuvVEdge* seamSide = vedgeOf(seam);
  KelM2TuvVEdge* twinSide = vedgeOf(twin);
  KelM2TuvEdge* other = b.Edge({{1, 0}, {1, 1}});
  KelM2TuvVEdge* arc = KelM2TuvVEdgeBench::VEdge(other, 1);
  for (bool seamed : {true, false}) {
    SCOPED_TRACE(seamed);
    FNM_VABT* table = FNM_VABT_New(loop, 8);
    KelMathPoint foot{1, 0, 0}, apart[8];
    for (int i = 0; i < 8; ++i) {
      apart[i] = KelMathPoint(10.0 * (i + 1), 0, 0);
      FNM_VIFT_Entry a, e;
      a._mpt = e._mpt = i % 4 == 0 ? &foot : &apart[i];
      if (i == 0) a._ved = seamed ? twinSide : arc;
      if (i == 4) e._ved = seamSide;
      ASSERT_NE(FNM_VABT_Add(table, &a, &e), nullptr);
    }
    KelRawCollint found;
    EXPECT_EQ(FNM_iter(table, FNM_pFct_jump4, "FNM_pFct_jump4", found, 0), seamed ? 0 : 2);
    EXPECT_EQ(table->_entries[0]._links.Size(), seamed ? 0 : 2);
    FNM_VABT_Delete(table);
  }
  b.edges.clear();
  delete first;
  delete second;
}
