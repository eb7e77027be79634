#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelBody.h"
#include "KelCatalogueRun.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelMMMTransferAccount.h"
#include "KelMathConstants.h"
#include "KelModelCatalogue.h"
#include "KelTopExport.h"

// A transfer changes what the faces of its object hold (their virtual faces, the seams it
// merged), so that a second transfer of the same object would not make the same body: the
// cylinder's seamed face failed in it. The second call is refused with its error; the first
// body stays as it was, nothing is reported of the faces, and another object of the engine
// still transfers.
namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

void ExpectRefusedAgain(KelMMMEngine& engine, KelMMMObject* object, const std::vector<KelMMMFace*>& faces,
                        double volume) {
  KelMMMTransferAccount first(engine, object, faces);
  ASSERT_TRUE(first.answered);
  ASSERT_EQ(first.inResult, static_cast<int>(faces.size()));
  ASSERT_NE(first.body, nullptr);
  KelMMMTransferAccount second(engine, object, faces);
  EXPECT_FALSE(second.answered);
  EXPECT_EQ(second.body, nullptr);
  ASSERT_NE(engine.GetLastError(), nullptr);
  EXPECT_STREQ(engine.GetLastError()->GetMsgId(), "MiscErrorERR_300");
  EXPECT_TRUE(second.unsuccessful.empty());
  KelTopExport exported(first.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbSolids(), 1);
  EXPECT_NEAR(exported.GetVolume(), volume, 1.0e-6);
  engine.LeastTransferDone();
}

// The catalogue's cylinder, of radius 1 and height 2.
TEST(KelM2TuvEngineSecondTransfer, TheClosedCylinderIsNotTransferredTwice) {
  KelCatalogueRun run(KelFindCatalogueModel("cylinder")->build);
  ASSERT_EQ(run.buildError, "");
  ExpectRefusedAgain(run.model.GetEngine(), run.model.GetRoot(), run.model.GetFaces(), 2 * KelPI);
}

TEST(KelM2TuvEngineSecondTransfer, TheCubeIsNotTransferredTwiceButAnotherBodyOfTheEngineIs) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  const std::vector<KelMMMFace*> faces = KelFacesOf(cube.faces);
  ExpectRefusedAgain(*cube.engine, cube.body.get(), faces, 1.0);
  // A body deleted and made again is a new object: the mark went with the old one.
  cube.body.reset();
  cube.body = std::make_unique<KelMMMBody>(cube.engine.get(), KelCubeModel::BodyKey + 1000);
  ASSERT_TRUE(cube.body->AddShell(cube.shell.get()));
  KelMMMTransferAccount again(*cube.engine, cube.body.get(), faces);
  EXPECT_TRUE(again.answered);
  cube.engine->LeastTransferDone();
}

}  // namespace
