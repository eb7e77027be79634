/*
 * Holds one stretch of a contour along a patch side: its two end parameters, the neighbour v-edges
 * at both ends and its own v-edge. The ends and the side live in the side record, and each change
 * of an end derives the flags anew from it. On this rest the questions about geometry: whether the
 * stretch fills its side, contains a parameter or matches a couple of another face, and the p-line
 * between its ends. The v-edge pointers are plain ones, and references are handled by hand in
 * SetEdge and by the border.
 */
#include "KelM2TuvCouple.h"

#include <cfloat>
#include <cmath>

#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathBox.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvCouple, KelM2TuvObject)

KelM2TuvCouple::KelM2TuvCouple(KelM2TuvEngine* engine, int side, KelM2TuvVEdge* w1, const KelM2TuvPatchParam& first,
                               KelM2TuvVEdge* w2, const KelM2TuvPatchParam& second)
    : KelM2TuvObject(engine, KelM2TuvTypeCOU) {
  // Reset nulls the neighbours, so it has to come before they are set. The first end goes in
  // before the second because the corner test of both ends reads the patch from the first.
  Reset();
  _w1 = w1;
  _w2 = w2;
  SetPP0(first, side);
  SetPP1(second, side);
}

// The border gives back the own v-edge's reference: a couple never releases it itself.
KelM2TuvCouple::~KelM2TuvCouple() { Reset(); }

// Nulls the own v-edge without releasing it, and leaves the two corner flags as they are.
void KelM2TuvCouple::Reset() {
  _w1 = _w2 = _edge = nullptr;
  _flags.Set(Degenerate | W1Flag | W2Flag, 0);
}

bool KelM2TuvCouple::Read(Flag flag) const {
  const int value = _flags.Get(flag);
  // A flag can also answer a negative value, which is neither yes nor no and is trapped here.
  if (value < 0) KelGevnull(__FILE__, __LINE__);
  return value == 1;
}

// All three flags take the record's one answer, so setting an end overwrites whatever they held
// before.
void KelM2TuvCouple::TakeDEG() { _flags.Set(Degenerate | W1Flag | W2Flag, _record.IsDEG() ? 1 : 0); }

void KelM2TuvCouple::SetPP0(const KelM2TuvPatchParam& pp, int side) {
  _record.SetPP0(pp, side);
  TakeDEG();
  _flags.Set(StartCorner, IsAtCorner(_record.GetPP0(), true) ? 1 : 0);
}

void KelM2TuvCouple::SetPP1(const KelM2TuvPatchParam& pp, int side) {
  _record.SetPP1(pp, side);
  TakeDEG();
  _flags.Set(EndCorner, IsAtCorner(_record.GetPP1(), false) ? 1 : 0);
}

void KelM2TuvCouple::SetPPs(const KelM2TuvPatchParam& first, const KelM2TuvPatchParam& second, int side) {
  SetPP0(first, side);
  SetPP1(second, side);
}

