#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelDistanceMinPtSur.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvEdgeSimplif.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvFlatPatchGrid.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using Grid = KelM2TuvFlatPatchGrid;

constexpr double TolPT = 0.001, TolCV = 0.1;

// Four pieces of length 0.5 along the boundary u = 1 between rows 0 and 1, `offset` away
// from it, on the patches of rows 0, 1, 0, 1 and columns 0, 0, 1, 1.
KelListPtrKelPCurve Zigzag(const Grid& grid, double offset, double secondOffset) {
  KelListPtrKelPCurve chain;
  chain.Append(grid.Line(0, 0, 1 - offset, 0.0, 1 - offset, 0.5));
  chain.Append(grid.Line(1, 0, 1 + secondOffset, 0.5, 1 + secondOffset, 1.0));
  chain.Append(grid.Line(0, 1, 1 - offset, 1.0, 1 - offset, 1.5));
  chain.Append(grid.Line(1, 1, 1 + offset, 1.5, 1 + offset, 2.0));
  return chain;
}

KelListPtrKelPCurve Reversed(const KelListPtrKelPCurve& list) {
  KelListPtrKelPCurve reversed;
  for (int i = list.Size(); i >= 1; --i) reversed.Append(list[i]);
  return reversed;
}

double SegmentDistance(const KelMathPoint& p, const KelMathPoint& a, const KelMathPoint& b) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, ap[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
  const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = l2 > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2 : 0;
  t = std::fmin(1.0, std::fmax(0.0, t));
  return std::hypot(ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]);
}

// Every point of the piece lies within the tolerance of the p-line.
void ExpectWithin(const KelPCurve* piece, const KelPCurve* line, double tolerance) {
  KelMathPoint a, b;
  line->GetStartPoint(a);
  line->GetEndPoint(b);
  const KelCrvLimits& limits = piece->GetLimits();
  for (int k = 0; k <= 8; ++k) {
    const KelMathPoint p = piece->EvalPoint(KelCrvParam(limits.GetLow() + k * limits.GetLength() / 8));
    EXPECT_LT(SegmentDistance(p, a, b), tolerance) << k;
  }
}

void ExpectEnds(const KelPCurve* pcurve, const KelSurParam& start, const KelSurParam& end) {
  const auto* line = dynamic_cast<const KelPLine*>(pcurve);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->GetStartSurParam().GetParamU(), start.GetParamU(), 1e-9);
  EXPECT_NEAR(line->GetStartSurParam().GetParamV(), start.GetParamV(), 1e-9);
  EXPECT_NEAR(line->GetEndSurParam().GetParamU(), end.GetParamU(), 1e-9);
  EXPECT_NEAR(line->GetEndSurParam().GetParamV(), end.GetParamV(), 1e-9);
}

}  // namespace

// f = 10 unless tolCV / tolPT / 10 is a finite positive quotient; then max(tolCV / f, f x r).
TEST(KelM2TuvEdgeSimplif, WorkingTolerance) {
  KelGeoFactory* factory = new KelGeoFactory(0.001);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double tolPT, tolCV, expected;
  };
  // The last quotient overflows: f stays 10.
  const Case cases[] = {{0.001, 0.1, 0.01}, {0.001, 1.0, 0.1}, {0.001, 0.0005, 0.01},
                        {0.0, 0.1, 0.01},   {nan, 0.1, 0.01},  {1e-300, 1e300, 1e299}};
  for (const Case& c : cases) {
    KelM2TuvEdgeSimplif simplif(factory, nullptr, KelListPtrKelPCurve(), 1, nullptr, c.tolPT, c.tolCV);
    EXPECT_DOUBLE_EQ(simplif.GetTolerance(), c.expected) << c.tolPT << " " << c.tolCV;
  }
  factory->Release();
}

// Along the boundary between rows 0 and 1, four pieces become two p-lines on row 0: rows and
// lengths tie, so the smaller row is the target.
TEST(KelM2TuvEdgeSimplif, AZigzagAcrossTwoRowsBecomesTwoPLinesOnTheSmallerRow) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 10;  // the p-curve dumps
  Grid grid(2, 4);
  const KelListPtrKelPCurve chain = Zigzag(grid, 0.002, 0.002);
  KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, chain, 1, &grid.face, TolPT, TolCV);
  const int objects = grid.factory->GetObjectCount();
  EXPECT_EQ(simplif.SimplifyAlongSurfaceBoundary(), 1);
  KelListPtrKelPCurve result;
  simplif.GetResult(result);
  ASSERT_EQ(result.Size(), 2);
  EXPECT_TRUE(Has(capture.out, "[(M2TuvEdgeSimplif) Gain en nombre de Pcurve : 2 contre 4 ]\n")) << capture.out;
  EXPECT_EQ(result[1]->GetSurface(), grid.Piece(0, 0));
  EXPECT_EQ(result[2]->GetSurface(), grid.Piece(0, 1));
  ExpectEnds(result[1], {0.998, 0.0}, {1.0, 1.0});
  ExpectEnds(result[2], {0.998, 1.0}, {1.0, 2.0});
  for (int k = 0; k < 4; ++k) ExpectWithin(chain[k + 1], result[k / 2 + 1], simplif.GetTolerance());
  KelMathPoint end, start;
  result[1]->GetEndPoint(end);
  result[2]->GetStartPoint(start);
  EXPECT_LT(end.DistanceTo(start), simplif.GetTolerance());
  // Only the two p-lines kept stay in the factory.
  EXPECT_EQ(grid.factory->GetObjectCount(), objects + 2);
  EXPECT_TRUE(Has(capture.out, "PC(4) Sta= (1.002000,1.500000,0.000000),End= (1.002000,2.000000,0.000000)(T"))
      << capture.out;
}

