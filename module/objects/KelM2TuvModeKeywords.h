#pragma once
#include "KelUnicodeString.h"

// The mode keywords an engine was given, in the order in which each was first recorded, and
// the bookkeeping of its SetMode: assign the switch that a keyword sets, record the keyword.
class KelM2TuvModeKeywords {
 public:
  // Nothing for a null keyword; otherwise var = value, a trace line on the main channel, and
  // the keyword recorded unless it already is.
  void UpdateMode1(const char* keyword, const char* varName, int& var, int value);
  // The same, after a trace line with the value the switch had before.
  void UpdateMode2(const char* keyword, const char* varName, int& var, int value);

  int Count() const { return _keywords.Size(); }
  // 1-based.
  const KelUnicodeString& Get(int position) const { return _keywords[position]; }
  bool Has(const char* keyword) const { return _keywords.Locate(KelUnicodeString(keyword)) != 0; }

 private:
  KelListValKelUnicodeString _keywords;
};
