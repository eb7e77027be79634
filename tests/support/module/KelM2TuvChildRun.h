#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Values the module reads once, when it is loaded, can only be set before the process starts:
// the current test runs again in a child process started with the environment assignments
// ("NAME=value NAME2=value"). True when the child passed.
inline bool KelM2TuvRunThisTestWith(const std::string& assignments) {
  // A child whose assignments did not take would start children without end.
  if (std::getenv("KEL_TEST_CHILD")) {
    ADD_FAILURE() << "the child process did not take " << assignments;
    return false;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string command = "KEL_TEST_CHILD=1 " + assignments + " '" + ::testing::internal::GetArgvs()[0] + "' --gtest_filter='" +
                              info->test_suite_name() + "." + info->name() + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}
