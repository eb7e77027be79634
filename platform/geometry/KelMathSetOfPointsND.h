#pragma once
#include <vector>

#include "KelNullTrap.h"

// A set of points of N coordinates (the merged curves read their parameter correspondence as
// points of dimension 2). Points are numbered from 1, coordinates from 0; a number out of
// range goes to the fatal routine.
class KelMathSetOfPointsND {
 public:
  explicit KelMathSetOfPointsND(int dimension = 2) : _dimension(dimension > 0 ? dimension : 1) {}
  int GetDimension() const { return _dimension; }
  int GetNumberOfPoints() const { return static_cast<int>(_coords.size()) / _dimension; }
  // Appends a point of GetDimension() coordinates; answers its number.
  int AddPoint(const double* coords) {
    KEL_NULLTRAP(coords);
    _coords.insert(_coords.end(), coords, coords + _dimension);
    return GetNumberOfPoints();
  }
  double GetCoord(int point, int coord) const {
    if (point < 1 || point > GetNumberOfPoints() || coord < 0 || coord >= _dimension)
      KelFatalErrorSimple("point set index out of range", __FILE__, __LINE__);
    return _coords[static_cast<size_t>((point - 1) * _dimension + coord)];
  }
  void RemoveAll() { _coords.clear(); }

 private:
  int _dimension;
  std::vector<double> _coords;
};
