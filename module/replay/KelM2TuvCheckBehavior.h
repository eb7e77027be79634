#pragma once
#include <vector>

// The host's check values: how the host's checks answer an invalid geometry.
enum KelGevCheckDefinition {
  KelGevCheckDefault = 0,
  KelGevCheckThrowOnError = 1,
  KelGevCheckThrowOnErrorWithPanel = 2,
  KelGevCheckInactive = 3,
};

// A check behaviour imposed for a while: from its construction to its destruction the
// current behaviour is its value, and the current filter holds the cleaner rules added to
// it. The newest living behaviour is the current one; when it goes, the newest of those still
// living is current again, whatever order they go in (a replay's behaviour lives in its
// stream factory, a transfer's on the stack). With none living the behaviour is the default
// and there is no filter.
class KelM2TuvCheckBehavior {
 public:
  explicit KelM2TuvCheckBehavior(KelGevCheckDefinition value);
  virtual ~KelM2TuvCheckBehavior();
  KelM2TuvCheckBehavior(const KelM2TuvCheckBehavior&) = delete;
  KelM2TuvCheckBehavior& operator=(const KelM2TuvCheckBehavior&) = delete;

  KelGevCheckDefinition GetValue() const { return _value; }
  // A rule added twice is kept once.
  void AddGevCleanerRule(int ruleId);
  const std::vector<int>& GetGevCleanerRules() const { return _rules; }

  static KelGevCheckDefinition GetCurrentBehavior();
  // The rules of the current behaviour; null when no behaviour lives.
  static const std::vector<int>* GetCurrentFilter();

 private:
  KelGevCheckDefinition _value;
  std::vector<int> _rules;
};
