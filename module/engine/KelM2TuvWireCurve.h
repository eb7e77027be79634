#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvPtrArray.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"

class KelM2TuvCurve;
class KelM2TuvWireNode;

// One M curve of a wire as the wire checker sees it: the orientation in which its host curves
// are used, the sense in which the walk along the wire passes it (1 along that orientation,
// -1 against it, 0 while no node has decided), the nodes that join it to its neighbours and
// its raw end points (those of the host curves' own parametrisation). A value record: the
// checker holds these in an array and copies them whole when it moves a curve.
class KelM2TuvWireCurve {
 public:
  KelM2TuvWireCurve() = default;
  // Clears the nodes, the curve, the orientation, the sense and the KO count.
  void Reset();

  void SetCurve(KelM2TuvCurve* curve, int orientation) {
    _curve = curve;
    _orientation = orientation;
  }
  KelM2TuvCurve* GetCurve() const { return _curve; }
  int GetOrientation() const { return _orientation; }
  int GetSense() const { return _sense; }
  void SetSense(int sense) { _sense = sense; }
  int GetKONodes() const { return _koNodes; }
  KelM2TuvWireNode* GetNode(int index) const { return index == 0 ? _node1 : _node2; }

  // Registers the node as first node, else as second; a third node, or one already
  // registered, is ignored.
  void AddNode(KelM2TuvWireNode* node);
  void ClearNodes() { _node1 = _node2 = nullptr; }
  // Its nodes of orientation status KO, kept and answered.
  int CountKONodes();
  // 0 when the points were computed, 1 without M curve, host curve, or first or last host curve.
  int ComputeEndPoints();
  void GetPoints(KelMathPoint& start, KelMathPoint& end) const {
    start = _start;
    end = _end;
  }
  // The points in the order of the orientation; any other orientation leaves them.
  void GetOrientedPoints(KelMathPoint& start, KelMathPoint& end) const;
  // The M curve's host curves in their order, and the orientation.
  void GetCurves(KelListPtrKelCurve& curves, int& orientation) const;
  void Invert() {
    _orientation = -_orientation;
    _sense = -_sense;
  }
  // The host curves' dumps joined by "//", or what is missing.
  void GetCurveText(KelUnicodeString& text) const;
  // "[L=<total length of the host curves>]", -1 without them.
  void GetLengthText(KelUnicodeString& text) const;

 private:
  KelM2TuvWireNode* _node1 = nullptr;  // not owned
  KelM2TuvWireNode* _node2 = nullptr;  // not owned
  KelM2TuvCurve* _curve = nullptr;     // not owned
  int _orientation = 0;
  int _sense = 0;
  int _koNodes = 0;
  KelMathPoint _start{0, 0, 0};
  KelMathPoint _end{0, 0, 0};
};

// Wire curves in a small array; the list does not own them (they live in the checker's array).
using KelListOfKelM2TuvWireCurve = KelM2TuvPtrArray<KelM2TuvWireCurve>;
