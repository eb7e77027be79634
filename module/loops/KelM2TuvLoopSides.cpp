// The sides of the MEDs of a loop from their geometry: an origin MED and its direction, then
// every following MED in the direction that continues the one before it, and last the sense
// of the loop on its surface against its role in the face.
#include <algorithm>
#include <string>

#include "KelEdgeCurve.h"
#include "KelIsoParameter.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMedOrientedEnds.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSideMask.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "CROGEOTOO.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"

namespace {

// Compared with ">", so the detailed dump starts at level 102, whereas SideDecisionTrace is
// compared with ">=" and its messages start at 100.
constexpr int DetailedSideTrace = 101;
constexpr int SideDecisionTrace = 100;

using Ends = KelM2TuvMedOrientedEnds;

// Slot 0 is where the MED starts and slot 1 where it ends under the side it has stored when the
// Ends object is built. Change a side with SetEdgeSide first and build Ends afterwards, or the two
// slots describe the former direction.
KelM2TuvVEdge* First(const Ends& ends) { return ends._megoe[0]._ved; }
KelM2TuvVEdge* Last(const Ends& ends) { return ends._megoe[1]._ved; }
const KelMathPoint& StartPoint(const Ends& ends) { return ends._megoe[0]._mpt; }
const KelMathPoint& EndPoint(const Ends& ends) { return ends._megoe[1]._mpt; }
const KelM2TuvPatchParam& StartPP(const Ends& ends) { return ends._megoe[0]._ppm; }
const KelM2TuvPatchParam& EndPP(const Ends& ends) { return ends._megoe[1]._ppm; }

// Squared distance in surface parameters, not in space. Compare it only with another square or
// with a squared tolerance.
double Sq2D(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b) {
  return a.GetSurParam().SquareDistanceTo(b.GetSurParam());
}

// A null v-edge counts as off the seam, so callers need no test of their own.
bool OnSeam(KelM2TuvVEdge* vedge, KelM2TuvFace* face) {
  return vedge && KelM2TuvVEdgeServices::Get().GetUVSeamStatus(vedge, face) != 0;
}

bool IsInversionCheckOn() {
  // Read once, at the first call: a later change of the variable has no effect for the rest of the
  // process.
  static const bool on = KelM2TuvVars::KelM2TuvCheckLoopInversion != 0;
  return on;
}

// The 2D rule of a MED whose both ends touch the previous end in 3D.
bool ForwardIn2D(const KelM2TuvPatchParam& previousEnd, const KelM2TuvPatchParam& start,
                 const KelM2TuvPatchParam& end) {
  // The MED runs forward when its end is the farther one. With the previous end at (0,0), a start
  // at (0,0) and an end at (1,0), 1 > 0 gives forward. Equal distances give backward.
  return Sq2D(previousEnd, end) > Sq2D(previousEnd, start);
}

const char* Signed(bool forward) { return forward ? "+1" : "-1"; }

}  // namespace

void KelM2TuvLoop::Compute_MED_Side_Public() { Compute_MED_Side_Private(); }

