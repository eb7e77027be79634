#pragma once
#include <memory>

#include "KelRef.h"
#include "KelSurface.h"

class KelBasicCurve;
class KelCurve;

// A surface of its own geometry, held by the geometric kernel: plane, cylinder, cone,
// sphere, torus, surface of revolution, or another kernel surface; NURBS surfaces are
// KelNurbsSurface. Its type code follows the kernel's kind.
class KelBasicSurface : public KelSurface {
  KEL_DECLARE_CLASS(KelBasicSurface)
 public:
  struct Rep;  // the kernel's surface (KelOcctHandles.h)
  KelBasicSurface(std::unique_ptr<Rep>&& rep, unsigned int typeCode, const KelSurLimits& limits);
  const Rep& GetRep() const { return *_rep; }

  unsigned int GetTypeId() const override { return _typeCode; }
  void GetMaxLimits(KelSurLimits& oLimits) const override;
  void Eval(const KelSurParam& p, KelMathPoint* oPoint, KelMathVector* oDu = nullptr,
            KelMathVector* oDv = nullptr, KelMathVector* oDuu = nullptr, KelMathVector* oDuv = nullptr,
            KelMathVector* oDvv = nullptr) const override;
  bool IsPeriodicU() const override;
  bool IsPeriodicV() const override;
  double GetPeriodU() const override;
  double GetPeriodV() const override;
  // The profile curve of a surface of revolution (the curve swept about the axis), made in
  // the surface's factory at the first call and kept; null for another kind of surface or
  // for a surface outside a factory.
  KelCurve* GetProfile() const;

 protected:
  ~KelBasicSurface() override;

 private:
  std::unique_ptr<Rep> _rep;
  unsigned int _typeCode;
  mutable KelRef<KelBasicCurve> _profile;
};
