#pragma once
#include "KelBasicSurface.h"

// A NURBS surface (B-spline, rational or not).
class KelNurbsSurface : public KelBasicSurface {
  KEL_DECLARE_CLASS(KelNurbsSurface)
 public:
  KelNurbsSurface(std::unique_ptr<Rep>&& rep, const KelSurLimits& limits);
  unsigned int GetTypeId() const override { return KelNurbsSurfaceTypeCode; }

  void GetDegrees(int& oDegreeU, int& oDegreeV) const;
  // The numbers of distinct knots along U and V.
  void GetNumberOfKnots(int& oKnotsU, int& oKnotsV) const;
  bool IsRational() const;

 protected:
  ~KelNurbsSurface() override;
};
