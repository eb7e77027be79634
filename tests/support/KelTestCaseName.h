#pragma once
#include <cctype>
#include <string>

#include <gtest/gtest.h>

// The name of a case of a table whose rows carry a name: the row's name with every character
// that a test name cannot hold made '_'.
template <class Row>
std::string KelTestCaseName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
