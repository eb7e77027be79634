#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvPatchUtility.h"
#include "KelMathConstants.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

KelSurface* Plane(KelGeoFactory* f, double highU = 1, double highV = 1) {
  const KelSurLimits limits(0, highU, 0, highV);
  return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
}

KelSurface* UnitSphere(KelGeoFactory* f) { return f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0); }

int NullTrapOrFatal(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return 0;
  const int id = error->GetId();
  error->Flush();
  return id;
}

std::string Text(const std::function<void(KelUnicodeString&)>& append) {
  KelUnicodeString text;
  append(text);
  return text.ConvertToChar();
}

}  // namespace

TEST(KelM2TuvSurfUtility, SideOfAParameterOnAUnitPlanePatch) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch patch(nullptr, Plane(factory.factory), 0, 0, nullptr);
  const struct {
    double u, v;
    int side;
    uint16_t position;
  } cases[] = {
      {0, 0, 0, 9}, {1, 1, 2, 6}, {0.5, 0.5, 4, 16}, {0.5, 0.0005, 0, 8}, {1, 0, 1, 12}, {0, 1, 3, 3},
  };
  for (const auto& c : cases) {
    KelM2TuvPatchPosition position;
    const int side = utility.utility.GetSideDegen(KelM2TuvPatchParam(&patch, {c.u, c.v}), position);
    EXPECT_EQ(side, c.side) << c.u << "," << c.v;
    EXPECT_EQ(position.GetWord(), c.position) << c.u << "," << c.v;
    // A new parameter takes the same position from the global utility.
    EXPECT_EQ(KelM2TuvPatchParam(&patch, {c.u, c.v}).GetPosition().GetWord(), c.position);
  }
}

// The resolution of a side test is the 3D resolution over the derivative, raised to 1e-4 and
// held below half the patch's width.
TEST(KelM2TuvSurfUtility, UVResolutionIsBoundedOnBothSides) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  // At the equator of a sphere of radius 100, 0.001 becomes 1e-5 in V, raised to 1e-4.
  const KelSurLimits band(0, 1, 0, 0.5);
  KelM2TuvPatch sphere(nullptr, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 100.0, &band), 0, 0, nullptr);
  EXPECT_EQ(KelM2TuvPatchParam(&sphere, {0.5, 5e-5}).GetPosition().GetWord(), 8);
  EXPECT_EQ(KelM2TuvPatchParam(&sphere, {0.5, 2e-4}).GetPosition().GetWord(), 16);
  // A patch 1e-4 wide: the resolution is half its width, not 0.001 (which would reach both sides).
  KelM2TuvPatch narrow(nullptr, Plane(factory.factory, 1e-4, 1), 0, 0, nullptr);
  EXPECT_EQ(KelM2TuvPatchParam(&narrow, {2e-5, 0.5}).GetPosition().GetWord(), 1);
  EXPECT_EQ(KelM2TuvPatchParam(&narrow, {8e-5, 0.5}).GetPosition().GetWord(), 4);
}

TEST(KelM2TuvPatch, DegeneratedSidesAndSeamMasks) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch sphere(nullptr, UnitSphere(factory.factory), 0, 0, nullptr);
  EXPECT_TRUE(sphere.IsSideDegenerated(0));
  EXPECT_FALSE(sphere.IsSideDegenerated(1));
  EXPECT_TRUE(sphere.IsSideDegenerated(2));
  EXPECT_FALSE(sphere.IsSideDegenerated(3));
  EXPECT_EQ(Text([&](KelUnicodeString& t) { AddStrDegenSides(sphere.GetDegenSides(), t); }),
            "bords degeneres : 2 : [DRUL] = [1010]");
  // A side that runs once around the closed surface ends where it starts, yet is a whole circle:
  // the sides of a one-piece cylinder band are none of them degenerated.
  const KelSurLimits band(0, 2 * KelPI, 0, 1);
  KelM2TuvPatch cylinder(nullptr, factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &band), 0, 0, nullptr);
  EXPECT_FALSE(cylinder.HasDegenSide());
  KelM2TuvPatch plane(nullptr, Plane(factory.factory), 0, 0, nullptr);
  EXPECT_FALSE(plane.HasDegenSide());
  EXPECT_EQ(Text([&](KelUnicodeString& t) { AddStrDegenSides(plane.GetDegenSides(), t); }),
            "pas de bord degenere : [DRUL] = [0000]");
  EXPECT_EQ(Text([&](KelUnicodeString& t) { AddStrDegenSides(KelM2TuvSideMaskNotComputed, t); }),
            "degenerescence non calculee : [DRUL] = [????]");

  EXPECT_EQ(plane.GetSidesOnSeam(), 16);
  EXPECT_FALSE(plane.IsSideOnSeam(2));
  plane.SetSideOnSeam(2, true);
  EXPECT_EQ(plane.GetSidesOnSeam(), 2);
  EXPECT_EQ(Text([&](KelUnicodeString& t) { plane.AddStrSideOnSeam(t); }), "SideOnSeam=[0010]");
  // A parameter on a seam side carries the seam bit of its direction.
  EXPECT_EQ(KelM2TuvPatchParam(&plane, {0.5, 1}).GetPosition().GetWord(), 2 | 0x100);
  EXPECT_EQ(NullTrapOrFatal([&] { plane.IsSideOnSeam(6); }), KelSysFatalError::FatalId);
}

