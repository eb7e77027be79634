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
// current behaviour is its value, and the current filter holds the cleaner rules it carries.
// The newest living behaviour is the current one; when it goes, the newest of those still
// living is current again, whatever order they go in (a replay's behaviour lives in its
// stream factory, a transfer's on the stack). With none living the behaviour is the default
// and there is no filter. Callers derive their own behaviours from it.
class KelGevCheckBehavior {
 public:
  explicit KelGevCheckBehavior(KelGevCheckDefinition value);
  virtual ~KelGevCheckBehavior();
  KelGevCheckBehavior(const KelGevCheckBehavior&) = delete;
  KelGevCheckBehavior& operator=(const KelGevCheckBehavior&) = delete;

  KelGevCheckDefinition GetValue() const { return _value; }
  const std::vector<int>& GetGevCleanerRules() const { return _rules; }

  static KelGevCheckDefinition GetCurrentBehavior();
  // The rules of the current behaviour; null when no behaviour lives.
  static const std::vector<int>* GetCurrentFilter();

 protected:
  // A rule added twice is kept once.
  void AddRule(int ruleId);

 private:
  KelGevCheckDefinition _value;
  std::vector<int> _rules;
};
