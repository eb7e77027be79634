/*
 * Holds what the wire checker knows of one M curve: its orientation and sense in the walk, the
 * nodes it touches and its two end points. The geometry is kept in the curve's own direction and
 * the orientation is applied only when points are read, so that inverting needs no new geometry.
 */
#include "KelM2TuvWireCurve.h"

#include "KelCurve.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvWireNode.h"
#include "XlatorDumpCurve.h"

void KelM2TuvWireCurve::Reset() {
  _node1 = _node2 = nullptr;
  _curve = nullptr;
  _orientation = _sense = _koNodes = 0;
}

// The first free slot is taken, so the order of registration decides which node is _node1. A third
// node is ignored.
void KelM2TuvWireCurve::AddNode(KelM2TuvWireNode* node) {
  // A node registered again (when the checker re-registers the nodes of moved curves)
  // must not take a second slot.
  if (!node || node == _node1 || node == _node2) return;
  if (!_node1)
    _node1 = node;
  else if (!_node2)
    _node2 = node;
}

// Counted afresh from the nodes' present statuses, so the answer follows any recheck.
int KelM2TuvWireCurve::CountKONodes() {
  _koNodes = 0;
  for (const KelM2TuvWireNode* node : {_node1, _node2})
    if (node && node->GetOriStatus() == WireOriKO) ++_koNodes;
  return _koNodes;
}

// Returns 1 without touching the stored points when there is nothing to read. Of three host curves
// it takes the start of the first and the end of the third.
int KelM2TuvWireCurve::ComputeEndPoints() {
  if (!_curve) return 1;
  int count = 0;
  _curve->GetNbCurves(count);
  if (count == 0) return 1;
  const KelCurve* first = _curve->GetKelCurve(1);
  const KelCurve* last = _curve->GetKelCurve(count);
  if (!first || !last) return 1;
  first->GetStartPoint(_start);
  last->GetEndPoint(_end);
  return 0;
}

// With an orientation other than 1 or -1, such as the 0 set by Reset, the caller's points stay
// unchanged.
void KelM2TuvWireCurve::GetOrientedPoints(KelMathPoint& start, KelMathPoint& end) const {
  if (_orientation == 1) {
    start = _start;
    end = _end;
  } else if (_orientation == -1) {
    start = _end;
    end = _start;
  }
}

// The host curves come in stored order even for orientation -1; the caller does the reversing.
void KelM2TuvWireCurve::GetCurves(KelListPtrKelCurve& curves, int& orientation) const {
  curves.RemoveAll();
  int count = 0;
  if (_curve) _curve->GetNbCurves(count);
  for (int i = 1; i <= count; ++i) curves.Append(_curve->GetKelCurve(i));
  orientation = _orientation;
}

void KelM2TuvWireCurve::GetCurveText(KelUnicodeString& text) const {
  if (!_curve) {
    text.Append("WireCurve with no curve");
    return;
  }
  int count = 0;
  _curve->GetNbCurves(count);
  if (count == 0) {
    text.Append("M2TuvCurve with no KelCurve");
    return;
  }
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text.Append("//");
    XlatorDumpCurve(_curve->GetKelCurve(i), text);
  }
}

void KelM2TuvWireCurve::GetLengthText(KelUnicodeString& text) const {
  int count = 0;
  if (_curve) _curve->GetNbCurves(count);
  // A curve without host curves prints [L=-1], distinct from a zero length.
  double length = count > 0 ? 0.0 : -1.0;
  for (int i = 1; i <= count; ++i)
    if (const KelCurve* curve = _curve->GetKelCurve(i)) length += KelM2TuvLengthGeomTool::GetCurveLengthForTraces(curve);
  text.AppendPrintf("[L=%g]", length);
}
