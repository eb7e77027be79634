#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVEdgePatchBench.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMMMPCurve.h"
#include "KelMathPoint.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The cube through the M-model library, every face through its geometry and patch levels, so
// that each edge holds the host p-curve list of each of its faces. Edge 0 runs from (0,0,0) to
// (1,0,0), backwards in the bottom face's loop (face 0) and forwards in the front face's
// (face 2); with thirds, the front face gives it as three p-lines.
struct CubeEdges {
  Factory made;
  KelCubeModel cube{made.factory};
  KelCubeGeometry geometry;
  explicit CubeEdges(bool thirds = false, bool levels = true)
      : geometry(cube, made.factory, thirds ? 2 : -1, thirds ? 0 : -1) {
    EXPECT_TRUE(cube.built && geometry.linked);
    if (levels) Levels();
  }
  void Levels() {
    for (int level = 0; level <= 1; ++level)
      for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
        KelError* error = GevTkCompatCtx([&] { Face(f)->Make(level, nullptr, nullptr); });
        EXPECT_EQ(error, nullptr) << f << " " << (error ? error->GetMsgId() : "");
      }
  }
  KelM2TuvFace* Face(int f) const { return dynamic_cast<KelM2TuvFace*>(cube.faces[f]->GetM2Tuv()); }
  KelM2TuvLoop* Loop(int f) const { return Face(f)->GetLoop(1); }
  KelM2TuvEdge* Edge(int e) const { return dynamic_cast<KelM2TuvEdge*>(cube.edges[e]->GetM2Tuv()); }
  KelM2TuvPCurve* PCurve(int f, int k) const { return dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[f][k]->GetM2Tuv()); }
};

KelM2TuvVEdge* VEdge(const KelM2TuvEdge* edge, int position) { return KelM2TuvVEdgeBench::VEdge(edge, position); }

std::vector<KelM2TuvVEdge*> VEdges(const KelM2TuvEdge* edge) {
  std::vector<KelM2TuvVEdge*> vedges;
  for (int i = 1; i <= edge->GetVEdgesSize(); ++i) vedges.push_back(VEdge(edge, i));
  return vedges;
}

void ExpectPoint(const KelMathPoint* point, const KelMathPoint& expected) {
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->DistanceTo(expected), 0, 1e-12);
}

// The edge with its table in reach, as the levels before leave it.
struct TableEdge : KelM2TuvEdge {
  TableEdge(KelM2TuvEngine* engine, const std::vector<KelListPtrKelPCurve>& lists, const std::vector<int>& oris)
      : KelM2TuvEdge(engine, nullptr, 0) {
    for (size_t i = 0; i < lists.size(); ++i) AddPCurve(nullptr, 1);
    Alloc_TPLtuvpc();
    for (size_t i = 0; i < lists.size(); ++i) Set_a_PLtuvpc(static_cast<int>(i), &lists[i], oris[i]);
  }
  bool HasTable() const {
    KelListPtrKelPCurve** table = nullptr;
    int* orientations = nullptr;
    Get_TPLtuvpc(table, orientations);
    return table || orientations;
  }
};

}  // namespace

