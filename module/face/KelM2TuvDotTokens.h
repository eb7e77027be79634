#pragma once
#include <string>
#include <vector>

// The tokens of a switch text between its dots ("a.b" gives "a" and "b"; an empty text gives
// one empty token).
inline std::vector<std::string> SplitAtDots(const char* text) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char* c = text; c && *c; ++c) {
    if (*c == '.') {
      tokens.push_back(current);
      current.clear();
    } else {
      current += *c;
    }
  }
  tokens.push_back(current);
  return tokens;
}
