#pragma once
#include <vector>

// The interior knots (1-based indexes) where a B-spline of the degree is below C2: those of
// multiplicity above degree - 2 strictly between the knots of kernel indexes first and last,
// where the curve's range starts and ends. A B-spline made non-periodic keeps unclamped knots
// outside its range (first above the lowest index, last below the highest): neither they nor
// the range's ends are breaks, and the kernel refuses to remove them. Reads the kernel's
// multiplicity array through its Lower and Value, so that this header names no kernel class.
template <class Multiplicities>
std::vector<int> KelNurbsBreaks(int degree, const Multiplicities& mults, int first, int last) {
  std::vector<int> breaks;
  for (int i = first + 1; i < last; ++i)
    if (mults.Value(i) > degree - 2) breaks.push_back(i - mults.Lower() + 1);
  return breaks;
}

// A knot removal may bring no weight of a rational B-spline below this part of its smallest
// weight before the removal. The kernel removes a knot in homogeneous coordinates, where two
// arcs of a circle join exactly into one whose middle pole lies at infinity: a weight of 0 (or
// below), which no kernel curve or surface accepts, so that every later step on it fails.
// Such a removal is undone, and the knot stays a break.
constexpr double KelNurbsSmallWeightRatio = 1.0e-3;