// Run against the parameters, the same chain gives the same p-lines in the reverse order:
// each piece extends the pending p-line at its start, and the p-lines made only to measure
// are gone.
TEST(KelM2TuvEdgeSimplif, TheSameChainReversedGivesTheSamePLinesReversed) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvTraceCapture capture;
  // The log name is the environment's text: printed as it stands, never read as a format.
  KelM2TuvVars::TSU_LOG_NAME = "run%s%n";
  Grid grid(2, 4);
  const KelListPtrKelPCurve chain = Reversed(Zigzag(grid, 0.002, 0.002));
  KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, chain, -1, &grid.face, TolPT, TolCV);
  const int objects = grid.factory->GetObjectCount();
  EXPECT_EQ(simplif.SimplifyAlongSurfaceBoundary(), 1);
  KelListPtrKelPCurve result;
  simplif.GetResult(result);
  ASSERT_EQ(result.Size(), 2);
  ExpectEnds(result[1], {0.998, 1.0}, {1.0, 2.0});
  ExpectEnds(result[2], {0.998, 0.0}, {1.0, 1.0});
  EXPECT_EQ(grid.factory->GetObjectCount(), objects + 2);
  EXPECT_TRUE(Has(capture.out, "KelM2TuvEdgeSimplif::CreateNearestIsoPLine : RZT TSU run%s%n Creation PLine(T"))
      << capture.out;
}

// A failed distance ends the step: the operator and its point leave with it, the failure is
// named and goes on to the caller.
TEST(KelM2TuvEdgeSimplif, AFailedDistanceIsThrownAgainAfterItsOperatorIsRemoved) {
  KelM2TuvTraceCapture capture;
  Grid grid(2, 4);
  const KelListPtrKelPCurve chain = Zigzag(grid, 0.002, 0.002);
  KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, chain, 1, &grid.face, TolPT, TolCV);
  const int objects = grid.factory->GetObjectCount();
  KelGeoOpInjectFault(KelDistanceMinPtSur::OperatorId, KelGeoOpFault::ThrowOnRun, 1);
  KelError* error = GevTkCompatCtx([&] { simplif.SimplifyAlongSurfaceBoundary(); });
  KelGeoOpClearFaults();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  EXPECT_TRUE(Has(capture.err, "KelM2TuvEdgeSimplif::CreateNearestPLine bug KelCreateDistanceMin\n")) << capture.err;
  // The pending p-line of the first piece stays; the point of the distance is gone.
  EXPECT_EQ(grid.factory->GetObjectCount(), objects + 1);
}

// A piece farther than the tolerance from the target patch ends the pending p-line and is
// kept as it is.
TEST(KelM2TuvEdgeSimplif, APieceFarFromTheBoundaryStaysInTheResult) {
  KelM2TuvTraceCapture capture;
  Grid grid(2, 4);
  const KelListPtrKelPCurve chain = Zigzag(grid, 0.002, 0.05);
  KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, chain, 1, &grid.face, TolPT, TolCV);
  EXPECT_EQ(simplif.SimplifyAlongSurfaceBoundary(), 1);
  KelListPtrKelPCurve result;
  simplif.GetResult(result);
  ASSERT_EQ(result.Size(), 3);
  ExpectEnds(result[1], {0.998, 0.0}, {0.998, 0.5});
  EXPECT_EQ(result[2], chain[2]);
  ExpectEnds(result[3], {0.998, 1.0}, {1.0, 2.0});
  EXPECT_TRUE(Has(capture.out, "oPC(2) = iPC(2)\n")) << capture.out;
}

