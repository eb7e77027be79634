#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "KelBody.h"
#include "KelCacheSwitch.h"
#include "KelEdge.h"
#include "KelExplicitCheckOperator.h"
#include "KelFace.h"
#include "KelFaceChecker.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopChecker.h"
#include "KelTopCubeFixture.h"
#include "KelTopExport.h"
#include "KelTopSkinOperator.h"

TEST(KelTopChecks, FaceCheckerGivesEachFaultyFaceItsDiagnoses) {
  KelTopCube cube;
  KelFaceChecker* clean = KelCreateFaceChecker(cube.factory, nullptr, cube.body);
  clean->Run();
  EXPECT_EQ(clean->GetNbDiagnoses(), 0);
  EXPECT_EQ(clean->GetCheckDiagnosisList()->NextInvalidFace(), nullptr);
  clean->Release();

  // Face y=0 gets its edge (0,1) moved 0.5 up in the parameter plane: two gaps of 0.5; face
  // z=1 loses its surface.
  cube.edges[0]->AddPCurve(cube.faces[2], cube.factory->CreatePLine(cube.planes[2], {0, 0.5}, {1, 0.5}), 1);
  cube.faces[1]->SetSurface(nullptr, 1);
  KelFaceChecker* checker = KelCreateFaceChecker(cube.factory, nullptr, cube.body);
  checker->Run();
  EXPECT_EQ(checker->GetNbDiagnoses(), 3);
  KelCheckDiagnosisList* list = checker->GetCheckDiagnosisList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->NextInvalidFace(), cube.faces[1]);
  const KelFaceCheckDiagnosis* d = list->CurrentDiagnosis();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsOfKind(2));
  EXPECT_STREQ(d->GetName(), "FaceWithoutSurface");
  EXPECT_EQ(list->NextFaceDiagnosis(), nullptr);
  EXPECT_EQ(list->NextInvalidFace(), cube.faces[2]);
  int gaps = 0;
  for (d = list->CurrentDiagnosis(); d; d = list->NextFaceDiagnosis()) {
    EXPECT_TRUE(d->IsOfKind(8));
    EXPECT_NEAR(d->GetGapDistance(), 0.5, 1e-9);
    ++gaps;
  }
  EXPECT_EQ(gaps, 2);
  EXPECT_EQ(list->NextInvalidFace(), nullptr);
  checker->Release();
}

TEST(KelTopChecks, ExplicitCheckLabelsAndCounts) {
  KelTopCube cube;
  // Face x=1 turned against its loop: its outer loop runs clockwise for its orientation.
  cube.faces[5]->SetSurface(cube.faces[5]->GetSurface(), -1);
  struct Case {
    std::vector<int> labels;
    int option;
    int errors;
    int label;
  };
  const Case cases[] = {{{}, 0, 0, 0}, {{88}, 0, 1, 88}, {{}, 1, 1, 0}};
  for (const Case& c : cases) {
    KelExplicitCheckOperator* op = KelPGMCreateExplicitCheckOperator(cube.factory, nullptr);
    op->SetGeometry(cube.faces[5]);
    for (int label : c.labels) op->AddAnomalyLabel(label);
    op->SetOption(c.option);
    op->Run();
    EXPECT_EQ(op->GetNbErrors(), c.errors);
    EXPECT_EQ(op->GetNbWarnings(), 0);
    if (c.errors) {
      EXPECT_EQ(op->GetAnomalyLabel(1), c.label);
      if (c.label == 88) {
        EXPECT_NE(std::string(op->GetAnomalyText(1)).find("(KelOrientationLoop=-1)"), std::string::npos);
      }
    }
    op->Release();
  }
}

