#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelMMMTransferAccount.h"
#include "KelNurbsGridFixture.h"
#include "KelPLine.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

KelM2TuvFace* FaceOf(KelCubeModel& cube, int f) { return dynamic_cast<KelM2TuvFace*>(cube.faces[f]->GetM2Tuv()); }

// An M surface whose own conversion is counted, and fails while asked to.
struct CountedSurface : KelMMMSurface {
  CountedSurface(KelMMMEngine* engine, std::uint64_t key) : KelMMMSurface(engine, key) {}
  void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override {
    ++calls;
    if (fail) KEL_THROW(new KelError("conversion refused"));
    KelMMMSurface::MakeC2(surfaces, nu, nv, orientation);
  }
  int calls = 0;
  bool fail = false;
};

// Levels 0 and 1 of every cube face, then the links of the shell's patch level: each M
// p-curve lies on the plane of the face whose loop drew it.
TEST(KelM2TuvFaceLevels, AfterThePatchLevelEachCubePCurveIsLinkedToTheFaceOfItsPlane) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  for (int level = 0; level <= 1; ++level)
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      KelError* error = GevTkCompatCtx([&] { FaceOf(cube, f)->Make(level, nullptr, nullptr); });
      ASSERT_EQ(error, nullptr) << f << " " << (error ? error->GetMsgId() : "");
    }
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    KelM2TuvFace* face = FaceOf(cube, f);
    EXPECT_TRUE(face->IsMigrateDone());
    EXPECT_EQ(face->NBU() * face->NBV(), 1);
    ASSERT_NE(face->GetPatchService(), nullptr);
    face->Set_MPC_links_on_MSU();
  }
  for (int f = 0; f < KelCubeModel::NbFaces; ++f)
    for (int k = 0; k < 4; ++k) {
      auto* pcurve = dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[f][k]->GetM2Tuv());
      ASSERT_NE(pcurve, nullptr);
      EXPECT_EQ(pcurve->GetM2TuvFace(), FaceOf(cube, f)) << f << " " << k;
      EXPECT_EQ(pcurve->GetM2TuvSurface(), FaceOf(cube, f)->GetM2TuvSurface()) << f << " " << k;
    }
}

// At level 0 no face has its grid yet: the links the diagnosis asks for find nothing, and the
// diagnosis still holds the loops' own p-curves.
TEST(KelM2TuvFaceLevels, LinksBeforeAnyGridLinkNothing) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  FaceOf(cube, 0)->Set_MPC_links_on_MSU();
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[0][k]->GetM2Tuv())->GetM2TuvFace(), nullptr);
}

// A p-curve already linked (by the run of another face of the shell) is not looked at again.
TEST(KelM2TuvFaceLevels, APCurveAlreadyLinkedIsNotLookedAtAgain) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  for (int level = 0; level <= 1; ++level)
    for (int f = 0; f < KelCubeModel::NbFaces; ++f)
      ASSERT_EQ(GevTkCompatCtx([&] { FaceOf(cube, f)->Make(level, nullptr, nullptr); }), nullptr);
  auto* pcurve = dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[0][0]->GetM2Tuv());
  KelM2TuvFace* elsewhere = FaceOf(cube, 1);
  pcurve->SetM2TuvSurface(elsewhere->GetM2TuvSurface());
  pcurve->SetM2TuvFace(elsewhere);
  FaceOf(cube, 0)->Set_MPC_links_on_MSU();
  EXPECT_EQ(pcurve->GetM2TuvFace(), elsewhere);
  EXPECT_EQ(dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[0][1]->GetM2Tuv())->GetM2TuvFace(), FaceOf(cube, 0));
}

// The surface is converted once per face; a conversion that failed is not tried again.
TEST(KelM2TuvFaceLevels, TheSurfaceIsConvertedOnceEvenWhenItsConversionFailed) {
  KelM2TuvTraceCapture capture;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    CountedSurface msurface(cube.engine.get(), fail ? 901 : 900);
    msurface.SetSurface(geometry.planes[0]);
    msurface.fail = fail;
    auto* engine = FaceOf(cube, 0)->GetEngine();
    KelM2TuvSurface surface(engine, &msurface, fail ? 901 : 900);
    KelM2TuvFace face(engine, nullptr, fail ? 801 : 800);
    face.SetSurface(&surface, 1);
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] { face.L0MakeC2Surface(); });
    EXPECT_EQ(error != nullptr, fail);
    if (error) error->Flush();
    EXPECT_TRUE(face.IsMigrateDone());
    EXPECT_EQ(GevTkCompatCtx([&] { face.L0MakeC2Surface(); }), nullptr);
    EXPECT_EQ(msurface.calls, 1);
    EXPECT_EQ(face.NBU() * face.NBV(), fail ? 0 : 1);
  }
}

