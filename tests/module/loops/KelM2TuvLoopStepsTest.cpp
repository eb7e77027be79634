#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelPlanarShellModel.h"

namespace {

// A loop on the plane z = 0 of the bench (TolCVIN 0.01) over MEDs of straight v-edges, with
// the failed MEDs of a level 3 handed to the recovery.
struct FailedEdges {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvObjects* failed = nullptr;

  // The MED along the points, with a key of the caller's, appended to the loop with the side.
  KelM2TuvEdge* Add(const std::vector<KelSurParam>& points, short side = 1) {
    b.edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 1001 + b.edges.size()));
    KelM2TuvEdge* med = b.edges.back().get();
    auto* vedges = new KelM2TuvObjects;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      vedges->Append(new KelM2TuvVEdge(b.engine, b.Line(points[i], points[i + 1]), 1, med));
    med->SetVEdges(vedges);
    loop->AddEdge(med, side);
    return med;
  }
  // The same made during the migration (no key).
  KelM2TuvEdge* AddUnkeyed(const std::vector<KelSurParam>& points) {
    KelM2TuvEdge* med = b.Edge(points);
    loop->AddEdge(med, 1);
    return med;
  }
  // A MED without v-edge: its p-curves gave no edge curve.
  KelM2TuvEdge* AddWithoutVEdge() {
    b.edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    KelM2TuvEdge* med = b.edges.back().get();
    med->SetEdgeInvalidType(KelM2TuvEdgeInvalidNoEdgeCurve);
    med->SetDegenerated(1);
    loop->AddEdge(med, 1);
    return med;
  }
  void Fail(KelM2TuvEdge* med, KelM2TuvEdgeInvalid_t type) {
    med->SetEdgeInvalidType(type);
    if (!failed) failed = new KelM2TuvObjects;
    failed->Append(med);
  }
  std::string Recover() {
    std::string key = ThrownKey([&] { loop->MakeEdgesKO(failed, *loop->GetEdges()); });
    EXPECT_EQ(failed, nullptr);
    return key;
  }
};

