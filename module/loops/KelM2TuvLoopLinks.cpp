// Consecutive MEDs of a loop meet end to end: their v-edges are chained in the face, the gap
// at each junction is measured, a closed MED whose ends are not at the junction is turned to
// start there, and a side that contradicts both neighbours is flipped.
#include <algorithm>
#include <cmath>

#include "CROGEOTOO.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"

namespace {

constexpr int LinkTraceLevel = 100;

// The point where the v-edge starts (or ends) as the loop runs along it.
const KelMathPoint& LoopStart(const KelM2TuvVEdge* vedge, int side) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  // A side of 0 counts as running with the loop, since only a negative side swaps the ends. For a
  // v-edge from A to B, side 1 or 0 gives A here and side -1 gives B.
  const KelMathPoint* point = side >= 0 ? vedgeCalls.GetStartMPt(vedge) : vedgeCalls.GetEndMPt(vedge);
  KEL_NULLTRAP(point);
  return *point;
}

// Mirror of LoopStart, with the same test on the side, so that for one side the two functions give
// opposite ends of the v-edge.
const KelMathPoint& LoopEnd(const KelM2TuvVEdge* vedge, int side) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelMathPoint* point = side >= 0 ? vedgeCalls.GetEndMPt(vedge) : vedgeCalls.GetStartMPt(vedge);
  KEL_NULLTRAP(point);
  return *point;
}

// The text is returned by value and callers take its characters inside the same call expression,
// so the temporary lives until that call is over. Do not keep the pointer in a variable. A null
// object gives an empty text.
KelUnicodeString NameOf(const KelM2TuvObject* object) {
  KelUnicodeString text;
  if (object) object->TraceThisNoData(text, nullptr, nullptr);
  return text;
}

}  // namespace

void KelM2TuvLoop::LinkEdgesPublic(KelM2TuvEdge* current, KelM2TuvEdge* previous) { LinkEdges(current, previous); }

