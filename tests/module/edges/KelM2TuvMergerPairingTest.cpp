#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CreateM2TuvSimCurve.h"
#include "GevTkCompatCtx.h"
#include "KelDistanceMinPtCrv.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSimCurve.h"
#include "KelSurface.h"

namespace {

// Planes of the unit cube's factory (engine tolerances 0.001 and 0.01, resolution 1e-6 or as
// the factory says). On each, a p-line between two parameter points is a segment of space
// known in closed form.
struct Bench {
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* bottom = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});  // z = 0, (u, v) = (x, y)
  KelSurface* front = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});   // y = 0, (u, v) = (x, z)
  KelSurface* right = factory->CreatePlane({1, 0, 0}, {0, 1, 0}, {0, 0, 1});   // x = 1, (u, v) = (y, z)
  KelSurface* back = factory->CreatePlane({0, 1, 0}, {1, 0, 0}, {0, 0, 1});    // y = 1, (u, v) = (x, z)
  KelSurface* left = factory->CreatePlane({0, 0, 0}, {0, 1, 0}, {0, 0, 1});    // x = 0, (u, v) = (y, z)

  KelPCurve* Line(KelSurface* s, double u0, double v0, double u1, double v1) {
    return factory->CreatePLine(s, KelSurParam(u0, v0), KelSurParam(u1, v1));
  }
  // The chain xs[0] -> xs[1] -> ... along the x axis on a plane through it.
  KelListPtrKelPCurve Chain(KelSurface* s, const std::vector<double>& xs) {
    KelListPtrKelPCurve list;
    for (size_t i = 0; i + 1 < xs.size(); ++i) list.Append(Line(s, xs[i], 0, xs[i + 1], 0));
    return list;
  }
};

KelRawCollint Oris(int n, int o) {
  KelRawCollint oris;
  for (int i = 0; i < n; ++i) oris.Append(o);
  return oris;
}

// The lists of one merge, as an edge hands them over, and the merger's results.
struct Lists {
  std::vector<KelListPtrKelPCurve> lists;
  std::vector<KelRawCollint> oris;
  std::vector<KelListPtrKelPCurve*> pointers;
  KelListPtrKelEdgeCurve out;
  KelRawCollint outOris;
  void Add(const KelListPtrKelPCurve& list, int o) {
    lists.push_back(list);
    oris.push_back(Oris(list.Size(), o));
  }
  std::unique_ptr<KelM2TuvMergerNYI> Make(KelM2TuvEngine* engine) {
    pointers.clear();
    for (auto& l : lists) pointers.push_back(&l);
    return std::make_unique<KelM2TuvMergerNYI>(engine, static_cast<int>(lists.size()), pointers.data(), oris.data(),
                                               &out, &outOris, nullptr, nullptr, nullptr);
  }
};

// For each edge curve of the result, the index in list l of the p-curve it carries (0 none).
std::vector<int> Carried(const KelListPtrKelEdgeCurve& out, const KelListPtrKelPCurve& list) {
  std::vector<int> indexes;
  for (int k = 1; k <= out.Size(); ++k) {
    int found = 0;
    for (int i = 1; i <= list.Size() && !found; ++i)
      if (out[k]->Locate(list[i])) found = i;
    indexes.push_back(found);
  }
  return indexes;
}

