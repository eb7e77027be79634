#pragma once
#include "KelEdgeCurve.h"

// A sim curve: curves taken as one same curve of space within a tolerance, each with its
// orientation relative to the sim curve; a single curve makes a sim curve of its own.
class KelSimCurve : public KelEdgeCurve {
  KEL_DECLARE_CLASS(KelSimCurve)
 public:
  KelSimCurve() = default;
  unsigned int GetTypeId() const override { return KelSimCurveTypeCode; }
  void Add(KelCurve* curve, int orientation) { AddMember(curve, orientation); }
  // Once the members are in: measures the gap, and refuses with a host error a member that
  // runs against its orientation.
  void Complete();

 protected:
  ~KelSimCurve() override;
};
