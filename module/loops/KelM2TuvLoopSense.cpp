// The sense of a loop in the parameter plane of its face and what is done with it: the
// decisions of the sense tests, and the inversion of a loop whose sense contradicts its role
// in the face.
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCrvParam.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelIsoParameter.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvSideMask.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelMathVector2D.h"
#include "KelNullTrap.h"
#include "KelOrientationLoop.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoopWalker.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathPoint.h"
#include "KelMathPoint2D.h"
#include "KelMathVector.h"
#include "KelPCurve.h"
#include "KelPositionLoop.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelSurfacicTopoPolyUtilities.h"

namespace {

// Finds which way a loop turns, and uses the answer to invert it or to compare it with another
// loop. IsLoopTrigoSUA counts the v-edges and passes its walker to a test for two v-edges or to
// the general one. The general test makes one walk to gather p-curves, end points, vectors from
// the origin and seam crossings, and then picks the method that suits what it met.
// CheckAndFixLoopOrientation sets the result against the loop's role and the orientations of loop
// and surface. A walk is Reset, then Next before each Step::Read.
constexpr int SenseTrace = 101;

// One step of a walk: what the walker reads of its current v-edge.
struct Step {
  KelM2TuvPatch* patch = nullptr;
  KelPCurve* pcurve = nullptr;
  KelCrvParam startParam, endParam;
  // start and end are in the unwrapped plane, where the walk runs on across the seam; rawStart and
  // rawEnd are the places on the patch itself. Their difference is the shift of the step, and seam
  // tests use the raw ones.
  KelM2TuvPatchParam start, end, rawStart, rawEnd;
  bool crossed = false;
  KelM2TuvVEdge* vedge = nullptr;

  // Overwrites every field, so a Step kept outside the loop still holds the last v-edge after the
  // walk. Valid only after a Next that found a v-edge.
  void Read(KelM2TuvLoopWalker& walker) {
    walker.ComputeCurrentUVData(patch, pcurve, startParam, endParam, start, end, crossed, vedge, rawStart, rawEnd);
  }
};

KelMathPoint2D Point2D(const KelM2TuvPatchParam& pp) {
  const KelSurParam& sp = pp.GetSurParam();
  return {sp.GetParamU(), sp.GetParamV()};
}

bool OnSeamAlong(const KelM2TuvPatchParam& pp, int iso) { return pp.GetPosition().IsOnSeam(iso); }

// Any value other than 1 and -1, zero included, is undetermined.
KelM2TuvLoop::KelM2TuvLoopOrientation FromTurning(int turning) {
  if (turning == 1) return KelM2TuvLoop::KelM2TuvLoopTrigo;
  if (turning == -1) return KelM2TuvLoop::KelM2TuvLoopClockwise;
  return KelM2TuvLoop::KelM2TuvLoopUndetermined;
}

// Gives -1 when the walker has no list, which callers tell apart from an empty one.
int NbVEdges(KelM2TuvLoopWalker& walker) {
  KelM2TuvObjects* vedges = nullptr;
  int origin = 0;
  walker.GetVEdgesAndOrigin(vedges, origin);
  return vedges ? vedges->Size() : -1;
}

// The point of the p-curve halfway between two parameters, in the parameter plane.
KelMathPoint2D Middle(KelPCurve* pcurve, const KelCrvParam& start, const KelCrvParam& end) {
  KelCrvParam middle;
  middle.SetParam(0.5, start, end);
  const KelSurParam sp = pcurve->EvalSurParam(middle);
  return {sp.GetParamU(), sp.GetParamV()};
}

// The area a loop bounds on a surface periodic in one direction whose one side across it is a
// pole (a cone's apex, a spherical cap's pole): what each curve of the loop off the seam sweeps
// between itself and the pole's iso line. The pole's passage lies on that line and the seam's
// uses run across the period, so neither adds anything: the area holds whichever side of the
// seam a walk reads each seam use on, where the unwrapped walk of such a loop may take the
// pole's passage for a crossing of the seam and not come back to its start.
class PoleArea {
 public:
  // Becomes valid only when the surface is periodic in exactly one direction and exactly one of
  // the two sides across it is degenerated. A cone periodic in U with its apex at low V has side 0
  // degenerated and side 2 not, so it qualifies with _poleHigh false; a full sphere, with both
  // degenerated, does not.
  explicit PoleArea(KelM2TuvFace* face) {
    // Closure on the V iso parameter means a period in U, and the other way round, hence the
    // crossed arguments.
    const bool periodicU = KelM2TuvFaceServices::Get().IsSurfaceClosedOn(face, KelIsoParamV);
    const bool periodicV = KelM2TuvFaceServices::Get().IsSurfaceClosedOn(face, KelIsoParamU);
    if (periodicU == periodicV) return;
    const int mask = KelM2TuvFaceServices::Get().GetBoundDegenerescence(face);
    if (mask == KelM2TuvSideMaskNotComputed || mask == 0) return;
    const auto degenerated = [mask](int side) { return IsDegenSideInMask(static_cast<unsigned char>(mask), side); };
    // Sides 0 and 2 bound V, 3 and 1 bound U.
    const int low = periodicU ? 0 : 3, high = periodicU ? 2 : 1;
    if (degenerated(low) == degenerated(high)) return;
    _alongU = periodicU;
    _poleHigh = degenerated(high);
    _valid = true;
  }
  bool IsValid() const { return _valid; }

