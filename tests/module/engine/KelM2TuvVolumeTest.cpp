#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelGeoFactory.h"
#include "KelLump.h"
#include "KelM2TuvBodyModel.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvVars.h"
#include "KelMMMObject.h"
#include "KelTopExport.h"
#include "KelVolume.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The faces the body reaches, each once.
int CountFaces(const KelBody* body) {
  KelListPtrKelCell faces;
  body->GetCells(2, faces);
  return faces.Size();
}

int CountDomains(const KelBody* body, unsigned int typeCode) {
  int n = 0;
  for (int i = 1; i <= body->GetNbDomains(); ++i) n += body->GetDomain(i)->GetTypeId() == typeCode ? 1 : 0;
  return n;
}

TEST(KelM2TuvVolume, KeepsItsMadeShellAndIsDroppedWithItsLumpWhenItHasNone) {
  const struct Case {
    const char* name;
    int failingFace;
    int lumps, looseShells, faces;
  } cases[] = {
      {"ClosedShell", -1, 1, 0, 6},
      // The failed shell stays out of the volume, which is dropped with its lump; the faces
      // that were made are placed on their own.
      {"FaceFailsInTheOnlyShell", 5, 0, 1, 5},
  };
  for (const Case& c : cases) {
    KelM2TuvCubeBench bench;
    KelM2TuvCubeFaces faces(bench);
    faces.failingFace = c.failingFace;
    faces.failingLevel = 3;
    faces.failure = [](int) -> KelError* { return new KelM2TuvInputError("InvalidLoopERR_407"); };
    KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
    KelBody* result = bench.engine->MakeTransfer(&model.body);
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(CountDomains(result, KelLump::TypeCode), c.lumps) << c.name;
    EXPECT_EQ(CountDomains(result, KelShell::TypeCode), c.looseShells) << c.name;
    EXPECT_EQ(CountFaces(result), c.faces) << c.name;
    if (c.lumps == 1) {
      auto* lump = static_cast<KelLump*>(result->GetDomain(1));
      ASSERT_EQ(lump->GetNbCells(), 1) << c.name;
      KelVolume* volume = lump->GetVolume(1);
      ASSERT_EQ(volume->GetNbShells(), 1) << c.name;
      EXPECT_EQ(volume->GetShell(1)->GetLocation(), KelDomain::OuterLocation) << c.name;
      KelTopExport exported(result);
      EXPECT_TRUE(exported.IsValid()) << c.name << exported.GetFaults();
      EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-9) << c.name;
    }
    // The face that failed is reported; every other is in the result.
    EXPECT_EQ(faces.unsuccessful.size(), c.failingFace >= 0 ? 1u : 0u) << c.name;
    for (int f = 0; f < KelCubeModel::NbFaces; ++f)
      EXPECT_EQ(result->HasCell(bench.cube.faces[f]), f != c.failingFace) << c.name << " face " << f;
  }
}

// A lump fails when one of its volumes does, and goes; the volume that was made keeps its
// shell in the result as a loose shell, so that none of its faces is lost.
TEST(KelM2TuvVolume, AVolumeMadeInAFailedLumpKeepsItsFacesAsALooseShell) {
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  faces.failingFace = 0;
  faces.failingLevel = 3;
  faces.failure = [](int) -> KelError* { return new KelM2TuvInputError("InvalidLoopERR_407"); };
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0}}, {{1, 2, 3, 4, 5}}}});
  KelBody* result = bench.engine->MakeTransfer(&model.body);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(CountDomains(result, KelLump::TypeCode), 0);
  EXPECT_EQ(CountDomains(result, KelShell::TypeCode), 1);
  EXPECT_EQ(faces.unsuccessful.size(), 1u);
  for (int f = 0; f < KelCubeModel::NbFaces; ++f)
    EXPECT_EQ(result->HasCell(bench.cube.faces[f]), f != 0) << "face " << f;
  KelTopExport exported(result);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

