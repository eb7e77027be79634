#pragma once
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjects.h"

// A finding on a face, possibly naming some of its contours: a thin face (MFTHIN, MFTHIN1),
// a face confused across shells (MSHMULTISH) or a face kept as geometry only
// (MFGeometryOnly). Only these statuses report, so only they stay in the collector.
class KelM2TuvFaceAnalyser : public KelM2TuvObjectAnalyser {
  KEL_DECLARE_CLASS(KelM2TuvFaceAnalyser)

 public:
  KelM2TuvFaceAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* face, int level, int status);
  // subObjects is copied; its objects are not owned.
  KelM2TuvFaceAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* face, int level, const KelM2TuvObjects& subObjects,
                       int status);
  ~KelM2TuvFaceAnalyser() override = default;

  int Evaluate() override;
  // One line per sub-object: "  SubObject :  " and its data.
  void DumpSubObjects() const override;

  const KelM2TuvObjects& GetSubObjects() const { return _subObjects; }

 private:
  KelM2TuvObjects _subObjects;
};
