#pragma once
#include "KelUnicodeString.h"

// The side masks of the patch grid (degenerated sides of a patch, degenerated bounds of a
// patch service): bits 8, 4, 2, 1 for sides 0 to 3, 0x80 while not computed.
constexpr unsigned char KelM2TuvSideMaskNotComputed = 0x80;

// Computed and not 0.
bool HasDegenSide(unsigned char mask);
// Side 0 to 3 set; false while not computed and for other codes.
bool IsDegenSideInMask(unsigned char mask, int side);
bool HasDegenSide02(unsigned char mask);
bool HasDegenSide13(unsigned char mask);
// Sets or clears the side's bit (a mask not computed counts as 0 first); answers whether the
// mask is then computed and not 0.
bool SetDegenSide(unsigned char& mask, int side, bool on);

// "[DRUL]": the letters of sides 0 to 3.
int AddStrSideMaskLetters(KelUnicodeString& text);
// "[1010]": one digit per side 0 to 3, "?" each while not computed.
int AddStrSideMaskDigits(unsigned char mask, KelUnicodeString& text);
// "degenerescence non calculee", "bords degeneres : <count>" or "pas de bord degenere", then
// " : " with the letter and digit texts.
int AddStrDegenSides(unsigned char mask, KelUnicodeString& text);
