#pragma once
#include <utility>
#include <vector>

#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelVertex.h"

// An object whose migration does nothing: a transfer of it gives the engine its working body
// and its table of degenerate contour statuses, as the first transfer of a model does.
class KelM2TuvIdleObject : public KelM2TuvMigrObject {
 public:
  explicit KelM2TuvIdleObject(KelM2TuvEngine* engine) : KelM2TuvMigrObject(engine, nullptr, KelM2TuvTypeMBO, 0) {}
  void Migrate(KelBody*) override {}
};

// The v-edge bench after one idle transfer, with host cells made by hand in the engine's
// working body on the plane z = 0 (surface parameters are x and y): lone v-edges (without M
// edge) of straight p-lines with their host vertices and edges, and host faces whose loops
// run along them.
struct KelM2TuvHostCellsBench : KelM2TuvVEdgeBench {
  KelBody* working = nullptr;
  std::vector<KelM2TuvVEdge*> lone;

  KelM2TuvHostCellsBench() {
    KelM2TuvIdleObject idle(engine);
    engine->MakeTransfer(&idle);
    working = engine->GetWorkingBody();
  }
  ~KelM2TuvHostCellsBench() {
    for (KelM2TuvVEdge* vedge : lone) vedge->Release();
  }

  KelVertex* Vertex(double x, double y) {
    KelVertex* vertex = working->CreateVertex();
    vertex->SetPoint(factory->CreateCartesianPoint({x, y, 0}), 1);
    return vertex;
  }
  // A lone v-edge from a to b on the plane with the vertices given; with make, its host edge.
  KelM2TuvVEdge* Side(const KelSurParam& a, const KelSurParam& b, KelVertex* va, KelVertex* vb, bool make = true) {
    auto* vedge = new KelM2TuvVEdge(engine, Line(a, b), 1, nullptr);
    lone.push_back(vedge);
    vedge->AssignV0(va);
    vedge->AssignV1(vb);
    if (make) vedge->MakeEdge();
    return vedge;
  }
  // The p-line of the v-edge's edge curve.
  static KelPCurve* PLineOf(KelM2TuvVEdge* vedge) { return static_cast<KelPCurve*>(vedge->GetEdgeCurve()->GetCurve(1)); }
  // A loop of the face along the v-edges' host edges, each used with its orientation.
  void AddLoop(KelFace* face, const std::vector<std::pair<KelM2TuvVEdge*, int>>& uses, int location) {
    KelLoop* loop = working->CreateLoop(location);
    face->AddDomain(loop, 10);
    for (const auto& use : uses) {
      face->AddBoundingCell(use.first->GetEdge(), use.second, loop);
      use.first->GetEdge()->AddPCurve(face, PLineOf(use.first), use.second);
    }
  }
  KelFace* HostFace(const std::vector<std::pair<KelM2TuvVEdge*, int>>& outer) {
    KelFace* face = working->CreateFace();
    face->SetSurface(plane, 1);
    AddLoop(face, outer, 1);
    return face;
  }
  // The faces in one loose shell of the working body, for the export.
  KelShell* Shell(const std::vector<KelFace*>& faces) {
    KelShell* shell = working->CreateShell(3);
    for (KelFace* face : faces) shell->AddFace(face, 1);
    working->AddDomain(shell, 3);
    return shell;
  }
};
