#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCacheSwitch.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelMacroPoint.h"
#include "KelMathConstants.h"
#include "KelMergedCurve.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSurface.h"
#include "KelVertex.h"
#include "KelFace.h"
#include "KelShell.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelTopImport.h"
#include "KelTopSkinOperator.h"

namespace {
int Occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}
}  // namespace

TEST(KelTopExport, CubeExportsToAValidSolidOfVolumeOne) {
  KelTopCube cube;
  KelTopExport exported(cube.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-9);
  EXPECT_NEAR(exported.GetArea(), 6.0, 1e-9);
  EXPECT_EQ(exported.GetNbSolids(), 1);
  EXPECT_EQ(exported.GetNbFaces(), 6);
  EXPECT_EQ(exported.GetNbEdges(), 12);
  EXPECT_EQ(exported.GetNbVertices(), 8);

  exported.WriteStep("cube.step");
  std::ifstream in("cube.step");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(Occurrences(text.str(), "ADVANCED_FACE"), 6);
  const KelStepReadBack back = KelReadBackStep("cube.step");
  EXPECT_TRUE(back.read);
  EXPECT_EQ(back.solids, 1);
  EXPECT_TRUE(back.valid);
  exported.WriteBrep("cube.brep");
  EXPECT_TRUE(std::ifstream("cube.brep").good());
  // What is not a STEP file reads back as nothing.
  EXPECT_FALSE(KelReadBackStep("cube.brep").read);
  EXPECT_FALSE(KelReadBackStep("no-such-file.step").read);
}

TEST(KelTopExport, CubeWithOneFaceReversedIsRefusedByOcct) {
  KelTopCube cube;
  cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1);
  KelTopExport exported(cube.body);
  EXPECT_FALSE(exported.IsValid());
  EXPECT_FALSE(exported.GetFaults().empty());
}

// The check made part by part (each face on its own, then each shell in its solid) gives the
// verdict of the kernel's check of the whole shape: on the cube, on the cube with a face
// reversed in its shell (refused only in the context of the solid), on its shell alone (a
// loose shell's faces need not agree in sense), on one face alone and on an edge whose
// tolerance must grow to cover its p-curves (grown by the later of its two faces: the earlier
// face's check, made as it was built, no longer stands). Alike whether the faces are checked
// as they are made or at the end.
TEST(KelTopExport, ItsCheckByPartsGivesTheVerdictOfTheWholeCheck) {
  struct Case {
    const char* name;
    bool reversed;  // face 3 reversed in the shell
    double gap;     // the gap at vertex 7, 0 for none
    int object;     // 0 the body, 1 the shell, 2 face 0
    bool valid;
  };
  const Case cases[] = {
      {"cube", false, 0, 0, true},          {"face reversed", true, 0, 0, false},
      {"loose shell", true, 0, 1, true},    {"one face", false, 0, 2, true},
      {"raised tolerance", false, 4e-3, 0, true},
  };
  for (const Case& c : cases)
    for (const bool checkFaces : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (checkFaces ? ", faces checked as made" : ""));
      KelTopCube cube;
      if (c.reversed) cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1);
      if (c.gap > 0) cube.OpenGapAtVertex7(c.gap);
      const KelGeometry* objects[] = {cube.body, cube.shell, cube.faces[0]};
      const KelTopExport exported(objects[c.object], checkFaces);
      EXPECT_EQ(exported.IsValidByParts(), c.valid) << exported.GetFaults();
      EXPECT_EQ(exported.IsValid(), c.valid);
      // Asked after the whole check, it reads the whole check's verdict.
      EXPECT_EQ(exported.IsValidByParts(), c.valid);
    }
}

// The export checks its shape once for the verdict, the faults' texts and the faulty cells,
// whichever is asked first: asked again, in either order, and with the caches off (each
// question checking anew), they say the same, on a cube whose edge runs 0.05 off its p-curves
// (refused by OCCT on that edge and on faces around it) and on a valid one.
TEST(KelTopExport, ItsVerdictFaultsAndFaultyCellsAreTheSameAskedAgainAndWithTheCachesOff) {
  // The answers, the faulty cells asked first or last, each question asked twice.
  auto told = [](bool gapped, bool cellsFirst) {
    KelTopCube cube;
    if (gapped) cube.OpenGapAtVertex7(5e-2);
    KelTopExport exported(cube.body);
    std::string verdicts, cells;
    auto askCells = [&] {
      for (const auto& [cell, faults] : exported.GetFaultyCells()) {
        const auto face = std::find(std::begin(cube.faces), std::end(cube.faces), cell);
        cells += face == std::end(cube.faces) ? std::string(cell->ClassName())
                                              : "face " + std::to_string(face - std::begin(cube.faces));
        cells += " : " + faults + "\n";
      }
    };
    if (cellsFirst) askCells();
    for (int i = 0; i < 2; ++i) verdicts += (exported.IsValid() ? "valid\n" : "not valid\n") + exported.GetFaults();
    if (!cellsFirst) askCells();
    askCells();
    return verdicts + cells;
  };
  for (const bool gapped : {true, false}) {
    KelCacheSwitch::SetOn(true);
    const std::string on = told(gapped, false);
    const std::string cellsFirst = told(gapped, true);
    KelCacheSwitch::SetOn(false);
    const std::string off = told(gapped, false);
    KelCacheSwitch::SetOn(true);
    EXPECT_EQ(on.rfind(gapped ? "not valid\n" : "valid\nvalid\n", 0), 0u) << on;
    EXPECT_EQ(on.find("face 5 : ") != std::string::npos, gapped) << on;
    EXPECT_EQ(on, off);
    EXPECT_EQ(on, cellsFirst);
  }
}

