// A seam used twice by one loop, once each way, each use with its own M p-curve on its side of
// the closed surface: the way most systems write a closed face. The chains of v-edges of a
// face hold each v-edge once, so the second use gets a MED of its own before anything of the
// face is made; from then on the face is the one whose caller gave each side its own edge.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "KelCrvParam.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelMMMSurface.h"
#include "KelMathPoint.h"
#include "KelPCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The host p-curves of one M p-curve that lie on the face, and the way they run along the MED.
struct Chain {
  KelListPtrKelPCurve pcurves;
  int orientation = 1;
};

bool IsAmong(const KelSurface* surface, const KelListPtrKelSurface& surfaces) {
  for (int s = 1; s <= surfaces.Size(); ++s)
    if (surfaces[s] == surface) return true;
  return false;
}

KelM2TuvPCurve* PCurveAt(const KelM2TuvEdge* med, int rank) {
  const KelM2TuvObjects* mpcs = med ? med->GetLPC() : nullptr;
  if (!mpcs || rank < 1 || rank > mpcs->Size()) return nullptr;
  return dynamic_cast<KelM2TuvPCurve*>((*mpcs)[rank]);
}

// The chain of the M p-curve of the rank, when every host p-curve of it lies on the face. The
// M p-curve is made C2 here, once, as the loop's own step makes it right after; its error
// goes up as it would from there.
bool ChainOnFace(const KelM2TuvEdge* med, int rank, const KelListPtrKelSurface& surfaces, Chain& chain) {
  KelM2TuvPCurve* mpc = PCurveAt(med, rank);
  if (!mpc) return false;
  int orientation = 1;
  mpc->MakeC2(chain.pcurves, orientation);
  while (chain.pcurves.RemoveValue(nullptr)) {
  }
  if (chain.pcurves.Size() == 0) return false;
  for (int k = 1; k <= chain.pcurves.Size(); ++k)
    if (!IsAmong(chain.pcurves[k]->GetSurface(), surfaces)) return false;
  const KelRawCollint inEdge = med->GetPCurvesOri();
  const bool reverted = rank <= inEdge.Size() && inEdge[rank] == -1;
  chain.orientation = (orientation < 0) != reverted ? -1 : 1;
  return true;
}

// The point of the parameter plane at t, as a point of z 0.
KelMathPoint InPlane(const KelPCurve& pcurve, const KelCrvParam& t) {
  const KelSurParam p = pcurve.EvalSurParam(t);
  return KelMathPoint(p.GetParamU(), p.GetParamV(), 0.0);
}

// Where the chain starts and ends as a way along it runs: its own way when forward.
void Ends(const Chain& chain, bool forward, KelMathPoint& start, KelMathPoint& end) {
  const KelPCurve* first = chain.pcurves[1];
  const KelPCurve* last = chain.pcurves[chain.pcurves.Size()];
  const KelMathPoint a = InPlane(*first, first->GetStartParam());
  const KelMathPoint b = InPlane(*last, last->GetEndParam());
  const bool along = forward == (chain.orientation > 0);
  start = along ? a : b;
  end = along ? b : a;
}

KelMathPoint Middle(const Chain& chain) {
  const KelPCurve* piece = chain.pcurves[(chain.pcurves.Size() + 1) / 2];
  KelCrvParam middle;
  middle.SetParam(0.5, piece->GetStartParam(), piece->GetEndParam());
  return InPlane(*piece, middle);
}

// Whether the surface closes on itself: the face's own pieces, or the one surface its caller
// gave before it was made C2, or else the grid of several pieces, whose first and last rows
// (or columns) meet. The grid's closure is the one the face's migration judges it by, from the
// confused sides of its patches; the patches are made here for it, a level early, and the
// face's own step finds them made.
bool IsClosed(KelM2TuvSurface* surface, const KelListPtrKelSurface& pieces) {
  for (int s = 1; s <= pieces.Size(); ++s)
    if (pieces[s] && (pieces[s]->IsClosedU() || pieces[s]->IsClosedV())) return true;
  const auto* given = dynamic_cast<const KelMMMSurface*>(surface->GetInterface());
  if (given && given->GetSurfaces().Size() == 1) {
    const KelSurface* whole = given->GetSurfaces()[1];
    return whole && (whole->IsClosedU() || whole->IsClosedV());
  }
  if (pieces.Size() < 2) return false;
  surface->MakePatch();
  if (!surface->GetPatchService()) return false;
  surface->SetSurfacesRevolution();
  return surface->IsPeriodicAlong(1) || surface->IsPeriodicAlong(2);
}

// Whether a MED of the loop stands in it more than once: the only loops a twin is made in.
// One pass over the loop with the MEDs met so far: a loop of ten thousand edges is usual for a
// polygon or a traced outline.
bool HasMEDUsedTwice(KelM2TuvLoop& loop) {
  const int n = loop.GetNbEdges();
  std::unordered_set<const KelM2TuvEdge*> met;
  met.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i)
    if (const KelM2TuvEdge* med = loop.GetMED_ind(i); med && !met.insert(med).second) return true;
  return false;
}

