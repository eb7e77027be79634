#pragma once
#include "KelGeometry.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelSurLimits.h"

// A surface: its parametrisation, its maximal limits (unbounded directions are cut at the
// factory's model size) and its current limits within them.
class KelSurface : public KelGeometry {
  KEL_DECLARE_CLASS(KelSurface)
 public:
  void GetLimits(KelSurLimits& oLimits) const { oLimits = _limits; }
  const KelSurLimits& GetLimits() const { return _limits; }
  // Sets the current limits; reversed limits, or limits leaving the maximal ones in a
  // direction that is not periodic, are refused with a host error and change nothing.
  virtual void SetLimits(const KelSurLimits& iLimits);
  virtual void GetMaxLimits(KelSurLimits& oLimits) const = 0;

  // The point and the derivatives up to the second order at p; null outputs are skipped.
  virtual void Eval(const KelSurParam& p, KelMathPoint* oPoint, KelMathVector* oDu = nullptr,
                    KelMathVector* oDv = nullptr, KelMathVector* oDuu = nullptr,
                    KelMathVector* oDuv = nullptr, KelMathVector* oDvv = nullptr) const = 0;
  KelMathPoint EvalPoint(const KelSurParam& p) const;
  // The first derivatives at p.
  void EvalFirstDerivatives(const KelSurParam& p, KelMathVector& oDu, KelMathVector& oDv) const;
  // The unit normal Du x Dv at p; false, with a null vector, where the normal is undefined.
  bool EvalNormal(const KelSurParam& p, KelMathVector& oNormal) const;

  // The two closure queries: the boundaries of the maximal limits at low and high U (or V)
  // are the same curve of space, within the resolution.
  // The host's reset of the fast box of a surface before a face is made on it. Surfaces here
  // keep no fast box, so there is nothing to clear: the reset only counts that it was asked.
  void ResetFastBox() { ++_fastBoxResets; }
  int GetFastBoxResets() const { return _fastBoxResets; }

  virtual bool IsClosedU() const;
  virtual bool IsClosedV() const;
  virtual bool IsPeriodicU() const { return false; }
  virtual bool IsPeriodicV() const { return false; }
  virtual double GetPeriodU() const { return 0; }
  virtual double GetPeriodV() const { return 0; }

  // The surface's comparison of two parameters: 0 when they name the same parameter
  // (within the parametric epsilon, modulo the periods) or when the straight parameter
  // segment between them is a degenerate boundary (see below), 1 otherwise.
  int CompareParams(const KelSurParam& p1, const KelSurParam& p2) const;
  // Whether the straight parameter segment from p1 to p2 maps to one point of space within
  // the resolution: a pole, an apex.
  bool IsDegenerateBetween(const KelSurParam& p1, const KelSurParam& p2) const;

 protected:
  KelSurface() = default;
  ~KelSurface() override;
  void InitLimits(const KelSurLimits& iLimits) { _limits = iLimits; }
  double GetResolution() const;

 private:
  KelSurLimits _limits;
  int _fastBoxResets = 0;
};