// An edge whose p-curves run off its 3D curve, which records no gap of its own (the cube's edge
// from vertex 3 to vertex 7 on a line to (1 + gap, 1, 1), its faces' p-lines still closing at
// (1, 1, 1)): its tolerance covers the deviation as it is, a little above it, and the cube is
// valid, while the deviation stays within ten resolutions; farther, the edge is named among the
// faults.
TEST(KelTopExport, AnEdgeTakesTheToleranceItsPCurvesNeedUpToTenResolutions) {
  struct Case {
    double gap;
    bool valid;
  };
  for (const Case& c : {Case{4e-3, true}, Case{9.5e-3, true}, Case{5e-2, false}}) {
    KelTopCube cube;
    cube.OpenGapAtVertex7(c.gap);
    KelTopExport exported(cube.body);
    EXPECT_EQ(exported.IsValid(), c.valid) << c.gap << " : " << exported.GetFaults();
    if (c.valid) {
      EXPECT_GE(exported.GetMaxTolerance(), c.gap) << c.gap;
      EXPECT_LE(exported.GetMaxTolerance(), 1.03 * c.gap) << c.gap;
      EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-2) << c.gap;
    } else {
      EXPECT_NE(exported.GetFaults().find("above the largest tolerance it may take"), std::string::npos)
          << exported.GetFaults();
    }
  }
}

TEST(KelTopExport, CellWithoutGeometryCannotBeExported) {
  KelTopCube cube;
  cube.faces[2]->SetSurface(nullptr, 1);
  KelError* error = GevTkCompatCtx([&] { KelTopExport exported(cube.body); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelTopError::InvalidBodyId);
  error->Flush();
}

namespace {

// The rational quadratic arc of the unit circle on the plane from angle a0 to a1, in four
// spans: its parameter (0 to 4) is not the angle.
KelPNurbs* UnitArc(KelGeoFactory* factory, KelSurface* plane, double a0, double a1) {
  const double step = (a1 - a0) / 4, w = std::cos(step / 2);
  std::vector<KelMathPoint2D> poles;
  std::vector<double> weights;
  for (int j = 0; j <= 8; ++j) {
    const double angle = a0 + step * j / 2, radius = j % 2 ? 1 / w : 1;
    poles.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    weights.push_back(j % 2 ? w : 1);
  }
  return factory->CreatePNurbs(plane, 2, poles, weights, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3});
}

// A disk of radius 1 bounded by one circle whose edge curve merges the p-line of the circle
// on a cylinder (parameter the angle) with the given p-curve of it on the disk's plane.
KelBody* DiskOnMergedCircle(KelGeoFactory* factory, KelSurface* plane, KelPCurve* onPlane) {
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
  KelPLine* onCylinder = factory->CreatePLine(cylinder, {0, 0}, {2 * M_PI, 0});
  KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateMergedCurve(onCylinder, onPlane);
  KelBody* body = KelBody::Create(factory);
  KelEdge* edge = body->CreateEdge();
  edge->SetCurve(curve, 1);
  KelVertex* vertex = body->CreateVertex();
  KelMacroPoint* macro = factory->CreateMacroPoint();
  vertex->SetPoint(macro, 1);
  for (int side : {KelEdge::StartSide, KelEdge::EndSide}) {
    KelPointOnEdgeCurve* point =
        factory->CreatePointOnEdgeCurve(curve, side > 0 ? curve->GetStartParam() : curve->GetEndParam());
    macro->AddPoint(point);
    edge->SetVertex(vertex, side);
    vertex->SetPointOnEdgeCurve(edge, point, side);
  }
  KelFace* disk = body->CreateFace();
  disk->SetSurface(plane, 1);
  KelLoop* loop = body->CreateLoop(1);
  disk->AddDomain(loop, 10);
  disk->AddBoundingCell(edge, 1, loop);
  edge->AddPCurve(disk, onPlane, 1);
  KelShell* shell = body->CreateShell(3);
  shell->AddFace(disk, 1);
  body->AddDomain(shell, 3);
  return body;
}

}  // namespace