  // A step of the walk off the seam, its p-curve sampled between its parameters.
  void Add(KelPCurve* pcurve, const KelCrvParam& start, const KelCrvParam& end, KelM2TuvPatch* patch) {
    if (!_valid) return;
    // A step that cannot be sampled would leave a strip out of the area, so it spoils the whole
    // result for good.
    if (!pcurve || !patch || !patch->GetSurface()) {
      _valid = false;
      return;
    }
    const KelSurLimits& limits = patch->GetSurface()->GetLimits();
    // Across the period: V where U is periodic, U where V is.
    const double poleHere = _alongU ? (_poleHigh ? limits.GetHighV() : limits.GetLowV())
                                    : (_poleHigh ? limits.GetHighU() : limits.GetLowU());
    // Patches can end at different places, so the outermost limit met so far is the pole. It may
    // still move with later steps, which is why the points are stored and the area is summed only
    // in Sense.
    if (!_poleSet || (_poleHigh ? poleHere > _pole : poleHere < _pole)) _pole = poleHere;
    _poleSet = true;
    constexpr int Pieces = 8;
    KelCrvParam at;
    KelSurParam previous = pcurve->EvalSurParam(start);
    for (int i = 1; i <= Pieces; ++i) {
      at.SetParam(static_cast<double>(i) / Pieces, start, end);
      // The last piece ends on the parameter itself and not on an interpolated one, so no gap
      // opens towards the next step.
      const KelSurParam next = i == Pieces ? pcurve->EvalSurParam(end) : pcurve->EvalSurParam(at);
      _pieces.push_back({previous, next});
      previous = next;
    }
  }

  // 1 counter-clockwise, 0 clockwise, 2 when the area is too small to tell.
  int Sense(double tolerance) const {
    if (!_valid || !_poleSet || _pieces.empty()) return 2;
    double area = 0.0;
    for (const auto& [a, b] : _pieces) {
      if (_alongU)
        area -= (0.5 * (a.GetParamV() + b.GetParamV()) - _pole) * (b.GetParamU() - a.GetParamU());
      else
        area += (0.5 * (a.GetParamU() + b.GetParamU()) - _pole) * (b.GetParamV() - a.GetParamV());
    }
    // The tolerance is a length, so its square is what an area can be compared with.
    if (std::fabs(area) <= tolerance * tolerance) return 2;
    return area > 0.0 ? 1 : 0;
  }

 private:
  bool _valid = false, _alongU = true, _poleHigh = false, _poleSet = false;
  double _pole = 0.0;
  std::vector<std::pair<KelSurParam, KelSurParam>> _pieces;
};

}  // namespace

// Runs without the optional checks; an undetermined sense answers false, just as a clockwise one
// does.
bool KelM2TuvLoop::IsLoopTrigoOnSurfacePublic() { return IsLoopTrigoSUA(0) == KelM2TuvLoopTrigo; }

// Sums the angles between successive vectors from the origin, each weighted by the two lengths so
// that vectors close to the origin, whose direction is poorly known, count little. Entries 1 to
// count - 1 are read; the last one leads back to the origin and has no direction. A unit square
// from (0,0) gives (1,0), (1,1), (0,1): twice 0.785 times 2.414, about 3.79, counter-clockwise.
// Fewer than three vectors give a total of zero.
KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::ComputeOrientationSUA(const KelMathVector2D* radius, int count,
                                                                           int trace) {
  double total = 0.0;
  for (int i = 2; i <= count - 1; ++i) {
    const KelMathVector2D& a = radius[i - 1];
    const KelMathVector2D& b = radius[i];
    const double angle = a.GetAngleTo(b);
    const double weight = a.Norm() + b.Norm();
    const double before = total;
    total += angle * weight;
    if (trace)
      OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d : oriprevesp2 (%7.3f,%7.3f) : oricurvesp2 (%7.3f,%7.3f) : ang %7.3f : "
                     "rad %7.3f : angrad : %7.3f : tot %7.3f -> %7.3f\n",
                     i, a.x, a.y, b.x, b.y, angle, weight, angle * weight, before, total);
  }
  // A total of exactly zero is taken as clockwise.
  return total > 0.0 ? KelM2TuvLoopTrigo : KelM2TuvLoopClockwise;
}

