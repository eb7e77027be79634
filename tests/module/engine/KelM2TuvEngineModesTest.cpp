/*
 * Checks how mode keywords given to an engine change the process-wide switches, the engine's own
 * state and its list of recorded modes. The table-driven test makes an engine, sets the starting
 * switches, feeds the keywords in order, then compares the recorded modes and runs the row's own
 * check. Single tests after it cover the exact traces of an assignment, an answer shared between
 * engines, and the migration of stored faces when there are none. Switches are set after the
 * engine exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvVars.h"

namespace {

using Vars = KelM2TuvVars;

std::vector<std::string> Modes(const KelM2TuvEngine& engine) {
  KelListValKelUnicodeString list;
  // The list starts with a stale entry, so the comparisons hold only if GetModes empties what it
  // is given before filling it.
  list.Append(KelUnicodeString("left over"));
  engine.GetModes(list);
  std::vector<std::string> modes;
  // The list counts from 1, hence the inclusive upper bound.
  for (int i = 1; i <= list.Size(); ++i) modes.push_back(list[i].Str());
  return modes;
}

// Switches are process-wide: one process per row.
struct ModeCase {
  const char* name;
  std::function<void()> switches;  // set after the engine is made
  std::vector<const char*> keywords;
  std::vector<std::string> modes;
  std::function<void(const KelM2TuvEngine&)> check;
};

// GoogleTest finds this by argument lookup and prints the row's name when a case is listed or
// fails, instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class KelM2TuvEngineMode : public testing::TestWithParam<ModeCase> {};

TEST_P(KelM2TuvEngineMode, SetsItsSwitchesAndRecordsItsMode) {
  const ModeCase& c = GetParam();
  KelM2TuvEngine engine;
  // A row with nullptr here leaves an empty std::function, and calling that would throw.
  if (c.switches) c.switches();
  for (const char* keyword : c.keywords) engine.SetMode(keyword);
  EXPECT_EQ(Modes(engine), c.modes);
  c.check(engine);
}

// Modes are expected in the order they were first recorded, without repeats: four alternating
// keywords in the first row leave one entry. In the switches, -1 stands for undecided.
// COMPUTE_INTCURVES shows the effect: switch values 0, 3 and -1 give engine values 1, 3 and 0.
const ModeCase ModeCases[] = {
    {"ResetGeometryOnlyRecordsGeometryOnlyOnce", nullptr, {"GeometryOnly", "ResetGeometryOnly", "GeometryOnly", "ResetGeometryOnly"},
     {"GeometryOnly"}, [](const KelM2TuvEngine&) { EXPECT_EQ(Vars::KelM2TuvGeometryOnly, 0); }},
    {"UnderTheUGManagerAnyKeywordIsIGES143", [] { Vars::KelM2TuvExoticManagerUG = 1; }, {"GeometryOnly"}, {"IGES143"},
     [](const KelM2TuvEngine&) {
       EXPECT_EQ(Vars::KelM2TuvExoticManager, 1);
       // The keyword sent was GeometryOnly, yet its switch stays 0: it is replaced by IGES143, not
       // handled in addition to it.
       EXPECT_EQ(Vars::KelM2TuvGeometryOnly, 0);
     }},
    {"IGES143WithoutThe143ManagerDoesNothing", [] { Vars::KelM2TuvExoticManager143 = 0; }, {"IGES143"}, {},
     [](const KelM2TuvEngine&) { EXPECT_EQ(Vars::KelM2TuvExoticManager, 0); }},
    {"ParasolidLetsUndecidedSwitchesOff",
     [] { Vars::KelM2TuvCONFCRVGevTOL = -1; Vars::KelM2TuvPCMBEST = 0; Vars::KelM2TuvNONMAN = -1; },
     {"XCAD_VANTIX_PARASOLID"}, {"XCAD_VANTIX_PARASOLID"},
     [](const KelM2TuvEngine& engine) {
       EXPECT_EQ(engine.IsParasolidMode(), 1);
       // The two switches that started at -1 end at 0, while KelM2TuvPCMBEST, which started
       // decided at 0, is turned on. The next row swaps the starting values of the first two.
       EXPECT_EQ(Vars::KelM2TuvCONFCRVGevTOL, 0);
       EXPECT_EQ(Vars::KelM2TuvPCMBEST, 1);
       EXPECT_EQ(Vars::KelM2TuvNONMAN, 0);
     }},
    {"ParasolidSetsDecidedSwitches",
     [] { Vars::KelM2TuvCONFCRVGevTOL = 0; Vars::KelM2TuvPCMBEST = -1; Vars::KelM2TuvNONMAN = 3; },
     {"XCAD_VANTIX_PARASOLID"}, {"XCAD_VANTIX_PARASOLID"},
     [](const KelM2TuvEngine&) {
       EXPECT_EQ(Vars::KelM2TuvCONFCRVGevTOL, 1);
       EXPECT_EQ(Vars::KelM2TuvPCMBEST, 0);
       // A value already decided is kept as it is, here 3, not reduced to 1.
       EXPECT_EQ(Vars::KelM2TuvNONMAN, 3);
     }},
    {"IntersectionCurvesAtLeastOne", [] { Vars::KelM2TuvCMCCIC = 0; }, {"COMPUTE_INTCURVES"}, {"COMPUTE_INTCURVES"},
     [](const KelM2TuvEngine& engine) { EXPECT_EQ(engine.Get_Transfo_CMCCIC_ENG(), 1); }},
    {"IntersectionCurvesOfTheSwitch", [] { Vars::KelM2TuvCMCCIC = 3; }, {"COMPUTE_INTCURVES"}, {"COMPUTE_INTCURVES"},
     [](const KelM2TuvEngine& engine) { EXPECT_EQ(engine.Get_Transfo_CMCCIC_ENG(), 3); }},
    {"IntersectionCurvesUndecided", [] { Vars::KelM2TuvCMCCIC = -1; }, {"COMPUTE_INTCURVES"}, {"COMPUTE_INTCURVES"},
     [](const KelM2TuvEngine& engine) { EXPECT_EQ(engine.Get_Transfo_CMCCIC_ENG(), 0); }},
    // An undecided edge-curve switch is settled off by the first mode, whatever it is.
    {"UndecidedEdgeCurvesThenImported", [] { Vars::KelMMMCEC = -1; }, {"LMFMigrateDone", "IMPORT_EDGECURVES"},
     {"LMFMigrateDone", "IMPORT_EDGECURVES"},
     [](const KelM2TuvEngine& engine) {
       // LMFMigrateDone comes first and settles the switch from -1 to 0; the import keyword must
       // still be able to raise it to 1 afterwards.
       EXPECT_EQ(Vars::KelMMMCEC, 1);
       EXPECT_EQ(engine.Is_Import_CEC_int(), 1);
       EXPECT_EQ(Vars::KelM2TuvLMFMigrateDoneValue, 1);
     }},
    {"UndecidedEdgeCurves", [] { Vars::KelMMMCEC = -1; }, {"NoSuchMode"}, {"IMPORT_EDGECURVES"},
     [](const KelM2TuvEngine& engine) {
       // An unknown keyword is not recorded itself, but it still settles the switch, and that
       // leaves IMPORT_EDGECURVES in the list although the import ends up off.
       EXPECT_EQ(Vars::KelMMMCEC, 0);
       EXPECT_EQ(engine.Is_Import_CEC_int(), 0);
     }},
    {"WireGapsAndUnstream", nullptr,
     {"CheckWiresInternalGap", "NoCheckWiresInternalGap", "LMFMigrateNotDone", "KelM2TuvUnstream", "KelM2TuvDXSplitSurf", nullptr},
     {"CheckWiresInternalGap", "NoCheckWiresInternalGap", "LMFMigrateDone", "KelM2TuvUnstream", "KelM2TuvDXSplitSurf"},
     [](const KelM2TuvEngine&) {
       // The later keyword of each pair wins. Six entries give five modes because the closing
       // nullptr records nothing, and LMFMigrateNotDone is recorded under the name LMFMigrateDone
       // with its value at 0.
       EXPECT_EQ(Vars::KelM2TuvCheckWiresInternalGap, 0);
       EXPECT_EQ(Vars::KelM2TuvLMFMigrateDoneValue, 0);
       EXPECT_EQ(Vars::KelM2TuvUnstream, 1);
       EXPECT_EQ(Vars::KelM2TuvDXSplitSurf, 1);
     }},
    {"ImportPim", nullptr, {"KelM2TuvModeImportPim"}, {"KelM2TuvModeImportPim"},
     [](const KelM2TuvEngine& engine) {
       EXPECT_EQ(engine.IsPimImport(), 1);
       EXPECT_TRUE(engine.IsOnSpecMPC());
       EXPECT_EQ(KelM2TuvEngine::GetPimImportValue(), 1);
     }},
};

// The third argument names each case after its row, so row names must be unique and hold only
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Keywords, KelM2TuvEngineMode, testing::ValuesIn(ModeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(KelM2TuvEngineModes, AssignmentsAreTracedWithTheValueBefore) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  Vars::KelM2TuvCMCCIC = 0;
  // Drops whatever was traced while the engine was made, since the output is compared as a whole
  // below.
  capture.Clear();
  engine.SetMode("COMPUTE_INTCURVES");
  engine.SetMode("COMPUTE_INTCURVES");
  // The second call finds the value 1 left by the first, assigns it again and reports the mode as
  // already activated.
  EXPECT_EQ(capture.out,
            "MODEMMM : KelM2TuvEngine::UpdateMode2 : mode      COMPUTE_INTCURVES : before : "
            "_field_Transfo_CMCCIC_ENG = 0\n"
            "MODEMMM : KelM2TuvEngine::UpdateMode1 : mode      COMPUTE_INTCURVES : assign : "
            "_field_Transfo_CMCCIC_ENG = 1 : add_mode      COMPUTE_INTCURVES : mode_activated\n"
            "MODEMMM : KelM2TuvEngine::UpdateMode2 : mode      COMPUTE_INTCURVES : before : "
            "_field_Transfo_CMCCIC_ENG = 1\n"
            "MODEMMM : KelM2TuvEngine::UpdateMode1 : mode      COMPUTE_INTCURVES : assign : "
            "_field_Transfo_CMCCIC_ENG = 1 : add_mode      COMPUTE_INTCURVES : (already_activated)\n");
  EXPECT_NE(capture.err.find("KelM2TuvEngine::SetMode(COMPUTE_INTCURVES) : _modeCIC_ : KelM2TuvCMCCIC 0 : "
                             "Transfo_CMCCIC_ENG 1 : Transfo_CMCCIC_CMG 1\nKelM2TuvEngine::SetMode : COMPUTE_INTCURVES : 1\n"),
            std::string::npos)
      << capture.err;
  // The mode is also handed on to the cell manager, which must hold the same value as the engine.
  EXPECT_EQ(engine.GetCellManager()->GetModeCIC(), 1);
}

TEST(KelM2TuvEngineModes, ThePimAnswerIsTheFirstEngines) {
  KelM2TuvEngine pim;
  pim.SetMode("KelM2TuvModeImportPim");
  EXPECT_EQ(pim.IsPimImport(), 1);
  // This engine never receives the keyword, so its answer of 1 can only come from state shared
  // beyond one engine.
  KelM2TuvEngine other;
  EXPECT_EQ(other.IsPimImport(), 1);
}

}  // namespace

namespace {

// The migration of the stored faces on an engine without faces makes no shell and still
// records its mode.
TEST(KelM2TuvEngineModes, LMFMigrateDoneWithoutFacesStillRecordsItsMode) {
  KelM2TuvEngine engine;
  engine.LMFMigrateDone();
  EXPECT_EQ(Modes(engine), (std::vector<std::string>{"LMFMigrateDone"}));
  EXPECT_EQ(Vars::KelM2TuvLMFMigrateDoneValue, 1);
  // With no shell made, a null shell must not be taken for an internal one.
  EXPECT_FALSE(engine.IsMShellForInternalPurpose(nullptr));
}

}  // namespace
