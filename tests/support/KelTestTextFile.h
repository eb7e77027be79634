#pragma once
#include <string>

// The whole content of a text file, empty when it cannot be read: tests compare written
// debug files exactly.
std::string KelTestReadTextFile(const std::string& path);
