/*
 * Finds where two limited p-curves run along each other and where they cross. RunOperator looks
 * for the confusions first, because AddPoint refuses a crossing that falls inside one; it then
 * searches the points in the parameter plane when both p-curves share a surface, in space
 * otherwise. Each result keeps, for both sides, a parameter and its position against the limits.
 * The getters read these through Side, which turns a p-curve into index 0 or 1, so they have
 * results to read only after a run.
 */
#include "KelIntersectionPCrvPCrv.h"

#include <Adaptor2d_Curve2d.hxx>
#include <Adaptor3d_Curve.hxx>
#include <Extrema_ExtCC.hxx>
#include <Extrema_POnCurv.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2dInt_GInter.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "KelConfusionZoneFinder.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelPointOnCurve.h"
#include "KelSurLimits.h"

KEL_IMPLEMENT_CLASS(KelIntersectionPCrvPCrv, KelGeoOperator)

KelIntersectionPCrvPCrv::KelIntersectionPCrvPCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                 KelPCurve* pcurve1, const KelCrvLimits& limits1, KelPCurve* pcurve2,
                                                 const KelCrvLimits& limits2)
    : KelGeoOperator(factory, configuration), _pcurve{pcurve1, pcurve2}, _limits{limits1, limits2} {
  _extremityTol = _confusionTol = factory ? factory->GetResolution() : KelOpResolution(pcurve1);
}

KelIntersectionPCrvPCrv::~KelIntersectionPCrvPCrv() = default;

int KelIntersectionPCrvPCrv::RunOperator() {
  // Without this a second run would add its results to those of the first.
  _points.clear();
  _zones.clear();
  _current = 1;
  // Surfaces are compared by identity: two equal surfaces held as separate objects are treated in
  // space.
  const bool sameSurface = _pcurve[0]->GetSurface() == _pcurve[1]->GetSurface();
  FindZones(sameSurface);
  if (sameSurface)
    FindPointsOnSurface();
  else
    FindPointsInSpace();
  // The searches deliver points in their own order, in space the ends before the inner pairs;
  // point numbers must follow the first p-curve.
  std::sort(_points.begin(), _points.end(),
            [](const Point& a, const Point& b) { return a.on[0].param < b.on[0].param; });
  return 0;
}

// Measures in space from the point to both ends of the limits. When both are within the extremity
// tolerance the nearer end wins, and the start wins a tie. With a tolerance of 0.001, 0.0004 to
// the start and 0.0002 to the end, the first test fails because the start is farther, and the
// answer is the end.
KelPointPositionOnCurve KelIntersectionPCrvPCrv::PositionOn(int side, double param) const {
  const KelPCurve* pc = _pcurve[side];
  const KelMathPoint p = pc->EvalPoint(KelCrvParam(param));
  const double toStart = p.DistanceTo(pc->EvalPoint(KelCrvParam(_limits[side].GetLow())));
  const double toEnd = p.DistanceTo(pc->EvalPoint(KelCrvParam(_limits[side].GetHigh())));
  if (toStart <= _extremityTol && toStart <= toEnd) return KelPointAtStart;
  if (toEnd <= _extremityTol) return KelPointAtEnd;
  return KelPointInside;
}

