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
  // The area in space of what the loop bounds on the surface of its p-curves: the integral of
  // |Su x Sv| over its domain in the parameter plane, signed as SignedArea. A gap between two
  // pieces is closed by the straight segment across it. On a surface closed on itself the
  // walk may be unwrapped: each piece is then moved by whole periods to start where the one
  // before ended, so that a loop written across the seam, or with a seam's use read on its
  // other side, bounds its own domain; after a pole (an iso that is one point in space within
  // the tolerance) the next piece stays where it is written, the loop's passage along the
  // pole being part of its domain's boundary. Answers false, the area left 0, when the
  // pieces do not all lie on one surface.
  bool AreaInSpace(double tolerance, bool unwrap, double& area) const;
  // The length in space of the pieces.
  double LengthInSpace() const;
  // The square of the diagonal of the box of the pieces' ends: the scale that zero areas are
  // judged against.
  double SquareSize() const;

 private:
  KelMathPoint2D StartOf(size_t i) const;
  KelMathPoint2D EndOf(size_t i) const;
  std::vector<KelLoopPiece> _pieces;
};
