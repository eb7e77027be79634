// The p-curves that the neighbouring faces of a thin face hold along its two sides, gathered
// into two lists chained end to end and running the same way, ready to be merged into the
// shared edges that replace the thin face.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelDistanceMinPtCrv.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvProjectionGeomTool.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvTraceLevel.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTopData.h"

namespace {

// A two-MED thin loop is sorted like a longer one when this is set.
bool IsSameBehaviourForTwoMedLoops() {
  // The variable is looked up on the first call and the answer is kept in the static, so a change
  // made later in the process has no effect. The pointer is compared with null and its text is not
  // read.
  static const bool set = KelGetEnv("KelM2Tuv_sameBehaviourTF2TFN") != nullptr;
  return set;
}

// The rank counts from 1. Neither the MED nor its list is tested here, so the rank must lie within
// NbPCurves, which is 0 when either is missing. The answer is null when the entry is not an M
// p-curve, and callers test for that.
KelM2TuvPCurve* PCurveAt(const KelM2TuvEdge* med, int rank) {
  return dynamic_cast<KelM2TuvPCurve*>((*med->GetLPC())[rank]);
}

// A null MED or a missing list counts as 0, so a loop from 1 to this number does nothing for them
// and PCurveAt is not reached.
int NbPCurves(const KelM2TuvEdge* med) { return med && med->GetLPC() ? med->GetLPC()->Size() : 0; }

// The orientation the MED gives its M p-curve (1 when it gives none).
int OrientationInMed(const KelM2TuvEdge* med, int rank) {
  // The list of orientations may be shorter than that of the p-curves, or hold a 0; both cases
  // read as 1, so that a later product with a factor or a side cannot become 0.
  const KelRawCollint orientations = med->GetPCurvesOri();
  return rank <= orientations.Size() && orientations[rank] != 0 ? orientations[rank] : 1;
}

// Appends the host p-curves of the M p-curve with their own orientations, each multiplied by
// factor; answers how many.
int AppendHostPCurves(const KelM2TuvPCurve* mpc, KelListPtrKelPCurve* list, KelRawCollint* orientations,
                      int factor) {
  // The factor changes the signs and leaves the order of the curves alone. With own orientations
  // {1, -1} and factor -1, the appended values are -1 and 1; a missing or zero orientation counts
  // as 1 and so gives -1.
  KelListPtrKelPCurve pcurves;
  KelRawCollint own;
  mpc->GetTuvPCurves(pcurves, own);
  for (int k = 1; k <= pcurves.Size(); ++k) {
    list->Append(pcurves[k]);
    const int orientation = k <= own.Size() && own[k] != 0 ? own[k] : 1;
    if (orientations) orientations->Append(factor * orientation);
  }
  return pcurves.Size();
}

// The start of a chained curve as the chain runs, or its end.
KelMathPoint ChainEnd(const KelCurve* curve, int orientation, bool atEnd) {
  // A reversed curve is left at its start parameter, so the two ends swap. For orientation -1 and
  // atEnd false, both sides of the comparison are false, end becomes true, and the chain's start
  // is read at the curve's end parameter.
  const bool end = (orientation >= 0) == atEnd;
  return curve->EvalPoint(end ? curve->GetEndParam() : curve->GetStartParam());
}

// The point at the middle of the p-curve's limits, on its surface.
bool MidPoint(const KelPCurve* pcurve, KelMathPoint& point) {
  // A p-curve gives a point in space through its surface, so one without a surface is refused
  // before it is evaluated, and the caller's point is left as it was.
  if (!pcurve || !pcurve->GetSurface()) return false;
  KelCrvParam middle;
  middle.SetParam(0.5, pcurve->GetStartParam(), pcurve->GetEndParam());
  point = pcurve->EvalPoint(middle);
  return true;
}

// The square distance from a point to its first projection on a surface; false when the
// projection finds none.
bool SquareDistanceToSurface(KelGeoFactory* factory, KelTopData* topData, const KelMathPoint& at, KelSurface* surface,
                             double& distance) {
  KelCartesianPoint* point = factory->CreateCartesianPoint(at);
  int found = 0;
  // The projection hands back an array that this function must free. It starts null so that the
  // delete below also holds when nothing was allocated.
  KelMathPoint* projections = nullptr;
  const bool projected =
      KelM2TuvProjectionGeomTool::ProjectPointOnSurface(factory, topData, point, surface, found, projections);
  factory->Remove(point);
  const bool done = projected && found >= 1;
  // The first projection must be read before the array is deleted. The distance stays squared, to
  // be compared with other squares, and the caller's value is untouched when the answer is false.
  if (done) distance = at.SquareDistanceTo(projections[0]);
  delete[] projections;
  return done;
}

// The direction in which a chain of host p-curves runs at its point nearest to at (each curve
// taken with its orientation); false when no curve answers.
bool DirectionNearest(KelGeoFactory* factory, KelTopData* topData, const KelListPtrKelPCurve& chain,
                      const KelRawCollint& orientations, const KelMathPoint& at, KelMathVector& direction) {
  // This point is made for the search alone and has to be removed from the factory on every way
  // out. The guard around the loop turns an error into a return value, so that the removal below
  // is still reached.
  KelCartesianPoint* point = factory->CreateCartesianPoint(at);
  bool found = false;
  double best = 0;
  KelError* failure = GevTkCompatCtx([&] {
    for (int k = 1; k <= chain.Size(); ++k) {
      if (!chain[k]) continue;
      KelM2TuvOperatorHold<KelDistanceMinPtCrv> op(
          KelCreateDistanceMin(factory, topData ? topData->GetSoftwareConfiguration() : nullptr, point, chain[k]));
      if (!op) continue;
      // Each curve has its own guard: one whose distance cannot be computed is passed over, its
      // error flushed, and the remaining curves can still give the answer.
      KelError* error = GevTkCompatCtx([&] { op->Run(); });
      if (!error && (!found || op->GetDistance() < best)) {
        found = true;
        best = op->GetDistance();
        KelMathVector d1;
        chain[k]->Eval(op->GetParam(), nullptr, &d1);
        // The tangent follows the parameter of the curve, so it is turned when the chain takes the
        // curve backwards. On equal distances the earlier curve keeps its place, since the test
        // above is strict.
        direction = k <= orientations.Size() && orientations[k] < 0 ? d1 * -1.0 : d1;
      }
      if (error) error->Flush();
    }
  });
  factory->Remove(point);
  // An error outside the inner guards cancels the whole search, even when a curve had already
  // answered. The direction may have been written by then, so callers must read it only when the
  // result is true.
  if (failure) {
    failure->Flush();
    return false;
  }
  return found;
}

// Whether two closed chains run opposite ways: the direction of the first at the middle of its
// first curve against that of the second at its point nearest there. Their ends, all at one
// point, tell nothing; nor does which piece of the second lies nearest when both lie on one
// surface or are one curve each. False when a direction cannot be had.
bool ClosedChainsRunOpposite(KelGeoFactory* factory, KelTopData* topData, const KelListPtrKelPCurve& first,
                             const KelRawCollint& firstOrientations, const KelListPtrKelPCurve& second,
                             const KelRawCollint& secondOrientations) {
  KelPCurve* curve = first.Size() > 0 ? first[1] : nullptr;
  KelMathPoint middle;
  if (!MidPoint(curve, middle)) return false;
  KelCrvParam half;
  half.SetParam(0.5, curve->GetStartParam(), curve->GetEndParam());
  KelMathVector along, across;
  curve->Eval(half, nullptr, &along);
  // The tangent has to follow the chain and not the curve's own parameter; without this turn a
  // first curve taken backwards would give the opposite answer.
  if (firstOrientations.Size() > 0 && firstOrientations[1] < 0) along = along * -1.0;
  if (!DirectionNearest(factory, topData, second, secondOrientations, middle, across)) return false;
  // Only the sign counts, so neither tangent is brought to unit length. Tangents (2,0,0) and
  // (-3,1,0) give -6 and the chains run opposite ways; perpendicular ones give 0 and count as
  // running alike.
  return along * across < 0;
}

}  // namespace