// Lets the host's operator decide from the p-curves as they lie, without any shift across the
// seam, so it suits loops whose p-curves already join in one plane.
KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::ComputeOrientationGev(KelPCurve* const* pcurves,
                                                                           const KelCrvParam* starts,
                                                                           const KelCrvParam* ends, int count,
                                                                           int trace) {
  KelM2TuvOperatorHold<KelOrientationLoop> op(
      KelCreateOrientationLoop(GetFactory(), GetSoftwareConfiguration(), count, pcurves, starts, ends));
  KEL_NULLTRAP(op.get());
  int orientation = 0;
  KelError* error = GevTkCompatCtx([&] {
    op->Run();
    orientation = op->GetOrientation();
  });
  // The error goes up to the caller. CheckAndFixLoopOrientation catches it and leaves the loop
  // alone; a direct caller of the sense test receives it.
  if (error) throw error;
  // The operator leaves undecided only a loop without area, which the later checks of the
  // face refuse: it is taken as counter-clockwise, not as an error.
  if (orientation == 0 && trace) {
    KelUnicodeString text;
    TraceThis(text, nullptr, nullptr);
    OutObjectLevel("%s ::IsLoopTrigoSUA2NVEne2 : error-warning : loop orientation = 0\n", text.ConvertToChar());
  }
  return orientation == -1 ? KelM2TuvLoopClockwise : KelM2TuvLoopTrigo;
}

// Returns 1 only when the loop was inverted. With several loops the role of each must be known, so
// the position setting has to be on; with the setting at 0 a single loop is taken as external.
unsigned char KelM2TuvLoop::CheckAndFixLoopOrientation() {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const int nbLoops = GetNbLoop();
  const int position = KelM2TuvVars::KelM2TuvPositionLoop;
  if (!(nbLoops == 1 || (nbLoops > 1 && position > 0))) return 0;
  bool internal = false;
  if (position > 0) {
    if (_loopType == KelPositionLoop::Internal) internal = true;
    else if (_loopType != KelPositionLoop::External) return 0;
  }
  KelM2TuvFace* face = _fatherFace;
  if (!face) return 0;
  if (position == 0) {
    // A single loop round a closed surface bounds nothing that its sense could tell.
    const bool closedA = faces.IsSurfaceClosedOn(face, KelIsoParamU);
    const bool closedB = faces.IsSurfaceClosedOn(face, KelIsoParamV);
    if (closedA && closedB) return 0;
    const int mask = faces.GetBoundDegenerescence(face);
    if ((closedA || closedB) && mask != KelM2TuvSideMaskNotComputed && mask != 0) {
      const auto degenerated = [mask](int side) { return IsDegenSideInMask(static_cast<unsigned char>(mask), side); };
      // Sides 0 and 2 bound V: closed around and degenerated at both of them, the surface is like
      // a sphere from pole to pole. With only one such side the test goes on, and the sweep
      // towards the pole can still decide.
      if (closedB && degenerated(2) && degenerated(0)) return 0;
      if (closedA && degenerated(3) && degenerated(1)) return 0;
    }
  }

  KelM2TuvLoopOrientation sense = KelM2TuvLoopUndetermined;
  // A sense that cannot be computed (an empty loop among others) leaves the loop as it is.
  if (KelError* error = GevTkCompatCtx([&] { sense = IsLoopTrigoSUA(1); })) {
    error->Flush();
    sense = KelM2TuvLoopUndetermined;
  }
  const bool usePositionStatus = KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus > 0;
  if (sense == KelM2TuvLoopUndetermined) {
    if (usePositionStatus) SetLoopType(KelPositionLoop::Unknown);
    return 0;
  }

  const bool external = !internal;
  // An external loop should turn counter-clockwise and an internal one should not; undetermined
  // has already left above.
  const bool consistent = (external && sense == KelM2TuvLoopTrigo) || (internal && sense != KelM2TuvLoopTrigo);
  const int o = GetOriLoop();
  KelM2TuvSurface* surface = faces.GetM2TuvSurface(face);
  if (!surface) return 0;
  const int s = surface->GetOrientation();
  // The sense found, turned by the orientations of the loop and of the surface, against the
  // role.
  const bool wanted = consistent ? ((o < 0 && s > 0) || (o >= 0 && s < 0)) : ((o > 0 && s > 0) || (o <= 0 && s < 0));
  // The singular case is asked about only when an inversion is wanted, and it can veto it.
  const bool confirmed = wanted && CheckLoopInversionForSingularCase();

  // On a face that has only internal loops, the contradiction puts the role in doubt and not the
  // sense: the type becomes Unknown and the loop is not turned.
  if (usePositionStatus && faces.HasOnlyInternalLoops(face) && internal) {
    if (confirmed) SetLoopType(KelPositionLoop::Unknown);
    return 0;
  }
  if (!confirmed) return 0;
  Invert_LMED_and_SMED();
  // Inverting an external loop changes the face's orientation as its shell sees it, so face and
  // shell are told; an internal loop is turned alone.
  if (external) {
    if (KelM2TuvShell* shell = faces.GetFatherShell(face)) {
      faces.SetMloopInverted(face);
      KelM2TuvShellAccess::Get().InvertFaceOrientation(shell, faces.AsObject(face));
    }
  }
  return 1;
}