TEST(KelM2TuvMergerPairing, PiecesArePairedInTheDirectionOfTheOrientationsAndFromTheMatchingPieceWhenClosed) {
  struct Case {
    const char* name;
    bool closed;
    int o2;
    std::vector<int> pairedInList2;  // the piece of list 2 paired with piece 1, 2, ...
  } cases[] = {
      {"open, equal orientations", false, 1, {1, 2, 3}},
      {"open, opposite orientations", false, -1, {3, 2, 1}},
      {"closed, equal orientations", true, 1, {3, 4, 1, 2}},
      {"closed, opposite orientations", true, -1, {3, 2, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    Lists lists;
    KelListPtrKelPCurve l1, l2;
    if (!c.closed) {
      l1 = b.Chain(b.bottom, {0, 1.0 / 3, 2.0 / 3, 1});
      l2 = c.o2 > 0 ? b.Chain(b.front, {0, 1.0 / 3, 2.0 / 3, 1}) : b.Chain(b.front, {1, 2.0 / 3, 1.0 / 3, 0});
    } else {
      // The unit square at z = 0, and the bottom edges of the four side planes, list 2
      // starting at the piece beside piece 3 of list 1.
      l1.Append(b.Line(b.bottom, 0, 0, 1, 0));
      l1.Append(b.Line(b.bottom, 1, 0, 1, 1));
      l1.Append(b.Line(b.bottom, 1, 1, 0, 1));
      l1.Append(b.Line(b.bottom, 0, 1, 0, 0));
      if (c.o2 > 0) {
        l2.Append(b.Line(b.back, 1, 0, 0, 0));
        l2.Append(b.Line(b.left, 1, 0, 0, 0));
        l2.Append(b.Line(b.front, 0, 0, 1, 0));
        l2.Append(b.Line(b.right, 0, 0, 1, 0));
      } else {
        l2.Append(b.Line(b.back, 0, 0, 1, 0));
        l2.Append(b.Line(b.right, 1, 0, 0, 0));
        l2.Append(b.Line(b.front, 1, 0, 0, 0));
        l2.Append(b.Line(b.left, 0, 0, 1, 0));
      }
    }
    lists.Add(l1, 1);
    lists.Add(l2, c.o2);
    auto merger = lists.Make(b.bench.engine.get());
    merger->RunPCM();
    EXPECT_EQ(merger->GetClosedFlag(), c.closed ? 1 : -1);
    ASSERT_EQ(lists.out.Size(), static_cast<int>(c.pairedInList2.size()));
    std::vector<int> order(c.pairedInList2.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i + 1);
    EXPECT_EQ(Carried(lists.out, l1), order);
    EXPECT_EQ(Carried(lists.out, l2), c.pairedInList2);
    for (int k = 1; k <= lists.out.Size(); ++k)
      EXPECT_EQ(lists.outOris[k], lists.out[k]->GetRelativeOrientation(l1[k]) * 1) << k;
    EXPECT_EQ(merger->GetNbRattrap(), 0);
  }
}

TEST(KelM2TuvMergerPairing, AThirdListIsMergedWithTheAccumulatedSideTakenAsPlusOne) {
  Bench b;
  Lists lists;
  lists.Add(b.Chain(b.bottom, {0, 0.5, 1}), -1);
  lists.Add(b.Chain(b.front, {0, 0.5, 1}), -1);
  KelSurface* tilted = b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 1});
  lists.Add(b.Chain(tilted, {0, 0.5, 1}), -1);
  auto merger = lists.Make(b.bench.engine.get());
  merger->RunPCM();
  ASSERT_EQ(lists.out.Size(), 2);
  for (int k = 1; k <= 2; ++k) {
    // The result of the first two lists, merged with the third.
    // The result of the first two lists, merged with a p-curve of the third.
    KelEdgeCurve* ec = lists.out[k];
    ASSERT_EQ(ec->GetNumberOfCurves(), 2);
    ASSERT_TRUE(ec->GetCurve(1)->IsATypeOf(KelEdgeCurveTypeCode));
    auto* first = static_cast<KelEdgeCurve*>(ec->GetCurve(1));
    EXPECT_NE(first->GetPCurve(b.bottom), nullptr);
    EXPECT_NE(first->GetPCurve(b.front), nullptr);
    EXPECT_NE(ec->GetPCurve(tilted), nullptr);
    EXPECT_EQ(lists.outOris[k], ec->GetRelativeOrientation(first)) << k;
  }
}

