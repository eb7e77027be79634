/*
 * Runs the curve and surface checkers over small shapes whose findings are known beforehand, then
 * reads the profile and radius back from basic geometry. The checkers write their findings as text
 * to an output object and also count them or hand them over as errors; the tests compare both
 * forms, so a finding can't be counted without being reported. Each case gets a fresh output and
 * checker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelBasicSurface.h"
#include "KelCheckCurve.h"
#include "KelCheckSurface.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelGevOutput.h"
#include "KelMathConstants.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// Releasing in the destructor also covers a test that a failed ASSERT leaves early.
struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

TEST(KelCheckCurve, ErrorsAndWarningsOfCurvesAndPCurves) {
  Factory f;
  const KelSurLimits unit(0, 1, 0, 1);
  KelSurface* square = f.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &unit);
  KelCurve* tiny = f.factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // The direction has length 1, so these limits leave a segment 1e-4 long.
  tiny->SetLimits(KelCrvLimits(0, 1e-4));
  struct Case {
    const char* name;
    KelCurve* curve;
    long errors, warnings;
    const char* finding;
  } cases[] = {
      {"segment", f.factory->CreateLine({0, 0, 0}, {3, 4, 0}), 0, 0, nullptr},
      {"arc", f.factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, KelPI), 0, 0, nullptr},
      {"p-line inside its square", f.factory->CreatePLine(square, {0, 0}, {1, 1}), 0, 0, nullptr},
      {"p-line leaving its square", f.factory->CreatePLine(square, {0, 0.5}, {2, 0.5}), 1, 0, "parameter box"},
      {"below the resolution", tiny, 0, 1, "below the resolution"},
  };
  for (const Case& c : cases) {
    KelGevOutput output;
    KelCheckCurve checker(f.factory, nullptr, c.curve, &output);
    checker.Run();
    // A second pass that checked again would give the p-line leaving its square two errors instead
    // of one.
    checker.Run();  // once only
    EXPECT_EQ(checker.GetNumberOfErrors(), c.errors) << c.name << output.GetText();
    EXPECT_EQ(checker.GetNumberOfWarnings(), c.warnings) << c.name << output.GetText();
    // A case without a finding has nothing to search for; the check below, that the output is
    // empty, is what decides it.
    const std::string expected = c.finding ? c.finding : "";
    EXPECT_EQ(output.GetText().find(expected) != std::string::npos, true) << c.name << output.GetText();
    EXPECT_EQ(output.GetText().empty(), c.finding == nullptr) << c.name;
  }
}

// Quadratic along U with its middle pole back at the first: the surface folds onto itself at
// u = 0.5, where its normal vanishes; linear along V.
KelSurface* FoldedSurface(KelGeoFactory* f) {
  // The outer loop runs along U and the inner one along V, which gives 3 by 2 poles. Along U, x =
  // 2u(1 - u), so it climbs to 0.5 at u = 0.5 and returns; its derivative 2 - 4u is zero there.
  std::vector<KelMathPoint> poles;
  for (double x : {0.0, 1.0, 0.0})
    for (double y : {0.0, 1.0}) poles.push_back({x, y, 0});
  return f->CreateNurbsSurface(2, 1, 3, 2, poles, {}, {0, 1}, {3, 3}, {0, 1}, {2, 2});
}

TEST(KelCheckSurface, FindingsAsHostErrors) {
  Factory f;
  const KelSurLimits unit(0, 1, 0, 1);
  struct Case {
    const char* name;
    KelSurface* surface;
    bool advanced;
    int findings;
  } cases[] = {
      {"plane", f.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &unit), true, 0},
      {"sphere, poles on its bounds", f.factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2), true, 0},
      {"folded surface", FoldedSurface(f.factory), false, 0},
      {"folded surface, advanced", FoldedSurface(f.factory), true, 1},
  };
  // The folded surface appears twice because the vanishing normal is looked for in advanced mode
  // only: 0 findings without it, 1 with it. The sphere's normal also degenerates at its poles, but
  // on the bounds this is no finding.
  for (const Case& c : cases) {
    KelGevOutput output;
    KelCheckSurface* checker = KelCreateCheckSurface(f.factory, nullptr, c.surface);
    ASSERT_NE(checker, nullptr);
    checker->SetOutput(&output);
    checker->SetAdvancedMode(c.advanced);
    checker->Run();
    KelError** errors = nullptr;
    // Starting at -1 shows whether GetCheckResult sets the count even when there is nothing to
    // report. The caller flushes each error and then deletes the array.
    int count = -1;
    checker->GetCheckResult(errors, count);
    EXPECT_EQ(count, c.findings) << c.name << output.GetText();
    for (int i = 0; i < count; ++i) errors[i]->Flush();
    delete[] errors;
    EXPECT_EQ(output.GetText().find("normal vanishes") != std::string::npos, c.findings == 1) << output.GetText();
    delete checker;
  }
  EXPECT_EQ(KelCreateCheckSurface(f.factory, nullptr, nullptr), nullptr);
}

TEST(KelBasicSurface, TheProfileOfASurfaceOfRevolutionAndTheRadiusOfACircle) {
  Factory f;
  // A half circle of radius 0.5 in the plane y = 0, centred 3 away from the z axis about which it
  // is turned.
  KelCurve* profile = f.factory->CreateCircle({3, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.5, 0, KelPI);
  auto* torusLike =
      static_cast<KelBasicSurface*>(f.factory->CreateRevolutionSurface(profile, {0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(torusLike->GetTypeId(), KelRevolutionSurfaceTypeCode);
  KelCurve* back = torusLike->GetProfile();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(torusLike->GetProfile(), back);  // made once
  EXPECT_TRUE(back->IsATypeOf(KelCircleTypeCode));
  EXPECT_NEAR(static_cast<KelBasicCurve*>(back)->GetRadius(), 0.5, 1e-12);
  // Curves and surfaces that lack the property answer 0 or null: a line has no radius, a cylinder
  // gives no profile.
  EXPECT_EQ(static_cast<KelBasicCurve*>(f.factory->CreateLine({0, 0, 0}, {1, 0, 0}))->GetRadius(), 0);
  auto* cylinder = static_cast<KelBasicSurface*>(f.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1));
  EXPECT_EQ(cylinder->GetProfile(), nullptr);
}

}  // namespace
