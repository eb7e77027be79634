/*
 * Keeps the two ends of a p-curve piece together with the flags derived from them. DEG is worked
 * out again whenever an end changes, while FUL is worked out only when a side is given. A side, or
 * the answer that there is none, must be known by the time both ends are computed, and the first
 * end must carry its patch before the p-curve is attached. The text builders read the raw flags,
 * so an undefined flag does not trap there.
 */
#include "KelM2TuvPatchSideRecord.h"

#include "KelGeoTypeCodes.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTraceText.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

KelM2TuvPatchSideRecord::KelM2TuvPatchSideRecord() {
  // These three start false; the other flags stay undefined until set, which Get reports as a
  // negative value.
  _flags.Set(EXC, 0);
  _flags.Set(DES, 0);
  _flags.Set(MOP, 0);
}

bool KelM2TuvPatchSideRecord::Read(Flag flag) const {
  const int value = _flags.Get(flag);
  if (value >= 0) return value == 1;
  if (!BothComputed()) return false;
  KelGevnull(__FILE__, __LINE__);
}

void KelM2TuvPatchSideRecord::SetPP0(const KelM2TuvPatchParam& pp, int side) {
  _pp0 = pp;
  // Side 5 keeps the side and FUL as they are. While the other end is not computed FUL comes out
  // 0, so the side has to be passed again with the second end to have it judged on both.
  if (side != 5) SetSide(side);
  UpdateDEG();
}

void KelM2TuvPatchSideRecord::SetPP1(const KelM2TuvPatchParam& pp, int side) {
  _pp1 = pp;
  if (side != 5) SetSide(side);
  UpdateDEG();
}

void KelM2TuvPatchSideRecord::SetSide(int side) {
  _flags.Set(OnSide, side < 4 ? 1 : 0);
  if (side >= 4 || side < 0) {
    _side = 4;
    _flags.Set(FUL, 0);
    return;
  }
  _side = side;
  // Corner words 9 and 12 at the ends of side 0 give FUL; two points with the same word 8 do not.
  const bool full = BothComputed() && _pp0.GetPosition().IsOnBorder() && _pp1.GetPosition().IsOnBorder() &&
                    _pp0.GetPosition().GetWord() != _pp1.GetPosition().GetWord();
  _flags.Set(FUL, full ? 1 : 0);
}

void KelM2TuvPatchSideRecord::UpdateDEG() {
  const int onSide = _flags.Get(OnSide);
  if (onSide < 0 && BothComputed()) KelGevnull(__FILE__, __LINE__);
  if (!BothComputed()) return;
  // A degenerated side counts even when its ends have distinct parameters, as at a pole; otherwise
  // the ends must compare equal.
  if (onSide == 1 && _pp0.GetPatch() && _pp0.GetPatch()->IsSideDegenerated(_side)) {
    _flags.Set(DEG, 1);
    return;
  }
  _flags.Set(DEG, KelM2TuvPatch::Compare(_pp0, _pp1) == 0 ? 1 : 0);
}

void KelM2TuvPatchSideRecord::SetPCurve(KelPCurve* pcurve) {
  KelM2TuvPatch* patch = _pp0.GetPatch();
  if (!pcurve || !patch || pcurve->GetSurface() != patch->GetSurface()) KelGevnull(__FILE__, __LINE__);
  _pcurve = pcurve;
}

void KelM2TuvPatchSideRecord::ReplacePatchParam(const KelM2TuvPatchParam& old, const KelM2TuvPatchParam& replacement) {
  ReplacePatchParam(old, replacement, replacement.GetPosition());
}

void KelM2TuvPatchSideRecord::ReplacePatchParam(const KelM2TuvPatchParam& old, const KelM2TuvPatchParam& replacement,
                                                KelM2TuvPatchPosition position) {
  KEL_NULLTRAP(old.GetPatch());
  const KelSurParam& param = replacement.GetSurParam();
  // Built before either end is assigned, so old and replacement may refer to the record's own
  // ends. When both ends equal old, only the first is moved.
  const KelM2TuvPatchParam moved(old.GetPatch(), param, position);
  if (_pp0 == old)
    _pp0 = moved;
  else if (_pp1 == old)
    _pp1 = moved;
  else
    KelGevnull(__FILE__, __LINE__);
  UpdateDEG();
}

int KelM2TuvPatchSideRecord::AddStrFlags(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  const int before = text.GetLengthInChar();
  if (prefix) text.Append(prefix);
  static const struct {
    Flag flag;
    const char* name;
  } flags[] = {{DEG, "DEG"}, {FUL, " FUL"}, {SEA, " SEA"}, {DES, " DES"}, {EXC, " EXC"}, {MOP, " MOP"}};
  for (const auto& f : flags) {
    text.Append(f.name);
    // An undefined flag shows as [_], the same as false.
    text.Append(_flags.Get(f.flag) == 1 ? "[X]" : "[_]");
  }
  if (suffix) text.Append(suffix);
  return text.GetLengthInChar() - before;
}

int KelM2TuvPatchSideRecord::AddStrRecord(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  const int before = text.GetLengthInChar();
  // A straight piece on a surface that closes in neither direction is told by its two ends.
  int count = 3;
  if (!_pcurve) {
    count = 2;
  } else if (_pcurve->GetTypeId() == KelPLineTypeCode) {
    KelSurface* surface = _pcurve->GetSurface();
    if (surface && !surface->IsClosedU() && !surface->IsClosedV()) count = 2;
  }
  // The count stands ahead of the prefix. A count of 3 implies a p-curve, which the block for the
  // third point relies on.
  text.AppendPrintf("%d", count);
  if (prefix) text.Append(prefix);
  _pp0.AddStrParam(text, nullptr, nullptr);
  if (count == 3) {
    const KelCrvLimits& limits = _pcurve->GetLimits();
    KelCrvParam third;
    third.SetParam(1.0 / 3.0, limits.GetStartParam(), limits.GetEndParam());
    AddStrPoint2D(_pcurve->EvalSurParam(third).GetPoint2D(), text, nullptr, nullptr, "(%.6f,%.6f)");
  }
  _pp1.AddStrParam(text, nullptr, nullptr);
  AddStrSideLetter(_side, text, "_", nullptr);
  text.Append("_");
  text.AppendPrintf("%x", _pcurve ? _pcurve->GetTypeId() : 0u);
  if (_pcurve) AddStrTag(_pcurve->GetPersistentTag(), text);
  AddStrFlags(text, " ", nullptr);
  if (suffix) text.Append(suffix);
  return text.GetLengthInChar() - before;
}
