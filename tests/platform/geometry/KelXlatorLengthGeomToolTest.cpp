/*
 * Measures curves whose lengths are known in closed form, once through the static length tool and
 * once through the 1D mass-properties operator, so that both are held to the same values. A
 * further case makes the creation of that operator fail and expects the tool to raise an error,
 * which the host wrapper hands back as a pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelDynMassProperties1D.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelXlatorLengthGeomTool.h"

namespace {

struct LengthCase {
  const char* name;
  // Builds the curve in the factory it is given, so that each row can be measured in a factory of
  // its own.
  std::function<KelCurve*(KelGeoFactory*)> curve;
  // When false, a null pointer is passed for the limits and the curve is measured over its own
  // extent.
  bool withLimits;
  KelCrvLimits limits;
  double length;
};

TEST(KelXlatorLengthGeomTool, MeasuresLinesCirclesAndPLinesExactly) {
  auto circle = [](KelGeoFactory* f) { return f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, KelPI); };
  const LengthCase cases[] = {
      {"segment", [](KelGeoFactory* f) { return f->CreateLine({0, 0, 0}, {3, 4, 0}); }, false, {}, 5},
      {"half circle", circle, false, {}, 2 * KelPI},
      {"quarter of it by limits", circle, true, {0, KelPI / 2}, KelPI},
      {"helix p-line on a cylinder",
       [](KelGeoFactory* f) {
         // (u, v) = (0.6 s, 0.8 s) for s in [0, 5]: a helix of radius 2, speed sqrt(1.2^2 + 0.8^2).
         return f->CreatePLine(f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2), {0, 0}, {3, 4});
       },
       false, {}, 5 * std::sqrt(1.44 + 0.64)},
  };
  for (const LengthCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve* curve = c.curve(factory);
    EXPECT_NEAR(KelXlatorLengthGeomTool::GetCurveLength(curve, c.withLimits ? &c.limits : nullptr), c.length, 1e-9)
        << c.name;
    KelDynMassProperties1D* op = KelDynCreateMassProperties1D(nullptr, curve, c.withLimits ? &c.limits : nullptr);
    EXPECT_NEAR(op->GetLength(), c.length, 1e-9) << c.name;
    op->Remove();
    factory->Release();
  }
}

// The length tool reports an operator that cannot be made as a host error.
TEST(KelXlatorLengthGeomTool, AMissingOperatorIsAHostError) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // The fault must be armed before the call below, because the tool makes its operator inside that
  // call.
  KelGeoOpInjectFault(KelDynMassProperties1D::OperatorId, KelGeoOpFault::NullOperator);
  KelError* error = GevTkCompatCtx([&] { KelXlatorLengthGeomTool::GetCurveLength(line); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_NEAR(KelXlatorLengthGeomTool::GetCurveLength(line), 1, 1e-12);  // the fault was used once
  factory->Release();
}

}  // namespace