namespace {

// A box of the parameter plane holding the p-curve over the limits, for certain: a straight
// p-curve's ends, or the control points of a B-spline within its parameter range (the curve
// lies in their hull); false for a curve of any other kind.
bool HullBox(const KelPCurve* pcurve, const KelCrvLimits& limits, KelSurLimits& oBox) {
  const Handle(Geom2d_Curve) curve = KelOcctPCurve2d(pcurve);
  const double low = std::min(limits.GetLow(), limits.GetHigh()), high = std::max(limits.GetLow(), limits.GetHigh());
  if (curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
    const KelSurParam a = pcurve->EvalSurParam(KelCrvParam(low));
    oBox = KelSurLimits(a, a);
    oBox.AddInside(pcurve->EvalSurParam(KelCrvParam(high)));
    return true;
  }
  Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
  if (bspline.IsNull()) return false;
  // Beyond its range a B-spline goes on as its end polynomials, out of the hull.
  if (!bspline->IsPeriodic() && (low < bspline->FirstParameter() || high > bspline->LastParameter())) return false;
  const TColgp_Array1OfPnt2d& poles = bspline->Poles();
  const KelSurParam first(poles.First().X(), poles.First().Y());
  oBox = KelSurLimits(first, first);
  for (int i = poles.Lower(); i <= poles.Upper(); ++i) oBox.AddInside(KelSurParam(poles(i).X(), poles(i).Y()));
  return true;
}

// Whether two p-curves of one surface stand apart by more than the tolerance in the parameter
// plane over their limits, shown by boxes holding them.
bool ApartInThePlane(const KelPCurve* pcurve1, const KelCrvLimits& limits1, const KelPCurve* pcurve2,
                     const KelCrvLimits& limits2, double tolerance) {
  KelSurLimits box1, box2;
  // Without a box for both p-curves nothing is shown, so the answer is false and the full search
  // runs: slower, but no zone is lost.
  if (!HullBox(pcurve1, limits1, box1) || !HullBox(pcurve2, limits2, box2)) return false;
  // At most one of the two differences is positive, and 0 stands for overlap: ranges 0 to 2 and 5
  // to 7 give max(0, 5 - 2, 0 - 7) = 3. The gaps in u and v are the legs of the distance between
  // the boxes, which the curves inside cannot undercut.
  const double gapU = std::max({0.0, box2.GetLowU() - box1.GetHighU(), box1.GetLowU() - box2.GetHighU()});
  const double gapV = std::max({0.0, box2.GetLowV() - box1.GetHighV(), box1.GetLowV() - box2.GetHighV()});
  // The largest coordinate, at least 1, scales the rounding margin: with coordinates up to 1000
  // the gap must exceed the tolerance by 1e-9.
  const double size = std::max({std::fabs(box1.GetLowU()), std::fabs(box1.GetHighU()), std::fabs(box1.GetLowV()),
                                std::fabs(box1.GetHighV()), std::fabs(box2.GetLowU()), std::fabs(box2.GetHighU()),
                                std::fabs(box2.GetLowV()), std::fabs(box2.GetHighV()), 1.0});
  // Beyond the rounding of the points measured.
  return std::hypot(gapU, gapV) > tolerance + 1.0e-12 * size;
}

}  // namespace

// Chooses how the distance from a point of the first p-curve to the second is measured, lets
// KelConfusionZoneFinder search with it, and turns each stretch found into a Zone with positions
// and end points on both p-curves.
void KelIntersectionPCrvPCrv::FindZones(bool sameSurface) {
  KelConfusionZoneFinder::Measure measure;
  double tolerance = _confusionTol;
  if (sameSurface) {
    // In the parameter plane, under the confusion tolerance turned parametric.
    tolerance = KelOpParametricTolerance(_pcurve[0]->GetSurface(), _confusionTol);
    // No point of one is within the tolerance of the other: no zone.
    if (ApartInThePlane(_pcurve[0], _limits[0], _pcurve[1], _limits[1], tolerance)) return;
    const KelPCurve* pc1 = _pcurve[0];
    // Shared pointers, because the measure outlives this block and its three functions hold copies
    // of their captures: all must reach the same target and the same remembered point.
    auto to2 = std::make_shared<KelOpPointPCurve2dDistance>(_pcurve[1], _limits[1]);
    // The measures of one point of the first p-curve follow each other: its point is evaluated once.
    struct Last {
      bool has = false;
      double t1 = 0;
      KelMathPoint2D point;
    };
    auto last = std::make_shared<Last>();
    auto at1 = [pc1, last](double t1) {
      // The comparison is exact, so only a repeat of the very same parameter reuses the point.
      if (!last->has || last->t1 != t1) {
        last->has = true, last->t1 = t1;
        pc1->Eval2D(KelCrvParam(t1), &last->point);
      }
      return last->point;
    };
    measure.exact = [at1, to2](double t1, double& t2) { return to2->Nearest(at1(t1), t2); };
    measure.local = [at1, to2](double t1, double& t2, double enough) { return to2->Local(at1(t1), t2, enough); };
    measure.bound = [at1, to2](double t1, double& t2) {
      // The bound works on a copy, written back only when the answer is not negative; otherwise
      // the caller's t2 stays as it was.
      double guess = t2;
      const double bound = to2->LowerBound(at1(t1), guess);
      if (bound >= 0) t2 = guess;
      return bound;
    };
  } else {
    // Two surfaces have no common parameter plane, so the distance is taken between points in
    // space and the tolerance stays a length.
    measure = KelConfusionZoneFinder::DistanceInSpace(_pcurve[0], _pcurve[1], _limits[1]);
  }
  // The finder gets the tolerance in the measure's own unit, parametric on one surface, and the
  // confusion tolerance as a length besides.
  for (const KelConfusionZone& found :
       KelConfusionZoneFinder::Find(_pcurve[0], _limits[0], _pcurve[1], _limits[1], tolerance, measure,
                                    _confusionTol)) {
    Zone zone;
    const double start[2] = {found.start1, found.start2}, end[2] = {found.end1, found.end2};
    for (int side = 0; side < 2; ++side) {
      zone.start[side] = {start[side], PositionOn(side, start[side])};
      zone.end[side] = {end[side], PositionOn(side, end[side])};
      // The zone holds its end points by reference and the next run clears the zones, so a pointer
      // from GetConfusionStartPoint should not be relied on beyond that.
      zone.startPoint[side] = KelRef<KelPointOnCurve>::Adopt(new KelPointOnCurve(_pcurve[side], KelCrvParam(start[side])));
      zone.endPoint[side] = KelRef<KelPointOnCurve>::Adopt(new KelPointOnCurve(_pcurve[side], KelCrvParam(end[side])));
    }
    _zones.push_back(std::move(zone));
  }
}

