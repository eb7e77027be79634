// The loop's own steps of its face's levels: the p-curves of its MEDs made C2 with the
// detection of a thin loop (0), the debug check of those p-curves (2), the MEDs made with
// their v-edges (3), their sides and links (4).
#include <exception>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurrentLoopScope.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelThinLoopDetector.h"

namespace {

// The environment is read once per process, at the first call, so a variable set later has no
// effect. Its presence alone switches the detection off, whatever its value.
bool IsThinDetectionOff() {
  static const bool off = KelGetEnv("KelM2Tuv_NOThinFace") != nullptr;
  return off;
}

}  // namespace

// Works in two stages: first each MED makes its p-curves, then the loop as a whole is tried as a
// thin one. The second stage needs the first, because the detector's input is gathered from the
// MEDs' p-curves. A loop that is not found thin leaves with its thin status and its two side lists
// as they were.
void KelM2TuvLoop::MakeC2PCurve() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const int nbAtStart = GetNbEdges();
  if (nbAtStart == 0) {
    ErrObjectLevel("::MakeC2PCurve : empty_MLO_MED : return\n");
    return;
  }
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) return;
  // The current M loop is cleared on every way out, a throw or an early end included.
  KelM2TuvCurrentLoopScope current(engine, this);
  const bool methods = IsMethodTraceActive();
  // The count is read again at each turn, whereas the thin test below uses the count taken before
  // any p-curve was made.
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    if (methods && _fatherFace) {
      KelUnicodeString medText, faceText;
      med->TraceThis(medText, nullptr, nullptr);
      faces.AsObject(_fatherFace)->TraceThis(faceText, nullptr, nullptr);
      OutObjectLevel("::MakeC2PCurve() %s ori %s/%s = %d\n", medText.ConvertToChar(), medText.ConvertToChar(),
                     faceText.ConvertToChar(), faces.GetMEDOrientation(_fatherFace, med));
    }
    med->MakePCurves1();
  }

  // Only the single loop of a face can make that face thin. A loop of two MEDs is always tried
  // when detection is on; one of another size, say four MEDs, only when KelM2TuvThinLoopNedges is
  // above 0.
  const bool detect = !IsThinDetectionOff() && (nbAtStart == 2 || KelM2TuvVars::KelM2TuvThinLoopNedges > 0) &&
                      _fatherFace && faces.GetNbLoop(_fatherFace) == 1;
  if (!detect || !GetFactory()) return;
  const double tolerance = GetFactory()->GetResolution(0);
  KelListValPCurveDataElement data;
  GetPCurveData_Arrange(data, tolerance);
  if (data.Size() == 0) return;
  KelM2TuvOperatorHold<KelThinLoopDetector> detector(
      KelCreateThinLoopDetector(GetFactory(), GetSoftwareConfiguration(), tolerance, data));
  if (!detector) return;
  bool thin = false;
  bool oneSideEmpty = false;
  // A host error is held by pointer and thrown on after the result block, neither copied nor
  // released here. Other kinds of exception pass straight through.
  KelError* error = nullptr;
  try {
    detector->Run();
  } catch (KelError* caught) {
    error = caught;
  }
  // The result is read only after a run without error. Result 2 alone is not enough: both sides
  // must hold p-curves, since a thin loop is two sides lying along each other.
  if (!error && detector->GetResult() == 2) {
    const KelListPtrKelPCurve& side1 = detector->GetSide1PCurves();
    const KelListPtrKelPCurve& side2 = detector->GetSide2PCurves();
    if (side1.Size() == 0 || side2.Size() == 0) {
      oneSideEmpty = true;
      ErrObjectLevel("::MakeC2PCurve : error : empty list of pc in ThinLoopDetector output\n");
      if (detector->GetUnusedPCurves().Size() == data.Size())
        ErrObjectLevel("::MakeC2PCurve : error : all pc are in the list of unused pc\n");
    } else {
      // The sides are stored before the shell and the width of the face are looked at, so a
      // rejection below has to empty them again.
      _thinPCurves[0] = side1;
      _thinPCurves[1] = side2;
      thin = true;
    }
  }
  if (error) throw error;
  if (oneSideEmpty || !thin) return;
  // Merging a thin face away needs a neighbour in the same shell, so the status is computed only
  // from two faces up. With a single face the side lists stay filled, the status is left alone,
  // and a message is printed if the dump switch is on.
  KelM2TuvShell* shell = faces.GetFatherShell(_fatherFace);
  const int shellFaces = shell ? KelM2TuvShellAccess::Get().GetNbFaces(shell) : 0;
  if (shellFaces > 1) {
    // The detector compares its sides' samples in space: a face whose area is above what a
    // thin one can have stays a face (the two uses of a whole sphere's seam lie along each
    // other, and bound the sphere).
    if (faces.IsTooWideToBeThin(_fatherFace)) {
      // Both lists must go, or GetThinPCurves would still present the two sides of a loop that is
      // kept as an ordinary one.
      _thinPCurves[0].RemoveAll();
      _thinPCurves[1].RemoveAll();
      return;
    }
    ComputeAndSetThinStatus();
    ErrObjectLevel("::MakeC2PCurve : thin status = %i (KelM2TuvTracesActive=10 for more details)\n", _thinStatus);
    return;
  }
  if (shellFaces == 1 && IsThinFaceDumpActive())
    ErrObjectLevel("::MakeC2PCurve : the face is thin but the shell is monoface (rattrap?), unable to merge\n");
}