// The first face builds the three v-edges, the second only links them; each face then chains
// them in the edge's order from the edge's start vertex to its end vertex.
TEST(KelM2TuvEdgeMake, BothFacesOfACubeEdgeMakeItsVEdgesOnceAndChainThem) {
  CubeEdges t(true);
  KelM2TuvEdge* edge = t.Edge(0);
  KelM2TuvFace* bottom = t.Face(0);
  KelM2TuvFace* front = t.Face(2);
  ASSERT_EQ(edge->Make(bottom), 1);
  const std::vector<KelM2TuvVEdge*> made = VEdges(edge);
  ASSERT_EQ(made.size(), 3u);
  ASSERT_EQ(edge->Make(front), 1);
  EXPECT_EQ(VEdges(edge), made);

  KelM2TuvVertex* start = nullptr;
  KelM2TuvVertex* end = nullptr;
  edge->GetVertices(start, end);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(made[0]->GetStartVertexObject(), start);
  EXPECT_EQ(made[2]->GetEndVertexObject(), end);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    KelM2TuvVEdge* v = made[i];
    ASSERT_EQ(v->GetNbFaces(), 2);
    EXPECT_EQ(v->GetMFace(0), bottom);
    EXPECT_EQ(v->GetMFace(1), front);
    EXPECT_EQ(v->GetMEdge(), edge);
    EXPECT_EQ(v->GetUVPatches(bottom), 1);
    EXPECT_EQ(v->GetUVPatches(front), 1);
    for (KelM2TuvFace* face : {bottom, front}) {
      EXPECT_EQ(v->GetChainPrev(face), i > 0 ? made[i - 1] : nullptr);
      EXPECT_EQ(v->GetChainNext(face), i < 2 ? made[i + 1] : nullptr);
    }
    ExpectPoint(v->GetStartMPt(), {static_cast<double>(i) / 3, 0, 0});
    ExpectPoint(v->GetEndMPt(), {static_cast<double>(i + 1) / 3, 0, 0});
    EXPECT_NEAR(v->GetLength(), 1.0 / 3, 1e-12);
  }
  // The table is used up by the first face.
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  edge->Get_TPLtuvpc(table, orientations);
  EXPECT_EQ(table, nullptr);

  // The loops run along the edge from their own side: backwards in the bottom face.
  EXPECT_EQ(edge->First(t.Loop(0)), made[2]);
  EXPECT_EQ(edge->Last(t.Loop(0)), made[0]);
  EXPECT_EQ(edge->First(t.Loop(2)), made[0]);
  EXPECT_EQ(edge->Last(t.Loop(2)), made[2]);
  EXPECT_EQ(edge->IsClosed(t.Loop(0), 1e-6), 0);
  EXPECT_EQ(edge->IsClosed(t.Loop(2), 100.0), 0);  // cached
  edge->SetClosure(-1);
  EXPECT_EQ(edge->IsClosed(t.Loop(2), 100.0), 1);
}

// A selection that leaves the edge out makes nothing and counts as done; a degenerated edge is
// never made again.
TEST(KelM2TuvEdgeMake, SelectionAndDegeneration) {
  struct Case {
    const char* selection;
    bool degenerated;
    unsigned char made;
    int vedges;
  };
  const Case cases[] = {{nullptr, false, 1, 1}, {"MED(k301)", false, 1, 1}, {"MED(k999)", false, 1, 0},
                        {nullptr, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection ? c.selection : "(none)");
    KelM2TuvTraceCapture capture;
    CubeEdges t;
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvSELKEY = c.selection;  // the faces are not selected either
    KelM2TuvEdge* edge = t.Edge(0);
    edge->SetDegenerated(c.degenerated ? 1 : 0);
    EXPECT_EQ(edge->Make(t.Face(0)), c.made);
    EXPECT_EQ(edge->GetVEdgesSize(), c.vedges);
    EXPECT_EQ(edge->GetLVE() != nullptr, c.vedges > 0);
    const bool rejected = c.selection && std::string(c.selection) == "MED(k999)";
    EXPECT_EQ(Has(capture.out, "::Make : _MED_REJECTED_due_to_KelM2TuvSELKEY = MED(k999)\n"), rejected) << capture.out;
  }
}

// One list of p-lines 0 -> 1 -> 2 -> 3 given against the edge: the v-edges come in the reverse
// order of the edge curves, so that the edge runs from 3 to 0; the edge of a thin loop of three
// edges keeps the edge curves' order.
TEST(KelM2TuvEdgeMake, TheFirstListsOrientationOrdersTheVEdges) {
  for (bool thin : {false, true}) {
    SCOPED_TRACE(thin);
    KelM2TuvVEdgeBench b;
    b.edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    KelM2TuvEdge* edge = b.edges.back().get();
    if (thin) {
      KelM2TuvLoop* loop = b.Loop(b.Face());
      loop->AddEdge(edge, 1);
      loop->AddEdge(b.Edge({{3, 0}, {3, 1}}), 1);
      loop->AddEdge(b.Edge({{3, 1}, {0, 0}}), 1);
      edge->SetInvalidLoop(loop);
    }
    KelListPtrKelPCurve list;
    for (int x = 0; x < 3; ++x) list.Append(b.factory->CreatePLine(b.plane, {double(x), 0}, {double(x + 1), 0}));
    KelListPtrKelPCurve* lists[1] = {&list};
    KelRawCollint oris[1];
    for (int i = 0; i < 3; ++i) oris[0].Append(-1);
    ASSERT_EQ(edge->MakeVEdges(nullptr, 1, lists, oris, nullptr, nullptr), 3);
    for (int j = 1; j <= 3; ++j) {
      SCOPED_TRACE(j);
      KelM2TuvVEdge* v = VEdge(edge, j);
      const int piece = thin ? j : 4 - j;  // the p-line x = piece - 1 .. piece
      EXPECT_EQ(v->GetEdgeCurve()->Locate(list[piece]), 1);
      ExpectPoint(v->GetStartMPt(), {double(piece), 0, 0});
      ExpectPoint(v->GetEndMPt(), {double(piece - 1), 0, 0});
    }
    EXPECT_EQ(edge->MakeVEdges(nullptr, 1, nullptr, oris, nullptr, nullptr), 0);
  }
}

