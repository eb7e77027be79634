#pragma once
#include <vector>

#include "KelDomain.h"

class KelEdge;
class KelVertex;

// A wire: a loose domain of a body made of edges, each with its orientation along the wire
// (+1 the wire runs along the edge's curve), outside any face. A wire may also hold lone
// vertices (the points of a diagnosis body). On export it becomes a TopoDS_Wire of the edges'
// 3D curves, and each lone vertex a TopoDS_Vertex.
class KelWire : public KelDomain {
  KEL_DECLARE_CLASS(KelWire)
 public:
  enum : unsigned int { TypeCode = 0x8024005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 1; }

  void AddEdge(KelEdge* edge, int orientation);
  int GetNbEdges() const { return GetNbCells(); }
  KelEdge* GetEdge(int position, int* orientation = nullptr) const;
  // The oriented edges chain and the last one ends where the first starts.
  bool IsClosed() const;
  // Lone vertices; the wire holds a reference on each.
  void AddVertex(KelVertex* vertex);
  int GetNbVertices() const { return static_cast<int>(_vertices.size()); }
  KelVertex* GetVertex(int position) const;

 protected:
  ~KelWire() override;

 private:
  friend class KelBody;
  KelWire() : KelDomain(LooseLocation) {}
  std::vector<KelVertex*> _vertices;  // one reference each
};
