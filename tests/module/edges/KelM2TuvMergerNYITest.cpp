#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreateMergedCurvesNYI.h"
#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGevDiagnosis.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelPoint.h"
#include "KelSimCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Two host planes through the x axis of the cube's factory, on which a p-line from (a, 0) to
// (b, 0) runs along the x axis from x = a to x = b: the bottom face z = 0 and the front face
// y = 0. Every point and length along the axis is exact. Engine tolerances: 0.001 and 0.01.
struct MergerBench {
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* bottom = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelSurface* front = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});

  // The chain of p-lines xs[0] -> xs[1] -> ... along the x axis.
  KelListPtrKelPCurve Chain(KelSurface* surface, const std::vector<double>& xs) {
    KelListPtrKelPCurve list;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      list.Append(factory->CreatePLine(surface, KelSurParam(xs[i], 0), KelSurParam(xs[i + 1], 0)));
    return list;
  }
  static KelRawCollint Oris(int n, int o) {
    KelRawCollint oris;
    for (int i = 0; i < n; ++i) oris.Append(o);
    return oris;
  }
};

// The two lists of one merge with their orientations, as an edge hands them over.
struct TwoLists {
  KelListPtrKelPCurve a, b;
  KelRawCollint oris[2];
  KelListPtrKelPCurve* lists[2] = {&a, &b};
  KelListPtrKelEdgeCurve out;
  KelRawCollint outOris;
  KelGevHashTableWithAssoc origins;
  TwoLists(KelListPtrKelPCurve la, int oa, KelListPtrKelPCurve lb, int ob) : a(la), b(lb) {
    oris[0] = MergerBench::Oris(a.Size(), oa);
    oris[1] = MergerBench::Oris(b.Size(), ob);
  }
  KelM2TuvMergerNYI* Make(KelM2TuvEngine* engine) {
    return new KelM2TuvMergerNYI(engine, 2, lists, oris, &out, &outOris, nullptr, nullptr, &origins);
  }
};

double Length(const KelCurve* curve) { return KelXlatorLengthGeomTool::GetCurveLength(curve); }

KelGevDiagnosis* DiagnosisOf(KelError* error) { return static_cast<KelGevDiagnosis*>(error->GetDiagnosis()); }

TEST(KelM2TuvMergerNYI, ASingleListGivesOneSimCurvePerPCurveNotShorterThanThePointTolerance) {
  struct Case {
    std::vector<double> xs;
    int noVEdge;
    int curves;
    unsigned char flag;
  } cases[] = {
      {{0, 0.4, 0.4005, 1}, 1, 2, 0},     // the 0.0005 p-line is dropped
      {{0, 0.0005, 0.0009}, 1, 0, 1},     // only tiny p-lines: the short-lists flag
      {{0, 0.0005, 0.0009}, 0, 0, 0},     // ... but not without "KelM2TuvEdgeNoVEdge"
  };
  for (const Case& c : cases) {
    MergerBench m;
    KelM2TuvVars::KelM2TuvEdgeNoVEdge = c.noVEdge;
    KelListPtrKelPCurve list = m.Chain(m.bottom, c.xs);
    KelListPtrKelPCurve* lists[1] = {&list};
    KelRawCollint oris[1] = {MergerBench::Oris(list.Size(), -1)};
    KelListPtrKelEdgeCurve out;
    KelRawCollint outOris;
    unsigned char flag = 7;
    CreateMergedCurvesNYI(m.bench.engine.get(), lists, oris, 1, &out, &outOris, &flag, nullptr, nullptr, nullptr);
    ASSERT_EQ(out.Size(), c.curves);
    EXPECT_EQ(flag, c.flag);
    for (int i = 1; i <= out.Size(); ++i) {
      EXPECT_TRUE(out[i]->IsATypeOf(KelSimCurveTypeCode));
      EXPECT_EQ(outOris[i], -1);
    }
    if (c.curves == 2) {
      EXPECT_EQ(out[1]->Locate(list[1]), 1);
      EXPECT_EQ(out[2]->Locate(list[3]), 1);
    }
  }
}

