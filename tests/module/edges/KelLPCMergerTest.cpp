/*
 * Exercises the merger of p-curve lists directly and through CreateMergedCurvesNYI. Bench builds
 * up to three lists with matching orientations, and its Merge takes the function's way, where the
 * switch LPCMERGER decides whether two lists go through the operator. The direct tests call
 * SetInputLPC and then Run on an operator of their own. Run counters and the timer show which way
 * a merge went.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CreateMergedCurvesNYI.h"
#include "GevTkCompatCtx.h"
#include "KelDistanceMinPtCrv.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpTimer.h"
#include "KelLPCMerger.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// Chains of p-lines along the x axis on the planes z = 0, y = 0 and y = z of the cube's
// factory: every pair of them lies along the same segment of space.
struct Bench {
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* planes[3] = {factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                           factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}),
                           factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 1})};
  std::vector<KelListPtrKelPCurve> lists;
  std::vector<KelRawCollint> oris;
  std::vector<KelListPtrKelPCurve*> pointers;
  KelListPtrKelEdgeCurve out;
  KelRawCollint outOris;

  // The default cuts give two p-lines per list, 0 to 0.5 and 0.5 to 1. n may not exceed 3, the
  // number of planes.
  explicit Bench(int n, const std::vector<double>& xs = {0, 0.5, 1}) {
    for (int l = 0; l < n; ++l) {
      KelListPtrKelPCurve list;
      KelRawCollint o;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        list.Append(factory->CreatePLine(planes[l], KelSurParam(xs[i], 0), KelSurParam(xs[i + 1], 0)));
        o.Append(1);
      }
      lists.push_back(list);
      oris.push_back(o);
    }
    // The addresses are taken only once all lists are in place, since a push_back above can move
    // the earlier ones.
    for (auto& l : lists) pointers.push_back(&l);
  }
  void Merge() {
    unsigned char flag = 0;
    CreateMergedCurvesNYI(bench.engine.get(), pointers.data(), oris.data(), static_cast<int>(lists.size()), &out,
                          &outOris, &flag, nullptr, nullptr, nullptr);
  }
};

TEST(KelLPCMerger, InputOtherThanTwoCompleteListsIsRefusedAndNothingChanges) {
  struct Case {
    const char* name;
    int n;
    bool shortOris;
  } cases[] = {{"three lists", 3, false}, {"orientation list shorter than its p-curves", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(c.n);
    // Positions count from 1, so the second list keeps two p-curves but only one orientation.
    if (c.shortOris) b.oris[1].RemovePosition(2);
    KelLPCMerger op(b.factory, nullptr);
    // A marker entry: a refused run that emptied its results would bring the size to 0.
    b.out.Append(nullptr);
    EXPECT_EQ(op.SetInputLPC(c.n, b.pointers.data(), b.oris.data(), &b.out, &b.outOris), 1);
    EXPECT_EQ(op.Run(), 1);
    EXPECT_EQ(b.out.Size(), 1);  // untouched
    EXPECT_EQ(b.lists[0].Size(), 2);
  }
}

TEST(KelLPCMerger, OnAFactoryAloneItMergesWithTheResolutionAndTenTimesItAndEmptiesItsResultsFirst) {
  Bench b(2);
  KelLPCMerger op(b.factory, nullptr);
  EXPECT_STREQ(op.GetOperatorId(), "KelLPCMerger");
  EXPECT_EQ(op.GetTimer(), &KelM2TuvModule::LPCMergerTimer);
  EXPECT_DOUBLE_EQ(op.GetTolPTIN(), b.factory->GetResolution());
  EXPECT_DOUBLE_EQ(op.GetTolCVIN(), 10 * b.factory->GetResolution());
  ASSERT_EQ(op.SetInputLPC(2, b.pointers.data(), b.oris.data(), &b.out, &b.outOris), 0);
  // The second run finds the results of the first still in the lists; were they not emptied, it
  // would end with 4 edge curves instead of 2.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(op.Run(), 0);
    ASSERT_EQ(b.out.Size(), 2) << run;
    EXPECT_EQ(b.outOris.Size(), 2);
    for (int k = 1; k <= 2; ++k) {
      // Each edge curve must hold the matching p-curve of both lists, which is what merging them
      // means.
      EXPECT_NE(b.out[k]->Locate(b.lists[0][k]), 0);
      EXPECT_NE(b.out[k]->Locate(b.lists[1][k]), 0);
    }
  }
}

// An error raised inside the merge goes on to the caller of the run, and no result is given.
TEST(KelLPCMerger, AnErrorOfTheMergeReachesTheCallerOfTheRun) {
  Bench b(2);
  // One p-line against two: the cut of the first at the second's junction measures a distance.
  b.lists[0].RemoveAll();
  b.lists[0].Append(b.factory->CreatePLine(b.planes[0], KelSurParam(0, 0), KelSurParam(1, 0)));
  b.oris[0].RemoveAll();
  b.oris[0].Append(1);
  KelLPCMerger op(b.factory, nullptr);
  ASSERT_EQ(op.SetInputLPC(2, b.pointers.data(), b.oris.data(), &b.out, &b.outOris), 0);
  KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::ThrowOnRun);
  // Tells a run that never came back from one that answered 0 or 1.
  int status = -1;
  KelError* error = GevTkCompatCtx([&] { status = op.Run(); });
  // Cleared before the assertions, because a failing ASSERT leaves the test at once and the fault
  // would stay set for later ones.
  KelGeoOpClearFaults();
  ASSERT_NE(error, nullptr) << "the run answered " << status;
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  EXPECT_EQ(b.out.Size(), 0);
  EXPECT_EQ(b.outOris.Size(), 0);
}

TEST(KelLPCMerger, UnderTheSwitchAnEdgesMergeRunsThroughTheOperatorWithTheSameEdgeCurves) {
  // The reference result, made before this test sets the switch.
  Bench plain(2);
  plain.Merge();
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Bench b(2);
    KelM2TuvVars::LPCMERGER = mode;
    // Reading this counter also raises it. If it answers 5 here, the merge brings it to 6 and the
    // next reading answers 7, hence the + 2 below; the timer's count is read without changing it.
    const int runsBefore = b.bench.engine->Incr_nb_KelLPCMerger_Run();
    const int timedBefore = KelM2TuvModule::LPCMergerTimer.GetNumberOfRuns();
    b.Merge();
    EXPECT_EQ(b.bench.engine->Incr_nb_KelLPCMerger_Run(), runsBefore + 2);  // one run in between
    EXPECT_EQ(KelM2TuvModule::LPCMergerTimer.GetNumberOfRuns(), timedBefore + 1);
    ASSERT_EQ(b.out.Size(), plain.out.Size());
    for (int k = 1; k <= b.out.Size(); ++k) {
      EXPECT_EQ(b.out[k]->GetNumberOfCurves(), plain.out[k]->GetNumberOfCurves());
      EXPECT_EQ(b.outOris[k], plain.outOris[k]);
      EXPECT_NE(b.out[k]->Locate(b.lists[0][k]), 0);
    }
  }
}

TEST(KelLPCMerger, UnderTheSwitchThreeListsStillMerge) {
  Bench b(3);
  KelM2TuvVars::LPCMERGER = 1;
  // An unchanged count after the merge shows that three lists did not go through the timed
  // operator, which takes exactly two.
  const int timedBefore = KelM2TuvModule::LPCMergerTimer.GetNumberOfRuns();
  b.Merge();
  EXPECT_EQ(b.out.Size(), 2);
  EXPECT_EQ(KelM2TuvModule::LPCMergerTimer.GetNumberOfRuns(), timedBefore);
}

}  // namespace
