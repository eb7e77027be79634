#pragma once
#include <vector>

// The interior knots (1-based indexes) where a B-spline of the degree is below C2: those of
// multiplicity above degree - 2. Reads the kernel's multiplicity array through its Lower,
// Upper and Value, so that this header names no kernel class.
template <class Multiplicities>
std::vector<int> KelNurbsBreaks(int degree, const Multiplicities& mults) {
  std::vector<int> breaks;
  for (int i = mults.Lower() + 1; i < mults.Upper(); ++i)
    if (mults.Value(i) > degree - 2) breaks.push_back(i - mults.Lower() + 1);
  return breaks;
}
