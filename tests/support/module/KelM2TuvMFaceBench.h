#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelMMMEdge.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelMMMVertex.h"
#include "KelPCurve.h"
#include "KelSurface.h"

// One M face made through the M-model library on a host surface of the bench's factory,
// with loops of edges each drawn by one host p-curve on that surface; each edge ends on
// vertices at the 3D ends of its p-curve (one vertex per distinct point). The face runs its
// levels by itself, as the shell's level loop runs them.
struct KelM2TuvMFaceBench {
  KelGeoFactory* factory = new KelGeoFactory();
  std::unique_ptr<KelMMMEngine> engine{new KelMMMEngine(factory, 1.0e-3, 1.0e-2)};
  KelSurface* host = nullptr;
  std::unique_ptr<KelMMMSurface> surface;
  std::unique_ptr<KelMMMFace> mface;
  std::vector<std::unique_ptr<KelMMMPCurve>> pcurves;
  std::vector<std::unique_ptr<KelMMMLoop>> loops;
  std::vector<std::unique_ptr<KelMMMEdge>> edges;
  std::vector<std::unique_ptr<KelMMMVertex>> vertices;
  std::uint64_t key = 1000;

  KelM2TuvMFaceBench() = default;
  ~KelM2TuvMFaceBench() {
    pcurves.clear();
    surface.reset();
    mface.reset();
    loops.clear();
    edges.clear();
    vertices.clear();
    engine.reset();
    factory->Release();
  }
  KelM2TuvMFaceBench(const KelM2TuvMFaceBench&) = delete;
  KelM2TuvMFaceBench& operator=(const KelM2TuvMFaceBench&) = delete;

  // The face on the surface; to be called once, before the loops.
  void SetSurface(KelSurface* s) {
    host = s;
    surface = std::make_unique<KelMMMSurface>(engine.get(), key++);
    surface->SetSurface(s);
    mface = std::make_unique<KelMMMFace>(engine.get(), key++);
    EXPECT_TRUE(mface->SetSurface(surface.get(), 1));
  }
  // The face on a grid of nu x nv pieces instead, the first piece standing as the host.
  void SetSurfaces(const KelListPtrKelSurface& pieces, int nu, int nv) {
    host = pieces[1];
    surface = std::make_unique<KelMMMSurface>(engine.get(), key++);
    surface->SetSurfaces(pieces, nu, nv);
    mface = std::make_unique<KelMMMFace>(engine.get(), key++);
    EXPECT_TRUE(mface->SetSurface(surface.get(), 1));
  }
  KelMMMVertex* VertexAt(const KelMathPoint& p) {
    for (auto& v : vertices)
      if (v->GetM2Tuv() && Point(v.get()).SquareDistanceTo(p) < 1e-12) return v.get();
    vertices.push_back(std::make_unique<KelMMMVertex>(engine.get(), key++));
    EXPECT_TRUE(vertices.back()->SetPoint(p));
    points.push_back(p);
    return vertices.back().get();
  }
  KelMathPoint Point(KelMMMVertex* v) const {
    for (size_t k = 0; k < vertices.size(); ++k)
      if (vertices[k].get() == v) return points[k];
    return {};
  }
  // An edge of one p-curve, forward in its loop unless told.
  KelMMMEdge* Edge(KelPCurve* pcurve) {
    KelMathPoint a, b;
    pcurve->GetStartPoint(a);
    pcurve->GetEndPoint(b);
    edges.push_back(std::make_unique<KelMMMEdge>(engine.get(), key++));
    KelMMMEdge* edge = edges.back().get();
    KelMMMVertex* va = VertexAt(a);
    EXPECT_TRUE(edge->SetVertices(va, VertexAt(b)));
    pcurves.push_back(std::make_unique<KelMMMPCurve>(engine.get(), key++));
    pcurves.back()->AddPCurve(pcurve);
    EXPECT_TRUE(edge->AddPCurve(pcurves.back().get(), 1));
    return edge;
  }
  // An edge of one M p-curve made of several host p-curves, end to end.
  KelMMMEdge* Edge(const std::vector<KelPCurve*>& pieces) {
    KelMathPoint a, b;
    pieces.front()->GetStartPoint(a);
    pieces.back()->GetEndPoint(b);
    edges.push_back(std::make_unique<KelMMMEdge>(engine.get(), key++));
    KelMMMEdge* edge = edges.back().get();
    KelMMMVertex* va = VertexAt(a);
    EXPECT_TRUE(edge->SetVertices(va, VertexAt(b)));
    pcurves.push_back(std::make_unique<KelMMMPCurve>(engine.get(), key++));
    for (KelPCurve* piece : pieces) pcurves.back()->AddPCurve(piece);
    EXPECT_TRUE(edge->AddPCurve(pcurves.back().get(), 1));
    return edge;
  }
  // A loop of the edges with their orientations, added to the face.
  KelMMMLoop* Loop(const std::vector<std::pair<KelMMMEdge*, short>>& uses) {
    loops.push_back(std::make_unique<KelMMMLoop>(engine.get(), mface.get(), key++));
    for (const auto& use : uses) EXPECT_TRUE(loops.back()->AddEdge(use.first, use.second));
    EXPECT_TRUE(mface->AddLoop(loops.back().get()));
    return loops.back().get();
  }
  KelMMMLoop* Loop(const std::vector<KelPCurve*>& forward) {
    std::vector<std::pair<KelMMMEdge*, short>> uses;
    for (KelPCurve* p : forward) uses.push_back({Edge(p), 1});
    return Loop(uses);
  }

  KelM2TuvFace* Face() const { return dynamic_cast<KelM2TuvFace*>(mface->GetM2Tuv()); }
  KelM2TuvLoop* LoopOf(int k) const { return Face()->GetLoop(k); }
  KelM2TuvEngine* Engine() const { return Face()->GetEngine(); }

  // Runs the face's levels first to last; the key of the first error, with its level, empty
  // when none. The error's text is kept.
  std::string Run(int first, int last) {
    for (int level = first; level <= last; ++level) {
      KelError* error = GevTkCompatCtx([&] { Face()->Make(level, nullptr, nullptr); });
      if (!error) continue;
      std::string key = error->GetMsgId() ? error->GetMsgId() : "?";
      text = error->GetText() ? error->GetText() : "";
      error->Flush();
      return key + " at level " + std::to_string(level);
    }
    return "";
  }
  std::string text;

 private:
  std::vector<KelMathPoint> points;
};