void KelM2TuvLoop::CheckPCurves() {
  if (GetNbEdges() == 0) {
    ErrObjectLevel("KelM2TuvLoop::CheckPCurves : empty_MLO_MED : return\n");
    return;
  }
  for (int i = 1; i <= GetNbEdges(); ++i)
    if (KelM2TuvEdge* med = GetMED_ind(i)) med->CheckPCurves();
}

namespace {

// The MED's loop other than this one: its incident loop 1, or 2 when 1 is this loop; only
// for a MED of more than one incident loop.
KelM2TuvLoop* OtherIncidentLoop(const KelM2TuvEdge* med, const KelM2TuvLoop* loop) {
  if (med->GetNbIncidentLoop() <= 1) return nullptr;
  KelM2TuvLoop* first = med->GetIncidentLoop(1);
  return first == loop ? med->GetIncidentLoop(2) : first;
}

}  // namespace

// A MED that fails does not stop the loop: failures are gathered and handled once each MED has had
// its turn. The recovery measures the gap between the v-edges of a failed MED's neighbours, and
// the neighbour after it would not have its v-edges yet if this were done on the spot.
void KelM2TuvLoop::MakeEdges() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const bool traced = GetTraceLevel() >= 2;
  if (traced) OutMethod1("::MakeEdges");
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  // Left set after the step: the next steps of the level read it.
  KelM2TuvEngineServices::Get().SetCurrentMLoop(engine, this);
  if (GetNbEdges() == 0) {
    ErrObjectLevel("KelM2TuvLoop::MakeEdges : empty_MLO_MED : return\n");
    if (traced) OutMethod2("::MakeEdges");
    return;
  }
  KEL_NULLTRAP(_fatherFace);
  // The inversion comes before any MED is made, so that the making, the failed list and the search
  // for neighbours all work on the same order and sides.
  if (faces.GetFaceOri(_fatherFace) < 0) {
    OutObjectLevel("::MakeEdges : _faceOri %+d : call__Invert_LMED_and_SMED()\n", faces.GetFaceOri(_fatherFace));
    Invert_LMED_and_SMED();
  }
  KelM2TuvObjects* failed = nullptr;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    KEL_NULLTRAP(med);
    if (med->GetNbThinLoop() > 0) {
      // Made by the rebuild of the thin loop, unless one of its loops is treated as ordinary.
      const KelM2TuvLoop* other = OtherIncidentLoop(med, this);
      // A MED shared with a thin loop is skipped unless this loop or the other one has status 6.
      // With status 1 here and 6 on the other side the MED is made now; with 1 on both sides it is
      // left to the rebuild.
      if (_thinStatus != 6 && !(other && other->GetThinStatus() == 6)) continue;
    }
    unsigned char made = 0;
    // The failed list is a plain owned pointer at this point, so it has to be deleted by hand
    // before the exception goes on.
    try {
      made = med->Make(_fatherFace);
    } catch (...) {
      delete failed;
      throw;
    }
    if (made) continue;
    if (!failed) failed = new KelM2TuvObjects;
    failed->Append(med);
  }
  if (traced) LOOdump_VED_EXT("::MakeEdges");
  if (!failed) {
    if (traced) OutMethod2("::MakeEdges");
    return;
  }
  // The exception is kept so that the closing method trace is still printed before it leaves.
  // MakeEdgesKO has already deleted and nulled the list through its reference, which makes the
  // delete below harmless.
  std::exception_ptr held;
  try {
    MakeEdgesKO(failed, *_edges);
  } catch (...) {
    held = std::current_exception();
  }
  delete failed;
  failed = nullptr;
  if (traced) OutMethod2("::MakeEdges");
  if (held) std::rethrow_exception(held);
}