// Works in three dependent steps: fix the side of one origin MED, chain the others from its end,
// then compare the sense of the finished loop with its role in the face and invert the whole loop
// if they disagree. Inverting acts on the loop as a whole, so the continuity found by the chaining
// is not decided again.
void KelM2TuvLoop::Compute_MED_Side_Private() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const bool detailed = GetTraceLevel() > DetailedSideTrace;
  if (detailed) {
    OutMethod1("::Compute_MED_Side_Private");
    DumperThisMTREE("Compute_MED_Side_Private : ME orientation [");
  }
  KEL_NULLTRAP(_fatherFace);

  // In and out value: it remains 1 when no MED starts off the seam.
  int origin = 1;
  const bool toward = EdgeIsOrientedTowardNext(origin);
  // Must be stored before OrientRemainingEdges, which rebuilds the ends of the origin MED from
  // this side to know where the chain starts.
  SetEdgeSide(origin, toward ? 1 : -1);
  OrientRemainingEdges(origin);

  // Statistics only: without an engine or a stats stream the sides are computed just the same.
  if (KelM2TuvEngine* engine = GetEngine()) {
    if (KelM2TuvObjectStream* stats =
            FindObjectStreamOfType(KelM2TuvEngineServices::Get().GetStreamCollector(engine),
                                   faces.AsObject(_fatherFace), M2TuvStream_stats)) {
      const std::string index = "ILO=" + std::to_string(_index);
      stats->AddKeyValue("SUA", this, index.c_str(), ",");
      stats->AddKeyValue("SUA", nullptr, "SUA=0", ",");
    }
  }

  const bool trigo = IsLoopTrigoSUA(0) == KelM2TuvLoopTrigo;
  // The role comes from the face when KelM2TuvExoticManager is 0, and from the loop's own
  // _isInternal flag otherwise.
  const bool internal =
      KelM2TuvVars::KelM2TuvExoticManager == 0 ? faces.IsLoopInternal(_fatherFace, this) : _isInternal != 0;
  // An outer loop runs counter-clockwise, a hole clockwise.
  const bool wellOriented = internal != trigo;
  bool inverted = false;
  // The singular case is examined only when sense and role disagree. For example, internal and
  // trigo are both true for a counter-clockwise hole, so wellOriented is false and the loop is
  // inverted unless the check returns false.
  if (!wellOriented && CheckLoopInversionForSingularCase()) {
    Invert_LMED_and_SMED();
    inverted = true;
  }
  if (detailed)
    OutObjectLevel("::Compute_MED_Side_Private : loop is %s%s%s\n", internal ? "internal" : "external",
                   trigo ? " / trigo" : " / clockwise", inverted ? " => invert" : " : well oriented");

  const char* forced = KelM2TuvVars::KelM2TuvInvertLoop;
  // Applied after the automatic decision and whatever its result: a loop named in the string that
  // was just inverted above is inverted a second time. A null or empty string selects no loop.
  if (forced && forced[0] && IsMigrObjectInString(forced)) Invert_LMED_and_SMED();

  if (detailed) {
    DumperThisMTREE("Compute_MED_Side_Private : ME orientation ]");
    OutMethod2("::Compute_MED_Side_Private");
  }
}

