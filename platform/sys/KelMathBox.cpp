/*
 * Grows and tests an axis-aligned box held as two corners. While the box is empty the corners mean
 * nothing, so each operation checks that flag first.
 */
#include "KelMathBox.h"

void KelMathBox::Add(const KelMathPoint& p) {
  if (_empty) {
    // The first point becomes both corners; taking minima against the default corners would
    // wrongly pull the origin into the box.
    _min = _max = p;
    _empty = false;
    return;
  }
  _min.SetCoord(std::min(_min.x, p.x), std::min(_min.y, p.y), std::min(_min.z, p.z));
  _max.SetCoord(std::max(_max.x, p.x), std::max(_max.y, p.y), std::max(_max.z, p.z));
}

void KelMathBox::Add(const KelMathBox& b) {
  if (b._empty) return;
  Add(b._min);
  Add(b._max);
}

void KelMathBox::Enlarge(double d) {
  if (_empty) return;
  _min.SetCoord(_min.x - d, _min.y - d, _min.z - d);
  _max.SetCoord(_max.x + d, _max.y + d, _max.z + d);
}

bool KelMathBox::IsIntersecting(const KelMathBox& o, double t) const {
  if (_empty || o._empty) return false;
  // Both boxes grow by t, hence 2 * t: spans [0, 1] and [1.5, 2] meet when t is 0.25.
  return _min.x <= o._max.x + 2 * t && o._min.x <= _max.x + 2 * t &&
         _min.y <= o._max.y + 2 * t && o._min.y <= _max.y + 2 * t &&
         _min.z <= o._max.z + 2 * t && o._min.z <= _max.z + 2 * t;
}

bool KelMathBox::Contains(const KelMathPoint& p, double t) const {
  if (_empty) return false;
  return p.x >= _min.x - t && p.x <= _max.x + t && p.y >= _min.y - t && p.y <= _max.y + t &&
         p.z >= _min.z - t && p.z <= _max.z + t;
}
