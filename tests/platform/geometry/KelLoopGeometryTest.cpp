#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KelCrvParam.h"
#include "KelGeoFactory.h"
#include "KelLoopGeometry.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"

// The area in space of what a loop bounds on its surface, against closed forms: on a plane, on
// the closed faces as other systems write them (circles in several pieces, one ending near the
// seam; the seam's two uses on either side, or read on the same side), across a seam, and at
// poles.
namespace {

constexpr double Pi = KelPI, TwoPi = 2 * KelPI;

enum class On { Plane, Cylinder, Cone, Sphere, Torus };

struct AreaCase {
  const char* name;
  On on;
  // The loop's p-lines, each from its first point to its second; consecutive ones meet in
  // space, not necessarily in the parameter plane.
  std::vector<std::pair<KelSurParam, KelSurParam>> plines;
  double area;  // unsigned
  double length;
};

// Radius 5 for the cylinder, the sphere, the cone at its base (half-angle 30 degrees) and the
// torus' tube about a circle of radius 12.
KelSurface* Surface(KelGeoFactory* factory, On on) {
  switch (on) {
    case On::Plane: return factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    case On::Cylinder: return factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5);
    case On::Cone: return factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, Pi / 6);
    case On::Sphere: return factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5);
    case On::Torus: return factory->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 12, 5);
  }
  return nullptr;
}

// The cylinder's side of height 10: the bottom circle in three pieces, one ending near the seam,
// up the seam on its side at 2 pi, the top circle back in two, down the seam at 0; with the
// seam's uses given as written or each read on the other side, or both on the side at 0.
std::vector<std::pair<KelSurParam, KelSurParam>> CylinderSide(double up, double down) {
  return {{{0, 0}, {2, 0}},       {{2, 0}, {5.85, 0}},    {{5.85, 0}, {TwoPi, 0}}, {{up, 0}, {up, 10}},
          {{TwoPi, 10}, {3, 10}}, {{3, 10}, {0, 10}},     {{down, 10}, {down, 0}}};
}

TEST(KelLoopGeometry, MeasuresTheAreaInSpaceOfWhatTheLoopBounds) {
  const double cone = Pi * 5 * 10;       // base radius 5, slant height 10 (half-angle 30 degrees)
  const double quarterTorus = Pi * Pi * 12 * 5;
  const AreaCase cases[] = {
      {"thin plane strip", On::Plane, {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5e-4}}, {{10, 5e-4}, {0, 5e-4}}, {{0, 5e-4}, {0, 0}}}, 5e-3, 20.001},
      {"cylinder side, seam as written", On::Cylinder, CylinderSide(TwoPi, 0), 100 * Pi, 20 * Pi + 20},
      {"cylinder side, seam uses swapped", On::Cylinder, CylinderSide(0, TwoPi), 100 * Pi, 20 * Pi + 20},
      {"cylinder side, both seam uses at 0", On::Cylinder, CylinderSide(0, 0), 100 * Pi, 20 * Pi + 20},
      {"cylinder patch across the seam", On::Cylinder,
       {{{5.9, 0}, {TwoPi, 0}}, {{0, 0}, {0.6 - (TwoPi - 5.9), 0}}, {{0.6 - (TwoPi - 5.9), 0}, {0.6 - (TwoPi - 5.9), 10}},
        {{0.6 - (TwoPi - 5.9), 10}, {0, 10}}, {{TwoPi, 10}, {5.9, 10}}, {{5.9, 10}, {5.9, 0}}},
       5 * 0.6 * 10, 2 * 5 * 0.6 + 20},
      // V runs along the generatrix from the base circle (v = 0) to the apex (v = -10).
      {"cone side to its apex, seam at both sides", On::Cone,
       {{{0, 0}, {2.5, 0}}, {{2.5, 0}, {TwoPi, 0}}, {{TwoPi, 0}, {TwoPi, -10}}, {{0, -10}, {0, 0}}}, cone, 10 * Pi + 20},
      {"cone side to its apex, both seam uses at 0", On::Cone,
       {{{0, 0}, {2.5, 0}}, {{2.5, 0}, {TwoPi, 0}}, {{0, 0}, {0, -10}}, {{0, -10}, {0, 0}}}, cone, 10 * Pi + 20},
      {"whole sphere of its seam alone", On::Sphere,
       {{{0, -Pi / 2}, {0, Pi / 2}}, {{TwoPi, Pi / 2}, {TwoPi, -Pi / 2}}}, 4 * Pi * 25, 10 * Pi},
      // U about the axis, V about the tube: a quarter of the turn about the axis, its two
      // meridian circles in two pieces, one ending near the tube's seam.
      {"quarter torus", On::Torus,
       {{{0, 0}, {Pi / 2, 0}}, {{Pi / 2, 0}, {Pi / 2, 5.85}}, {{Pi / 2, 5.85}, {Pi / 2, TwoPi}},
        {{Pi / 2, TwoPi}, {0, TwoPi}}, {{0, TwoPi}, {0, 3}}, {{0, 3}, {0, 0}}},
       quarterTorus, 20 * Pi + 17 * Pi},
      {"quarter torus, seam's second use at 0", On::Torus,
       {{{0, 0}, {Pi / 2, 0}}, {{Pi / 2, 0}, {Pi / 2, 5.85}}, {{Pi / 2, 5.85}, {Pi / 2, TwoPi}},
        {{Pi / 2, 0}, {0, 0}}, {{0, TwoPi}, {0, 3}}, {{0, 3}, {0, 0}}},
       quarterTorus, 20 * Pi + 17 * Pi},
  };
  for (const AreaCase& c : cases) {
    KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
    KelSurface* surface = Surface(factory.Get(), c.on);
    std::vector<KelPCurve*> pcurves;
    std::vector<KelCrvParam> starts, ends;
    for (const auto& [a, b] : c.plines) {
      KelPLine* pline = factory->CreatePLine(surface, a, b);
      pcurves.push_back(pline);
      starts.push_back(pline->GetStartParam());
      ends.push_back(pline->GetEndParam());
    }
    const KelLoopGeometry loop(static_cast<int>(pcurves.size()), pcurves.data(), starts.data(), ends.data());
    double area = -1;
    ASSERT_TRUE(loop.AreaInSpace(1.0e-3, true, area)) << c.name;
    EXPECT_NEAR(std::fabs(area), c.area, 1e-6 * c.area) << c.name;
    EXPECT_NEAR(loop.LengthInSpace(), c.length, 1e-6 * c.length) << c.name;
  }
}

