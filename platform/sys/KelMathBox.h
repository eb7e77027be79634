#pragma once
#include <algorithm>

#include "KelMathPoint.h"

// An axis-aligned box; a new box is empty.
class KelMathBox {
 public:
  KelMathBox() = default;
  KelMathBox(const KelMathPoint& a, const KelMathPoint& b) { Add(a); Add(b); }
  bool IsEmpty() const { return _empty; }
  void Add(const KelMathPoint& p);
  void Add(const KelMathBox& b);
  // Grows every side by d.
  void Enlarge(double d);
  // True when the boxes share a point once each is grown by tolerance.
  bool IsIntersecting(const KelMathBox& other, double tolerance = 0) const;
  bool Contains(const KelMathPoint& p, double tolerance = 0) const;
  const KelMathPoint& GetMin() const { return _min; }
  const KelMathPoint& GetMax() const { return _max; }
  double GetDiagonal() const { return _empty ? 0 : _min.DistanceTo(_max); }

 private:
  bool _empty = true;
  KelMathPoint _min, _max;
};