// Chooses the origin MED, writes its 1-based position to origin, and returns true when its end
// leads to the following MED in the list, false when it leads to the preceding one. Distances in
// space decide first; patch parameters are used only when the end touches both neighbours.
bool KelM2TuvLoop::EdgeIsOrientedTowardNext(int& origin) {
  KEL_NULLTRAP(GetEngine());
  KEL_NULLTRAP(_edges);
  const int n = _edges->Size();
  const double tol2 = GetContext().confusionSquare;

  // The first MED that starts off the seam and whose ends lie apart; else the last one off the
  // seam.
  for (int i = 1; i <= n; ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    KEL_NULLTRAP(med);
    const Ends ends(med, this);
    KEL_NULLTRAP(First(ends));
    KEL_NULLTRAP(Last(ends));
    if (OnSeam(First(ends), _fatherFace)) continue;
    // Kept even for a short MED, as the fallback. With MED 1 on the seam, MED 2 short and MED 3
    // long, origin becomes 2, then 3, and the search stops. The limit of 1.0 applies to a squared
    // distance.
    origin = i;
    if (StartPoint(ends).SquareDistanceTo(EndPoint(ends)) > 1.0) break;
  }

  if (KelM2TuvVars::KelM2TuvEvalSeam) {
    // -1 marks a status not evaluated yet. The result is kept in the loop, so OrientRemainingEdges
    // reads it without evaluating it again.
    if (_SeamStatus == -1) {
      _SeamStatus = EvalSeamStatus();
      if (GetTraceLevel() >= SideDecisionTrace) OutObjectLevel(" : eval _SeamStatus = %d\n", _SeamStatus);
    }
    // With status 2 the answer is true without any look at the neighbours, but the origin chosen
    // above still holds.
    if (_SeamStatus == 2) {
      if (GetTraceLevel() >= SideDecisionTrace) {
        OutObjectLevel(" : data _SeamStatus = %d\n", _SeamStatus);
        OutObjectLevel(" : sortie towardsNext = %s oMEnumber = %d\n", "TRUE", origin);
      }
      return true;
    }
  }
  // With two MEDs the preceding and the following one are the same, so no distance could tell them
  // apart.
  if (n <= 2) return true;

  // Positions are 1-based and wrap around. With n = 4, origin 1 gives before = (1 - 2 + 4) % 4 + 1
  // = 4 and after = 2; origin 4 gives before = 3 and after = 1.
  const int before = (origin - 2 + n) % n + 1;
  const int after = origin % n + 1;
  // Recomputed later by OrientRemainingEdges: +1 only reads them in their own direction.
  SetEdgeSide(before, 1);
  SetEdgeSide(after, 1);
  const Ends a(GetMED_ind(origin), this);
  const Ends b(GetMED_ind(before), this);
  const Ends c(GetMED_ind(after), this);

  const KelMathPoint& aEnd = EndPoint(a);
  // Both ends of the neighbour are tried because its direction is not settled yet.
  const double dB = std::min(aEnd.SquareDistanceTo(StartPoint(b)), aEnd.SquareDistanceTo(EndPoint(b)));
  const double dC = std::min(aEnd.SquareDistanceTo(StartPoint(c)), aEnd.SquareDistanceTo(EndPoint(c)));
  // As soon as one neighbour is out of tolerance, space decides: dB = 25 and dC = 0 give true. A
  // tie goes to the following MED.
  if (dB >= tol2 || dC >= tol2) return dC <= dB;

  // The end of A touches both neighbours in 3D: their patch parameters tell them apart.
  const auto nearer = [](const KelM2TuvPatchParam& p, const Ends& other) {
    return std::min(Sq2D(p, StartPP(other)), Sq2D(p, EndPP(other)));
  };
  const double eB = nearer(EndPP(a), b);
  const double eC = nearer(EndPP(a), c);
  const double sB = nearer(StartPP(a), b);
  const double sC = nearer(StartPP(a), c);
  // The end of A that lies closest to a neighbour is the one trusted. If it is the start, being
  // nearer to the MED before means A runs toward the next; if it is the end, being nearer to the
  // MED after means the same. With sB = 0, sC = 4, eB = 4 and eC = 0 the start is used and 0 < 4
  // gives true. A tie gives false on the start and true on the end.
  if (std::min(sB, sC) <= std::min(eB, eC)) return sB < sC;
  return eC <= eB;
}

