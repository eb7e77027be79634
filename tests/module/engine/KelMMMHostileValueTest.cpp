/*
 * Feeds NaN and infinities to the geometry factory, a surface and the engine module, and checks
 * that each is turned down. The two layers report differently: factory and surface calls throw, so
 * their work runs inside a catching helper that hands back the error text, while module calls
 * return false or leave an error on the engine to be read afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelMMMEngine.h"
#include "KelMMMVertex.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Declared first in each test, so it is destroyed last and the factory outlives the engines and
// vertices built on it.
struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The text of the geometric error the work threw, "" when it threw nothing else.
std::string Refusal(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  auto* geometric = dynamic_cast<KelGeometricError*>(error);
  // Another error type still yields a text, so a failed expectation shows what was thrown. The
  // text is copied into a string before Flush gives up the error.
  std::string text = geometric ? geometric->GetText() : std::string("other error ") + error->GetMsgId();
  error->Flush();
  return text;
}

// NaN and infinity wherever a caller hands the factory or the module a real value: refused
// with the geometric layer's error, which names what the value was for.
TEST(KelMMMHostileValue, NaNAndInfinityAreRefusedWithAnErrorThatNamesTheValue) {
  Factory factory;
  KelGeoFactory* f = factory.factory;
  KelSurface* plane = f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  for (double bad : {NaN, Inf, -Inf}) {
    SCOPED_TRACE(bad);
    struct Case {
      const char* what;
      std::function<void()> work;
    };
    // The lambdas capture bad by reference, so the table is rebuilt and run within each pass. Each
    // case spoils one coordinate or value and keeps the rest finite.
    const Case cases[] = {
        {"point", [&] { f->CreateCartesianPoint({bad, 0, 0}); }},
        {"plane origin", [&] { f->CreatePlane({0, bad, 0}, {1, 0, 0}, {0, 1, 0}); }},
        {"plane U", [&] { f->CreatePlane({0, 0, 0}, {bad, 0, 0}, {0, 1, 0}); }},
        {"plane V", [&] { f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, bad}); }},
        {"cylinder", [&] { f->CreateCylinder({0, 0, 0}, {0, 0, bad}, {1, 0, 0}, 1.0); }},
        {"NURBS curve pole", [&] { f->CreateNurbsCurve(1, {{0, 0, 0}, {bad, 1, 0}}, {}, {0, 1}, {2, 2}); }},
        {"NURBS weight", [&] { f->CreateNurbsCurve(1, {{0, 0, 0}, {1, 1, 0}}, {1, bad}, {0, 1}, {2, 2}); }},
        {"NURBS knot", [&] { f->CreateNurbsCurve(1, {{0, 0, 0}, {1, 1, 0}}, {}, {0, bad}, {2, 2}); }},
        {"p-line", [&] { f->CreatePLine(plane, KelSurParam(0, 0), KelSurParam(bad, 1)); }},
        {"surface limits", [&] { plane->SetLimits(KelSurLimits(0, bad, 0, 1)); }},
    };
    for (const Case& c : cases) {
      const std::string text = Refusal(c.work);
      // An empty text fails here too, so a call that accepts the value is caught as well as one
      // that throws something else.
      EXPECT_NE(text.find("non-finite"), std::string::npos) << c.what << ": " << text;
    }
  }
}

TEST(KelMMMHostileValue, TheModuleRefusesNonFiniteVerticesAndTolerances) {
  Factory factory;
  for (double bad : {NaN, Inf}) {
    SCOPED_TRACE(bad);
    KelMMMEngine engine(factory.factory, 1e-3, 1e-2);
    KelMMMVertex vertex(&engine, 1);
    ASSERT_TRUE(vertex.SetPoint({1, 2, 3}));
    EXPECT_FALSE(vertex.SetPoint({1, bad, 3}));
    ASSERT_NE(engine.GetLastError(), nullptr);
    EXPECT_STREQ(engine.GetLastError()->GetMsgId(), "GeometricError");
    EXPECT_FALSE(vertex.SetTolerance(bad));
    EXPECT_FALSE(engine.SetMaxGapRemoval(bad));
    EXPECT_FALSE(engine.SetDeformation(bad));
    // The start value -1 is itself finite, so the getter must succeed before the finiteness check
    // shows that the refused value was not stored.
    double deformation = -1;
    ASSERT_TRUE(engine.GetDeformation(deformation));
    EXPECT_TRUE(std::isfinite(deformation));
    // An engine given a non-finite tolerance is not made.
    KelMMMEngine refused(factory.factory, bad, 1e-2);
    // The constructor does not throw; refusal shows as a null implementation engine plus a last
    // error.
    EXPECT_EQ(refused.GetImplEngine(), nullptr);
    ASSERT_NE(refused.GetLastError(), nullptr);
    EXPECT_STREQ(refused.GetLastError()->GetMsgId(), "GeometricError");
  }
}

}  // namespace
