#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceCapture.h"
#include "KelPlanarShellModel.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The message key of the error the work threw ("" when nothing was thrown).
std::string ThrownKey(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  std::string key = error->GetMsgId() ? error->GetMsgId() : "";
  error->Flush();
  return key;
}

// The strips are a tenth of the factory's resolution wide.
constexpr double kWidth = 1.0e-4;

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  ~Factory() { factory->Release(); }
};

// A planar model whose faces run level 0, in order, in their shell.
struct ThinModel : Factory {
  KelPlanarShellModel model{factory};

  KelM2TuvFace* Face(int f) const { return dynamic_cast<KelM2TuvFace*>(model.faces[f]->GetM2Tuv()); }
  KelM2TuvLoop* Loop(int f, int l = 0) const { return dynamic_cast<KelM2TuvLoop*>(model.loops[f][l]->GetM2Tuv()); }
  KelM2TuvEdge* Edge(int e) const { return dynamic_cast<KelM2TuvEdge*>(model.edges[e]->GetM2Tuv()); }
  KelM2TuvShell* Shell() const { return dynamic_cast<KelM2TuvShell*>(model.shell->GetM2Tuv()); }
  // Level 0 of every face; answers the faces whose level threw, with the key.
  std::vector<std::string> RunLevel0() {
    EXPECT_TRUE(model.built);
    std::vector<std::string> keys;
    for (size_t f = 0; f < model.faces.size(); ++f)
      keys.push_back(ThrownKey([&] { Face(static_cast<int>(f))->Make(0, nullptr, Shell()); }));
    return keys;
  }
  // The thin statuses of the face's loop and of the face.
  std::pair<int, int> Status(int f, int l = 0) const { return {Loop(f, l)->GetThinStatus(), Face(f)->GetThinStatus()}; }
};

// The strip [0, 1] x [0, w] of four edges, between the face [0, 1] x [-1, 0] below (face 0)
// and the face [0, 1] x [w, 1 + w] above (face 2); the strip is face 1, its edges 2, 4, 5, 6,
// its long sides 2 (shared below) and 5 (shared above).
void StripBetweenTwoFaces(KelPlanarShellModel& m, bool withNeighbours = true) {
  const int v0 = m.AddVertex(0, -1), v1 = m.AddVertex(1, -1), p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0);
  const int q1 = m.AddVertex(1, kWidth), q0 = m.AddVertex(0, kWidth), u1 = m.AddVertex(1, 1 + kWidth),
            u0 = m.AddVertex(0, 1 + kWidth);
  const int e0 = m.AddEdge(v0, v1), e1 = m.AddEdge(v1, p1), e2 = m.AddEdge(p0, p1), e3 = m.AddEdge(p0, v0);
  const int e4 = m.AddEdge(p1, q1), e5 = m.AddEdge(q1, q0), e6 = m.AddEdge(q0, p0);
  const int e7 = m.AddEdge(q1, u1), e8 = m.AddEdge(u1, u0), e9 = m.AddEdge(u0, q0);
  if (withNeighbours) m.AddFace({{{e0, 1}, {e1, 1}, {e2, -1}, {e3, 1}}});
  m.AddFace({{{e2, 1}, {e4, 1}, {e5, 1}, {e6, 1}}});
  if (withNeighbours) m.AddFace({{{e5, -1}, {e7, 1}, {e8, 1}, {e9, 1}}});
}

TEST(KelM2TuvLoopThin, AStripBetweenTwoWiderFacesIsThin) {
  KelM2TuvTraceCapture capture;
  ThinModel t;
  StripBetweenTwoFaces(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(3, ""));
  EXPECT_EQ(t.Status(1), std::make_pair(1, 1));
  EXPECT_EQ(t.Status(0), std::make_pair(-1, -1));
  EXPECT_EQ(t.Status(2), std::make_pair(-1, -1));
  // Its long sides are the detector's two sides; its edges know it as their thin loop.
  EXPECT_EQ(t.Loop(1)->GetThinPCurves(0).Size(), 1);
  EXPECT_EQ(t.Loop(1)->GetThinPCurves(1).Size(), 1);
  for (int e : {2, 4, 5, 6}) {
    EXPECT_EQ(t.Edge(e)->GetNbThinLoop(), 1) << e;
    EXPECT_EQ(t.Edge(e)->GetIncidentThinLoop(1), t.Loop(1)) << e;
  }
  EXPECT_EQ(t.Face(1)->GetEngine()->GetCurrentMLoop(), nullptr);
  EXPECT_TRUE(Has(capture.err, "::MakeC2PCurve : thin status = 1 (KelM2TuvTracesActive=10 for more details)"))
      << capture.err;
}