// A nonzero checks value turns on the seam and gap tests that can answer undetermined; with 0 the
// methods settle for a sense wherever they can.
KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::IsLoopTrigoSUA(unsigned char checks) {
  KEL_NULLTRAP(_fatherFace);
  KelM2TuvLoopWalker walker(_fatherFace, this, "IsLoopTrigoSUA");
  const int n = NbVEdges(walker);
  if (n <= 0) return KelM2TuvLoopClockwise;
  // A loop of one v-edge is taken as counter-clockwise.
  if (n == 1) return KelM2TuvLoopTrigo;
  if (n == 2) return SumUpAngles2nveeq2(walker, checks);
  return IsLoopTrigoSUA2NVEne2(walker, checks);
}

KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::IsLoopTrigoSUA2NVEne2(KelM2TuvLoopWalker& walker,
                                                                           unsigned char checks) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const int trace = GetTraceLevel() > SenseTrace ? 1 : 0;
  KelM2TuvObjects* list = nullptr;
  int origin = 0;
  walker.GetVEdgesAndOrigin(list, origin);
  const int N = list ? list->Size() : 2;
  // A missing list counts as two here, so this test leaves both cases at once.
  if (N == 2 || !_fatherFace) return KelM2TuvLoopClockwise;
  const bool closed =
      faces.IsSurfaceClosedOn(_fatherFace, KelIsoParamU) || faces.IsSurfaceClosedOn(_fatherFace, KelIsoParamV);

  // Room for one gap segment before each v-edge: nothing grows during the walk. The arrays
  // go with the call, whatever it throws.
  std::vector<KelPCurve*> pcurves(N, nullptr);
  std::vector<KelCrvParam> starts(N), ends(N);
  // Index 0 is not used in radius, and a v-edge writes at most two entries, its gap and its end:
  // three v-edges can reach index 6, hence seven places.
  std::vector<KelMathVector2D> radius(2 * N + 1);
  std::vector<KelMathPoint2D> points(2 * N + 1);
  if (KelM2TuvVars::KelM2TuvNoSeamLW != 0) walker.SetSkipSeam(1);

  const int checkLevel = KelM2TuvVars::KelM2TuvLoopOrientationCheck;
  const bool checksOn = checkLevel != 0 && checks;
  int seamU = 0, seamV = 0;
  KelM2TuvLoopOrientation result = KelM2TuvLoopClockwise;
  bool crossing = false;

  if (trace) {
    OutObjectLevel("::IsLoopTrigoSUA2NVEne2 : nLve %d\n", N);
    for (int i = 1; i <= N; ++i) {
      KelUnicodeString text;
      if ((*list)[i]) (*list)[i]->TraceThis(text, nullptr, nullptr);
      OutObjectLevel("::IsLoopTrigoSUA2NVEne2 : rp %d %s\n", i, text.ConvertToChar());
    }
  }

  walker.Reset();
  // This first step is read only for the origin from which all vectors are measured; the walk then
  // starts again from the beginning.
  if (!walker.Next()) return KelM2TuvLoopClockwise;
  Step step;
  step.Read(walker);
  const KelMathPoint2D O = Point2D(step.start);
  KelM2TuvPatch* originPatch = step.start.GetPatch();
  points[0] = O;
  // Starting both at the origin makes the first step's gap zero, so no virtual segment comes
  // before it.
  KelMathPoint2D previousEnd = O, previousStart = O;
  if (trace) {
    OutMethod1("::IsLoopTrigoSUA2NVEne2 : orig");
    KelUnicodeString text;
    if (step.vedge) KelM2TuvVEdgeServices::Get().AsObject(step.vedge)->TraceThis(text, nullptr, nullptr);
    OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d %s :   orig (%f,%f)\n", 1, text.ConvertToChar(), O.x, O.y);
    OutMethod2("::IsLoopTrigoSUA2NVEne2 : orig");
    OutMethod1("::IsLoopTrigoSUA2NVEne2 : vecteurs 2d");
  }

  walker.Reset();
  PoleArea poleArea(_fatherFace);
  // n indexes radius and includes gap segments, m counts p-curves, k counts end points, and count
  // is N plus the gaps. With a gap before the second v-edge, radius 1 is the first end, 2 the
  // second start and 3 the second end, while k is only 2.
  int n = 0, m = 0, k = 0, count = N;
  while (KelM2TuvVEdge* current = walker.Next()) {
    (void)current;
    ++n;
    step.Read(walker);
    pcurves[m] = step.pcurve;
    starts[m] = step.startParam;
    ends[m] = step.endParam;
    ++m;
    if (!step.vedge || !KelM2TuvVEdgeServices::Get().GetUVSeamStatus(step.vedge, _fatherFace))
      poleArea.Add(step.pcurve, step.startParam, step.endParam, step.patch);
    if (closed && step.crossed) {
      crossing = true;
      if (checksOn) {
        // The raw start tells which seam was crossed, because the unwrapped one has been moved off
        // the patch's own limits.
        if (OnSeamAlong(step.rawStart, 1)) ++seamU;
        if (OnSeamAlong(step.rawStart, 2)) ++seamV;
      }
    }
    const KelMathPoint2D S = Point2D(step.start);
    const KelMathPoint2D E = Point2D(step.end);
    const KelMathVector2D gap = previousEnd - S;
    if (gap.Norm() > GetContext().resolution) {
      // A virtual segment closes the gap in the angle sum.
      radius[n] = S - O;
      if (trace)
        OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d : ADD VIRTUAL PC : \n : orivepp2 (%f,%f) : pcpp1pp2 (%f,%f)\n", n,
                       radius[n].x, radius[n].y, gap.x, gap.y);
      ++n;
      ++count;
      // A gap longer than the way to the step's other end, or from the previous step's other end,
      // suggests a v-edge read in the wrong direction. With the previous end at (1,0), a start at
      // (1,1) and an end at (1,0.2), the gap is 1 against 0.2, so the sense is left undetermined.
      if (checksOn && checkLevel > 1 &&
          (gap.Norm() > (previousEnd - E).Norm() || gap.Norm() > (previousStart - S).Norm()))
        result = KelM2TuvLoopUndetermined;
    }
    previousEnd = E;
    previousStart = S;
    radius[n] = E - O;
    ++k;
    points[k] = E;
    if (trace) {
      KelUnicodeString text;
      if (step.vedge) KelM2TuvVEdgeServices::Get().AsObject(step.vedge)->TraceThis(text, nullptr, nullptr);
      const int side = step.vedge ? GetMEDside_med(KelM2TuvVEdgeServices::Get().GetMEdge(step.vedge)) : 2;
      OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d %s : pc/su %p/%p : %d : sp1 (%f,%f) : sp2 (%f,%f) : rp %d : po %d\n",
                     n, text.ConvertToChar(), static_cast<void*>(step.pcurve),
                     static_cast<void*>(step.patch ? step.patch->GetSurface() : nullptr), side, S.x, S.y, E.x, E.y,
                     m, origin);
      const KelMathVector2D chord = E - S;
      OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d : orivepp2 (%f,%f) : pcpp1pp2 (%f,%f)\n", n, radius[n].x,
                     radius[n].y, chord.x, chord.y);
    }
  }

  // The passage from the last end back to the origin has no step of its own, so a crossing there
  // is counted here; without it the parity below would be wrong.
  if (checksOn && n > 0 && (originPatch != step.rawEnd.GetPatch() || step.crossed)) {
    if (OnSeamAlong(step.rawEnd, 1)) ++seamU;
    if (OnSeamAlong(step.rawEnd, 2)) ++seamV;
  }
  if (trace) OutMethod2("::IsLoopTrigoSUA2NVEne2 : vecteurs 2d");
  if (n == 0) return result;

  // A loop that bounds a region crosses a seam an even number of times. The counters move only
  // with the checks on, so otherwise this stays false.
  const bool odd = seamU % 2 != 0 || seamV % 2 != 0;
  bool byHost = result == KelM2TuvLoopUndetermined;
  // A walk that does not come back to its start, or that crosses the seam an odd number of
  // times, read a seam use on the wrong side of the seam; on a face with a pole the area swept
  // towards the pole tells the sense all the same.
  const double tolerance = GetContext().resolution;
  const bool walkOpen = (points[k] - O).Norm() > tolerance;
  const int bySweep = crossing && (walkOpen || odd) ? poleArea.Sense(tolerance) : 2;
  // The sweep comes before the other methods and even replaces an undetermined result left by the
  // gap test.
  if (bySweep != 2) {
    result = bySweep == 1 ? KelM2TuvLoopTrigo : KelM2TuvLoopClockwise;
    if (trace) OutObjectLevel("::IsLoopTrigoSUA2NVEne2 : area swept towards the pole : %s\n", bySweep ? "trigo" : "clockwise");
  } else if (result != KelM2TuvLoopUndetermined) {
    if (crossing && checksOn) {
      // Passing k leaves out points[k], which is the origin again when the walk closes: for four
      // v-edges the corners are points 0 to 3.
      result = odd ? KelM2TuvLoopUndetermined
                   : FromTurning(KelSurfacicTopoPolyUtilities::ArePointsTurningCCW(k, points.data()));
    } else if (crossing) {
      // Across the seam the p-curves no longer join in one plane, so the unwrapped vectors are
      // used and not the host's operator.
      result = ComputeOrientationSUA(radius.data(), count, trace);
    } else if (checksOn && odd) {
      result = KelM2TuvLoopUndetermined;
      byHost = true;
    } else {
      result = ComputeOrientationGev(pcurves.data(), starts.data(), ends.data(), m, trace);
      byHost = true;
    }
  }
  if (trace) {
    KelUnicodeString text;
    TraceThis(text, nullptr, nullptr);
    OutObjectLevel("%s ::IsLoopTrigoSUA2NVEne2%s !HasPSD, [angtot = %f] [angtotGev = %f], chosen : %s\n",
                   text.ConvertToChar(), crossing ? "  crossing seam," : " !crossing seam,", 0.0, 0.0,
                   byHost ? "angtotGev" : "angtot");
  }
  return result;
}