// The p-curve on the disk's plane is the whole circle in its rational form.
TEST(KelTopExport, PCurveOfAnotherParametrisationFollowsTheEdgeCurve) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelBody* body = DiskOnMergedCircle(factory, plane, UnitArc(factory, plane, 0, 2 * M_PI));
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), M_PI, 1e-4);
  factory->Release();
}

// A p-curve that stops short of its edge curve at both ends, within the curve's gap (the arc
// from angle 0.3 to 2 pi - 0.3, past the first and last of the samples the export draws it
// again through): the samples beyond its ends fall on its ends, and the p-curve is drawn
// through the others. The disk exports, valid, its edge's tolerance covering the gap: the
// factory's resolution is such that the gap, which the p-curve's ends meet exactly, lies within
// the ten resolutions an edge may always take.
TEST(KelTopExport, APCurveShortOfItsEdgeCurveIsDrawnThroughTheSamplesItReaches) {
  const double shortBy = 0.3;
  KelGeoFactory* factory = new KelGeoFactory(0.05);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelBody* body = DiskOnMergedCircle(factory, plane, UnitArc(factory, plane, shortBy, 2 * M_PI - shortBy));
  KelError* error = GevTkCompatCtx([&] {
    KelTopExport exported(body);
    EXPECT_EQ(exported.GetNbFaces(), 1);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  });
  EXPECT_EQ(error, nullptr) << (error ? error->GetMsgId() : "");
  if (error) error->Flush();
  factory->Release();
}

// A face whose loop passes a pole through a vertex alone (the seam of a whole sphere used
// twice, pole to pole; the seam and rim of a cone meeting at its apex) exports with one
// degenerated edge per passage: drawn along the pole's side of the parameter box, the pole
// vertex at both ends. Our body keeps its vertex-only passage, and each export draws the
// edge anew; a plane face gets none.
TEST(KelTopExport, APolePassageBecomesADegeneratedEdgeOnExport) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  const double r = 2.0, h = 3.0, slant = std::hypot(r, h);
  const KelSurLimits whole(0, 2 * KelPI, -KelPI / 2, KelPI / 2), lateral(0, 2 * KelPI, 0, slant), square(0, 2, 0, 3);
  const struct {
    const char* name;
    KelSurface* surface;
    const KelSurLimits* limits;
    std::vector<double> poleV;  // the v of each pole side
  } cases[] = {
      {"whole sphere", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &whole, {-KelPI / 2, KelPI / 2}},
      {"cone with its apex", factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, std::atan2(r, h)), &lateral, {0.0}},
      {"plane", factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), &square, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelTopSkinOperator* skin = KelCreateTopSkin(factory, nullptr, c.surface, c.limits);
    skin->SetFreezeMode(0);
    skin->Run();
    KelBody* body = skin->GetResult();
    KelListPtrKelCell ours;
    body->GetCells(1, ours);
    for (int round = 0; round < 2; ++round) {
      KelTopExport exported(body);
      EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
      EXPECT_EQ(exported.GetNbEdges(), ours.Size() + static_cast<int>(c.poleV.size()));
      KelListPtrKelCell still;
      body->GetCells(1, still);
      EXPECT_EQ(still.Size(), ours.Size());
      if (round) continue;
      // What the kernel holds, read back through the import.
      KelTopImport imported(factory, exported);
      KelListPtrKelCell edges;
      imported.GetBody()->GetCells(1, edges);
      std::vector<double> found;
      for (int i = 1; i <= edges.Size(); ++i) {
        const auto* edge = static_cast<const KelEdge*>(edges[i]);
        if (!edge->IsDegenerated()) continue;
        ASSERT_EQ(edge->GetNbPCurves(), 1);
        const KelPCurve* pcurve = edge->GetPCurve(1);
        const KelSurParam a = pcurve->EvalSurParam(pcurve->GetStartParam());
        const KelSurParam b = pcurve->EvalSurParam(pcurve->GetEndParam());
        EXPECT_NEAR(a.GetParamV(), b.GetParamV(), 1e-9);
        EXPECT_NEAR(std::fabs(a.GetParamU() - b.GetParamU()), 2 * KelPI, 1e-9);
        KelMathPoint pole, expected;
        ASSERT_TRUE(edge->GetVertex(KelEdge::StartSide)->GetCoord(pole));
        EXPECT_EQ(edge->GetVertex(KelEdge::StartSide), edge->GetVertex(KelEdge::EndSide));
        c.surface->Eval(a, &expected);
        EXPECT_LT(pole.DistanceTo(expected), 1e-9);
        found.push_back(a.GetParamV());
      }
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found.size(), c.poleV.size());
      for (size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], c.poleV[k], 1e-9);
    }
    skin->Remove();
  }
  factory->Release();
}