// The threshold is a square and is to be compared with square distances. Without a factory the
// default tolerance stands in, so the callers need no test of their own.
double KelM2TuvLoop::AdjacentMPCSquareTolerance() const {
  KelGeoFactory* factory = GetFactory();
  return factory ? factory->GetTolerance().GetSquareNormThreshold() : KelGetDefaultTolerance().GetSquareNormThreshold();
}

// Chooses how the two lists are filled: a thin union goes to its own method, two M p-curves facing
// each other are copied as they stand, and longer loops are sorted into chains. A refusal returns
// without an error and leaves the lists empty; MergeThinSides notices this by counting the lists
// that hold something, and throws.
void KelM2TuvLoop::Get_TPLtuvpc_forThinLoop(KelM2TuvEdge* artificial, KelListPtrKelPCurve* list1,
                                            KelListPtrKelPCurve* list2, KelRawCollint* orientations, int nbMED,
                                            unsigned char flag, KelGevHashTableWithAssoc* pcToOldMed) {
  KEL_NULLTRAP(artificial);
  KEL_NULLTRAP(list1);
  KEL_NULLTRAP(list2);
  KEL_NULLTRAP(orientations);
  KEL_NULLTRAP(pcToOldMed);
  if (_thinStatus < 1) {
    ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : MLO_not_thin. exit method\n");
    return;
  }
  // A union deals with two thin faces at once and replaces the old MEDs itself. Nothing is entered
  // in pcToOldMed on this path.
  if (_thinStatus == 4) {
    Get_TPLtuvpc_forThinUnion(artificial, list1, list2, orientations);
    return;
  }
  const bool twoMeds = GetNbEdges() == 2;
  int count = nbMED;
  unsigned char invert = 0;
  std::vector<KelM2TuvPCurve*> mpcs(2, nullptr);
  if (twoMeds) {
    // The answer can exceed the two places of the array, because FindAdjMPC goes on counting. It
    // must therefore be checked before it is used as a number of entries.
    const int n = FindAdjMPC(mpcs.data(), 2, flag);
    if (n == 0) {
      ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : error : no adjacent MPC found. exit\n");
      return;
    }
    if (n > 2) {
      ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : error : more than 2 adjacent MPC (not manifold?). exit\n");
      return;
    }
    if (n == 1) ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : warning : less than 2 adjacent MPC. border?\n");
    // The comparison needs both sides. With one side there is nothing to turn, and 0 is kept.
    invert = n == 2 ? IsMPCtoInvert(mpcs.data(), n) : 0;
    // The neighbours receive the artificial MED here, before the lists are filled. The same invert
    // value goes to FillListsForEC below, so that the side recorded in the first neighbour and the
    // orientations of the first list turn together.
    UpdateMEDinfo(artificial, mpcs.data(), n, invert);
    count = n;
  }
  // For a loop of more than two MEDs count is still nbMED, so 4 goes on to the sorting. A loop of
  // two with both sides found has count 2 and is copied directly; with one side found it has count
  // 1 and leaves with empty lists. When the environment variable is set, all of them are sorted.
  if (!IsSameBehaviourForTwoMedLoops() && count < 3) {
    if (count == 2)
      FillListsForEC(mpcs.data(), count, &_thinPCurves[0], &_thinPCurves[1], list1, list2, orientations, invert,
                     pcToOldMed);
    return;
  }
  SortAdjMPCinLists(&_thinPCurves[0], &_thinPCurves[1], list1, list2, orientations, pcToOldMed);
}