// An edge of three faces merges its third list with that list's own orientations: a third
// chain of p-lines run backwards, against the edge, cuts the others in the edge's order (taken
// the other way, its junctions would step back along the edge, a Z-edge).
TEST(KelM2TuvEdgeMake, AThirdListMergesWithItsOwnOrientations) {
  CubeEdges t(false, false);
  KelMMMPCurve extra(t.cube.engine.get(), 900);
  for (double x : {1.0, 2.0 / 3, 1.0 / 3})
    extra.AddPCurve(t.made.factory->CreatePLine(t.geometry.planes[0], KelCubeGeometry::OnFace(0, {x, 0, 0}),
                                                KelCubeGeometry::OnFace(0, {x - 1.0 / 3, 0, 0})));
  ASSERT_TRUE(t.cube.edges[0]->AddPCurve(&extra, -1));
  t.Levels();
  KelM2TuvEdge* edge = t.Edge(0);
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  ASSERT_EQ(edge->Get_TPLtuvpc(table, orientations), 3);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table[2], nullptr);
  EXPECT_EQ(orientations[2], -1);
  unsigned char made = 0;
  KelError* error = GevTkCompatCtx([&] { made = edge->Make(t.Face(0)); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_EQ(made, 1);
  ASSERT_EQ(edge->GetVEdgesSize(), 3);
  for (int j = 1; j <= 3; ++j) {
    ExpectPoint(VEdge(edge, j)->GetStartMPt(), {(j - 1) / 3.0, 0, 0});
    ExpectPoint(VEdge(edge, j)->GetEndMPt(), {j / 3.0, 0, 0});
  }
}

namespace {

// Two lists along the x axis on the planes z = 0 and y = 0, as an edge of two faces holds them.
struct TwoFaceLists {
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* bottom = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelSurface* front = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  KelListPtrKelPCurve Chain(KelSurface* surface, const std::vector<double>& xs) {
    KelListPtrKelPCurve list;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      list.Append(factory->CreatePLine(surface, KelSurParam(xs[i], 0), KelSurParam(xs[i + 1], 0)));
    return list;
  }
};

}  // namespace

// A chain that doubles back degenerates the edge as a Z-edge and reaches the caller; a fault
// of the module inside the merge reaches it as the module's own error; lists too short to give
// an edge curve degenerate the edge without error. The table goes in every case.
TEST(KelM2TuvEdgeMake, FailuresOfTheMergeDegenerateTheEdge) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> chains;
    int susipo;
    const char* error;
    KelM2TuvEdgeInvalid_t invalid;
    const char* errText;
  };
  const Case cases[] = {
      {"out and back", {{0, 1}, {0, 0.3, 0.6, 0.45, 1}}, 0, "ZEdgeERR_400", KelM2TuvEdgeInvalidZEdge,
       " : catched error identifier = 400\n"},
      {"unknown junction rule", {{0, 1}, {0, 1}}, 5, "MiscErrorERR_300", KelM2TuvEdgeValid, "::Make : ERROR FLUSHED\n"},
      {"too short", {{0, 0.0004, 0.0008}}, 0, "", KelM2TuvEdgeInvalidNoEdgeCurve, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvSUSIPO = c.susipo;
    TwoFaceLists l;
    std::vector<KelListPtrKelPCurve> lists;
    std::vector<int> oris;
    for (size_t i = 0; i < c.chains.size(); ++i) {
      lists.push_back(l.Chain(i == 0 ? l.bottom : l.front, c.chains[i]));
      oris.push_back(1);
    }
    TableEdge edge(l.bench.engine.get(), lists, oris);
    unsigned char made = 7;
    const std::string key = ThrownKey([&] { made = edge.Make(nullptr); });
    EXPECT_EQ(key, c.error);
    if (key.empty()) {
      EXPECT_EQ(made, 0);
    }
    EXPECT_TRUE(edge.IsDegenerated());
    EXPECT_EQ(edge.GetEdgeInvalidType(), c.invalid);
    EXPECT_EQ(edge.GetLVE(), nullptr);
    EXPECT_FALSE(edge.HasTable());
    EXPECT_TRUE(Has(capture.err, c.errText)) << capture.err;
    if (key == "MiscErrorERR_300") {
      EXPECT_TRUE(Has(capture.err, "KelM2TuvEdge::Make : other_error")) << capture.err;
    }
    EXPECT_EQ(edge.Make(nullptr), 0);  // never made again
  }
}

