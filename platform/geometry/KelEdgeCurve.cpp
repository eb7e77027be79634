/*
 * Gives several member curves one common parameter, that of the first member, negated when that
 * member is reversed. Points, derivatives and maximal limits come from member 1 alone. For another
 * member, the point of member 1 is projected on it by Newton's method, from a guess proportional
 * to the limits. The gap measure and the direction check rely on the same projection by default.
 * The first AddMember must precede any evaluation, as GetCurve(1) is fatal on an empty list.
 */
#include "KelEdgeCurve.h"

#include <algorithm>
#include <cmath>

#include "KelNullTrap.h"
#include "KelPCurve.h"

KEL_IMPLEMENT_CLASS(KelEdgeCurve, KelCurve)

namespace {

// The parameter of the point of `curve` nearest to `point`, found by Newton's method on
// (C(t) - P).C'(t) = 0 from the guess, within range; the guess when that does not improve.
// oFoot, when given, receives the curve's point there.
double Project(const KelCurve* curve, const KelMathPoint& point, double guess, const KelCrvLimits& range,
               KelMathPoint* oFoot = nullptr) {
  // On a periodic curve the parameter may run past the range; on others each step is held inside
  // it.
  auto clamp = [&](double t) {
    return curve->IsPeriodic() ? t : std::min(std::max(t, range.GetLow()), range.GetHigh());
  };
  double t = clamp(guess);
  for (int iteration = 0; iteration < 50; ++iteration) {
    KelMathPoint c;
    KelMathVector d1, d2;
    curve->Eval(KelCrvParam(t), &c, &d1, &d2);
    KelMathVector toCurve = c - point;
    // f is half the derivative of the squared distance, and df is the derivative of f.
    double f = toCurve * d1, df = d1 * d1 + toCurve * d2;
    // Without a positive df the step could head for a farthest point. On a unit circle with P =
    // (3, 0) and t = pi, df = 1 - 4 = -3, so the loop stops there.
    if (!(df > 0)) break;
    double next = clamp(t - f / df);
    double step = std::fabs(next - t);
    t = next;
    // The tolerance is absolute near zero and relative for large parameters.
    if (step <= 1.0e-14 * (1.0 + std::fabs(t))) break;
  }
  // Newton can end farther away than it began, so both points are measured and the foot wins a
  // tie.
  const KelMathPoint atGuess = curve->EvalPoint(KelCrvParam(clamp(guess)));
  const KelMathPoint atFoot = curve->EvalPoint(KelCrvParam(t));
  const bool nearer = atFoot.SquareDistanceTo(point) <= atGuess.SquareDistanceTo(point);
  if (oFoot) *oFoot = nearer ? atFoot : atGuess;
  return nearer ? t : clamp(guess);
}

}  // namespace

KelEdgeCurve::~KelEdgeCurve() {
  // Gives back the reference AddMember took on each member.
  for (Member& m : _members) m.curve->Release();
}

void KelEdgeCurve::AddMember(KelCurve* curve, int orientation) {
  KEL_NULLTRAP(curve);
  const int o = orientation < 0 ? -1 : 1;
  curve->AddRef();
  _members.push_back({curve, o});
  // Only the first member sets the limits; later ones leave the parametrisation alone.
  if (_members.size() > 1) return;
  const KelCrvLimits& limits = curve->GetLimits();
  // A reversed member on [2, 5] gives [-5, -2], so the low limit stays below the high one.
  InitLimits(o > 0 ? limits : KelCrvLimits(-limits.GetHigh(), -limits.GetLow()));
}

KelCurve* KelEdgeCurve::GetCurve(int i) const {
  if (i < 1 || i > GetNumberOfCurves()) KelFatalErrorSimple("edge curve member out of range", __FILE__, __LINE__);
  return _members[static_cast<size_t>(i - 1)].curve;
}

