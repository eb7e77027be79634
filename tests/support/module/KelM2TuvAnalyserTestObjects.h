#pragma once
#include "KelM2TuvObjectAnalyser.h"

// An analyser whose evaluation answers what the test says, and counts nothing else.
class KelM2TuvTestAnalyser : public KelM2TuvObjectAnalyser {
 public:
  KelM2TuvTestAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysed, int status, int answer = 0, int level = 3)
      : KelM2TuvObjectAnalyser(engine, analysed, level, status), _answer(answer) {}
  int Evaluate() override { return _answer; }
  void DumpSubObjects() const override { OutStr("  sub\n"); }

 private:
  int _answer;
};
