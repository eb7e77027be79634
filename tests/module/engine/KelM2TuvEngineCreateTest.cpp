/*
 * Creates engines with and without factory, top data and objects, and checks what they answer,
 * trace, share and release. KelM2TuvCreateEngine takes the factory, two tolerances and the
 * caller's top data; the tests then read the values back, run transfers that must be refused or do
 * nothing, and delete the engine to see what it gives back. The switch table and the engine count
 * belong to the process and not to an engine, so several expectations depend on which engines were
 * made before. CallerTopData supplies the configuration that engines with top data need.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelExtTopMEngineOperator.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelRef.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvVars.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Relative to the expected value b, with an absolute floor of 1e-15 so that a b of zero still has
// a margin. For b = 5 the allowed difference is 6e-15.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-15 * (1.0 + std::fabs(b)); }

// The caller's top data of an engine: a configuration and nothing else.
struct CallerTopData {
  // Declared before topData, whose initializer uses it; members are initialized in the order of
  // their declaration.
  KelSoftwareConfiguration* configuration = new KelSoftwareConfiguration();
  KelTopData topData{configuration};
  // Gives back the reference held since the creation. The body of a destructor runs before its
  // members are destroyed, so topData goes after this release.
  ~CallerTopData() { configuration->Release(); }
};

// The cases differ in where the Tuv tolerances come from; the second half of the loop loads the
// engine with objects, errors and a warning before deleting it.
TEST(KelM2TuvEngineCreate, AnswersItsTolerancesAndTheFactorysAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    double factoryResolution;  // no factory when 0
    double resolution, confusion;
    // With a factory, both Tuv tolerances are the factory's resolution; without one they are the
    // resolution and the confusion given. So a confusion of 5e-2 gives a tolCVTuv of 1e-3 in the
    // first case and of 5e-2 in the last. The deformation of FactoryCoarser is max(1e-2, 2e-3) =
    // 1e-2.
    double tolPTTuv, tolCVTuv, deformation;
  };
  const Case cases[] = {
      {"WithFactory", 1e-3, 2e-3, 5e-2, 1e-3, 1e-3, 2e-3},
      // The deformation is the larger of the two resolutions.
      {"FactoryCoarser", 1e-2, 2e-3, 5e-2, 1e-2, 1e-2, 1e-2},
      {"NoFactory", 0.0, 2e-3, 5e-2, 2e-3, 5e-2, 2e-3},
  };
  for (const Case& c : cases) {
    // Adopt takes over the reference of the new factory, so it is released at the end of the case,
    // after the engine is deleted. Without a factory the reference is null and Get passes null on.
    auto factory = KelRef<KelGeoFactory>::Adopt(c.factoryResolution > 0 ? new KelGeoFactory(c.factoryResolution) : nullptr);
    CallerTopData caller;
    KelM2TuvEngine* engine = KelM2TuvCreateEngine(factory.Get(), c.resolution, c.confusion, nullptr, &caller.topData);
    ASSERT_NE(engine, nullptr) << c.name;
    EXPECT_TRUE(Near(engine->GetTolPTIN(), c.resolution)) << c.name;
    EXPECT_TRUE(Near(engine->GetTolPTIN2(), c.resolution * c.resolution)) << c.name;
    EXPECT_TRUE(Near(engine->GetTolCVIN(), c.confusion)) << c.name;
    EXPECT_TRUE(Near(engine->GetTolPTTuv(), c.tolPTTuv)) << c.name;
    EXPECT_TRUE(Near(engine->GetTolCVTuv(), c.tolCVTuv)) << c.name;
    // 5 in these cases, from a confusion of 5e-2.
    EXPECT_TRUE(Near(engine->GetMaxGapBearable(), 100 * c.confusion)) << c.name;
    EXPECT_TRUE(Near(engine->GetDeformation(), c.deformation)) << c.name;
    EXPECT_EQ(engine->GetSegmentation(), 0) << c.name;
    EXPECT_EQ(engine->GetExoticTopologyManagement(), 1) << c.name;
    EXPECT_EQ(engine->GetMaxGapRemoval(), 0.0) << c.name;
    EXPECT_EQ(engine->GetImplicitFactory(), factory.Get()) << c.name;
    EXPECT_FALSE(engine->IsOnSpecMPC()) << c.name;

    // What the engine holds when it goes: stored objects, failures with their errors (one
    // pair read but not emptied), a warning and the journal of its own top data.
    MakeBoundMObject(engine, KelMMMFaceType, KelM2TuvTypeMFA, 1);
    KelMMMObject* edge = MakeBoundMObject(engine, KelMMMEdgeType, KelM2TuvTypeMED, 2);
    auto* error = new KelM2TuvInternalError("MiscErrorERR_300", "KelM2TuvCatalogError");
    error->AddRef();  // the test's own, to see what the engine gives back
    engine->AddUnsuccessfullObject(edge->GetM2Tuv(), error);
    KelListPtrKelError* errors = nullptr;
    engine->GetUnsuccessfullObjectsLocal(errors);
    KelM2TuvInputWarning* warning = new KelM2TuvInputWarning("EmptyShellERR_2002");
    engine->AddWarning(edge->GetM2Tuv(), warning);
    EXPECT_NE(engine->GetEngineJournal(), nullptr) << c.name;
    delete engine;
    // The reference added above keeps the error alive past the engine, so its count can still be
    // read. A count of 1 means that the engine released what it held, including through the list
    // read with GetUnsuccessfullObjectsLocal.
    EXPECT_EQ(error->GetRefCount(), 1) << c.name;
    error->Release();
  }
}

TEST(KelM2TuvEngineCreate, TracesItsTolerances) {
  KelM2TuvTraceCapture capture;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1e-3));
  // The numbers are chosen to tell the lines apart: 0.01 squared is 0.0001, and both Tuv
  // tolerances must read the factory's 0.001, not the 0.01 and 0.25 passed here.
  KelM2TuvEngine* engine = KelM2TuvCreateEngine(factory.Get(), 0.01, 0.25, nullptr, nullptr);
  EXPECT_TRUE(Has(capture.out,
                  "KelM2TuvEngine : _tolptin = 0.010000\n"
                  "KelM2TuvEngine : _tolptin2 = 0.000100\n"
                  "KelM2TuvEngine : _tolcvin = 0.250000\n"
                  "KelM2TuvEngine : _tolpttuv = 0.001000\n"
                  "KelM2TuvEngine : _tolcvtuv = 0.001000\n"
                  "KelM2TuvEngine : error_production_mode : KelM2TuvThrowError\n"))
      << capture.out;
  EXPECT_TRUE(Has(capture.err, "____KelM2TuvEngine_Create : CountNbEngine 1\n")) << capture.err;
  delete engine;
  // The line of the deletion shows the same number as that of the creation, so the engine being
  // deleted is still counted in it.
  EXPECT_TRUE(Has(capture.err, "____KelM2TuvEngine_Delete : CountNbEngine 1\n")) << capture.err;
}

// Needs a process in which no engine has been deleted yet: the table is not made a second time,
// and the first assertion would then find none.
TEST(KelM2TuvEngineCreate, TheFirstEngineMakesTheSwitchTableAndLaterOnesResetTheComputedSwitches) {
  auto* first = new KelM2TuvEngine();
  ASSERT_NE(Get_KelM2TuvVars(), nullptr);
  for (const char* mode : {"KelM2TuvDXSplitSurf", "GeometryOnly", "LMFMigrateDone", "IGES143"}) first->SetMode(mode);
  // Checked while the first engine is the only one, so that the zeros below prove a reset and not
  // a mode that had no effect.
  ASSERT_EQ(KelM2TuvVars::KelM2TuvGeometryOnly, 1);
  ASSERT_EQ(KelM2TuvVars::KelM2TuvExoticManager, 1);

  KelM2TuvEngine second;
  EXPECT_EQ(KelM2TuvVars::KelM2TuvDXSplitSurf, 0);
  EXPECT_EQ(KelM2TuvVars::KelM2TuvExoticManager, 0);
  EXPECT_EQ(KelM2TuvVars::KelM2TuvGeometryOnly, 0);
  EXPECT_EQ(KelM2TuvVars::KelM2TuvLMFMigrateDoneValue, 0);
  EXPECT_EQ(KelM2TuvEngine::GetCountNbEngine(), 2);

  // The table goes with an engine and is not made again.
  delete first;
  // The second engine is still alive here, yet the table is gone. Code that runs after an engine
  // was deleted cannot count on a table, even with another engine at hand.
  EXPECT_EQ(Get_KelM2TuvVars(), nullptr);
  KelM2TuvEngine third;
  EXPECT_EQ(Get_KelM2TuvVars(), nullptr);
}

TEST(KelM2TuvEngineCreate, KeepsACopyOfTheCallersTopData) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory());
  KelSoftwareConfiguration* configuration = nullptr;
  KelM2TuvEngine* engine = nullptr;
  {
    // The caller's top data is a temporary of the engine's creation.
    CallerTopData caller;
    // Kept as a bare address for the comparisons below. The caller's own reference ends with the
    // block, so from then on the engine's copy has to keep the configuration alive.
    configuration = caller.configuration;
    engine = KelM2TuvCreateEngine(factory.Get(), 1e-3, 1e-2, nullptr, &caller.topData);
  }
  ASSERT_NE(engine->GetTopData(), nullptr);
  EXPECT_EQ(engine->GetSoftwareConfigurationMMM(), configuration);
  KelGevJournalList* journal = engine->GetEngineJournal();
  ASSERT_NE(journal, nullptr);
  // The same journal comes back on a second call, so entries from different callers end up in one
  // list.
  EXPECT_EQ(engine->GetEngineJournal(), journal);
  EXPECT_EQ(journal->GetSoftwareConfiguration(), configuration);
  delete engine;

  // Without top data there is no configuration either, and the journal request answers null
  // instead of making one.
  KelM2TuvEngine* bare = KelM2TuvCreateEngine(factory.Get(), 1e-3, 1e-2, nullptr, nullptr);
  EXPECT_EQ(bare->GetTopData(), nullptr);
  EXPECT_EQ(bare->GetSoftwareConfigurationMMM(), nullptr);
  EXPECT_EQ(bare->GetEngineJournal(), nullptr);
  delete bare;
}

TEST(KelM2TuvEngineCreate, ATransferWithoutFactoryOrTopDataIsAReadableError) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory());
  CallerTopData caller;
  // Each case leaves out one of the two and supplies the other, so the trace must name the right
  // one.
  const struct {
    const char* name;
    KelGeoFactory* factory;
    KelTopData* topData;
    const char* trace;
  } cases[] = {
      {"NoFactory", nullptr, &caller.topData, "KelM2TuvEngine::MakeTransfer : engine made without factory"},
      {"NoTopData", factory.Get(), nullptr, "KelM2TuvEngine::MakeTransfer : engine made without top data"},
  };
  for (const auto& c : cases) {
    KelM2TuvTraceCapture capture;
    KelM2TuvEngine* engine = KelM2TuvCreateEngine(c.factory, 1e-3, 1e-2, nullptr, c.topData);
    KelMMMObject* body = MakeBoundMObject(engine, KelMMMBodyType, KelM2TuvTypeMBO, 1);
    // Directly and as a host operator.
    engine->SetObjectT(body);
    // The plus sign turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the braced list of the loop needs a single one.
    for (auto transfer : {+[](KelM2TuvEngine* e, KelMMMObject* b) { e->MakeTransfer(b->GetM2Tuv()); },
                          +[](KelM2TuvEngine* e, KelMMMObject*) { e->Run(); }}) {
      // Drops the trace of the creation and of the direct transfer, so that the text found was
      // written by the call under test.
      capture.Clear();
      // The error is handed back here as a pointer rather than passing through the test; the Flush
      // below disposes of it once it has been read.
      KelError* error = GevTkCompatCtx([&] { transfer(engine, body); });
      ASSERT_NE(error, nullptr) << c.name;
      EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300") << c.name;
      EXPECT_TRUE(Has(capture.err, c.trace)) << c.name << capture.err;
      error->Flush();
    }
    delete engine;
  }
}

TEST(KelM2TuvEngineCreate, TheReplayOperatorRunsNothingWithoutObject) {
  KelM2TuvTraceCapture capture;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory());
  KelM2TuvEngine* engine = KelM2TuvCreateEngine(factory.Get(), 1e-3, 1e-2, nullptr, nullptr);
  auto* replayOperator = dynamic_cast<KelExtTopMEngineOperator*>(engine->RequireExtensible());
  ASSERT_NE(replayOperator, nullptr);
  EXPECT_EQ(replayOperator->GetEngine(), engine);
  EXPECT_STREQ(replayOperator->GetOperatorId(), "KelM2TuvEngineOperator");
  capture.Clear();
  // This engine has no top data, which a transfer would refuse with an error. Run answers 1 all
  // the same, because without an object it does not get as far as the transfer.
  EXPECT_EQ(engine->Run(), 1);
  EXPECT_EQ(engine->GetResult(), nullptr);
  EXPECT_TRUE(Has(capture.out, "No KelM2TuvEngine::MakeTransfer \n")) << capture.out;

  // An object without implementation is nothing to transfer either.
  KelM2TuvTestMObject lone(KelMMMBodyType);
  engine->SetObjectT(&lone);
  EXPECT_FALSE(replayOperator->IsFullyDefinedForInputAndOutputObjects());
  EXPECT_EQ(engine->Run(), 1);
  EXPECT_EQ(engine->GetResult(), nullptr);
  delete engine;
}

// Under "KelM2TuvHIDDENSEAM" the engine makes its hidden-seam manager with itself; otherwise
// on first use only, once. Each case runs in its own process, since the switch is read once.
class KelM2TuvEngineHiddenSeams : public ::testing::TestWithParam<bool> {};

TEST_P(KelM2TuvEngineHiddenSeams, TheManagerIsOwnedAndMadeOnce) {
  // Set before the creation, since the engine decides there whether to make the manager.
  if (GetParam()) setenv("KelM2TuvHIDDENSEAM", "1", 1);
  CallerTopData caller;
  KelM2TuvEngine* engine = KelM2TuvCreateEngine(nullptr, 1e-3, 1e-2, nullptr, &caller.topData);
  ASSERT_NE(engine, nullptr);
  // The plain getter answers null as long as there is no manager and does not make one; the call
  // on the next line does.
  EXPECT_EQ(engine->GetHiddenSeamManager() != nullptr, GetParam());
  KelM2TuvHiddenSeamManager* manager = engine->GetOrMakeHiddenSeamManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(engine->GetOrMakeHiddenSeamManager(), manager);
  EXPECT_EQ(manager->GetM2TuvObjectTp(), 31);
  EXPECT_EQ(manager->GetM2TuvObjectId(), 1);
  delete engine;  // the leak check sees the manager go with it
}

// Bool gives false and true: creation on first use, and creation together with the engine.
INSTANTIATE_TEST_SUITE_P(Switch, KelM2TuvEngineHiddenSeams, ::testing::Bool());

}  // namespace
