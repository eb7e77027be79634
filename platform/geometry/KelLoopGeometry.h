#pragma once
// What the loop operators share: a loop given as p-curves run from a start parameter to an
// end parameter, walked in the parameter plane of their surface.
#include <vector>

#include "KelCrvParam.h"
#include "KelMathPoint2D.h"

class KelPCurve;

struct KelLoopPiece {
  KelPCurve* pcurve;  // not owned
  double start, end;
};

class KelLoopGeometry {
 public:
  // A missing p-curve goes to the null trap.
  KelLoopGeometry(int count, KelPCurve* const* pcurves, const KelCrvParam* starts, const KelCrvParam* ends);
  const std::vector<KelLoopPiece>& GetPieces() const { return _pieces; }

  // The signed area that the loop bounds in the parameter plane, positive counterclockwise;
  // a gap between two pieces is closed by the straight segment across it.
  double SignedArea() const;
  // The number of turns of the loop round the point of the plane (its gaps closed by
  // straight segments), positive counterclockwise. The point must not lie on the loop.
  double Turns(const KelMathPoint2D& point) const;
  // The square of the diagonal of the box of the pieces' ends: the scale that zero areas are
  // judged against.
  double SquareSize() const;

 private:
  KelMathPoint2D StartOf(size_t i) const;
  KelMathPoint2D EndOf(size_t i) const;
  std::vector<KelLoopPiece> _pieces;
};
