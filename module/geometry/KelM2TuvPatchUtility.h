#pragma once

class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelPLine;

// Measures and straight p-lines on one patch. The sides run counterclockwise: side 0 from
// (Umin, Vmin) to (Umax, Vmin), side 1 on to (Umax, Vmax), side 2 back to (Umin, Vmax), side 3
// down to (Umin, Vmin).
class KelM2TuvPatchUtility {
 public:
  KelM2TuvPatchUtility() = delete;

  // The ends of side 0 to 3 with their corner positions; side 4 or 5 leaves both untouched.
  static void GetSideEnds(KelM2TuvPatch* patch, int side, KelM2TuvPatchParam& first, KelM2TuvPatchParam& second);
  // The p-line along the side, in the factory of the patch's surface; null when the side is
  // degenerated (its ends cannot be told apart). A side once around a period is a whole
  // circle: its p-line is made.
  static KelPLine* CreateSidePLine(KelM2TuvPatch* patch, int side);
  // The p-line from a to b on the patch's surface. Ends that cannot be told apart give null, or
  // "MiscErrorERR_300" when required; an end off the patch's surface is "MiscErrorERR_300".
  static KelPLine* CreatePLineBetween(KelM2TuvPatch* patch, const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b,
                                      int required);
  // The G0 closure of the patch's surface along iso 1 and along iso 2.
  static void GetClosureG0(KelM2TuvPatch* patch, bool& closedIso1, bool& closedIso2);
  // With other 4: chord between the ends of side, answer from its first end to its middle.
  // With another side: chord between the middles of the two sides, answer from the middle of
  // side to the middle between them.
  static double MeasureSide(KelM2TuvPatch* patch, int side, double& chord, int other);
  // Whether sides 2 and 0 are true loops while sides 1 and 3 meet (a one-patch surface closed
  // along V), and the same for sides 1 and 3 across sides 2 and 0.
  static bool IsLoopAcross13(KelM2TuvPatch* patch, double tolerance);
  static bool IsLoopAcross02(KelM2TuvPatch* patch, double tolerance);

 private:
  static bool IsLoopAcross(KelM2TuvPatch* patch, double tolerance, int a, int b, int c, int d);
};
