#pragma once
#include "KelMMMHeldGeometry.h"
#include "KelMMMObject.h"

// An M p-curve: host p-curves of the caller on the surface of one face, held with one
// reference each, with one orientation for all of them. The module asks it once
// for its C2 form (MakeC2); a translator may derive from the class to convert in its own way.
class KelMMMPCurve : public KelMMMObject {
 public:
  KelMMMPCurve(KelMMMEngine* engine, std::uint64_t key);
  ~KelMMMPCurve() override;

  void AddPCurve(KelPCurve* pcurve);
  void SetOrientation(int orientation) { _orientation = orientation; }
  const KelListPtrKelPCurve& GetPCurves() const { return _pcurves.Get(); }
  int GetOrientation() const { return _orientation; }

  // The p-curve's own conversion, called by the module: appends C2 host p-curves that stand
  // for the p-curves held, in their order, and gives their orientation. Throws a host error
  // when they cannot be converted.
  virtual void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation);

  // Through the module: the C2 p-curves it keeps for this p-curve, converting them first.
  bool GetC2PCurves(KelListPtrKelPCurve& pcurves, short& orientation);

 protected:
  // For the converter, which makes an implementation object of its own kind.
  struct NoImplementation {};
  KelMMMPCurve(KelMMMEngine* engine, NoImplementation);

 private:
  KelMMMHeldGeometry<KelPCurve> _pcurves;
  int _orientation = 1;
};