// Two v-edges joining the same two points have opposite chords, so summing angles tells nothing.
// The test tries the host's operator, then end and middle points in the plane, and at last a test
// in space.
KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::SumUpAngles2nveeq2(KelM2TuvLoopWalker& walker,
                                                                        unsigned char checks) {
  const int n = NbVEdges(walker);
  if (n >= 0 && n != 2) return KelM2TuvLoopUndetermined;
  walker.Reset();
  Step first, second;
  if (walker.Next()) first.Read(walker);
  if (walker.Next()) second.Read(walker);

  if (KelM2TuvVars::KelM2TuvLoopOrientationCheck > 0 && first.patch && second.patch) {
    const auto onDegenerated = [](const KelM2TuvPatchParam& pp, const KelM2TuvPatch* patch) {
      return pp.GetPosition().IsOnAnySide(patch->GetDegenSides());
    };
    // With all four ends on degenerated sides, the end points in the plane do not fix where the
    // loop runs.
    const bool degenerate = checks && onDegenerated(first.rawStart, first.patch) &&
                            onDegenerated(first.rawEnd, first.patch) && onDegenerated(second.rawStart, second.patch) &&
                            onDegenerated(second.rawEnd, second.patch);
    int seamU = 0, seamV = 0;
    if (second.crossed) {
      if (OnSeamAlong(second.rawStart, 1)) seamU = 1;
      if (OnSeamAlong(second.rawStart, 2)) seamV = 1;
    }
    // The return from the second end to the first start may also pass the seam, and no step
    // reports it.
    if (second.rawEnd.GetPatch() != first.rawStart.GetPatch()) {
      if (OnSeamAlong(second.rawEnd, 1)) ++seamU;
      if (OnSeamAlong(second.rawEnd, 2)) ++seamV;
    }
    const bool odd = seamU % 2 != 0 || seamV % 2 != 0;
    if ((odd && checks) || degenerate) return KelM2TuvLoopUndetermined;
  }

  // Only on a common patch do the two p-curves share one parameter plane, which the operator
  // needs. An answer of 0 falls through to the tests below.
  const bool onePatch = first.patch == second.patch;
  if (onePatch) {
    KelPCurve* pcurves[2] = {first.pcurve, second.pcurve};
    const KelCrvParam starts[2] = {first.startParam, second.startParam};
    const KelCrvParam ends[2] = {first.endParam, second.endParam};
    KelM2TuvOperatorHold<KelOrientationLoop> op(
        KelCreateOrientationLoop(GetFactory(), GetSoftwareConfiguration(), 2, pcurves, starts, ends));
    KEL_NULLTRAP(op.get());
    int orientation = 0;
    KelError* error = GevTkCompatCtx([&] {
      op->Run();
      orientation = op->GetOrientation();
    });
    if (error) throw error;
    if (orientation == 1) return KelM2TuvLoopTrigo;
    if (orientation == -1) return KelM2TuvLoopClockwise;
    if (orientation != 0) return KelM2TuvLoopUndetermined;
  }

  if (KelM2TuvVars::KelM2TuvSumUpAnglesCheck > 0 && checks) {
    // Reached on one patch only after the operator answered 0, so with the checks on the sense
    // stays open.
    if (onePatch) return KelM2TuvLoopUndetermined;
    if (!first.pcurve || !second.pcurve) return KelM2TuvLoopUndetermined;
    // The two v-edges by their ends and middles, the middles unwrapped as their steps were.
    const KelMathPoint2D S1 = Point2D(first.start), E1 = Point2D(first.end), S2 = Point2D(second.start);
    // The middle is evaluated on the raw p-curve and moved by the shift of its step: a raw start
    // at u 0 unwrapped to 6.28 moves it by 6.28. Points (0,0), (1,-1), (2,0), (1,1) turn
    // counter-clockwise.
    const KelMathPoint2D points[4] = {
        S1, Middle(first.pcurve, first.startParam, first.endParam) + (S1 - Point2D(first.rawStart)), E1,
        Middle(second.pcurve, second.startParam, second.endParam) + (S2 - Point2D(second.rawStart))};
    return FromTurning(KelSurfacicTopoPolyUtilities::ArePointsTurningCCW(4, points));
  }

  // In 3D: the middle of the second v-edge to the left of the first, seen from the normal's
  // side.
  KEL_NULLTRAP(first.pcurve);
  KEL_NULLTRAP(first.patch);
  KEL_NULLTRAP(first.vedge);
  KEL_NULLTRAP(second.vedge);
  KelSurface* surface = first.patch->GetSurface();
  KEL_NULLTRAP(surface);
  KelCrvParam middle;
  middle.SetParam(0.5, first.startParam, first.endParam);
  KelMathVector normal;
  surface->EvalNormal(first.pcurve->EvalSurParam(middle), normal);
  KelMathPoint P, Q;
  KelMathVector D, ignored;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  vedgeCalls.EvalDerivatives(first.vedge, P, D, 0.5, nullptr);
  // The derivative follows the v-edge's own direction, so it is turned round when the loop uses
  // the MED backwards. The second v-edge gives only a point and needs no such care.
  if (GetMEDside_med(vedgeCalls.GetMEdge(first.vedge)) < 0) D = D * -1.0;
  vedgeCalls.EvalDerivatives(second.vedge, Q, ignored, 0.5, nullptr);
  // With the normal (0,0,1) and D (1,0,0), left is (0,1,0); a second middle at (0,0.5,0) from the
  // first gives 0.5, counter-clockwise. Zero is taken as clockwise.
  return ((normal ^ D) * (Q - P)) > 0.0 ? KelM2TuvLoopTrigo : KelM2TuvLoopClockwise;
}

