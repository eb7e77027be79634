#pragma once
#include <memory>
#include <vector>

#include "KelGeoFactory.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelSurLimits.h"
#include "KelVertex.h"

// One M face whose loop runs one M edge forwards along the polyline of the points on the
// plane z = 0, one v-edge per segment chained along the edge, and one virtual face on the
// unit square [0,1]x[0,1] of that plane with one contour, empty until filled.
struct KelM2TuvContourBench {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelSurLimits limits{0, 1, 0, 1};
  KelM2TuvPatch unit{b.engine, b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr};
  unsigned char full = 0;
  KelM2TuvVFace* vface = new KelM2TuvVFace(b.engine, face, &unit, 1, full);
  KelM2TuvEdge* edge;
  KelM2TuvVContour* contour = new KelM2TuvVContour(vface, nullptr);

  explicit KelM2TuvContourBench(const std::vector<KelSurParam>& points) : edge(b.Edge(points)) {
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
  }
  ~KelM2TuvContourBench() { delete vface; }
  KelM2TuvContourBench(const KelM2TuvContourBench&) = delete;
  KelM2TuvContourBench& operator=(const KelM2TuvContourBench&) = delete;

  KelM2TuvVEdge* V(int position) const { return KelM2TuvVEdgeBench::VEdge(edge, position); }
  int Size() const { return edge->GetVEdgesSize(); }
  void Fill() {
    for (int i = 1; i <= Size(); ++i) contour->InsertVEdge(V(i), 0);
  }
  // V(i) runs from the cube's vertex i - 1 to its vertex i, the last one back to vertex 0.
  void ChainVertices() {
    for (int i = 1; i <= Size(); ++i) {
      V(i)->AssignV0(b.bench.cube.vertices[i - 1]);
      V(i)->AssignV1(b.bench.cube.vertices[i % Size()]);
    }
  }
  // A border v-edge along the segment, without M edge; a couple that takes it keeps this
  // reference.
  KelM2TuvVEdge* BorderVEdge(const KelSurParam& a, const KelSurParam& b0) {
    return new KelM2TuvVEdge(b.engine, b.Line(a, b0), 1, nullptr);
  }
  // The contour's border, cut down from the four couples round the patch to the first count.
  KelM2TuvBorder* Border(int count) {
    KelM2TuvBorder* border = contour->MakeBorder();
    while (border->GetCount() > count) border->RemoveCouple(border->GetCount() - 1);
    return border;
  }
};
