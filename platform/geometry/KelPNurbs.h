#pragma once
#include "KelPCurve.h"

// A NURBS p-curve: a 2D B-spline of the parameter plane of its surface.
class KelPNurbs : public KelPCurve {
  KEL_DECLARE_CLASS(KelPNurbs)
 public:
  KelPNurbs(KelSurface* surface, std::unique_ptr<Rep>&& rep, const KelCrvLimits& limits);
  unsigned int GetTypeId() const override { return KelPNurbsTypeCode; }

 protected:
  ~KelPNurbs() override;
};