namespace {

// Slot 1 is the answer unless it holds the given loop, in which case slot 2 is. A loop that stands
// in neither slot therefore gets slot 1.
KelM2TuvLoop* OtherLoopThan(const KelM2TuvEdge* med, const KelM2TuvLoop* loop) {
  KelM2TuvLoop* first = med->GetIncidentLoop(1);
  return first != loop ? first : med->GetIncidentLoop(2);
}

KelM2TuvLoop* OtherThinLoopThan(const KelM2TuvEdge* med, const KelM2TuvLoop* loop) {
  KelM2TuvLoop* first = med->GetIncidentThinLoop(1);
  return first != loop ? first : med->GetIncidentThinLoop(2);
}

}  // namespace

// Crosses the MED shared by two thin loops to reach the far side of the second one, then puts the
// artificial MED in place of the outer MED of each. Both thin faces vanish in one merge, and the
// lists hold the p-curves of the two real neighbours. If a piece of this arrangement is not found,
// the method returns before changing anything.
void KelM2TuvLoop::Get_TPLtuvpc_forThinUnion(KelM2TuvEdge* artificial, KelListPtrKelPCurve* list1,
                                             KelListPtrKelPCurve* list2, KelRawCollint* orientations) {
  KEL_NULLTRAP(artificial);
  KEL_NULLTRAP(list1);
  KEL_NULLTRAP(list2);
  KEL_NULLTRAP(orientations);
  const bool dump = IsThinFaceDumpActive() != 0;
  KelM2TuvEdge* shared = nullptr;
  KelM2TuvEdge* outer1 = nullptr;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    // A MED held by two thin loops is the one between the two thin faces. Any other is taken as
    // the outer side; if there were several, the last would stand.
    if (med->GetNbThinLoop() == 2)
      shared = med;
    else
      outer1 = med;
  }
  KelM2TuvLoop* neighbour1 = outer1 && outer1->GetNbIncidentLoop() == 2 ? OtherLoopThan(outer1, this) : nullptr;
  KelM2TuvLoop* adjThin = shared ? OtherThinLoopThan(shared, this) : nullptr;
  KelM2TuvEdge* outer2 = nullptr;
  KelM2TuvLoop* neighbour2 = nullptr;
  for (int i = 1; adjThin && i <= adjThin->GetNbEdges(); ++i) {
    KelM2TuvEdge* med = adjThin->GetMED_ind(i);
    if (!med || med->GetNbThinLoop() != 1) continue;
    outer2 = med;
    // The search stops at the first outer MED that has a neighbour behind it. One on a border is
    // remembered in outer2 but leaves neighbour2 null, and the test after the loop then refuses
    // the union.
    if (med->GetNbIncidentLoop() == 2) {
      neighbour2 = OtherLoopThan(med, adjThin);
      break;
    }
    if (dump)
      ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : only 1 incident MLO, thin on border : should have been processed "
                     "before. TO CHECK");
  }
  if (!outer1 || !outer2 || !neighbour1 || !neighbour2 || !adjThin) {
    if (dump)
      ErrObjectLevel("::Get_TPLtuvpc_forThinLoop : missing elements for thin union config (status = 4). exit method");
    return;
  }
  // From here on the second thin loop no longer counts as thin, as its face is absorbed by this
  // merge. This comes after the refusals, so that a union that cannot be made leaves its status as
  // it was.
  adjThin->SetThinStatus(0);
  // The shared edge runs along the first outer MED: when the second runs the other way, the
  // first list and the artificial MED's side in the first neighbour turn, as for a thin loop of
  // two MEDs, so that both neighbours run along it.
  KelM2TuvPCurve* adjacent[2] = {nullptr, nullptr};
  // Takes the first p-curve that does not lie on this thin face, which is the neighbour's. The
  // second MED is read the same way, but against the face of the other thin loop.
  for (int r = 1; r <= NbPCurves(outer1) && !adjacent[0]; ++r)
    if (PCurveAt(outer1, r) && PCurveAt(outer1, r)->GetM2TuvFace() != GetFatherFace()) adjacent[0] = PCurveAt(outer1, r);
  for (int r = 1; r <= NbPCurves(outer2) && !adjacent[1]; ++r)
    if (PCurveAt(outer2, r) && PCurveAt(outer2, r)->GetM2TuvFace() != adjThin->GetFatherFace())
      adjacent[1] = PCurveAt(outer2, r);
  // The first side alone can turn: reversing one of two opposite runs is enough, and reversing
  // both would leave them opposite. When a side has no p-curve to compare, nothing turns.
  const int turn = adjacent[0] && adjacent[1] && IsMPCtoInvert(adjacent, 2) ? -1 : 1;
  // One row for each outer MED, so that a single loop treats both sides. The rows differ in the
  // face to skip, the slot in the artificial MED, the list to fill and the factor, which is fixed
  // at 1 for the second side.
  struct Outer {
    KelM2TuvEdge* med;
    const KelM2TuvFace* skippedFace;
    KelM2TuvLoop* neighbour;
    int slot;
    int factor;
    KelListPtrKelPCurve* list;
    KelRawCollint* orientations;
    const char* failure;
  };
  const Outer outers[2] = {
      {outer1, GetFatherFace(), neighbour1, 1, turn, list1, &orientations[0],
       "::Get_TPLtuvpc_forThinLoop : cannot suppress old MED in adjMLO1"},
      {outer2, adjThin->GetFatherFace(), neighbour2, 2, 1, list2, &orientations[1],
       "::Get_TPLtuvpc_forThinLoop : cannot suppress old MED in adjMLO2"},
  };
  for (const Outer& o : outers) {
    for (int r = 1; r <= NbPCurves(o.med); ++r) {
      KelM2TuvPCurve* mpc = PCurveAt(o.med, r);
      if (!mpc || mpc->GetM2TuvFace() == o.skippedFace) continue;
      artificial->AddPCurve(mpc, OrientationInMed(o.med, r));
      artificial->SetIncidentLoop(o.slot, o.neighbour);
      // Contains_med gives a position from 1, or 0 when the neighbour does not hold the MED. Once
      // the MED has been taken out, a further p-curve of the same MED finds 0, and the artificial
      // MED is not inserted twice.
      if (const int position = o.neighbour->Contains_med(o.med)) {
        // The side must be read before the old MED is suppressed, while the position still refers
        // to it. With factor -1 a side of 1 is inserted again as -1.
        const auto side = static_cast<short>(o.factor * o.neighbour->GetMEDside_ind(position));
        RecordReplacement(artificial, o.med);
        // The removal works on a separate pointer, so the row of the table goes on naming the old
        // MED.
        KelM2TuvEdge* removed = o.med;
        if (!o.neighbour->Suppress_MED_forReplacement(removed)) {
          if (dump) ErrObjectLevel("%s", o.failure);
        } else {
          o.neighbour->InsertEdge_ind(artificial, side, position);
        }
      }
      KelRawCollint own;
      KelListPtrKelPCurve pcurves;
      mpc->GetTuvPCurves(pcurves, own);
      for (int k = 1; k <= pcurves.Size(); ++k) o.list->Append(pcurves[k]);
      if (o.orientations->Size() == 0)
        for (int k = 1; k <= own.Size(); ++k) o.orientations->Append(o.factor * own[k]);
    }
  }
}

