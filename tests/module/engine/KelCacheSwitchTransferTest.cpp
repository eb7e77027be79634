#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCacheSwitch.h"
#include "KelCatalogueRun.h"
#include "KelError.h"
#include "KelMMMFace.h"
#include "KelModelCatalogue.h"
#include "KelTopExport.h"
#include "KelReportedObjects.h"

// The caches change no answer: catalogue models whose transfers ask the host's distances,
// lengths and loop areas again and again come out the same, report for report and count for
// count, with every cache on and with every cache off.
namespace {

// One transfer of the model on an engine of its own, told as a text: each face in the result
// or its report, the warnings, and the body's counts, validity, volume and area on export.
std::string Transferred(const char* name) {
  const KelCatalogueEntry* entry = KelFindCatalogueModel(name);
  if (!entry) return std::string("no model ") + name;
  KelCatalogueRun run(entry->build);
  std::string told;
  if (!run.buildError.empty()) told += "build: " + run.buildError + "\n";
  run.Run();
  told += run.answered ? "answered\n" : "not answered\n";
  for (const KelReportedObject& r : run.warnings) told += "warning " + r.text + "\n";
  for (const KelMMMFace* face : run.model.GetFaces()) {
    std::string state = run.InResult(face) ? "in the result" : "not in the result";
    for (const KelReportedObject& r : run.unsuccessful)
      if (r.object == face) state += ", " + r.text;
    told += "face: " + state + "\n";
  }
  told += "unsuccessful: " + std::to_string(run.unsuccessful.size()) + "\n";
  if (KelBody* body = run.body) {
    std::unique_ptr<KelTopExport> exported;
    if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); })) {
      told += "export: " + KelTransferReportText(error) + "\n";
      error->Flush();
    }
    if (exported) {
      char figures[200];
      std::snprintf(figures, sizeof figures, "%d solids %d faces %d edges %d vertices %s volume %.9g area %.9g\n",
                    exported->GetNbSolids(), exported->GetNbFaces(), exported->GetNbEdges(),
                    exported->GetNbVertices(), exported->IsValid() ? "valid" : "not valid", exported->GetVolume(),
                    exported->GetArea());
      told += figures;
    }
  }
  return told;
}

class KelCacheSwitchTransfer : public ::testing::TestWithParam<const char*> {};

TEST_P(KelCacheSwitchTransfer, GivesTheSameResultsWithTheCachesOnAndOff) {
  KelCacheSwitch::SetOn(true);
  const std::string on = Transferred(GetParam());
  KelCacheSwitch::SetOn(false);
  const std::string off = Transferred(GetParam());
  KelCacheSwitch::SetOn(true);
  EXPECT_EQ(on.find("not answered"), std::string::npos) << on;
  EXPECT_EQ(on, off);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KelCacheSwitchTransfer,
                         ::testing::Values("cube", "box-with-hole", "cylinder", "sphere", "torus", "cone",
                                           "bspline-face", "sliver-face", "gap-5x", "plate-with-hole"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
