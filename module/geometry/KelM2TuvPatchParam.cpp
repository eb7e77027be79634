/*
 * Keeps a patch, a surface parameter and a position word in step. Positions are stored through
 * SetPosition, which adds the patch's seam bits at that moment; a seam set on the patch afterwards
 * does not reach parameters already stored. A position that could not be computed keeps its
 * marker, and readers differ on it: SetParam and GetPoint do nothing, GetSurParam throws, and the
 * operators go to the null trap. GetVectorOut needs only the surface and the parameter.
 */
#include "KelM2TuvPatchParam.h"

#include "KelM2TuvPatch.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

// A surface parameter of this host carries no parameter reference of its own, so nothing is
// taken from the surface when a parameter is stored.

KelM2TuvPatchParam::KelM2TuvPatchParam(KelM2TuvPatch* patch, const KelSurParam& param, KelM2TuvPatchPosition position) {
  Set(patch, param, position);
}

KelM2TuvPatchParam::KelM2TuvPatchParam(const KelSurParam& param, KelM2TuvPatch* patch, int side1, int side2)
    : _patch(patch), _param(param) {
  KelM2TuvPatchPosition position;
  position.SetFromSides(side1, side2);
  SetPosition(position);
}

void KelM2TuvPatchParam::Set(KelM2TuvPatch* patch, const KelSurParam& param, KelM2TuvPatchPosition position) {
  _patch = patch;
  _param = param;
  if (position.GetWord() == KelM2TuvPatchPosition::NotComputed) {
    // The marker is stored first because ComputePosition may return without a result; otherwise
    // the position belonging to the previous patch and parameter would survive.
    _position = position;
    ComputePosition();
    return;
  }
  SetPosition(position);
}

void KelM2TuvPatchParam::ComputePosition() {
  // Without patch or without any living utility the position stays not computed, which every
  // reader of a position refuses.
  KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
  if (!_patch || !utility) return;
  KelM2TuvPatchPosition position;
  utility->GetSideDegen(*this, position);
  SetPosition(position);
}

void KelM2TuvPatchParam::SetPosition(KelM2TuvPatchPosition position) {
  // The plain word is stored before the early return, so the special words and parameters without
  // a patch still keep what was given.
  _position = position;
  const uint16_t word = position.GetWord();
  if (word == KelM2TuvPatchPosition::NotComputed || word == KelM2TuvPatchPosition::GivenSides || !_patch) return;
  int sides[2];
  position.GetSides(sides[0], sides[1]);
  uint16_t seams = 0;
  for (int side : sides) {
    // Codes above 3 name no border and must be filtered here, since IsSideOnSeam treats codes
    // beyond the inside one as fatal.
    if (side > 3 || !_patch->IsSideOnSeam(side)) continue;
    // Sides 0 and 2 are the low and high V borders, which run along U, so a seam on them runs
    // along U; sides 1 and 3 run along V. A corner on sides 0 and 3 with both on a seam receives
    // both bits.
    seams |= (side == 0 || side == 2) ? KelM2TuvPatchPosition::SeamAlongU : KelM2TuvPatchPosition::SeamAlongV;
  }
  // Seam bits are only added: those already in the incoming word remain.
  _position = KelM2TuvPatchPosition(static_cast<uint16_t>(word | seams));
}

void KelM2TuvPatchParam::SetParam(double u, double v, int side1, int side2) {
  // A parameter without a position cannot be brought to life here; it has to go through Set first.
  if (!IsComputed()) return;
  _param.SetParam(u, v);
  if (side1 == KelM2TuvSideNone || side2 == KelM2TuvSideNone) {
    ComputePosition();
    return;
  }
  KelM2TuvPatchPosition position;
  position.SetFromSides(side1, side2);
  SetPosition(position);
}

void KelM2TuvPatchParam::SetParamU(double u, int side1, int side2) {
  SetParam(u, _param.GetParamV(), side1, side2);
}

void KelM2TuvPatchParam::SetParamV(double v, int side1, int side2) {
  SetParam(_param.GetParamU(), v, side1, side2);
}

const KelSurParam& KelM2TuvPatchParam::GetSurParam() const {
  if (!IsComputed()) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatchParam::GetSurParam : position not computed");
  return _param;
}

KelSurface* KelM2TuvPatchParam::GetSurface() const { return _patch ? _patch->GetSurface() : nullptr; }

void KelM2TuvPatchParam::GetPoint(KelMathPoint& point) const {
  KelSurface* surface = GetSurface();
  if (!surface || !IsComputed()) return;
  surface->Eval(_param, &point);
}

