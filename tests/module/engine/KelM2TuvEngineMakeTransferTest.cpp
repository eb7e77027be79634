#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../objects/KelM2TuvTestObjects.h"
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelLump.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineTestBench.h"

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
  EXPECT_EQ(caller.cube.factory->GetObjectCount(), before + 2);

  KelListPtrKelError* errors = nullptr;
  KelM2TuvObjects* objects = caller.engine->GetUnsuccessfullObjectsLocal(errors);
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->Size(), 1);
  EXPECT_EQ((*objects)[1], &probe);
  EXPECT_EQ((*errors)[1], error);
  error->Flush();
}

}  // namespace
