/*
 * Checks how a built curve is turned into C2 curves: a line comes back as the same object, while a
 * NURBS curve is cut at the knot where it is not C2. An M converter holds the built curve and its
 * orientation, and the M2Tuv converter bound to it does the work through MakeC2. Afterwards the
 * built curve is still available beside its pieces. The second test covers the two ways of ending
 * up with no curve, which raise a misc error.
 */
#include <cmath>
#include <functional>

#include "KelBasicCurve.h"
#include "KelCurve.h"
#include "KelM2TuvCurveConverter.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVars.h"
#include "KelMMMCurveConverter.h"
#include "KelMathPoint.h"

namespace {

// A cubic with a double knot at 1 (C1 there): two C2 pieces, [0, 1] and [1, 2].
KelCurve* CubicWithAC1Knot(KelGeoFactory* f) {
  // Six poles of degree 3 need 6 + 3 + 1 = 10 knots, which the multiplicities 4 + 2 + 4 provide.
  // The empty list sits between poles and knots.
  return f->CreateNurbsCurve(3, {{0, 0, 0}, {0.4, 1, 0}, {0.8, 0, 1}, {1.2, 1, 1}, {1.6, 0, 0}, {2, 1, 2}}, {},
                             {0, 1, 2}, {4, 2, 4});
}

double Distance(const KelMathPoint& a, const KelMathPoint& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

// A curve C2 by its kind stands for itself; a NURBS curve gives its C2 pieces, which follow it
// exactly, and never itself.
TEST(KelM2TuvCurveConverter, TheBuiltCurveOrItsC2Pieces) {
  struct Case {
    const char* name;
    std::function<KelCurve*(KelGeoFactory*)> make;
    int pieces;
  };
  const Case cases[] = {
      {"line", [](KelGeoFactory* f) -> KelCurve* { return f->CreateLine({0, 0, 0}, {1, 2, 3}); }, 1},
      {"cubic with a C1 knot", CubicWithAC1Knot, 2},
  };
  for (const Case& c : cases) {
    KelTestFactory factory;
    KelCurve* built = c.make(factory.factory);
    KelMMMCurveConverter mconverter(nullptr, 1);
    mconverter.SetCurve(built);
    mconverter.SetOrientation(-1);
    KelTestBinder binder;
    auto* converter = binder.Bind<KelM2TuvCurveConverter>(mconverter, 1);
    KelListPtrKelCurve curves;
    short orientation = 0;
    converter->MakeC2(curves, orientation);
    ASSERT_EQ(curves.Size(), c.pieces) << c.name;
    EXPECT_EQ(orientation, -1) << c.name;
    // The checks further down concern pieces that differ from the built curve, so the line is done
    // here.
    if (c.pieces == 1) {
      EXPECT_EQ(curves[1], built) << c.name;
      continue;
    }
    for (int i = 1; i <= curves.Size(); ++i) {
      KelCurve* piece = curves[i];
      EXPECT_NE(piece, built) << c.name;
      // Pieces keep the parameters of the built curve instead of restarting at 0: piece 1 covers 0
      // to 1 and piece 2 covers 1 to 2.
      EXPECT_NEAR(piece->GetStartParam().GetParam(), i - 1, 1e-12) << c.name;
      EXPECT_NEAR(piece->GetEndParam().GetParam(), i, 1e-12) << c.name;
      for (double s : {0.25, 0.5, 0.75}) {
        // Because the parameters are shared, one value serves both curves: for piece 2 and s =
        // 0.25 it is 1.25.
        const KelCrvParam t(i - 1 + s);
        EXPECT_NEAR(Distance(piece->EvalPoint(t), built->EvalPoint(t)), 0, 1e-9) << c.name;
      }
    }
    KelCurve* kept = nullptr;
    short keptOrientation = 0;
    converter->BuildCurve(kept, keptOrientation);
    EXPECT_EQ(kept, built) << c.name;
    // Pieces count from 1 to 2; the numbers 0 and 3 on either side give null.
    EXPECT_EQ(converter->GetKelCurve(0), nullptr) << c.name;
    EXPECT_EQ(converter->GetKelCurve(c.pieces + 1), nullptr) << c.name;
  }
}

TEST(KelM2TuvCurveConverter, NoCurveIsAMiscError) {
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    bool withCurve;
    int newNurbsTransfer;
  };
  // Without a built curve the M converter's own conversion has nothing either; under
  // "NewNurbsTransfer" a NURBS curve is not converted.
  const Case cases[] = {{"nothing built", false, 0}, {"NURBS under NewNurbsTransfer", true, 1}};
  for (const Case& c : cases) {
    KelTestFactory factory;
    KelMMMCurveConverter mconverter(nullptr, 1);
    if (c.withCurve) mconverter.SetCurve(CubicWithAC1Knot(factory.factory));
    KelTestBinder binder;
    auto* converter = binder.Bind<KelM2TuvCurveConverter>(mconverter, 1);
    // A global switch, so both cases write their value before converting.
    KelM2TuvVars::NewNurbsTransfer = c.newNurbsTransfer;
    KelListPtrKelCurve curves;
    // Puts one entry in the list to show that it is emptied even though the conversion throws.
    curves.Append(nullptr);
    short orientation = 0;
    EXPECT_EQ(ThrownKey([&] { converter->MakeC2(curves, orientation); }), "MiscErrorERR_300") << c.name;
    EXPECT_EQ(curves.Size(), 0) << c.name;
  }
}