// Walks once around the loop from the MED after origin, carrying the end reached so far as a point
// P, its patch parameters PP and its patch. Each MED takes the direction whose start best
// continues that end. The side of the origin MED must already be set, and a wrong one carries over
// to the MEDs that follow.
void KelM2TuvLoop::OrientRemainingEdges(int origin) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KEL_NULLTRAP(_fatherFace);
  KelM2TuvFace* face = _fatherFace;
  // On a surface closed in neither direction the seam is not looked up for the MEDs of the walk.
  const bool closed = faces.IsSurfaceClosedOn(face, KelIsoParamU) || faces.IsSurfaceClosedOn(face, KelIsoParamV);
  // Needs both variables to be nonzero, and is evaluated once for the whole process.
  static const bool f2d = KelM2TuvVars::KelM2Tuvore != 0 && KelM2TuvVars::KelM2TuvDXSplitSurf != 0;
  const double tol2 = GetContext().confusionSquare;
  const bool traced = GetTraceLevel() >= SideDecisionTrace;
  const int n = GetNbEdges();

  KelM2TuvEdge* previous = GetMED_ind(origin);
  KelMathPoint P;
  KelM2TuvPatchParam PP;
  KelM2TuvPatch* lastPatch = nullptr;
  {
    const Ends ends(previous, this);
    // The starting state of the walk: the end of the origin MED under the side just stored.
    P = EndPoint(ends);
    PP = EndPP(ends);
    lastPatch = ends._megoe[1]._patch;
  }

  bool useSeam = true;
  if (KelM2TuvVars::KelM2TuvEvalSeam) {
    if (_SeamStatus == -1) _SeamStatus = EvalSeamStatus();
    if (_SeamStatus == 2) {
      // The end parameters then stay those read from the MED itself, with no choice between the
      // two sides of the seam.
      useSeam = false;
      if (traced) {
        OutObjectLevel(" : data _SeamStatus = %d\n", _SeamStatus);
        OutObjectLevel(" : traitement independant de IsOnSeam\n");
      }
    }
  }

  for (int k = 1; k < n; ++k) {
    // Visits every position but the origin. With n = 4 and origin = 3, k = 1, 2, 3 gives positions
    // 4, 1, 2.
    const int position = (origin - 1 + k) % n + 1;
    KelM2TuvEdge* med = GetMED_ind(position);
    // Must come before Ends is built: start and end are then those of the MED's own direction, so
    // that "forward" below stands for side +1.
    SetEdgeSide(position, 1);
    KEL_NULLTRAP(med);
    const Ends ends(med, this);
    KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
    KelM2TuvVEdge* first = First(ends);
    KelM2TuvVEdge* last = Last(ends);
    // A MED without v-edge here leaves the face failed: no later MED keeps a stale side.
    KEL_NULLTRAP(first);
    KEL_NULLTRAP(last);
    const double d1 = P.SquareDistanceTo(StartPoint(ends));
    const double d2 = P.SquareDistanceTo(EndPoint(ends));
    const bool onSeam = closed && OnSeam(first, face);

    KelM2TuvPatchParam SP = StartPP(ends);
    KelM2TuvPatchParam EP = EndPP(ends);
    KelM2TuvPatch* seamPatch = nullptr;
    // On the seam one v-edge can have parameters on either side of the surface. This branch takes
    // the ones given without naming a patch, and the next one looks for those that continue the
    // previous MED.
    if (useSeam && onSeam && KelM2TuvVars::KelM2TuvNoNearestPCurve) {
      vedgeCalls.GetEndPatchParams(first, face, nullptr, SP, EP);
      // When the MED has several v-edges, its end belongs to the last one: only EP is replaced and
      // SP stays that of the first.
      if (last != first) {
        KelM2TuvPatchParam ignored;
        vedgeCalls.GetEndPatchParams(last, face, nullptr, ignored, EP);
      }
    } else if (useSeam && onSeam) {
      int crossIndex = 0;
      int nbVEdges = 0;
      // The patch by which the previous MED reaches the seam tells which of the two side records
      // to read.
      seamPatch = FindLastPatchBeforeMeetingSeam(first, previous, lastPatch, tol2, crossIndex, nbVEdges);
      KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
      int ambiguous = 0;
      KelM2TuvPatchSideRecord* chosen = nullptr;
      if (seamPatch) {
        const int count = vedgeCalls.GetSideRecordsOnPatch(first, face, seamPatch, records);
        chosen = vedgeCalls.SelectNearestSideRecord(first, records, count, 1, &PP, nullptr, ambiguous);
      }
      // Reached when no patch was found or when that patch gave no record: the records are then
      // taken without a patch filter and the one selected as nearest to PP is kept.
      if (!chosen) {
        ErrObjectLevel("KelM2TuvLoop::OrientRemainingEdges: Warning : FindLastSurfBeforeMeetingSeam leads to NULL "
                       "pcurve.\n");
        const int count = vedgeCalls.GetSideRecordsOnPatch(first, face, nullptr, records);
        chosen = vedgeCalls.SelectNearestSideRecord(first, records, count, 1, &PP, nullptr, ambiguous);
      }
      KEL_NULLTRAP(chosen);
      vedgeCalls.CopyEndPatchParams(chosen, SP, EP);
      if (last != first) {
        const int count = vedgeCalls.GetSideRecordsOnPatch(last, face, nullptr, records);
        KelM2TuvPatchSideRecord* lastRecord =
            vedgeCalls.SelectNearestSideRecord(last, records, count, 1, &PP, nullptr, ambiguous);
        KEL_NULLTRAP(lastRecord);
        KelM2TuvPatchParam ignored;
        vedgeCalls.CopyEndPatchParams(lastRecord, ignored, EP);
      }
    }

    bool forward;
    // If at least one end is away from P, space decides: d1 = 0 and d2 = 9 give forward. When both
    // ends touch P, as for a closed MED, the distances are no more than noise and the parameters
    // must decide.
    if (d1 >= tol2 || d2 >= tol2) {
      // A tie is taken backward.
      forward = d2 > d1;
    } else if (!f2d) {
      forward = ForwardIn2D(PP, SP, EP);
      if (traced) OutObjectLevel("::OrientRemainingEdges : 3Dold %s : 2Dold %s\n", Signed(d2 > d1), Signed(forward));
    } else {
      forward = IsForwardBetweenNeighbours(previous, med, position, closed, tol2);
      // A false from the neighbour test only means that its configuration was not met, so the
      // ordinary 2D rule still has its say.
      if (!forward) forward = ForwardIn2D(PP, SP, EP);
    }

    // The next MED must continue from the far end of this one: its end when it runs forward, its
    // start when it runs backward. P, PP and lastPatch have to describe that same end.
    P = forward ? EndPoint(ends) : StartPoint(ends);
    PP = forward ? EP : SP;
    KelM2TuvPatch* candidate = ends._megoe[forward ? 1 : 0]._patch;
    lastPatch = onSeam ? seamPatch : candidate;
    // Replaces the provisional +1. It must be stored before the next turn, where
    // IsForwardBetweenNeighbours may rebuild the ends of this MED as the previous one.
    SetEdgeSide(position, forward ? 1 : -1);
    previous = med;
  }
}

