#pragma once
#include "KelGeometry.h"
#include "KelMathPoint.h"

// A point of the 3D space, of any kind.
class KelPoint : public KelGeometry {
  KEL_DECLARE_CLASS(KelPoint)
 public:
  virtual void GetCoord(KelMathPoint& oPoint) const = 0;
  KelMathPoint GetCoord() const { KelMathPoint p; GetCoord(p); return p; }

 protected:
  KelPoint() = default;
  ~KelPoint() override;
};
