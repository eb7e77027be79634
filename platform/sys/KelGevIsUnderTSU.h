#pragma once
#include <string>

// The host's test environment: a test harness that runs the modeler under a test framework
// names the framework, the test and a path where the test's outputs go. Outside such a run
// every answer is empty. The harness sets them through the environment, read at each call:
//   KEL_TSU_OUTPUT     the output path (a path prefix chosen by the harness, not by a user)
//   KEL_TSU_FRAMEWORK  the framework's name
//   KEL_TSU_NAME       the test's name
class KelGevIsUnderTSU {
 public:
  static constexpr const char* OutputVariable = "KEL_TSU_OUTPUT";
  static constexpr const char* FrameworkVariable = "KEL_TSU_FRAMEWORK";
  static constexpr const char* NameVariable = "KEL_TSU_NAME";

  static std::string GetOutput();
  static std::string GetFwName();
  static std::string GetTSUName();
};
