#pragma once
#include "KelMMMCurve.h"

// An M curve converter: one host curve of the caller, held with a reference, which the module has built
// (BuildCurve) and then converts to C2 pieces itself.
class KelMMMCurveConverter : public KelMMMCurve {
 public:
  KelMMMCurveConverter(KelMMMEngine* engine, std::uint64_t key);
  ~KelMMMCurveConverter() override;

  void SetCurve(KelCurve* curve);
  KelCurve* GetCurve() const { return _curve; }

  // The converter's own build, called by the module: the host curve (possibly null) and its
  // orientation. Throws a host error when no curve can be built.
  virtual void BuildCurve(KelCurve*& curve, short& orientation);
  // The converter's own list conversion, which the module falls back on.
  void MakeC2(KelListPtrKelCurve& curves, short& orientation) override;

  // Through the module: the curve it built from this converter.
  bool GetBuiltCurve(KelCurve*& curve, short& orientation);

 private:
  KelCurve* _curve = nullptr;  // one reference held
};
