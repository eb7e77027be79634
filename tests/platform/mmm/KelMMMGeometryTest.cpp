/*
 * Checks how M objects hold the caller's geometry and how they cut it into C2 pieces. The first
 * case follows reference counts while curves and surfaces are handed to M objects, taken out of
 * the factory and let go. The second converts a creased surface, then p-curves drawn on it, and
 * compares each resulting stretch with those pieces by surface, end parameters and points in
 * space. A bridge is created before the engine in both cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelMMMCurveConverter.h"
#include "KelError.h"
#include "KelMMMEngine.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelMMMSurfConverter.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRecordingBridge.h"
#include "KelRef.h"
#include "KelNurbsSurface.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

TEST(KelMMMGeometry, TheCallersGeometryLivesAsLongAsItsMObject) {
  KelRecordingBridge bridge;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelMMMEngine engine(factory.Get(), 0.001, 0.01);
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  ASSERT_NE(line, nullptr);
  ASSERT_NE(plane, nullptr);
  // The watches keep both objects alive after the factory and the M objects have let go, so their
  // counts can still be read. They are taken before the baselines, which therefore include them.
  KelRef<KelCurve> lineWatch(line);
  KelRef<KelSurface> planeWatch(plane);
  const int lineRefs = line->GetRefCount();
  const int planeRefs = plane->GetRefCount();
  {
    KelMMMCurve curve(&engine, 1);
    curve.AddCurve(line);
    // A null curve still takes a place in the list, which has size 2 below, but adds no reference
    // to the line.
    curve.AddCurve(nullptr);
    KelMMMCurveConverter converter(&engine, 2);
    converter.SetCurve(line);
    converter.SetCurve(line);
    KelMMMSurfConverter surface(&engine, 3);
    surface.SetSurface(plane);
    surface.SetSurface(plane);
    // One reference comes from the curve and one from the converter: setting the same line twice
    // must not count twice. The plane likewise gains one from its converter.
    EXPECT_EQ(line->GetRefCount(), lineRefs + 2);
    EXPECT_EQ(plane->GetRefCount(), planeRefs + 1);
    EXPECT_EQ(curve.GetCurves().Size(), 2);
    EXPECT_EQ(surface.GetNu() * surface.GetNv(), 1);

    // Taken out of the factory, the geometry stays with the M objects.
    EXPECT_EQ(factory->Remove(line), 1);
    EXPECT_EQ(factory->Remove(plane), 1);
    // The baseline plus the two M references, less the one the factory gave up.
    EXPECT_EQ(line->GetRefCount(), lineRefs + 1);
    EXPECT_EQ(curve.GetCurves()[1], line);
  }
  // With the M objects gone too, what remains is the baseline less the factory's reference.
  EXPECT_EQ(line->GetRefCount(), lineRefs - 1);
  EXPECT_EQ(plane->GetRefCount(), planeRefs - 1);
}

// A surface only C0 across a knot line is cut there into its C2 pieces, and the p-curves drawn
// on it come onto the same pieces: cut where they cross the line, each stretch keeping its
// points of the parameter plane and of space. The roof: degree 1 in U over x = 0, 1, 2 with
// z = 0, 1, 0 and a knot at u = 0.5, degree 1 in V over y = 0, 1.
TEST(KelMMMGeometry, PCurvesComeOntoTheC2PiecesOfTheirSurface) {
  KelRecordingBridge bridge;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelMMMEngine engine(factory.Get(), 0.001, 0.01);
  std::vector<KelMathPoint> poles;
  // V runs fastest: both y values are listed for each x, which gives the 3 by 2 = 6 poles.
  for (double x : {0.0, 1.0, 2.0})
    for (double y : {0.0, 1.0}) poles.emplace_back(x, y, x == 1.0 ? 1.0 : 0.0);
  const KelSurLimits limits(0, 1, 0, 1);
  // In U the multiplicities add up to 2 + 1 + 2 = 5, which is 3 poles + degree 1 + 1; in V to 4 =
  // 2 + 1 + 1. The single knot at 0.5 with degree 1 makes the crease.
  KelSurface* roof = factory->CreateNurbsSurface(1, 1, 3, 2, poles, {}, {0, 0.5, 1}, {2, 1, 2}, {0, 1}, {2, 2}, &limits);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  ASSERT_NE(roof, nullptr);
  KelMMMSurface surface(&engine, 1);
  surface.SetSurface(roof);
  KelListPtrKelSurface pieces;
  int nu = 0, nv = 0;
  short surfaceOrientation = 0;
  // The pieces are kept because the stretches below are compared with them by pointer: they must
  // lie on these very objects, not on equal copies.
  surface.MakeC2(pieces, nu, nv, surfaceOrientation);
  ASSERT_EQ(nu, 2);
  ASSERT_EQ(nv, 1);
  ASSERT_EQ(pieces.Size(), 2);

  struct Case {
    const char* name;
    KelSurface* on;
    std::function<KelPCurve*()> make;
    // Per stretch: its piece (0 or 1; -1 for the surface itself) and the u of its two ends.
    std::vector<std::tuple<int, double, double>> stretches;
  };
  const std::vector<Case> cases = {
      {"p-line across the knot line", roof, [&] { return factory->CreatePLine(roof, {0, 0}, {1, 0}); },
       {{0, 0, 0.5}, {1, 0.5, 1}}},
      {"p-line across it backwards and aslant", roof, [&] { return factory->CreatePLine(roof, {1, 0}, {0, 1}); },
       {{1, 1, 0.5}, {0, 0.5, 0}}},
      {"p-line inside the first piece", roof, [&] { return factory->CreatePLine(roof, {0.2, 0.1}, {0.4, 0.9}); },
       {{0, 0.2, 0.4}}},
      {"p-line ending on the knot line", roof, [&] { return factory->CreatePLine(roof, {0.5, 0}, {1, 1}); },
       {{1, 0.5, 1}}},
      {"NURBS p-curve across the knot line", roof,
       [&] {
         // The poles are evenly spaced in u, so u(t) = 0.1 + 0.8 t, and the curve meets the knot
         // line u = 0.5 at t = 0.5.
         return factory->CreatePNurbs(roof, 2, {{0.1, 0.2}, {0.5, 0.8}, {0.9, 0.2}}, {}, {0, 1}, {3, 3});
       },
       {{0, 0.1, 0.5}, {1, 0.5, 0.9}}},
      {"p-line on a plane, its own piece", plane, [&] { return factory->CreatePLine(plane, {0, 0}, {1, 0}); },
       {{-1, 0, 1}}},
  };
  // The surface has key 1, so the p-curves start at 2 and each takes a new one within the engine.
  std::uint64_t key = 2;
  for (const Case& c : cases) {
    KelPCurve* drawn = c.make();
    ASSERT_NE(drawn, nullptr) << c.name;
    KelMMMPCurve pcurve(&engine, key++);
    pcurve.AddPCurve(drawn);
    KelListPtrKelPCurve converted;
    int orientation = 0;
    pcurve.MakeC2(converted, orientation);
    EXPECT_EQ(orientation, 1) << c.name;
    ASSERT_EQ(converted.Size(), static_cast<int>(c.stretches.size())) << c.name;
    for (int i = 1; i <= converted.Size(); ++i) {
      const auto& [piece, u0, u1] = c.stretches[static_cast<std::size_t>(i - 1)];
      KelPCurve* stretch = converted[i];
      // The list counts from 1 and the expected pieces from 0, hence the + 1.
      EXPECT_EQ(stretch->GetSurface(), piece < 0 ? c.on : pieces[piece + 1]) << c.name << " " << i;
      const KelCrvParam start = stretch->GetStartParam(), end = stretch->GetEndParam();
      EXPECT_NEAR(stretch->EvalSurParam(start).GetParamU(), u0, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(stretch->EvalSurParam(end).GetParamU(), u1, 1e-9) << c.name << " " << i;
      for (double s : {0.0, 0.3, 1.0}) {
        const KelCrvParam t(start.GetParam() + s * (end.GetParam() - start.GetParam()));
        // The stretch gives one point and the uncut surface, at the same u and v, the other. They
        // agree only if the piece kept the parameters of the original surface.
        const KelMathPoint a = stretch->EvalPoint(t), b = c.on->EvalPoint(stretch->EvalSurParam(t));
        EXPECT_NEAR((a - b).Norm(), 0, 1e-9) << c.name << " " << i;
      }
    }
  }

  // A p-line wholly beyond the pieces has no stretch on them: the conversion refuses it.
  KelMMMPCurve outside(&engine, key++);
  // Runs from u = 1.2 to 1.8, while the roof ends at u = 1.
  outside.AddPCurve(factory->CreatePLine(roof, {1.2, 0.5}, {1.8, 0.5}));
  KelListPtrKelPCurve none;
  int orientation = 0;
  bool refused = false;
  try {
    outside.MakeC2(none, orientation);
  } catch (KelError* error) {
    refused = true;
    error->Flush();
  }
  EXPECT_TRUE(refused);
  // A refusal must leave the caller's list empty, with no partial result in it.
  EXPECT_EQ(none.Size(), 0);
}
