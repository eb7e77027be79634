#pragma once

// The sides of a patch, walked counterclockwise in its parameter plane. Every side mask of the
// patch grid gives sides 0, 1, 2, 3 the bits 8, 4, 2, 1 (inside 16). Sides 0 and 2 run along U
// (iso direction 2), sides 1 and 3 along V (iso direction 1).
enum KelM2TuvSide : int {
  KelM2TuvSideD = 0,  // V minimal
  KelM2TuvSideR = 1,  // U maximal
  KelM2TuvSideU = 2,  // V maximal
  KelM2TuvSideL = 3,  // U minimal
  KelM2TuvSideI = 4,  // inside, on no side
  KelM2TuvSideNone = 5  // none, or not set yet
};

// The bit of a side code in every side mask: 8, 4, 2, 1 for sides 0 to 3, 16 inside, 0 for
// any other code.
inline unsigned int KelM2TuvSideBit(int side) {
  switch (side) {
    case 0: return 8;
    case 1: return 4;
    case 2: return 2;
    case 3: return 1;
    case 4: return 16;
    default: return 0;
  }
}
