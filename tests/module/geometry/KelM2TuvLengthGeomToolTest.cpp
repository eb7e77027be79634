/*
 * Checks length measures of curves and p-curve lists against closed-form values, then what they do
 * when a fault is injected into the mass-properties operator or a null pointer is passed. Each
 * test builds its own geometry from a fixture whose factory owns the release at the end. A fault
 * is injected just before the call meant to meet it, and a trace capture has to exist before the
 * call whose error text is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelDynMassProperties1D.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"

namespace {

// The id is compared before the flush, since the error is not to be read afterwards. The result is
// false both for no error and for an error of another id.
bool GoesToTheNullTrap(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  const bool trapped = error && error->GetId() == KelSysFatalError::NullTrapId;
  if (error) error->Flush();
  return trapped;
}

// The factory stays the first member: the curve initialisers call it, so it must be constructed
// before them.
struct Curves {
  KelTestFactory factory;
  KelCurve* segment = factory->CreateLine({0, 0, 0}, {3, 0, 0});
  KelCurve* halfCircle = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, KelPI);
};

TEST(KelM2TuvLengthGeomTool, ChordEstimateAndExactLengthOfASegmentAndAHalfCircle) {
  Curves c;
  struct Case {
    const char* name;
    KelCurve* curve;
    // The chord value is the sum of two chords through the middle of the curve: the half circle
    // goes (1,0,0), (0,1,0), (-1,0,0), twice sqrt(2), about 2.828 against the exact pi.
    double chord, exact;
  } cases[] = {{"segment", c.segment, 3, 3}, {"half circle", c.halfCircle, 2 * std::sqrt(2.0), KelPI}};
  for (const Case& k : cases) {
    EXPECT_NEAR(KelM2TuvLengthGeomTool::GetChordLength(k.curve), k.chord, 1e-6) << k.name;
    EXPECT_NEAR(KelM2TuvLengthGeomTool::GetCurveLengthForTraces(k.curve), k.exact, 1e-9) << k.name;
  }
  // Limits of their own: the quarter circle's chords are 2 sin(pi/8).
  const KelCrvLimits quarter(0, KelPI / 2);
  EXPECT_NEAR(KelM2TuvLengthGeomTool::GetChordLength(c.halfCircle, &quarter), 4 * std::sin(KelPI / 8), 1e-9);
  EXPECT_NEAR(KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c.halfCircle, &quarter), KelPI / 2, 1e-9);
}

TEST(KelM2TuvLengthGeomTool, TheEstimateTurnsExactOnlyForAShortCurve) {
  Curves c;
  // 7 is a marker that tells a flag set to 0 from a flag left untouched.
  short flag = 7;
  // The estimate 2.828 is below the limit 3, so the exact pi comes back and the flag becomes 0.
  EXPECT_NEAR(KelM2TuvLengthGeomTool::GetEstimatedLength(c.halfCircle, 3, flag), KelPI, 1e-9);
  EXPECT_EQ(flag, 0);
  flag = 7;
  // Against a limit of 2 the estimate 2.828 is already too long, so it is returned as it is and
  // the flag keeps its 7.
  EXPECT_NEAR(KelM2TuvLengthGeomTool::GetEstimatedLength(c.halfCircle, 2, flag), 2 * std::sqrt(2.0), 1e-6);
  EXPECT_EQ(flag, 7);
  // A host error of the exact measure reaches the caller.
  KelGeoOpInjectFault(KelDynMassProperties1D::OperatorId, KelGeoOpFault::NullOperator);
  // The limit is 3 again because only the exact measure meets the injected fault.
  EXPECT_NE(ThrownKey([&] { KelM2TuvLengthGeomTool::GetEstimatedLength(c.halfCircle, 3, flag); }), "");
  EXPECT_TRUE(GoesToTheNullTrap([] { KelM2TuvLengthGeomTool::GetChordLength(nullptr); }));
}

TEST(KelM2TuvLengthGeomTool, AnUnmeasurableCurveIsInfinitelyLongForTraces) {
  KelM2TuvTraceCapture capture;
  Curves c;
  KelGeoOpInjectFault(KelDynMassProperties1D::OperatorId, KelGeoOpFault::NullOperator);
  // Unlike GetEstimatedLength, this measure does not pass the failure on: it traces it and returns
  // the infinite constant.
  EXPECT_EQ(KelM2TuvLengthGeomTool::GetCurveLengthForTraces(c.segment), KelMathInfinite);
  EXPECT_NE(capture.err.find("KelM2TuvLengthGeomTool::GetCurveLengthForTraces on KelBasicCurve #" +
                             std::to_string(c.segment->GetPersistentTag()) +
                             " : error : bug KelDynCreateMassProperties1D"),
            std::string::npos)
      << capture.err;
}

// Five p-lines of length 1 laid end to end along U, so the total is 5 and each one lost costs
// exactly 1.
struct FivePLines {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelListPtrKelPCurve pcurves;
  KelRef<KelSoftwareConfiguration> configuration = KelRef<KelSoftwareConfiguration>::Adopt(KelCreateSoftwareConfiguration());
  FivePLines() {
    for (int i = 0; i < 5; ++i) pcurves.Append(factory->CreatePLine(plane, {double(i), 0}, {i + 1.0, 0}));
  }
};

TEST(KelM2TuvLengthGeomTool, TotalLengthOfAPCurveList) {
  FivePLines f;
  EXPECT_NEAR(KelM2TuvLengthGeomTool::ComputeLength(f.pcurves, f.configuration.Get()), 5, 1e-9);
  EXPECT_EQ(KelM2TuvLengthGeomTool::ComputeLength(KelListPtrKelPCurve(), f.configuration.Get()), 0);
  // A p-curve for which no operator is made adds nothing.
  KelGeoOpInjectFault(KelDynMassProperties1D::OperatorId, KelGeoOpFault::NullOperator, 1);
  EXPECT_NEAR(KelM2TuvLengthGeomTool::ComputeLength(f.pcurves, f.configuration.Get()), 4, 1e-9);
  EXPECT_TRUE(GoesToTheNullTrap([&] { KelM2TuvLengthGeomTool::ComputeLength(f.pcurves, nullptr); }));
}

TEST(KelM2TuvLengthGeomTool, AFailureOnOnePCurveIsTracedWithItsRankAndThrownOn) {
  KelM2TuvTraceCapture capture;
  FivePLines f;
  // With 2 the third p-curve fails, which is why the trace reads 3/5 and the tag comes from
  // pcurves[3], the list being indexed from 1.
  KelGeoOpInjectFault(KelDynMassProperties1D::OperatorId, KelGeoOpFault::ThrowOnRun, 2);
  KelError* error = GevTkCompatCtx([&] { KelM2TuvLengthGeomTool::ComputeLength(f.pcurves, f.configuration.Get()); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  EXPECT_NE(capture.err.find("KelM2TuvLengthGeomTool::ComputeLength on pc 3/5  : KelPLine #" +
                             std::to_string(f.pcurves[3]->GetPersistentTag()) +
                             " : error : bug KelDynCreateMassProperties1D"),
            std::string::npos)
      << capture.err;
}

}  // namespace
