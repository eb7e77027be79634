/*
 * Checks when two curves, or two patch parameters, count as confused within a tolerance. With the
 * length engine the answer tells which curve lies in the zone of the other: 1 for the first, 2 for
 * the second, 3 for both and 0 for neither; the other two curve calls are held to 0 or 1. Faults
 * injected into the curve operator serve two ends: to make a run fail, and, when a fault can still
 * be taken back afterwards, to prove that no operator was used.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelBasicCurve.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTransferContext.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvTraceCapture.h"
#include "KelSimCurve.h"
#include "KelTryConfusionCrvCrv.h"

namespace {

using Tool = KelM2TuvConfusionGeomTool;

TEST(KelM2TuvConfusionGeomTool, ACurveAgainstItselfAndEdgeCurvesSharingAMember) {
  KelTestFactory factory;
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // The same pair gives 1 here and 3 with the length engine, because a curve lies wholly along
  // itself in both directions.
  EXPECT_EQ(Tool::TryConfusion(KelM2TuvTransferContext::None(), line, line, 0.01), 1);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), line, line, 0.01), 3);
  EXPECT_EQ(Tool::TryConfusion(KelM2TuvTransferContext::None(), line, nullptr, 0.01), 0);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), nullptr, line, 0.01), 0);
  EXPECT_EQ(Tool::TryConfusionWithoutLengthEngine(KelM2TuvTransferContext::None(), line, nullptr, 0.01), 0);
  // Two edge curves of one member answer without any operator.
  KelGeoFactoryProtected* maker = factory->GetProtectedInterface();
  // Armed so that an operator run would throw. Taking the fault back at the end succeeds because
  // nothing has used it up.
  KelGeoOpInjectFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::ThrowOnRun);
  EXPECT_EQ(Tool::TryConfusion(KelM2TuvTransferContext::None(), maker->CreateSimCurve(line), maker->CreateSimCurve(line), 0.01), 1);
  EXPECT_TRUE(KelGeoOpTakeFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::ThrowOnRun));
}

// A segment of length 10 and one of length 5 parallel to it at a distance: with a tolerance
// of 8 the operator runs at 5 - 1e-5, so that at a distance of 6 they are not confused.
TEST(KelM2TuvConfusionGeomTool, TheToleranceIsLoweredBelowTheShorterLength) {
  KelTestFactory factory;
  KelCurve* longer = factory->CreateLine({0, 0, 0}, {10, 0, 0});
  struct Case {
    double distance;
    int confusion;
  } cases[] = {{6, 0}, {4, 2}};
  for (const Case& c : cases) {
    KelCurve* shorter = factory->CreateLine({0, c.distance, 0}, {5, c.distance, 0});
    EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), longer, shorter, 8), c.confusion) << c.distance;
    // This is the tolerance of the latest run, so it has to be read before the next call starts
    // another operator.
    EXPECT_NEAR(KelTryConfusionCrvCrv::GetLastRunTolerance(), 5 - 1e-5, 1e-9) << c.distance;
    // The curves are swapped here, yet the answer stays a plain yes or no: the 2 of the directed
    // call becomes 1.
    EXPECT_EQ(Tool::TryConfusion(KelM2TuvTransferContext::None(), shorter, longer, 8), c.confusion == 0 ? 0 : 1) << c.distance;
    // Without length engine the tolerance stands.
    EXPECT_EQ(Tool::TryConfusionWithoutLengthEngine(KelM2TuvTransferContext::None(), longer, shorter, 8), c.distance < 8 ? 1 : 0)
        << c.distance;
  }
}

TEST(KelM2TuvConfusionGeomTool, ACurveAlongHalfOfAnotherIsTheOneInTheZone) {
  KelTestFactory factory;
  KelCurve* whole = factory->CreateLine({0, 0, 0}, {10, 0, 0});
  KelCurve* half = factory->CreateLine({5, 0, 0}, {10, 0, 0});
  // The half lies along the whole but not the reverse, so the answer names the half's place in the
  // argument list: 2 when it comes second, 1 when it comes first.
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), whole, half, 0.01), 2);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), half, whole, 0.01), 1);
  // Running the other way changes nothing.
  KelCurve* reversed = factory->CreateLine({5, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), whole, reversed, 0.01), 2);
}

TEST(KelM2TuvConfusionGeomTool, CurvesBelowEveryResolutionAreConfusedWithNothing) {
  KelTestFactory factory;
  // Lines cut to 5e-6 by their limits: the factory makes no shorter line than its resolution.
  KelCurve* tiny1 = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelCurve* tiny2 = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // Shortened after creation, from length 1 to 5e-6.
  tiny1->SetLimits(KelCrvLimits(0, 5e-6));
  tiny2->SetLimits(KelCrvLimits(0, 5e-6));
  // If an operator were asked for, it would come back null and use up the fault; the check below
  // finds it still armed.
  KelGeoOpInjectFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::NullOperator);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), tiny1, tiny2, 0.01), 0);
  EXPECT_TRUE(KelGeoOpTakeFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::NullOperator));  // none made
  // Identity is decided ahead of length: the same tiny curve given twice is confused with itself,
  // while two equal tiny curves are not.
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), tiny1, tiny1, 0.01), 3);
}

TEST(KelM2TuvConfusionGeomTool, AHostErrorAnswersNoConfusion) {
  KelM2TuvTraceCapture capture;
  KelTestFactory factory;
  KelCurve* first = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelCurve* second = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // A fault lasts for one run, so it is armed again before the second call. The last call of this
  // test has none and gets the normal answer 3 for two equal lines.
  KelGeoOpInjectFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::ThrowOnRun);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), first, second, 0.01), 0);
  KelGeoOpInjectFault(KelTryConfusionCrvCrv::OperatorId, KelGeoOpFault::ThrowOnRun);
  EXPECT_EQ(Tool::TryConfusionWithoutLengthEngine(KelM2TuvTransferContext::None(), first, second, 0.01), 0);
  EXPECT_NE(capture.err.find("KelM2TuvConfusionGeomTool::TryConfusionWithLengthEngine bug KelTryConfusionCrvCrv\n"),
            std::string::npos);
  EXPECT_NE(capture.err.find("KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine bug KelTryConfusionCrvCrv\n"),
            std::string::npos);
  EXPECT_EQ(Tool::TryConfusionWithLengthEngine(KelM2TuvTransferContext::None(), first, second, 0.01), 3);
}

}  // namespace

namespace {

TEST(KelM2TuvConfusionGeomTool, PatchParamsAtOnePoint) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  // A full turn in u, so that u = 0 and u = 2 pi meet on the seam of the cylinder.
  const KelSurLimits limits(0, 2 * KelPI, 0, 1);
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
  KelM2TuvPatch patch(nullptr, cylinder, 0, 0, nullptr);
  // The two ends of the seam are one point in space.
  const KelM2TuvPatchParam seamStart(&patch, {0, 0.5}), seamEnd(&patch, {2 * KelPI, 0.5}), apart(&patch, {0.1, 0.5});
  EXPECT_TRUE(Tool::ArePatchParamsConfused(seamStart, seamEnd, 1e-3));
  // On radius 1 an angle of 0.1 is a chord of 2 sin(0.05), about 0.09996: above the tolerance 1e-3
  // here and below 0.2 in the next check.
  EXPECT_FALSE(Tool::ArePatchParamsConfused(seamStart, apart, 1e-3));
  EXPECT_TRUE(Tool::ArePatchParamsConfused(seamStart, apart, 0.2));
  // A default parameter has no patch and so no point in space; even a tolerance of 1000 does not
  // make it confused.
  EXPECT_FALSE(Tool::ArePatchParamsConfused(seamStart, KelM2TuvPatchParam(), 1e3));
}

}  // namespace