namespace {

// Compared with squared lengths, so it corresponds to a length of about 3.2e-6.
const double DegenerateSquareNorm = 1e-11;

// Side 1 is the high U border, so leaving the patch means growing U, and side 3 is the low one,
// hence the reversed sign. Sides 2 and 0 do the same with V.
KelMathVector PickOut(int side, const KelMathVector& du, const KelMathVector& dv) {
  switch (side) {
    case 1: return du;
    case 3: return du * -1.0;
    case 2: return dv;
    default: return dv * -1.0;
  }
}

[[noreturn]] void FailVectorOut() {
  ErrPrintf("KelM2TuvPatchParam::GetVectorOut Unable to compute vector out of patch\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatchParam::GetVectorOut");
}

}  // namespace

void KelM2TuvPatchParam::GetVectorOut(int side, KelMathVector& vector) const {
  if (side < 0 || side > 3) {
    ErrPrintf("KelM2TuvPatchParam::GetVectorOut Unable to compute vector out of patch : side not on border\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatchParam::GetVectorOut");
  }
  KelSurface* surface = GetSurface();
  KEL_NULLTRAP(surface);
  KelMathVector du, dv;
  surface->EvalFirstDerivatives(_param, du, dv);
  KelMathVector out = PickOut(side, du, dv);
  if (out.SquareNorm() < DegenerateSquareNorm) {
    // On a pole side the derivative across it vanishes: the direction comes from the normal
    // and the derivative that is left.
    KelMathVector normal;
    if (!surface->EvalNormal(_param, normal) || normal.SquareNorm() < DegenerateSquareNorm) FailVectorOut();
    // The longer derivative is the one that survived, and the cross product with the normal
    // rebuilds the other with its usual sense: du (1,0,0) and normal (0,0,1) give dv (0,1,0). Two
    // derivatives of equal length, including two zeros, match neither branch and fail.
    if (du.SquareNorm() > dv.SquareNorm() && du.SquareNorm() > DegenerateSquareNorm)
      dv = normal ^ du;
    else if (dv.SquareNorm() > du.SquareNorm() && dv.SquareNorm() > DegenerateSquareNorm)
      du = dv ^ normal;
    else
      FailVectorOut();
    out = PickOut(side, du, dv);
    // The rebuilt vector needs its own test, because two factors that each passed can still give a
    // tiny product: squared lengths of 1e-10 and 1e-10 at a right angle give 1e-20.
    if (out.SquareNorm() < DegenerateSquareNorm) FailVectorOut();
  }
  // Callers compare directions across patches: a unit vector serves them all.
  out.Normalize();
  // The caller's vector is written only here, after every check has been passed.
  vector = out;
}

bool KelM2TuvPatchParam::operator==(const KelM2TuvPatchParam& other) const {
  if (!IsComputed() || !other.IsComputed()) KelGevnull(__FILE__, __LINE__);
  // Only the surface parameters are compared; the patch and the position word take no part in
  // equality.
  return _param == other._param;
}

KelMathVector2D KelM2TuvPatchParam::operator-(const KelM2TuvPatchParam& other) const {
  if (!IsComputed() || !other.IsComputed()) KelGevnull(__FILE__, __LINE__);
  // Within one patch the host's own subtraction of surface parameters is used; across patches the
  // coordinates are subtracted one by one.
  if (_patch == other._patch) return _param - other._param;
  return {_param.GetParamU() - other._param.GetParamU(), _param.GetParamV() - other._param.GetParamV()};
}

KelM2TuvPatchParam KelM2TuvPatchParam::operator+(const KelMathVector2D& move) const {
  if (!IsComputed()) KelGevnull(__FILE__, __LINE__);
  KelM2TuvPatchParam moved;
  moved._patch = _patch;
  moved._param = _param + move;
  // The patch must be in place before this call, which reads its seams. The position is copied and
  // not computed: a point on side 3 moved inwards still names side 3, so a caller that needs the
  // true position has to set the parameter again.
  moved.SetPosition(_position);
  return moved;
}

int KelM2TuvPatchParam::AddStrParam(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  return AddStrPatchParamPoint(*this, text, prefix, suffix, "(%.6f,%.6f)", 0);
}

int AddStrPatchParamPoint(const KelM2TuvPatchParam& param, KelUnicodeString& text, const char* prefix,
                          const char* suffix, const char* pointFormat, int noPosition) {
  return AppendBetween(text, prefix, suffix, [&] {
    // The raw parameter is read so that one without a computed position can still be traced
    // instead of throwing. The format has to accept two doubles.
    AddStrPoint2D(param.GetSurParamRaw().GetPoint2D(), text, nullptr, nullptr, pointFormat);
    if (!noPosition) AddStrPatchPosition(param.GetPosition().GetWord(), text, nullptr, nullptr);
  });
}