// Keeps a candidate pair of parameters unless a confusion or a known point already covers it. The
// slack of 1.0e-9 also catches a crossing found just past a confusion's end: one that runs from 2
// to 3 takes in t1 = 3.0000000005.
void KelIntersectionPCrvPCrv::AddPoint(double t1, double t2) {
  // A crossing inside a confusion belongs to it.
  for (const Zone& zone : _zones)
    if (t1 >= zone.start[0].param - 1.0e-9 && t1 <= zone.end[0].param + 1.0e-9) return;
  // Repeats are told by distance in space, not by parameter, and the first one found stays; an end
  // touch therefore wins over the same contact met again by the extrema search.
  const KelMathPoint p = _pcurve[0]->EvalPoint(KelCrvParam(t1));
  for (const Point& known : _points)
    if (p.DistanceTo(_pcurve[0]->EvalPoint(KelCrvParam(known.on[0].param))) <= _extremityTol) return;
  Point point;
  point.on[0] = {t1, PositionOn(0, t1)};
  point.on[1] = {t2, PositionOn(1, t2)};
  _points.push_back(point);
}

// Intersects the p-curves as plane curves over their limits. If an adaptor is missing or the
// kernel does not finish, no point is added and the run still answers 0.
void KelIntersectionPCrvPCrv::FindPointsOnSurface() {
  Handle(Adaptor2d_Curve2d) c1 = KelOpPCurveAdaptor2d(_pcurve[0], _limits[0]);
  Handle(Adaptor2d_Curve2d) c2 = KelOpPCurveAdaptor2d(_pcurve[1], _limits[1]);
  if (c1.IsNull() || c2.IsNull()) return;
  const double tolerance = KelOpParametricTolerance(_pcurve[0]->GetSurface(), _extremityTol);
  Geom2dInt_GInter inter(*c1, *c2, tolerance, tolerance);
  if (!inter.IsDone()) return;
  // Only the kernel's isolated points are read, numbered from 1; stretches of overlap are left to
  // FindZones.
  for (int i = 1; i <= inter.NbPoints(); ++i) AddPoint(inter.Point(i).ParamOnFirst(), inter.Point(i).ParamOnSecond());
}

void KelIntersectionPCrvPCrv::FindPointsInSpace() {
  // The ends of each p-curve that touch the other one, then the inner closest pairs.
  for (int side = 0; side < 2; ++side) {
    const int other = 1 - side;
    // The extrema search below looks for pairs whose joining segment is square to both curves. An
    // end that stops just short of the other p-curve need not give one, so the ends are tested on
    // their own.
    for (double t : {_limits[side].GetLow(), _limits[side].GetHigh()}) {
      double u = _limits[other].GetLow();
      double d = KelOpDistancePointCurve(_pcurve[other], _pcurve[side]->EvalPoint(KelCrvParam(t)), _limits[other],
                                         nullptr, u);
      // AddPoint takes the first p-curve's parameter first; for side 1, t belongs to the second
      // p-curve and the two are swapped.
      if (d <= _extremityTol) side == 0 ? AddPoint(t, u) : AddPoint(u, t);
    }
  }
  Handle(Adaptor3d_Curve) a1 = KelOpCurveAdaptor(_pcurve[0]), a2 = KelOpCurveAdaptor(_pcurve[1]);
  if (a1.IsNull() || a2.IsNull()) return;
  Extrema_ExtCC extrema(*a1, *a2, _limits[0].GetLow(), _limits[0].GetHigh(), _limits[1].GetLow(),
                        _limits[1].GetHigh());
  // Parallel curves have no isolated closest pairs to list; the ends added above remain.
  if (!extrema.IsDone() || extrema.IsParallel()) return;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    // An extremum can also be a near miss or a farthest pair, so its distance decides. The kernel
    // gives the square: 1e-8 means a distance of 1e-4.
    if (std::sqrt(extrema.SquareDistance(i)) > _extremityTol) continue;
    Extrema_POnCurv p1, p2;
    extrema.Points(i, p1, p2);
    AddPoint(p1.Parameter(), p2.Parameter());
  }
}