// Collects the p-curves that other faces hold along this loop, in the order of its MEDs, so the
// first entry belongs to the earliest MED that has one. That order decides which side becomes list
// 1 and which may be turned.
int KelM2TuvLoop::FindAdjMPC(KelM2TuvPCurve** out, int capacity, unsigned char) {
  KEL_NULLTRAP(out);
  int count = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    // A MED that already has v-edges has been made, and its p-curves must not be merged again. The
    // count can thus be lower than the number of MEDs.
    if (med->GetVEdgesSize() > 0) {
      ErrObjectLevel("::FindAdjMPC : VED(s) already created for MED i%i. next\n", med->GetM2TuvObjectId());
      continue;
    }
    if (IsThinFaceTraceOn()) OutObjectLevel("::FindAdjMPC : processing MED i%i\n", med->GetM2TuvObjectId());
    for (int r = 1; r <= NbPCurves(med); ++r) {
      KelM2TuvPCurve* mpc = PCurveAt(med, r);
      if (!mpc || !mpc->GetM2TuvFace() || mpc->GetM2TuvFace() == _fatherFace) continue;
      // Counted beyond the caller's array, which refuses too many.
      if (count < capacity) out[count] = mpc;
      // With a capacity of 2 and three matches, two are stored and 3 is returned. Callers must
      // compare the result with their capacity before reading that many entries.
      ++count;
    }
  }
  return count;
}

