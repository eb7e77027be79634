/*
 * Intersects two limited surfaces and keeps the branch through two given points, cut to the arc
 * between them and joined with a p-curve on each surface. SetInitPoints has to come before the
 * run; SetLimits only replaces the surfaces' own limits. The run projects both points on each
 * branch the kernel finds and takes the first that holds both. On a closed branch the marching
 * direction decides which of the two arcs is kept.
 */
#include "KelIntersectionSurSurWithInits.h"

#include "KelGeoOpScriptedResult.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomInt_IntSS.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoOpFaultInjection.h"
#include "KelIntersectionCurve.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelIntersectionSurSurWithInits, KelGeoOperator)

KelIntersectionSurSurWithInits::KelIntersectionSurSurWithInits(KelGeoFactory* factory,
                                                               KelSoftwareConfiguration* configuration,
                                                               KelSurface* surface1, KelSurface* surface2)
    : KelGeoOperator(factory, configuration),
      _surface{surface1, surface2},
      _limits{surface1->GetLimits(), surface2->GetLimits()} {}

KelIntersectionSurSurWithInits::~KelIntersectionSurSurWithInits() = default;

void KelIntersectionSurSurWithInits::SetLimits(const KelSurLimits& limits1, const KelSurLimits& limits2) {
  _limits[0] = limits1;
  _limits[1] = limits2;
}

void KelIntersectionSurSurWithInits::SetInitPoints(const KelSurParam& first1, const KelSurParam& first2,
                                                   const KelSurParam& second1, const KelSurParam& second2,
                                                   int direction) {
  // The index is the surface, not the point: _first holds the first point's parameters on both
  // surfaces.
  _first[0] = first1;
  _first[1] = first2;
  _second[0] = second1;
  _second[1] = second2;
  // Stored as 1 or -1 only, since the run reads 0 as no points given: 0 and 7 become 1, -3 becomes
  // -1.
  _direction = direction < 0 ? -1 : 1;
}

namespace {

// The parameter step (du, dv) of the surface at p that moves its point by t (least squares
// on the first derivatives).
bool ParamStep(const KelSurface* s, const KelSurParam& p, const KelMathVector& t, double& du, double& dv) {
  KelMathVector su, sv;
  s->EvalFirstDerivatives(p, su, sv);
  // Normal equations solved by Cramer's rule. For su = (2,0,0), sv = (0,1,0) and t = (4,3,0): a =
  // 4, b = 0, c = 1, det = 4, tu = 8, tv = 3, hence du = 2 and dv = 3.
  const double a = su * su, b = su * sv, c = sv * sv, det = a * c - b * b;
  // The determinant vanishes where the derivatives are parallel or null, and no single step exists
  // there.
  if (std::fabs(det) <= 1.0e-24) return false;
  const double tu = su * t, tv = sv * t;
  du = (c * tu - b * tv) / det;
  dv = (a * tv - b * tu) / det;
  return true;
}

}  // namespace

bool KelIntersectionSurSurWithInits::ComputeInitTangent(double oTangent[4]) const {
  if (!_direction) return false;
  KelMathVector n1, n2;
  if (!_surface[0]->EvalNormal(_first[0], n1) || !_surface[1]->EvalNormal(_first[1], n2)) return false;
  // A branch runs square to both normals, so their cross product gives its direction; it vanishes
  // where the surfaces touch.
  KelMathVector t = n1 ^ n2;
  if (t.Norm() <= 1.0e-10) return false;
  double d[4];
  if (!ParamStep(_surface[0], _first[0], t, d[0], d[1]) || !ParamStep(_surface[1], _first[1], t, d[2], d[3]))
    return false;
  // The four steps are scaled by one common length, which keeps the proportion between the two
  // surfaces.
  const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
  for (int k = 0; k < 4; ++k) oTangent[k] = d[k] / norm;
  return true;
}