// In the engine's "GeometryOnly" mode every face stops after its geometry, as invalid input,
// with a diagnosis of its converted surface and its loop.
TEST(KelM2TuvFaceLevels, GeometryOnlyStopsEveryFaceAfterLevelZero) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  ASSERT_TRUE(cube.engine->SetMode("GeometryOnly"));
  KelCubeGeometry geometry(cube, factory.factory);
  std::vector<KelMMMFace*> faces = KelFacesOf(cube.faces);
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), faces);
  EXPECT_EQ(account.reported, KelCubeModel::NbFaces);
  for (KelMMMFace* face : faces) EXPECT_EQ(account.KeyOf(face), "InvalidInputFaceERR_416");
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) EXPECT_TRUE(FaceOf(cube, f)->IsMigrateDone());
}

// A face without surface fails level 0 alone: the other faces of its shell go on.
TEST(KelM2TuvFaceLevels, AFaceWithoutSurfaceFailsAloneAtLevelZero) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  FaceOf(cube, 3)->SetSurface(nullptr, 1);
  std::vector<KelMMMFace*> faces = KelFacesOf(cube.faces);
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), faces);
  EXPECT_EQ(account.unaccounted, 0);
  EXPECT_EQ(account.KeyOf(cube.faces[3].get()), "InvalidInputFaceERR_416");
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    if (f == 3) continue;
    EXPECT_TRUE(FaceOf(cube, f)->IsMigrateDone()) << f;
  }
}

// A face named for a forced failure after the patch level fails with a Z-edge error at the
// middle patch's point: on a 3 x 4 grid of unit pieces, patch (1, 2) at ratios (0.5, 0.0).
TEST(KelM2TuvFaceLevels, AForcedFailureAfterThePatchLevelPointsAtTheMiddlePatch) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  auto* engine = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv())->GetEngine();
  KelNurbsGrid grid(factory.factory, 3, 4);
  KelMMMSurface msurface(cube.engine.get(), 900);
  msurface.SetSurfaces(grid.pieces, 3, 4);
  KelM2TuvSurface surface(engine, &msurface, 900);
  KelM2TuvFace face(engine, nullptr, 800);
  KelM2TuvLoop loop(engine, &face, nullptr, 801);
  face.AddLoop(&loop, 0);
  face.SetSurface(&surface, 1);
  face.L0MakeC2Surface();
  ASSERT_EQ(face.NBU(), 3);
  ASSERT_EQ(face.NBV(), 4);
  KelM2TuvVars::KelM2TuvForceMakeC2KO = "MFA(k800)";
  KelError* error = GevTkCompatCtx([&] { face.Make(1, nullptr, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ZEdgeERR_405");
  ASSERT_EQ(error->GetNLSDiagnosticParamCount(), 1);
  EXPECT_STREQ(error->GetNLSDiagnosticParam(0), "(1.5,2,0) Distance = ");
  auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_STREQ(diagnosis->GetMsgId(), "ZEdgeERR_400");
  KelListPtrKelBody location = diagnosis->GetLocationBodies1();
  ASSERT_EQ(location.Size(), 1);
  EXPECT_FALSE(face.IsStillOK());
  error->Flush();
}

}  // namespace

namespace {

// Which input checks level 2 runs, and with which tolerances, for each form of the switches.
TEST(KelM2TuvFaceLevels, TheInputCheckSwitchesChooseTheChecksAndTheirTolerances) {
  KelM2TuvTraceCapture capture;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  KelM2TuvFace* face = FaceOf(cube, 0);
  for (int level = 0; level <= 1; ++level)
    ASSERT_EQ(GevTkCompatCtx([&] { face->Make(level, nullptr, nullptr); }), nullptr);
  KelM2TuvEngine* engine = face->GetEngine();
  auto Tolerances = [](double e, double c) {
    char text[120];
    snprintf(text, sizeof text, "CheckPCurvesAutoIntersection : Tolerance %f Confusion %f [", e, c);
    return std::string(text);
  };
  const std::string both = Tolerances(engine->GetTolPTIN(), engine->GetTolCVIN());
  struct Case {
    int n;
    const char* text;
    int coverage3;
    bool walks;
    std::string intersects;  // the tolerances line, empty when not run
    const char* error;
  };
  const Case cases[] = {
      {0, nullptr, 0, false, "", nullptr},
      {0, "all.e0.c1", 0, true, Tolerances(-1.0, engine->GetTolCVIN()), nullptr},
      {0, "ALL", 0, true, both, nullptr},
      {0, "all.ex.c0", 0, true, Tolerances(engine->GetTolPTIN(), -1.0), nullptr},
      {0, "loopinter", 0, false, both, nullptr},
      {0, "surfconfused", 0, true, "", nullptr},
      {0, "other", 0, false, "", nullptr},
      {5, "loopinter", 0, true, both, nullptr},
      {0, "loopinter", 1, false, both, "InvalidDomainERR_410"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " " + (c.text ? c.text : "-"));
    KelM2TuvVars::KelM2TuvInputGeomChecker = c.n;
    KelM2TuvVars::KelM2Tuvchkinp = c.text;
    KelM2TuvVars::KelM2TuvCOVERIGC3 = c.coverage3;
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] { face->L2InputGeomChecker(); });
    EXPECT_EQ(error ? std::string(error->GetMsgId()) : "", c.error ? c.error : "");
    if (error) {
      EXPECT_TRUE(Has(error->GetText() ? error->GetText() : "", "cas_2") || Has(capture.err, "cas_2")) << capture.err;
      error->Flush();
    }
    EXPECT_EQ(Has(capture.out, "::L2InputGeomChecker : CheckPCurvesWalkingValidity"), c.walks) << capture.out;
    EXPECT_EQ(Has(capture.out, "CheckPCurvesAutoIntersection : Tolerance"), !c.intersects.empty()) << capture.out;
    if (c.intersects.empty()) continue;
    EXPECT_TRUE(Has(capture.out, c.intersects)) << capture.out;
  }
}

}  // namespace