int KelEdgeCurve::GetCurveOrientation(int i) const {
  // Called for its range check alone, before the index is used.
  GetCurve(i);
  return _members[static_cast<size_t>(i - 1)].orientation;
}

int KelEdgeCurve::Locate(const KelCurve* curve) const {
  for (size_t k = 0; k < _members.size(); ++k)
    if (_members[k].curve == curve) return static_cast<int>(k + 1);
  return 0;
}

int KelEdgeCurve::GetRelativeOrientation(const KelCurve* curve) const {
  // A direct member is answered before any nested edge curve is searched.
  if (int i = Locate(curve)) return GetCurveOrientation(i);
  for (size_t k = 0; k < _members.size(); ++k) {
    const auto* nested = dynamic_cast<const KelEdgeCurve*>(_members[k].curve);
    const int orientation = nested && nested != this ? nested->GetRelativeOrientation(curve) : 0;
    if (orientation) return orientation * _members[k].orientation;
  }
  return 0;
}

KelPCurve* KelEdgeCurve::GetPCurve(const KelSurface* surface) const {
  for (const Member& m : _members) {
    auto pcurve = dynamic_cast<KelPCurve*>(m.curve);
    if (pcurve && surface && pcurve->GetSurface() == surface) return pcurve;
  }
  return nullptr;
}

KelCrvParam KelEdgeCurve::GuessMemberParam(const KelCrvParam& t, int i) const {
  const KelCrvLimits& own = GetLimits();
  const KelCrvLimits& member = GetCurve(i)->GetLimits();
  // Limits without length give ratio 0, which avoids a division by zero.
  double ratio = own.GetLength() > 0 ? (t.GetParam() - own.GetLow()) / own.GetLength() : 0;
  // With own limits [0, 10], t = 2.5 has ratio 0.25; on member limits [4, 8] that is 5 forwards
  // and 7 reversed.
  return KelCrvParam(GetCurveOrientation(i) > 0 ? member.GetLow() + ratio * member.GetLength()
                                                : member.GetHigh() - ratio * member.GetLength());
}

KelCrvParam KelEdgeCurve::ConvertToMember(const KelCrvParam& t, int i) const {
  KelCurve* reference = GetCurve(1);
  // Undoes the negation AddMember applied to the limits of a reversed first member.
  const double t1 = GetCurveOrientation(1) * t.GetParam();
  if (i == 1) return KelCrvParam(t1);
  KelMathPoint foot;
  return ProjectOnMember(t, i, reference->EvalPoint(KelCrvParam(t1)), foot);
}

KelCrvParam KelEdgeCurve::ProjectOnMember(const KelCrvParam& t, int i, const KelMathPoint& onFirst,
                                          KelMathPoint& oFoot) const {
  KelCurve* member = GetCurve(i);
  KelCrvLimits range;
  // The maximal limits are used, not the current ones, so the foot may lie beyond the member's
  // current ends.
  member->GetMaxLimits(range);
  return KelCrvParam(Project(member, onFirst, GuessMemberParam(t, i).GetParam(), range, &oFoot));
}

KelMathPoint KelEdgeCurve::MemberPointFacing(const KelCrvParam& t, int i, const KelMathPoint& onFirst) const {
  KelMathPoint foot;
  ProjectOnMember(t, i, onFirst, foot);
  return foot;
}

KelCrvParam KelEdgeCurve::ConvertFromMember(int i, const KelCrvParam& memberParam) const {
  const int o1 = GetCurveOrientation(1);
  // The orientation is +1 or -1, so the same product converts both ways.
  if (i == 1) return KelCrvParam(o1 * memberParam.GetParam());
  // The guess inverts the affine map of the limits, then the point goes back on member 1.
  const KelCrvLimits& own = GetLimits();
  const KelCrvLimits& member = GetCurve(i)->GetLimits();
  double ratio = member.GetLength() > 0 ? (memberParam.GetParam() - member.GetLow()) / member.GetLength() : 0;
  // On a reversed member the low end faces the high end of the edge curve: ratio 0.25 becomes
  // 0.75.
  if (GetCurveOrientation(i) < 0) ratio = 1 - ratio;
  // The own parameter is turned into one of member 1, since the projection runs on that curve.
  double guess = o1 * (own.GetLow() + ratio * own.GetLength());
  KelCurve* reference = GetCurve(1);
  KelCrvLimits range;
  reference->GetMaxLimits(range);
  double t1 = Project(reference, GetCurve(i)->EvalPoint(memberParam), guess, range);
  return KelCrvParam(o1 * t1);
}

