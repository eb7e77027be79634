#pragma once
#include "KelMMMPCurve.h"

class KelMMMSurfConverter;

// An M p-curve converter: one host p-curve of the caller, held with a reference, on the surface that a
// surface converter builds. The module has it built (BuildPCurve) and then hands it to the
// surface converter's geometry.
class KelMMMPCurveConverter : public KelMMMPCurve {
 public:
  KelMMMPCurveConverter(KelMMMEngine* engine, std::uint64_t key, KelMMMSurfConverter* surfConverter);
  ~KelMMMPCurveConverter() override;

  KelMMMSurfConverter* GetSurfConverter() const { return _surfConverter; }
  void SetPCurve(KelPCurve* pcurve);
  KelPCurve* GetPCurve() const { return _pcurve; }

  // The converter's own build, called by the module: the host p-curve (possibly null) and its
  // orientation. Throws a host error when no p-curve can be built.
  virtual void BuildPCurve(KelPCurve*& pcurve, short& orientation);
  // The converter's own list conversions, in both orientation widths.
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override;
  virtual void MakeC2(KelListPtrKelPCurve& pcurves, short& orientation);

  // Through the module: the p-curve it built from this converter.
  bool GetBuiltPCurve(KelPCurve*& pcurve, short& orientation);

 private:
  KelMMMSurfConverter* _surfConverter;  // not owned
  KelPCurve* _pcurve = nullptr;  // one reference held
};
