/*
 * Keeps the living behaviours in one list shared by the whole process, and answers the current
 * value and filter from its last entry. Construction appends and destruction removes, with no
 * locking.
 */
#include "KelM2TuvCheckBehavior.h"

#include <algorithm>

namespace {

// The living behaviours, oldest first.
std::vector<const KelM2TuvCheckBehavior*>& Living() {
  static std::vector<const KelM2TuvCheckBehavior*> living;
  return living;
}

}  // namespace

KelM2TuvCheckBehavior::KelM2TuvCheckBehavior(KelGevCheckDefinition value) : _value(value) {
  Living().push_back(this);
}

KelM2TuvCheckBehavior::~KelM2TuvCheckBehavior() {
  auto& living = Living();
  // Removes by address, wherever the entry stands: with A, B, C living, deleting B leaves C
  // current.
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

void KelM2TuvCheckBehavior::AddGevCleanerRule(int ruleId) {
  if (std::find(_rules.begin(), _rules.end(), ruleId) == _rules.end()) _rules.push_back(ruleId);
}

KelGevCheckDefinition KelM2TuvCheckBehavior::GetCurrentBehavior() {
  return Living().empty() ? KelGevCheckDefault : Living().back()->_value;
}

const std::vector<int>* KelM2TuvCheckBehavior::GetCurrentFilter() {
  return Living().empty() ? nullptr : &Living().back()->_rules;
}
