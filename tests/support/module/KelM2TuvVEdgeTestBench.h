#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvVEdge.h"
#include "KelPLine.h"
#include "KelRawCollVal.h"
#include "KelSimCurve.h"
#include "KelSurface.h"

// The message key of the error the work threw ("" when nothing was thrown); the error is
// flushed.
inline std::string ThrownKey(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  std::string key = error->GetMsgId() ? error->GetMsgId() : "";
  error->Flush();
  return key;
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The engine of a cube bench with M edges of v-edges on the plane z = 0: each v-edge's edge
// curve is one straight p-line, so its length and ends are exact. Faces and loops are the
// bench's; the edges are owned by it and give back their v-edges when they go.
struct KelM2TuvVEdgeBench {
  KelM2TuvCubeBench bench;
  KelM2TuvEngine* engine = bench.engine.get();
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  std::vector<std::unique_ptr<KelM2TuvFace>> faces;
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;

  ~KelM2TuvVEdgeBench() {
    edges.clear();
    loops.clear();
    faces.clear();
  }

  // An edge curve of one p-line from a to b on the plane.
  KelEdgeCurve* Line(const KelSurParam& a, const KelSurParam& b) {
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(factory->CreatePLine(plane, a, b));
    orientations.Append(1);
    return factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
  }

  KelM2TuvFace* Face() {
    faces.push_back(std::make_unique<KelM2TuvFace>(engine, nullptr, 0));
    return faces.back().get();
  }
  // A loop of the face, added to it.
  KelM2TuvLoop* Loop(KelM2TuvFace* face) {
    loops.push_back(std::make_unique<KelM2TuvLoop>(engine, face, nullptr, 0));
    face->AddLoop(loops.back().get(), 0);
    return loops.back().get();
  }
  // An M edge of v-edges along the polyline of the points, in order.
  KelM2TuvEdge* Edge(const std::vector<KelSurParam>& points) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(engine, nullptr, 0));
    KelM2TuvEdge* edge = edges.back().get();
    auto* vedges = new KelM2TuvObjects;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      vedges->Append(new KelM2TuvVEdge(engine, Line(points[i], points[i + 1]), 1, edge));
    edge->SetVEdges(vedges);
    return edge;
  }
  static KelM2TuvVEdge* VEdge(const KelM2TuvEdge* edge, int position) {
    return static_cast<KelM2TuvVEdge*>((*edge->GetLVE())[position]);
  }
  // Links every v-edge of the edge to the face and chains them along the edge.
  static void LinkAlong(KelM2TuvEdge* edge, KelM2TuvFace* face) {
    const int n = edge->GetVEdgesSize();
    for (int i = 1; i <= n; ++i) VEdge(edge, i)->AllocateAChain(face);
    for (int i = 1; i < n; ++i) {
      VEdge(edge, i)->SetChainNext(VEdge(edge, i + 1), face);
      VEdge(edge, i + 1)->SetChainPrev(VEdge(edge, i), face);
    }
  }
};