// Answers 1 when the first of the two M p-curves must be turned to run like the second. Open sides
// are judged by their ends and closed ones by their directions. Where nothing can be decided the
// answer is 0, which keeps the first as it is.
unsigned char KelM2TuvLoop::IsMPCtoInvert(KelM2TuvPCurve** mpcs, int n) {
  if (!mpcs || n < 2 || !mpcs[0] || !mpcs[1]) {
    ErrObjectLevel("::IsMPCtoInvert : NULL MPC. exit method\n");
    return 0;
  }
  const double t = AdjacentMPCSquareTolerance();
  const bool traced = GetTraceLevel() >= 10;
  KelMathPoint s1, e1, s2, e2;
  mpcs[0]->GetStartPoint(s1);
  mpcs[0]->GetEndPoint(e1);
  mpcs[1]->GetStartPoint(s2);
  mpcs[1]->GetEndPoint(e2);
  // One closed side is enough to leave the test by ends, because its start and end are then
  // equally far from any point of the other side. Both t and the distances are squares.
  if (s1.SquareDistanceTo(e1) < t || s2.SquareDistanceTo(e2) < t) {
    // Closed: the ends tell nothing; the way the second runs across from the middle of the
    // first does.
    KelListPtrKelPCurve first;
    KelRawCollint o1;
    mpcs[0]->GetTuvPCurves(first, o1);
    KelPCurve* pc1 = first.Size() > 0 ? first[1] : nullptr;
    if (!pc1) {
      ErrObjectLevel("::IsMPCtoInvert : null pc in mpc1. exit method\n");
      return 0;
    }
    KelMathPoint middle;
    if (!MidPoint(pc1, middle)) {
      ErrObjectLevel("::IsMPCtoInvert : no csu associated with pc. exit method\n");
      return 0;
    }
    KelGeoFactory* factory = GetFactory();
    KEL_NULLTRAP(factory);
    KelListPtrKelPCurve second;
    KelRawCollint o2;
    mpcs[1]->GetTuvPCurves(second, o2);
    const bool opposite = ClosedChainsRunOpposite(factory, GetTopData(), first, o1, second, o2);
    if (traced) OutObjectLevel("::IsMPCtoInvert : closed sides run %s\n", opposite ? "opposite ways : invert" : "alike : keep");
    return opposite ? 1 : 0;
  }
  const double startToStart = s1.SquareDistanceTo(s2);
  const double startToEnd = s1.SquareDistanceTo(e2);
  // Coinciding starts are tested first, so they win even if the first start also lies within the
  // tolerance of the second end.
  if (startToStart <= t) {
    if (traced) OutObjectLevel("::IsMPCtoInvert : starts coincide (d2 = %g) : keep\n", startToStart);
    return 0;
  }
  if (startToEnd <= t) {
    if (traced) OutObjectLevel("::IsMPCtoInvert : start meets end (d2 = %g) : invert\n", startToEnd);
    return 1;
  }
  if (traced) OutObjectLevel("::IsMPCtoInvert : nearest ends decide (d2 = %g / %g)\n", startToEnd, startToStart);
  // Neither pair meets within the tolerance, as with sides separated by the width of the thin
  // face. Square distances of 4 to the end and 9 to the start give 1; equal ones give 0 and keep
  // the orientation.
  return startToEnd < startToStart ? 1 : 0;
}

// Gives the artificial MED the p-curves of both neighbours and puts it in place of each old MED in
// the neighbouring loop. The answer is 1 when at least one replacement was made, and 0 when none
// was or when an entry is null or an update fails.
int KelM2TuvLoop::UpdateMEDinfo(KelM2TuvEdge* artificial, KelM2TuvPCurve** mpcs, int n, unsigned char invert) {
  KEL_NULLTRAP(artificial);
  artificial->SetToFilterForMatterSideCheck(1);
  int replaced = 0;
  for (int i = 0; i < n; ++i) {
    KelM2TuvPCurve* mpc = mpcs ? mpcs[i] : nullptr;
    if (!mpc) {
      ErrObjectLevel("::UpdateMEDinfo : null mpc. exit method\n");
      return 0;
    }
    // The MED of the thin loop that holds the M p-curve: the (i+1)-th unless one before it was
    // already made and skipped.
    KelM2TuvEdge* oldMed = nullptr;
    int rank = 0;
    for (int k = 1; k <= GetNbEdges() && !oldMed; ++k) {
      KelM2TuvEdge* med = GetMED_ind(k);
      // The rank is set inside the condition, and the loop ends as soon as a MED is found. Rank
      // and MED therefore belong together, which the reading of the orientation below depends on.
      if (med && med->GetLPC() && (rank = med->GetLPC()->Locate(mpc)) > 0) oldMed = med;
    }
    if (!oldMed) continue;
    // The p-curve is added before the neighbour is looked for, so the artificial MED holds it even
    // when no loop of that face uses the old MED.
    artificial->AddPCurve(mpc, OrientationInMed(oldMed, rank));
    KelM2TuvFace* face = mpc->GetM2TuvFace();
    KelM2TuvLoop* neighbour = face ? KelM2TuvFaceServices::Get().GetLoopOwning(face, oldMed) : nullptr;
    if (!neighbour) continue;
    KelM2TuvObjects replacement(1);
    replacement.Append(artificial);
    if (!UpdateMEDinAdjacentMLO(oldMed, i, neighbour, &replacement, invert)) {
      ErrObjectLevel("::UpdateMEDinfo : error : could not update MED in adj MLO\n");
      return 0;
    }
    ++replaced;
  }
  return replaced > 0 ? 1 : 0;
}

