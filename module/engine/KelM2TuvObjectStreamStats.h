#pragma once
#include "KelM2TuvObjectStream.h"

// The migration statistic of a face: one line "<name>,<face>,MIG=1" on the main channel when
// the face reaches the last level, "...,MIG=0" as soon as it is no longer valid.
class KelM2TuvObjectStreamStats : public KelM2TuvObjectStream {
  KEL_DECLARE_CLASS(KelM2TuvObjectStreamStats)
 public:
  KelM2TuvObjectStreamStats(KelM2TuvEngine* engine, KelM2TuvObject* object, const std::vector<std::string>& names,
                            const std::vector<std::string>& destinations, int number);
  // One line per call at most: a face that fails at the last level is counted once, failed.
  void Output(const char* label, unsigned char flag) override;
};
