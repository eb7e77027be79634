#include "KelFace.h"

#include <cmath>

#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>

#include "KelEdge.h"
#include "KelLoop.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTopExport.h"

KEL_IMPLEMENT_CLASS(KelFace, KelCell)

KelFace::~KelFace() {
  // Edges that outlive the face forget their p-curves on it.
  while (!_pcurveEdges.empty()) _pcurveEdges.back()->RemovePCurves(this);
  if (_surface) _surface->Release();
}

void KelFace::SetSurface(KelSurface* surface, int orientation) {
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("face orientation is neither +1 nor -1", __FILE__, __LINE__);
  if (surface) surface->AddRef();
  if (_surface) _surface->Release();
  _surface = surface;
  _orientation = orientation;
}

bool KelFace::AcceptsDomain(const KelDomain* domain) const {
  return domain && domain->IsATypeOf(KelLoop::TypeCode);
}

KelLoop* KelFace::GetLoop(int position) const { return static_cast<KelLoop*>(GetDomain(position)); }

void KelFace::AddBoundingCell(KelCell* edge, int orientation, KelLoop* loop) {
  KEL_NULLTRAP(edge);
  KEL_NULLTRAP(loop);
  if (!loop->IsOwnedBy(this)) KelFatalErrorSimple("loop is not a domain of the face", __FILE__, __LINE__);
  loop->AddCell(edge, orientation);
}

int KelFace::RemoveCell(KelEdge* edge) {
  if (!edge) return 0;
  // The edge may go with its last use: it is held until its p-curves are dropped.
  edge->AddRef();
  int removed = 0;
  for (int i = 1; i <= GetNbDomains(); ++i) {
    KelDomain* loop = GetDomain(i);
    while (loop->RemoveCell(edge)) ++removed;
  }
  edge->RemovePCurves(this);
  edge->Release();
  return removed;
}

double KelFace::GetArea() const { return KelTopExport(this).GetArea(); }

namespace {

// The stretch |Su ^ Sv| of the surfaces whose stretch depends on v alone, in closed form: a
// plane (1), and the kernel's surfaces of revolution, whose u turns round the axis: a
// cylinder (R), a cone (R + v sin A), a sphere (R^2 cos v), a torus (r (R + r cos v)).
struct StretchOnV {
  enum Kind { None, Constant, Linear, Cosine } kind = None;
  double a = 0, b = 0;
  double operator()(double v) const {
    return kind == Cosine ? a + b * std::cos(v) : kind == Linear ? a + b * v : a;
  }
};

StretchOnV StretchOf(const KelSurface* surface) {
  StretchOnV stretch;
  const Handle(Geom_Surface) kernel = surface ? KelOcctSurface(surface) : Handle(Geom_Surface)();
  if (kernel.IsNull()) return stretch;
  if (!Handle(Geom_Plane)::DownCast(kernel).IsNull()) {
    stretch.kind = StretchOnV::Constant, stretch.a = 1;
  } else if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(kernel)) {
    stretch.kind = StretchOnV::Constant, stretch.a = cylinder->Radius();
  } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(kernel)) {
    stretch.kind = StretchOnV::Linear, stretch.a = cone->RefRadius(), stretch.b = std::sin(cone->SemiAngle());
  } else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(kernel)) {
    stretch.kind = StretchOnV::Cosine, stretch.b = sphere->Radius() * sphere->Radius();
  } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(kernel)) {
    const double major = torus->MajorRadius(), minor = torus->MinorRadius();
    stretch.kind = StretchOnV::Cosine, stretch.a = minor * major, stretch.b = minor * minor;
  }
  return stretch;
}

// The face's area over its parameter domain by Green's formula: the integral of
// u stretch(v) dv along its loops, over each p-curve and over the straight run of each
// passage from one p-curve to the next, by Gauss-Legendre on 8 pieces of each, taken the way
// the face runs on its surface. False on another surface, where a loop does not close in
// the parameter plane (a gap its vertex does not cover, off a pole), where a p-curve is
// missing, or where the stretch turns negative (a cone past its apex, a torus crossing its
// axis).
bool AreaInClosedForm(const KelFace* face, double& oArea) {
  static const double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
  static const double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  const StretchOnV stretch = StretchOf(face->GetSurface());
  if (stretch.kind == StretchOnV::None) return false;
  bool positive = true;
  // The integral over [lo, hi] of u stretch(v) dv/dt, the point and its derivative at t from at.
  auto integrate = [&](double lo, double hi, const auto& at) {
    double sum = 0;
    for (int k = 0; k < 8; ++k) {
      const double a = lo + (hi - lo) * k / 8, b = lo + (hi - lo) * (k + 1) / 8;
      const double mid = (a + b) / 2, half = (b - a) / 2;
      for (int n = 0; n < 4; ++n)
        for (int s = -1; s <= 1; s += 2) {
          KelMathPoint2D p;
          KelMathVector2D d;
          at(mid + s * half * kNodes[n], p, d);
          const double f = stretch(p.y);
          positive = positive && f >= 0;
          sum += kWeights[n] * half * p.x * f * d.y;
        }
    }
    return sum;
  };
  double area = 0;
  for (int i = 1; i <= face->GetNbLoops(); ++i) {
    const KelLoop* loop = face->GetLoop(i);
    for (int e = 1; e <= loop->GetNbEdges(); ++e) {
      int sense = 0;
      const KelPCurve* pcurve = loop->GetUsePCurve(e, sense);
      if (!pcurve || !sense) return false;
      area += sense * integrate(pcurve->GetStartParam().GetParam(), pcurve->GetEndParam().GetParam(),
                                [&](double t, KelMathPoint2D& p, KelMathVector2D& d) {
                                  pcurve->Eval2D(KelCrvParam(t), &p, &d);
                                });
      KelSurParam end, start;
      double covered = 0;
      if (!loop->MeasurePassage(e, end, start, covered)) return false;
      if (std::sqrt(end.SquareDistanceTo(start)) > covered && !loop->IsPolePassage(e)) return false;
      const KelMathPoint2D from(end.GetParamU(), end.GetParamV());
      const KelMathVector2D run(start.GetParamU() - end.GetParamU(), start.GetParamV() - end.GetParamV());
      area += integrate(0.0, 1.0, [&](double t, KelMathPoint2D& p, KelMathVector2D& d) {
        p = from + KelMathVector2D(run.x * t, run.y * t);
        d = run;
      });
    }
  }
  if (!positive) return false;
  oArea = area * face->GetSurfaceOrientation();
  return true;
}

}  // namespace

bool KelFace::IsAreaAtMost(double bound) const {
  // GetArea exports the face and integrates its area adaptively to 1e-9, which costs more than
  // the rest of a face's migration. On a surface whose stretch is known in closed form the
  // domain's integral gives the same area to far better than a factor of two: it decides
  // wherever it is more than twice or less than half the bound; only nearer, or on other
  // surfaces, is the area measured in full.
  double area = 0;
  if (bound > 0 && AreaInClosedForm(this, area)) {
    if (area > 2.0 * bound) return false;
    if (std::fabs(area) < 0.5 * bound) return true;
  }
  return GetArea() <= bound;
}