namespace {

// An edge E of two v-edges V then U along the x axis (V from outer to inner, U from inner to
// (1, 0)), after a neighbour N ending at the junction (0, 0), in the loop of a face of two
// patches of one plane; V lies on patch 1, U on the patch given.
struct TinyEndVEdge {
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* neighbour = b.Edge({{-1, 0}, {0, 0}});
  KelM2TuvEdge* edge;
  KelM2TuvVEdge* v;
  KelM2TuvVEdge* u;
  TinyEndVEdge(double outer, double inner, bool samePatch, short side) {
    edge = b.Edge({{outer, 0}, {inner, 0}, {1, 0}});
    v = VEdge(edge, 1);
    u = VEdge(edge, 2);
    const unsigned char seam = 0;
    const KelM2TuvPatchSideRecord rv = b.Record(b.first.get(), {outer, 0}, {inner, 0}, 4);
    const KelM2TuvPatchSideRecord ru = b.Record(samePatch ? b.first.get() : b.second.get(), {inner, 0}, {1, 0}, 4);
    const KelM2TuvPatchSideRecord* gv[2] = {&rv, nullptr};
    const KelM2TuvPatchSideRecord* gu[2] = {&ru, nullptr};
    v->SetUVData(face, gv, &seam);
    u->SetUVData(face, gu, &seam);
    edge->Relink_VEDs_in_MFA(face);
    // Run backwards, the edge starts where the loop arrives last: the neighbour follows it.
    if (side > 0) {
      loop->AddEdge(neighbour, 1);
      loop->AddEdge(edge, 1);
    } else {
      loop->AddEdge(edge, -1);
      loop->AddEdge(neighbour, -1);
    }
  }
};

}  // namespace