// A strip inside a wider face (face 1, the square [-1, 2]^2): the strip is face 0, its edges
// 4 to 7; the wider face runs round it either in its one loop or in an inner loop of its own.
void ScarInWiderFace(KelPlanarShellModel& m, bool innerLoop) {
  const int c0 = m.AddVertex(-1, -1), c1 = m.AddVertex(2, -1), c2 = m.AddVertex(2, 2), c3 = m.AddVertex(-1, 2);
  const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0), q1 = m.AddVertex(1, kWidth), q0 = m.AddVertex(0, kWidth);
  const int s0 = m.AddEdge(c0, c1), s1 = m.AddEdge(c1, c2), s2 = m.AddEdge(c2, c3), s3 = m.AddEdge(c3, c0);
  const int b = m.AddEdge(p0, p1), r = m.AddEdge(p1, q1), top = m.AddEdge(q1, q0), l = m.AddEdge(q0, p0);
  m.AddFace({{{b, 1}, {r, 1}, {top, 1}, {l, 1}}});
  const KelPlanarShellModel::LoopUses outer{{s0, 1}, {s1, 1}, {s2, 1}, {s3, 1}};
  const KelPlanarShellModel::LoopUses round{{l, -1}, {top, -1}, {r, -1}, {b, -1}};
  if (innerLoop) {
    m.AddFace({outer, round});
  } else {
    KelPlanarShellModel::LoopUses one = outer;
    one.insert(one.end(), round.begin(), round.end());
    m.AddFace({one});
  }
}

// A scar in a face of one loop leaves that loop: the wider loop keeps its own edges alone.
TEST(KelM2TuvLoopThin, AScarInAFaceOfOneLoopLeavesTheWiderLoop) {
  ThinModel t;
  ScarInWiderFace(t.model, false);
  t.model.Build();
  EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(2, ""));
  EXPECT_EQ(t.Status(0), std::make_pair(2, 2));
  EXPECT_EQ(t.Status(1), std::make_pair(-1, -1));
  KelM2TuvLoop* wider = t.Loop(1);
  ASSERT_EQ(wider->GetNbEdges(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(wider->GetMED_ind(i), t.Edge(i - 1)) << i;
  for (int e = 4; e <= 7; ++e) EXPECT_EQ(t.Loop(0)->Contains_med(t.Edge(e)), e - 3);
}

// A scar that fills a hole of the wider face: the loop of the hole gets 5 and leaves its
// face, whose own status is unchanged.
TEST(KelM2TuvLoopThin, AScarFillingAHoleTakesTheHoleOutOfTheWiderFace) {
  ThinModel t;
  ScarInWiderFace(t.model, true);
  t.model.Build();
  KelM2TuvLoop* hole = t.Loop(1, 1);
  EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(2, ""));
  EXPECT_EQ(t.Status(0), std::make_pair(2, 2));
  EXPECT_EQ(hole->GetThinStatus(), 5);
  EXPECT_EQ(t.Face(1)->GetThinStatus(), -1);
  EXPECT_EQ(t.Face(1)->GetNbLoop(), 1);
  EXPECT_EQ(t.Face(1)->Contains_MLO(hole), 0);
  for (int e = 4; e <= 7; ++e) {
    EXPECT_EQ(t.Edge(e)->GetNbIncidentLoop(), 1) << e;
    EXPECT_EQ(t.Edge(e)->GetIncidentLoop(1), t.Loop(0)) << e;
  }
}