// The configuration where the MED closes on itself between its neighbours: both of its ends
// touch, in the parameter plane, the end of the previous MED and the start of the next one.
bool KelM2TuvLoop::IsForwardBetweenNeighbours(KelM2TuvEdge* previous, KelM2TuvEdge* med, int position, bool closed,
                                              double tol2) {
  const int n = GetNbEdges();
  const Ends last(previous, this);
  const Ends curr(med, this);
  const Ends next(GetMED_ind(position % n + 1), this);
  const double lastCurr0 = Sq2D(EndPP(last), StartPP(curr));
  const double lastCurr1 = Sq2D(EndPP(last), EndPP(curr));
  const double nextCurr0 = Sq2D(StartPP(next), StartPP(curr));
  const double nextCurr1 = Sq2D(StartPP(next), EndPP(curr));
  // All four distances must be within tolerance. A MED that goes once around a closed surface has
  // its two ends a period apart in parameters, so at least one distance is large and the test
  // fails.
  const bool tols = lastCurr0 < tol2 && lastCurr1 < tol2 && nextCurr0 < tol2 && nextCurr1 < tol2;
  bool seam = false;
  if (closed) {
    KelM2TuvFace* face = _fatherFace;
    // One v-edge on the seam is enough to refuse: a seam point has two images in the parameter
    // plane, so closeness there proves nothing.
    seam = OnSeam(Last(last), face) || OnSeam(First(curr), face) || OnSeam(Last(curr), face) ||
           OnSeam(First(next), face);
  }
  const bool forward = tols && !seam;
  if (GetTraceLevel() >= SideDecisionTrace) {
    OutObjectLevel("::OrientRemainingEdges : configRI401040_tols : %d\n", tols ? 1 : 0);
    OutObjectLevel("(lastspm1_currspm0 < tolcvin2) && (lastspm1_currspm1 < tolcvin2) : (%.6f < %.6f) && (%.6f < %.6f)\n",
                   lastCurr0, tol2, lastCurr1, tol2);
    OutObjectLevel("(nextspm0_currspm0 < tolcvin2) && (nextspm0_currspm1 < tolcvin2) : (%.6f < %.6f) && (%.6f < %.6f)\n",
                   nextCurr0, tol2, nextCurr1, tol2);
    last.Dump("MEGOES : last : ");
    curr.Dump("MEGOES : curr : ");
    next.Dump("MEGOES : next : ");
    OutObjectLevel("::OrientRemainingEdges : configRI401040_seam : %d\n", seam ? 1 : 0);
    // Serves the trace only: it shows where the result departs from what distances in space would
    // have given.
    const bool by3D = StartPoint(curr).SquareDistanceTo(EndPoint(last)) < EndPoint(curr).SquareDistanceTo(EndPoint(last));
    if (forward)
      OutObjectLevel("::OrientRemainingEdges : configRI401040 : %d : 3D %s : 2Dnew %s%s\n", 1, Signed(by3D), "+1",
                     by3D ? "" : " : CORRECTION modeKelM2TuvoreKelM2TuvDXSplitSurf");
    else
      OutObjectLevel("::OrientRemainingEdges : configRI401040 : %d : 3D %s : 2Dold %s\n", 0, Signed(by3D),
                     Signed(ForwardIn2D(EndPP(last), StartPP(curr), EndPP(curr))));
  }
  return forward;
}

