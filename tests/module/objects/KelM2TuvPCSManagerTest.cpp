/*
 * Drives the low-memory guard, KelM2TuvPCSManager::CheckMemory, with played memory figures and
 * compares the traces, the errors and the use of the probe block. Each scenario sets the switches
 * first, installs a PlayedMemory as the memory source, then calls the guard a given number of
 * times while both outputs are captured. Forcing by object type is tested apart, in a loop over
 * real objects, because it does not depend on state kept between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvMemorySource.h"
#include "KelM2TuvPCSManager.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"

// The guard reads its thresholds once per process and remembers the last share it reported:
// each scenario is a parameter of its own, so that it runs in a process of its own.
namespace {

constexpr int64_t Total = 10000000000LL;  // beyond 32 bits, so that the counts must be 64-bit

// Plays the used shares of a scenario, one per reading (the last one repeats), and a probe
// allocation that succeeds or fails.
class PlayedMemory : public KelM2TuvMemorySource {
 public:
  PlayedMemory(std::vector<int64_t> used, bool allocationFails) : _used(std::move(used)), _fails(allocationFails) {}
  KelM2TuvMemoryFigures Read() const override {
    KelM2TuvMemoryFigures figures;
    figures.total = Total;
    // With used shares 4000000000 and 4005242880, the first reading leaves 6000000000 available
    // and the later ones 5994757120. The list must hold at least one share, because size() - 1
    // would wrap on an empty one.
    figures.available = Total - _used[std::min(_reads++, _used.size() - 1)];
    return figures;
  }
  void* Allocate(size_t bytes) override {
    requested = bytes;
    // The block is one byte long whatever size is asked: the guard may compare and free the
    // pointer, but must not write through it.
    return _fails ? nullptr : &_block;
  }
  // Becomes true when the guard gives back the very pointer that Allocate returned, not merely
  // when it calls Free.
  void Free(void* block) override { freed = block == &_block; }

  size_t requested = 0;
  bool freed = false;

 private:
  std::vector<int64_t> _used;
  bool _fails;
  // Mutable because Read is const in the interface and still has to advance through the shares.
  mutable size_t _reads = 0;
  char _block = 0;
};

struct Scenario {
  const char* name;
  int mode;             // KelM2TuvLowMemory
  const char* forced;   // KelM2TuvForceMemoryKO
  int sizeMemory;       // KelM2TuvSizeMemory
  std::vector<int64_t> used;
  bool allocationFails;
  int calls;
  bool throws;          // the last call throws, the others return
  // The text of all calls of the scenario together, so a line repeated by a later call makes the
  // comparison fail.
  std::string out;
  std::string err;
  size_t requested;     // the probe's block, 0 when no probe runs
};

// The scenarios pass a null object, so an interrupt ends with this line on the normal output;
// kNotEnough goes to the error output, and only when memory was measured or probed, not when the
// error is forced.
const std::string kNoRegister = "Unable to obtain Interrupt Manager - M2Tuv Object is null.\n";
const std::string kNotEnough = "KelM2TuvPCSManager::IsMemoryAvailable() : Not enough memory available\n";

// The share is used / total in percent with six decimals: 9600000000 of 10000000000 gives
// 96.000000.
std::string RatioLine(const char* share, const char* free, const char* used) {
  return std::string("KelM2TuvPCSManager> max_memory_ratio=95  used_memory=") + share + "  free=" + free +
         "  used=" + used + "  total=10000000000  called_from UNKNOWN\n";
}

// A probe writes two such lines, one before and one after the allocation, closed by "[" and "]";
// the second shows a new reading, so its figures may differ.
std::string ProbeLine(const char* when, const char* size, const char* share, const char* free, const char* used,
                      const char* end) {
  return std::string("KelM2TuvPCSManager> ") + when + "  memory_block_size=" + size + "  used_memory=" + share +
         "  free=" + free + "  used=" + used + "  total=10000000000  called_from UNKNOWN " + end + "\n";
}

std::string Forced(const char* value) {
  return std::string("KelM2TuvPCSManager> KelM2TuvForceMemoryKO=") + value +
         "\nKelM2TuvPCSManager> Object type is  : FORCING LOW MEMORY ERROR from UNKNOWN\n";
}

// Mode 0 checks nothing, 1 compares the share with the maximum of 95, 2 probes with a block, 3
// obeys forcing alone. Moves are measured from the last share reported, not the last one read:
// after 40, 40.5 is silent, 41 is 1 away and reported, 40.2 is 0.8 from 41 and silent. The probe
// size counts units of 1048576 bytes and is held between 1 and 1024 of them: 5 asks for 5242880
// bytes, 1 << 20 is cut to 1073741824 and -3 is raised to 1048576.
const Scenario kScenarios[] = {
    {"OffWhateverTheForcing", 0, "ALL", 5, {9900000000}, false, 2, false, "", "", 0},
    {"ASteadyShareReportsOnce", 1, nullptr, 5, {4000000000}, false, 3, false,
     RatioLine("40.000000", "6000000000", "4000000000"), "", 0},
    {"EachMoveByTheStepReports", 1, nullptr, 5, {4000000000, 4050000000, 4100000000, 4020000000}, false, 4, false,
     RatioLine("40.000000", "6000000000", "4000000000") + RatioLine("41.000000", "5900000000", "4100000000"), "", 0},
    {"TheMaximumIsNotOver", 1, nullptr, 5, {9500000000}, false, 2, false,
     RatioLine("95.000000", "500000000", "9500000000"), "", 0},
    {"OverTheMaximumInterrupts", 1, nullptr, 5, {9600000000}, false, 1, true,
     RatioLine("96.000000", "400000000", "9600000000") + kNoRegister, kNotEnough, 0},
    {"ForcingAllInterruptsInAnyMode", 1, "ALL", 5, {4000000000}, false, 1, true, Forced("ALL") + kNoRegister, "", 0},
    {"ForcingAllWithoutATest", 3, "ALL", 5, {4000000000}, false, 1, true, Forced("ALL") + kNoRegister, "", 0},
    {"NoForcingWithoutATestPasses", 3, nullptr, 5, {9900000000}, false, 2, false, "", "", 0},
    {"ForcingFacesPassesAnUnknownObject", 3, "FAC", 5, {9900000000}, false, 1, false, "", "", 0},
    {"ForcingIsExactLowerCase", 3, "all", 5, {9900000000}, false, 1, false, "", "", 0},
    {"ForcingIsExactLonger", 3, "ALLX", 5, {9900000000}, false, 1, false, "", "", 0},
    {"TheProbeFindsItsBlock", 2, nullptr, 5, {4000000000, 4005242880}, false, 1, false,
     ProbeLine("before_malloc", "5242880", "40.000000", "6000000000", "4000000000", "[") +
         ProbeLine("after__malloc", "5242880", "40.052429", "5994757120", "4005242880", "]"),
     "", 5242880},
    {"TheProbeMissesItsBlock", 2, nullptr, 5, {4000000000}, true, 1, true,
     ProbeLine("before_malloc", "5242880", "40.000000", "6000000000", "4000000000", "[") +
         ProbeLine("after__malloc", "5242880", "40.000000", "6000000000", "4000000000", "]") + kNoRegister,
     kNotEnough, 5242880},
    {"AHugeProbeIsBounded", 2, nullptr, 1 << 20, {4000000000}, false, 1, false,
     ProbeLine("before_malloc", "1073741824", "40.000000", "6000000000", "4000000000", "[") +
         ProbeLine("after__malloc", "1073741824", "40.000000", "6000000000", "4000000000", "]"),
     "", 1073741824},
    {"ANegativeProbeIsBounded", 2, nullptr, -3, {4000000000}, false, 1, false,
     ProbeLine("before_malloc", "1048576", "40.000000", "6000000000", "4000000000", "[") +
         ProbeLine("after__malloc", "1048576", "40.000000", "6000000000", "4000000000", "]"),
     "", 1048576},
};

// GoogleTest finds this overload by the type's namespace and prints the name where it would
// otherwise dump the bytes of the parameter.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class KelM2TuvPCSManagerScenario : public testing::TestWithParam<Scenario> {};

TEST_P(KelM2TuvPCSManagerScenario, CheckMemory) {
  const Scenario& s = GetParam();
  // The switches must be in place before the first CheckMemory, since the guard keeps the
  // thresholds it reads then for the rest of the process.
  KelM2TuvVars::KelM2TuvLowMemory = s.mode;
  KelM2TuvVars::KelM2TuvForceMemoryKO = s.forced;
  KelM2TuvVars::KelM2TuvSizeMemory = s.sizeMemory;
  PlayedMemory memory(s.used, s.allocationFails);
  KelM2TuvPCSManager::SetMemorySource(&memory);
  KelM2TuvTraceCapture capture;

  for (int i = 1; i <= s.calls; ++i) {
    KelError* error = GevTkCompatCtx([] { KelM2TuvPCSManager::CheckMemory(nullptr); });
    // Before the last call, and in a scenario that does not throw, an error is a failure; it is
    // still flushed so that the next call starts without it.
    if (i < s.calls || !s.throws) {
      EXPECT_EQ(error, nullptr) << "call " << i;
      if (error) error->Flush();
      continue;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsA("KelM2TuvInternalError"));
    EXPECT_STREQ(error->GetMsgId(), "LowMemoryERR_310");
    EXPECT_STREQ(error->GetMsgCatalog(), "KelM2TuvCatalogError");
    EXPECT_EQ(error->GetLine(), 69);
    EXPECT_NE(std::string(error->GetFile()).find("KelM2TuvPCSManager"), std::string::npos);
    error->Flush();
  }
  EXPECT_EQ(capture.out, s.out);
  EXPECT_EQ(capture.err, s.err);
  EXPECT_EQ(memory.requested, s.requested);
  // A block is given back only if one was obtained: without a probe, or after a failed allocation,
  // Free must not receive it.
  EXPECT_EQ(memory.freed, s.requested != 0 && !s.allocationFails);
  // The guard holds a plain pointer to a local object, so it is detached before that object goes
  // out of scope.
  KelM2TuvPCSManager::SetMemorySource(nullptr);
}

// The generator puts the scenario's name into the test name, so names in the table must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, KelM2TuvPCSManagerScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// Forcing reads its switch at each call, so its cases share one process.
TEST(KelM2TuvPCSManager, ForcingChoosesTheObjectTypes) {
  struct Case {
    const char* forced;
    int type;
    bool interrupted;
  };
  const Case cases[] = {
      {"FAC", KelM2TuvTypeMFA, true},  {"FAC", KelM2TuvTypeMSH, false}, {"SHE", KelM2TuvTypeMSH, true},
      {"SHE", KelM2TuvTypeMFA, false}, {"SUR", KelM2TuvTypeMSU, true},  {"SUR", KelM2TuvTypeMLO, false},
      {"ALL", KelM2TuvTypeMLO, true},  {"fac", KelM2TuvTypeMFA, false}, {"FACE", KelM2TuvTypeMFA, false},
      {"", KelM2TuvTypeMFA, false},
  };
  // Mode 3 ignores the used share, so this test needs no memory source and an interrupt can only
  // come from the forcing.
  KelM2TuvVars::KelM2TuvLowMemory = 3;
  KelM2TuvTraceCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forced) + " on " + KelM2TuvObject::TraceNameChar(c.type));
    KelM2TuvVars::KelM2TuvForceMemoryKO = c.forced;
    KelM2TuvTestObject object(nullptr, c.type);
    // Drops the lines of the previous case; otherwise a case that passes silently would be
    // compared with the text of an earlier interrupt.
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] { KelM2TuvPCSManager::CheckMemory(&object); });
    EXPECT_EQ(error != nullptr, c.interrupted);
    if (!c.interrupted) {
      EXPECT_EQ(capture.out, "");
    }
    if (error) {
      EXPECT_STREQ(error->GetMsgId(), "LowMemoryERR_310");
      error->Flush();
    }
  }

  // A face without engine: the forcing lines, then why it is not registered.
  KelM2TuvVars::KelM2TuvForceMemoryKO = "FAC";
  KelM2TuvTestObject face(nullptr, KelM2TuvTypeMFA);
  capture.Clear();
  KelError* error = GevTkCompatCtx([&] { KelM2TuvPCSManager::CheckMemory(&face); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_EQ(capture.out,
            "KelM2TuvPCSManager> KelM2TuvForceMemoryKO=FAC\n"
            "KelM2TuvPCSManager> Object type is MFACE : FORCING LOW MEMORY ERROR from MFA\n"
            "Unable to obtain Interrupt Manager - M2Tuv Engine from object is null.\n");
  EXPECT_EQ(capture.err, "");
}

}  // namespace