// Two strips of two edges along the shared edge s from (0, 0) to (1, 0): strip 1 (face 1)
// above it, closed by an arc up to w, strip 2 (face 2) below it, closed by an arc down to -w;
// face 0 lies above strip 1 (unless strip 1 is on the border of the shell: then the faces
// are numbered from strip 1) and face 3 below strip 2. upper says how strip 1 is closed: one
// arc, a polyline of two p-lines, or two straight edges through (0.5, w).
enum class Upper { Arc, TwoPieces, TwoEdges };
void TwoAdjacentStrips(KelPlanarShellModel& m, Upper upper, bool withAbove = true) {
  const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0), a1 = m.AddVertex(1, 1), a0 = m.AddVertex(0, 1);
  const int b0 = m.AddVertex(0, -1), b1 = m.AddVertex(1, -1);
  const int s = m.AddEdge(p0, p1);
  KelPlanarShellModel::LoopUses strip1{{s, 1}}, above;
  if (upper == Upper::TwoEdges) {
    const int mid = m.AddVertex(0.5, kWidth);
    const int right = m.AddEdge(p1, mid), left = m.AddEdge(mid, p0);
    strip1.insert(strip1.end(), {{right, 1}, {left, 1}});
    above = {{left, -1}, {right, -1}};
  } else {
    const int top = upper == Upper::Arc ? m.AddArc(p1, p0, {0.5, 2 * kWidth}) : m.AddEdge(p1, p0, {{0.5, kWidth}});
    strip1.push_back({top, 1});
    above = {{top, -1}};
  }
  const int ar = m.AddEdge(p1, a1), at = m.AddEdge(a1, a0), al = m.AddEdge(a0, p0);
  above.insert(above.end(), {{ar, 1}, {at, 1}, {al, 1}});
  const int bottom = m.AddArc(p0, p1, {0.5, -2 * kWidth});
  const int bb = m.AddEdge(b0, b1), br = m.AddEdge(b1, p1), bl = m.AddEdge(p0, b0);
  if (withAbove) m.AddFace({above});
  m.AddFace({strip1});
  m.AddFace({{{bottom, 1}, {s, -1}}});
  m.AddFace({{{bb, 1}, {br, 1}, {bottom, -1}, {bl, 1}}});
}

// Of two adjacent strips, the first examined finds no thin neighbour yet and keeps 1; the
// second makes both 3, and the union test of their outer edges at 100 times the resolution
// decides: confused, both loops 4, and 5 with their faces when the union lies on the border
// of the shell (the outer edge shared with a wider face is then left to that face alone); not
// comparable, the second and its face 6 while the first keeps 3. A neighbour of three edges
// makes both loops and faces 6 at once.
TEST(KelM2TuvLoopThin, TheSecondOfTwoAdjacentStripsDecidesBoth) {
  struct Case {
    const char* name;
    Upper upper;
    bool withAbove;
    std::pair<int, int> strip1, strip2;  // loop and face statuses
  };
  const Case cases[] = {
      {"union confused", Upper::Arc, true, {4, 1}, {4, 1}},
      {"union confused on the border", Upper::Arc, false, {5, 5}, {5, 5}},
      {"outer edge in two pieces", Upper::TwoPieces, true, {3, 1}, {6, 6}},
      {"neighbour of three edges", Upper::TwoEdges, true, {6, 6}, {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThinModel t;
    TwoAdjacentStrips(t.model, c.upper, c.withAbove);
    t.model.Build();
    const int strip1 = c.withAbove ? 1 : 0;
    EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(strip1 + 3, ""));
    EXPECT_EQ(t.Status(strip1), c.strip1);
    EXPECT_EQ(t.Status(strip1 + 1), c.strip2);
    if (c.withAbove) {
      EXPECT_EQ(t.Status(0), std::make_pair(-1, -1));
    } else {
      // The outer edge of strip 2 now belongs to the face below alone.
      KelM2TuvEdge* bottom = t.Edge(5);
      EXPECT_EQ(bottom->GetNbIncidentLoop(), 1);
      EXPECT_EQ(bottom->GetIncidentLoop(1), t.Loop(strip1 + 2));
      EXPECT_EQ(bottom->GetNbThinLoop(), 0);
    }
    EXPECT_EQ(t.Status(strip1 + 2), std::make_pair(-1, -1));
    // The shared edge borders both thin loops.
    EXPECT_EQ(t.Edge(0)->GetNbThinLoop(), 2);
  }
}

// With "KelM2Tuv_ActiveDump" set, each decision is traced: the second strip of a thin union
// names the face of the first.
TEST(KelM2TuvLoopThin, TheDecisionsAreTracedWithTheThinFaceDump) {
  setenv("KelM2Tuv_ActiveDump", "1", 1);
  KelM2TuvTraceCapture capture;
  ThinModel t;
  TwoAdjacentStrips(t.model, Upper::Arc);
  t.model.Build();
  t.RunLevel0();
  EXPECT_EQ(KelM2TuvLoop::IsThinFaceDumpActive(), 1);
  for (const char* line : {"::FindAndProcessScarConfig : not a scar\n",
                           "::ComputeAndSetThinStatus : status = 3 (2 adjacent thin faces)\n",
                           "::ComputeAndSetThinStatus : status = 4 (union of 2 adj thin faces is also thin) with MFA "
                           "k102\n"})
    EXPECT_TRUE(Has(capture.out, line)) << line << capture.out;
  EXPECT_TRUE(Has(capture.err, "::MakeC2PCurve : thin status = 4 (KelM2TuvTracesActive=10 for more details)\n"))
      << capture.err;
}

// Never thin: a strip in a shell of its own, and a strip one of whose edges carries a third
// M p-curve (not a manifold edge: the detector gets nothing).
TEST(KelM2TuvLoopThin, AStripAloneInItsShellOrWithANonManifoldEdgeStaysNotThin) {
  KelM2TuvTraceCapture capture;
  {
    ThinModel t;
    StripBetweenTwoFaces(t.model, false);
    t.model.Build();
    EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(1, ""));
    EXPECT_EQ(t.Status(0), std::make_pair(-1, -1));
    EXPECT_GT(t.Loop(0)->GetThinPCurves(0).Size(), 0);
  }
  capture.Clear();
  {
    ThinModel t;
    StripBetweenTwoFaces(t.model);
    t.model.AddExtraPCurve(2, 1);
    t.model.Build();
    EXPECT_EQ(t.RunLevel0(), std::vector<std::string>(3, ""));
    EXPECT_EQ(t.Status(1), std::make_pair(-1, -1));
    EXPECT_EQ(t.Loop(1)->GetThinPCurves(0).Size(), 0);
    EXPECT_TRUE(Has(capture.err, "::GetCrvListFromSurf : more than 2 MPC for MEDk 303 : probably not manifold"))
        << capture.err;
  }
}