namespace {

// The lone face of a shell is checked for thinness at level 2, whatever the other switches.
TEST(KelM2TuvFaceLevels, TheLoneFaceOfAShellFailsLevelTwoOnlyWhenThin) {
  KelM2TuvTraceCapture capture;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  KelM2TuvFace* face = FaceOf(cube, 0);
  KelM2TuvEngine* engine = face->GetEngine();
  KelM2TuvShell alone(engine, nullptr, 990);
  alone.AddFace(face, 1);
  for (int level = 0; level <= 2; ++level)
    ASSERT_EQ(GevTkCompatCtx([&] { face->Make(level, nullptr, &alone); }), nullptr) << level;

  KelM2TuvFace thin(engine, nullptr, 900);
  thin.SetSurface(face->GetM2TuvSurface(), 1);
  KelM2TuvLoop loop(engine, &thin, nullptr, 901);
  auto* edge = dynamic_cast<KelM2TuvEdge*>(cube.edges[0]->GetM2Tuv());
  loop.AddEdge(edge, 1);
  loop.AddEdge(edge, -1);
  thin.AddLoop(&loop, 0);
  KelM2TuvShell thinShell(engine, nullptr, 991);
  thinShell.AddFace(&thin, 1);

  struct Case {
    KelM2TuvFace* face;
    KelM2TuvShell* shell;
    int coverage2;
    bool fails;
  };
  const Case cases[] = {{face, &alone, 0, false}, {face, &alone, 1, true}, {&thin, &thinShell, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face == face ? "cube face" : "thin face");
    KelM2TuvVars::KelM2TuvCOVERIGC2 = c.coverage2;
    c.face->Make(-1, nullptr, c.shell);  // the father shell for the check
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] { c.face->L2InputGeomChecker(); });
    EXPECT_EQ(error != nullptr, c.fails);
    if (!error) continue;
    EXPECT_STREQ(error->GetMsgId(), "ThinFaceERR_414");
    EXPECT_TRUE(Has(capture.err, "test_309")) << capture.err;
    error->Flush();
  }
  loop.Unlink();
}

}  // namespace