// Finds the patch on which the previous MED lies before the seam, by following its v-edges from
// patch to patch. Null means that it cannot be told, and the caller must then choose without a
// patch. The two output counters are reset only once both pointers are known to be non-null.
KelM2TuvPatch* KelM2TuvLoop::FindLastPatchBeforeMeetingSeam(KelM2TuvVEdge* vedge, KelM2TuvEdge* previous,
                                                           KelM2TuvPatch* lastPatch, double tol2, int& crossIndex,
                                                           int& nbVEdges) {
  if (!vedge || !previous) return nullptr;
  crossIndex = 0;
  nbVEdges = 0;
  KelM2TuvFace* face = _fatherFace;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int nbRecords = vedgeCalls.GetSideRecordsOnPatch(vedge, face, nullptr, records);
  if (nbRecords > 2 || previous->IsClosed(this, tol2)) return nullptr;
  // The patches on either side of the seam at this v-edge; one stays null when there is no record
  // for it.
  KelM2TuvPatch* patch1 = nbRecords >= 1 ? records[0]->GetPP0().GetPatch() : nullptr;
  KelM2TuvPatch* patch2 = nbRecords >= 2 ? records[1]->GetPP0().GetPatch() : nullptr;

  KelM2TuvObjects* vedges = previous->GetVEdges();
  nbVEdges = vedges ? vedges->Size() : 0;
  if (nbVEdges == 0) return nullptr;
  auto at = [vedges, &vedgeCalls](int i) { return vedgeCalls.FromObject((*vedges)[i]); };

  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  const int nbPatches = vedgeCalls.GetUVPatchesWithoutEXC(at(1), face, patches, nullptr);
  // Two patches mean that the previous MED starts on the seam itself, so its patch alone does not
  // settle the side.
  if (nbPatches == 2) {
    if (GetTraceLevel() >= SideDecisionTrace) {
      OutObjectLevel("::FindLastPatchBeforeMeetingSeam : info : 2 following vedges are on seam :\n");
      OutObjectLevel("  Vedge        length = %f\n", vedgeCalls.GetLength(at(1)));
      OutObjectLevel("  VedgeOnSeam  length = %f\n", vedgeCalls.GetLength(vedge));
    }
    const short confused =
        KelM2TuvConfusionGeomTool::TryConfusion(GetContext(), vedgeCalls.GetEdgeCurve(at(1)),
                                                vedgeCalls.GetEdgeCurve(vedge), GetContext().confusion);
    // Two different curves along the seam stay on the same side, so the patch is kept. If they
    // coincide, the loop comes back over the same curve and the answer is the other patch:
    // patches[0] gives patches[1] and the reverse. A lastPatch that is neither goes on to the
    // general walk below.
    if (!confused) return lastPatch;
    if (lastPatch == patches[0]) return patches[1];
    if (lastPatch == patches[1]) return patches[0];
  }
  KelM2TuvPatch* first = patches[0];
  if (!first) return nullptr;
  if (nbVEdges == 1) {
    crossIndex = 1;
    return first;
  }

  bool crossing = false;
  KelM2TuvPatch* before = first;
  for (int i = 2; i <= nbVEdges; ++i) {
    KelM2TuvPatch* current[2] = {nullptr, nullptr};
    if (vedgeCalls.GetUVPatchesWithoutEXC(at(i), face, current, nullptr) == 0 || !current[0]) return nullptr;
    // Only a passage between the two seam patches counts, in either order; a change to another
    // patch merely moves "before" along.
    const bool exchanged = patch1 && patch2 && patch1 != patch2 &&
                           ((before == patch1 && current[0] == patch2) || (before == patch2 && current[0] == patch1));
    if (exchanged && CROGEOTOO::AreAcrossSeamDegenOnFace(at(i - 1), at(i), face, nullptr, nullptr, nullptr)) {
      crossing = true;
      // Index of the last v-edge before the crossing; a later crossing overwrites it.
      crossIndex = i - 1;
      if (GetTraceLevel() >= SideDecisionTrace) {
        KelUnicodeString text;
        previous->TraceThis(text, nullptr, nullptr);
        OutObjectLevel(" FindLastPatchBeforeMeetingSeam : %s is crossing seam From [Surf1 : %p] To [Surf2 : %p] \n",
                       text.ConvertToChar(), static_cast<void*>(before->GetSurface()),
                       static_cast<void*>(current[0]->GetSurface()));
        OutObjectLevel(" [Surf1] : pcrv %d / %d,length = %f\n", i - 1, nbVEdges, vedgeCalls.GetLength(at(i - 1)));
        OutObjectLevel(" [Surf2] : pcrv %d / %d,length = %f\n", i, nbVEdges, vedgeCalls.GetLength(at(i)));
      }
    }
    before = current[0];
  }
  // With v-edges on patches A, A, B and a crossing after the second, crossIndex is 2 and A is
  // returned. If the MED crosses and comes back, as in A, B, A, first equals before and it is
  // treated as not crossing: crossIndex becomes 4, one past the last v-edge.
  if (crossing && first != before) return first;
  crossIndex = nbVEdges + 1;
  return before;
}