// The smaller extent of the parameter box of the face's pieces.
double SmallerRange(const KelListPtrKelSurface& pieces) {
  KelSurLimits box;
  bool first = true;
  for (int s = 1; s <= pieces.Size(); ++s) {
    if (!pieces[s]) continue;
    const KelSurLimits& limits = pieces[s]->GetLimits();
    if (first) {
      box = limits;
      first = false;
      continue;
    }
    box.AddInside(limits.GetLow());
    box.AddInside(limits.GetHigh());
  }
  if (first) return 0.0;
  return std::min(box.GetHighU() - box.GetLowU(), box.GetHighV() - box.GetLowV());
}

double Distance(const KelMathPoint& a, const KelMathPoint& b) { return std::sqrt(a.SquareDistanceTo(b)); }

}  // namespace

int KelM2TuvLoop::MakeSeamTwins() {
  KelM2TuvSurface* surface = _fatherFace ? KelM2TuvFaceServices::Get().GetM2TuvSurface(_fatherFace) : nullptr;
  const int n = GetNbEdges();
  if (!surface || n < 2 || !HasMEDUsedTwice(*this)) return 0;
  KelListPtrKelSurface pieces;
  surface->GetAvailableGeometry(pieces);
  if (pieces.Size() == 0 || !IsClosed(surface, pieces)) return 0;
  // Apart means a good part of the parameter box apart: the two sides of a seam are a whole
  // period apart, the two uses of a slit are on one place.
  const double apart = 0.25 * SmallerRange(pieces);
  if (!(apart > 0.0)) return 0;

  // The loop end of the neighbour MED at the position next to a use, in the loop's way: the
  // nearest one of its chains on the face to the point; infinite when it has none.
  auto neighbourGap = [&](int position, bool atStart, const KelMathPoint& point) {
    KelM2TuvEdge* neighbour = GetMED_ind(position);
    const short side = GetMEDside_ind(position);
    double best = std::numeric_limits<double>::infinity();
    if (!neighbour || (side != 1 && side != -1)) return best;
    for (int r = 1; r <= neighbour->GetPCurvesSize(); ++r) {
      Chain chain;
      if (!ChainOnFace(neighbour, r, pieces, chain)) continue;
      KelMathPoint start, end;
      Ends(chain, side > 0, start, end);
      best = std::min(best, Distance(atStart ? end : start, point));
    }
    return best;
  };

  int made = 0;
  for (int i = 1; i <= n; ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med || med->GetSeamTwin() || med->GetSeamTwinOf()) continue;
    int j = 0, uses = 1;
    for (int k = i + 1; k <= n; ++k)
      if (GetMED_ind(k) == med) {
        if (!j) j = k;
        ++uses;
      }
    // Twice in this loop and in no other, once each way, with one M p-curve per use.
    if (uses != 2 || GetMEDside_ind(i) * GetMEDside_ind(j) != -1 || med->GetPCurvesSize() != 2 ||
        med->GetNbIncidentLoop() != 2 || med->GetIncidentLoop(1) != this || med->GetIncidentLoop(2) != this)
      continue;
    Chain chains[2];
    if (!ChainOnFace(med, 1, pieces, chains[0]) || !ChainOnFace(med, 2, pieces, chains[1])) continue;
    KelMathPoint start[2], end[2];
    for (int c = 0; c < 2; ++c) Ends(chains[c], true, start[c], end[c]);
    const bool onTwoSides = Distance(start[0], start[1]) > apart && Distance(end[0], end[1]) > apart &&
                            Distance(Middle(chains[0]), Middle(chains[1])) > apart;
    if (!onTwoSides) {
      if (GetTraceLevelAtCreation())
        OutObjectLevel("::MakeSeamTwins : MED used twice at %d and %d : its p-curves are not apart : kept\n", i, j);
      continue;
    }

    // Which p-curve each use follows: the one that meets the loop's neighbours; the caller's
    // order (the first p-curve for the first use) unless the other order meets them clearly
    // better.
    auto cost = [&](int position, const Chain& chain) {
      const short side = GetMEDside_ind(position);
      KelMathPoint from, to;
      Ends(chain, side > 0, from, to);
      double total = 0.0;
      const int previous = position == 1 ? n : position - 1;
      const int next = position == n ? 1 : position + 1;
      if (GetMED_ind(previous) != med) {
        const double gap = neighbourGap(previous, true, from);
        if (std::isfinite(gap)) total += gap;
      }
      if (GetMED_ind(next) != med) {
        const double gap = neighbourGap(next, false, to);
        if (std::isfinite(gap)) total += gap;
      }
      return total;
    };
    const double given = cost(i, chains[0]) + cost(j, chains[1]);
    const double swapped = cost(i, chains[1]) + cost(j, chains[0]);
    const int secondRank = swapped < 0.5 * given ? 1 : 2;

    KelM2TuvEdge* twin = med->MakeSeamTwin(PCurveAt(med, secondRank));
    if (!twin) continue;
    _edges->Set(j, twin);
    med->SetIncidentLoop(2, nullptr);
    med->SetNbIncidentLoop(1);
    twin->SetIncidentLoop(1, this);
    if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().RecordLink(engine, this, twin);
    ++made;
    if (GetTraceLevelAtCreation())
      OutObjectLevel("::MakeSeamTwins : MED used twice at %d and %d : the use at %d takes its twin (p-curve %d)\n", i,
                     j, j, secondRank);
  }
  return made;
}
