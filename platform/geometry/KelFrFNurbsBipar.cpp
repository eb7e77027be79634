/*
 * Cuts a NURBS surface into a grid of C2 pieces, using the Open CASCADE kernel. The constructor
 * prepares a private copy that is non-periodic, clamped and trimmed; knots below C2 are then
 * lowered in multiplicity where the tolerance allows, and those left become the cut lines. The
 * breaks are computed again from the held surface at each call, so OptimiseContinuities has to run
 * before ConvertToC2NurbsSurfaces to reduce the number of pieces. MakeC2Grid runs this whole
 * sequence at zero deformation.
 */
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

namespace {

// Gives indexes into the U knot table, not parameters. They go stale when a knot before them
// disappears, since the later ones move down by one.
std::vector<int> BreaksU(const Handle(Geom_BSplineSurface)& s) {
  return KelNurbsBreaks(s->UDegree(), s->UMultiplicities(), s->FirstUKnotIndex(), s->LastUKnotIndex());
}
std::vector<int> BreaksV(const Handle(Geom_BSplineSurface)& s) {
  return KelNurbsBreaks(s->VDegree(), s->VMultiplicities(), s->FirstVKnotIndex(), s->LastVKnotIndex());
}

// The smallest weight of the surface; 1 for a polynomial one.
double SmallestWeight(const Handle(Geom_BSplineSurface)& s) {
  if (!s->IsURational() && !s->IsVRational()) return 1;
  double smallest = s->Weight(1, 1);
  for (int i = 1; i <= s->NbUPoles(); ++i)
    for (int j = 1; j <= s->NbVPoles(); ++j) smallest = std::min(smallest, s->Weight(i, j));
  return smallest;
}

// Removes the knot of index along U (or V) down to the multiplicity, within the tolerance,
// unless the removal makes a weight of (almost) 0: then it is undone, and the surface is cut at
// the knot.
bool RemoveKnotKeepingWeights(Handle(Geom_BSplineSurface)& s, bool alongU, int index, int multiplicity,
                              double tolerance) {
  // The weight and the copy are both taken first, because the removal changes the surface in
  // place.
  const double before = SmallestWeight(s);
  Handle(Geom_BSplineSurface) kept = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
  const bool removed =
      alongU ? s->RemoveUKnot(index, multiplicity, tolerance) : s->RemoveVKnot(index, multiplicity, tolerance);
  // The kernel refuses a removal that would exceed the tolerance and leaves the surface as it was,
  // so nothing has to be restored.
  if (!removed) return false;
  // The test is relative to the weight before, since multiplying all weights by one factor leaves
  // the shape the same.
  if (SmallestWeight(s) > KelNurbsSmallWeightRatio * before) return true;
  // The handle is a reference to the caller's, so this puts the copy back in the converter itself.
  s = kept;
  return false;
}

}  // namespace

struct KelFrFNurbsBipar::Rep {
  Handle(Geom_BSplineSurface) surface;
  // Lower bound of the tolerance used for removing knots.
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
    // A copy, since the steps below and the later knot removals change the surface in place and
    // the caller's must not move.
    _rep->surface = Handle(Geom_BSplineSurface)::DownCast(KelOcctSurface(surface)->Copy());
    // Done before the bounds and knot indexes are read, because it rebuilds the knot tables.
    if (_rep->surface->IsUPeriodic()) _rep->surface->SetUNotPeriodic();
    if (_rep->surface->IsVPeriodic()) _rep->surface->SetVNotPeriodic();
    const Handle(Geom_BSplineSurface)& s = _rep->surface;
    double u1, u2, v1, v2;
    s->Bounds(u1, u2, v1, v2);
    // Made non-periodic, or given so, a surface may keep unclamped knots beyond its bounds:
    // it is clamped to them, which keeps its geometry and its parameters.
    const bool unclamped = s->FirstUKnotIndex() != 1 || s->LastUKnotIndex() != s->NbUKnots() ||
                           s->FirstVKnotIndex() != 1 || s->LastVKnotIndex() != s->NbVKnots();
    // The range kept is the intersection of the limits and the bounds: for U bounds 0 to 10 and
    // limits 2 to 15, the segment runs from 2 to 10. Limits wider than a clamped surface leave it
    // untouched.
    if (unclamped || l.GetLowU() > u1 || l.GetHighU() < u2 || l.GetLowV() > v1 || l.GetHighV() < v2)
      s->Segment(std::max(l.GetLowU(), u1), std::min(l.GetHighU(), u2), std::max(l.GetLowV(), v1),
                 std::min(l.GetHighV(), v2));
  }
  KEL_OCCT_CATCH("the NURBS form of a surface")
}