// A single loop lying wholly on the seam of a surface of two patches closed in one direction
// and pinched at a pole: its sense in the parameter plane says nothing of the side of the
// matter, so it is not inverted unless some patch sees all its v-edges on one side.
//
// The pole lies on the sides that are not the seam: a surface closed in U has its seam on
// sides 3 and 1 and its poles on sides 0 and 2; a surface closed in V has its seam on sides 0
// and 2 and its poles on sides 1 and 3. A pole on a seam side would never let the case arise.
bool KelM2TuvLoop::CheckLoopInversionForSingularCase() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  // True means that the inversion may go ahead. Each condition that is not met returns true at
  // once, so only the full singular case can prevent it.
  if (!IsInversionCheckOn()) return true;
  KelM2TuvFace* face = _fatherFace;
  // Two patches in all, that is 1 by 2 or 2 by 1, and no other loop in the face.
  if (!face || faces.GetNbLoop(face) != 1 || faces.NBU(face) * faces.NBV(face) != 2) return true;
  const unsigned char mask = static_cast<unsigned char>(faces.GetBoundDegenerescence(face));
  const bool poleAcrossU = faces.IsSurfaceClosedOn(face, KelIsoParamV) && HasDegenSide02(mask);
  const bool poleAcrossV = faces.IsSurfaceClosedOn(face, KelIsoParamU) && HasDegenSide13(mask);
  if (!poleAcrossU && !poleAcrossV) return true;

  KelM2TuvObjects vedges;
  KelRawCollint sides;
  const int n = MakeLVE(vedges, sides);
  if (n < 2) return true;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int i = 1; i <= n; ++i)
    if (!OnSeam(vedgeCalls.FromObject(vedges[i]), face)) return true;

  KelM2TuvPatchService* service = faces.GetPatchService(face);
  KEL_NULLTRAP(service);
  for (int i = 0; i < faces.NBU(face); ++i) {
    for (int j = 0; j < faces.NBV(face); ++j) {
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      int seen = -1;
      bool several = false;
      for (int k = 1; k <= n && !several; ++k) {
        KelM2TuvVEdge* vedge = vedgeCalls.FromObject(vedges[k]);
        if (!vedgeCalls.IsOnUVPatch(vedge, patch, face)) continue;
        const int side = vedgeCalls.GetUVSide(vedge, face, patch);
        // Only sides 0 to 3 are compared; other values are ignored, as are v-edges that are not on
        // this patch.
        if (side >= 4) continue;
        if (seen == -1) seen = side;
        else if (side != seen) several = true;
      }
      // A single side seen, or none at all, is enough to allow the inversion. V-edges on sides 3
      // and 3 return true here, while sides 1 and 3 set "several" and the next patch is examined.
      if (!several) return true;
    }
  }
  // Reached only when every patch saw its v-edges on at least two different sides: the loop then
  // keeps the sides found by the chaining.
  return false;
}