// Tells whether this loop, which separates the surface in the same direction as the other, runs
// the wrong way with respect to it. A and B mark this loop's way across the period and C is a seam
// point of the other loop; the turn of A, B, C tells on which side the other lies. It only answers
// and inverts nothing; 0 also means that no decision was possible.
unsigned char KelM2TuvLoop::CheckOrientationForExoticLoop(KelM2TuvLoop* other) {
  if (!other || !GetEngine() || !GetFactory()) return 0;
  if (_loopType != other->_loopType) return 0;
  if (_loopType != KelPositionLoop::U_Separation && _loopType != KelPositionLoop::V_Separation) return 0;
  if (!_fatherFace) return 0;
  KelMathPoint2D A, B, C;

  KelMathPoint2D F;
  KelM2TuvPatchParam first, last, lastCrossing, lastCrossingShifted;
  int crossings = 0;
  {
    KelM2TuvLoopWalker walker(_fatherFace, this, "CheckOrientationForExoticLoop");
    walker.Reset();
    Step step;
    bool started = false;
    while (walker.Next()) {
      step.Read(walker);
      if (!started) {
        first = step.rawStart;
        started = true;
      }
      if (step.crossed && (OnSeamAlong(step.rawStart, 1) || OnSeamAlong(step.rawStart, 2))) {
        lastCrossing = step.rawStart;
        lastCrossingShifted = step.start;
        ++crossings;
      }
    }
    if (!started) return 0;
    last = step.rawEnd;
  }
  int iso = 0;
  const bool lastOnSeam = OnSeamAlong(last, 1) || OnSeamAlong(last, 2);
  // The loop starts and ends on opposite sides of the seam, so its own ends span the period.
  // Otherwise the last crossing does: the same point before and after the shift, in the direction
  // of the walk.
  if (lastOnSeam && KelM2TuvPatchPosition::AreOnOppositeSides(last.GetPosition(), first.GetPosition(), iso)) {
    A = Point2D(first);
    B = Point2D(last);
  } else if (crossings > 0) {
    A = Point2D(lastCrossing);
    B = Point2D(lastCrossingShifted);
  } else {
    return 0;
  }

  {
    KelM2TuvLoopWalker walker(other->_fatherFace ? other->_fatherFace : _fatherFace, other,
                              "CheckOrientationForExoticLoop");
    walker.Reset();
    Step step;
    bool found = false, walked = false;
    while (walker.Next()) {
      step.Read(walker);
      walked = true;
      if (!step.crossed) continue;
      if (!(OnSeamAlong(step.rawStart, 1) || OnSeamAlong(step.rawStart, 2))) return 0;
      C = Point2D(step.rawStart);
      found = true;
      break;
    }
    // Without a crossing inside the walk, the other loop can still touch the seam where it ends.
    if (!found) {
      if (!walked || !(OnSeamAlong(step.rawEnd, 1) || OnSeamAlong(step.rawEnd, 2))) return 0;
      C = Point2D(step.rawEnd);
    }
  }

  const double resolution = GetFactory()->GetResolution(0);
  const double tol2 = resolution * resolution;
  // If C falls on A or B the triangle is flat and its turn means nothing.
  if (C.SquareDistanceTo(A) < tol2 || C.SquareDistanceTo(B) < tol2) return 0;
  const KelMathPoint2D triangle[3] = {A, B, C};
  const int t = KelSurfacicTopoPolyUtilities::ArePointsTurningCCW(3, triangle);
  KelM2TuvSurface* surface = KelM2TuvFaceServices::Get().GetM2TuvSurface(_fatherFace);
  const int s = surface ? surface->GetOrientation() : 0;
  // With A (0,0), B (6.28,0) and C (0,1), t is 1; with both orientations 1 the answer is 0, and
  // with the loop's orientation -1 it is 1. A flat triangle or a missing surface makes the product
  // 0.
  return t * s * GetOriLoop() == -1 ? 1 : 0;
}