KelFrFNurbsBipar::~KelFrFNurbsBipar() = default;

void KelFrFNurbsBipar::GetNumberOfBreaks(int& oBreaksU, int& oBreaksV) const {
  const Handle(Geom_BSplineSurface)& s = _rep->surface;
  oBreaksU = static_cast<int>(BreaksU(s).size());
  oBreaksV = static_cast<int>(BreaksV(s).size());
}

int KelFrFNurbsBipar::OptimiseContinuities(double deformation, int allowedBreaks) {
  Handle(Geom_BSplineSurface)& s = _rep->surface;
  // A deformation of 0 still leaves the zero tolerance, so a knot that is redundant up to rounding
  // can go. The tolerance holds for each removal by itself, not for their sum.
  const double tolerance = std::max(deformation, _rep->zero);
  int raised = 0;
  try {
    // From the last break of each direction, so that a knot removed leaves the indexes still
    // to try unchanged.
    std::vector<int> breaksU = BreaksU(s);
    int raisedU = 0;
    for (auto it = breaksU.rbegin(); it != breaksU.rend(); ++it) {
      // Only successes count: with 5 breaks and 2 allowed, the loop goes on past refused knots
      // until 3 are raised or none is left to try.
      if (static_cast<int>(breaksU.size()) - raisedU <= allowedBreaks) break;
      // Continuity at a knot is the degree minus its multiplicity, so degree 5 needs multiplicity
      // 3 for C2. For degree 1 or 2 the target is 0: the knot vanishes.
      if (RemoveKnotKeepingWeights(s, true, *it, std::max(0, s->UDegree() - 2), tolerance)) ++raisedU;
    }
    std::vector<int> breaksV = BreaksV(s);
    int raisedV = 0;
    for (auto it = breaksV.rbegin(); it != breaksV.rend(); ++it) {
      if (static_cast<int>(breaksV.size()) - raisedV <= allowedBreaks) break;
      if (RemoveKnotKeepingWeights(s, false, *it, std::max(0, s->VDegree() - 2), tolerance)) ++raisedV;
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
    std::vector<int> cutsU = BreaksU(s);
    std::vector<int> cutsV = BreaksV(s);
    // The two ends close the list: breaks 3 and 5 in a table of 7 knots give cuts 1, 3, 5, 7, so
    // three pieces; no break gives one.
    cutsU.insert(cutsU.begin(), s->FirstUKnotIndex());
    cutsU.push_back(s->LastUKnotIndex());
    cutsV.insert(cutsV.begin(), s->FirstVKnotIndex());
    cutsV.push_back(s->LastVKnotIndex());
    const int nu = static_cast<int>(cutsU.size()) - 1, nv = static_cast<int>(cutsV.size()) - 1;
    // Owns the array until release, so that an exception while cutting frees it.
    std::unique_ptr<KelSurface*[]> pieces(new KelSurface*[static_cast<size_t>(nu * nv)]);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        // Segment cuts in place, so each cell starts from a fresh copy of the whole.
        Handle(Geom_BSplineSurface) piece = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
        piece->Segment(s->UKnot(cutsU[static_cast<size_t>(i)]), s->UKnot(cutsU[static_cast<size_t>(i + 1)]),
                       s->VKnot(cutsV[static_cast<size_t>(j)]), s->VKnot(cutsV[static_cast<size_t>(j + 1)]));
        pieces[static_cast<size_t>(i * nv + j)] = KelOcctMakeSurface(factory, piece);
      }
    // Set only when the whole grid exists; until then both counts stay 0.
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
  // This also holds when breaks existed but were all raised: the input comes back with its own
  // knots, not the optimised copy.
  if (breaksU == 0 && breaksV == 0) {
    oNu = oNv = 1;
    return {surface};
  }
  std::unique_ptr<KelSurface*[]> pieces(bipar.ConvertToC2NurbsSurfaces(factory, oNu, oNv));
  return std::vector<KelSurface*>(pieces.get(), pieces.get() + oNu * oNv);
}