// Chains the two MEDs first, then judges their gap against three limits: up to the resolution it
// is ignored, above the confusion it becomes a warning, above the bearable gap it throws. Mind the
// argument order: current comes first here, while SearchForExtraTinyEdges takes previous first.
void KelM2TuvLoop::LinkEdges(KelM2TuvEdge* current, KelM2TuvEdge* previous) {
  KEL_NULLTRAP(current);
  KEL_NULLTRAP(previous);
  // This has to come before First and Last are read: it may drop a v-edge at the junction, and f
  // or l taken earlier could then be one that is no longer in its MED.
  SearchForExtraTinyEdges(previous, current);
  KelM2TuvVEdge* f = current->First(this);
  KelM2TuvVEdge* l = previous->Last(this);
  KEL_NULLTRAP(f);
  KEL_NULLTRAP(l);
  KelM2TuvFace* face = _fatherFace;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  auto traceChains = [&](const char* tag) {
    if (GetTraceLevel() < LinkTraceLevel) return;
    KelUnicodeString text;
    vedgeCalls.AddStrChain(f, text, face, nullptr, nullptr);
    vedgeCalls.AddStrChain(l, text, face, " ", nullptr);
    OutObjectLevel("%s%s\n", tag, text.ConvertToChar());
  };
  traceChains(" ::LinkEdges 1 : ");

  // The chain slots follow each v-edge's own direction: a MED that runs against the loop
  // holds its loop neighbours in the opposite slots.
  if (GetMEDside_med(current) != -1)
    vedgeCalls.SetChainPrev(f, l, face);
  else
    vedgeCalls.SetChainNext(f, l, face);
  // Each MED's own side picks its slot, so the two links are not simply next and prev of each
  // other. With current on side 1 and previous on side -1, f gets l as its prev and l gets f as
  // its prev too.
  if (GetMEDside_med(previous) != -1)
    vedgeCalls.SetChainNext(l, f, face);
  else
    vedgeCalls.SetChainPrev(l, f, face);
  traceChains(" ::LinkEdges 2 : ");

  // The gap is measured whatever the traces: they only print, and a switch that prints must
  // not change what the transfer reports.
  KelM2TuvEngine* engine = GetEngine();
  // Without an engine the chains are already set; only the measuring and the reporting are left
  // out.
  if (!engine) return;
  // The service gives a squared distance; the root is taken once here because the limits below are
  // lengths.
  const double gap = std::sqrt(VEdgeEndsSquareDistance(face, f, l, nullptr, nullptr));
  const double tolptin = GetContext().resolution;
  if (gap <= tolptin) return;
  const bool errTrace = IsErrTraceActive();
  const bool linkTrace = GetTraceLevel() >= LinkTraceLevel;
  KelUnicodeString between;
  // The names are built only when one of the two traces can print them.
  if (errTrace || linkTrace) {
    between.Append(" between ");
    between.Append(NameOf(vedgeCalls.AsObject(l)).ConvertToChar());
    between.Append(" and ");
    between.Append(NameOf(vedgeCalls.AsObject(f)).ConvertToChar());
  }
  if (linkTrace)
    OutObjectLevel("::LinkEdges : gap-tolerancePTIN : %f - %f = %f%s\n", gap, tolptin, gap - tolptin,
                   between.ConvertToChar());
  const double tolcvin = GetContext().confusion;
  // A gap between the resolution and the confusion shows in the link trace at most; it is not
  // reported to the engine.
  if (gap <= tolcvin) return;
  if (errTrace)
    ErrObjectLevel("::LinkEdges : too_large_gap_1 : gap-toleranceCVIN : %f - %f = %f%s\n", gap, tolcvin,
                   gap - tolcvin, between.ConvertToChar());
  KelM2TuvInputError* warning =
      new (std::nothrow) KelM2TuvInputError(KelM2TuvKeyEdgeGapInLoop2001, gap, nullptr, nullptr, nullptr, nullptr);
  // The warning is added before the bearable gap is tested, so a gap that goes on to throw has
  // been reported as well.
  KelM2TuvEngineServices::Get().AddWarning(engine, current, warning);
  // With this switch off, a gap of any size stays a warning.
  if (!KelM2TuvVars::KelM2TuvMaxGapBearable) return;
  const double tolmaxgap = GetContext().MaxGapBearable();
  // If the confusion were 0.01 and the bearable gap 0.1, a gap of 0.05 would return here with its
  // warning, and a gap of 0.2 would go on to the throw.
  if (gap <= tolmaxgap) return;
  if (errTrace)
    ErrObjectLevel("::LinkEdges : too_large_gap_2 : gap-tolmaxgap : %f - %f = %f%s\n", gap, tolmaxgap,
                   gap - tolmaxgap, between.ConvertToChar());
  KelM2TuvThrowError_InputErrorInvalidDomain_LOO(this, "KelM2TuvLoop::LinkEdges : (gap > tolmaxgap)");
}

int KelM2TuvLoop::SearchForExtraTinyEdges(KelM2TuvEdge* previous, KelM2TuvEdge* current) {
  KEL_NULLTRAP(previous);
  KEL_NULLTRAP(current);
  KEL_NULLTRAP(previous->GetLVE());
  KEL_NULLTRAP(current->GetLVE());
  // When both MEDs have a single v-edge, neither is trimmed: dropping it would leave the MED with
  // none.
  if (previous->GetVEdgesSize() == 1 && current->GetVEdgesSize() == 1) return 0;
  // Each MED drops a tiny end v-edge at the junction with the other; the count is kept for
  // the callers that may read it, though no removal answers non-zero.
  int removed = 0;
  // The sign tells which end faces the junction: +1 for the end of previous, -1 for the start of
  // current.
  if (previous->ValidateVs(this, current, +1)) ++removed;
  if (current->ValidateVs(this, previous, -1)) ++removed;
  return removed;
}

