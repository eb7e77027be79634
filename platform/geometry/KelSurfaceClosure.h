#pragma once
#include "KelGeoOperator.h"

class KelSurface;

// The G0 closure of a surface over its current limits along one iso type: iso type 1 asks
// whether the two boundaries of constant U (at low and high U) are one curve of space, iso
// type 2 the same for constant V; point by point, within the factory resolution. A side
// pinched to a point (a pole, an apex) is closed only against a side pinched to the same
// point: a cone cut at its apex is not closed along V.
class KelSurfaceClosure : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelSurfaceClosure)
 public:
  KelSurfaceClosure(KelGeoFactory* factory, KelSurface* surface);
  static constexpr const char* OperatorId = "KelSurfaceClosure";
  const char* GetOperatorId() const override { return OperatorId; }

  // 1 or 2; any other value makes the run fail (answer 1) and leaves the surface open.
  void SetIsoType(int isoType) { _isoType = isoType; }
  bool IsClosedG0() const { return _closed; }

 protected:
  int RunOperator() override;

 private:
  KelSurface* _surface;
  int _isoType = 1;
  bool _closed = false;
};
