#pragma once
#include "KelM2TuvObjectAnalyser.h"

// One v-edge end moved onto a patch border: the p-curves of the v-edges concerned are
// relimited and extrapolated to the new end once every face has been built. The v-edge
// operation that moves the end fills the analyser and adds it to the collector itself, so
// Evaluate reports nothing. Pending until the corrector has treated it once.
class KelM2TuvGOBPAnalyser : public KelM2TuvObjectAnalyser {
  KEL_DECLARE_CLASS(KelM2TuvGOBPAnalyser)

 public:
  KelM2TuvGOBPAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level, int status);
  ~KelM2TuvGOBPAnalyser() override = default;

  int Evaluate() override { return 0; }
  void DumpSubObjects() const override {}

  unsigned char IsPending() const { return _pending; }
  void ClearPending() { _pending = 0; }

  // Relimits the target v-edge's p-curve, and extrapolates the moved v-edge's, to the new end.
  int Relimitation();
  int Extrapolation();

 private:
  unsigned char _pending = 1;
};
