/*
 * Copies a file into a string through its stream buffer.
 */
#include "KelTestTextFile.h"

#include <fstream>
#include <sstream>

// Missing and empty files give the same result.
std::string KelTestReadTextFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}