void KelM2TuvLoop::MakeEdgesKOTraceErr(KelM2TuvEdge* med) const {
  if (!IsErrTraceActive()) return;
  KelUnicodeString text;
  if (med) med->TraceThis(text, nullptr, nullptr);
  ErrObjectLevel("::Make : could not transfer edge %s\n", text.ConvertToChar());
}

// Neighbours in list order, taken as a ring. With four MEDs, position 4 gives next 4 % 4 + 1 = 1
// and previous (4 - 2 + 4) % 4 + 1 = 3; position 1 gives 2 and 4. In a list of one MED both
// neighbours are that MED itself.
void KelM2TuvLoop::MakeEdgesKOGetNextPrev(const KelM2TuvObjects& edges, int position, KelM2TuvEdge*& next,
                                          KelM2TuvEdge*& previous) const {
  const int n = edges.Size();
  // Catches the 0 that Locate gives for a MED not in the list. It stands before the modulo because
  // an empty list, for which any position fails this test, would make n zero there.
  if (position < 1 || position > n) KelGevnull(__FILE__, __LINE__);
  next = static_cast<KelM2TuvEdge*>(edges[position % n + 1]);
  previous = static_cast<KelM2TuvEdge*>(edges[(position - 2 + n) % n + 1]);
  KEL_NULLTRAP(next);
  KEL_NULLTRAP(previous);
}

// Each direction is walked on its own and stops at the first MED that failed for another reason or
// did not fail. The bound maxSteps ends the walk when every MED of the ring lacks an edge curve.
void KelM2TuvLoop::MakeEdgesKOGetNextPrevIter(const KelM2TuvObjects& edges, int position, int maxSteps,
                                              KelM2TuvEdge*& next, KelM2TuvEdge*& previous) const {
  MakeEdgesKOGetNextPrev(edges, position, next, previous);
  // A neighbour whose p-curves gave no edge curve has no v-edge to meet: look past it.
  for (int step = 0; step < maxSteps && next->GetEdgeInvalidType() == KelM2TuvEdgeInvalidNoEdgeCurve; ++step) {
    KelM2TuvEdge* beyond = nullptr;
    KelM2TuvEdge* unused = nullptr;
    MakeEdgesKOGetNextPrev(edges, edges.Locate(next), beyond, unused);
    next = beyond;
  }
  for (int step = 0; step < maxSteps && previous->GetEdgeInvalidType() == KelM2TuvEdgeInvalidNoEdgeCurve; ++step) {
    KelM2TuvEdge* beyond = nullptr;
    KelM2TuvEdge* unused = nullptr;
    MakeEdgesKOGetNextPrev(edges, edges.Locate(previous), unused, beyond);
    previous = beyond;
  }
}

bool KelM2TuvLoop::MakeEdgesKOEstimateGap(KelM2TuvEdge* next, KelM2TuvEdge* previous, short nextSide,
                                          short previousSide) {
  // A loop of negative orientation is walked from the end of its list to the start, so the MED
  // listed after the failed one comes before it in the walk. The sides are swapped along with
  // their MEDs.
  if (_oriLoop < 0) {
    std::swap(next, previous);
    std::swap(nextSide, previousSide);
  }
  if (previousSide == 0) previousSide = GetMEDside_med(previous);
  if (nextSide == 0) nextSide = GetMEDside_med(next);
  // A neighbour whose side is not known yet cannot be measured: counted as meeting.
  if (previousSide == 2 || nextSide == 2) return true;
  KelM2TuvVEdge* last = previous->Last(this, previousSide);
  KelM2TuvVEdge* first = next->First(this, nextSide);
  // A degenerated neighbour without v-edge leaves no end to measure from.
  if (!last || !first) return false;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  // The point where the walk leaves the previous MED and the one where it enters the next: a MED
  // of side +1 is left at its last v-edge's end point and entered at its first one's start point,
  // and side -1 exchanges the two. With previous +1 and next -1, two end points are compared.
  const KelMathPoint* end = previousSide == 1 ? vedgeCalls.GetEndMPt(last) : vedgeCalls.GetStartMPt(last);
  const KelMathPoint* start = nextSide == -1 ? vedgeCalls.GetEndMPt(first) : vedgeCalls.GetStartMPt(first);
  if (!end || !start) return false;
  // Both sides of the comparison are squared: a tolerance of 0.001 is compared as 0.000001. A gap
  // exactly at the tolerance still counts as meeting.
  const double tolerance = GetContext().confusion;
  return end->SquareDistanceTo(*start) <= tolerance * tolerance;
}