// A tiny end v-edge (shorter than the curve tolerance 0.01) folding back at the junction goes
// when its inner end is the nearer, or when it is also shorter than the point tolerance 0.001,
// its outer end at the junction and it ties two patches there; otherwise it stays.
TEST(KelM2TuvEdgeMake, ATinyEndVEdgeFoldingBackAtTheJunctionIsRemoved) {
  struct Case {
    const char* name;
    double outer, inner;
    bool samePatch;
    short side;
    bool removed, traced;
  };
  const Case cases[] = {
      {"inner end at the junction", 0.005, 0.0002, true, 1, true, false},
      {"outer end at the junction, across patches", 0.0005, 0.0014, false, 1, true, true},
      {"the same, edge run backwards", 0.0005, 0.0014, false, -1, true, true},
      {"outer end at the junction, one patch", 0.0005, 0.0014, true, 1, false, false},
      {"longer than the point tolerance", 0.0005, 0.0035, false, 1, false, false},
      {"longer than the curve tolerance", 0, 0.5, false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    TinyEndVEdge t(c.outer, c.inner, c.samePatch, c.side);
    const int id = t.v->GetM2TuvObjectId();
    EXPECT_EQ(t.edge->ValidateVs(t.loop, t.neighbour, c.side > 0 ? 0 : 1), 0);
    ASSERT_EQ(t.edge->GetVEdgesSize(), c.removed ? 1 : 2);
    EXPECT_EQ(VEdge(t.edge, 1), c.removed ? t.u : t.v);
    EXPECT_FALSE(t.edge->IsDegenerated());
    const std::string line = "KelM2TuvEdge::ValidateVs VEdge(id" + std::to_string(id) + ") removed from face(ky0)\n";
    EXPECT_EQ(Has(capture.out, line), c.traced) << capture.out;
  }
  // The only v-edge of an edge is never removed.
  KelM2TuvVEdgePatchBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  KelM2TuvEdge* neighbour = b.Edge({{-1, 0}, {0, 0}});
  KelM2TuvEdge* single = b.Edge({{0.0005, 0}, {0, 0}});
  loop->AddEdge(neighbour, 1);
  loop->AddEdge(single, 1);
  EXPECT_EQ(single->ValidateVs(loop, neighbour, 0), 0);
  EXPECT_EQ(single->GetVEdgesSize(), 1);
}

// Between the thin bottom face and the front face, edge 0 keeps only the front face's M
// p-curve, as an edge of the front loop alone; with both loops thin, neither, or an edge of
// three M p-curves, nothing changes.
TEST(KelM2TuvEdgeMake, AnEdgeOfAThinLoopIsHandedToTheValidLoop) {
  struct Case {
    const char* name;
    int thinBottom, thinFront;
    bool third;
    unsigned char removed;
  };
  const Case cases[] = {{"bottom thin", 1, -1, false, 1},
                        {"front thin", 0, 3, false, 1},
                        {"both thin", 1, 1, false, 0},
                        {"neither", 0, -1, false, 0},
                        {"three M p-curves", 1, -1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    CubeEdges t(false, false);
    KelMMMPCurve extra(t.cube.engine.get(), 900);
    extra.AddPCurve(t.geometry.plines[0][3]);
    if (c.third) {
      ASSERT_TRUE(t.cube.edges[0]->AddPCurve(&extra, 1));
    }
    t.Levels();
    KelM2TuvEdge* edge = t.Edge(0);
    t.Loop(0)->SetThinStatus(c.thinBottom);
    t.Loop(2)->SetThinStatus(c.thinFront);
    KelM2TuvPCurve* bottom = t.PCurve(0, 3);
    KelM2TuvPCurve* front = t.PCurve(2, 0);
    ASSERT_EQ(edge->GetPCurvesSize(), c.third ? 3 : 2);
    ASSERT_EQ((*edge->GetLPC())[1], bottom);
    ASSERT_EQ((*edge->GetLPC())[2], front);
    edge->SetInvalidLoop(t.Loop(0));
    EXPECT_EQ(edge->UpdateMEDforBuild(), c.removed);
    KelListPtrKelPCurve** table = nullptr;
    int* orientations = nullptr;
    if (!c.removed) {
      EXPECT_EQ(edge->GetPCurvesSize(), c.third ? 3 : 2);
      EXPECT_EQ(edge->GetNbIncidentFace(), 2);
      EXPECT_EQ(edge->GetNbThinLoop(), 1);
      EXPECT_EQ(edge->Get_TPLtuvpc(table, orientations), c.third ? 3 : 2);
      continue;
    }
    const bool bottomThin = c.thinBottom > 0;
    KelM2TuvPCurve* kept = bottomThin ? front : bottom;
    ASSERT_EQ(edge->GetPCurvesSize(), 1);
    EXPECT_EQ((*edge->GetLPC())[1], kept);
    EXPECT_EQ(edge->GetPCurvesOri()[1], 1);
    EXPECT_EQ(edge->GetNbIncidentFace(), 1);
    EXPECT_EQ(edge->GetIncidentLoop(1), t.Loop(bottomThin ? 2 : 0));
    EXPECT_EQ(edge->GetIncidentLoop(2), nullptr);
    EXPECT_EQ(edge->GetNbThinLoop(), 0);
    ASSERT_EQ(edge->Get_TPLtuvpc(table, orientations), 1);
    ASSERT_NE(table[0], nullptr);
    ASSERT_EQ(table[0]->Size(), 1);
    EXPECT_EQ((*table[0])[1], bottomThin ? t.geometry.plines[2][0] : t.geometry.plines[0][3]);
    EXPECT_EQ(orientations[0], 1);
  }
}

// Straight to the p-curves: only an edge of two M p-curves loses one, and one of three keeps
// all of them with an error line instead of an empty table.
TEST(KelM2TuvEdgeMake, RemovingAPCurveKeepsTheOtherOnly) {
  KelM2TuvTraceCapture capture;
  CubeEdges t;
  KelM2TuvEdge* edge = t.Edge(1);
  KelM2TuvPCurve* first = static_cast<KelM2TuvPCurve*>((*edge->GetLPC())[1]);
  KelM2TuvPCurve* second = static_cast<KelM2TuvPCurve*>((*edge->GetLPC())[2]);
  EXPECT_TRUE(edge->RemovePCurve(t.Loop(0), second, 1));
  ASSERT_EQ(edge->GetPCurvesSize(), 1);
  EXPECT_EQ((*edge->GetLPC())[1], first);
  EXPECT_EQ(edge->GetIncidentLoop(1), t.Loop(0));
  EXPECT_FALSE(edge->RemovePCurve(t.Loop(0), first, 1));
  EXPECT_EQ(edge->GetPCurvesSize(), 1);
  EXPECT_TRUE(Has(capture.err, "::RemovePCurve : 1 M p-curves instead of 2 : nothing removed\n")) << capture.err;
}
