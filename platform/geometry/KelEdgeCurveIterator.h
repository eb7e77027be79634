#pragma once
class KelCurve;
class KelEdgeCurve;

// Walks the member curves of an edge curve with their orientations:
//   KelEdgeCurveIterator it(edgeCurve); int ori;
//   while (KelCurve* c = it.Next(&ori)) ...
class KelEdgeCurveIterator {
 public:
  explicit KelEdgeCurveIterator(const KelEdgeCurve* edgeCurve) : _edgeCurve(edgeCurve) {}
  // The next member and its orientation, or null after the last one.
  KelCurve* Next(int* oOrientation = nullptr);
  void Reset() { _next = 1; }

 private:
  const KelEdgeCurve* _edgeCurve;
  int _next = 1;
};
