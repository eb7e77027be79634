#pragma once
#include "KelGevCheckBehavior.h"

// The module's check behaviour: a host behaviour imposed from its construction to its
// destruction, to which the module adds the cleaner rules its checks want.
class KelM2TuvCheckBehavior : public KelGevCheckBehavior {
 public:
  explicit KelM2TuvCheckBehavior(KelGevCheckDefinition value) : KelGevCheckBehavior(value) {}
  ~KelM2TuvCheckBehavior() override;

  // A rule added twice is kept once.
  void AddGevCleanerRule(int ruleId) { AddRule(ruleId); }
};
