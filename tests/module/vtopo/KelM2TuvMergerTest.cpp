#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvMergerTrace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelTopExport.h"

namespace {

// Two thin strips of the plane, [0,1] x [-w,0] and [0,1] x [0,w], each its own host face with
// its own cells; their inner sides along y = 0 are two confused straight v-edges, a (the
// lower strip's, kept) and b (the upper strip's, merged). b runs from (0,0) to (1,0); a runs
// the same way, or the other way when opposite is asked.
struct Strips {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* mface = b.Face();
  KelM2TuvVEdge* a = nullptr;
  KelM2TuvVEdge* m = nullptr;
  KelFace* lower = nullptr;
  KelFace* upper = nullptr;

  explicit Strips(bool opposite, bool makeA = true, bool makeB = true, double w = 0.1) {
    KelVertex* l[4] = {b.Vertex(0, -w), b.Vertex(1, -w), b.Vertex(1, 0), b.Vertex(0, 0)};
    KelVertex* u[4] = {b.Vertex(0, 0), b.Vertex(1, 0), b.Vertex(1, w), b.Vertex(0, w)};
    KelM2TuvVEdge* l0 = b.Side({0, -w}, {1, -w}, l[0], l[1]);
    KelM2TuvVEdge* l1 = b.Side({1, -w}, {1, 0}, l[1], l[2]);
    KelM2TuvVEdge* l3 = b.Side({0, 0}, {0, -w}, l[3], l[0]);
    a = opposite ? b.Side({1, 0}, {0, 0}, l[2], l[3], makeA) : b.Side({0, 0}, {1, 0}, l[3], l[2], makeA);
    m = b.Side({0, 0}, {1, 0}, u[0], u[1], makeB);
    KelM2TuvVEdge* u1 = b.Side({1, 0}, {1, w}, u[1], u[2]);
    KelM2TuvVEdge* u2 = b.Side({1, w}, {0, w}, u[2], u[3]);
    KelM2TuvVEdge* u3 = b.Side({0, w}, {0, 0}, u[3], u[0]);
    if (makeA) lower = b.HostFace({{l0, 1}, {l1, 1}, {a, opposite ? 1 : -1}, {l3, 1}});
    if (makeB) upper = b.HostFace({{m, 1}, {u1, 1}, {u2, 1}, {u3, 1}});
    if (lower && upper) b.Shell({lower, upper});
  }
  KelM2TuvCellMerger* CellMerger() { return b.engine->GetOrMakeCellMerger(); }
};

// What MergeVEdgesIn gives, case by case, on the strips.
TEST(KelM2TuvMerger, MergeVEdgesIn) {
  struct Case {
    const char* name;
    std::function<void(Strips&)> check;
  };
  const Case cases[] = {
      {"the merge: one host edge, the body valid",
       [](Strips& t) {
         KelEdge* kept = t.a->GetEdge();
         KelEdge* merged = t.m->GetEdge();
         KelVertex* keptEnds[2] = {kept->GetVertex(KelEdge::StartSide), kept->GetVertex(KelEdge::EndSide)};
         KelVertex* mergedEnds[2] = {merged->GetVertex(KelEdge::StartSide), merged->GetVertex(KelEdge::EndSide)};
         KelM2TuvMerger merger(t.b.engine);
         EXPECT_EQ(merger.GetM2TuvObjectTp(), KelM2TuvTypeMRG);
         EXPECT_EQ(merger.GetMergerStatus(), -1);
         EXPECT_EQ(merger.GetPhase(), -1);
         EXPECT_TRUE(merger.MergeVEdgesIn(t.mface, t.a, t.m));
         EXPECT_EQ(merger.GetMergerStatus(), M2TuvMergerStatus_TuvMergeOK);
         EXPECT_EQ(merger.GetPhase(), 1);
         EXPECT_EQ(t.a->GetEdge(), kept);
         EXPECT_EQ(t.m->GetEdge(), kept);
         EXPECT_TRUE(t.CellMerger()->IsDeletedEdge(merged));
         EXPECT_FALSE(t.CellMerger()->IsDeletedEdge(kept));
         // The merged edge's ends died with it, and are known dead; the kept edge's live on.
         for (int end = 0; end < 2; ++end) {
           EXPECT_TRUE(t.CellMerger()->IsDeletedVertex(mergedEnds[end])) << end;
           EXPECT_FALSE(t.CellMerger()->IsDeletedVertex(keptEnds[end])) << end;
         }
         // The kept side saw both edges accessible before, and the merged one deleted after.
         EXPECT_EQ(merger.GetSlot(1).edgeAccessible[0], 1);
         EXPECT_EQ(merger.GetSlot(1).edgeDeleted[1], 1);
         EXPECT_EQ(merger.GetSlot(0).edgeAccessible[1], 1);
         KelTopExport exported(t.b.working);
         EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
         EXPECT_EQ(exported.GetNbFaces(), 2);
         EXPECT_EQ(exported.GetNbEdges(), 7);
         EXPECT_EQ(exported.GetNbVertices(), 6);
         EXPECT_NEAR(exported.GetArea(), 0.2, 1e-9);
       }},
      {"the two v-edges already share their edge",
       [](Strips& t) {
         t.m->AssignEdge(t.a->GetEdge());
         KelM2TuvMerger merger(t.b.engine);
         merger.SetMergerStatus(M2TuvMergerStatus_SameIncidentKelFace);
         EXPECT_TRUE(merger.MergeVEdgesIn(t.mface, t.a, t.m));
         EXPECT_EQ(merger.GetMergerStatus(), M2TuvMergerStatus_SameIncidentKelFace);
         EXPECT_EQ(merger.GetPhase(), -1);
         EXPECT_EQ(t.m->GetEdge(), t.a->GetEdge());
       }},
      {"an edge deleted by an earlier merge",
       [](Strips& t) {
         // c still holds the merged edge after the merge.
         KelM2TuvVEdge* c = t.b.Side({0, 0}, {1, 0}, nullptr, nullptr, false);
         c->AssignEdge(t.m->GetEdge());
         KelM2TuvMerger first(t.b.engine);
         ASSERT_TRUE(first.MergeVEdgesIn(t.mface, t.a, t.m));
         KelM2TuvMerger second(t.b.engine);
         EXPECT_EQ(ThrownKey([&] { second.MergeVEdgesIn(t.mface, t.a, c); }), "MiscErrorERR_300");
         EXPECT_EQ(second.GetMergerStatus(), -1);
         EXPECT_TRUE(t.CellMerger()->IsDeletedEdge(c->GetEdge()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strips t(false);
    c.check(t);
  }
}

// Two v-edges without host edge share nothing: they are not reported merged.
TEST(KelM2TuvMerger, VEdgesWithoutHostEdgesAreNotMerged) {
  const struct {
    const char* name;
    bool makeA, makeB;
  } cases[] = {{"both edges missing", false, false}, {"the merged edge missing", true, false},
               {"the kept edge missing", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strips t(false, c.makeA, c.makeB);
    KelEdge* kept = t.a->GetEdge();
    KelEdge* merged = t.m->GetEdge();
    KelM2TuvMerger merger(t.b.engine);
    merger.SetMergerStatus(M2TuvMergerStatus_TuvMergeOK);
    EXPECT_FALSE(merger.MergeVEdgesIn(t.mface, t.a, t.m));
    EXPECT_EQ(merger.GetMergerStatus(), -1);
    EXPECT_EQ(t.a->GetEdge(), kept);
    EXPECT_EQ(t.m->GetEdge(), merged);
    EXPECT_FALSE(t.CellMerger()->IsDeletedEdge(kept));
    EXPECT_FALSE(t.CellMerger()->IsDeletedEdge(merged));
  }
}

// The M faces of the merged v-edge replace its vertices crosswise when the v-edges run
// opposite ways: its start by the kept edge's end and its end by the kept edge's start. A
// v-edge of an M edge of the face's loop, ending on the merged edge's vertices, shows it.
TEST(KelM2TuvMerger, OppositeVEdgesReplaceTheMergedVerticesCrosswise) {
  for (bool opposite : {false, true}) {
    SCOPED_TRACE(opposite);
    Strips t(opposite);
    KelM2TuvFace* face = t.b.Face();
    t.b.Loop(face)->AddEdge(t.b.Edge({{0, 0}, {1, 0}}), 1);
    KelM2TuvVEdge* witness = KelM2TuvVEdgeBench::VEdge(t.b.edges.back().get(), 1);
    t.m->AllocateAChain(face);
    KelEdge* kept = t.a->GetEdge();
    KelVertex* k0 = kept->GetVertex(KelEdge::StartSide);
    KelVertex* k1 = kept->GetVertex(KelEdge::EndSide);
    witness->AssignV0(t.m->GetEdge()->GetVertex(KelEdge::StartSide));
    witness->AssignV1(t.m->GetEdge()->GetVertex(KelEdge::EndSide));
    KelM2TuvMerger merger(t.b.engine);
    ASSERT_TRUE(merger.MergeVEdgesIn(face, t.a, t.m));
    EXPECT_EQ(witness->GetStartKelVertex(), opposite ? k1 : k0);
    EXPECT_EQ(witness->GetEndKelVertex(), opposite ? k0 : k1);
    KelTopExport exported(t.b.working);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_EQ(exported.GetNbEdges(), 7);
    EXPECT_EQ(exported.GetNbVertices(), 6);
  }
}

// The engine's one merger trace: made by the first traced merge with its integers, kept.
TEST(KelM2TuvMerger, TheEngineKeepsOneMergerTrace) {
  KelM2TuvHostCellsBench b;
  EXPECT_EQ(b.engine->GetMergerTrace(), nullptr);
  KelM2TuvMergerTrace* trace = b.engine->GetOrMakeMergerTrace(3, 0);
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(b.engine->GetOrMakeMergerTrace(7, 1), trace);
  EXPECT_EQ(trace->GetPrintAccessible(), 3);
  EXPECT_EQ(trace->GetPrintInaccessible(), 0);
  EXPECT_STREQ(GetStrMergerPhase(0), "AVANT");
  EXPECT_STREQ(GetStrMergerPhase(1), "APRES");
  EXPECT_STREQ(GetStrMergerPhase(-1), "AVAP_UNK");
  EXPECT_STREQ(GetStrM2TuvMergerCause(11), "M2TuvMERGER_ETHROW_CED_mergeable_KO");
  EXPECT_STREQ(GetStrM2TuvMergerCause(5), "M2TuvMERGER__UNKNOWNCAUSE__");
  KelM2TuvMergerSlot slot;
  EXPECT_EQ(slot.index, -1);
  EXPECT_EQ(slot.edgeInteger[1], -1111);
  EXPECT_EQ(slot.vertexInteger[1][0], -1111);
  EXPECT_EQ(slot.vertexAccessible[0][1], 0);
}

// ---- Confused vertices

// A unit square face at x0 with a triangular hole whose first vertex lies at distance d
// above the outer loop's corner (x0, 0); with single, the face has no hole and its outer loop
// gets a fifth vertex at distance d above its first corner.
struct HoleFace {
  KelM2TuvHostCellsBench b;
  KelFace* face = nullptr;
  KelVertex* corner = nullptr;
  KelVertex* near = nullptr;

  HoleFace(double x0, double d, bool single = false) {
    corner = b.Vertex(x0, 0);
    KelVertex* o[4] = {corner, b.Vertex(x0 + 1, 0), b.Vertex(x0 + 1, 1), b.Vertex(x0, 1)};
    const KelSurParam p[4] = {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}};
    near = b.Vertex(x0, d);
    std::vector<std::pair<KelM2TuvVEdge*, int>> outer;
    for (int k = 0; k < 3; ++k) outer.push_back({b.Side(p[k], p[k + 1], o[k], o[k + 1]), 1});
    if (single) {
      outer.push_back({b.Side(p[3], {x0, d}, o[3], near), 1});
      outer.push_back({b.Side({x0, d}, p[0], near, o[0]), 1});
      face = b.HostFace(outer);
      return;
    }
    outer.push_back({b.Side(p[3], p[0], o[3], o[0]), 1});
    face = b.HostFace(outer);
    KelVertex* h1 = b.Vertex(x0 + 0.5, 0.25);
    KelVertex* h2 = b.Vertex(x0 + 0.25, 0.5);
    b.AddLoop(face,
              {{b.Side({x0, d}, {x0 + 0.25, 0.5}, near, h2), 1},
               {b.Side({x0 + 0.25, 0.5}, {x0 + 0.5, 0.25}, h2, h1), 1},
               {b.Side({x0 + 0.5, 0.25}, {x0, d}, h1, near), 1}},
              -1);
  }
  bool HasInLastLoop(KelVertex* vertex) const {
    KelListPtrKelVertex vertices;
    face->GetDomain(face->GetNbDomains())->GetVertices(vertices);
    return vertices.Locate(vertex) != 0;
  }
};

TEST(KelM2TuvMerger, AHoleVertexCloserThanThePointToleranceIsMergedIntoTheOuterOne) {
  const struct {
    const char* name;
    double x0, ratio;
    bool merged;
  } cases[] = {
      {"0.9 TolPTIN", 0, 0.9, true},
      {"exactly TolPTIN", 0, 1.0, false},
      {"0.9 TolPTIN at x = 500", 500, 0.9, true},
      {"exactly TolPTIN at x = 500", 500, 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HoleFace t(c.x0, c.ratio * 1e-3);
    ASSERT_DOUBLE_EQ(t.b.engine->GetTolPTIN(), 1e-3);
    KelListPtrKelVertex holeVertices;
    t.face->GetDomain(2)->GetVertices(holeVertices);
    ASSERT_EQ(holeVertices.Size(), 3);
    EXPECT_EQ(holeVertices[1], t.near);
    KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(t.b.engine->GetOrMakeCellMerger(), 0, nullptr, t.face,
                                                        nullptr);
    EXPECT_EQ(t.HasInLastLoop(t.near), !c.merged);
    EXPECT_EQ(t.HasInLastLoop(t.corner), c.merged);
    EXPECT_EQ(t.b.engine->GetCellMerger()->IsDeletedVertex(t.near), c.merged);
  }
}

// A face of one loop compares its loop with itself only when a switch asks for it.
TEST(KelM2TuvMerger, AOneLoopFaceIsSearchedOnlyUnderItsSwitches) {
  KelM2TuvSwitchSnapshot switches;
  const struct {
    const char* name;
    int skinShells, contours;
    bool merged;
  } cases[] = {{"no switch", 0, 0, false},
               {"KelM2TuvSSConfusedVertices", 1, 0, true},
               {"KelM2TuvVCConfusedVertices", 0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVars::CreateVars();
    KelM2TuvVars::KelM2TuvSSConfusedVertices = c.skinShells;
    KelM2TuvVars::KelM2TuvVCConfusedVertices = c.contours;
    HoleFace t(0, 0.5e-3, true);
    KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(t.b.engine->GetOrMakeCellMerger(), 0, nullptr, t.face,
                                                        nullptr);
    EXPECT_EQ(t.HasInLastLoop(t.near), !c.merged);
    KelListPtrKelVertex vertices;
    t.face->GetDomain(1)->GetVertices(vertices);
    EXPECT_EQ(vertices.Size(), c.merged ? 4 : 5);
  }
}

// A null cell, or a face without loops, is nothing to search.
TEST(KelM2TuvMerger, NothingToSearch) {
  KelM2TuvHostCellsBench b;
  KelM2TuvObject* caller = b.engine->GetOrMakeCellMerger();
  KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(caller, 0, nullptr, nullptr, nullptr);
  KelFace* bare = b.working->CreateFace();
  KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(caller, 0, nullptr, bare, nullptr);
  EXPECT_EQ(bare->GetNbDomains(), 0);
}

// ---- Thin loops

// Two v-edges of one contour on a patch of the plane: v1 from (0,0) to (1,0), v2 back from
// start to end, along a p-line of the plane or along a line of space without p-curve there.
struct ThinPair {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvVContour* contour = new KelM2TuvVContour(vface, nullptr);
  KelM2TuvVEdge* v1;
  KelM2TuvVEdge* v2;

  ThinPair(const KelSurParam& start, const KelSurParam& end, bool spaceLine) {
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
    v1 = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
    if (spaceLine) {
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      curves.Append(b.factory->CreateLine({start.GetParamU(), start.GetParamV(), 0}, {end.GetParamU(), end.GetParamV(), 0}));
      orientations.Append(1);
      v2 = new KelM2TuvVEdge(b.engine, b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6), 1,
                             nullptr);
    } else {
      v2 = new KelM2TuvVEdge(b.engine, b.Line(start, end), 1, nullptr);
    }
  }
  ~ThinPair() {
    v1->Release();
    v2->Release();
    delete vface;
  }
};

TEST(KelM2TuvMerger, DetectThinLoop) {
  const double tol = 0.01;
  const struct {
    const char* name;
    double gap;
    bool spaceLine;
    short thin;
  } cases[] = {{"0.5 tol apart", 0.5 * tol, false, 1},
               {"2 tol apart", 2 * tol, false, 0},
               {"a p-curve missing", 0.5 * tol, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThinPair t({1, c.gap}, {0, c.gap}, c.spaceLine);
    EXPECT_EQ(KelM2TuvMerger::DetectThinLoop(tol, t.v1, t.contour, t.v2, nullptr), c.thin);
  }
  ThinPair t({1, 0.5 * tol}, {0, 0.5 * tol}, false);
  EXPECT_EQ(KelM2TuvMerger::DetectThinLoop(tol, nullptr, t.contour, t.v2, nullptr), 0);
  EXPECT_EQ(KelM2TuvMerger::DetectThinLoop(tol, t.v1, nullptr, t.v2, nullptr), 0);
}

// With another contour, the ends must meet within the tolerance before the curves' confusion
// decides: squared distances against the squared tolerance, so that ends 0.03 apart do not
// pass a tolerance of 0.001 even along one line.
TEST(KelM2TuvMerger, DetectThinLoopWithAnotherContourComparesSquaredEnds) {
  const double tol = 0.001;
  const struct {
    const char* name;
    KelSurParam start, end;
    short thin;
  } cases[] = {{"ends 0.03 apart along the same line", {1.03, 0}, {-0.03, 0}, 0},
               {"ends 0.0005 apart", {1, 0.0005}, {0, 0.0005}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThinPair t(c.start, c.end, false);
    EXPECT_EQ(KelM2TuvMerger::DetectThinLoop(tol, t.v1, t.contour, t.v2, t.contour) != 0, c.thin != 0);
  }
}

}  // namespace

namespace {

// Two virtual faces side by side, each with one contour given its own host face: a border
// v-edge (without M edge) held by both contours is incident to both host faces, a v-edge of an
// M edge to the first only; a degenerate contour counts only under "KelM2TuvIncidentDegen" 0.
TEST(KelM2TuvMerger, IncidentHostFaces) {
  KelM2TuvSwitchSnapshot switches;
  for (int incidentDegen : {2, 0}) {
    SCOPED_TRACE(incidentDegen);
    KelM2TuvVars::CreateVars();
    KelM2TuvVars::KelM2TuvIncidentDegen = incidentDegen;
    KelM2TuvGridFaceBench t(1, 2);
    t.MakeVFaces();
    KelFace* host[2] = {t.bench.cube.faces[0], t.bench.cube.faces[1]};
    KelM2TuvVContour* contours[2] = {t.Contour(0, 0), t.Contour(0, 1)};
    contours[0]->SetKelFace(host[0]);
    contours[1]->SetKelFace(host[1]);
    KelM2TuvVEdge* ofEdge = t.VEdge(0, 0, {0.5, 0}, {0.5, 1});
    auto* border = new KelM2TuvVEdge(t.engine, ofEdge->GetEdgeCurve(), 1, nullptr);
    t.vedges.push_back(border);
    const KelM2TuvPatchSideRecord* none[2] = {nullptr, nullptr};
    border->SetUVData(t.face.get(), none, nullptr);
    for (KelM2TuvVContour* contour : contours) {
      contour->InsertVEdge(border, 0);
      contour->InsertVEdge(ofEdge, 0);
    }
    KelFace* found[2] = {nullptr, nullptr};
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFace(border, t.face.get(), found), 2);
    EXPECT_EQ(found[0], host[0]);
    EXPECT_EQ(found[1], host[1]);
    found[1] = nullptr;
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFace(ofEdge, t.face.get(), found), 1);
    EXPECT_EQ(found[0], host[0]);
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFace(nullptr, t.face.get(), found), 0);

    contours[0]->VCSetDegenerated(M2TuvVCDegenStatus_Degen2VE);
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFace(ofEdge, t.face.get(), found), 1);
    EXPECT_EQ(found[0], incidentDegen == 0 ? host[0] : host[1]);

    KelListPtrKelFace faces;
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFaces(ofEdge, t.face.get(), faces), 0);
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFaces(ofEdge, nullptr, faces), 1);
    // A border v-edge is asked of its first M face even when that face is the excluded one.
    EXPECT_EQ(KelM2TuvMerger::GetIncidentKelFaces(border, t.face.get(), faces), incidentDegen == 0 ? 2 : 1);
  }
}

}  // namespace

namespace {

// Under "KelM2TuvMergerProtectVEdges" the geometry of the v-edges around the merged one is
// held for the time of the cell merge: the merge is the same, and the traced merge writes its
// opening and closing lines under "KelM2TuvTRAMRG".
TEST(KelM2TuvMerger, AProtectedAndTracedMergeIsTheSame) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::CreateVars();
  KelM2TuvVars::KelM2TuvMergerProtectVEdges = 1;
  KelM2TuvVars::KelM2TuvTRAMRG = 1;
  KelM2TuvTraceCapture capture;
  Strips t(true);
  KelEdge* kept = t.a->GetEdge();
  KelM2TuvMerger merger(t.b.engine);
  EXPECT_TRUE(merger.MergeVEdgesIn(t.mface, t.a, t.m));
  EXPECT_EQ(t.m->GetEdge(), kept);
  EXPECT_NE(t.b.engine->GetMergerTrace(), nullptr);
  EXPECT_TRUE(Has(capture.out, " : VED_mergeable : OutVEdgeMerging1 :")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : inversion 1")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : result_ComputeMergeWithMergeInfos M2TuvMergerStatus_TuvMergeOK")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::MergeVEdgesIn : MergeOK 1")) << capture.out;
  KelTopExport exported(t.b.working);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

}  // namespace
