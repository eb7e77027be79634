#include <functional>
#include <string>

#include "KelM2TuvCurveConverter.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvEngineReports.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurveConverter.h"
#include "KelM2TuvSurfConverter.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMError.h"
#include "KelMMMPCurveConverter.h"
#include "KelMMMSurfConverter.h"

namespace {

KelError* BuildFailure() { return new KelMMMError(KelMMMError::NoImplementation, "cannot build"); }

struct FailingCurveConverter : KelMMMCurveConverter {
  FailingCurveConverter() : KelMMMCurveConverter(nullptr, 1) {}
  void BuildCurve(KelCurve*&, short&) override { throw BuildFailure(); }
};

struct FailingSurfConverter : KelMMMSurfConverter {
  FailingSurfConverter() : KelMMMSurfConverter(nullptr, 2) {}
  void BuildSurface(KelSurface*&, short&) override { throw BuildFailure(); }
};

struct FailingPCurveConverter : KelMMMPCurveConverter {
  explicit FailingPCurveConverter(KelMMMSurfConverter* surface) : KelMMMPCurveConverter(nullptr, 3, surface) {}
  void BuildPCurve(KelPCurve*&, short&) override { throw BuildFailure(); }
};

struct Case {
  const char* kind;
  const char* endsIn;
  // Converts the object bound in the engine; answers the key of the error the conversion ends in.
  std::function<std::string(KelM2TuvEngine&, KelM2TuvMigrObject*&)> run;
};

const Case kCases[] = {
    {"curve converter", "MiscErrorERR_300",
     [](KelM2TuvEngine& engine, KelM2TuvMigrObject*& failed) {
       FailingCurveConverter mconverter;
       KelTestBinder binder(&engine);
       auto* converter = binder.Bind<KelM2TuvCurveConverter>(mconverter, 1);
       failed = converter;
       KelListPtrKelCurve curves;
       short orientation = 0;
       return ThrownKey([&] { converter->MakeC2(curves, orientation); });
     }},
    // Without a built surface the M converter's own grid is asked, which has none either.
    {"surface converter", "InvalidInputFaceERR_416",
     [](KelM2TuvEngine& engine, KelM2TuvMigrObject*& failed) {
       FailingSurfConverter mconverter;
       KelTestBinder binder(&engine);
       auto* converter = binder.Bind<KelM2TuvSurfConverter>(mconverter, 2);
       failed = converter;
       KelListPtrKelSurface pieces;
       int nu = 0, nv = 0;
       short orientation = 0;
       return ThrownKey([&] { converter->MakeC2(pieces, nu, nv, orientation); });
     }},
    {"p-curve converter", "MiscErrorERR_300",
     [](KelM2TuvEngine& engine, KelM2TuvMigrObject*& failed) {
       KelMMMSurfConverter msurface(nullptr, 2);
       FailingPCurveConverter mconverter(&msurface);
       KelTestBinder binder(&engine);
       auto* surface = binder.Bind<KelM2TuvSurfConverter>(msurface, 2);
       auto* converter = binder.Bind<KelM2TuvPCurveConverter>(mconverter, 3, surface);
       failed = converter;
       KelListPtrKelPCurve pcurves;
       int orientation = 0;
       return ThrownKey([&] { converter->MakeC2(pcurves, orientation); });
     }},
};

}  // namespace

// A converter whose M converter cannot build is recorded in its engine with the M
// converter's error (the first error stays the explanation), and its conversion then fails:
// the failure is never taken for a result.
TEST(KelM2TuvGeometryObjects, AFailingBuildMakesTheObjectUnsuccessful) {
  for (const Case& c : kCases) {
    KelTestFactory factory;
    KelM2TuvEngine engine(factory.factory, 1e-3, 1e-2);
    KelM2TuvMigrObject* failed = nullptr;
    const std::string key = c.run(engine, failed);
    EXPECT_EQ(key, c.endsIn) << c.kind;
    const KelM2TuvEngineReports reports(engine, KelM2TuvEngineReports::All);
    ASSERT_EQ(reports.unsuccessful.size(), 1u) << c.kind;
    EXPECT_EQ(reports.unsuccessful[0].object, failed) << c.kind;
    ASSERT_NE(reports.unsuccessful[0].error, nullptr) << c.kind;
    EXPECT_STREQ(reports.unsuccessful[0].error->GetMsgId(), KelMMMError::NoImplementation) << c.kind;
  }
}