// A lump or a volume handed to a transfer goes into a new host lump of its own.
TEST(KelM2TuvVolume, ALumpOrAVolumeTransferredAloneMakesALumpOfTheResult) {
  for (int kind = 0; kind < 2; ++kind) {
    KelM2TuvCubeBench bench;
    KelM2TuvCubeFaces faces(bench);
    KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
    KelM2TuvMigrObject* object = kind == 0 ? static_cast<KelM2TuvMigrObject*>(model.lumps[0].get()) : model.volumes[0].get();
    KelBody* result = bench.engine->MakeTransfer(object);
    ASSERT_NE(result, nullptr) << kind;
    ASSERT_EQ(result->GetNbDomains(), 1) << kind;
    EXPECT_EQ(CountDomains(result, KelLump::TypeCode), 1) << kind;
    EXPECT_EQ(bench.engine->GetWorkingBody()->GetDomain(1), result->GetDomain(1)) << kind;
    KelTopExport exported(result);
    EXPECT_TRUE(exported.IsValid()) << kind << exported.GetFaults();
    EXPECT_EQ(exported.GetNbSolids(), 1) << kind;
  }
}

// Two lumps that share face 5: the second lump's shell of that face alone does not close, so
// under the closure check it stays out of its volume, the volume and the lump are dropped, and
// the shared face, already in the result through the first lump, is not placed twice.
TEST(KelM2TuvVolume, AFaceSharedByTwoLumpsIsReportedAndAnOpenShellIsNotKept) {
  KelM2TuvCubeBench bench;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2Tuvidimcmb = 1;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}, {{{5}}}});
  KelBody* result = bench.engine->MakeTransfer(&model.body);

  const std::string face = faces.FaceObject(5)->GetObjectName(nullptr, false).ConvertToChar();
  EXPECT_TRUE(Has(capture.err, "::MigrateLumps : error : wrong input M2Tuv model : mface " + face + " is shared by 2 mlumps"))
      << capture.err;
  EXPECT_TRUE(Has(capture.err, " : M2Tuv software will try to correct this input modelization severe error"));
  EXPECT_EQ(bench.engine->MustCheckShellOKClosureInVolume(-1), 1);
  EXPECT_EQ(bench.engine->MustCheckShellKODontShareFace(-1), 1);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetNbDomains(), 1);
  EXPECT_EQ(CountDomains(result, KelLump::TypeCode), 1);
  EXPECT_EQ(CountFaces(result), 6);
  KelTopExport exported(result);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

// An interruption in a face goes up through the shell, the volume, the lump and the body,
// each registering itself with the same error, and nothing after it runs.
TEST(KelM2TuvVolume, AnInterruptionRegistersShellVolumeLumpAndBodyInThatOrder) {
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}, {{0, 1, 2, 3, 4, 5}}}});
  KelError* interruption = nullptr;
  faces.failingFace = 2;
  faces.failingLevel = 1;
  faces.failure = [&](int face) -> KelError* {
    interruption = new KelM2TuvInternalError("MemoryERR_600", "KelM2TuvCatalogError");
    bench.engine->GetInterruptManager()->RegisterInterruptedObject(faces.FaceObject(face), interruption);
    return interruption;
  };
  KelError* error = GevTkCompatCtx([&] { bench.engine->MakeTransfer(&model.body); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error, interruption);

  KelM2TuvInterruptManager* interrupts = bench.engine->GetInterruptManager();
  const KelM2TuvObject* expected[] = {faces.FaceObject(2), model.shells[0].get(), model.volumes[0].get(),
                                      model.lumps[0].get(), &model.body};
  ASSERT_EQ(interrupts->GetNbObjects(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(interrupts->GetObject(i + 1), expected[i]) << i;
    EXPECT_EQ(interrupts->GetError(i + 1), interruption) << i;
  }
  // The second volume never ran: none of its faces reached a level.
  for (const auto& f : faces.faces) EXPECT_LE(f->levelsRun.size(), 2u);
  EXPECT_EQ(bench.engine->GetTargetBody(), nullptr);
  error->Flush();
}

}  // namespace
