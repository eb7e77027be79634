#pragma once
#include <vector>

#include "KelPoint.h"
#include "KelRef.h"

class KelEdgeCurve;
class KelPointOnEdgeCurve;

// A macro point: the points on edge curve that stand for one vertex, one per edge curve of
// the edges that meet there. It holds a reference on each of them. Its coordinates are the
// mean of theirs (the origin while it has none).
class KelMacroPoint : public KelPoint {
  KEL_DECLARE_CLASS(KelMacroPoint)
 public:
  KelMacroPoint() = default;
  unsigned int GetTypeId() const override { return KelMacroPointTypeCode; }

  // Adds a point; a null point goes to the null trap, a point already in is not added twice.
  void AddPoint(KelPointOnEdgeCurve* point);
  // Answers 1 when the point was in.
  int RemovePoint(KelPointOnEdgeCurve* point);
  int GetNumberOfPoints() const { return static_cast<int>(_points.size()); }
  // From 1; a number out of range goes to the fatal routine.
  KelPointOnEdgeCurve* GetPoint(int i) const;
  // The point on that edge curve, or null.
  KelPointOnEdgeCurve* GetPointOn(const KelEdgeCurve* edgeCurve) const;
  using KelPoint::GetCoord;
  void GetCoord(KelMathPoint& oPoint) const override;
  // The largest distance between two of its points.
  double GetMaxGap() const;

 protected:
  ~KelMacroPoint() override;

 private:
  std::vector<KelRef<KelPointOnEdgeCurve>> _points;
};
