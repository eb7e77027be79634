#pragma once
#include "KelMMMObject.h"

class KelMMMPCurve;
class KelMMMEdgeCurve;
class KelMMMVertex;

// An M edge: its p-curves (one per face that uses it) and edge curves, each with its
// orientation in the edge, its two vertices and its sharpness.
class KelMMMEdge : public KelMMMObject {
 public:
  KelMMMEdge(KelMMMEngine* engine, std::uint64_t key);

  bool AddPCurve(KelMMMPCurve* pcurve, int orientation);
  bool AddEdgeCurve(KelMMMEdgeCurve* edgeCurve, int orientation);
  bool SetVertices(KelMMMVertex* startVertex, KelMMMVertex* endVertex);
  // end tells which end of the edge the vertex with its tolerance stands at.
  bool SetTolerancedVertex(KelMMMVertex* vertex, short end);
  bool SetSharpness(short sharpness1, short sharpness2);
  bool GetPCurves(KelMMMObjects& pcurves) const;
};
