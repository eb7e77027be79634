/*
 * A point that stores its coordinates as given, so SetCoord changes what GetCoord returns next.
 */
#pragma once
#include "KelPoint.h"

// A point given by its coordinates.
class KelCartesianPoint : public KelPoint {
  KEL_DECLARE_CLASS(KelCartesianPoint)
 public:
  explicit KelCartesianPoint(const KelMathPoint& point) : _point(point) {}
  unsigned int GetTypeId() const override { return KelCartesianPointTypeCode; }
  using KelPoint::GetCoord;
  // Would hide the base's other GetCoord overloads without the using line above.
  void GetCoord(KelMathPoint& oPoint) const override { oPoint = _point; }
  void SetCoord(const KelMathPoint& point) { _point = point; }

 protected:
  ~KelCartesianPoint() override;

 private:
  KelMathPoint _point;
};