TEST(KelM2TuvMergerNYI, TheFrameCopiesTheListsAndNamesThem) {
  MergerBench m;
  TwoLists two(m.Chain(m.bottom, {0, 0.5, 1}), -1, m.Chain(m.front, {0, 1}), 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
  EXPECT_EQ(merger->GetM2TuvObjectTp(), 24);
  EXPECT_STREQ(merger->TraceNameChar(), "PCM");
  EXPECT_EQ(merger->GetClosedFlag(), -1);
  EXPECT_DOUBLE_EQ(merger->GetTolPTIN(), 1e-3);
  EXPECT_DOUBLE_EQ(merger->GetTolCVIN(), 1e-2);
  EXPECT_EQ(merger->CurrentLevel(), 0);
  ASSERT_NE(merger->GetList(0), &two.a);
  EXPECT_EQ(merger->GetList(0)->Size(), 2);
  EXPECT_EQ(merger->GetOrientations(1), &two.oris[1]);
  EXPECT_STREQ(merger->GetStrLists().ConvertToChar(), "L0.n2.o-1 : L1.n1.o+1 : ALLORIS -1+1");
  merger.reset();
  EXPECT_EQ(two.a.Size(), 2);  // the caller's lists are not the merger's
}

TEST(KelM2TuvMergerNYI, CuttingPointsChordAndTurnOfAChain) {
  MergerBench m;
  KelSurLimits band(0, 2 * KelPI, -1, 1);
  KelSurface* cylinder = m.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &band);
  auto onCylinder = [&](double u0, double u1) {
    return m.factory->CreatePLine(cylinder, KelSurParam(u0, 0), KelSurParam(u1, 0));
  };
  struct Case {
    const char* name;
    KelListPtrKelPCurve list;
    int points;
    KelMathPoint first;
    double chord;
    double angle;
    int closed;
  };
  KelListPtrKelPCurve circle, acrossSeam;
  circle.Append(onCylinder(0, 2 * KelPI));
  acrossSeam.Append(onCylinder(KelPI / 2, 2 * KelPI));
  acrossSeam.Append(onCylinder(0, KelPI / 4));
  const double r = 2;
  Case cases[] = {
      {"closed single p-curve", circle, 1, {r, 0, 0}, 0, 0, 1},
      // The junction jumps by the period: the end of the first, not the far side.
      {"across the seam", acrossSeam, 1, {r, 0, 0}, r * std::sqrt(2.0) + 2 * r * std::sin(KelPI / 8), 7 * KelPI / 8, -1},
      {"out and back", m.Chain(m.bottom, {0, 1, 0.5, 1.5}), 2, {1, 0, 0}, 2.5, KelPI, -1},
      // The step back of 0.05 is below 100 x the point tolerance: no angle, no reference.
      {"short segment", m.Chain(m.bottom, {0, 1, 0.95, 2}), 2, {1, 0, 0}, 2.1, 0, -1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLists two(c.list, 1, m.Chain(m.front, {0, 1}), 1);
    std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
    KelListPtrKelPoint points;
    double chord = -1, angle = -1;
    int at = -1;
    merger->GetCuttingLPNTone(two.a, two.oris[0], points, chord, angle, at, 0);
    ASSERT_EQ(points.Size(), c.points);
    const KelMathPoint first = points[1]->GetCoord();
    EXPECT_NEAR(first.DistanceTo(c.first), 0, 1e-9);
    EXPECT_NEAR(chord, c.chord, 1e-9);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_EQ(merger->GetClosedFlag(), c.closed);
  }
}

// An M edge on a thin loop of the given number of edges (none for 0).
struct ThinEdge {
  KelM2TuvEdge edge;
  KelM2TuvLoop loop;
  std::vector<std::unique_ptr<KelM2TuvEdge>> others;
  ThinEdge(KelM2TuvEngine* engine, int loopEdges) : edge(engine, nullptr, 0), loop(engine, nullptr, nullptr, 0) {
    if (loopEdges == 0) return;
    loop.AddEdge(&edge, 1);
    for (int i = 1; i < loopEdges; ++i) {
      others.push_back(std::make_unique<KelM2TuvEdge>(engine, nullptr, 0));
      loop.AddEdge(others.back().get(), 1);
    }
    edge.SetInvalidLoop(&loop);
  }
};

TEST(KelM2TuvMergerNYI, AlongAThinLoopTheJunctionsFollowTheOrientationsOfTheList) {
  // Both p-lines run against the edge: 0.4 -> 0, then 1 -> 0.4. Read with their orientations
  // the chain runs 0 -> 0.4 -> 1; read each in its own direction, the junction is the middle
  // of 0 and 1 and the chain closes on 0.4.
  struct Case {
    int thinLoopEdges;
    int points;
    double lastX;
    double chord;
    int closed;
  } cases[] = {{0, 2, 0.5, 0.2, 1}, {2, 2, 0.5, 0.2, 1}, {3, 1, 0.4, 1.0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thinLoopEdges);
    MergerBench m;
    KelM2TuvEngine* engine = m.bench.engine.get();
    ThinEdge thin(engine, c.thinLoopEdges);
    KelListPtrKelPCurve a;
    a.Append(m.factory->CreatePLine(m.bottom, KelSurParam(0.4, 0), KelSurParam(0, 0)));
    a.Append(m.factory->CreatePLine(m.bottom, KelSurParam(1, 0), KelSurParam(0.4, 0)));
    TwoLists two(a, -1, m.Chain(m.front, {0, 1}), 1);
    KelM2TuvMergerNYI merger(engine, 2, two.lists, two.oris, &two.out, &two.outOris, &thin.edge, nullptr, nullptr);
    KelListPtrKelPoint T_LPNT[2];
    double chord = 0, angle = 0;
    int iPC = 0, iL = 0;
    merger.GetCuttingLPNTall(T_LPNT, chord, angle, iPC, iL);
    const KelListPtrKelPoint& points = T_LPNT[0];
    ASSERT_EQ(points.Size(), c.points);
    EXPECT_NEAR(points[points.Size()]->GetCoord().x, c.lastX, 1e-12);
    EXPECT_NEAR(chord, c.chord, 1e-12);  // list B, a single p-line, has none
    EXPECT_EQ(merger.GetClosedFlag(), c.closed);
  }
}

TEST(KelM2TuvMergerNYI, AlongAThinLoopOfThreeEdgesAPCurveRunAgainstTheChainIsCutFromItsHighEnd) {
  struct Case {
    int thinLoopEdges;
    double firstLow, firstHigh;  // the limits of the piece that stays first
  } cases[] = {{0, 0, 1.0 / 3}, {3, 1.0 / 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thinLoopEdges);
    MergerBench m;
    ThinEdge thin(m.bench.engine.get(), c.thinLoopEdges);
    TwoLists two(m.Chain(m.bottom, {0, 1}), -1, m.Chain(m.front, {0, 1}), -1);
    KelM2TuvMergerNYI merger(m.bench.engine.get(), 2, two.lists, two.oris, &two.out, &two.outOris, &thin.edge,
                             nullptr, nullptr);
    KelListPtrKelPoint points;
    points.Append(m.factory->CreateCartesianPoint({1.0 / 3, 0, 0}));
    merger.CutListWithClosestPoints(*merger.GetList(0), two.oris[0], points, *merger.GetList(1), two.oris[1]);
    ASSERT_EQ(merger.GetList(0)->Size(), 2);
    EXPECT_NEAR((*merger.GetList(0))[1]->GetStartParam().GetParam(), c.firstLow, 1e-12);
    EXPECT_NEAR((*merger.GetList(0))[1]->GetEndParam().GetParam(), c.firstHigh, 1e-12);
    EXPECT_EQ(two.oris[0][2], -1);
  }
}

TEST(KelM2TuvMergerNYI, AnErrorOfTheDistanceOperatorReachesTheCaller) {
  MergerBench m;
  TwoLists two(m.Chain(m.bottom, {0, 1}), 1, m.Chain(m.front, {0, 0.5, 1}), 1);
  std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
  KelGeoOpInjectFault("KelDistanceMinPtCrv", KelGeoOpFault::ThrowOnRun);
  KelError* error = GevTkCompatCtx([&] { merger->RunPCM(); });
  KelGeoOpClearFaults();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  EXPECT_EQ(two.oris[0].Size(), 1);
  EXPECT_EQ(merger->GetList(0)->Size(), 1);
}

// A distance run that fails gives no candidate, whatever the distances of the model: on a
// model of tens of units it would otherwise stand nearer than the p-curves truly measured.
TEST(KelM2TuvMergerNYI, AFailedDistanceRunIsNoCandidateForTheNearestPCurve) {
  struct Case {
    const char* name;
    std::vector<double> xs;
    double x;
    int failedRun;  // 1-based, along the walk up
    int nearest;
  } cases[] = {
      {"the only p-curve", {0, 20}, 30, 1, 0},
      {"the nearer of two, off both", {0, 20, 40}, 55, 2, 1},
      {"the farther of two", {0, 20, 40}, 35, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MergerBench m;
    ASSERT_GT(m.factory->GetBoundingDistance(), 100.0);
    TwoLists two(m.Chain(m.bottom, c.xs), 1, m.Chain(m.front, {0, 40}), 1);
    std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
    KelPoint* point = m.factory->CreateCartesianPoint({c.x, 0, 0});
    int idx = -1;
    KelCrvParam param;
    KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::FailOnRun, c.failedRun - 1);
    merger->GetClosestPCurve(nullptr, nullptr, *merger->GetList(0), point, 0, 1, idx, param);
    KelGeoOpClearFaults();
    EXPECT_EQ(idx, c.nearest);
  }
}

TEST(KelM2TuvMergerNYI, ALengthTestWithoutPCurveAtThePointRefusesTheCutAndDropsNothing) {
  MergerBench m;
  TwoLists two(m.Chain(m.bottom, {0, 1}), 1, KelListPtrKelPCurve(), 1);
  std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
  KelRawCollint oris;
  unsigned char keep = 1;
  merger->LengthTest(*merger->GetList(1), &oris, m.factory->CreateCartesianPoint({0.5, 0, 0}), keep, 0.5, 0.0001);
  EXPECT_EQ(keep, 0);
  EXPECT_EQ(merger->GetList(1)->Size(), 0);
}

TEST(KelM2TuvMergerNYI, FindSimilarPointTakesTheNearestWithinTenTolerances) {
  MergerBench m;
  KelListPtrKelPoint points;
  points.Append(m.factory->CreateCartesianPoint({0.5, 0, 0}));
  points.Append(m.factory->CreateCartesianPoint({0.504, 0, 0}));
  points.Append(m.factory->CreateCartesianPoint({0.6, 0, 0}));
  EXPECT_EQ(KelM2TuvMergerNYI::FindSimilarPoint(points, {0.505, 0, 0}, 1e-3), 2);
  EXPECT_EQ(KelM2TuvMergerNYI::FindSimilarPoint(points, {0.5, 0, 0}, 1e-3), 1);
  EXPECT_EQ(KelM2TuvMergerNYI::FindSimilarPoint(points, {0.55, 0, 0}, 1e-3), 0);
  EXPECT_EQ(KelM2TuvMergerNYI::FindSimilarPoint(points, {0.61, 0, 0}, 1e-3), 0);  // 10 x tol is out
}

// List A (bottom) is one p-line of length 1; list B (front) is the same edge in pieces.
struct CutCase {
  MergerBench m;
  TwoLists two;
  std::unique_ptr<KelM2TuvMergerNYI> merger;
  KelListPtrKelPoint T_LPNT[2];
  CutCase(const std::vector<double>& a, const std::vector<double>& b, int oriA = 1)
      : two(m.Chain(m.bottom, a), oriA, m.Chain(m.front, b), 1), merger(two.Make(m.bench.engine.get())) {}
  // The steps of a run up to the cutting of A at B's junctions.
  void CutA() {
    double chord = 0, angle = 0;
    int iPC = 0, iL = 0;
    merger->GetCuttingLPNTall(T_LPNT, chord, angle, iPC, iL);
    merger->SuppressMatchedPoints(T_LPNT);
    merger->CutListWithClosestPoints(*merger->GetList(0), *merger->GetOrientations(0), T_LPNT[1],
                                     *merger->GetList(1), *merger->GetOrientations(1));
  }
};

TEST(KelM2TuvMergerNYI, EachListIsCutAtTheJunctionsOfTheOther) {
  struct Case {
    const char* name;
    std::vector<double> a, b;
    int oriA;
    std::vector<double> lengthsA;
    int pointsA, pointsB, sizeB;
  } cases[] = {
      {"thirds", {0, 1}, {0, 1.0 / 3, 2.0 / 3, 1}, -1, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 0, 2, 3},
      // A junction of both lists, within 10 x the point tolerance, cuts nothing.
      {"shared junction", {0, 0.5, 1}, {0, 0.505, 1}, 1, {0.5, 0.5}, 0, 0, 2},
      // B's piece of 0.005 at its second junction goes, with its orientation; A is cut once.
      {"tiny piece of B", {0, 1}, {0, 0.5, 0.505, 1}, 1, {0.5, 0.5}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutCase cut(c.a, c.b, c.oriA);
    cut.CutA();
    EXPECT_EQ(cut.T_LPNT[0].Size(), c.pointsA);
    EXPECT_EQ(cut.T_LPNT[1].Size(), c.pointsB);
    KelListPtrKelPCurve& a = *cut.merger->GetList(0);
    ASSERT_EQ(a.Size(), static_cast<int>(c.lengthsA.size()));
    ASSERT_EQ(cut.two.oris[0].Size(), a.Size());
    for (int i = 1; i <= a.Size(); ++i) {
      EXPECT_NEAR(Length(a[i]), c.lengthsA[static_cast<size_t>(i - 1)], 1e-9) << i;
      EXPECT_EQ(cut.two.oris[0][i], c.oriA);
    }
    EXPECT_EQ(cut.merger->GetList(1)->Size(), c.sizeB);
    EXPECT_EQ(cut.two.oris[1].Size(), c.sizeB);
    // Every new piece names the p-curve it was cut from, as the list held it.
    EXPECT_EQ(cut.two.origins.Size(), a.Size() - static_cast<int>(c.a.size() - 1));
    for (int i = 0; i < cut.two.origins.Size(); ++i)
      EXPECT_NE(cut.two.a.Locate(static_cast<KelPCurve*>(cut.two.origins.GetAssoc(i))), 0);
  }
}

TEST(KelM2TuvMergerNYI, ACutThatStepsBackAlongOnePCurveIsAZEdge) {
  CutCase cut({0, 1}, {0, 0.3, 0.6, 0.45, 1});
  double chord = 0, angle = 0;
  int iPC = 0, iL = 0;
  cut.merger->GetCuttingLPNTall(cut.T_LPNT, chord, angle, iPC, iL);
  ASSERT_EQ(cut.T_LPNT[1].Size(), 3);
  const int objects = cut.m.factory->GetObjectCount();
  KelError* error = GevTkCompatCtx([&] {
    cut.merger->CutListWithClosestPoints(*cut.merger->GetList(0), cut.two.oris[0], cut.T_LPNT[1],
                                         *cut.merger->GetList(1), cut.two.oris[1]);
  });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ZEdgeERR_400");
  KelGevDiagnosis* diagnosis = DiagnosisOf(error);
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_STREQ(diagnosis->GetMsgId(), "ZEdgeERR_400");
  // List A, the point and the one before; then list B.
  EXPECT_EQ(diagnosis->GetLocationBodies1().Size(), 3);
  EXPECT_EQ(diagnosis->GetLocationBodies2().Size(), 1);
  EXPECT_GT(cut.m.factory->GetObjectCount(), objects);  // the bodies stay
  error->Flush();
}

TEST(KelM2TuvMergerNYI, AStepBackBelowTheParameterToleranceIsNoZEdge) {
  CutCase cut({0, 1}, {0, 1});
  KelListPtrKelPoint points;
  for (double x : {0.3, 0.6, 0.6 - 5e-11}) points.Append(cut.m.factory->CreateCartesianPoint({x, 0, 0}));
  cut.merger->CutListWithClosestPoints(*cut.merger->GetList(0), cut.two.oris[0], points, *cut.merger->GetList(1),
                                       cut.two.oris[1]);
  EXPECT_EQ(cut.merger->GetList(0)->Size(), 3);
  EXPECT_EQ(cut.two.oris[0].Size(), 3);
}

// A run the check lets through goes on to the pairing and gives its edge curves.
TEST(KelM2TuvMergerNYI, TheZEdgeWarningRefusesChainsThatDoubleBackWithLengthsTooDifferent) {
  struct Case {
    const char* name;
    int rzt;
    std::vector<double> b;
    const char* error;  // null: the merge goes through
    bool checked;       // whether the relative check ran
  } cases[] = {
      // Open chains of exactly two p-curves each take the withdrawal under 2.
      {"two and two", 2, {0, 1, 0.2}, nullptr, false},
      {"two and two, switch 0", 0, {0, 1, 0.2}, "ZEdgeERR_400", true},
      {"three p-curves, lengths 1.5 and 2.5", 2, {0, 1, 0.5, 1.5}, "ZEdgeERR_400", true},
      {"lengths 1.5 and 1.6", 2, {0, 1, 0.5, 0.6}, nullptr, true},
      {"switch 1", 1, {0, 1, 0.5, 1.5}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MergerBench m;
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 4;
    KelM2TuvVars::KelM2TuvNOZEDGERZT = c.rzt;
    TwoLists two(m.Chain(m.bottom, {0, 1, 0.5}), 1, m.Chain(m.front, c.b), 1);
    std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
    KelError* error = GevTkCompatCtx([&] { merger->RunPCM(); });
    EXPECT_EQ(capture.out.find("::RelativeCheck : MinLength") != std::string::npos, c.checked);
    if (!c.error) {
      ASSERT_EQ(error, nullptr) << error->GetMsgId();
      EXPECT_GT(two.out.Size(), 0);
      continue;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetMsgId(), c.error);
    if (std::string(c.error) == "ZEdgeERR_400") {
      KelGevDiagnosis* diagnosis = DiagnosisOf(error);
      ASSERT_NE(diagnosis, nullptr);
      EXPECT_EQ(diagnosis->GetLocationBodies1().Size(), 1);
      EXPECT_EQ(diagnosis->GetLocationBodies2().Size(), 1);
      EXPECT_NE(capture.err.find("::RelativeCheck : error : ZEdge"), std::string::npos);
    }
    error->Flush();
  }
}

TEST(KelM2TuvMergerNYI, AnErrorOfTheCuttingLeavesTheCallersListsAsTheyWere) {
  MergerBench m;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  // B's junctions 0.6 then 0.45 cut A backwards; A is cut at 0.3 and 0.6 before that.
  TwoLists two(m.Chain(m.bottom, {0, 1}), 1, m.Chain(m.front, {0, 0.3, 0.6, 0.45, 1}), -1);
  KelEdgeCurve* before = m.factory->GetProtectedInterface()->CreateSimCurve(two.a[1]);
  two.out.Append(before);
  two.outOris.Append(1);
  const int objects = m.factory->GetObjectCount();
  KelError* error = GevTkCompatCtx([&] {
    CreateMergedCurvesNYI(m.bench.engine.get(), two.lists, two.oris, 2, &two.out, &two.outOris, nullptr, nullptr,
                          nullptr, &two.origins);
  });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ZEdgeERR_400");
  EXPECT_NE(DiagnosisOf(error), nullptr);
  EXPECT_NE(capture.err.find("::GeometricProgressionTest : ZEdge error : Throw"), std::string::npos);
  EXPECT_NE(capture.err.find(" : CreateMergedCurvesNYI : error : KelM2TuvMergerNYI"), std::string::npos);
  error->Flush();
  ASSERT_EQ(two.out.Size(), 1);
  EXPECT_EQ(two.out[1], before);
  EXPECT_EQ(two.outOris.Size(), 1);
  EXPECT_EQ(two.a.Size(), 1);
  EXPECT_EQ(two.oris[0].Size(), 1);
  EXPECT_EQ(two.oris[1].Size(), 4);
  // The cutting points are gone: what stays is the two pieces cut, their origins and the
  // diagnosis (bodies and the copies of the points they show).
  EXPECT_EQ(two.origins.Size(), 2);
  EXPECT_GT(m.factory->GetObjectCount(), objects);
}

TEST(KelM2TuvMergerNYI, AnUnknownWayOfDroppingCommonJunctionsFailsTheEdgeNotTheProcess) {
  MergerBench m;
  KelM2TuvVars::KelM2TuvSUSIPO = 7;
  TwoLists two(m.Chain(m.bottom, {0, 1}), 1, m.Chain(m.front, {0, 1}), 1);
  std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
  KelError* error = GevTkCompatCtx([&] { merger->RunPCM(); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
}

TEST(KelM2TuvMergerNYI, TheTracesPrintPointsWithTheChosenDecimalsAndResetTheFormat) {
  struct Case {
    int decimals;
    const char* point;
  } cases[] = {{3, "(0.500,0.000,0.000)"}, {99, "(0.5,0,0)"}, {0, "(0.5,0,0)"}};
  for (const Case& c : cases) {
    MergerBench m;
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 4;
    KelM2TuvVars::M2TuvP3NDEC = c.decimals;
    TwoLists two(m.Chain(m.bottom, {0, 0.5, 1}), 1, m.Chain(m.front, {0, 1}), 1);
    std::unique_ptr<KelM2TuvMergerNYI> merger(two.Make(m.bench.engine.get()));
    merger->RunPCM();
    EXPECT_NE(capture.out.find(c.point), std::string::npos) << c.decimals;
    EXPECT_NE(capture.out.find("::RunPCM : testRZT1"), std::string::npos);
    EXPECT_EQ(XlatorGetPoint3DFormat(), nullptr);
  }
}

}  // namespace
