#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelMacroPoint.h"
#include "KelMathConstants.h"
#include "KelMergedCurve.h"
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

TEST(KelTopExport, CellWithoutGeometryCannotBeExported) {
  KelTopCube cube;
  cube.faces[2]->SetSurface(nullptr, 1);
  KelError* error = GevTkCompatCtx([&] { KelTopExport exported(cube.body); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelTopError::InvalidBodyId);
  error->Flush();
}

TEST(KelTopExport, PCurveOfAnotherParametrisationFollowsTheEdgeCurve) {
  // A disk of radius 1 bounded by a circle whose edge curve merges the p-line of the circle on
  // a cylinder (parameter the angle) with a rational p-curve of it on the disk's plane, whose
  // parameter is not the angle.
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* onCylinder = factory->CreatePLine(cylinder, {0, 0}, {2 * M_PI, 0});
  const double w = std::sqrt(0.5);
  KelPNurbs* onPlane = factory->CreatePNurbs(
      plane, 2, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}},
      {1, w, 1, w, 1, w, 1, w, 1}, {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3});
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

  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), M_PI, 1e-4);
  factory->Release();
}
