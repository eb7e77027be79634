#pragma once
#include "KelMMMHeldGeometry.h"
#include "KelMMMObject.h"

// An M edge curve: host edge curves of the caller, held with one reference each, with one
// orientation for all of them. The module asks it once for its C2 form
// (MakeC2); a translator may derive from the class to convert in its own way.
class KelMMMEdgeCurve : public KelMMMObject {
 public:
  KelMMMEdgeCurve(KelMMMEngine* engine, std::uint64_t key);
  ~KelMMMEdgeCurve() override;

  void AddEdgeCurve(KelEdgeCurve* edgeCurve);
  void SetOrientation(short orientation) { _orientation = orientation; }
  const KelListPtrKelEdgeCurve& GetEdgeCurves() const { return _edgeCurves.Get(); }
  short GetOrientation() const { return _orientation; }

  // The edge curve's own conversion, called by the module: appends C2 host edge curves that
  // stand for those held, in their order, and gives their orientation. Throws a host error
  // when they cannot be converted.
  virtual void MakeC2(KelListPtrKelEdgeCurve& edgeCurves, short& orientation);

  // Through the module: the C2 edge curves it keeps for this edge curve, converting first.
  bool GetC2EdgeCurves(KelListPtrKelEdgeCurve& edgeCurves, short& orientation);
  bool SetClosureOn();

 private:
  KelMMMHeldGeometry<KelEdgeCurve> _edgeCurves;
  short _orientation = 1;
};
