#include <gtest/gtest.h>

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
#include "KelPLine.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopChecker.h"
#include "KelTopCubeFixture.h"
#include "KelTopExport.h"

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
    // Under a coarse resolution the faces' areas are integrated on the export, which the
    // reversed cube's check, stopping before the kernel's verdict, then hands over.
    KelGeoFactory* factory = new KelGeoFactory(0.5);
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
// ten thousand times above the null area: the unit cube's faces are integrated under a
// resolution of 0.5 or 0.9 and told by their domains under the default 0.001; none has a null
// area either way.
TEST(KelTopChecks, AFaceAreaIsIntegratedWhereverItsDomainDoesNotDecide) {
  struct Case {
    double resolution;
    bool integrated;
  };
  for (const Case& c : {Case{0.001, false}, Case{0.5, true}, Case{0.9, true}}) {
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