// Answers a bit mask: 1 for the start, 2 for the end, 3 when the point is on both, as on a closed
// MED, and 0 for neither. Distances and tolerance are squares: with tol2 0.01, a point 0.05 from
// the start and 3 from the end gives 0.0025 and 9, hence 1. Both distances are set whatever the
// answer.
int KelM2TuvLoop::IsPointConfusedWithEdgeExtremities(const KelMathPoint& point, KelM2TuvEdge* med, double tol2,
                                                     double& d2Start, double& d2End) {
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelMathPoint start, end;
  med->GetOrientedEndsMPT(this, first, start, last, end);
  d2Start = point.SquareDistanceTo(start);
  d2End = point.SquareDistanceTo(end);
  return (d2Start < tol2 ? 1 : 0) + (d2End < tol2 ? 2 : 0);
}

int KelM2TuvLoop::CheckAndUpdateEdgesLinksThroughPoints(double tol2) {
  const bool methods = IsMethodTraceActive();
  if (methods) OutMethod1("::CheckAndUpdateEdgesLinksThroughPoints");
  int result = 1;
  const int n = GetNbEdges();
  for (int k = 1; k <= n; ++k) {
    // Against the loop's direction the MEDs are visited from the last, each after the one
    // visited before it.
    const bool forwards = _oriLoop > 0;
    const int i = forwards ? k : n + 1 - k;
    // Ranks start at 1 and wrap round. With n = 4, forwards pairs 1 with (1 - 2 + 4) % 4 + 1 = 4,
    // then 2 with 1; adding n keeps the left side of % from going negative. Backwards starts at 4
    // paired with 4 % 4 + 1 = 1, then 3 with 4.
    const int before = forwards ? (i - 2 + n) % n + 1 : i % n + 1;
    // One failed junction settles the result but does not stop the loop: the later ones are still
    // examined and, where possible, restored.
    if (CheckAndUpdateEdgesLinksThroughPointsBetween(GetMED_ind(i), GetMED_ind(before), tol2)) continue;
    result = 0;
    ErrObjectLevel("::CheckAndUpdateEdgesLinksThroughPoints : %s\n",
                   forwards ? "connexity_not_restored_1" : "connexity_not_restored_2");
  }
  if (!result) ErrObjectLevel("::CheckAndUpdateEdgesLinksThroughPoints_KO : error\n");
  if (methods)
    OutMethod2("%s", result ? "::CheckAndUpdateEdgesLinksThroughPoints_OK" : "::CheckAndUpdateEdgesLinksThroughPoints_KO");
  return result;
}

int KelM2TuvLoop::CheckAndUpdateEdgesLinksThroughPointsBetween(KelM2TuvEdge* current, KelM2TuvEdge* previous,
                                                              double tol2) {
  KEL_NULLTRAP(current);
  KEL_NULLTRAP(previous);
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelMathPoint pS, pE, cS, cE;
  // Only the points are used; first and last are overwritten by the second call.
  previous->GetOrientedEndsMPT(this, first, pS, last, pE);
  current->GetOrientedEndsMPT(this, first, cS, last, cE);
  // Any pair of ends counts, whatever the sides: the sides are checked afterwards.
  const double d2 = std::min({pS.SquareDistanceTo(cS), pS.SquareDistanceTo(cE), pE.SquareDistanceTo(cS),
                              pE.SquareDistanceTo(cE)});
  if (d2 < tol2) return 1;
  CheckAndUpdateEdgesLinksMessage("::CAUELTPB", current, previous, d2, tol2);
  const bool closed = current->IsClosed(this, tol2) != 0;
  // Turning is for closed MEDs only, and only while the split mode answers 0. In the other cases
  // the junction stays open and the pair fails.
  if (Get_apply_modeKelM2TuvSplitClosedEdges() != 0 || !closed) return 0;

  // A closed MED whose seam point is not at the junction: it starts again at its v-edge that
  // touches the previous MED.
  if (GetTraceLevel()) OutObjectLevel("::CheckAndUpdateEdgesLinksThroughPointsBetween : closed_edge_found : %s\n",
                                      NameOf(current).ConvertToChar());
  int after = 0, before = 0;
  // The end of previous is tried first, being the junction if its side is right; its start is the
  // fallback, since the sides have not been checked yet. Only the index in after is used.
  if (!current->FindNearestVedgeIndexesFromPoint(this, pE, tol2, after, before) &&
      !current->FindNearestVedgeIndexesFromPoint(this, pS, tol2, after, before))
    return 0;
  if (!current->TranslateVedgesListFrom(after)) {
    ErrObjectLevel("::CheckAndUpdateEdgesLinksThroughPointsBetween : vedge_translation_failed : error\n");
    return 0;
  }
  // The links in the face are redone once the list has its new start. A refused turn has already
  // returned above and leaves them as they were.
  current->Unlink_VEDs_in_MFA(_fatherFace);
  current->Relink_VEDs_in_MFA(_fatherFace);
  ErrObjectLevel("::CheckAndUpdateEdgesLinksThroughPointsBetween : connexity_restored_changing_extremities\n");
  return 1;
}

