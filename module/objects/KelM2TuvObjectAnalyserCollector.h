#pragma once
#include "KelM2TuvObjectCollector.h"

class KelM2TuvObjectAnalyser;

// The engine's analysers that reported something, owned from Analyse until the engine goes.
// It holds the analysers of every shell and edge of every transfer so far: a correction meant
// for one shell takes only the pending analysers of that shell's objects.
class KelM2TuvObjectAnalyserCollector : public KelM2TuvObjectCollector {
 public:
  KelM2TuvObjectAnalyserCollector() = default;
  ~KelM2TuvObjectAnalyserCollector() override;

  // Appends every collected analyser of the status, in collection order.
  void Select(KelM2TuvObjects& list, int status) const override;
  // Appends, in collection order, the analysers of the status not corrected yet whose
  // analysed object is one of objects. The analysed object is compared by address and by the
  // id it had when analysed, without being read: an object deleted since may have left its
  // address to another.
  void SelectPendingOf(KelM2TuvObjects& list, int status, const KelM2TuvObjects& objects) const;

 private:
  static KelM2TuvObjectAnalyser* AnalyserAt(const KelM2TuvObjects& list, int position);
};