// With "KelM2TuvThinLoopNedges" at 0 only loops of two edges reach the detector.
TEST(KelM2TuvLoopThin, WithoutTheSwitchOnlyTwoEdgeLoopsAreExamined) {
  setenv("KelM2TuvThinLoopNedges", "0", 1);
  {
    ThinModel t;
    StripBetweenTwoFaces(t.model);
    t.model.Build();
    t.RunLevel0();
    EXPECT_EQ(t.Status(1), std::make_pair(-1, -1));
  }
  ThinModel t;
  TwoAdjacentStrips(t.model, Upper::Arc);
  t.model.Build();
  t.RunLevel0();
  EXPECT_EQ(t.Status(1), std::make_pair(4, 1));
  EXPECT_EQ(t.Status(2), std::make_pair(4, 1));
}

// Loops of the module's own objects, each in a face of its own, with edges shared as asked:
// only their incidences matter here.
struct Neighbourhood {
  KelM2TuvEngine engine;
  std::vector<std::unique_ptr<KelM2TuvFace>> faces;
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  ~Neighbourhood() {
    loops.clear();
    faces.clear();
  }
  // A loop of the edges (indexes; new edges are made as needed) with the thin status.
  KelM2TuvLoop* Loop(const std::vector<int>& edgeIndexes, int thinStatus = -1) {
    const auto key = static_cast<uint64_t>(faces.size());
    faces.push_back(std::make_unique<KelM2TuvFace>(&engine, nullptr, 100 + key));
    loops.push_back(std::make_unique<KelM2TuvLoop>(&engine, faces.back().get(), nullptr, 200 + key));
    faces.back()->AddLoop(loops.back().get(), 0);
    for (int e : edgeIndexes) {
      while (static_cast<int>(edges.size()) <= e)
        edges.push_back(std::make_unique<KelM2TuvEdge>(&engine, nullptr, 300 + edges.size()));
      loops.back()->AddEdge(edges[static_cast<size_t>(e)].get(), 1);
    }
    loops.back()->SetThinStatus(thinStatus);
    faces.back()->SetThinStatus(thinStatus);
    return loops.back().get();
  }
};