TEST(KelM2TuvPatchParam, ValueOperations) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch patch(nullptr, Plane(factory.factory, 2, 1), 0, 0, nullptr);
  const KelM2TuvPatchParam corner(&patch, {0, 0});
  ASSERT_EQ(corner.GetPosition().GetWord(), 9);
  // Moved off the corner, it keeps the corner's sides: the caller recomputes if it must.
  const KelM2TuvPatchParam moved = corner + KelMathVector2D(0.5, 0.5);
  EXPECT_EQ(moved.GetPosition().GetWord(), 9);
  EXPECT_DOUBLE_EQ(moved.GetSurParam().GetParamU(), 0.5);
  const KelMathVector2D back = moved - corner;
  EXPECT_DOUBLE_EQ(back.x, 0.5);
  EXPECT_DOUBLE_EQ(back.y, 0.5);
  EXPECT_TRUE(corner == KelM2TuvPatchParam(&patch, {0, 0}));
  KelMathPoint point(7, 7, 7);
  moved.GetPoint(point);
  EXPECT_DOUBLE_EQ(point.x, 0.5);

  // Leaving across side 1 goes along +U, across side 0 along -V: unit vectors.
  KelMathVector out;
  corner.GetVectorOut(1, out);
  EXPECT_NEAR(out.x, 1, 1e-12);
  corner.GetVectorOut(0, out);
  EXPECT_NEAR(out.y, -1, 1e-12);
  EXPECT_EQ(ThrownKey([&] { corner.GetVectorOut(4, out); }), "MiscErrorERR_300");

  // A parameter whose position is not computed yet is refused by whatever needs it.
  const KelM2TuvPatchParam empty;
  EXPECT_EQ(empty.GetPosition().GetWord(), 64);
  EXPECT_EQ(ThrownKey([&] { empty.GetSurParam(); }), "MiscErrorERR_300");
  KelMathPoint untouched(1, 2, 3);
  empty.GetPoint(untouched);
  EXPECT_DOUBLE_EQ(untouched.z, 3);
  EXPECT_EQ(NullTrapOrFatal([&] { (void)(empty == corner); }), KelSysFatalError::NullTrapId);

  // Corners by position, and the middle of two parameters.
  KelM2TuvPatchParam border;
  patch.GetBorderParam(KelM2TuvPatchPosition(12), border);  // sides 0 and 1
  EXPECT_DOUBLE_EQ(border.GetSurParam().GetParamU(), 2);
  EXPECT_DOUBLE_EQ(border.GetSurParam().GetParamV(), 0);
  EXPECT_EQ(border.GetPosition().GetWord(), 12);
  KelM2TuvPatchParam middle;
  KelM2TuvPatch::GetPPMiddle(corner, border, middle);
  EXPECT_DOUBLE_EQ(middle.GetSurParam().GetParamU(), 1);
  EXPECT_EQ(middle.GetPosition().GetWord(), 16);
  KelM2TuvPatch other(nullptr, Plane(factory.factory), 0, 0, nullptr);
  EXPECT_EQ(ThrownKey([&] { KelM2TuvPatch::GetPPMiddle(corner, KelM2TuvPatchParam(&other, {0, 0}), middle); }),
            "MiscErrorERR_300");
  EXPECT_EQ(ThrownKey([&] { KelM2TuvPatch::Compare(corner, KelM2TuvPatchParam(&other, {0, 0})); }),
            "MiscErrorERR_300");
  EXPECT_EQ(Text([&](KelUnicodeString& t) { corner.AddStrParam(t, nullptr, nullptr); }), "(0.000000,0.000000)[D,L]");
}

