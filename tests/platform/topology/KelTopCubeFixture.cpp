/*
 * Builds the unit cube from tables, bottom up: vertices with empty macro points, edges with their
 * curves and end points, faces with loops and p-lines, then the volume and lump around the shell.
 * The order matters, since the face loop finds its edges through EdgeBetween and takes back from
 * the vertices the points on edge curve that the edge loop stored there. A row's position in a
 * table is also the index in the matching member array.
 */
#include "KelTopCubeFixture.h"

#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelBasicCurve.h"
#include "KelGeoFactoryProtected.h"
#include "KelMacroPoint.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelShell.h"
#include "KelVertex.h"
#include "KelVolume.h"

const int KelTopCube::kFaceCycles[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

namespace {
// Row i gives the ends of edges[i], lower vertex first. The rows go by direction: the ends differ
// by 1 along x, by 2 along y and by 4 along z.
const int kEdgeEnds[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Plane of each face: origin, U and V directions, and the face's orientation on it.
struct PlaneData {
  KelMathPoint origin;
  KelMathVector u, v;
  int orientation;
};
const PlaneData kPlanes[6] = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -1}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, -1},
    {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, -1}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
};
KelMathPoint Corner(int i) { return {double(i & 1), double(i >> 1 & 1), double(i >> 2 & 1)}; }
// The dot products are the plane's parameters only because u and v are unit and perpendicular.
// Corner 7 on face 3 has d = (1, 0, 1), which gives (1, 1).
KelSurParam OnPlane(const PlaneData& p, const KelMathPoint& x) {
  const KelMathVector d = x - p.origin;
  return {d.x * p.u.x + d.y * p.u.y + d.z * p.u.z, d.x * p.v.x + d.y * p.v.y + d.z * p.v.z};
}
}  // namespace

KelTopCube::KelTopCube() : factory(new KelGeoFactory(1e-3)) {
  body = KelBody::Create(factory);
  KelMacroPoint* points[8];
  for (int i = 0; i < 8; ++i) {
    vertices[i] = body->CreateVertex();
    points[i] = factory->CreateMacroPoint();
    vertices[i]->SetPoint(points[i], 1);
  }
  for (int i = 0; i < 12; ++i) {
    const int a = kEdgeEnds[i][0], b = kEdgeEnds[i][1];
    KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(factory->CreateLine(Corner(a), Corner(b)));
    edges[i] = body->CreateEdge();
    edges[i]->SetCurve(curve, 1);
    edges[i]->SetVertex(vertices[a], KelEdge::StartSide);
    edges[i]->SetVertex(vertices[b], KelEdge::EndSide);
    KelPointOnEdgeCurve* start = factory->CreatePointOnEdgeCurve(curve, curve->GetStartParam());
    KelPointOnEdgeCurve* end = factory->CreatePointOnEdgeCurve(curve, curve->GetEndParam());
    points[a]->AddPoint(start);
    points[b]->AddPoint(end);
    vertices[a]->SetPointOnEdgeCurve(edges[i], start, KelEdge::StartSide);
    vertices[b]->SetPointOnEdgeCurve(edges[i], end, KelEdge::EndSide);
  }
  shell = body->CreateShell(1);
  for (int f = 0; f < 6; ++f) {
    const PlaneData& p = kPlanes[f];
    planes[f] = factory->CreatePlane(p.origin, p.u, p.v);
    faces[f] = body->CreateFace();
    faces[f]->SetSurface(planes[f], p.orientation);
    KelLoop* loop = body->CreateLoop(1);
    faces[f]->AddDomain(loop, 10);
    for (int k = 0; k < 4; ++k) {
      const int a = kFaceCycles[f][k], b = kFaceCycles[f][(k + 1) % 4];
      KelEdge* edge = EdgeBetween(a, b);
      // A step from a higher to a lower vertex uses the edge backwards: face 0's cycle 0, 2, 3, 1
      // gives 1, 1, -1, -1.
      faces[f]->AddBoundingCell(edge, a < b ? 1 : -1, loop);
      const int lo = a < b ? a : b, hi = a < b ? b : a;
      // The p-line follows the edge, not the loop, so it goes from lo to hi even where the loop
      // runs backwards; this keeps its ends matched to the edge's start and end points, with
      // orientation 1.
      KelPLine* line = factory->CreatePLine(planes[f], OnPlane(p, Corner(lo)), OnPlane(p, Corner(hi)));
      KelPointOnEdgeCurve *start = vertices[lo]->GetPointOnEdgeCurve(edge, KelEdge::StartSide),
                          *end = vertices[hi]->GetPointOnEdgeCurve(edge, KelEdge::EndSide);
      edge->AddPCurve(faces[f], line, 1, start, end);
    }
    shell->AddFace(faces[f], 1);
  }
  volume = body->CreateVolume();
  volume->AddDomain(shell, 10);
  KelLump* lump = body->CreateLump();
  lump->AddCell(volume, 1);
  body->AddDomain(lump, 3);
}

KelTopCube::~KelTopCube() { factory->Release(); }

KelEdge* KelTopCube::EdgeBetween(int a, int b) const {
  for (int i = 0; i < 12; ++i)
    if ((kEdgeEnds[i][0] == a && kEdgeEnds[i][1] == b) || (kEdgeEnds[i][0] == b && kEdgeEnds[i][1] == a))
      return edges[i];
  return nullptr;
}
