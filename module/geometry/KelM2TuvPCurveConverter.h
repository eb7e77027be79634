#pragma once
#include "KelM2TuvPCurve.h"

class KelM2TuvSurfConverter;

// The implementation object of an M p-curve converter: the converter builds one host p-curve
// on the surface of a surface converter, whose geometry converter brings it onto the C2
// pieces of that surface.
class KelM2TuvPCurveConverter : public KelM2TuvPCurve {
  KEL_DECLARE_CLASS(KelM2TuvPCurveConverter)

 public:
  KelM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter, uint64_t key,
                          KelM2TuvSurfConverter* surfConverter);
  ~KelM2TuvPCurveConverter() override;

  void SetSurfaceConverter(KelM2TuvSurfConverter* surfConverter) { _surfConverter = surfConverter; }
  // Fails with "MiscErrorERR_300" when no p-curve results.
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override;
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  // The p-curve built by the M converter, asked only while none is built; a host error of the
  // M converter makes this object unsuccessful and leaves no p-curve.
  virtual void BuildPCurve(KelPCurve*& pcurve, short& orientation);

 private:
  KelPCurve* _builtPCurve = nullptr;                 // not owned
  KelM2TuvSurfConverter* _surfConverter = nullptr;  // not owned
};