// A thin loop of 12 edges, each shared with a thin loop of its own: the twelve are counted,
// ten at most are kept, and the count is refused.
TEST(KelM2TuvLoopThin, MoreThanNineAdjacentThinLoopsAreRefused) {
  KelM2TuvTraceCapture capture;
  Neighbourhood n;
  std::vector<int> ring;
  for (int e = 0; e < 12; ++e) ring.push_back(e);
  KelM2TuvLoop* thin = n.Loop(ring);
  std::vector<KelM2TuvLoop*> neighbours;
  for (int e = 0; e < 12; ++e) neighbours.push_back(n.Loop({e, 12 + e}, 1));
  KelM2TuvLoop* slots[10] = {};
  EXPECT_EQ(thin->GetAdjThinLoops(slots, 10), 12);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(slots[k], neighbours[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(ThrownKey([&] { thin->ComputeAndSetThinStatus(); }), "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, ": KelM2TuvLoop::ComputeAndSetThinStatus : nb of adjacent thin faces exceeds maxSize "
                               "allowed : "))
      << capture.err;
  EXPECT_TRUE(Has(capture.err, "::ComputeAndSetThinStatus : nb of adjacent thin faces exceeds maxSize allowed\n"))
      << capture.err;
  // What was set before the refusal stays.
  EXPECT_EQ(thin->GetThinStatus(), 1);
  EXPECT_EQ(thin->GetFatherFace()->GetThinStatus(), 1);
}

// Adjacent thin loops of a two-edge thin loop, with the chains of two-edge thin loops beyond
// them: two to nine make every one of them and their faces 6.
TEST(KelM2TuvLoopThin, AChainOfThinLoopsIsIgnored) {
  Neighbourhood n;
  // o shares edge 0 with a and edge 1 with b; a shares edge 2 with c; c and b end on borders.
  KelM2TuvLoop* o = n.Loop({0, 1}, 1);
  KelM2TuvLoop* a = n.Loop({0, 2}, 1);
  KelM2TuvLoop* b = n.Loop({1, 3}, 1);
  KelM2TuvLoop* c = n.Loop({2, 4}, 1);
  KelM2TuvLoop* wide = n.Loop({3, 4, 5}, -1);
  KelM2TuvLoop* found[10] = {};
  EXPECT_EQ(o->GetAllAdjThinMLOs(found, 10), 3);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], b);
  EXPECT_EQ(found[2], c);
  EXPECT_EQ(ThrownKey([&] { o->ComputeAndSetThinStatus(); }), "");
  for (KelM2TuvLoop* loop : {o, a, b, c}) {
    EXPECT_EQ(loop->GetThinStatus(), 6);
    EXPECT_EQ(loop->GetFatherFace()->GetThinStatus(), 6);
  }
  EXPECT_EQ(wide->GetThinStatus(), -1);
  // The walk never stores beyond the slots it is given.
  KelM2TuvLoop* two[2] = {};
  EXPECT_EQ(o->GetAllAdjThinMLOs(two, 2), 2);
}

// The adjacent loops whatever their status, and the edge to build of a two-edge loop on the
// border of the shell with a single neighbour.
TEST(KelM2TuvLoopThin, ATwoEdgeLoopOnTheBorderNamesItsSharedEdgeToBuild) {
  Neighbourhood n;
  KelM2TuvLoop* border = n.Loop({0, 1});
  KelM2TuvLoop* other = n.Loop({1, 2, 3});
  KelM2TuvLoop* found[2] = {};
  KelM2TuvEdge* toBuild = nullptr;
  EXPECT_EQ(border->GetAdjLoops(found, 2, toBuild), 1);
  EXPECT_EQ(found[0], other);
  EXPECT_EQ(toBuild, n.edges[1].get());
  EXPECT_EQ(border->GetAdjThinLoops(found, 2), 0);
  toBuild = nullptr;
  EXPECT_EQ(other->GetAdjLoops(found, 2, toBuild), 1);
  EXPECT_EQ(toBuild, nullptr);

  struct Case {
    KelM2TuvEdge *med1, *med2, *expected;
  };
  KelM2TuvEdge* single = n.edges[0].get();  // one loop
  KelM2TuvEdge* shared = n.edges[1].get();  // two loops
  const Case cases[] = {{single, shared, shared}, {shared, single, shared}, {shared, shared, nullptr},
                        {single, nullptr, nullptr}, {single, single, single}};
  for (const Case& c : cases) EXPECT_EQ(KelM2TuvLoop::FindMEDtoBuild(c.med1, c.med2), c.expected);
}

}  // namespace
