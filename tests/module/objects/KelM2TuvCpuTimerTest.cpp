/*
 * Exercises the phase timer by sequences of Start and Stop and by the text its Dump writes. The
 * tests cover three phases, 0 to 2, whose state follows from the order of the calls, and an
 * out-of-range phase number leaves all three unused. A dump needs an object set beforehand, and
 * its type, or the number of faces of a shell, decides whether a line comes out. The timers also
 * share a current-timer pointer, so a timer left alive would disturb the test that begins by
 * expecting none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "KelM2TuvCpuTimer.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

using State = KelM2TuvCpuTimer::PhaseState;

struct Op {
  bool start;
  int phase;
};

TEST(KelM2TuvCpuTimer, PhaseStates) {
  // The operations run in order on a fresh timer, and the states are compared after the last one.
  // A second Start without a Stop between, or a Stop without a Start, makes the phase incoherent,
  // and a later proper pair does not mend it.
  struct Case {
    const char* what;
    std::vector<Op> ops;
    State states[3];
  };
  const Case cases[] = {
      {"nothing used", {}, {State::Unused, State::Unused, State::Unused}},
      {"started and stopped", {{true, 0}, {false, 0}}, {State::Measured, State::Unused, State::Unused}},
      {"still running", {{true, 2}}, {State::Unused, State::Unused, State::Running}},
      {"twice measured", {{true, 1}, {false, 1}, {true, 1}, {false, 1}}, {State::Unused, State::Measured, State::Unused}},
      {"started twice", {{true, 0}, {true, 0}, {false, 0}}, {State::Incoherent, State::Unused, State::Unused}},
      {"stopped without start", {{false, 1}}, {State::Unused, State::Incoherent, State::Unused}},
      {"incoherent for good", {{true, 2}, {true, 2}, {false, 2}, {true, 2}, {false, 2}},
       {State::Unused, State::Unused, State::Incoherent}},
      {"phases out of range", {{true, 3}, {false, -1}, {true, 99}}, {State::Unused, State::Unused, State::Unused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelM2TuvCpuTimer timer;
    for (const Op& op : c.ops) op.start ? timer.Start(op.phase) : timer.Stop(op.phase);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(timer.GetState(i), c.states[i]) << "phase " << i;
  }
}

TEST(KelM2TuvCpuTimer, SecondsAreProcessorSeconds) {
  KelM2TuvCpuTimer timer;
  timer.Start(0);
  const clock_t begin = clock();
  // Volatile keeps the compiler from dropping the additions, so the loop really burns processor
  // time; a sleep would not advance clock().
  volatile double sink = 0.0;
  while (clock() - begin < CLOCKS_PER_SEC / 5) sink = sink + 1.0;
  timer.Stop(0);
  EXPECT_GE(timer.GetSeconds(0), 0.2);
  // The upper bound catches a result left in clock ticks: with a million ticks per second, 0.2 s
  // would read as 200000.
  EXPECT_LT(timer.GetSeconds(0), 10.0);
  EXPECT_NEAR(timer.GetSeconds(1), 0.0, 1e-12);
}

TEST(KelM2TuvCpuTimer, TheLatestTimerIsTheCurrentOneUntilItDies) {
  EXPECT_EQ(KelM2TuvCpuTimer::GetCurrentTimer(), nullptr);
  auto first = std::make_unique<KelM2TuvCpuTimer>();
  EXPECT_EQ(KelM2TuvCpuTimer::GetCurrentTimer(), first.get());
  auto second = std::make_unique<KelM2TuvCpuTimer>();
  EXPECT_EQ(KelM2TuvCpuTimer::GetCurrentTimer(), second.get());
  // The older timer's end leaves the current one alone.
  first.reset();
  EXPECT_EQ(KelM2TuvCpuTimer::GetCurrentTimer(), second.get());
  second.reset();
  EXPECT_EQ(KelM2TuvCpuTimer::GetCurrentTimer(), nullptr);
}

TEST(KelM2TuvCpuTimer, ATimerWithoutObjectDumpsNothing) {
  KelM2TuvTraceCapture capture;
  KelM2TuvCpuTimer timer;
  timer.SetObject(nullptr);
  timer.Start(0);
  timer.Stop(0);
  timer.Dump("label");
  EXPECT_EQ(capture.err, "");
  EXPECT_EQ(capture.out, "");
}

TEST(KelM2TuvCpuTimer, DumpsOneLinePerUsedPhaseOfALumpOrAVolume) {
  struct Case {
    const char* what;
    int type;
    const char* label;
    const char* lines;  // a pattern of the whole error text
  };
  // Digits, a point and exactly six decimals, since the measured time itself differs from run to
  // run.
  const char* seconds = "[0-9]+\\.[0-9]{6}";
  const std::string measured = std::string("CPU_M2Tuv_MakeTransfer : ") + seconds + "\n";
  const std::string incoherent = std::string("_incoherence_CPU_ : CPU_M2Tuv_creation_CEC : ") + seconds + "\n";
  // Phase 0 gives the measured line and phase 1 the incoherent one, each behind the label and the
  // type. The strings must outlive the cases, which keep only their c_str() pointers.
  const std::string lump = "L : MLU : " + measured + "L : MLU : " + incoherent;
  const std::string volume = "MVO : " + measured + "MVO : " + incoherent;
  const Case cases[] = {
      {"a lump, labelled", KelM2TuvTypeMLU, "L", lump.c_str()},
      {"a volume, without label", KelM2TuvTypeMVO, nullptr, volume.c_str()},
      {"a face is not timed", KelM2TuvTypeMFA, "L", ""},
      {"nor a body", KelM2TuvTypeMBO, "L", ""},
  };
  KelM2TuvTraceCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelM2TuvTestObject object(nullptr, c.type);
    KelM2TuvCpuTimer timer;
    timer.SetObject(&object);
    timer.Start(0);
    timer.Stop(0);
    // A Stop without Start makes phase 1 incoherent; phase 2 stays unused and adds no line.
    timer.Stop(1);
    capture.Clear();
    timer.Dump(c.label);
    // The match covers the whole text, so an empty pattern demands an empty dump.
    EXPECT_TRUE(std::regex_match(capture.err, std::regex(c.lines))) << capture.err;
    EXPECT_EQ(capture.out, "");
  }

  // Nothing while the error channel is silent.
  KelM2TuvTraceChannels::GetErrorTrace()->SetActive(0);
  KelM2TuvTestObject object(nullptr, KelM2TuvTypeMLU);
  KelM2TuvCpuTimer timer;
  timer.SetObject(&object);
  timer.Start(0);
  timer.Stop(0);
  capture.Clear();
  timer.Dump("L");
  EXPECT_EQ(capture.err, "");
}

TEST(KelM2TuvCpuTimer, OnlyShellsOfThreeFacesOrMoreAreTimed) {
  KelM2TuvTraceCapture capture;
  std::vector<std::unique_ptr<KelM2TuvFace>> faces;  // outlive the shell that lists them
  KelM2TuvShell shell(nullptr, nullptr, 0);
  // Indexed by the number of faces the shell holds at the dump: none, one or two give no line,
  // three and four give one.
  const int expectedLines[] = {0, 0, 0, 1, 1};
  for (int nbFaces = 0; nbFaces <= 4; ++nbFaces) {
    SCOPED_TRACE(nbFaces);
    KelM2TuvCpuTimer timer;
    timer.SetObject(&shell);
    timer.Start(0);
    timer.Stop(0);
    capture.Clear();
    timer.Dump(nullptr);
    EXPECT_EQ(std::count(capture.err.begin(), capture.err.end(), '\n'), expectedLines[nbFaces]) << capture.err;
    faces.push_back(std::make_unique<KelM2TuvFace>(nullptr, nullptr, 0));
    // Added after the check, so the pass for nbFaces sees exactly that many faces.
    shell.AddFace(faces.back().get(), 1);
  }
}

}  // namespace