// A check hands over the export it made of what it checked, holding the verdict it gave: the
// same kernel faults as a fresh export of the same body, on a cube OCCT refuses and on a
// valid one. With the caches off it keeps no export.
TEST(KelTopChecks, ACheckHandsOverItsExportWithTheVerdictItGave) {
  for (const bool reversed : {true, false}) {
    // Under a resolution whose square comes within 1 % of the faces' area, their areas are
    // integrated on the export, which the reversed cube's check, stopping before the kernel's
    // verdict, then hands over.
    KelGeoFactory* factory = new KelGeoFactory(0.999);
    KelTopCube cube(factory);
    factory->Release();
    if (reversed) cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1);
    KelTopChecker checker;
    checker.AddLabel(KelTopChecker::FaceLoopSenseLabel);
    checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
    EXPECT_EQ(checker.Run(cube.body) != 0, reversed);
    std::unique_ptr<KelTopExport> kept = checker.TakeExport();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(checker.TakeExport(), nullptr);
    KelTopExport fresh(cube.body);
    EXPECT_EQ(kept->IsValid(), !reversed);
    EXPECT_EQ(kept->GetFaults(), fresh.GetFaults());
    EXPECT_EQ(kept->GetFaultyCells(), fresh.GetFaultyCells());

    KelCacheSwitch::SetOn(false);
    KelTopChecker uncached;
    EXPECT_EQ(uncached.Run(cube.body) != 0, reversed);
    EXPECT_EQ(uncached.TakeExport(), nullptr);
    KelCacheSwitch::SetOn(true);
  }
}

// A face's area is integrated (through an export of the body) unless its domain alone puts it
// far enough above the null area: on a plane, whose stretch is the same everywhere, 1 % above
// it. The unit cube's faces are told by their domains under a resolution of 0.001, 0.5 or 0.99
// (a null area of 0.98), integrated under 0.999 (0.998); none has a null area either way.
TEST(KelTopChecks, AFaceAreaIsIntegratedWhereverItsDomainDoesNotDecide) {
  struct Case {
    double resolution;
    bool integrated;
  };
  for (const Case& c : {Case{0.001, false}, Case{0.5, false}, Case{0.99, false}, Case{0.999, true}}) {
    SCOPED_TRACE(c.resolution);
    KelGeoFactory* factory = new KelGeoFactory(c.resolution);
    {
      KelTopCube cube(factory);
      KelTopChecker checker;
      checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
      checker.SetOcctVerdict(false);
      EXPECT_EQ(checker.Run(cube.body), 0);
      for (int i = 1; i <= checker.GetNbAnomalies(); ++i)
        EXPECT_NE(checker.GetAnomaly(i).rule, KelTopChecker::NullAreaFace);
      EXPECT_EQ(checker.TakeExport() != nullptr, c.integrated);
    }
    factory->Release();
  }
}

// A pole of the surface on a face's boundary (a sphere's, a cone's apex) has no stretch at one
// point, which tells nothing of the face's area: a whole sphere, a cone up to its apex and a
// cap of a sphere about its pole are told by their domains; a cap so small that its area is
// below the null area is still integrated, and refused.
TEST(KelTopChecks, APoleOfTheSurfaceLeavesTheAreaToTheDomain) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  const double r = 2.0, h = 3.0, slant = std::hypot(r, h);
  const KelSurLimits whole(0, 2 * KelPI, -KelPI / 2, KelPI / 2), lateral(0, 2 * KelPI, 0, slant),
      cap(0, 2 * KelPI, KelPI / 3, KelPI / 2), tiny(0, 2 * KelPI, KelPI / 2 - 2e-4, KelPI / 2);
  const struct {
    const char* name;
    KelSurface* surface;
    const KelSurLimits* limits;
    bool integrated;
  } cases[] = {
      {"whole sphere", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &whole, false},
      {"cone with its apex", factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, std::atan2(r, h)), &lateral, false},
      {"cap about the pole", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &cap, false},
      {"cap of a null area", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &tiny, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelTopSkinOperator* skin = KelCreateTopSkin(factory, nullptr, c.surface, c.limits);
    skin->SetFreezeMode(0);
    skin->Run();
    KelBody* body = skin->GetResult();
    ASSERT_NE(body, nullptr);
    KelTopChecker checker;
    checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
    checker.SetOcctVerdict(false);
    checker.Run(body);
    bool nullArea = false;
    for (int i = 1; i <= checker.GetNbAnomalies(); ++i)
      nullArea = nullArea || checker.GetAnomaly(i).rule == KelTopChecker::NullAreaFace;
    EXPECT_EQ(nullArea, c.integrated);
    EXPECT_EQ(checker.TakeExport() != nullptr, c.integrated);
    skin->Remove();
  }
  factory->Release();
}
