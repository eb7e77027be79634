#include "KelTopSkinOperator.h"

#include <algorithm>

#include "KelBody.h"
#include "KelCell.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelShell.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelTopError.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelTopSkinOperator, KelTopOperator)

KelTopSkinOperator::KelTopSkinOperator(KelGeoFactory* factory, const KelTopData* topData, KelSurface* surface,
                                       const KelSurLimits* limits)
    : KelTopOperator(factory, topData, 1), _surface(surface), _limits(limits ? *limits : KelSurLimits()) {
  if (!limits && surface) _limits = surface->GetLimits();
}

namespace {

// The two sides of the box are the same curve of space: equal at their ends and middle.
bool SameSide(const KelSurface* surface, const KelSurParam& a0, const KelSurParam& a1, const KelSurParam& b0,
              const KelSurParam& b1, double tolerance) {
  for (double r : {0.0, 0.5, 1.0}) {
    KelSurParam a, b;
    a.SetParam(r, r, a0, a1);
    b.SetParam(r, r, b0, b1);
    if (surface->EvalPoint(a).DistanceTo(surface->EvalPoint(b)) > tolerance) return false;
  }
  return true;
}

}  // namespace

int KelTopSkinOperator::RunOperator() {
  KEL_NULLTRAP(GetFactory());
  KEL_NULLTRAP(_surface);
  KelGeoFactory* factory = GetFactory();
  const double tolerance = KelCell::ResolutionOf(_surface);
  const double u0 = _limits.GetLowU(), u1 = _limits.GetHighU(), v0 = _limits.GetLowV(), v1 = _limits.GetHighV();
  // Corners counterclockwise from the low one, and the sides between them.
  const KelSurParam corner[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  bool closedU = SameSide(_surface, corner[0], corner[3], corner[1], corner[2], tolerance);
  bool closedV = SameSide(_surface, corner[0], corner[1], corner[3], corner[2], tolerance);
  // Side k runs, in its edge's direction, from `from` to `to`; its use in the loop is `use`.
  struct Side {
    int from, to, use;
  };
  const Side sides[4] = {{0, 1, 1}, {1, 2, 1}, {3, 2, -1}, {0, 3, -1}};
  // A side shrunk to a point (a pole, an apex) gets no edge: its two corners are one vertex,
  // which the loop passes without an edge.
  bool shrunk[4] = {};
  int same[4] = {0, 1, 2, 3};
  auto root = [&](int c) {
    while (same[c] != c) c = same[c];
    return c;
  };
  auto join = [&](int a, int b) {
    a = root(a);
    b = root(b);
    if (a != b) same[std::max(a, b)] = std::min(a, b);
  };
  for (int k = 0; k < 4; ++k) {
    const Side& s = sides[k];
    shrunk[k] = SameSide(_surface, corner[s.from], corner[s.from], corner[s.from], corner[s.to], tolerance) &&
                _surface->IsDegenerateBetween(corner[s.from], corner[s.to]);
    if (shrunk[k]) join(s.from, s.to);
  }
  // Two opposite points are no seam.
  closedU = closedU && !shrunk[1];
  closedV = closedV && !shrunk[0];
  if (closedU) {
    join(0, 1);
    join(3, 2);
  }
  if (closedV) {
    join(0, 3);
    join(1, 2);
  }

  KelBody* body = KelBody::Create(factory);
  SetResult(body);
  // Corner vertices, shared where the box closes on itself or a side shrinks to a point.
  KelVertex* vertex[4] = {};
  auto cornerVertex = [&](int c) {
    const int k = root(c);
    if (!vertex[k]) {
      vertex[k] = body->CreateVertex();
      vertex[k]->SetPoint(factory->CreateMacroPoint(), 1);
    }
    return vertex[k];
  };
  KelFace* face = body->CreateFace();
  face->SetSurface(_surface, 1);
  KelLoop* loop = body->CreateLoop(1);
  face->AddDomain(loop, 10);
  KelEdge* edges[4] = {};
  for (int k = 0; k < 4; ++k) {
    const Side& s = sides[k];
    if (shrunk[k]) continue;
    KelPLine* line = factory->CreatePLine(_surface, corner[s.from], corner[s.to]);
    // The left side of a box closed in U is the right side's edge again, the top side of a
    // box closed in V the bottom side's.
    KelEdge* edge = (closedU && k == 3) ? edges[1] : (closedV && k == 2) ? edges[0] : nullptr;
    if (!edge) {
      KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(line);
      edge = body->CreateEdge();
      edge->SetCurve(curve, 1);
      for (int end = 0; end < 2; ++end) {
        const int side = end == 0 ? KelEdge::StartSide : KelEdge::EndSide;
        KelVertex* v = cornerVertex(end == 0 ? s.from : s.to);
        KelPointOnEdgeCurve* point =
            factory->CreatePointOnEdgeCurve(curve, end == 0 ? curve->GetStartParam() : curve->GetEndParam());
        v->GetMacroPoint()->AddPoint(point);
        edge->SetVertex(v, side);
        v->SetPointOnEdgeCurve(edge, point, side);
      }
    }
    edges[k] = edge;
    face->AddBoundingCell(edge, s.use, loop);
    edge->AddPCurve(face, line, s.use);
  }
  _shell = body->CreateShell(3);
  _shell->AddFace(face, 1);
  body->AddDomain(_shell, 3);
  return 0;
}

KelTopSkinOperator* KelCreateTopSkin(KelGeoFactory* factory, const KelTopData* topData, KelSurface* surface,
                                     const KelSurLimits* limits) {
  return new KelTopSkinOperator(factory, topData, surface, limits);
}