TEST(KelM2TuvPatchSideRecord, FlagsFollowTheEnds) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch plane(nullptr, Plane(factory.factory), 0, 0, nullptr);
  KelM2TuvPatchParam low, high;
  KelM2TuvPatchUtility::GetSideEnds(&plane, 0, low, high);

  KelM2TuvPatchSideRecord fresh;
  EXPECT_EQ(fresh.GetSide(), 5);
  EXPECT_FALSE(fresh.IsEXC());
  EXPECT_FALSE(fresh.IsDEG());  // undefined, but an end is not computed yet

  KelM2TuvPatchSideRecord whole;
  whole.SetPP0(low, 0);
  whole.SetPP1(high, 0);
  EXPECT_TRUE(whole.IsFUL());
  EXPECT_FALSE(whole.IsDEG());

  KelM2TuvPatchSideRecord part;
  part.SetPP0(KelM2TuvPatchParam(&plane, {0.3, 0}), 0);
  part.SetPP1(KelM2TuvPatchParam(&plane, {0.6, 0}), 0);
  EXPECT_FALSE(part.IsFUL());

  // On a pole side the record is degenerated, whatever its parameters.
  KelM2TuvPatch sphere(nullptr, UnitSphere(factory.factory), 0, 0, nullptr);
  KelM2TuvPatchSideRecord pole;
  pole.SetPP0(KelM2TuvPatchParam({1, -KelPI / 2}, &sphere, 0, 4), 0);
  pole.SetPP1(KelM2TuvPatchParam({2, -KelPI / 2}, &sphere, 0, 4), 0);
  EXPECT_TRUE(pole.IsDEG());

  KelM2TuvPatchSideRecord offSide = whole;
  offSide.SetSide(7);
  EXPECT_EQ(offSide.GetSide(), 4);
  EXPECT_FALSE(offSide.IsFUL());

  // The end equal to old moves to the new parameter; the three-argument form stores its position.
  KelM2TuvPatchSideRecord moved = part;
  moved.ReplacePatchParam(KelM2TuvPatchParam(&plane, {0.6, 0}), KelM2TuvPatchParam(&plane, {1, 0}));
  EXPECT_DOUBLE_EQ(moved.GetPP1().GetSurParam().GetParamU(), 1);
  EXPECT_EQ(moved.GetPP1().GetPosition().GetWord(), 12);
  moved.ReplacePatchParam(KelM2TuvPatchParam(&plane, {0.3, 0}), KelM2TuvPatchParam(&plane, {0, 0}),
                          KelM2TuvPatchPosition(8));
  EXPECT_EQ(moved.GetPP0().GetPosition().GetWord(), 8);
  EXPECT_EQ(NullTrapOrFatal([&] {
              moved.ReplacePatchParam(KelM2TuvPatchParam(&plane, {0.5, 0.5}), KelM2TuvPatchParam(&plane, {0, 0}));
            }),
            KelSysFatalError::NullTrapId);

  KelUnicodeString flags;
  whole.AddStrFlags(flags, "<", ">");
  EXPECT_STREQ(flags.ConvertToChar(), "<DEG[_] FUL[X] SEA[_] DES[_] EXC[_] MOP[_]>");
  // A straight piece on a surface closed in neither direction is told by its two ends.
  KelPLine* line = factory->CreatePLine(plane.GetSurface(), {0, 0}, {1, 0});
  whole.SetPCurve(line);
  KelUnicodeString record;
  whole.AddStrRecord(record, " ", nullptr);
  char tag[32];
  snprintf(tag, sizeof tag, "#%u", line->GetPersistentTag());
  EXPECT_EQ(std::string(record.ConvertToChar()),
            std::string("2 (0.000000,0.000000)[D,L](1.000000,0.000000)[D,R]_D_3740004") + tag +
                " DEG[_] FUL[X] SEA[_] DES[_] EXC[_] MOP[_]");
}

// Broken preconditions end in the host's null trap, an error the caller catches.
TEST(KelM2TuvPatchSideRecord, BrokenPreconditionsAreNullTraps) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch plane(nullptr, Plane(factory.factory), 0, 0, nullptr);
  KelM2TuvPatchParam low, high;
  KelM2TuvPatchUtility::GetSideEnds(&plane, 0, low, high);
  KelM2TuvPatchSideRecord record;
  record.SetPP0(low, 0);
  record.SetPP1(high, 0);
  // SEA was never set, and both ends are known.
  EXPECT_EQ(NullTrapOrFatal([&] { record.IsSEA(); }), KelSysFatalError::NullTrapId);
  KelSurface* elsewhere = Plane(factory.factory);
  KelPLine* foreign = factory->CreatePLine(elsewhere, {0, 0}, {1, 0});
  EXPECT_EQ(NullTrapOrFatal([&] { record.SetPCurve(foreign); }), KelSysFatalError::NullTrapId);
  EXPECT_EQ(record.GetPCurve(), nullptr);
  KelPLine* own = factory->CreatePLine(plane.GetSurface(), {0, 0}, {1, 0});
  record.SetPCurve(own);
  EXPECT_EQ(record.GetPCurve(), own);
  // Both ends set without a side: DEG cannot be decided.
  KelM2TuvPatchSideRecord sideless;
  sideless.SetPP0(low, 5);
  EXPECT_EQ(NullTrapOrFatal([&] { sideless.SetPP1(high, 5); }), KelSysFatalError::NullTrapId);
}
