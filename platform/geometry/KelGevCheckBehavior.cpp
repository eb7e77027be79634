/*
 * Keeps one process-wide list of living behaviours: a constructor appends its object, a destructor
 * removes it, and the current value and filter are read from the last entry.
 */
#include "KelGevCheckBehavior.h"

#include <algorithm>

namespace {

// The living behaviours, oldest first.
std::vector<const KelGevCheckBehavior*>& Living() {
  static std::vector<const KelGevCheckBehavior*> living;
  return living;
}

}  // namespace

KelGevCheckBehavior::KelGevCheckBehavior(KelGevCheckDefinition value) : _value(value) { Living().push_back(this); }

KelGevCheckBehavior::~KelGevCheckBehavior() {
  auto& living = Living();
  // Removed by value, not popped: with A, B and C living, the end of B leaves C current.
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

void KelGevCheckBehavior::AddRule(int ruleId) {
  if (std::find(_rules.begin(), _rules.end(), ruleId) == _rules.end()) _rules.push_back(ruleId);
}

KelGevCheckDefinition KelGevCheckBehavior::GetCurrentBehavior() {
  return Living().empty() ? KelGevCheckDefault : Living().back()->_value;
}

const std::vector<int>* KelGevCheckBehavior::GetCurrentFilter() {
  return Living().empty() ? nullptr : &Living().back()->_rules;
}
