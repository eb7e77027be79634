/*
 * Reads, changes and prints the one-byte masks of degenerated sides. The value 0x80 lies outside
 * the four side bits, so it is tested before bits are read, and SetDegenSide turns it into an
 * empty mask before it touches one. The text functions return the number of characters they
 * appended.
 */
#include "KelM2TuvSideMask.h"

#include "KelM2TuvSide.h"

bool HasDegenSide(unsigned char mask) { return mask != KelM2TuvSideMaskNotComputed && mask != 0; }

bool IsDegenSideInMask(unsigned char mask, int side) {
  if (mask == KelM2TuvSideMaskNotComputed || side < 0 || side > 3) return false;
  return (mask & KelM2TuvSideBit(side)) != 0;
}

bool HasDegenSide02(unsigned char mask) { return IsDegenSideInMask(mask, 0) || IsDegenSideInMask(mask, 2); }

bool HasDegenSide13(unsigned char mask) { return IsDegenSideInMask(mask, 1) || IsDegenSideInMask(mask, 3); }

bool SetDegenSide(unsigned char& mask, int side, bool on) {
  if (mask == KelM2TuvSideMaskNotComputed) mask = 0;
  // The 0x0F drops the inside bit 16, so side 4 or an unknown code changes no side bit, though a
  // mask of 0x80 has still become 0.
  const unsigned char bit = static_cast<unsigned char>(KelM2TuvSideBit(side) & 0x0F);
  mask = static_cast<unsigned char>(on ? (mask | bit) : (mask & ~bit));
  return HasDegenSide(mask);
}

int AddStrSideMaskLetters(KelUnicodeString& text) {
  const int before = text.GetLengthInChar();
  text.Append("[DRUL]");
  return text.GetLengthInChar() - before;
}

int AddStrSideMaskDigits(unsigned char mask, KelUnicodeString& text) {
  const int before = text.GetLengthInChar();
  // Four digits and the closing zero: mask 10, which is 8 + 2, prints as [1010].
  char digits[5] = {0};
  for (int side = 0; side < 4; ++side)
    digits[side] = mask == KelM2TuvSideMaskNotComputed ? '?' : ((mask & KelM2TuvSideBit(side)) ? '1' : '0');
  text.AppendPrintf("[%s]", digits);
  return text.GetLengthInChar() - before;
}

int AddStrDegenSides(unsigned char mask, KelUnicodeString& text) {
  const int before = text.GetLengthInChar();
  if (mask == KelM2TuvSideMaskNotComputed) {
    text.Append("degenerescence non calculee");
  } else {
    int count = 0;
    for (int side = 0; side < 4; ++side) count += (mask & KelM2TuvSideBit(side)) ? 1 : 0;
    if (count > 0)
      text.AppendPrintf("bords degeneres : %d", count);
    else
      text.Append("pas de bord degenere");
  }
  text.Append(" : ");
  AddStrSideMaskLetters(text);
  text.Append(" = ");
  AddStrSideMaskDigits(mask, text);
  return text.GetLengthInChar() - before;
}
