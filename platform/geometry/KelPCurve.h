#pragma once
#include <memory>

#include "KelCurve.h"
#include "KelMathPoint2D.h"
#include "KelMathVector2D.h"
#include "KelRef.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"

class KelSurface;

// A p-curve: a curve of the parameter plane of its support surface, and the 3D curve it
// draws on that surface. It holds a reference on its surface. The p-curve's own type code is
// that of p-curves of no finer kind; p-lines and NURBS p-curves derive from it.
class KelPCurve : public KelCurve {
  KEL_DECLARE_CLASS(KelPCurve)
 public:
  struct Rep;  // the kernel's 2D curve (KelOcctHandles.h)
  KelPCurve(KelSurface* surface, std::unique_ptr<Rep>&& rep, const KelCrvLimits& limits);
  const Rep& GetRep() const { return *_rep; }

  unsigned int GetTypeId() const override { return KelPCurveTypeCode; }
  KelSurface* GetSurface() const { return _surface.Get(); }

  // The surface parameter at t.
  void EvalSurParam(const KelCrvParam& t, KelSurParam& oParam) const;
  KelSurParam EvalSurParam(const KelCrvParam& t) const;
  // The point of the parameter plane and its derivatives at t; null outputs are skipped.
  void Eval2D(const KelCrvParam& t, KelMathPoint2D* oPoint, KelMathVector2D* oD1 = nullptr,
              KelMathVector2D* oD2 = nullptr) const;

  // The box of the parameter plane the p-curve covers over its limits: exact for a straight
  // p-curve, the kernel's bounding box of the curve itself for others (never the box of its
  // control points, which may stand far from the curve).
  void GetParamBox(KelSurLimits& oBox) const;

  void GetMaxLimits(KelCrvLimits& oLimits) const override;
  // The 3D point and derivatives of the curve drawn on the surface.
  void Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1 = nullptr,
            KelMathVector* oD2 = nullptr) const override;
  bool IsPeriodic() const override;
  double GetPeriod() const override;

 protected:
  // The segment from start to end of the parameter plane, of parameter the arc length from
  // start (the p-lines'); start and end closer than the parametric epsilon: host error.
  KelPCurve(KelSurface* surface, const KelSurParam& start, const KelSurParam& end);
  ~KelPCurve() override;
  // Makes the p-curve that segment, over its whole length; changes nothing on a refusal.
  void SetSegment(const KelSurParam& start, const KelSurParam& end);

 private:
  KelRef<KelSurface> _surface;
  std::unique_ptr<Rep> _rep;
};
