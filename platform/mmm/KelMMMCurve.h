#pragma once
#include "KelMMMHeldGeometry.h"
#include "KelMMMObject.h"

// An M curve: host curves of the caller, held with one reference each, with one orientation
// for all of them. The module asks the curve once for its C2 form (MakeC2)
// and keeps the answer; a translator may derive from the class to convert in its own way.
class KelMMMCurve : public KelMMMObject {
 public:
  KelMMMCurve(KelMMMEngine* engine, std::uint64_t key);
  ~KelMMMCurve() override;

  void AddCurve(KelCurve* curve);
  void SetOrientation(short orientation) { _orientation = orientation; }
  const KelListPtrKelCurve& GetCurves() const { return _curves.Get(); }
  short GetOrientation() const { return _orientation; }

  // The curve's own conversion, called by the module: appends C2 host curves that stand for
  // the curves held, in their order, and gives their orientation. Throws a host error when
  // the curves cannot be converted.
  virtual void MakeC2(KelListPtrKelCurve& curves, short& orientation);

  // Through the module: the C2 curves it keeps for this curve, converting them first.
  bool GetC2Curves(KelListPtrKelCurve& curves, short& orientation);
  bool SetClosureOn();

 protected:
  // For the converter, which makes an implementation object of its own kind.
  struct NoImplementation {};
  KelMMMCurve(KelMMMEngine* engine, NoImplementation);

 private:
  KelMMMHeldGeometry<KelCurve> _curves;
  short _orientation = 1;
};
