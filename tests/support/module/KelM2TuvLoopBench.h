#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVEdge.h"
#include "KelMMMSurface.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelRawCollVal.h"
#include "KelSimCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

// A face on an M surface given as a translator gives it (its grid of pieces through the
// M-model library), converted and given its patches and closure flags as the face's levels 0
// and 1 make them, on the engine of the M cube. Its loops hold M edges of v-edges made as
// the edge level makes them: each v-edge is one straight p-line on one patch, or two on the
// two sides of a seam, and its side records are decided from them.
struct KelM2TuvLoopBench {
  // One p-line of a v-edge: from a to b on patch (i, j).
  struct Line {
    int i, j;
    KelSurParam a, b;
  };
  using VEdgeLines = std::vector<Line>;

  KelGeoFactory* factory = new KelGeoFactory();
  KelCubeModel cube{factory};
  KelM2TuvEngine* engine = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv())->GetEngine();
  KelMMMSurface msurface{cube.engine.get(), 900};
  KelM2TuvSurface surface{engine, &msurface, 900};
  KelM2TuvFace face{engine, nullptr, 800};
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;

  using Pieces = std::vector<KelSurface*> (*)(KelGeoFactory*);

  KelM2TuvLoopBench(Pieces pieces, int nu, int nv, short orientation = 1) {
    KelListPtrKelSurface list;
    for (KelSurface* piece : pieces(factory)) list.Append(piece);
    msurface.SetSurfaces(list, nu, nv);
    if (orientation < 0) msurface.SetOrientation(orientation);
    face.SetSurface(&surface, 1);
    face.L0MakeC2Surface();
    face.L1MakePatch();
  }
  ~KelM2TuvLoopBench() {
    edges.clear();
    loops.clear();
    factory->Release();
  }
  KelM2TuvLoopBench(const KelM2TuvLoopBench&) = delete;
  KelM2TuvLoopBench& operator=(const KelM2TuvLoopBench&) = delete;

  // The plane z = 0 over [0, 1]^2, one patch.
  static std::vector<KelSurface*> Plane(KelGeoFactory* f) {
    const KelSurLimits limits(0, 1, 0, 1);
    return {f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits)};
  }
  // The band of radius 1 about Z over V in [0, 1], cut at U = pi into two patches: closed in U,
  // its seam at U = 0 (side 3 of patch 0, side 1 of patch 1).
  static std::vector<KelSurface*> Band(KelGeoFactory* f) {
    const KelSurLimits first(0, KelPI, 0, 1), second(KelPI, 2 * KelPI, 0, 1);
    return {f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &first),
            f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &second)};
  }
  // The unit sphere cut at U = pi into two patches: closed in U, its poles on sides 0 and 2.
  static std::vector<KelSurface*> Sphere(KelGeoFactory* f) {
    const KelSurLimits first(0, KelPI, -KelPI / 2, KelPI / 2), second(KelPI, 2 * KelPI, -KelPI / 2, KelPI / 2);
    return {f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &first),
            f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &second)};
  }

  KelM2TuvPatch* Patch(int i, int j) const { return face.GetPatchService()->GetPatchFromCoord(i, j); }

  KelM2TuvLoop* Loop() {
    loops.push_back(std::make_unique<KelM2TuvLoop>(engine, &face, nullptr, 700 + loops.size()));
    face.AddLoop(loops.back().get(), 0);
    return loops.back().get();
  }

  // An M edge of the v-edges, in order.
  KelM2TuvEdge* Edge(const std::vector<VEdgeLines>& vedges) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(engine, nullptr, 600 + edges.size()));
    KelM2TuvEdge* edge = edges.back().get();
    auto* list = new KelM2TuvObjects;
    for (const VEdgeLines& lines : vedges) {
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      for (const Line& line : lines) {
        curves.Append(factory->CreatePLine(Patch(line.i, line.j)->GetSurface(), line.a, line.b));
        orientations.Append(1);
      }
      KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
      list->Append(new KelM2TuvVEdge(engine, curve, 1, edge));
    }
    edge->SetVEdges(list);
    return edge;
  }
  // An M edge of one v-edge per p-line, each inside one patch.
  KelM2TuvEdge* Polyline(const std::vector<Line>& lines) {
    std::vector<VEdgeLines> vedges;
    for (const Line& line : lines) vedges.push_back({line});
    return Edge(vedges);
  }

  // The edge joins the loop with the side; its v-edges are linked to the face (their side
  // records decided from their p-lines, on the seam when they have two) and chained along it.
  void Add(KelM2TuvLoop* loop, KelM2TuvEdge* edge, short side) {
    loop->AddEdge(edge, side);
    int row = 0, column = 0;
    const int n = edge->GetVEdgesSize();
    for (int i = 1; i <= n; ++i) {
      KelM2TuvVEdge* v = VEdge(edge, i);
      KelEdgeCurve* curve = v->GetEdgeCurve();
      const int count = curve->GetNumberOfCurves();
      KelM2TuvPatchSideRecord records[2];
      const KelM2TuvPatchSideRecord* given[2] = {nullptr, nullptr};
      for (int k = 0; k < count && k < 2; ++k) {
        auto* pline = static_cast<KelPLine*>(curve->GetCurve(k + 1));
        KelM2TuvPatch* patch = face.GetPatchService()->GetPatchFromKey(pline->GetSurface(), row, column);
        // The side both ends lie on, as the side decision finds it for a straight p-line.
        const KelM2TuvPatchParam a(patch, pline->GetStartSurParam()), b(patch, pline->GetEndSurParam());
        int side = KelM2TuvPatchPosition::GetCommonSide(a.GetPosition(), b.GetPosition());
        if (side == 5) side = 4;
        v->FillSideRecord(&face, patch, pline, &side, records[k]);
        given[k] = &records[k];
      }
      const unsigned char seam = count == 2 ? 1 : 0;
      v->SetUVData(&face, given, &seam);
    }
    for (int i = 1; i < n; ++i) {
      VEdge(edge, i)->SetChainNext(VEdge(edge, i + 1), &face);
      VEdge(edge, i + 1)->SetChainPrev(VEdge(edge, i), &face);
    }
  }

  static KelM2TuvVEdge* VEdge(const KelM2TuvEdge* edge, int position) {
    return static_cast<KelM2TuvVEdge*>((*edge->GetLVE())[position]);
  }
  static std::vector<int> Sides(const KelM2TuvLoop* loop) {
    std::vector<int> sides;
    for (int i = 1; i <= loop->GetNbEdges(); ++i) sides.push_back(loop->GetMEDside_ind(i));
    return sides;
  }
};