// The caller owns the returned list. Null stands for a loop without edges or a failed allocation.
KelListValPCurveDataElement* KelM2TuvLoop::GetPositionLoopData() {
  if (!_edges || _edges->Size() == 0) return nullptr;
  // A side of 2 on the first MED is taken to mean that the sides are not computed yet; they are
  // needed before the walk.
  if (GetMEDside_ind(1) == 2) Compute_MED_Side_Private();
  // Held until it is handed out: a walk that throws must not leave it behind.
  std::unique_ptr<KelListValPCurveDataElement> data(new (std::nothrow) KelListValPCurveDataElement);
  if (!data) return nullptr;
  KelM2TuvLoopWalker walker(_fatherFace, this, "GetPositionLoopData");
  walker.Reset();
  Step step;
  while (walker.Next()) {
    step.Read(walker);
    // Limits are stored in rising order and the direction apart: a step from 0.8 to 0.2 becomes
    // limits 0.2 to 0.8 with _sameDirection false.
    const bool along = step.startParam.GetParam() <= step.endParam.GetParam();
    PCurveDataElement element;
    element._pcurve = step.pcurve;
    element._limits = along ? KelCrvLimits(step.startParam, step.endParam) : KelCrvLimits(step.endParam, step.startParam);
    element._sameDirection = along;
    element._flag = false;
    data->Append(element);
  }
  return data.release();
}
