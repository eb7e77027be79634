#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KelM2TuvEngineReports.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelLump.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvModule.h"
#include "KelRef.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelGeoFactory.h"
#include "KelM2TuvBodyModel.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelTopExport.h"

namespace {

// An object whose migration is what the test asks, noting the bodies it was given.
class MigrationProbe : public KelM2TuvMigrObject {
 public:
  MigrationProbe(KelM2TuvEngine* engine, std::function<void(KelBody*)> migrate)
      : KelM2TuvMigrObject(engine, nullptr, KelM2TuvTypeMBO, 0), _migrate(std::move(migrate)) {}
  void Migrate(KelBody* target) override {
    targets.push_back(target);
    workings.push_back(GetEngine()->GetWorkingBody());
    targetTags.push_back(target->GetPersistentTag());
    targetActive.push_back(target->IsActive());
    _migrate(target);
  }
  std::vector<KelBody*> targets, workings;
  std::vector<unsigned int> targetTags;
  std::vector<bool> targetActive;

 private:
  std::function<void(KelBody*)> _migrate;
};

TEST(KelM2TuvEngineMakeTransfer, EachCallMakesItsOwnTargetBesideTheOneWorkingBodyAndDropsItWhenEmpty) {
  KelM2TuvCubeBench caller;
  const int before = caller.cube.factory->GetObjectCount();
  int count = -1;
  EXPECT_EQ(caller.engine->GetDegenStatusT(count), nullptr);
  MigrationProbe probe(caller.engine.get(), [](KelBody*) {});
  EXPECT_EQ(caller.engine->MakeTransfer(&probe), nullptr);
  EXPECT_EQ(caller.engine->MakeTransfer(&probe), nullptr);

  ASSERT_EQ(probe.targets.size(), 2u);
  ASSERT_NE(probe.workings[0], nullptr);
  EXPECT_EQ(probe.workings[0], probe.workings[1]);
  EXPECT_EQ(caller.engine->GetWorkingBody(), probe.workings[0]);
  EXPECT_NE(probe.targetTags[0], probe.targetTags[1]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(probe.targets[i], probe.workings[0]);
    EXPECT_FALSE(probe.targetActive[i]);
    // Nothing was migrated: the target body left the factory.
    EXPECT_EQ(caller.cube.factory->FindObjectFromTag(probe.targetTags[i]), nullptr);
  }
  EXPECT_EQ(caller.cube.factory->GetObjectCount(), before + 1);
  EXPECT_EQ(caller.engine->GetTargetBody(), nullptr);

  // The contour statuses counted as degenerate, made by the first call.
  const int* degenerate = caller.engine->GetDegenStatusT(count);
  ASSERT_NE(degenerate, nullptr);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::vector<int>(degenerate, degenerate + count), (std::vector<int>{1, 2, 3, 10}));
  KelM2TuvMigrObject* current = &probe;
  caller.engine->Get__current_MOB_MakeTansfer__nmaketransfer(current, count);
  EXPECT_EQ(current, nullptr);
  EXPECT_EQ(count, 2);
}

TEST(KelM2TuvEngineMakeTransfer, TwoTransfersOnOneEngineGiveTwoBodiesBesideOneWorkingBody) {
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel first(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
  KelM2TuvBodyModel second(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
  KelBody* results[] = {bench.engine->MakeTransfer(&first.body), bench.engine->MakeTransfer(&second.body)};
  ASSERT_NE(results[0], nullptr);
  ASSERT_NE(results[1], nullptr);
  EXPECT_NE(results[0], results[1]);
  for (KelBody* result : results) {
    EXPECT_EQ(result->GetNbDomains(), 1);
    EXPECT_EQ(result->GetContainer(), bench.cube.factory);
    KelTopExport exported(result);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  }
  // The working body holds the lumps of both transfers.
  KelBody* working = bench.engine->GetWorkingBody();
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(working->GetNbDomains(), 2);
  EXPECT_EQ(working->GetDomain(1), results[0]->GetDomain(1));
  EXPECT_EQ(working->GetDomain(2), results[1]->GetDomain(1));
}

// A body chosen for the body checks is also diagnosed for fat edges under traces; an empty
// selection selects every object, as for the shell's faces.
TEST(KelM2TuvEngineMakeTransfer, ABodyChosenForTheChecksIsDiagnosedForFatEdgesAndAnEmptySelectionKeepsAll) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2TuvCheckBodyCells = "0";
  KelM2TuvVars::KelM2TuvSELKEY = "";
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
  KelM2TuvTraceCapture capture;
  KelBody* result = bench.engine->MakeTransfer(&model.body);
  ASSERT_NE(result, nullptr);
  EXPECT_NE(capture.out.find("MultipleCheckBodyCells_RESUME ["), std::string::npos);
  EXPECT_NE(capture.out.find("DetectBodyFatGevCells : "), std::string::npos);
  EXPECT_NE(capture.out.find("__FATEDGE__NON__0"), std::string::npos);
}

// With a hidden-seam manager that holds no record, marking the seams leaves the body as it is.
TEST(KelM2TuvEngineMakeTransfer, AHiddenSeamManagerWithoutRecordsKeepsTheBody) {
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
  ASSERT_NE(bench.engine->GetOrMakeHiddenSeamManager(), nullptr);
  KelBody* result = bench.engine->MakeTransfer(&model.body);
  ASSERT_NE(result, nullptr);
  KelTopExport exported(result);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

// A volume bounded by an open shell makes a body the completion refuses: with no object to
// give a second chance, the body is reported with the completion's error and nothing is
// returned.
TEST(KelM2TuvEngineMakeTransfer, ACompletionFailureWithoutSecondChanceReportsTheObjectAndDropsTheBody) {
  KelM2TuvCubeBench bench;
  KelM2TuvCubeFaces faces(bench);
  KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4}}}});
  const int before = bench.cube.factory->GetObjectCount();
  EXPECT_EQ(bench.engine->MakeTransfer(&model.body), nullptr);
  EXPECT_EQ(bench.engine->GetTargetBody(), nullptr);
  const KelM2TuvEngineReports reports(*bench.engine);
  ASSERT_EQ(reports.unsuccessful.size(), 1u);
  EXPECT_EQ(reports.unsuccessful[0].object, &model.body);
  ASSERT_NE(reports.unsuccessful[0].error, nullptr);
  // What stays is the working body with the lump, volume and shell placed in it.
  EXPECT_EQ(bench.cube.factory->GetObjectCount(), before + 4);
}