// Each turn takes the first failed MED and either removes it from the failed list and the loop or
// throws, so the list shrinks until it is empty. Nothing is rolled back: MEDs dropped before a
// throw stay out of the loop.
void KelM2TuvLoop::MakeEdgesKO(KelM2TuvObjects*& failed, const KelM2TuvObjects& edges) {
  KEL_NULLTRAP(failed);
  // The failed list goes however the recovery ends.
  struct ListGuard {
    // A reference to the caller's pointer, so that the caller sees null afterwards and cannot
    // delete the list twice.
    KelM2TuvObjects*& list;
    ~ListGuard() {
      delete list;
      list = nullptr;
    }
  } guard{failed};
  const int nbAtStart = edges.Size();
  while (failed->Size() > 0) {
    auto* med = static_cast<KelM2TuvEdge*>((*failed)[1]);
    KEL_NULLTRAP(med);
    // Located afresh at each turn: when edges is the loop's own list, each suppression shifts the
    // positions after it.
    const int position = edges.Locate(med);
    KelM2TuvEdge* next = nullptr;
    KelM2TuvEdge* previous = nullptr;
    MakeEdgesKOGetNextPrev(edges, position, next, previous);
    bool droppable = false;
    switch (med->GetEdgeInvalidType()) {
      case KelM2TuvEdgeInvalidZEdge:
        MakeEdgesKOTraceErr(med);
        // No break follows because this call throws.
        KelM2TuvThrowError_InputErrorZEdge_LOO(this, "KelM2TuvLoop::MakeEdgesKO");
      case KelM2TuvEdgeInvalidNoPCurveLeft:
        // No gap is measured here; it is enough that neither neighbour is still in the failed
        // list. In a loop of six with 2 and 5 failed, MED 2 may go, its neighbours being 1 and 3;
        // with 2 and 3 failed it may not. A lone MED is its own neighbour and so is never dropped.
        droppable = failed->Locate(next) == 0 && failed->Locate(previous) == 0;
        break;
      default:
        // Uses the count from before any drop. A loop that came with a single MED has no
        // neighbours to close the gap, so its failure is thrown.
        if (nbAtStart > 1) {
          if (KelM2TuvVars::KelM2TuvEdgeNoVEdge)
            MakeEdgesKOGetNextPrevIter(edges, position, failed->Size() + 1, next, previous);
          // The sides of the uses next to the failed MED, while they are its neighbours in the
          // loop: a seam on both sides of a pole is used once each way.
          const int n = edges.Size(), nextPosition = position % n + 1, previousPosition = (position - 2 + n) % n + 1;
          // Positions are valid for the loop's side list only if edges is that loop's own list and
          // the search did not move past a neighbour. Otherwise the sides are looked up by MED.
          const bool ownSides = &edges == _edges && edges[nextPosition] == next && edges[previousPosition] == previous;
          droppable = ownSides ? MakeEdgesKOEstimateGap(next, previous, GetMEDside_ind(nextPosition),
                                                        GetMEDside_ind(previousPosition))
                               : MakeEdgesKOEstimateGap(next, previous);
        }
        break;
    }
    if (droppable) {
      // Out of the failed list first: the suppression may delete the MED.
      failed->RemovePosition(1);
      // Suppress_MED gets a copy because it may null its argument. When it answers 0 nothing was
      // removed, so med can still be named in the trace below. It throws by itself if fewer than
      // two MEDs would remain, and the guard then releases the list.
      KelM2TuvEdge* removed = med;
      droppable = Suppress_MED(removed) != 0;
    }
    if (!droppable) {
      MakeEdgesKOTraceErr(med);
      KelM2TuvThrowError_InternalErrorCurveError_LOO(this, "KelM2TuvLoop::MakeEdgesKO : edgeistothrow");
    }
  }
  if (failed->Size() > 0) {
    MakeEdgesKOTraceErr(nullptr);
    KelM2TuvThrowError_InternalErrorCurveError_LOO(this, "KelM2TuvLoop::MakeEdgesKO : nbEdgesKOremaining");
  }
}