TEST(KelM2TuvMergerPairing, ListsOfUnequalSizesAreEqualisedByDroppingPiecesBelowTheResolution) {
  struct Case {
    const char* name;
    std::vector<double> b;
    int pairs;  // 0: the merge fails
  } cases[] = {
      {"a piece below the resolution", {0, 0.5, 0.5 + 1e-9, 1}, 2},
      {"pieces that stay unequal", {0, 0.3, 0.6, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    Lists lists;
    lists.Add(b.Chain(b.bottom, {0, 0.5, 1}), 1);
    lists.Add(b.Chain(b.front, c.b), 1);
    auto merger = lists.Make(b.bench.engine.get());
    int level = -1;
    KelListPtrKelPCurve& l1 = *merger->GetList(0);
    KelListPtrKelPCurve& l2 = *merger->GetList(1);
    if (c.pairs) {
      merger->AdjustListPSize(2, l1, 1, l2, 1, level);
      EXPECT_EQ(level, 0);
      EXPECT_EQ(l2.Size(), 2);
      continue;
    }
    // Cut at each other's junctions the lists agree; uncut, the sizes stay different.
    KelListPtrKelCurve c1, c2;
    for (int i = 1; i <= l1.Size(); ++i) c1.Append(l1[i]);
    for (int i = 1; i <= l2.Size(); ++i) c2.Append(l2[i]);
    KelListPtrKelEdgeCurve result;
    KelRawCollint resultOris;
    merger->Merge2Lists(c1, Oris(2, 1), c2, Oris(3, 1), result, resultOris, 0);
    EXPECT_EQ(result.Size(), 0);
  }
}

// Lists of one edge whose breaks differ, as two faces' p-curves come in spans of their own
// and a cut was missed: each list is cut at the breaks of the other, and the pieces of the
// union, 0 - 0.3 - 0.5 - 0.6 - 1, pair one to one; also where the distance operator finds no
// foot (its first seven runs failed: those of the first list's two pieces for the second
// list's two breaks, and of the second list's three for the first's).
TEST(KelM2TuvMergerPairing, ListsOfDifferentBreaksAreCutToTheUnionOfTheirBreaks) {
  for (int failedRuns : {0, 7}) {
    SCOPED_TRACE(failedRuns);
    Bench b;
    Lists lists;
    lists.Add(b.Chain(b.bottom, {0, 0.5, 1}), 1);
    lists.Add(b.Chain(b.front, {0, 0.3, 0.6, 1}), 1);
    auto merger = lists.Make(b.bench.engine.get());
    for (int k = 0; k < failedRuns; ++k) KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::FailOnRun);
    merger->MergeAllLists();
    KelGeoOpClearFaults();
    const std::vector<double> breaks = {0, 0.3, 0.5, 0.6, 1};
    ASSERT_EQ(lists.out.Size(), 4);
    for (int l = 0; l < 2; ++l) ASSERT_EQ(merger->GetList(l)->Size(), 4) << l;
    for (int k = 1; k <= 4; ++k) {
      for (int l = 0; l < 2; ++l) {
        KelPCurve* piece = (*merger->GetList(l))[k];
        EXPECT_NE(lists.out[k]->Locate(piece), 0) << k;
        EXPECT_NEAR(piece->EvalPoint(piece->GetStartParam()).x, breaks[k - 1], 1e-9) << k;
        EXPECT_NEAR(piece->EvalPoint(piece->GetEndParam()).x, breaks[k], 1e-9) << k;
      }
    }
  }
}

// Lists that do not run along each other (the second 0.5 off the first) take none of the
// other's breaks: the sizes stay different, and the empty result is an internal error.
TEST(KelM2TuvMergerPairing, AnEmptyResultOfTheMergeIsAnInternalError) {
  Bench b;
  Lists lists;
  lists.Add(b.Chain(b.bottom, {0, 0.5, 1}), 1);
  KelListPtrKelPCurve off;
  for (auto [from, to] : {std::make_pair(0.0, 0.3), std::make_pair(0.3, 0.6), std::make_pair(0.6, 1.0)})
    off.Append(b.Line(b.front, from, 0.5, to, 0.5));
  lists.Add(off, 1);
  auto merger = lists.Make(b.bench.engine.get());
  KelError* error = GevTkCompatCtx([&] { merger->MergeAllLists(); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  EXPECT_EQ(lists.out.Size(), 0);
}

TEST(KelM2TuvMergerPairing, AFailedEdgeCurveComputationIsCaughtUpByTheMergedCurveOfTheTwoCurves) {
  Bench b;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  Lists lists;
  lists.Add(b.Chain(b.bottom, {0, 1}), 1);
  lists.Add(b.Chain(b.front, {0, 1}), 1);
  auto merger = lists.Make(b.bench.engine.get());
  KelGeoOpInjectFault("KelEdgeCurveComputation", KelGeoOpFault::ThrowOnRun);
  merger->RunPCM();
  ASSERT_EQ(lists.out.Size(), 1);
  EXPECT_EQ(merger->GetNbRattrap(), 1);
  EXPECT_NE(lists.out[1]->Locate(lists.lists[0][1]), 0);
  EXPECT_NE(lists.out[1]->Locate(lists.lists[1][1]), 0);
  EXPECT_NE(capture.err.find("Merge2Lists_Nrattrap"), std::string::npos);
  KelGeoOpClearFaults();
}

TEST(KelM2TuvMergerPairing, TwoCoincidentPCurvesOfOnePlaneGiveASimCurveOnTheFirstUnderKillfate) {
  for (int killfate : {1, 0}) {
    SCOPED_TRACE(killfate);
    Bench b;
    KelM2TuvVars::KelM2Tuvkillfate = killfate;
    Lists lists;
    lists.Add(b.Chain(b.bottom, {0, 1}), 1);
    lists.Add(b.Chain(b.bottom, {0, 1}), 1);
    auto merger = lists.Make(b.bench.engine.get());
    const int before = b.factory->GetObjectCount();
    merger->RunPCM();
    ASSERT_EQ(lists.out.Size(), 1);
    KelEdgeCurve* ec = lists.out[1];
    if (killfate) {
      EXPECT_TRUE(ec->IsATypeOf(KelSimCurveTypeCode));
      EXPECT_EQ(ec->GetNumberOfCurves(), 1);
      EXPECT_EQ(ec->GetCurve(1), lists.lists[0][1]);
      EXPECT_EQ(b.factory->GetObjectCount(), before + 1);  // the merged curve is gone
    } else {
      EXPECT_EQ(ec->GetNumberOfCurves(), 2);
    }
  }
}

TEST(KelM2TuvMergerPairing, CreateM2TuvSimCurveMergesInsteadWhenTheGapReachesAHundredResolutions) {
  struct Case {
    double gapInRes;
    const char* trace;
    bool merged;
  } cases[] = {
      {0.5, "_csc_MaxGap_InfRes___", false},
      {5, "_csc_MaxGap_SupRes___", false},
      {50, "_csc_MaxGap_Sup10Res_", false},
      {150, "_csc_MaxGap_Sup100Res_", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapInRes);
    Bench b;
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 4;
    const double res = b.factory->GetResolution();
    const double g = c.gapInRes * res;
    KelPCurve* pc1 = b.Line(b.bottom, 0, 0, 1, 0);
    KelPCurve* pc2 = b.Line(b.front, 0, g, 1, g);  // parallel, g above the x axis
    // Any module object names the traces.
    KelM2TuvMergerNYI caller(b.factory, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const int before = b.factory->GetObjectCount();
    KelEdgeCurve* ec = CreateM2TuvSimCurve(b.bench.engine.get(), b.factory, pc1, 1, pc2, 1, &caller);
    ASSERT_NE(ec, nullptr);
    EXPECT_NE(capture.out.find(c.trace), std::string::npos);
    EXPECT_EQ(ec->IsATypeOf(KelSimCurveTypeCode), !c.merged);
    EXPECT_NE(ec->Locate(pc1), 0);
    EXPECT_NE(ec->Locate(pc2), 0);
    if (c.merged) {
      EXPECT_EQ(b.factory->GetObjectCount(), before + 1);  // the sim curve removed
    }
  }
}

TEST(KelM2TuvMergerPairing, CreateM2TuvSimCurveRemovesItsSimCurveWhenTheMergeInsteadFails) {
  Bench b;
  const double g = 150 * b.factory->GetResolution();
  KelPCurve* pc1 = b.Line(b.bottom, 0, 0, 1, 0);
  KelPCurve* pc2 = b.Line(b.front, 0, g, 1, g);
  // An unknown way of dropping the common junctions stops the merge with a host error.
  KelM2TuvVars::KelM2TuvSUSIPO = 7;
  const int before = b.factory->GetObjectCount();
  KelError* error =
      GevTkCompatCtx([&] { CreateM2TuvSimCurve(b.bench.engine.get(), b.factory, pc1, 1, pc2, 1, nullptr); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_EQ(b.factory->GetObjectCount(), before);
}

TEST(KelM2TuvMergerPairing, CreateM2TuvSimCurveWithoutSecondPCurveMakesNoGapTest) {
  Bench b;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  KelPCurve* pc1 = b.Line(b.bottom, 0, 0, 1, 0);
  KelM2TuvMergerNYI caller(b.factory, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  KelEdgeCurve* ec = CreateM2TuvSimCurve(b.bench.engine.get(), b.factory, pc1, 1, nullptr, 1, &caller);
  ASSERT_NE(ec, nullptr);
  EXPECT_EQ(ec->GetNumberOfCurves(), 1);
  EXPECT_NE(capture.out.find("_CreateSimCurve_pcrv1_pcrv2_NULL_"), std::string::npos);
  EXPECT_EQ(capture.out.find("_csc_MaxGap_"), std::string::npos);
  EXPECT_EQ(CreateM2TuvSimCurve(b.bench.engine.get(), nullptr, pc1, 1, nullptr, 1, nullptr), nullptr);
}

}  // namespace
