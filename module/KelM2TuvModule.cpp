#include "KelM2TuvModule.h"

#include "KelBridgeM2TuvImpl.h"
#include "KelFillDictionary.h"
#include "KelGetEnv.h"
#include "KelM2TuvStreamFactory.h"
#include "KelM2TuvStreamFactoryCreate.h"
#include "KelMathDebug.h"

// The module's shared library. Its classes live in the folders beside this file; loading it
// runs the initialisers below, in this order, and nothing else.

namespace {
// Deletes the bridge at the end of the process when the host's at-exit list has not done so
// first: whichever runs first finds the bridge, the other finds none.
struct BridgeHolderAtExit {
  ~BridgeHolderAtExit() { KelBridgeM2TuvImpl::BridgeM2TuvDeleteAtExit(); }
};
const BridgeHolderAtExit bridgeHolderAtExit;
}  // namespace

const char* const KelM2TuvModule::EngineOperatorTest = KelGetEnv("KelM2Tuv_EngineOperator_Test");
const KelString KelM2TuvModule::EngineOperatorId = "KelM2TuvEngineOperator";
const int KelM2TuvModule::ReplayKeyMFace = KelMathDebug::GetInt("KelM2Tuv_GevReplay_KeyMFace");
const int KelM2TuvModule::ReplayKeyMFaceVoisins = KelMathDebug::GetInt("KelM2Tuv_GevReplay_KeyMFace_Voisins");
const char* const KelM2TuvModule::CheckInput = KelGetEnv("KelM2TuvCheckInput");
const char* const KelM2TuvModule::CheckOutput = KelGetEnv("KelM2TuvCheckOutput");
const KelString KelM2TuvModule::LPCMergerId = "KelLPCMerger";
KelGeoOpTimer KelM2TuvModule::LPCMergerTimer("KelLPCMerger");
const bool KelM2TuvModule::FreezeEnd = KelGetEnv("KelM2TuvFreezeEnd") != nullptr;
const char* const KelM2TuvModule::CheckLoopActivate = KelGetEnv("KelM2Tuv_CheckLoop_Activate");
const int KelM2TuvModule::OptiForCurveMerger3 = KelMathDebug::GetInt("M2Tuv_GEO_OptiForCurveMerger3");
const char* const KelM2TuvModule::OldInternalContourDegen = KelGetEnv("KelM2TuvOldInternalContourDegen");
const char* const KelM2TuvModule::ResetFastBoxOnFilletBeforeFaceCreation =
    KelGetEnv("KelM2Tuv_ResetFastBoxOnFilletBeforeFaceCreation");
const char* const KelM2TuvModule::ExplicitCheckIntegrationNoNullArea =
    KelGetEnv("KelM2TuvTuv_ExplicitCheckIntegration_NoNullArea");
const bool KelM2TuvModule::PositionLoopDebug = KelGetEnv("KelPositionLoopDebug") != nullptr;
const char* const KelM2TuvModule::PositionLoopFile = KelGetEnv("KelPositionLoopFile");
const KelUnicodeString KelM2TuvModule::PositionLoopPrefix = KelGetEnv("KelPositionLoopPrefix");
const char* const KelM2TuvModule::PositionLoopStats = KelGetEnv("KelPositionLoopStats");
const KelString KelM2TuvModule::PositionLoopId = "KelPositionLoop";

// The module's registration table, which the host's object dictionary reads when it loads the
// module: a null entry, the registration functions, a closing null entry. The link editor
// bounds the section with __start_zmrom and __stop_zmrom, which the host looks up; they are
// referred to here so that the link editor defines them.
namespace {
__attribute__((section("zmrom"), used)) KelRegistrationFunction const registrationTable[] = {
    nullptr, &KelM2TuvStreamFactory::RegisterInDictionary, &KelM2TuvStreamFactoryCreate::RegisterInDictionary,
    nullptr};
}  // namespace
extern "C" const KelRegistrationFunction __start_zmrom[];
extern "C" const KelRegistrationFunction __stop_zmrom[];
namespace {
__attribute__((used)) const void* const registrationTableBounds[] = {__start_zmrom, __stop_zmrom};
}  // namespace

// Called by the M-model library, by this unmangled name, to install the module's bridge.
extern "C" __attribute__((visibility("default"))) void KelBridgeM2TuvINIT() { KelBridgeM2TuvImpl::Install(); }