// Takes squared values and prints lengths: a tol2 of 0.0001 shows as 0.01.
void KelM2TuvLoop::CheckAndUpdateEdgesLinksMessage(const char* title, KelM2TuvEdge* current, KelM2TuvEdge* previous,
                                                   const double& gap2, const double& tol2) {
  if (!GetTraceLevel()) return;
  OutObjectLevel("%s : loop_has_MEDs_not_linked\n", title);
  KelUnicodeString text;
  current->TraceThisNoData(text, nullptr, nullptr);
  text.AppendPrintf(" sid %+d (pos %d) // ", GetMEDside_med(current), Contains_med(current));
  previous->TraceThisNoData(text, nullptr, nullptr);
  text.AppendPrintf(" sid %+d (pos %d)\n", GetMEDside_med(previous), Contains_med(previous));
  text.AppendPrintf(" : gap_MED_MED = %f > %f\n", std::sqrt(gap2), std::sqrt(tol2));
  AddStr_MED_Oriented_Extremities(text, current, " current");
  text.Append("\n");
  AddStr_MED_Oriented_Extremities(text, previous, " previous");
  text.Append("\n");
  OutStr(text);
}

// Slides a window of three MEDs round the loop and flips the middle one when that brings both of
// its junctions closer. Returns the number of flips.
int KelM2TuvLoop::CorrectSides(double tol2) {
  const int n = GetNbEdges();
  // A single MED has no neighbours to contradict, and a first MED on side 2 excludes the whole
  // loop.
  if (n < 2 || GetMEDside_ind(1) == 2) return 0;
  int changed = 0;
  // The window starts with the last MED as previous, so that MED 1 is judged against its true
  // neighbour.
  KelM2TuvEdge* previous = GetMED_ind(n);
  int previousSide = GetMEDside_ind(n);
  KelM2TuvEdge* current = GetMED_ind(1);
  int currentSide = GetMEDside_ind(1);
  auto hasVEdges = [](const KelM2TuvEdge* med) { return med && med->GetVEdgesSize() > 0; };
  for (int i = 1; i <= n; ++i) {
    const int j = i % n + 1;
    KelM2TuvEdge* next = GetMED_ind(j);
    // The side is read again at each step, so when the window comes back to MED 1 a flip made
    // there is taken into account.
    const int nextSide = GetMEDside_ind(j);
    if (hasVEdges(previous) && hasVEdges(current) && hasVEdges(next)) {
      const KelMathPoint& P = LoopEnd(previous->Last(this, previousSide), previousSide);
      const KelMathPoint& A = LoopStart(current->First(this, currentSide), currentSide);
      const KelMathPoint& B = LoopEnd(current->Last(this, currentSide), currentSide);
      const KelMathPoint& N = LoopStart(next->First(this, nextSide), nextSide);
      const double d1 = P.SquareDistanceTo(A), d2 = N.SquareDistanceTo(B);
      // Both junctions must be open: a MED that fits one neighbour is left alone.
      if (d1 > tol2 && d2 > tol2) {
        const double d3 = P.SquareDistanceTo(B), d4 = N.SquareDistanceTo(A);
        // Take previous ending at 0, next starting at 1 and current running from 1 to 0. Then d1 =
        // d2 = 1 and d3 = d4 = 0, so current is flipped. Both gaps must shrink strictly, though
        // they need not fall within the tolerance.
        if (d3 < d1 && d4 < d2) {
          currentSide = -currentSide;
          SetEdgeSide(i, static_cast<short>(currentSide));
          ++changed;
          ErrObjectLevel("::KelM2TuvLoop::CorrectSides : between  %s, %s and %s, gaps %f,%f,%f,%f\n",
                         NameOf(previous).ConvertToChar(), NameOf(current).ConvertToChar(),
                         NameOf(next).ConvertToChar(), std::sqrt(d1), std::sqrt(d2), std::sqrt(d3), std::sqrt(d4));
          current->SetToFilterForMatterSideCheck(2);
        }
      }
    }
    previous = current;
    // Carries the flipped side on, so the next MED is compared with the corrected end.
    previousSide = currentSide;
    current = next;
    currentSide = nextSide;
  }
  return changed;
}