// The sides are settled before the links, since which v-edge of a MED comes first or last in the
// loop depends on its side.
void KelM2TuvLoop::L4MakeLOO() {
  const int n = GetNbEdges();
  if (n == 0) {
    ErrObjectLevel("::L4MakeLOO : empty_MLO_MED : return\n");
    return;
  }
  const bool methods = IsMethodTraceActive();
  if (methods) OutMethod1("::L4MakeLOO");
  // The side of the first MED speaks for the whole loop: 2 there means that the sides are still to
  // be computed. Sides already given are kept, and checked only when KelM2TuvLoopOrientationCheck
  // is above 0.
  if (GetMEDside_ind(1) == 2)
    Compute_MED_Side_Private();
  else if (KelM2TuvVars::KelM2TuvLoopOrientationCheck > 0)
    CheckAndFixLoopOrientation();
  // Each MED with the one before it in the loop's direction, the first with the last.
  const int count = GetNbEdges();
  // With three MEDs a positive loop links the pairs (1,3), (2,1), (3,2), and a negative one (3,1),
  // (2,3), (1,2), current first. A single MED is linked to itself, which closes its own chain.
  if (_oriLoop > 0) {
    for (int i = 1; i <= count; ++i) LinkEdges(GetMED_ind(i), GetMED_ind(i == 1 ? count : i - 1));
  } else {
    for (int i = count; i >= 1; --i) LinkEdges(GetMED_ind(i), GetMED_ind(i == count ? 1 : i + 1));
  }
  SearchForThinFace();
  if (GetTraceLevel() >= 2) {
    LOOdump_VED_EXT("::L4MakeLOO");
    DumpChainThroughFace();
  }
  if (methods) OutMethod2("::L4MakeLOO");
}

void KelM2TuvLoop::DumpChainThroughFace() {
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  const int total = MakeLVE(vedges, sides);
  KelM2TuvEdge* first = GetMED_ind(1);
  KelM2TuvVEdge* start = first && first->GetVEdgesSize() > 0 ? first->First(this) : nullptr;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KelM2TuvObjects chain;
  // The walk ends back at the start, at a missing link, or after total + 1 v-edges. The last bound
  // stops a chain that never returns to its start; a printed count above the loop's number of
  // v-edges reveals one.
  for (KelM2TuvVEdge* vedge = start; vedge && chain.Size() <= total;) {
    chain.Append(vedgeCalls.AsObject(vedge));
    KelM2TuvEdge* med = vedgeCalls.GetMEdge(vedge);
    // The chain of the face is followed in the loop's sense: forward on a MED of side +1, backward
    // on any other, a MED outside this loop included.
    vedge = med && GetMEDside_med(med) == 1 ? vedgeCalls.GetChainNext(vedge, _fatherFace)
                                             : vedgeCalls.GetChainPrev(vedge, _fatherFace);
    if (vedge == start) break;
  }
  OutObjectLevel("::F_dump_LOO_LVED_through_MFA_chain : nved : %d\n", chain.Size());
  for (int k = 1; k <= chain.Size(); ++k) {
    KelUnicodeString text;
    vedgeCalls.AddStrChain(vedgeCalls.FromObject(chain[k]), text, _fatherFace, nullptr, nullptr);
    OutStr("ved%d :%s\n", k, text.ConvertToChar());
  }
}

// Decides by the number of v-edges, not of MEDs: fewer than two is reported as suspect at once,
// more than two is never thin, and exactly two are compared by their edge curves. The loop itself
// is not changed.
bool KelM2TuvLoop::SearchForThinFace() {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KEL_NULLTRAP(_edges);
  if (GetNbEdges() < 2) return false;
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  const int n = MakeLVE(vedges, sides);
  KelUnicodeString text("::SearchForThinFace");
  if (_fatherFace) KelM2TuvFaceServices::Get().AsObject(_fatherFace)->TraceThis(text, " ", nullptr);
  if (n < 2) {
    ErrStr("%s : _bizarre_ : MLO_with_N_VEDS_lt_2  : face_transfer_is_likely_to_fail \n", text.ConvertToChar());
    return true;
  }
  if (n > 2) return false;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KelCurve* curve1 = vedgeCalls.GetEdgeCurve(vedgeCalls.FromObject(vedges[1]));
  KelCurve* curve2 = vedgeCalls.GetEdgeCurve(vedgeCalls.FromObject(vedges[2]));
  // Two tolerances grade the finding. With a resolution of 0.001, curves confused within 0.1 make
  // the face thin, and those also confused within 0.001 make it degenerated, which is added to the
  // same message.
  const double tolerance1 = 100.0 * GetContext().resolution;
  if (!KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(GetContext(), curve1, curve2, tolerance1)) return false;
  KelUnicodeString message(text);
  message.AppendPrintf(" : thin_face_found  : tol_1 %f : cec1 %p : cec2 %p", tolerance1, static_cast<void*>(curve1),
                       static_cast<void*>(curve2));
  const double tolerance2 = GetContext().resolution;
  if (KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(GetContext(), curve1, curve2, tolerance2))
    message.AppendPrintf(" : degenerated_face_found  : tol_2 %f : face_transfer_is_likely_to_fail ", tolerance2);
  message.Append("\n");
  ErrStr(message);
  return true;
}
