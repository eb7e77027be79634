#include "KelLoop.h"

#include <utility>
#include <vector>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelPCurve.h"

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

void KelLoop::Invert() {
  std::vector<std::pair<KelEdge*, int>> uses;
  for (int i = GetNbEdges(); i >= 1; --i) {
    int orientation = 0;
    KelEdge* edge = GetEdge(i, &orientation);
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
  const KelPCurve* pcurve = edge->GetPCurve(face, orientation);
  if (!pcurve) pcurve = edge->GetPCurve(face);
  if (pcurve) sense = orientation * edge->GetPCurveSense(pcurve);
  return pcurve;
}

double KelLoop::GetSignedArea() const {
  // Half the integral of u dv - v du along each p-curve, by Gauss-Legendre on 8 sub-intervals.
  static const double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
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
    area += sense * integral / 2;
  }
  return area;
}
