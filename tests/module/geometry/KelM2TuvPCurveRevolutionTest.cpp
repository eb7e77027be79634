#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMMMPCurve.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct GivenPCurve : KelMMMPCurve {
  GivenPCurve() : KelMMMPCurve(nullptr, 1) {}
  KelListPtrKelPCurve given;
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    pcurves.Append(given);
    orientation = 1;
  }
};

// Two surfaces of revolution about Z of a circle profile of centre (3, 0, 0): U the angle, V
// the profile's angle. A p-line along V is as long as the radius times its span; along U at
// v = 0, (3 + radius) times its span.
struct Revolutions {
  KelTestFactory factory;
  KelM2TuvEngine engine{factory.factory, 1e-3, 1e-2};
  KelSurface* first;
  KelSurface* second;
  // Profiles come from a factory of a finer resolution, so that one may be smaller than the
  // engine's resolution.
  KelGeoFactory* profiles = new KelGeoFactory(1e-6);
  ~Revolutions() { profiles->Release(); }
  explicit Revolutions(double radius = 1) {
    auto profile = [&] { return profiles->CreateCircle({3, 0, 0}, {0, -1, 0}, {1, 0, 0}, radius, -KelPI, KelPI); };
    first = factory->CreateRevolutionSurface(profile(), {0, 0, 0}, {0, 0, 1});
    second = factory->CreateRevolutionSurface(profile(), {0, 0, 0}, {0, 0, 1});
  }
  KelPCurve* AlongV(KelSurface* s, double span) { return factory->CreatePLine(s, {0, 0}, {0, span}); }
  KelPCurve* AlongU(KelSurface* s, double span) { return factory->CreatePLine(s, {1, 0}, {1 + span, 0}); }

  // The list the p-curve keeps after its conversion.
  std::vector<KelPCurve*> Converted(const std::vector<KelPCurve*>& given) {
    GivenPCurve mpcurve;
    for (KelPCurve* p : given) mpcurve.given.Append(p);
    KelTestBinder binder(&engine);
    auto* pcurve = binder.Bind<KelM2TuvPCurve>(mpcurve, 1);
    KelListPtrKelPCurve pcurves;
    int orientation = 0;
    pcurve->MakeC2(pcurves, orientation);
    std::vector<KelPCurve*> kept;
    for (int i = 1; i <= pcurves.Size(); ++i) kept.push_back(pcurves[i]);
    return kept;
  }
};

TEST(KelM2TuvPCurve, ATinyEndOnASurfaceOfRevolutionGoesFromALongList) {
  KelM2TuvTraceCapture capture;
  Revolutions r;
  KelPCurve* tiny = r.AlongV(r.first, 0.01);
  KelPCurve* a = r.AlongU(r.first, 1);  // 4 long
  KelPCurve* b = r.AlongU(r.second, 1);
  KelPCurve* c = r.AlongU(r.second, 1);
  EXPECT_EQ(r.Converted({tiny, a, b, c}), (std::vector<KelPCurve*>{a, b, c}));
  for (const char* line : {"IR435339_PCV__condition_1__TRUE__npc_KelRevolutionSurface__4",
                           "IR435339_PCV__condition_2__TRUE__KelSurface_1_N__DIFFERENTES",
                           "IR435339_PCV__condition_3_TRUE__rad_1.000000", "IR435339_PCV__condition_4_TRUE__len_0.010000",
                           "IR435339_PCV__to_remove_candidate__ixL_1", "IR435339_PCV__at_least_one_PCV_removable_TRUE",
                           "IR435339_PCV__condition_5_TRUE__lenMPC_12.010000", "IR435339_PCV__removed__ixL_1__pci_"})
    EXPECT_NE(capture.err.find(line), std::string::npos) << line << "\n" << capture.err;
}

TEST(KelM2TuvPCurve, NoTidyUpOfAShortOrBrokenList) {
  struct Case {
    const char* name;
    double radius, span;
    int shape;  // 0 four p-curves, 1 a null entry among them, 2 only two
  } cases[] = {
      {"total of 10 or less", 1, 0.5, 0},
      {"a null entry", 1, 1, 1},
      {"only two p-curves", 1, 1, 2},
      {"a profile below the resolution", 5e-4, 1, 0},
  };
  for (const Case& c : cases) {
    Revolutions r(c.radius);
    KelPCurve* tiny = r.AlongV(r.first, std::min(1.0, 0.01 / c.radius));
    std::vector<KelPCurve*> given{tiny, r.AlongU(r.first, c.span), r.AlongU(r.second, c.span), r.AlongU(r.second, c.span)};
    if (c.shape == 1) given[2] = nullptr;
    if (c.shape == 2) given = {tiny, given[3]};
    EXPECT_EQ(r.Converted(given), given) << c.name;
  }
}

}  // namespace
