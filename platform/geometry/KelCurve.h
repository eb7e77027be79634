#pragma once
#include <memory>

#include "KelCrvLimits.h"
#include "KelGeometry.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"

// A curve of the 3D space: its parametrisation, its maximal limits (the whole parameter
// range of its geometry) and its current limits (the part in use, within the maximal ones).
// Every kind of curve is one: the kernel's own curves, the p-curves (through their surface)
// and the edge curves (through their members).
class KelCurve : public KelGeometry {
  KEL_DECLARE_CLASS(KelCurve)
 public:
  void GetLimits(KelCrvLimits& oLimits) const { oLimits = _limits; }
  const KelCrvLimits& GetLimits() const { return _limits; }
  KelCrvParam GetStartParam() const { return _limits.GetStartParam(); }
  KelCrvParam GetEndParam() const { return _limits.GetEndParam(); }
  // Sets the current limits. Limits that are reversed or leave the maximal limits (beyond
  // one period for a periodic curve) are refused with a host error and change nothing.
  virtual void SetLimits(const KelCrvLimits& iLimits);
  virtual void GetMaxLimits(KelCrvLimits& oLimits) const = 0;

  // The point and the first and second derivatives at t; null outputs are not computed.
  // A kernel failure becomes a host error.
  virtual void Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1 = nullptr,
                    KelMathVector* oD2 = nullptr) const = 0;
  KelMathPoint EvalPoint(const KelCrvParam& t) const;
  void GetStartPoint(KelMathPoint& oPoint) const { oPoint = EvalPoint(GetStartParam()); }
  void GetEndPoint(KelMathPoint& oPoint) const { oPoint = EvalPoint(GetEndParam()); }

  virtual bool IsPeriodic() const { return false; }
  virtual double GetPeriod() const { return 0; }
  // True when the current limits start and end at the same point, within the resolution.
  bool IsClosed() const;

  // What the geometric operators keep of the curve between their calls (KelCurveMeasures.h):
  // its distance set up for points (for the last few limits asked), its length, a p-curve's
  // area integral and parameter box, each with the limits it was worked out for. Invalidated
  // by a change of the curve's geometry (ForgetMeasures) and dropped with the curve; a change
  // of limits misses the key. Null while the caches are off
  // (KelCacheSwitch) and for a curve whose geometry is its members' (an edge curve).
  struct Measures;
  Measures* GetMeasures() const;

 protected:
  KelCurve();
  ~KelCurve() override;
  // Sets the limits without checking them against the maximal ones (creation only).
  void InitLimits(const KelCrvLimits& iLimits) { _limits = iLimits; }
  // The resolution of the factory, or of the host default tolerance outside a factory.
  double GetResolution() const;
  // Whether the curve's geometry is its own, so that its measures may be kept.
  virtual bool KeepsMeasures() const { return true; }
  // Drops the measures kept: the curve's geometry changed.
  void ForgetMeasures();

 private:
  KelCrvLimits _limits;
  mutable std::unique_ptr<Measures> _measures;
};
