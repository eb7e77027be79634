#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "KelEdgeCurve.h"
#include "KelGeoOpScriptedResult.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelSurLimits.h"

namespace {

// Virtual faces of one M face on patches of the plane z = 0, each with contours without
// v-edges whose borders run round the whole patch.
struct Patches {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  std::vector<std::unique_ptr<KelM2TuvPatch>> patches;
  std::vector<std::unique_ptr<KelM2TuvVFace>> vfaces;

  KelM2TuvVFace* VFace(double u0, double u1, double v0, double v1, int contours) {
    KelSurLimits limits(u0, u1, v0, v1);
    patches.push_back(std::make_unique<KelM2TuvPatch>(
        b.engine, b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr));
    unsigned char full = 0;
    vfaces.push_back(std::make_unique<KelM2TuvVFace>(b.engine, face, patches.back().get(), 1, full));
    KelM2TuvVFace* vface = vfaces.back().get();
    vface->SetContours(new KelM2TuvObjects);
    for (int k = 0; k < contours; ++k) {
      auto* contour = new KelM2TuvVContour(vface, nullptr);
      vface->GetContours()->Append(contour);
      contour->MakeBorder();
    }
    return vface;
  }
  static KelM2TuvBorder* Border(KelM2TuvVFace* vface, int k) {
    return static_cast<KelM2TuvBorder*>(static_cast<KelM2TuvVContour*>((*vface->GetContours())[k])->GetBorderObject());
  }
  // The parameters where the border's couples on the side start.
  static std::vector<double> Starts(KelM2TuvBorder* border, int side, bool alongU) {
    std::vector<double> starts;
    for (int slot = 0; slot < border->GetCount(); ++slot) {
      const KelM2TuvCouple* couple = border->GetCouple(slot);
      if (couple->GetSide() != side) continue;
      const KelSurParam& p = couple->GetPP0().GetSurParamRaw();
      starts.push_back(alongU ? p.GetParamU() : p.GetParamV());
    }
    return starts;
  }
  // The unit patch's virtual face, of one contour, and its neighbour below it across side 0.
  KelM2TuvVFace* UnitAndBelow() {
    KelM2TuvVFace* unit = VFace(0, 1, 0, 1, 1);
    KelM2TuvVFace* below = VFace(0, 1, -1, 0, 1);
    unit->SetAdjVFace(0, below);
    below->SetAdjVFace(2, unit);
    return unit;
  }
  void Extra(KelM2TuvVFace* vface, KelSurParam p, int side1, int side2) {
    vface->GetExtraPatchParams().AppendCopy(KelM2TuvPatchParam(p, vface->GetPatch(), side1, side2));
  }
};

// The unit patch and its neighbour below it, across side 0; the neighbour's side 2 runs from
// high U to low U.
TEST(KelM2TuvVFaceLevel7, TheNeighbourIsCutAtThePlaceOfTheExtraParameterAlongTheSharedSide) {
  struct Case {
    const char* name;
    KelSurParam p;
    int side1, side2;
    std::vector<double> starts;
  } const cases[] = {
      {"a point of side 0", {0.25, 0}, 0, 5, {1, 0.25}},
      {"a point inside", {0.25, 0.5}, 4, 5, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Patches t;
    KelM2TuvVFace* unit = t.VFace(0, 1, 0, 1, 0);
    KelM2TuvVFace* below = t.VFace(0, 1, -1, 0, 2);
    unit->SetAdjVFace(0, below);
    t.Extra(unit, c.p, c.side1, c.side2);
    unit->SplitAdjacentCouples();
    const std::vector<double> starts = Patches::Starts(Patches::Border(below, 1), 2, true);
    ASSERT_EQ(starts.size(), c.starts.size());
    for (size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(starts[k], c.starts[k], 1e-12) << k;
    // Only the first border that accepts the cut is cut.
    EXPECT_EQ(Patches::Starts(Patches::Border(below, 2), 2, true).size(), 1u);
  }
}

// A corner point is offered across both of its sides; the neighbours' whole-side couples end
// there, and a cut at a couple's end would leave an empty couple: neither is cut.
TEST(KelM2TuvVFaceLevel7, ACornerIsOfferedToTheNeighboursAcrossBothItsSides) {
  Patches t;
  KelM2TuvVFace* unit = t.VFace(0, 1, 0, 1, 0);
  KelM2TuvVFace* below = t.VFace(0, 1, -1, 0, 1);
  KelM2TuvVFace* left = t.VFace(-1, 0, 0, 1, 1);
  unit->SetAdjVFace(0, below);
  unit->SetAdjVFace(3, left);
  t.Extra(unit, {0, 0}, 0, 3);
  t.Extra(unit, {0.5, 0}, 0, 5);
  t.Extra(unit, {0, 0.75}, 3, 5);
  unit->SplitAdjacentCouples();
  EXPECT_EQ(Patches::Border(below, 1)->GetCount(), 5);
  EXPECT_EQ(Patches::Border(left, 1)->GetCount(), 5);
  const std::vector<double> leftStarts = Patches::Starts(Patches::Border(left, 1), 1, false);
  ASSERT_EQ(leftStarts.size(), 2u);
  EXPECT_NEAR(leftStarts[1], 0.75, 1e-12);
}

// A side of no extent gives no place along it: nothing is cut, and nothing is divided by zero.
// The flat patch has no extent along U (sides 0 and 2), the thin one none along V (1 and 3).
TEST(KelM2TuvVFaceLevel7, ASideOfNoExtentCutsNothing) {
  Patches t;
  KelM2TuvVFace* flat = t.VFace(0, 0, 0, 1, 0);
  KelM2TuvVFace* belowFlat = t.VFace(0, 0, -1, 0, 1);
  flat->SetAdjVFace(0, belowFlat);
  t.Extra(flat, {0, 0}, 0, 5);
  KelM2TuvVFace* thin = t.VFace(0, 1, 0, 0, 0);
  KelM2TuvVFace* left = t.VFace(-1, 0, 0, 0, 1);
  KelM2TuvVFace* below = t.VFace(0, 1, -1, 0, 1);
  thin->SetAdjVFace(3, left);
  thin->SetAdjVFace(0, below);
  t.Extra(thin, {0, 0}, 3, 5);
  t.Extra(thin, {0.5, 0}, 0, 5);
  flat->SplitAdjacentCouples();
  thin->SplitAdjacentCouples();
  EXPECT_EQ(Patches::Border(belowFlat, 1)->GetCount(), 4);
  EXPECT_EQ(Patches::Border(left, 1)->GetCount(), 4);
  EXPECT_EQ(Patches::Border(below, 1)->GetCount(), 5);  // along U the thin patch has extent
}

TEST(KelM2TuvVFaceLevel7, TheVertexBuildingOfAContourRunsUntilItSettlesWithinItsBound) {
  int runs = 0;
  KelM2TuvVFace::RunUntilSettled(4, [&](unsigned short& redo) { redo = ++runs < 3 ? 1 : 0; });
  EXPECT_EQ(runs, 3);
  runs = 0;
  KelError* error = GevTkCompatCtx([&] {
    KelM2TuvVFace::RunUntilSettled(2, [&](unsigned short& redo) {
      ++runs;
      redo = 1;
    });
  });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  EXPECT_EQ(runs, 5);  // the four v-edge ends, plus one
  runs = 0;
  KelM2TuvVFace::RunUntilSettled(0, [&](unsigned short& redo) {
    ++runs;
    redo = 0;
  });
  EXPECT_EQ(runs, 1);
}

// Each contour's border gets the v-edges of its couples along the sides that have a
// neighbour: the unit patch and the one below it share one v-edge along their common side.
TEST(KelM2TuvVFaceLevel7, TheBorderVEdgesAreMadeAcrossTheSidesWithANeighbour) {
  Patches t;
  KelM2TuvVFace* unit = t.UnitAndBelow();
  KelM2TuvVFace* below = unit->GetAdjVFace(0);
  KelM2TuvTraceCapture capture;
  unit->MakeVEdges();
  below->MakeVEdges();
  KelM2TuvBorder* up = Patches::Border(unit, 1);
  KelM2TuvBorder* down = Patches::Border(below, 1);
  ASSERT_NE(up->GetCouple(0)->GetEdge(), nullptr);
  EXPECT_EQ(up->GetCouple(0)->GetEdge(), down->GetCouple(2)->GetEdge());
  for (int slot : {1, 2, 3}) EXPECT_EQ(up->GetCouple(slot)->GetEdge(), nullptr) << slot;
}

// A v-edge a of the unit patch's contour ends where the couples of its sides D and L both start
// (the same W1 twice), each carrying its border v-edge with the neighbour across it: below
// and to the left. The v-edge between a and the next v-edge b is the one whose neighbour's
// border both holds b and leads from it to the candidate: the left one, though the face
// below holds b too.
TEST(KelM2TuvVFaceLevel7, TheVEdgeBetweenIsTheBorderVEdgeOfTheNeighbourThatLeadsToTheNextVEdge) {
  Patches t;
  KelM2TuvVFace* unit = t.UnitAndBelow();
  KelM2TuvVFace* below = unit->GetAdjVFace(0);
  KelM2TuvVFace* left = t.VFace(-1, 0, 0, 1, 1);
  unit->SetAdjVFace(3, left);
  left->SetAdjVFace(1, unit);
  KelM2TuvTraceCapture capture;
  unit->MakeVEdges();
  KelM2TuvBorder* own = Patches::Border(unit, 1);
  KelM2TuvVEdge* belowVEdge = own->GetCouple(0)->GetEdge();
  KelM2TuvVEdge* leftVEdge = own->GetCouple(3)->GetEdge();
  ASSERT_NE(belowVEdge, nullptr);
  ASSERT_NE(leftVEdge, nullptr);
  ASSERT_EQ(Patches::Border(left, 1)->GetCouple(1)->GetEdge(), leftVEdge);

  KelM2TuvLoop* loop = t.b.Loop(t.face);
  KelM2TuvEdge* edges[2] = {t.b.Edge({{0.5, 0.5}, {0, 0}}), t.b.Edge({{0, 0}, {-0.5, 0.5}})};
  for (KelM2TuvEdge* edge : edges) loop->AddEdge(edge, 1);
  KelM2TuvVEdge* a = KelM2TuvVEdgeBench::VEdge(edges[0], 1);
  KelM2TuvVEdge* b = KelM2TuvVEdgeBench::VEdge(edges[1], 1);
  auto* contour = static_cast<KelM2TuvVContour*>((*unit->GetContours())[1]);
  contour->InsertVEdge(a, 0);
  own->GetCouple(0)->SetW1(a);
  own->GetCouple(3)->SetW1(a);
  for (KelM2TuvVFace* holder : {below, left})
    static_cast<KelM2TuvVContour*>((*holder->GetContours())[1])->InsertVEdge(b, 0);
  Patches::Border(left, 1)->GetCouple(1)->SetW2(b);

  KelM2TuvObjects* list = reinterpret_cast<KelM2TuvObjects*>(&t);
  int end = -1;
  EXPECT_EQ(contour->GetVEdgeBetween(a, 1, b, 0, list, end), leftVEdge);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(end, 0);  // the code the left couple gives, which starts where a ends
}

// When the host makes no sim curve of the two partners' p-lines, their v-edge stands on the
// merged curve of the two; when it makes neither, no v-edge stands without an edge curve: the
// p-lines go and the face fails.
TEST(KelM2TuvVFaceLevel7, ABorderVEdgeWithoutSimCurveTakesTheMergedCurveElseFails) {
  for (bool mergedToo : {false, true}) {
    SCOPED_TRACE(mergedToo ? "no merged curve either" : "no sim curve");
    Patches t;
    KelM2TuvVFace* unit = t.UnitAndBelow();
    KelM2TuvVFace* below = unit->GetAdjVFace(0);
    KelM2TuvTraceCapture capture;
    const int objects = t.b.factory->GetObjectCount();
    KelGeoOpScriptNoCurve("KelSimCurve");
    if (mergedToo) KelGeoOpScriptNoCurve("KelMergedCurve");
    const std::string key = ThrownKey([&] { unit->MakeVEdges(); });
    KelGeoOpClearScriptedResults();
    EXPECT_TRUE(Has(capture.err, "::MakeVEdge : error : KelMergedCurve_creation_failed\n")) << capture.err;
    KelM2TuvCouple* up = Patches::Border(unit, 1)->GetCouple(0);
    KelM2TuvCouple* down = Patches::Border(below, 1)->GetCouple(2);
    if (mergedToo) {
      EXPECT_EQ(key, "MiscErrorERR_300");
      EXPECT_EQ(up->GetEdge(), nullptr);
      EXPECT_EQ(down->GetEdge(), nullptr);
      EXPECT_EQ(t.b.factory->GetObjectCount(), objects);
      continue;
    }
    EXPECT_EQ(key, "");
    ASSERT_NE(up->GetEdge(), nullptr);
    EXPECT_EQ(up->GetEdge(), down->GetEdge());
    ASSERT_NE(up->GetEdge()->GetEdgeCurve(), nullptr);
    EXPECT_TRUE(up->GetEdge()->GetEdgeCurve()->IsATypeOf(KelMergedCurveTypeCode));
  }
}

// The border v-edges of the contours, side by side: an error on side 2 of the first contour
// (no couple across on a neighbour without contours) is traced and thrown on, and neither
// side 3 nor the second contour is run. The host cells still wait for their vertex building.
TEST(KelM2TuvVFaceLevel7, AnErrorOfABorderVEdgeStopsTheOtherSidesAndContours) {
  Patches t;
  KelM2TuvVFace* unit = t.VFace(0, 1, 0, 1, 2);
  unit->SetAdjVFace(2, t.VFace(0, 1, 1, 2, 0));
  unit->SetAdjVFace(3, t.VFace(-1, 0, 0, 1, 0));
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 3;
  EXPECT_EQ(ThrownKey([&] { unit->MakeVEdges(); }), "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, "::MakeVEdges : catched error identifier = ")) << capture.err;
  size_t sides = 0;
  for (size_t at = capture.out.find("::MakeVEdge side "); at != std::string::npos;
       at = capture.out.find("::MakeVEdge side ", at + 1))
    ++sides;
  EXPECT_EQ(sides, 3u) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::MakeVEdge side U")) << capture.out;
  EXPECT_FALSE(Has(capture.out, "::MakeVEdge side L")) << capture.out;
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  EXPECT_EQ(ThrownKey([&] { unit->Make(); }), "MiscErrorERR_300");
  unsigned char zero = 0;
  KelM2TuvVFace orphan(t.b.engine, nullptr, nullptr, 1, zero);
  orphan.MakeVEdges();
  KelM2TuvVFace empty(t.b.engine, t.face, t.patches[0].get(), 1, zero);
  empty.MakeVEdges();  // no contour list
}

}  // namespace
