#pragma once
#include "KelM2TuvCurve.h"

// The implementation object of an M curve converter: the converter builds one host curve,
// which this object cuts into C2 NURBS pieces under the engine's deformation and
// segmentation, or keeps whole when it is C2 by its kind.
class KelM2TuvCurveConverter : public KelM2TuvCurve {
  KEL_DECLARE_CLASS(KelM2TuvCurveConverter)

 public:
  KelM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, uint64_t key);
  ~KelM2TuvCurveConverter() override;

  // Fails with "MiscErrorERR_300" when no curve results.
  void MakeC2(KelListPtrKelCurve& curves, short& orientation) override;
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  // The curve built by the M converter; asked only while none is built. A host error of the
  // M converter makes this object unsuccessful and leaves no curve.
  virtual void BuildCurve(KelCurve*& curve, short& orientation);

 private:
  KelCurve* _builtCurve = nullptr;  // not owned
};