// Compares by identity. When the same p-curve was given twice, the answer is side 0.
int KelIntersectionPCrvPCrv::Side(const KelPCurve* pcurve) const {
  if (pcurve == _pcurve[0]) return 0;
  if (pcurve == _pcurve[1]) return 1;
  KelFatalErrorSimple("KelIntersectionPCrvPCrv: the p-curve is not one of the intersection", __FILE__, __LINE__);
}

// Numbers start at 1 and storage at 0: with three points, 3 reads _points[2], while 0 and 4 go to
// the fatal routine.
const KelIntersectionPCrvPCrv::Point& KelIntersectionPCrvPCrv::PointAt(int i) const {
  if (i < 1 || i > GetNumberOfPoints())
    KelFatalErrorSimple("KelIntersectionPCrvPCrv: point number out of range", __FILE__, __LINE__);
  return _points[static_cast<size_t>(i - 1)];
}

// After a run without confusions _current is 1 and the count 0, so the confusion getters end in
// the fatal routine; callers check GetNumberOfConfusions first.
const KelIntersectionPCrvPCrv::Zone& KelIntersectionPCrvPCrv::CurrentZone() const {
  if (_current < 1 || _current > GetNumberOfConfusions())
    KelFatalErrorSimple("KelIntersectionPCrvPCrv: no current confusion", __FILE__, __LINE__);
  return _zones[static_cast<size_t>(_current - 1)];
}

void KelIntersectionPCrvPCrv::SetCurrentConfusion(int i) {
  _current = i;
  // Called for its range check alone, so that a bad number fails here and not at a later getter.
  CurrentZone();
}

KelMathPoint KelIntersectionPCrvPCrv::GetPoint(int i) const {
  // Evaluated on the first p-curve; the facing point of the second may lie slightly off it.
  return _pcurve[0]->EvalPoint(KelCrvParam(PointAt(i).on[0].param));
}
KelCrvParam KelIntersectionPCrvPCrv::GetPointParam(int i, const KelPCurve* pcurve) const {
  return KelCrvParam(PointAt(i).on[Side(pcurve)].param);
}
KelPointPositionOnCurve KelIntersectionPCrvPCrv::GetPointPositionOnCurve(int i, const KelPCurve* pcurve) const {
  return PointAt(i).on[Side(pcurve)].position;
}
KelCrvParam KelIntersectionPCrvPCrv::GetStartConfusionParam(const KelPCurve* pcurve) const {
  return KelCrvParam(CurrentZone().start[Side(pcurve)].param);
}
KelCrvParam KelIntersectionPCrvPCrv::GetEndConfusionParam(const KelPCurve* pcurve) const {
  return KelCrvParam(CurrentZone().end[Side(pcurve)].param);
}
KelCrvLimits KelIntersectionPCrvPCrv::GetConfusionLimits(const KelPCurve* pcurve) const {
  const Zone& zone = CurrentZone();
  const int side = Side(pcurve);
  // A confusion can run backwards on the second p-curve: start 5 and end 2 give limits 2 to 5,
  // while GetStartConfusionParam still answers 5.
  return KelCrvLimits(std::min(zone.start[side].param, zone.end[side].param),
                      std::max(zone.start[side].param, zone.end[side].param));
}
KelPointOnCurve* KelIntersectionPCrvPCrv::GetConfusionStartPoint(const KelPCurve* pcurve) const {
  return CurrentZone().startPoint[Side(pcurve)].Get();
}
KelPointOnCurve* KelIntersectionPCrvPCrv::GetConfusionEndPoint(const KelPCurve* pcurve) const {
  return CurrentZone().endPoint[Side(pcurve)].Get();
}
KelPointPositionOnCurve KelIntersectionPCrvPCrv::GetConfusionStartPositionOnCurve(const KelPCurve* pcurve) const {
  return CurrentZone().start[Side(pcurve)].position;
}
KelPointPositionOnCurve KelIntersectionPCrvPCrv::GetConfusionEndPositionOnCurve(const KelPCurve* pcurve) const {
  return CurrentZone().end[Side(pcurve)].position;
}

KelIntersectionPCrvPCrv* KelCreateIntersection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                               KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                                               const KelCrvLimits* limits2, int) {
  if (!pcurve1 || !pcurve2) return nullptr;
  return KelGeoOpNew<KelIntersectionPCrvPCrv>(factory, configuration, pcurve1,
                                              limits1 ? *limits1 : pcurve1->GetLimits(), pcurve2,
                                              limits2 ? *limits2 : pcurve2->GetLimits());
}