// Only the positions are compared: the corner's parameters are never read.
bool KelM2TuvCouple::IsAtCorner(const KelM2TuvPatchParam& end, bool startCorner) const {
  const int side = _record.GetSide();
  KelM2TuvPatch* patch = _record.GetPP0().GetPatch();
  if (side < 0 || side > 3 || !patch) return false;
  // Sides of the start corner of each side; its end corner is the start corner of the next side.
  static const int corners[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
  // The end corner of side 3 wraps round to entry 0, the corner between sides 3 and 0.
  const int* sides = corners[startCorner ? side : (side + 1) % 4];
  KelM2TuvPatchPosition corner;
  corner.SetFromSides(sides[0], sides[1]);
  return end.GetPosition().GetWord() == corner.GetWord();
}

// Takes over the reference that comes with the new v-edge and adds none. A replaced v-edge is
// released, but setting null only drops the pointer, so the reference must then be given back
// elsewhere.
void KelM2TuvCouple::SetEdge(KelM2TuvVEdge* edge) {
  if (_edge && edge) {
    if (GetTraceLevel()) {
      KelUnicodeString text;
      _edge->TraceName(text);
      OutObjectLevel("::SetEdge : WARNING : update nbRef _edge = %s\n", text.ConvertToChar());
    }
    _edge->Release();
  }
  _edge = edge;
}

// Without a tolerance only the record's own mark counts. With one, the extent of the couple is
// compared with that of the patch, in U for sides 0 and 2 and in V for sides 1 and 3. On a side of
// length 10, a couple of length 9.9 differs by about 0.01 of the side: full for a tolerance of
// 0.02, not for 0.005.
bool KelM2TuvCouple::IsFullOnSide(const double* relativeTolerance) const {
  if (_record.IsFUL()) return true;
  if (!relativeTolerance) return false;
  KelM2TuvPatch* patch = _record.GetPP0().GetPatch();
  KEL_NULLTRAP(patch);
  KelM2TuvPatchParam low, high;
  patch->GetPPMin(low);
  patch->GetPPMax(high);
  const KelSurParam& a = _record.GetPP0().GetSurParamRaw();
  const KelSurParam& b = _record.GetPP1().GetSurParamRaw();
  double L = 0, l = 0;
  const int side = _record.GetSide();
  if (side == 0 || side == 2) {
    L = high.GetSurParamRaw().GetParamU() - low.GetSurParamRaw().GetParamU();
    l = std::fabs(a.GetParamU() - b.GetParamU());
  } else if (side == 1 || side == 3) {
    L = high.GetSurParamRaw().GetParamV() - low.GetSurParamRaw().GetParamV();
    l = std::fabs(a.GetParamV() - b.GetParamV());
  }
  const double d = std::fabs(L - l);
  // Equal lengths are answered before any division. The comparison is strict, so a tolerance of 0
  // is not met even by an exact fit.
  if (d == 0) return 0 < *relativeTolerance;
  // A side of no length is covered only by a couple of no extent, which d == 0 answered.
  if (L == 0) return false;
  const double absL = std::fabs(L);
  // A ratio that would overflow is a huge difference: not full. One that would underflow is 0.
  if (absL < 1 && d > absL * DBL_MAX) return false;
  if (absL > 1 && d < absL * DBL_MIN) return 0 < *relativeTolerance;
  return d / absL < *relativeTolerance;
}

bool KelM2TuvCouple::ContainsParam(const KelM2TuvPatchParam& pp) const {
  const KelM2TuvPatchParam& first = _record.GetPP0();
  const KelM2TuvPatchParam& second = _record.GetPP1();
  const KelMathVector2D e = first - second;
  KelMathVector2D f = pp - first;
  // A short vector gives a poor direction, so a parameter close to the first end is measured from
  // the second. For ends at 0 and 10 the limit is a squared distance of 10: a parameter at 1 is
  // measured from the far end, with length 9.
  if (f.SquareNorm() < e.SquareNorm() / 10) f = pp - second;
  if (!e.IsParallel(f)) return false;
  KelM2TuvPatch* patch = first.GetPatch();
  KEL_NULLTRAP(patch);
  KelM2TuvPatchParam low, high;
  patch->GetPPMin(low);
  patch->GetPPMax(high);
  const double du = high.GetSurParamRaw().GetParamU() - low.GetSurParamRaw().GetParamU();
  const double dv = high.GetSurParamRaw().GetParamV() - low.GetSurParamRaw().GetParamV();
  const KelSurParam& p = pp.GetSurParamRaw();
  const KelSurParam& s = first.GetSurParamRaw();
  const KelSurParam& t = second.GetSurParamRaw();
  // The tests take side 0 at low V, 1 at high U, 2 at high V and 3 at low U, and refuse a
  // parameter lying more than half the patch away from the couple's side. With V from 0 to 8 and
  // side 0 at V = 0, a parameter at V = 5 is refused.
  switch (_record.GetSide()) {
    case 0: if (p.GetParamV() - s.GetParamV() > dv / 2) return false; break;
    case 1: if (t.GetParamU() - p.GetParamU() > du / 2) return false; break;
    case 2: if (t.GetParamV() - p.GetParamV() > dv / 2) return false; break;
    case 3: if (p.GetParamU() - s.GetParamU() > du / 2) return false; break;
    default: break;
  }
  const KelMathVector2D a = pp - first;
  const KelMathVector2D b = pp - second;
  const double r = GetContext().resolution;
  // Near an end, a parameter that compares equal to it is accepted even if it lies slightly
  // outside.
  if (a.SquareNorm() < r * r && KelM2TuvPatch::Compare(pp, first) == 0) return true;
  if (b.SquareNorm() < r * r && KelM2TuvPatch::Compare(pp, second) == 0) return true;
  // The vectors to the two ends point in opposite directions exactly when the parameter lies
  // between them. For ends 0 and 10, parameter 4 gives 4 * -6 = -24 and is inside; 12 gives 12 * 2
  // = 24 and is outside.
  return a * b <= 0;
}

// The stretch becomes an interval on the x axis, whether it runs in U or in V, so only boxes of
// couples whose sides run in the same parameter can be compared. Any side other than 0 to 3 leaves
// the caller's box untouched.
void KelM2TuvCouple::GetParamBox(KelMathBox& box) const {
  const KelSurParam& a = _record.GetPP0().GetSurParamRaw();
  const KelSurParam& b = _record.GetPP1().GetSurParamRaw();
  const int side = _record.GetSide();
  double x0, x1;
  if (side == 0 || side == 2) {
    x0 = a.GetParamU();
    x1 = b.GetParamU();
  } else if (side == 1 || side == 3) {
    x0 = a.GetParamV();
    x1 = b.GetParamV();
  } else {
    return;
  }
  box = KelMathBox(KelMathPoint(std::min(x0, x1), 0, 0), KelMathPoint(std::max(x0, x1), 0, 0));
}

// The first couple in the list that matches is taken, so the order of the list decides between
// several.
KelM2TuvCouple* KelM2TuvCouple::SelectMatchingCouple(const KelM2TuvObjects& couples, double tolerance) const {
  if (IsDegenerate()) return nullptr;
  KelMathBox own;
  GetParamBox(own);
  KelMathBox ownGrown = own;
  ownGrown.Enlarge(tolerance);
  // Read once, at the first call that gets here; a later change of the variable has no effect on
  // this method.
  static const int split = KelM2TuvVars::KelM2TuvNONMANLoopSplit;
  for (int i = 1; i <= couples.Size(); ++i) {
    KelM2TuvCouple* other = static_cast<KelM2TuvCouple*>(couples[i]);
    if (!other || other->IsDegenerate()) continue;
    KelMathBox box;
    other->GetParamBox(box);
    const bool intersecting = own.IsIntersecting(box, tolerance);
    if (split <= 0) {
      if (intersecting) return other;
      continue;
    }
    if (!intersecting) continue;
    KelMathBox grown = box;
    grown.Enlarge(tolerance);
    const bool in1 = ownGrown.Contains(box.GetMin()) && ownGrown.Contains(box.GetMax());
    const bool in2 = grown.Contains(own.GetMin()) && grown.Contains(own.GetMax());
    if (in1 && in2) return other;
    if (!in1 && !in2) continue;
    // One interval contains the other, and the smaller must nearly fill the larger. With a
    // tolerance of 0.01 the smaller grows by 1 at each end: 0 to 9.5 becomes -1 to 10.5 and
    // matches 0 to 10, while 0 to 8 reaches only 9 and does not.
    KelMathBox smaller = in1 ? box : own;
    const KelMathBox& larger = in1 ? own : box;
    smaller.Enlarge(100 * tolerance);
    if (smaller.Contains(larger.GetMin()) && smaller.Contains(larger.GetMax())) return other;
  }
  return nullptr;
}

// Both ends are taken on the patch of the first. Null is answered without a patch, and callers
// must also expect it when no line could be made.
KelPLine* KelM2TuvCouple::MakePLine(int orientation) const {
  const KelM2TuvPatchParam& first = _record.GetPP0();
  const KelM2TuvPatchParam& second = _record.GetPP1();
  first.GetSurParam();
  second.GetSurParam();
  KelM2TuvPatch* patch = first.GetPatch();
  if (!patch) return nullptr;
  const bool traced = GetTraceLevel() >= 10;
  if (traced) {
    KelMathPoint a, b;
    first.GetPoint(a);
    second.GetPoint(b);
    KelUnicodeString text;
    AddStrPoint(a, text);
    text += " and ";
    AddStrPoint(b, text);
    OutObjectLevel("::MakePLine between %s\n", text.ConvertToChar());
  }
  // A p-line of this host carries no orientation of its own: a reversed one runs backwards.
  KelPLine* pline = orientation < 0 ? KelM2TuvPatchUtility::CreatePLineBetween(patch, second, first, 0)
                                    : KelM2TuvPatchUtility::CreatePLineBetween(patch, first, second, 0);
  if (traced && pline) {
    KelUnicodeString text;
    AddStrCell(pline, text);
    OutObjectLevel("::MakePLine : create pcl %s : l %f\n", text.ConvertToChar(),
                   KelM2TuvLengthGeomTool::GetCurveLengthForTraces(pline));
  }
  return pline;
}

void KelM2TuvCouple::TraceData(KelUnicodeString& text) const {
  AddStrSideLetter(_record.GetSide(), text, "side ", " ");
  text += "-";
  // The letter is p as soon as one neighbour v-edge is set, else f.
  text += (_w1 || _w2) ? "p" : "f";
  auto flag = [&](const char* label, Flag bit) {
    text += label;
    // Reads the flag directly and not through Read, so a negative value is printed as 0 and a
    // trace does not trap.
    text += _flags.Get(bit) == 1 ? "1" : "0";
  };
  flag(" dg ", Degenerate);
  flag(" w1 ", W1Flag);
  flag(" w2 ", W2Flag);
  if (_w1) { text += " :1:"; _w1->TraceName(text); }
  if (_edge) { text += " :-:"; _edge->TraceName(text); }
  if (_w2) { text += " :2:"; _w2->TraceName(text); }
  if (_record.GetPP0() == _record.GetPP1()) text += " : pp1==pp2";
}