bool KelEdgeCurve::ConvertParam(const KelCrvParam& t, const KelCurve* member, KelCrvParam& oParam) const {
  if (int i = Locate(member)) {
    oParam = ConvertToMember(t, i);
    return true;
  }
  // A member that is an edge curve itself runs along with its own curves: they are found
  // through it.
  for (size_t k = 0; k < _members.size(); ++k) {
    const auto* nested = dynamic_cast<const KelEdgeCurve*>(_members[k].curve);
    if (!nested || nested == this || !nested->ContainsCurve(member)) continue;
    // The parameter on the nested member is that edge curve's own t, so the conversion simply
    // continues inside it.
    return nested->ConvertParam(ConvertToMember(t, static_cast<int>(k + 1)), member, oParam);
  }
  return false;
}

bool KelEdgeCurve::ContainsCurve(const KelCurve* curve) const {
  if (Locate(curve)) return true;
  for (const Member& m : _members) {
    const auto* nested = dynamic_cast<const KelEdgeCurve*>(m.curve);
    if (nested && nested != this && nested->ContainsCurve(curve)) return true;
  }
  return false;
}

void KelEdgeCurve::GetMaxLimits(KelCrvLimits& oLimits) const {
  KelCrvLimits max;
  GetCurve(1)->GetMaxLimits(max);
  oLimits = GetCurveOrientation(1) > 0 ? max : KelCrvLimits(-max.GetHigh(), -max.GetLow());
}

void KelEdgeCurve::Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1, KelMathVector* oD2) const {
  const int o1 = GetCurveOrientation(1);
  GetCurve(1)->Eval(KelCrvParam(o1 * t.GetParam()), oPoint, oD1, oD2);
  // Reversing the parameter flips the first derivative; the second is flipped twice and stays as
  // it is.
  if (oD1 && o1 < 0) *oD1 = -*oD1;
}

void KelEdgeCurve::ComputeMaxGap() {
  const int samples = 32;
  const KelCrvLimits& own = GetLimits();
  double gap = 0;
  // Takes 33 samples, both ends included.
  for (int k = 0; k <= samples; ++k) {
    KelCrvParam t;
    t.SetParam(static_cast<double>(k) / samples, own.GetStartParam(), own.GetEndParam());
    KelMathPoint p = EvalPoint(t);
    // Member 1 supplies p itself, so the comparison starts at 2 and a single member gives a gap of
    // 0.
    for (int i = 2; i <= GetNumberOfCurves(); ++i) gap = std::max(gap, MemberPointFacing(t, i, p).DistanceTo(p));
  }
  // This replaces the stored gap, so RaiseMaxGap has effect only when called afterwards.
  _maxGap = gap;
}

bool KelEdgeCurve::MembersRunAlong() const {
  KelCrvParam middle;
  middle.SetParam(0.5, GetStartParam(), GetEndParam());
  KelMathVector reference;
  Eval(middle, nullptr, &reference);
  for (int i = 2; i <= GetNumberOfCurves(); ++i) {
    KelMathVector tangent;
    GetCurve(i)->Eval(ConvertToMember(middle, i), nullptr, &tangent);
    // A member with orientation -1 and a product of -4 gives 4 and passes. Zero is refused: the
    // tangents are perpendicular or one vanishes.
    if ((tangent * reference) * GetCurveOrientation(i) <= 0) return false;
  }
  return true;
}