TEST(KelM2TuvEngineMakeTransfer, AMigrationThatThrowsLeavesNoBodyAndIsReportedWithItsError) {
  KelM2TuvCubeBench caller;
  const int before = caller.cube.factory->GetObjectCount();
  MigrationProbe probe(caller.engine.get(), [](KelBody* target) {
    target->AddDomain(target->CreateLump(), 3);
    KelM2TuvThrowError_InternalErrorMiscError("probe : migration broke off");
  });
  KelError* error = GevTkCompatCtx([&] { caller.engine->MakeTransfer(&probe); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");

  ASSERT_EQ(probe.targets.size(), 1u);
  EXPECT_EQ(caller.cube.factory->FindObjectFromTag(probe.targetTags[0]), nullptr);
  EXPECT_EQ(caller.engine->GetTargetBody(), nullptr);
  // The working body stays; the target body and the lump it held are gone.
  EXPECT_EQ(caller.cube.factory->GetObjectCount(), before + 1);

  const KelM2TuvEngineReports reports(*caller.engine);
  ASSERT_EQ(reports.unsuccessful.size(), 1u);
  EXPECT_EQ(reports.unsuccessful[0].object, &probe);
  EXPECT_EQ(reports.unsuccessful[0].error, error);
  error->Flush();
}

}  // namespace

// The engine's reference on each transferred body goes with the engine, whether it freezes
// the body then or, with "KelM2TuvFreezeEnd", leaves the freeze to each transfer. The switch
// is read once, when the module is loaded, for both: the case with the switch runs in a
// process of its own started with it.
class KelM2TuvEngineDeletion : public ::testing::TestWithParam<bool> {};

TEST_P(KelM2TuvEngineDeletion, LetsGoOfTheTransferredBodies) {
  const bool freezeEnd = GetParam();
  if (freezeEnd != KelM2TuvModule::FreezeEnd) {
    ASSERT_TRUE(freezeEnd);
    const std::string command = "KelM2TuvFreezeEnd=1 '" + ::testing::internal::GetArgvs()[0] +
                                "' --gtest_filter=FreezeEndSwitch/KelM2TuvEngineDeletion.LetsGoOfTheTransferredBodies/1"
                                " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return;
  }
  KelM2TuvCubeBench bench;
  KelRef<KelBody> result;
  {
    KelM2TuvCubeFaces faces(bench);
    KelM2TuvBodyModel model(bench.engine.get(), faces, {{{{0, 1, 2, 3, 4, 5}}}});
    result = KelRef<KelBody>(bench.engine->MakeTransfer(&model.body));
  }
  ASSERT_NE(result.Get(), nullptr);
  const int held = result->GetRefCount();
  // With the switch, the transfer froze its own body.
  EXPECT_EQ(result->IsFrozen(), freezeEnd);
  bench.engine.reset();
  EXPECT_EQ(result->GetRefCount(), held - 1);
  EXPECT_TRUE(result->IsFrozen());
}

INSTANTIATE_TEST_SUITE_P(FreezeEndSwitch, KelM2TuvEngineDeletion, ::testing::Bool());
