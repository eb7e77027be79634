/*
 * Encodes a pair of side codes into one 16-bit word and answers queries from its bits. The queries
 * on two positions first decode both words back into side codes, where 4 fills an empty place, so
 * their loops have to pass over it. An invalid word decodes to 4 and 4 and so matches no side.
 * Setting a word from sides starts from zero and therefore also drops its seam bits.
 */
#include "KelM2TuvPatchPosition.h"

#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

void KelM2TuvPatchPosition::SetFromSides(int side1, int side2) {
  _word = 0;
  bool inside = false;
  // Sides 0 and 3 give 8 | 1 = 9; sides 0 and 4 give 8, since the inside flag is dropped beside a
  // real side.
  for (int side : {side1, side2}) {
    if (side > 5 || side < 0) KelFatalErrorSimple("0", __FILE__, __LINE__);
    if (side == KelM2TuvSideI)
      inside = true;
    else
      _word = static_cast<uint16_t>(_word | KelM2TuvSideBit(side));
  }
  // A side found with "no second side" (4) is on that side: the inside bit stands alone, as
  // every reader of the word takes it.
  if (inside && _word == 0) _word = Inside;
}

void KelM2TuvPatchPosition::GetSides(int& side1, int& side2) const {
  side1 = side2 = KelM2TuvSideI;
  if (!IsValid()) return;
  int found = 0;
  // Scanning upwards fixes the order: word 9 gives 0 and 3 whichever was set first, and word 8
  // gives 0 and 4.
  for (int side = 0; side <= 3 && found < 2; ++side) {
    if (!(_word & KelM2TuvSideBit(side))) continue;
    (found == 0 ? side1 : side2) = side;
    ++found;
  }
}

bool KelM2TuvPatchPosition::IsOnSide(int side) const {
  if (side > 5 || side < 0) KelFatalErrorSimple("0", __FILE__, __LINE__);
  if (side == KelM2TuvSideNone) return false;
  return IsValid() && (_word & KelM2TuvSideBit(side)) != 0;
}

bool KelM2TuvPatchPosition::IsOnAnySide(unsigned char mask) const {
  return IsValid() && (mask & 0x7F) != 0 && (_word & mask) != 0;
}

bool KelM2TuvPatchPosition::IsOnSeam(int iso) const {
  if (!IsValid()) return false;
  if (iso == 1) return (_word & SeamAlongV) != 0;
  if (iso == 2) return (_word & SeamAlongU) != 0;
  return false;
}

bool KelM2TuvPatchPosition::AreOnOppositeSides(KelM2TuvPatchPosition a, KelM2TuvPatchPosition b, int& iso) {
  iso = 0;
  if (a._word == b._word) return false;
  int sidesA[2], sidesB[2];
  a.GetSides(sidesA[0], sidesA[1]);
  b.GetSides(sidesB[0], sidesB[1]);
  // Two facing corners, sides 0 and 1 against 2 and 3, match in both directions; the first side of
  // a wins, so iso is 2.
  for (int s : sidesA) {
    if (s > 3) continue;
    for (int t : sidesB) {
      if (t != KelM2TuvSurfUtility::Opposite(s)) continue;
      iso = (s == 0 || s == 2) ? 2 : 1;
      return true;
    }
  }
  return false;
}

int KelM2TuvPatchPosition::GetCommonSide(KelM2TuvPatchPosition a, KelM2TuvPatchPosition b) {
  int sidesA[2], sidesB[2];
  a.GetSides(sidesA[0], sidesA[1]);
  b.GetSides(sidesB[0], sidesB[1]);
  // The two forms differ for equal words: two points with word 8 share side 0 in this form but get
  // 5 from the form below, which rejects equal words. Words 12 and 6 give side 1 in both.
  if (KelM2TuvVars::KelM2TuvCommonBorderSide == 1) {
    if (!AreOnSameSide(a, b)) return KelM2TuvSideNone;
    // Only a single shared side is an answer: two equal corners share two.
    int matches = 0, common = KelM2TuvSideNone;
    for (int s : sidesA)
      for (int t : sidesB)
        if (s == t && s <= 3) {
          ++matches;
          common = s;
        }
    return matches == 1 ? common : KelM2TuvSideNone;
  }
  if (!AreOnSameSide(a, b) || a._word == b._word) return KelM2TuvSideNone;
  for (int s : sidesA)
    if (s < 4 && (s == sidesB[0] || s == sidesB[1])) return s;
  return KelM2TuvSideNone;
}

int OppositePatchSide(int side) {
  switch (side) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    case 4: return 4;
    default: return 5;
  }
}

int AddStrPatchPosition(uint16_t position, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    int side1 = 5, side2 = 5;
    KelM2TuvPatchPosition(position).GetSides(side1, side2);
    text.Append("[");
    AddStrSideLetter(side1, text, nullptr, ",");
    AddStrSideLetter(side2, text, nullptr, "]");
  });
}