// Checks the v-edges one by one and changes nothing; a MED's inner junctions are covered as well
// as those between MEDs.
int KelM2TuvLoop::Check_VEDORI_ThroughPoints(double tol2) {
  const bool methods = IsMethodTraceActive();
  if (methods) OutMethod1("::Check_VEDORI_ThroughPoints");
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  const int n = MakeLVE(vedges, sides);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  int result = 1;
  // p takes the old k before k moves on: for n = 4 the pairs are 4-1, 1-2, 2-3 and 3-4. A lone
  // v-edge is paired with itself, so an open one is reported.
  for (int k = 1, p = n; k <= n; p = k, ++k) {
    const KelM2TuvVEdge* previous = vedgeCalls.FromObject(vedges[p]);
    const KelM2TuvVEdge* vedge = vedgeCalls.FromObject(vedges[k]);
    KEL_NULLTRAP(previous);
    KEL_NULLTRAP(vedge);
    const KelMathPoint& P = LoopEnd(previous, sides[p]);
    const KelMathPoint& S = LoopStart(vedge, sides[k]);
    const double opposite = P.SquareDistanceTo(LoopEnd(vedge, sides[k]));
    // Only a reversed v-edge is an error: its start is off the junction while its other end is on
    // it. With tol2 0.01, squares of 4 to the start and 0.0001 to the end fail, but 4 and 9 pass,
    // being a plain gap.
    if (P.SquareDistanceTo(S) <= tol2 || opposite >= tol2) continue;
    result = 0;
    ErrObjectLevel("::Check_VEDORI_ThroughPoints : error : between %s and %s : dist2Opp < iTolerance2 : %f < %f\n",
                   NameOf(vedges[p]).ConvertToChar(), NameOf(vedges[k]).ConvertToChar(), opposite, tol2);
  }
  if (methods) OutMethod2("%s", result ? "::Check_VEDORI_ThroughPoints_OK" : "::Check_VEDORI_ThroughPoints_KO");
  return result;
}

// The first MED alone decides for the whole loop. The answer is 1 only with an engine that is not
// on spec MPC and a first MED that is neither degenerated nor on side 2.
int KelM2TuvLoop::Get_apply_modeKelM2TuvSplitClosedEdges() {
  const KelM2TuvEdge* first = GetMED_ind(1);
  if (!first) return 0;
  KelM2TuvEngine* engine = GetEngine();
  if (!engine || KelM2TuvEngineServices::Get().IsOnSpecMPC(engine)) return 0;
  if (first->IsDegenerated()) return 0;
  return GetMEDside_med(first) != 2 ? 1 : 0;
}