// Each side goes to the list and the orientations of its own index. With invert set, the first
// side's signs change and the second's stay: {1} and {1} become {-1} and {1}. No chaining is done
// here.
void KelM2TuvLoop::FillListsForEC(KelM2TuvPCurve** mpcs, int n, KelListPtrKelPCurve*, KelListPtrKelPCurve*,
                                  KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2,
                                  KelRawCollint* orientations, unsigned char invert, KelGevHashTableWithAssoc*) {
  KEL_NULLTRAP(list1);
  KEL_NULLTRAP(list2);
  KEL_NULLTRAP(orientations);
  KelListPtrKelPCurve* lists[2] = {list1, list2};
  for (int i = 0; i < n && i < 2; ++i) {
    if (!mpcs || !mpcs[i]) {
      ErrObjectLevel("::FillListsForEC : null mpc. exit method\n");
      return;
    }
    AppendHostPCurves(mpcs[i], lists[i], &orientations[i], i == 0 && invert ? -1 : 1);
  }
}

// Sorts the neighbours' M p-curves by side of the thin face. The side is read from the p-curve
// that the same MED has on the thin face, looked up in the two given lists. The pass also records
// which MED each host p-curve belongs to, which CreateNewMEDs later needs to find its way back
// from a v-edge.
void KelM2TuvLoop::FillMPCLists(KelListPtrKelPCurve* thin1, KelListPtrKelPCurve* thin2,
                                std::vector<KelM2TuvPCurve*>& side1, std::vector<KelM2TuvPCurve*>& side2,
                                KelGevHashTableWithAssoc* pcToOldMed) {
  // Declared outside the loop, so the value carries over from one MED to the next. It is 0 until a
  // first p-curve of the thin face has been located.
  int side = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    KelM2TuvPCurve* adjacent = nullptr;
    for (int r = 1; r <= NbPCurves(med); ++r) {
      KelM2TuvPCurve* mpc = PCurveAt(med, r);
      if (!mpc) continue;
      KelM2TuvFace* face = mpc->GetM2TuvFace();
      KelListPtrKelPCurve pcurves;
      KelRawCollint own;
      mpc->GetTuvPCurves(pcurves, own);
      if (!face) {
        ErrObjectLevel("::SortAdjMPCinLists : no MFA for current mpc: to check\n");
        continue;
      }
      if (face == _fatherFace) {
        KelPCurve* first = pcurves.Size() > 0 ? pcurves[1] : nullptr;
        // Side 2 wins when both sides hold it.
        if (first && thin2->Locate(first))
          side = 2;
        else if (first && thin1->Locate(first))
          side = 1;
        continue;
      }
      // The first MED recorded for a host p-curve stays. A second, different one is traced and
      // does not overwrite it, so the table keeps one MED for each p-curve.
      for (int k = 1; k <= pcurves.Size(); ++k) {
        if (!pcurves[k]) continue;
        int found = 0;
        void* stored = pcToOldMed->LocateAssoc(pcurves[k], &found);
        if (!found)
          pcToOldMed->Insert(pcurves[k], med);
        else if (stored != med)
          ErrObjectLevel("::SortAdjMPCinLists : pc already stored for another med: to check\n");
      }
      // The side is used after this inner loop has ended, so it does not matter whether the thin
      // face's p-curve or the neighbour's comes first in the MED.
      adjacent = mpc;
    }
    if (!adjacent) {
      ErrObjectLevel("::SortAdjMPC : adjacent mpc is null. TO CHECK\n");
      continue;
    }
    if (side == 1)
      side1.push_back(adjacent);
    else if (side == 2)
      side2.push_back(adjacent);
    else
      ErrObjectLevel("::SortAdjMPC : TF pc not found in list1 or list2 of ThinLoopDetector. unused?\n");
  }
}