namespace {

// The memory guard stops a face before its level runs; outside a transfer its engine has no
// interrupt register, so the error goes up unregistered, and says so.
TEST(KelM2TuvFaceLevels, TheMemoryGuardStopsTheFaceBeforeItsLevel) {
  KelM2TuvTraceCapture capture;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  KelM2TuvFace* face = FaceOf(cube, 0);
  KelM2TuvVars::KelM2TuvLowMemory = 1;
  KelM2TuvVars::KelM2TuvForceMemoryKO = "FAC";
  capture.Clear();
  KelError* error = GevTkCompatCtx([&] { face->Make(0, nullptr, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "LowMemoryERR_310");
  error->Flush();
  EXPECT_FALSE(face->IsMigrateDone());
  EXPECT_EQ(face->GetEngine()->GetInterruptManager(), nullptr);
  EXPECT_TRUE(Has(capture.out, "Unable to obtain Interrupt Manager from M2Tuv Engine.\n")) << capture.out;
}

}  // namespace

namespace {

// An M p-curve whose conversion hands over a given host p-curve.
struct GivenPCurve : KelMMMPCurve {
  explicit GivenPCurve(KelPCurve* line) : KelMMMPCurve(nullptr, 99), _line(line) {}
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    pcurves.Append(_line);
    orientation = 1;
  }
  KelPCurve* _line;
};

// Two faces on the cube's patched planes 0 and 1 sharing two edges: the second p-curve of an
// edge whose first went to face 2 is tried on face 1 only, though it lies on face 2 too; a
// p-curve on no patch of either face stays unlinked and is reported.
TEST(KelM2TuvFaceLevels, LinksTryTheOtherFaceForTheSecondPCurveAndReportAPCurveOnNoPatch) {
  KelM2TuvTraceCapture capture;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  for (int f = 0; f <= 1; ++f)
    for (int level = 0; level <= 1; ++level)
      ASSERT_EQ(GevTkCompatCtx([&] { FaceOf(cube, f)->Make(level, nullptr, nullptr); }), nullptr);
  KelM2TuvEngine* engine = FaceOf(cube, 0)->GetEngine();
  KelM2TuvFace faceA(engine, nullptr, 900), faceB(engine, nullptr, 901);
  faceA.SetSurface(FaceOf(cube, 0)->GetM2TuvSurface(), 1);
  faceB.SetSurface(FaceOf(cube, 1)->GetM2TuvSurface(), 1);
  KelSurface* elsewhere = factory.factory->CreatePlane({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
  GivenPCurve m1(factory.factory->CreatePLine(geometry.planes[1], {0, 0}, {1, 0}));
  GivenPCurve m2(factory.factory->CreatePLine(geometry.planes[1], {0, 0.5}, {1, 0.5}));
  GivenPCurve m3(factory.factory->CreatePLine(elsewhere, {0, 0}, {1, 0}));
  KelM2TuvPCurve p1(engine, &m1, 931), p2(engine, &m2, 932), p3(engine, &m3, 933);
  for (KelM2TuvPCurve* p : {&p1, &p2, &p3}) {
    KelListPtrKelPCurve converted;
    int orientation = 0;
    p->MakeC2(converted, orientation);
  }
  KelM2TuvEdge shared(engine, nullptr, 920), nowhere(engine, nullptr, 921);
  shared.AddPCurve(&p1, 1);
  shared.AddPCurve(&p2, 1);
  nowhere.AddPCurve(&p3, 1);
  KelM2TuvLoop loopA(engine, &faceA, nullptr, 910), loopB(engine, &faceB, nullptr, 911);
  loopA.AddEdge(&shared, 1);
  loopA.AddEdge(&nowhere, 1);
  loopB.AddEdge(&shared, -1);
  loopB.AddEdge(&nowhere, -1);
  faceA.AddLoop(&loopA, 0);
  faceB.AddLoop(&loopB, 0);
  ASSERT_EQ(shared.GetIncidentFace(1), &faceA);
  ASSERT_EQ(shared.GetIncidentFace(2), &faceB);

  capture.Clear();
  faceA.Set_MPC_links_on_MSU();
  EXPECT_EQ(p1.GetM2TuvFace(), &faceB);
  EXPECT_EQ(p2.GetM2TuvFace(), nullptr);
  EXPECT_EQ(p3.GetM2TuvFace(), nullptr);
  EXPECT_TRUE(Has(capture.err, "case_1_no_link_found_on_")) << capture.err;
  EXPECT_TRUE(Has(capture.err, " on 2 incident KelM2TuvSurface")) << capture.err;
  EXPECT_TRUE(Has(capture.err, "case_2_no_link_found_on_")) << capture.err;
  // Made here, not through the bridge: their links go before they do.
  for (KelM2TuvPCurve* p : {&p1, &p2, &p3}) engine->UnlinkDeleted(p);
  loopA.Unlink();
  loopB.Unlink();
}

}  // namespace
