/*
 * Walks the oriented edges of a loop and answers geometric questions about it in the parameter
 * plane of its face. GetUsePCurve finds the p-curve of one edge use and the way it is run;
 * MeasurePassage builds on it to compare the end of one use with the start of the next.
 * IsPolePassage, GetSignedArea and Encloses rest on these two. The loop must belong to a face for
 * any of them to find a p-curve.
 */
#include "KelLoop.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelMathVector.h"
#include "KelPCurve.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelLoop, KelDomain)

KelLoop::~KelLoop() = default;

void KelLoop::AddEdge(KelEdge* edge, int orientation) { AddCell(edge, orientation); }

KelEdge* KelLoop::GetEdge(int position, int* orientation) const {
  return static_cast<KelEdge*>(GetCell(position, orientation));
}

KelFace* KelLoop::GetFace() const {
  for (int i = 1; i <= GetNbOwners(); ++i)
    if (GetOwner(i)->IsATypeOf(KelFace::TypeCode)) return static_cast<KelFace*>(GetOwner(i));
  return nullptr;
}

// Reverses both the order of the edges and their orientations, so that the loop still chains: a+,
// b+, c- becomes c+, b-, a-.
void KelLoop::Invert() {
  std::vector<std::pair<KelEdge*, int>> uses;
  for (int i = GetNbEdges(); i >= 1; --i) {
    int orientation = 0;
    KelEdge* edge = GetEdge(i, &orientation);
    // The loop may hold the last use of the edge, so a reference keeps it alive between its
    // removal and its return.
    edge->AddRef();
    uses.emplace_back(edge, -orientation);
  }
  while (GetNbCells()) RemoveCell(GetCell(GetNbCells()));
  for (auto& u : uses) {
    AddEdge(u.first, u.second);
    u.first->Release();
  }
}

int KelLoop::Done() const { return KelEdge::AreChained(this, true) ? 1 : 0; }

const KelPCurve* KelLoop::GetUsePCurve(int position, int& sense) const {
  sense = 0;
  const KelFace* face = GetFace();
  int orientation = 0;
  const KelEdge* edge = GetEdge(position, &orientation);
  if (!face) return nullptr;
  // The p-curve for this orientation comes first, as one edge can be used both ways on a face;
  // failing that, the edge's p-curve on the face is taken without regard to orientation.
  const KelPCurve* pcurve = edge->GetPCurve(face, orientation);
  if (!pcurve) pcurve = edge->GetPCurve(face);
  // Both signs count: an edge used with -1 whose p-curve has sense -1 is run from the p-curve's
  // start to its end. A sense of 0 tells callers there is nothing to follow.
  if (pcurve) sense = orientation * edge->GetPCurveSense(pcurve);
  return pcurve;
}

bool KelLoop::MeasurePassage(int position, KelSurParam& end, KelSurParam& start, double& covered) const {
  const int n = GetNbEdges();
  const KelFace* face = GetFace();
  if (!face || !face->GetSurface() || position < 1 || position > n) return false;
  int s1 = 0, s2 = 0, orientation = 0;
  const KelPCurve* p1 = GetUsePCurve(position, s1);
  // The last edge passes to the first, so a loop of one edge is measured against itself.
  const KelPCurve* p2 = GetUsePCurve(position == n ? 1 : position + 1, s2);
  if (!s1 || !s2) return false;
  end = p1->EvalSurParam(s1 > 0 ? p1->GetEndParam() : p1->GetStartParam());
  start = p2->EvalSurParam(s2 > 0 ? p2->GetStartParam() : p2->GetEndParam());
  const KelVertex* vertex = GetEdge(position, &orientation)->GetOrientedEnd(orientation);
  KelMathVector du, dv;
  face->GetSurface()->EvalFirstDerivatives(end, du, dv);
  // Turns a distance in space into one in parameters. With derivative lengths 10 and 1 and a
  // tolerance of 0.01, the gap covered is 0.001; taking the larger length gives the stricter
  // limit, and the floor prevents a division by zero.
  const double speed = std::max({du.Norm(), dv.Norm(), 1e-12});
  // The vertex covers as much as the export gives it: no less than the edges it bounds, so
  // that a p-curve that keeps to its edge curve within the curve's gap ends within it too.
  double tolerance = vertex ? vertex->GetTolerance() : KelCell::ResolutionOf(face);
  if (vertex)
    for (int i = 1; i <= vertex->GetNbEdges(); ++i)
      if (const KelEdgeCurve* curve = vertex->GetEdge(i)->GetCurve()) tolerance = std::max(tolerance, curve->GetMaxGap());
  covered = tolerance / speed;
  return true;
}