// Chains the host p-curves of one side end to end. The answer is 0 on failure, 1 for an open chain
// and 2 for a closed one. The two entries of ends receive the start and the end of the chain as it
// runs. Both output lists are expected to be empty on entry, since the ends are read from their
// first and last entries.
int KelM2TuvLoop::CorrectMPClist(KelM2TuvPCurve** mpcs, int n, KelListPtrKelPCurve* out,
                                 KelRawCollint& orientations, KelMathPoint* ends) {
  KEL_NULLTRAP(out);
  KEL_NULLTRAP(ends);
  KelListPtrKelCurve curves;
  for (int i = 0; i < n; ++i) {
    if (!mpcs || !mpcs[i]) continue;
    KelListPtrKelPCurve pcurves;
    KelRawCollint own;
    mpcs[i]->GetTuvPCurves(pcurves, own);
    if (pcurves.Size() == 0) ErrObjectLevel("::SortAdjMPC : Lpc is empty. TO CHECK\n");
    // The curves' own orientations are dropped: the chaining below works out new ones from the way
    // the curves meet.
    for (int k = 1; k <= pcurves.Size(); ++k) curves.Append(pcurves[k]);
  }
  const int count = curves.Size();
  if (count == 0) return 0;
  // The chaining can keep fewer curves than it was given but not more, so buffers of count entries
  // are enough. Past keptCount their contents mean nothing.
  std::vector<KelCurve*> kept(static_cast<size_t>(count), nullptr);
  std::vector<KelCrvLimits> limits(static_cast<size_t>(count));
  std::vector<short> chainOrientations(static_cast<size_t>(count), 1);
  int keptCount = 0;
  const int answer = KelM2TuvTools::GetValidCurvesWithOri(curves, count, GetFactory()->GetResolution(), kept.data(),
                                                          keptCount, limits.data(), chainOrientations.data());
  // -1: a curve too short to keep was left out and the others were chained; the short side of
  // a thin face ends so, its length being below the resolution.
  if (answer == 0 || keptCount == 0) return 0;
  if (answer == 2) ErrObjectLevel("::CorrectMPClist : warning : closed MPC list\n");
  for (int k = 0; k < keptCount; ++k) {
    auto* pcurve = dynamic_cast<KelPCurve*>(kept[static_cast<size_t>(k)]);
    if (!pcurve) {
      ErrObjectLevel("::CorrectMPClist : error : null pc in valid curves. exit\n");
      return 0;
    }
    out->Append(pcurve);
    orientations.Append(chainOrientations[static_cast<size_t>(k)]);
  }
  ends[0] = ChainEnd((*out)[1], orientations[1], false);
  ends[1] = ChainEnd((*out)[out->Size()], orientations[orientations.Size()], true);
  // Callers distinguish 0, 1 and 2. The answer -1, given when a short curve was left out, becomes
  // 1 and is treated as an open chain.
  return answer < 0 ? 1 : answer;
}

// Chains each side separately, then compares their ends and reverses the first list if it runs
// against the second. The second list keeps its direction, though it may be rotated when closed.
// If the second side cannot be chained after the first was, the first list stays filled.
void KelM2TuvLoop::SortAdjMPCinLists(KelListPtrKelPCurve* thin1, KelListPtrKelPCurve* thin2,
                                     KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2,
                                     KelRawCollint* orientations, KelGevHashTableWithAssoc* pcToOldMed) {
  if (!thin1 || !thin2 || !list1 || !list2 || !orientations || !pcToOldMed) return;
  const bool dump = IsThinFaceDumpActive() != 0;
  std::vector<KelM2TuvPCurve*> side1, side2;
  FillMPCLists(thin1, thin2, side1, side2, pcToOldMed);
  KelMathPoint ends1[2], ends2[2];
  const int chain1 = side1.empty() ? 0 : CorrectMPClist(side1.data(), static_cast<int>(side1.size()), list1,
                                                        orientations[0], ends1);
  if (chain1 == 0) {
    ErrObjectLevel("::SortAdjMPCinLists : could not correct 1st list. TO CHECK\n");
    return;
  }
  const int chain2 = side2.empty() ? 0 : CorrectMPClist(side2.data(), static_cast<int>(side2.size()), list2,
                                                        orientations[1], ends2);
  if (chain2 == 0) {
    ErrObjectLevel("::SortAdjMPCinLists : could not correct 2nd list. TO CHECK\n");
    return;
  }
  // A plain length, a hundred times the resolution, and not a square as in IsMPCtoInvert; it goes
  // with DistanceTo.
  const double tolerance = 100 * GetFactory()->GetResolution();
  double d1 = ends1[0].DistanceTo(ends2[0]);
  double d2 = ends1[0].DistanceTo(ends2[1]);
  bool changeOri = false;
  if (chain1 == 2 || chain2 == 2) {
    if (dump) ErrObjectLevel("::SortAdjMPCinLists : closed lists\n");
    // A closed chain may begin at any of its joints, so its start can lie far from both ends of
    // the other chain. It is then moved on by one curve. An open chain cannot be rotated without
    // breaking it, so the second list is moved only when the first is not closed.
    if (d1 > tolerance && d2 > tolerance) {
      if (chain1 == 2) {
        if (dump) ErrObjectLevel("::SortAdjMPCinLists : s0 not linked to 2nd list extremities. Shift 1st list\n");
        ShiftList(list1, orientations[0], ends1);
      } else {
        if (dump) ErrObjectLevel("::SortAdjMPCinLists : s0 not linked to 2nd list extremities. Shift 2nd list\n");
        ShiftList(list2, orientations[1], ends2);
      }
      d1 = ends1[0].DistanceTo(ends2[0]);
      d2 = ends1[0].DistanceTo(ends2[1]);
      // Once the starts meet, a closed second chain has its start and end at one point, so d1 and
      // d2 are about equal and cannot tell the direction. The neighbouring surfaces are asked
      // instead.
      if (d1 <= tolerance || d2 <= tolerance) changeOri = ChangeOriForClosedLists(list1, list2) != 0;
    }
  }
  // With d1 = 5 and d2 = 0.001, the first chain starts where the second ends and is reversed.
  // Equal distances leave it alone unless the test for closed lists asked for the turn.
  if (d2 < d1 || changeOri) {
    if (dump) ErrObjectLevel("::SortAdjMPCinLists : change ori of first list\n");
    ReverseList(list1, orientations[0]);
  }
}

