/*
 * Checks the geometry checker, which looks for faulty p-curves, curves and surfaces and writes a
 * model file and a text report into a debug directory. A bench supplies that directory, an engine
 * and three p-curves, the second of which leaves its surface. The tests call the checker directly
 * or through the p-curve, surface and curve objects, then read the files back and count markers in
 * them. The model holds the whole list that was checked, while the report names just the faulty
 * entries. The switch MMM_CHECK_GEOMETRY has to be on before a checker is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGeomChecker.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelTestDebugDir.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Moving on by one character lets the search end and also counts matches that overlap.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The engine is given the factory, and the p-curves lie on the square, so factory, engine and
// square are declared in that order and the list is filled in the constructor.
struct Bench {
  KelTestDebugDir dir;
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelM2TuvEngine engine{factory, 1e-3, 1e-2};
  const KelSurLimits unit{0, 1, 0, 1};
  KelSurface* square = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &unit);
  KelListPtrKelPCurve pcurves;
  Bench() {
    pcurves.Append(factory->CreatePLine(square, {0, 0}, {1, 0}));
    pcurves.Append(factory->CreatePLine(square, {1, 0}, {2, 1}));  // leaves the square
    pcurves.Append(factory->CreatePLine(square, {1, 1}, {0, 1}));
  }
  ~Bench() { factory->Release(); }
};

TEST(KelM2TuvGeomChecker, NothingWithoutTheSwitch) {
  Bench b;
  KelM2TuvGeomChecker checker(&b.engine, 7);
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;  // read when the checker is made
  checker.CheckPCurveList(b.pcurves, 1);
  EXPECT_TRUE(b.dir.Files().empty());
  // Made with the switch already on, so it is the missing engine that keeps this checker from
  // writing.
  KelM2TuvGeomChecker noEngine(nullptr, 7);
  noEngine.CheckPCurveList(b.pcurves, 1);
  EXPECT_TRUE(b.dir.Files().empty());
}

TEST(KelM2TuvGeomChecker, AFaultyPCurveSavesTheWholeListWithItsText) {
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  Bench b;
  // The number 7 returns in the file names as MPC7.
  KelM2TuvGeomChecker checker(&b.engine, 7);
  checker.CheckPCurveList(b.pcurves, 1);
  const std::vector<std::string> expected{"M2Tuv__CheckPCurveError_MPC7.brep", "M2Tuv__CheckPCurveError_MPC7.txt"};
  std::vector<std::string> files = b.dir.Files();
  // Sorted because the comparison should not hang on the order in which the directory lists its
  // files.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, expected);
  const std::string text = b.dir.Read("M2Tuv__CheckPCurveError_MPC7.txt");
  EXPECT_EQ(Count(text, "PCurve  Tag :("), 1u) << text;
  EXPECT_NE(text.find("PCurve  Tag :(" + std::to_string(b.pcurves[2]->GetPersistentTag()) + ") error : "),
            std::string::npos)
      << text;
  // All three p-curves, as edges of the saved model.
  EXPECT_EQ(Count(b.dir.Read("M2Tuv__CheckPCurveError_MPC7.brep"), "\nEd\n"), 3u);
}

// Quadratic along U with its middle pole back at the first: folded at u = 0.5.
KelSurface* FoldedSurface(KelGeoFactory* f) {
  std::vector<KelMathPoint> poles;
  // With the poles at x = 0, 1, 0 the surface runs along x = 2u(1 - u). Its slope 2 - 4u is zero
  // at u = 0.5, where x turns back from 0.5 towards 0.
  for (double x : {0.0, 1.0, 0.0})
    for (double y : {0.0, 1.0}) poles.push_back({x, y, 0});
  return f->CreateNurbsSurface(2, 1, 3, 2, poles, {}, {0, 1}, {3, 3}, {0, 1}, {2, 2});
}

TEST(KelM2TuvGeomChecker, SurfacesAreSavedOnlyWithErrors) {
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  Bench b;
  // With the id 0 the file names end in the underscore, without a number.
  KelM2TuvGeomChecker checker(&b.engine, 0);
  KelListPtrKelSurface surfaces;
  surfaces.Append(b.square);
  surfaces.Append(b.factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2));
  checker.CheckSurfaceList(surfaces);
  // The square and the sphere have no errors, so no file is written at all.
  EXPECT_TRUE(b.dir.Files().empty());
  KelSurface* folded = FoldedSurface(b.factory);
  surfaces.Append(folded);
  checker.CheckSurfaceList(surfaces);
  const std::string text = b.dir.Read("M2Tuv_CheckSurfaceError_.txt");
  EXPECT_EQ(Count(text, "Surface Tag :("), 1u) << text;
  EXPECT_NE(text.find("Surface Tag :(" + std::to_string(folded->GetPersistentTag()) + ")\t"), std::string::npos);
  // One surface is reported, but the plane, the sphere and the folded surface are all saved as
  // faces.
  EXPECT_EQ(Count(b.dir.Read("M2Tuv_CheckSurfaceError_.brep"), "\nFa\n"), 3u);
}

// The p-curve's check names its files after the p-curve's id.
TEST(KelM2TuvGeomChecker, ThePCurveCheckNamesItsFilesAfterThePCurve) {
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  Bench b;
  KelMMMPCurve mpcurve(nullptr, 1);
  auto pcurve = std::make_unique<KelM2TuvPCurve>(&b.engine, &mpcurve, 1);
  // The link is needed in both directions: the implementation object was given its M p-curve, and
  // here the M p-curve learns of its implementation.
  mpcurve.SetM2Tuv(pcurve.get());
  pcurve->CheckPCurves(b.pcurves, 1);
  const std::string name = "M2Tuv__CheckPCurveError_MPC" + std::to_string(pcurve->GetM2TuvObjectId()) + ".txt";
  EXPECT_EQ(Count(b.dir.Read(name), "PCurve  Tag :("), 1u) << name;
  pcurve.reset();
}

// The surface's own check saves its faulty pieces and changes nothing of its grid.
TEST(KelM2TuvGeomChecker, TheSurfaceCheckKeepsTheGrid) {
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  Bench b;
  KelMMMSurface msurface(nullptr, 1);
  msurface.SetSurface(FoldedSurface(b.factory));
  auto surface = std::make_unique<KelM2TuvSurface>(&b.engine, &msurface, 1);
  msurface.SetM2Tuv(surface.get());
  KelListPtrKelSurface pieces;
  surface->GetAvailableGeometry(pieces);
  surface->CheckSurfaces();
  // A faulty surface stays in the grid as its one piece; the check reports it and does not remove
  // it.
  EXPECT_EQ(surface->GetNu(), 1);
  EXPECT_EQ(surface->GetNv(), 1);
  EXPECT_EQ(Count(b.dir.Read("M2Tuv_CheckSurfaceError_.txt"), "Surface Tag :("), 1u);
  surface.reset();
}

TEST(KelM2TuvGeomChecker, EveryCheckedCurveListIsSaved) {
  KelM2TuvTraceCapture capture;
  Bench b;
  KelListPtrKelCurve curves;
  curves.Append(b.factory->CreateLine({0, 0, 0}, {1, 0, 0}));
  KelM2TuvCurve::CheckCurveList(b.engine.GetContext(), curves);
  // The line has no error, so the report is empty, yet the model file is written. The switch is
  // not set in this test, and this check goes through no checker object.
  EXPECT_EQ(b.dir.Read("M2Tuv_CheckPCurveError_.txt"), "");
  EXPECT_EQ(Count(b.dir.Read("M2Tuv_CheckCurveError_.brep"), "\nEd\n"), 1u);
  // This is the p-curve from (1, 0) to (2, 1) that leaves the unit square. It adds one line to the
  // report and makes the traced error count 1.
  curves.Append(b.pcurves[2]);
  KelM2TuvCurve::CheckCurveList(b.engine.GetContext(), curves);
  EXPECT_EQ(Count(b.dir.Read("M2Tuv_CheckPCurveError_.txt"), "Curve Tag : "), 1u);
  EXPECT_NE(capture.err.find("CheckCurveError : 1\n"), std::string::npos) << capture.err;
}

}  // namespace