// Answers 0 when done, 1 without initial points, 2 when the kernel does not finish, 3 when no
// branch holds both points or a p-curve cannot be made, and 4 when no branch fits and there is no
// tangent at the first point, unless confused surfaces are ignored.
int KelIntersectionSurSurWithInits::RunOperator() {
  _curves.clear();
#ifdef KEL_GEO_OP_SCRIPTS
  if (KelEdgeCurve* scripted = KelGeoOpTakeScriptedResult(OperatorId)) {
    _curves.push_back(scripted);
    return 0;
  }
#endif
  if (!_direction) return 1;
  KelGeoFactory* factory = GetFactory();
  const double tolerance = factory->GetResolution();
  Handle(Geom_Surface) s[2];
  for (int i = 0; i < 2; ++i) {
    Handle(Geom_Surface) basis = KelOcctSurface(_surface[i]);
    KEL_NULLTRAP(!basis.IsNull());
    s[i] = new Geom_RectangularTrimmedSurface(basis, _limits[i].GetLowU(), _limits[i].GetHighU(),
                                              _limits[i].GetLowV(), _limits[i].GetHighV());
  }
  GeomInt_IntSS inter;
  // The first point's parameters give the kernel a place to start. The flags ask for approximated
  // branches and their p-curves on both surfaces, which are used below where they fit.
  inter.Perform(s[0], s[1], tolerance, _first[0].GetParamU(), _first[0].GetParamV(), _first[1].GetParamU(),
                _first[1].GetParamV(), Standard_True, Standard_True, Standard_True);
  if (!inter.IsDone()) return 2;
  const gp_Pnt p = KelToOcct3d<gp_Pnt>(_surface[0]->EvalPoint(_first[0]));
  const gp_Pnt q = KelToOcct3d<gp_Pnt>(_surface[0]->EvalPoint(_second[0]));
  double tangent[4];
  KelMathVector n1, n2;
  const bool hasTangent = ComputeInitTangent(tangent) && _surface[0]->EvalNormal(_first[0], n1) &&
                          _surface[1]->EvalNormal(_first[1], n2);
  // Has meaning only with hasTangent, which is why the test below looks at that first.
  const KelMathVector march = (n1 ^ n2) * static_cast<double>(_direction);
  for (int i = 1; i <= inter.NbLines(); ++i) {
    Handle(Geom_Curve) line = inter.Line(i);
    // A closed branch comes trimmed to one turn: its basis tells that it is periodic.
    bool shifted = false;
    while (line->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) line = Handle(Geom_TrimmedCurve)::DownCast(line)->BasisCurve();
    GeomAPI_ProjectPointOnCurve onP(p, line), onQ(q, line);
    if (!onP.NbPoints() || !onQ.NbPoints()) continue;
    // With a resolution of 0.001 a point 0.012 off the branch rules it out.
    if (onP.LowerDistance() > 10 * tolerance || onQ.LowerDistance() > 10 * tolerance) continue;
    double a = onP.LowerDistanceParameter(), b = onQ.LowerDistanceParameter();
    if (line->IsPeriodic()) {
      // The arc left from the first point along the marching direction.
      gp_Pnt at;
      gp_Vec d1;
      line->D1(a, at, d1);
      const bool forward = !hasTangent || KelFromOcct3d<KelMathVector>(d1) * march >= 0;
      const double period = line->Period();
      const double a0 = a, b0 = b;
      // With period 6.28, a = 5 and b = 1, marching forward lifts b to 7.28 and keeps the arc 5 to
      // 7.28; marching backward keeps 1 to 5. Equal parameters give a full turn.
      if (forward)
        while (b <= a) b += period;
      else
        while (a <= b) a += period;
      shifted = a != a0 || b != b0;
    }
    const double first = std::min(a, b), last = std::max(a, b);
    Handle(Geom2d_Curve) c2d[2];
    for (int k = 0; k < 2; ++k) {
      // The kernel's own p-curves hold over the turn it gave; a shifted arc needs its own.
      const bool has = !shifted && (k == 0 ? inter.HasLineOnS1(i) : inter.HasLineOnS2(i));
      if (has) c2d[k] = k == 0 ? inter.LineOnS1(i) : inter.LineOnS2(i);
      // Projected over the same range of the same line, so the p-curve shares the 3D curve's
      // parameter, as the intersection curve requires.
      if (c2d[k].IsNull()) c2d[k] = GeomProjLib::Curve2d(line, first, last, KelOcctSurface(_surface[k]));
      if (c2d[k].IsNull()) return 3;
    }
    KelBasicCurve* curve = KelOcctMakeCurve(factory, line, first, last);
    KelPCurve* pc1 = KelOcctMakePCurve(factory, _surface[0], c2d[0], first, last);
    KelPCurve* pc2 = KelOcctMakePCurve(factory, _surface[1], c2d[1], first, last);
    KelGeoFactoryProtected* makers = KelGeoFactoryProtected::GetFactoryProtectedInterface(factory);
    KEL_NULLTRAP(makers);
    _curves.push_back(makers->CreateIntersectionCurve(curve, pc1, pc2));
    return 0;
  }
  // No branch through both points where the surfaces touch there: confused surfaces.
  if (!hasTangent) return _ignoreConfused ? 0 : 4;
  return 3;
}

KelEdgeCurve* KelIntersectionSurSurWithInits::GetCurve(int i) const {
  if (i < 1 || i > GetNumberOfCurves())
    KelFatalErrorSimple("KelIntersectionSurSurWithInits: curve number out of range", __FILE__, __LINE__);
  return _curves[static_cast<size_t>(i - 1)];
}

KelIntersectionSurSurWithInits* KelCreateIntersectionSurSurWithInits(KelGeoFactory* factory,
                                                                     KelSoftwareConfiguration* configuration,
                                                                     KelSurface* surface1, KelSurface* surface2) {
  // The factory is required: the run takes its resolution and makes the curves in it.
  if (!factory || !surface1 || !surface2) return nullptr;
  return KelGeoOpNew<KelIntersectionSurSurWithInits>(factory, configuration, surface1, surface2);
}