// Without unwrapping, the parameter plane's own domain is measured: the cylinder's side whose
// seam uses are both read at 0 bounds nothing there.
TEST(KelLoopGeometry, MeasuresTheParameterDomainWhenNotUnwrapped) {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelSurface* surface = Surface(factory.Get(), On::Cylinder);
  for (const auto& [down, expected] : {std::pair<double, double>{0, 100 * Pi}, {TwoPi, 0}}) {
    std::vector<KelPCurve*> pcurves;
    std::vector<KelCrvParam> starts, ends;
    for (const auto& [a, b] : CylinderSide(TwoPi, down)) {
      KelPLine* pline = factory->CreatePLine(surface, a, b);
      pcurves.push_back(pline);
      starts.push_back(pline->GetStartParam());
      ends.push_back(pline->GetEndParam());
    }
    const KelLoopGeometry loop(static_cast<int>(pcurves.size()), pcurves.data(), starts.data(), ends.data());
    double area = -1;
    ASSERT_TRUE(loop.AreaInSpace(1.0e-3, false, area));
    EXPECT_NEAR(std::fabs(area), expected, 1e-6 * 100 * Pi) << down;
  }
}

// A surface given in pieces that share its parameter plane (as a surface made smooth piece by
// piece) bounds one domain across them; two surfaces whose planes do not meet at the loop's
// passage make none.
TEST(KelLoopGeometry, MeasuresAcrossPiecesOfOneParameterPlaneOnly) {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  const KelSurLimits left(KelSurParam(0, 0), KelSurParam(1, 1)), right(KelSurParam(1, 0), KelSurParam(2, 1));
  KelSurface* first = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &left);
  for (const bool shared : {true, false}) {
    KelSurface* second = factory->CreatePlane({0, 0, shared ? 0.0 : 1.0}, {1, 0, 0}, {0, 1, 0}, &right);
    KelPCurve* pcurves[6] = {factory->CreatePLine(first, {0, 0}, {1, 0}),  factory->CreatePLine(second, {1, 0}, {2, 0}),
                             factory->CreatePLine(second, {2, 0}, {2, 1}), factory->CreatePLine(second, {2, 1}, {1, 1}),
                             factory->CreatePLine(first, {1, 1}, {0, 1}),  factory->CreatePLine(first, {0, 1}, {0, 0})};
    KelCrvParam starts[6], ends[6];
    for (int i = 0; i < 6; ++i) starts[i] = pcurves[i]->GetStartParam(), ends[i] = pcurves[i]->GetEndParam();
    const KelLoopGeometry loop(6, pcurves, starts, ends);
    double area = -1;
    EXPECT_EQ(loop.AreaInSpace(1.0e-3, true, area), shared);
    EXPECT_NEAR(area, shared ? 2.0 : 0.0, 1e-9);
  }
}

}  // namespace