// Too short a chain, a grid of one row, or rows and columns that both zigzag or both run
// one way: nothing is done and the result is the input.
TEST(KelM2TuvEdgeSimplif, ChainsThatDoNotZigzagAlongOneBoundaryAreLeftAlone) {
  struct Case {
    const char* name;
    int nu, nv;
    std::vector<std::pair<int, int>> patches;
  };
  const Case cases[] = {{"two p-curves", 2, 4, {{0, 0}, {1, 0}}},
                        {"one row", 1, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
                        {"both zigzag", 2, 4, {{0, 0}, {1, 1}, {0, 0}, {1, 1}}},
                        {"both monotone", 2, 4, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
                        {"rows three apart", 3, 4, {{0, 0}, {2, 0}, {0, 1}, {2, 1}}}};
  for (const Case& c : cases) {
    Grid grid(c.nu, c.nv);
    KelListPtrKelPCurve chain;
    for (const auto& p : c.patches)
      chain.Append(grid.Line(p.first, p.second, p.first + 0.2, p.second + 0.2, p.first + 0.8, p.second + 0.8));
    KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, chain, 1, &grid.face, TolPT, TolCV);
    EXPECT_EQ(simplif.SimplifyAlongSurfaceBoundary(), 0) << c.name;
    KelListPtrKelPCurve result;
    result.Append(nullptr);
    simplif.GetResult(result);
    ASSERT_EQ(result.Size(), chain.Size()) << c.name;
    for (int i = 1; i <= chain.Size(); ++i) EXPECT_EQ(result[i], chain[i]) << c.name << " " << i;
  }
}

// One piece on its own patch, by its shape and whether a p-line is pending.
TEST(KelM2TuvEdgeSimplif, APieceOnTheTargetPatch) {
  Grid grid(2, 4);
  KelM2TuvPatchService* service = grid.face.GetPatchService();
  ASSERT_NE(service, nullptr);
  KelM2TuvPatch* target = service->GetPatchFromCoord(0, 0);
  KelM2TuvEdgeSimplif simplif(grid.factory, nullptr, KelListPtrKelPCurve(), 1, &grid.face, TolPT, TolCV);
  struct Case {
    const char* name;
    KelSurParam start, end;
    bool pending;
    int code;
    bool kept;
  };
  const Case cases[] = {{"iso-V", {0.1, 0.5}, {0.9, 0.5}, false, 2, true},
                        {"straight, alone", {0.1, 0.1}, {0.9, 0.8}, false, 5, true},
                        {"straight, after a p-line", {0.1, 0.1}, {0.9, 0.8}, true, 0, false},
                        {"iso-V far from the pending line", {0.1, 0.5}, {0.9, 0.5}, true, 0, false}};
  for (const Case& c : cases) {
    KelPLine* piece = grid.Line(0, 0, c.start.GetParamU(), c.start.GetParamV(), c.end.GetParamU(), c.end.GetParamV());
    KelPCurve* pending = c.pending ? grid.Line(0, 0, 0.0, 0.0, 0.0, 0.4) : nullptr;
    KelPCurve* before = pending;
    const int objects = grid.factory->GetObjectCount();
    EXPECT_EQ(simplif.CreateNearestIsoPLine(piece, target, &KelM2TuvPatchParam::SetParamU,
                                            &KelM2TuvEdgeSimplif::GetParamU, pending),
              c.code)
        << c.name;
    EXPECT_EQ(grid.factory->GetObjectCount(), objects + (c.kept ? 1 : 0)) << c.name;
    if (c.pending) {
      EXPECT_EQ(pending, before) << c.name;
    } else {
      ASSERT_NE(pending, nullptr) << c.name;
      ExpectEnds(pending, c.start, c.end);
    }
  }
  KelPCurve* pending = nullptr;
  EXPECT_EQ(simplif.CreateNearestIsoPLine(nullptr, target, &KelM2TuvPatchParam::SetParamU,
                                          &KelM2TuvEdgeSimplif::GetParamU, pending),
            0);
  EXPECT_EQ(simplif.CreateNearestIsoPLine(grid.Line(0, 0, 0.1, 0.1, 0.2, 0.2), nullptr, &KelM2TuvPatchParam::SetParamU,
                                          &KelM2TuvEdgeSimplif::GetParamU, pending),
            0);
  EXPECT_EQ(pending, nullptr);
}

// The distance of B from the line AC, and the mean of both distances when A and C meet.
TEST(KelM2TuvEdgeSimplif, DeviationFromAChord) {
  KelGeoFactory* factory = new KelGeoFactory(0.001);
  KelM2TuvEdgeSimplif simplif(factory, nullptr, KelListPtrKelPCurve(), 1, nullptr, TolPT, TolCV);
  struct Case {
    KelSurParam a, b, c;
    double expected;
  };
  const Case cases[] = {{{0, 0}, {0.3, 0.4}, {1, 0}, 0.4},
                        {{0, 0}, {0.9, -0.2}, {1, 0}, 0.2},
                        {{0, 0}, {0, 3}, {0.0005, 0}, 3.0},
                        {{2, 2}, {2, 3}, {2, 2}, 1.0}};
  for (const Case& c : cases) EXPECT_NEAR(simplif.Deviation(c.a, c.b, c.c), c.expected, 1e-4);
  factory->Release();
}