bool KelLoop::IsPolePassage(int position) const {
  KelSurParam end, start;
  double covered = 0;
  if (!MeasurePassage(position, end, start, covered)) return false;
  // A gap that the vertex already covers is an ordinary joint, even when it lies at a pole.
  if (std::sqrt(end.SquareDistanceTo(start)) <= covered) return false;
  return GetFace()->GetSurface()->IsDegenerateBetween(end, start);
}

double KelLoop::GetSignedArea() const {
  // Half the integral of u dv - v du along each p-curve, by Gauss-Legendre on 8 sub-intervals.
  static const double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
  // Each node is used with both signs, which makes 8 points a piece and 64 evaluations for each
  // p-curve.
  static const double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
  const int pieces = 8;
  double area = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    int sense = 0;
    const KelPCurve* pcurve = GetUsePCurve(i, sense);
    if (!pcurve || !sense) return 0;
    const double a = pcurve->GetStartParam().GetParam(), b = pcurve->GetEndParam().GetParam();
    double integral = 0;
    for (int k = 0; k < pieces; ++k) {
      const double lo = a + (b - a) * k / pieces, hi = a + (b - a) * (k + 1) / pieces;
      const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
      for (int n = 0; n < 4; ++n)
        for (int s = -1; s <= 1; s += 2) {
          KelMathPoint2D p;
          KelMathVector2D d;
          pcurve->Eval2D(KelCrvParam(mid + s * half * kNodes[n]), &p, &d);
          integral += kWeights[n] * half * (p.x * d.y - p.y * d.x);
        }
    }
    // The integral runs from the p-curve's start to its end, so the sense turns it to the way of
    // the loop. Counterclockwise loops come out positive.
    area += sense * integral / 2;
    KelSurParam end, start;
    double covered = 0;
    if (MeasurePassage(i, end, start, covered))
      area += (end.GetParamU() * start.GetParamV() - end.GetParamV() * start.GetParamU()) / 2;
  }
  return area;
}

// Turns the boundary into a polygon and counts its crossings with the ray from the point towards
// growing u; an odd count means inside. A missing p-curve answers false.
bool KelLoop::Encloses(const KelSurParam& point) const {
  // Points enough a p-curve to follow a helix or a bay of the boundary within a small part of
  // its span.
  const int samples = 64;
  std::vector<KelSurParam> polygon;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    int sense = 0;
    const KelPCurve* pcurve = GetUsePCurve(i, sense);
    if (!pcurve || !sense) return false;
    const KelCrvParam from = sense > 0 ? pcurve->GetStartParam() : pcurve->GetEndParam();
    const KelCrvParam to = sense > 0 ? pcurve->GetEndParam() : pcurve->GetStartParam();
    for (int k = 0; k <= samples; ++k) {
      KelCrvParam t;
      t.SetParam(double(k) / samples, from, to);
      polygon.push_back(pcurve->EvalSurParam(t));
    }
  }
  const double u = point.GetParamU(), v = point.GetParamV();
  bool inside = false;
  for (size_t k = 0; k < polygon.size(); ++k) {
    const KelSurParam& a = polygon[k];
    const KelSurParam& b = polygon[(k + 1) % polygon.size()];
    const double va = a.GetParamV(), vb = b.GetParamV();
    // Counting an end at exactly v on one side only makes a corner on the ray count correctly. It
    // also skips segments of constant v, so the division below never meets a zero.
    if ((va > v) == (vb > v)) continue;
    // For a segment from (0, 0) to (4, 2) and v = 1 the crossing is at u = 2: it counts for a
    // point at u = 1 and not for one at u = 3.
    const double at = a.GetParamU() + (v - va) / (vb - va) * (b.GetParamU() - a.GetParamU());
    if (at > u) inside = !inside;
  }
  return inside;
}
