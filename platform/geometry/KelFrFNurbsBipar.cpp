#include "KelFrFNurbsBipar.h"

#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <vector>

#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelNurbsBreaks.h"
#include "KelNurbsSurface.h"
#include "KelOcctHandles.h"

struct KelFrFNurbsBipar::Rep {
  Handle(Geom_BSplineSurface) surface;
  double zero = 0;
};

KelFrFNurbsBipar::KelFrFNurbsBipar(KelSoftwareConfiguration*, KelNurbsSurface* surface, const KelSurLimits* limits,
                                   const KelTolerance& tolerance)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(surface);
  KelOcctSilence();
  _rep->zero = tolerance.GetZero();
  const KelSurLimits& l = limits ? *limits : surface->GetLimits();
  try {
    _rep->surface = Handle(Geom_BSplineSurface)::DownCast(KelOcctSurface(surface)->Copy());
    if (_rep->surface->IsUPeriodic()) _rep->surface->SetUNotPeriodic();
    if (_rep->surface->IsVPeriodic()) _rep->surface->SetVNotPeriodic();
    double u1, u2, v1, v2;
    _rep->surface->Bounds(u1, u2, v1, v2);
    if (l.GetLowU() > u1 || l.GetHighU() < u2 || l.GetLowV() > v1 || l.GetHighV() < v2)
      _rep->surface->Segment(l.GetLowU(), l.GetHighU(), l.GetLowV(), l.GetHighV());
  }
  KEL_OCCT_CATCH("the NURBS form of a surface")
}

KelFrFNurbsBipar::~KelFrFNurbsBipar() = default;

void KelFrFNurbsBipar::GetNumberOfBreaks(int& oBreaksU, int& oBreaksV) const {
  const Handle(Geom_BSplineSurface)& s = _rep->surface;
  oBreaksU = static_cast<int>(KelNurbsBreaks(s->UDegree(), s->UMultiplicities()).size());
  oBreaksV = static_cast<int>(KelNurbsBreaks(s->VDegree(), s->VMultiplicities()).size());
}

int KelFrFNurbsBipar::OptimiseContinuities(double deformation, int allowedBreaks) {
  const Handle(Geom_BSplineSurface)& s = _rep->surface;
  const double tolerance = std::max(deformation, _rep->zero);
  int raised = 0;
  try {
    // From the last break of each direction, so that a knot removed leaves the indexes still
    // to try unchanged.
    std::vector<int> breaksU = KelNurbsBreaks(s->UDegree(), s->UMultiplicities());
    int raisedU = 0;
    for (auto it = breaksU.rbegin(); it != breaksU.rend(); ++it) {
      if (static_cast<int>(breaksU.size()) - raisedU <= allowedBreaks) break;
      if (s->RemoveUKnot(*it, std::max(0, s->UDegree() - 2), tolerance)) ++raisedU;
    }
    std::vector<int> breaksV = KelNurbsBreaks(s->VDegree(), s->VMultiplicities());
    int raisedV = 0;
    for (auto it = breaksV.rbegin(); it != breaksV.rend(); ++it) {
      if (static_cast<int>(breaksV.size()) - raisedV <= allowedBreaks) break;
      if (s->RemoveVKnot(*it, std::max(0, s->VDegree() - 2), tolerance)) ++raisedV;
    }
    raised = raisedU + raisedV;
  }
  KEL_OCCT_CATCH("optimising the continuities of a surface")
  return raised;
}

KelSurface** KelFrFNurbsBipar::ConvertToC2NurbsSurfaces(KelGeoFactory* factory, int& oNu, int& oNv) {
  KEL_NULLTRAP(factory);
  const Handle(Geom_BSplineSurface)& s = _rep->surface;
  oNu = oNv = 0;
  try {
    std::vector<int> cutsU = KelNurbsBreaks(s->UDegree(), s->UMultiplicities());
    std::vector<int> cutsV = KelNurbsBreaks(s->VDegree(), s->VMultiplicities());
    cutsU.insert(cutsU.begin(), 1);
    cutsU.push_back(s->NbUKnots());
    cutsV.insert(cutsV.begin(), 1);
    cutsV.push_back(s->NbVKnots());
    const int nu = static_cast<int>(cutsU.size()) - 1, nv = static_cast<int>(cutsV.size()) - 1;
    std::unique_ptr<KelSurface*[]> pieces(new KelSurface*[static_cast<size_t>(nu * nv)]);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        Handle(Geom_BSplineSurface) piece = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
        piece->Segment(s->UKnot(cutsU[static_cast<size_t>(i)]), s->UKnot(cutsU[static_cast<size_t>(i + 1)]),
                       s->VKnot(cutsV[static_cast<size_t>(j)]), s->VKnot(cutsV[static_cast<size_t>(j + 1)]));
        pieces[static_cast<size_t>(i * nv + j)] = KelOcctMakeSurface(factory, piece);
      }
    oNu = nu;
    oNv = nv;
    return pieces.release();
  }
  KEL_OCCT_CATCH("cutting a surface into C2 pieces")
}

std::vector<KelSurface*> KelFrFNurbsBipar::MakeC2Grid(KelSurface* surface, int& oNu, int& oNv) {
  KEL_NULLTRAP(surface);
  auto nurbs = dynamic_cast<KelNurbsSurface*>(surface);
  if (!nurbs) {
    oNu = oNv = 1;
    return {surface};
  }
  KelGeoFactory* factory = surface->GetContainer();
  if (!factory) KEL_GEOMETRIC_REQUEST_ERROR("C2 grid of a surface in no factory");
  KelFrFNurbsBipar bipar(nullptr, nurbs, nullptr, factory->GetTolerance());
  bipar.OptimiseContinuities(0, 0);
  // A surface C2 already is its own piece, so that the p-curves a translator drew on it still
  // lie on the piece of the grid.
  int breaksU = 0, breaksV = 0;
  bipar.GetNumberOfBreaks(breaksU, breaksV);
  if (breaksU == 0 && breaksV == 0) {
    oNu = oNv = 1;
    return {surface};
  }
  std::unique_ptr<KelSurface*[]> pieces(bipar.ConvertToC2NurbsSurfaces(factory, oNu, oNv));
  return std::vector<KelSurface*>(pieces.get(), pieces.get() + oNu * oNv);
}
