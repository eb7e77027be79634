#pragma once
#include <cstdint>

#include "KelM2TuvSide.h"
#include "KelUnicodeString.h"

// The 16-bit position word of a patch parameter: on which sides of its patch the point lies
// (the side bits 8, 4, 2, 1 of sides 0 to 3, at most two: a corner), inside (16), not computed
// yet (64), the marker written while a position is set from given sides (128), and whether a
// side it lies on is a seam of the closed surface (256 for side 0 or 2, 512 for side 1 or 3).
// Every query answers false (or no side) for an invalid word.
class KelM2TuvPatchPosition {
 public:
  enum : uint16_t {
    Inside = 16,
    NotComputed = 64,
    GivenSides = 128,
    SeamAlongU = 256,  // on side 0 or 2, which is on a seam
    SeamAlongV = 512   // on side 1 or 3, which is on a seam
  };

  KelM2TuvPatchPosition(uint16_t word = NotComputed) : _word(word) {}
  operator uint16_t() const { return _word; }
  uint16_t GetWord() const { return _word; }

  // The word becomes the bits of the two side codes; code 5 adds nothing, code 4 gives the
  // inside bit only beside no side; a code above 5 is a fatal error of the host.
  void SetFromSides(int side1, int side2);
  // Both start at 4; the side codes 0 to 3 whose bits are set, in that order, at most two.
  void GetSides(int& side1, int& side2) const;
  // Some bit beside 64 and 128 is set, or the word is exactly 192.
  bool IsValid() const { return (_word & 0xFF3F) != 0 || _word == 192; }
  bool IsOnBorder() const { return IsValid() && !(_word & Inside); }
  bool IsInside() const { return _word == Inside; }
  // Codes 0 to 4; 5 answers false, a code above 5 is fatal.
  bool IsOnSide(int side) const;
  bool IsOnAnySide(unsigned char mask) const;
  // iso 1: on a seam side 1 or 3; iso 2: on a seam side 0 or 2.
  bool IsOnSeam(int iso) const;

  static bool AreOnSameSide(KelM2TuvPatchPosition a, KelM2TuvPatchPosition b) { return (a._word & b._word) != 0; }
  // A side of a and the opposite side of b; iso 2 for sides 0 and 2, 1 for sides 1 and 3,
  // and 0 when false.
  static bool AreOnOppositeSides(KelM2TuvPatchPosition a, KelM2TuvPatchPosition b, int& iso);
  // The side common to both, 5 when none; its form is chosen by "KelM2TuvCommonBorderSide".
  static int GetCommonSide(KelM2TuvPatchPosition a, KelM2TuvPatchPosition b);

 private:
  uint16_t _word;
};

// 0 and 2, 1 and 3 exchanged, 4 kept, 5 for 5 and every code above.
int OppositePatchSide(int side);

// The text of a position word in the module's traces, as the builders of KelM2TuvTraceText:
// "[", the letters of the position's two side codes, "]", as "[D,L]".
int AddStrPatchPosition(uint16_t position, KelUnicodeString& text, const char* prefix, const char* suffix);