// Moves the first curve to the end, so a closed chain begins one joint later and keeps its
// direction. Orientations {1, -1, 1} become {-1, 1, 1}, each staying with its curve. A list of one
// curve comes out the same.
void KelM2TuvLoop::ShiftList(KelListPtrKelPCurve* list, KelRawCollint& orientations, KelMathPoint* ends) {
  if (!list || list->Size() == 0) return;
  KelPCurve* first = (*list)[1];
  if (!first) {
    ErrObjectLevel("::ShiftList : null pc. exit\n");
    return;
  }
  const int orientation = orientations.Size() > 0 ? orientations[1] : 1;
  list->RemovePosition(1);
  list->Append(first);
  if (orientations.Size() > 0) {
    orientations.RemovePosition(1);
    orientations.Append(orientation);
  }
  // The ends are optional, but a caller that compares them must pass them in: the rotation has
  // made the old points wrong.
  if (!ends) return;
  KelPCurve* newFirst = (*list)[1];
  KelPCurve* newLast = (*list)[list->Size()];
  if (!newFirst || !newLast) {
    ErrObjectLevel("::ShiftList : null pc. exit\n");
    return;
  }
  const int firstOri = orientations.Size() > 0 ? orientations[1] : 1;
  const int lastOri = orientations.Size() > 0 ? orientations[orientations.Size()] : 1;
  ends[0] = ChainEnd(newFirst, firstOri, false);
  ends[1] = ChainEnd(newLast, lastOri, true);
}

// Running a chain backwards takes both changes, the order and the signs. Curves A, B, C with
// orientations 1, -1, 1 become C, B, A with -1, 1, -1; with one change alone the curves would no
// longer meet end to end.
void KelM2TuvLoop::ReverseList(KelListPtrKelPCurve* list, KelRawCollint& orientations) {
  if (!list) return;
  const int n = list->Size();
  for (int i = 1, j = n; i < j; ++i, --j) {
    KelPCurve* a = (*list)[i];
    list->Set(i, (*list)[j]);
    list->Set(j, a);
  }
  // Built apart, because the values are read from the back while the new ones are written from the
  // front.
  KelRawCollint reversed;
  for (int k = orientations.Size(); k >= 1; --k) reversed.Append(-orientations[k]);
  orientations = reversed;
}

// Answers 1 when the first list should be reversed. If two closed chains run alike, the first
// piece of one faces the first piece of the other; if they run opposite ways, it faces the last.
// Whatever cannot be evaluated or projected gives 0, which keeps the direction.
unsigned char KelM2TuvLoop::ChangeOriForClosedLists(KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2) {
  if (!list1 || !list2 || list1->Size() == 0 || list2->Size() == 0) return 0;
  KelPCurve* first1 = (*list1)[1];
  KelPCurve* first2 = (*list2)[1];
  if (!first1 || !first2) return 0;
  const double range1 = std::fabs(first1->GetLimits().GetLength());
  const double range2 = std::fabs(first2->GetLimits().GetLength());
  // The shorter piece gives the point; the other list's ends are tested against it.
  const bool fromFirst = range1 <= range2;
  KelPCurve* source = fromFirst ? first1 : first2;
  KelListPtrKelPCurve* other = fromFirst ? list2 : list1;
  KelMathPoint middle;
  if (!MidPoint(source, middle)) return 0;
  KelGeoFactory* factory = GetFactory();
  if (!factory) return 0;
  double distances[2] = {0, 0};
  // The first and last pieces of the other list are the two candidates. When that list holds one
  // curve they are the same, both distances agree, and the answer is 0.
  KelPCurve* targets[2] = {(*other)[1], (*other)[other->Size()]};
  for (int k = 0; k < 2; ++k) {
    KelSurface* surface = targets[k] ? targets[k]->GetSurface() : nullptr;
    if (!surface) return 0;
    if (!SquareDistanceToSurface(factory, GetTopData(), middle, surface, distances[k])) return 0;
  }
  // The last piece must be strictly nearer. Square distances of 4 to the first surface and 1 to
  // the last give 1, while a tie, as when both pieces lie on one surface, gives 0.
  if (distances[1] >= distances[0]) return 0;
  if (IsThinFaceDumpActive()) ErrObjectLevel("::SortAdjMPCinLists : change ori of first list\n");
  return 1;
}
