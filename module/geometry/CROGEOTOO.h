#pragma once

class KelM2TuvFace;
class KelM2TuvExtremityPair;
class KelM2TuvObject;
class KelM2TuvPatchParam;
class KelM2TuvVEdge;
class KelM2TuvVFace;
class KelMathPoint;

// Whether two patch parameters of a closed surface lie on either side of its seam, or across
// a degenerated side. The surface's closure is the caller's: checkU and checkV say in which
// parameter directions it closes. The unit's name prefixes its traces.
class CROGEOTOO {
 public:
  CROGEOTOO() = delete;

  // True when a and b lie across the seam. With the switch "KelM2TuvAreCrossingSeamPP" set
  // their positions decide (AreAcrossSeamByPositions); otherwise their parameters: across in
  // U when they lie more than 0.9 of the span of their two patches apart along U (or forceU),
  // likewise in V. Either way a point on a degenerated side of its patch is across nothing:
  // false, with onDegenerated set. gap receives the span of the direction iso (1 U, 2 V) when
  // the answer holds there, else 0. object (for traces), iso, gap and onDegenerated may be
  // null; both parameters must have a patch (null trap).
  static bool AreAcrossSeamDegen(KelM2TuvObject* object, bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                 const KelM2TuvPatchParam& b, const char* prefix, const int* iso, double* gap,
                                 bool* onDegenerated, bool forceU = false, bool forceV = false);
  // The seam bits of the two positions decide.
  static bool AreAcrossSeamByPositions(bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                       const KelM2TuvPatchParam& b);
  // Whether p lies more than 0.9 of the length of the side after side (counterclockwise) away
  // from one end of it: for side 0 from (Umax, Vmax), 1 from (Umax, Vmax), 2 from (Umin, Vmax),
  // 3 from (Umax, Vmin). False for another side code.
  static bool IsNearFarEndOfSide(const KelM2TuvPatchParam& p, int side);
  // Whether the junction of two consecutive v-edges of the face lies across a seam; built with
  // the v-edges.
  static bool AreAcrossSeamDegenOnFace(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelM2TuvFace* face,
                                       KelM2TuvVFace* vface, KelM2TuvExtremityPair* pair, bool* usePatchSurface);
};

// The squared distance between the facing ends of two v-edges of the face, read through their
// chains there: the end of vedge2 faces the start of vedge1 when vedge1 follows it, and
// otherwise their start and end. 0, with nothing written, for two v-edges closing a chain of
// two; infinite when an end point is missing. p receives vedge2's end, q vedge1's, when given.
double VEdgeEndsSquareDistance(KelM2TuvFace* face, KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelMathPoint* p,
                               KelMathPoint* q);