// The square of MEDs 1 (0,0)-(1,0), 2 (1,0)-(1,g), 3 (1,g)-(0,1), 4 (0,1)-(0,0), MED 2
// failed: it goes when MED 1's end and MED 3's start still meet within TolCVIN.
TEST(KelM2TuvLoopMakeEdgesKO, AFailedEdgeGoesWhenItsNeighboursStillMeet) {
  struct Case {
    const char* name;
    KelM2TuvEdgeInvalid_t type;
    double gap;
    bool thirdFailed;  // of the same type, after MED 2
    short firstSide;
    const char* key;
    int edgesLeft;
  };
  const Case cases[] = {
      {"within TolCVIN", KelM2TuvEdgeValid, 0.005, false, 1, "", 3},
      {"ten times TolCVIN", KelM2TuvEdgeValid, 0.1, false, 1, "CurveERR_301", 4},
      {"a neighbour of unknown side counts as meeting", KelM2TuvEdgeValid, 0.1, false, 2, "", 3},
      {"Z-edge failure", KelM2TuvEdgeInvalidZEdge, 0.005, false, 1, "ZEdgeERR_400", 4},
      {"p-curve lost, neighbours made", KelM2TuvEdgeInvalidNoPCurveLeft, 0.1, false, 1, "", 3},
      {"p-curve lost, neighbour failed too", KelM2TuvEdgeInvalidNoPCurveLeft, 0.005, true, 1, "CurveERR_301", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    FailedEdges f;
    KelM2TuvEdge* first = f.Add({{0, 0}, {1, 0}}, c.firstSide);
    KelM2TuvEdge* second = f.Add({{1, 0}, {1, c.gap}});
    KelM2TuvEdge* third = f.Add({{1, c.gap}, {0, 1}});
    KelM2TuvEdge* fourth = f.Add({{0, 1}, {0, 0}});
    f.Fail(second, c.type);
    if (c.thirdFailed) f.Fail(third, c.type);
    EXPECT_EQ(f.Recover(), c.key);
    EXPECT_EQ(f.loop->GetNbEdges(), c.edgesLeft);
    EXPECT_EQ(f.loop->Contains_med(first), 1);
    EXPECT_EQ(f.loop->Contains_med(fourth), c.edgesLeft);
    if (*c.key) {
      EXPECT_TRUE(Has(capture.err, "::Make : could not transfer edge ")) << capture.err;
      EXPECT_EQ(f.loop->Contains_med(second), 2);
    }
    const std::string text = c.type == KelM2TuvEdgeInvalidZEdge ? ": KelM2TuvLoop::MakeEdgesKO : "
                                                                 : ": KelM2TuvLoop::MakeEdgesKO : edgeistothrow : ";
    if (*c.key) {
      EXPECT_TRUE(Has(capture.err, text)) << capture.err;
    }
  }
}

// A failed MED made during the migration, which no other loop uses, is deleted when it goes
// (the sanitizer finds it otherwise); one with a key stays for its caller. Each MED that goes
// lets the next failed one be judged against the neighbours left.
TEST(KelM2TuvLoopMakeEdgesKO, ADroppedEdgeMadeDuringTheMigrationIsDeleted) {
  FailedEdges f;
  f.Add({{0, 0}, {1, 0}});
  KelM2TuvEdge* second = f.AddUnkeyed({{1, 0}, {1, 0.003}});
  KelM2TuvEdge* third = f.Add({{1, 0.003}, {1, 0.006}});
  f.Add({{1, 0.006}, {0, 0}});
  f.b.edges[1].release();  // the loop's recovery owns it from now on
  f.Fail(second, KelM2TuvEdgeValid);
  f.Fail(third, KelM2TuvEdgeValid);
  EXPECT_EQ(f.Recover(), "");
  EXPECT_EQ(f.loop->GetNbEdges(), 2);
  EXPECT_EQ(third->GetNbIncidentLoop(), 1);
}

// With "KelM2TuvEdgeNoVEdge" on, a neighbour without v-edge is looked past: the gap is
// measured to the MED beyond it.
TEST(KelM2TuvLoopMakeEdgesKO, ANeighbourWithoutVEdgeIsLookedPast) {
  FailedEdges f;
  f.Add({{0, 0}, {1, 0}});
  KelM2TuvEdge* second = f.Add({{1, 0}, {1, 0.5}});
  KelM2TuvEdge* third = f.AddWithoutVEdge();
  f.Add({{1, 0.005}, {0, 0}});
  f.Fail(second, KelM2TuvEdgeValid);
  EXPECT_EQ(f.Recover(), "");
  EXPECT_EQ(f.loop->GetNbEdges(), 3);
  EXPECT_EQ(f.loop->Contains_med(third), 2);
}

// A seam used once each way on both sides of a failed pole, as a sphere's loop runs: each use
// is judged by its own side in the loop, so that the seam's two ends at the pole meet and the
// pole goes (judged by the seam's first use alone, the far end of the seam was measured).
TEST(KelM2TuvLoopMakeEdgesKO, ASeamOnBothSidesOfAFailedPoleIsJudgedUseByUse) {
  FailedEdges f;
  KelM2TuvEdge* pole = f.Add({{0, 0}, {0.002, 0}});
  KelM2TuvEdge* seam = f.Add({{0, 0}, {0, 1}});
  f.Add({{0, 1}, {0.002, 1}});
  f.loop->AddEdge(seam, -1);
  f.Fail(pole, KelM2TuvEdgeValid);
  EXPECT_EQ(f.Recover(), "");
  EXPECT_EQ(f.loop->GetNbEdges(), 3);
  EXPECT_EQ(f.loop->Contains_med(pole), 0);
}

// A loop cannot be left with one MED: the MED goes, then the loop throws.
TEST(KelM2TuvLoopMakeEdgesKO, ALoopOfTwoEdgesLosingOneFails) {
  KelM2TuvTraceCapture capture;
  FailedEdges f;
  f.Add({{0, 0}, {1, 0}, {0, 0.005}});
  KelM2TuvEdge* second = f.Add({{0, 0.005}, {0, 0}});
  f.Fail(second, KelM2TuvEdgeValid);
  EXPECT_EQ(f.Recover(), "MiscErrorERR_300");
  EXPECT_EQ(f.loop->GetNbEdges(), 1);
  EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::Suppress : _edges->Size() < 2")) << capture.err;
}

// A loop of a single MED has no neighbour to close the gap with.
TEST(KelM2TuvLoopMakeEdgesKO, TheOnlyEdgeOfALoopCannotGo) {
  FailedEdges f;
  KelM2TuvEdge* only = f.Add({{0, 0}, {1, 0}, {0, 0}});
  f.Fail(only, KelM2TuvEdgeValid);
  EXPECT_EQ(f.Recover(), "CurveERR_301");
  EXPECT_EQ(f.loop->GetNbEdges(), 1);
}

// A face of orientation -1 has its loop inverted before its MEDs are made; MEDs that border
// a thin loop are left to the rebuild of that loop (none is made here, so nothing fails),
// and the loop stays the engine's current M loop after the step.
TEST(KelM2TuvLoopMakeEdges, AReversedFaceInvertsItsLoopAndMEDsOfThinLoopsWait) {
  FailedEdges f;
  KelM2TuvFace* thinFace = f.b.Face();
  KelM2TuvLoop* thin = f.b.Loop(thinFace);
  std::vector<KelM2TuvEdge*> meds;
  for (int i = 0; i < 3; ++i) {
    meds.push_back(f.Add({{0, 0}, {1, 0}}, i == 1 ? -1 : 1));
    thin->AddEdge(meds.back(), 1);
    meds.back()->SetInvalidLoop(thin);
  }
  thin->SetThinStatus(1);
  f.face->SetSurface(nullptr, -1);
  EXPECT_EQ(ThrownKey([&] { f.loop->MakeEdges(); }), "");
  ASSERT_EQ(f.loop->GetNbEdges(), 3);
  EXPECT_EQ(f.loop->GetMED_ind(1), meds[2]);
  EXPECT_EQ(f.loop->GetMED_ind(3), meds[0]);
  EXPECT_EQ(f.loop->GetMEDside_ind(1), -1);
  EXPECT_EQ(f.loop->GetMEDside_ind(2), 1);
  EXPECT_EQ(f.b.engine->GetCurrentMLoop(), f.loop);

  // An empty loop only says so.
  KelM2TuvTraceCapture capture;
  KelM2TuvLoop* empty = f.b.Loop(f.b.Face());
  EXPECT_EQ(ThrownKey([&] { empty->MakeEdges(); }), "");
  EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::MakeEdges : empty_MLO_MED : return")) << capture.err;
}

// One face of the plane z = 0 through the M-model library (confusion, so TolCVIN, 0.01), its
// loop running along the points given, through its geometry and patch levels: ready for its
// MEDs to be made.
struct PlaneFace {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  std::unique_ptr<KelPlanarShellModel> model = std::make_unique<KelPlanarShellModel>(factory);

  // Each MED from one point to the next (the last back to the first), straight unless the
  // MED's entry of through gives it points between.
  explicit PlaneFace(const std::vector<KelMathPoint2D>& corners,
                     const std::vector<std::vector<KelMathPoint2D>>& through = {}, int faceOri = 1) {
    std::vector<int> vertices;
    for (const KelMathPoint2D& c : corners) vertices.push_back(model->AddVertex(c.x, c.y));
    KelPlanarShellModel::LoopUses uses;
    for (size_t i = 0; i < corners.size(); ++i) {
      const auto& points = i < through.size() ? through[i] : std::vector<KelMathPoint2D>{};
      uses.push_back({model->AddEdge(vertices[i], vertices[(i + 1) % corners.size()], points), 1});
    }
    model->AddFace({uses});
    model->Build();
    EXPECT_TRUE(model->built);
    if (faceOri < 0) Face()->SetSurface(Face()->GetM2TuvSurface(), faceOri);
    auto* shell = dynamic_cast<KelM2TuvShell*>(model->shell->GetM2Tuv());
    for (int level = 0; level <= 1; ++level) EXPECT_EQ(ThrownKey([&] { Face()->Make(level, nullptr, shell); }), "");
  }
  ~PlaneFace() {
    model.reset();
    factory->Release();
  }
  KelM2TuvFace* Face() const { return dynamic_cast<KelM2TuvFace*>(model->faces[0]->GetM2Tuv()); }
  KelM2TuvLoop* Loop() const { return Face()->GetLoop(1); }
  KelM2TuvEdge* Edge(int e) const { return dynamic_cast<KelM2TuvEdge*>(model->edges[e]->GetM2Tuv()); }
  // The MED fails to be made: a degenerated MED is not made again.
  void Force(int e, KelM2TuvEdgeInvalid_t type) {
    Edge(e)->SetDegenerated(1);
    Edge(e)->SetEdgeInvalidType(type);
  }
};

// Level 3 on a square of 4 MEDs whose MED 2 (1,0)-(1,g) could not be made: it goes when MED
// 1's end and MED 3's start still meet within TolCVIN, else the face fails.
TEST(KelM2TuvLoopMakeEdges, AFaceOfFourEdgesDropsAFailedEdgeWhoseNeighboursMeet) {
  struct Case {
    const char* name;
    double gap;
    KelM2TuvEdgeInvalid_t second, third;  // third: valid, or its own failure
    const char* key;
    std::vector<int> left;  // the MEDs left, by index
  };
  const Case cases[] = {
      {"within TolCVIN", 0.005, KelM2TuvEdgeValid, KelM2TuvEdgeValid, "", {0, 2, 3}},
      {"ten times TolCVIN", 0.1, KelM2TuvEdgeValid, KelM2TuvEdgeValid, "CurveERR_301", {0, 1, 2, 3}},
      {"Z-edge failure", 0.005, KelM2TuvEdgeInvalidZEdge, KelM2TuvEdgeValid, "ZEdgeERR_400", {0, 1, 2, 3}},
      {"p-curve lost beside a failed MED", 0.005, KelM2TuvEdgeInvalidNoPCurveLeft, KelM2TuvEdgeInvalidNoPCurveLeft,
       "CurveERR_301", {0, 1, 2, 3}},
      {"p-curve lost, neighbours made", 0.1, KelM2TuvEdgeInvalidNoPCurveLeft, KelM2TuvEdgeValid, "", {0, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaneFace f({{0, 0}, {1, 0}, {1, c.gap}, {0, 1}});
    f.Force(1, c.second);
    if (c.third != KelM2TuvEdgeValid) f.Force(2, c.third);
    EXPECT_EQ(ThrownKey([&] { f.Loop()->MakeEdges(); }), c.key);
    std::vector<int> left;
    for (int e = 0; e < 4; ++e)
      if (f.Loop()->Contains_med(f.Edge(e))) left.push_back(e);
    EXPECT_EQ(left, c.left);
    if (!*c.key) {
      // The MEDs left were made in the face, and the one dropped has forgotten the loop.
      for (int e : c.left) EXPECT_GT(f.Edge(e)->GetVEdgesSize(), 0) << e;
      EXPECT_EQ(f.Edge(1)->GetIncidentLoop(1), nullptr);
    }
  }
}

// A MED whose p-curves gave no edge curve is looked past: MED 2 (1,0)-(1,0.5) is judged by
// the gap from MED 1 to MED 4, and MED 3 itself goes the same way.
TEST(KelM2TuvLoopMakeEdges, ANeighbourWithoutEdgeCurveIsLookedPast) {
  PlaneFace f({{0, 0}, {1, 0}, {1, 0.5}, {1, 0.005}});
  f.Force(1, KelM2TuvEdgeValid);
  f.Force(2, KelM2TuvEdgeInvalidNoEdgeCurve);
  EXPECT_EQ(ThrownKey([&] { f.Loop()->MakeEdges(); }), "");
  EXPECT_EQ(f.Loop()->GetNbEdges(), 2);
  EXPECT_EQ(f.Loop()->GetMED_ind(1), f.Edge(0));
  EXPECT_EQ(f.Loop()->GetMED_ind(2), f.Edge(3));
}

// A loop of two MEDs cannot lose one: the MED goes, then the face fails.
TEST(KelM2TuvLoopMakeEdges, AFaceOfTwoEdgesCannotLoseOne) {
  PlaneFace f({{0, 0}, {0, 0.005}}, {{{1, 0}}});
  f.Force(1, KelM2TuvEdgeValid);
  EXPECT_EQ(ThrownKey([&] { f.Loop()->MakeEdges(); }), "MiscErrorERR_300");
  EXPECT_EQ(f.Loop()->GetNbEdges(), 1);
}

// A reversed face makes its MEDs along its inverted loop; a MED bordering a thin loop is made
// only when one of its loops is to be treated as ordinary (status 6).
TEST(KelM2TuvLoopMakeEdges, AReversedFaceMakesItsEdgesAlongItsInvertedLoop) {
  PlaneFace f({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, -1);
  KelM2TuvEngine* engine = f.Face()->GetEngine();
  KelM2TuvFace thinFace(engine, nullptr, 0);
  KelM2TuvLoop thin(engine, &thinFace, nullptr, 0);
  thinFace.AddLoop(&thin, 0);
  thin.SetThinStatus(1);
  f.Edge(0)->SetInvalidLoop(&thin);
  f.Edge(1)->SetInvalidLoop(&thin);
  f.Loop()->SetThinStatus(6);
  EXPECT_EQ(ThrownKey([&] { f.Loop()->MakeEdges(); }), "");
  ASSERT_EQ(f.Loop()->GetNbEdges(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(f.Loop()->GetMED_ind(i), f.Edge(4 - i)) << i;
    EXPECT_EQ(f.Loop()->GetMEDside_ind(i), -1) << i;
    EXPECT_GT(f.Edge(i - 1)->GetVEdgesSize(), 0) << i;
  }

  PlaneFace g({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  KelM2TuvFace otherThinFace(g.Face()->GetEngine(), nullptr, 0);
  KelM2TuvLoop otherThin(g.Face()->GetEngine(), &otherThinFace, nullptr, 0);
  otherThinFace.AddLoop(&otherThin, 0);
  otherThin.SetThinStatus(1);
  g.Edge(0)->SetInvalidLoop(&otherThin);
  EXPECT_EQ(ThrownKey([&] { g.Loop()->MakeEdges(); }), "");
  EXPECT_EQ(g.Edge(0)->GetVEdgesSize(), 0);
  EXPECT_GT(g.Edge(1)->GetVEdgesSize(), 0);
}

// The cube's six loops make their edges at level 3 one after the other: the first face of an
// edge makes its v-edges, the second finds them made; nothing fails and nothing is dropped.
TEST(KelM2TuvLoopMakeEdges, EveryCubeLoopMakesItsEdges) {
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    ASSERT_TRUE(cube.built && geometry.linked);
    auto face = [&](int f) { return dynamic_cast<KelM2TuvFace*>(cube.faces[f]->GetM2Tuv()); };
    auto* shell = dynamic_cast<KelM2TuvShell*>(cube.shell->GetM2Tuv());
    for (int level = 0; level <= 1; ++level)
      for (int f = 0; f < KelCubeModel::NbFaces; ++f)
        ASSERT_EQ(ThrownKey([&] { face(f)->Make(level, nullptr, shell); }), "") << f;
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      EXPECT_EQ(ThrownKey([&] { face(f)->GetLoop(1)->MakeEdges(); }), "") << f;
      EXPECT_EQ(face(f)->GetLoop(1)->GetNbEdges(), 4) << f;
    }
    for (int e = 0; e < KelCubeModel::NbEdges; ++e)
      EXPECT_EQ(dynamic_cast<KelM2TuvEdge*>(cube.edges[e]->GetM2Tuv())->GetVEdgesSize(), 1) << e;
  }
  factory->Release();
}

// The cube through its levels 0 and 1, every loop's MEDs made at level 3.
struct CubeAtLevel3 {
  KelGeoFactory* factory = new KelGeoFactory();
  std::unique_ptr<KelCubeModel> cube = std::make_unique<KelCubeModel>(factory);
  std::unique_ptr<KelCubeGeometry> geometry = std::make_unique<KelCubeGeometry>(*cube, factory);
  CubeAtLevel3() {
    EXPECT_TRUE(cube->built && geometry->linked);
    auto* shell = dynamic_cast<KelM2TuvShell*>(cube->shell->GetM2Tuv());
    for (int level = 0; level <= 1; ++level)
      for (int f = 0; f < KelCubeModel::NbFaces; ++f)
        EXPECT_EQ(ThrownKey([&] { Face(f)->Make(level, nullptr, shell); }), "") << f;
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) EXPECT_EQ(ThrownKey([&] { Loop(f)->MakeEdges(); }), "") << f;
  }
  ~CubeAtLevel3() {
    geometry.reset();
    cube.reset();
    factory->Release();
  }
  KelM2TuvFace* Face(int f) const { return dynamic_cast<KelM2TuvFace*>(cube->faces[f]->GetM2Tuv()); }
  KelM2TuvLoop* Loop(int f) const { return Face(f)->GetLoop(1); }
  // Level 4 of every loop, with its chain checked: along the loop, the successor in the face
  // of each MED's last v-edge is the next MED's first, and the chain dump runs round 4 v-edges.
  void L4AndExpectChainedRound(KelM2TuvTraceCapture& capture) {
    KelM2TuvVars::KelM2TuvTracesActive = 2;
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      SCOPED_TRACE(f);
      KelM2TuvLoop* loop = Loop(f);
      capture.Clear();
      EXPECT_EQ(ThrownKey([&] { loop->L4MakeLOO(); }), "");
      EXPECT_TRUE(Has(capture.out, "::F_dump_LOO_LVED_through_MFA_chain : nved : 4\n")) << capture.out;
      for (int i = 1; i <= 4; ++i) {
        KelM2TuvEdge* med = loop->GetMED_ind(i);
        KelM2TuvEdge* next = loop->GetMED_ind(i % 4 + 1);
        KelM2TuvVEdge* last = med->Last(loop);
        KelM2TuvVEdge* after =
            loop->GetMEDside_ind(i) == 1 ? last->GetChainNext(Face(f)) : last->GetChainPrev(Face(f));
        EXPECT_EQ(after, next->First(loop)) << i;
      }
    }
  }
  // The sides of each loop as the cube model gives them.
  void ExpectModelSides() const {
    for (int f = 0; f < KelCubeModel::NbFaces; ++f)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(Loop(f)->GetMEDside_ind(k + 1), KelCubeModel::FaceEdgeOrientations[f][k]);
  }
};

// Level 4 with the sides known and the orientation check off: each MED is linked to the one
// before it, so that the face's chain runs round each loop and closes.
TEST(KelM2TuvLoopL4MakeLOO, TheCubeLoopsAreChainedRoundInTheirFaces) {
  setenv("KelM2TuvLoopOrientationCheck", "0", 1);
  KelM2TuvTraceCapture capture;
  CubeAtLevel3 c;
  c.L4AndExpectChainedRound(capture);
  c.ExpectModelSides();
}

// Unknown sides are computed before the links; known ones go through the orientation check,
// which leaves the cube's well-oriented loops as they are.
TEST(KelM2TuvLoopL4MakeLOO, SidesAreComputedOrCheckedBeforeTheLinks) {
  KelM2TuvTraceCapture capture;
  CubeAtLevel3 c;
  for (int f = 0; f < KelCubeModel::NbFaces; f += 2)
    for (int k = 1; k <= 4; ++k) c.Loop(f)->SetEdgeSide(k, 2);
  c.L4AndExpectChainedRound(capture);
  c.ExpectModelSides();
}

// The thin-face diagnosis of a loop of two v-edges: confused within 100 TolPTIN, a thin
// face; within TolPTIN as well, a degenerated one. It changes nothing but the error trace.
TEST(KelM2TuvLoopL4MakeLOO, TwoConfusedVEdgesAreReportedAsAThinFace) {
  struct Case {
    const char* name;
    double apart;  // the distance between the two v-edges (TolPTIN 0.001)
    bool thin, degenerated;
  };
  const Case cases[] = {
      {"apart", 0.5, false, false}, {"thin", 0.05, true, false}, {"degenerated", 0.0005, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    FailedEdges f;
    f.Add({{0, 0}, {1, 0}});
    f.Add({{1, c.apart}, {0, c.apart}});
    EXPECT_EQ(f.loop->SearchForThinFace(), c.thin);
    EXPECT_EQ(Has(capture.err, " : thin_face_found "), c.thin) << capture.err;
    EXPECT_EQ(Has(capture.err, " : degenerated_face_found "), c.degenerated) << capture.err;
  }
  // Three v-edges are never looked at; fewer than two make a strange loop.
  KelM2TuvTraceCapture capture;
  FailedEdges three;
  three.Add({{0, 0}, {1, 0}, {0.5, 0.0005}});
  three.Add({{0.5, 0.0005}, {0, 0}});
  EXPECT_FALSE(three.loop->SearchForThinFace());
  FailedEdges one;
  one.Add({{0, 0}, {1, 0}});
  one.AddWithoutVEdge();
  EXPECT_TRUE(one.loop->SearchForThinFace());
  EXPECT_TRUE(Has(capture.err, " : _bizarre_ : MLO_with_N_VEDS_lt_2 ")) << capture.err;
}

}  // namespace
