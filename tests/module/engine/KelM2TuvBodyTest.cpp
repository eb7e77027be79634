#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelBody.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvLump.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVolume.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KelM2TuvBody, TracesTheSizesOfItsListsAndSoDoItsLumpsAndVolumes) {
  KelM2TuvCubeBench caller;
  KelM2TuvBody body(caller.engine.get(), nullptr, 0);
  KelM2TuvLump lumps[2] = {{caller.engine.get(), nullptr, 0}, {caller.engine.get(), nullptr, 0}};
  KelM2TuvVolume volume(caller.engine.get(), nullptr, 0);
  KelM2TuvTestMigrObject wire(caller.engine.get(), nullptr, KelM2TuvTypeWIR, 0);
  body.AddLump(&lumps[0]);
  body.AddLump(&lumps[1]);
  body.AddWire(&wire);
  lumps[0].AddVolume(&volume);
  lumps[0].AddVolume(&volume);
  KelM2TuvTestMigrObject shell(caller.engine.get(), nullptr, KelM2TuvTypeMSH, 0);
  volume.AddShell(&shell);
  const struct {
    const KelM2TuvObject* object;
    const char* data;
  } cases[] = {{&body, "(2lu0msh1wir)"}, {&lumps[0], "(2vo)"}, {&lumps[1], "(0vo)"}, {&volume, "(1msh)"}};
  for (const auto& c : cases) {
    KelUnicodeString text;
    c.object->TraceData(text);
    EXPECT_STREQ(text.ConvertToChar(), c.data);
  }
  EXPECT_EQ(lumps[0].CurrentLevel(), KelM2TuvEngine::FirstLevel());
}

// A body of lumps, each of the given number of volumes without shells, transferred with the
// shared-face switch at the value given, while the engine holds one M face.
TEST(KelM2TuvBody, PlacesTheLumpsItMakesAndLooksForASharedFaceAsTheSwitchAsks) {
  const struct Case {
    const char* name;
    int mode;
    std::vector<int> volumesPerLump;
    bool sharedFaceLines;
    int placedLumps;
  } cases[] = {
      {"NoCheck", 0, {0, 0}, false, 2},
      {"TwoLumpsNothingShared", 1, {0, 0}, false, 2},
      {"OneLumpAlwaysChecked", 2, {0}, false, 1},
      // A volume without shell is dropped and its lump with it; the other lump still runs.
      {"EmptyVolumeDropsItsLump", 1, {1, 0}, false, 1},
      {"LumpOfTwoEmptyVolumes", 1, {2}, false, 0},
      {"FirstFaceTakenAsShared", 444, {0, 0}, true, 2},
      {"SharedAndLumpsRemoved", 445, {0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    KelM2TuvCubeBench caller;
    KelM2TuvTraceCapture capture;
    std::unique_ptr<KelMMMObject> face(MakeBoundMObject(caller.engine.get(), KelMMMFaceType, KelM2TuvTypeMFA, 77));
    KelM2TuvVars::KelM2Tuvidimcmb = c.mode;
    KelM2TuvBody body(caller.engine.get(), nullptr, 0);
    std::vector<std::unique_ptr<KelM2TuvLump>> lumps;
    std::vector<std::unique_ptr<KelM2TuvVolume>> volumes;
    for (int nbVolumes : c.volumesPerLump) {
      lumps.push_back(std::make_unique<KelM2TuvLump>(caller.engine.get(), nullptr, 0));
      body.AddLump(lumps.back().get());
      for (int v = 0; v < nbVolumes; ++v) {
        volumes.push_back(std::make_unique<KelM2TuvVolume>(caller.engine.get(), nullptr, 0));
        lumps.back()->AddVolume(volumes.back().get());
      }
    }
    const int before = caller.cube.factory->GetObjectCount();
    KelBody* result = caller.engine->MakeTransfer(&body);

    KelBody* working = caller.engine->GetWorkingBody();
    ASSERT_NE(working, nullptr) << c.name;
    EXPECT_EQ(working->GetNbDomains(), c.placedLumps) << c.name;
    // The result is the body of the placed lumps, none without them.
    EXPECT_EQ(result ? result->GetNbDomains() : 0, c.placedLumps) << c.name;
    EXPECT_EQ(result != nullptr, c.placedLumps > 0) << c.name;
    // A lump, volume or shell that is not placed leaves the factory: what stays is the
    // working body, the result and the lumps placed in both.
    EXPECT_EQ(caller.cube.factory->GetObjectCount(), before + 1 + (result ? 1 : 0) + c.placedLumps) << c.name;
    EXPECT_EQ(Has(capture.err, " : error : wrong input M2Tuv model : mface MFA"), c.sharedFaceLines) << c.name;
    EXPECT_EQ(Has(capture.err, " is shared by 2 mlumps"), c.sharedFaceLines) << c.name;
    EXPECT_EQ(Has(capture.err, " : error : wrong input modelization cannot be corrected by M2Tuv software"),
              c.sharedFaceLines)
        << c.name;
    EXPECT_EQ(caller.engine->MustCheckShellOKClosureInVolume(-1), c.sharedFaceLines ? 1 : 0) << c.name;
    EXPECT_EQ(caller.engine->MustCheckShellKODontShareFace(-1), c.sharedFaceLines ? 1 : 0) << c.name;
  }
}

}  // namespace
