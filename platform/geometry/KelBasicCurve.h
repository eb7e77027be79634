#pragma once
#include <memory>

#include "KelCurve.h"

// A 3D curve of its own geometry, held by the geometric kernel: line, circle, ellipse,
// NURBS curve, or another kernel curve. Its type code follows the kernel's kind.
// Made by the factory (KelGeoFactory::CreateLine, ...) or, from a kernel curve, by
// KelOcctMakeCurve.
class KelBasicCurve : public KelCurve {
  KEL_DECLARE_CLASS(KelBasicCurve)
 public:
  // The kernel's part; its definition is known only where the kernel is (KelOcctHandles.h).
  struct Rep;
  KelBasicCurve(std::unique_ptr<Rep>&& rep, unsigned int typeCode, const KelCrvLimits& limits);
  const Rep& GetRep() const { return *_rep; }

  unsigned int GetTypeId() const override { return _typeCode; }
  void GetMaxLimits(KelCrvLimits& oLimits) const override;
  void Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1 = nullptr,
            KelMathVector* oD2 = nullptr) const override;
  bool IsPeriodic() const override;
  double GetPeriod() const override;
  // The radius of a circle; 0 for another kind of curve.
  double GetRadius() const;

 protected:
  ~KelBasicCurve() override;

 private:
  std::unique_ptr<Rep> _rep;
  unsigned int _typeCode;
};
