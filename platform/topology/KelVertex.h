#pragma once
#include <vector>

#include "KelCell.h"

class KelEdge;

// A vertex: a cell of dimension 0 that bounds edges. It knows each edge it bounds with its
// side on that edge (+1 the edge's start, -1 its end; a closed edge lists its vertex twice).
class KelVertex : public KelCell {
  KEL_DECLARE_CLASS(KelVertex)
 public:
  enum : unsigned int { TypeCode = 0x8010005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 0; }

  // The edges bounded by the vertex, one entry per end, in the order they were bound.
  int GetNbEdges() const { return static_cast<int>(_edges.size()); }
  KelEdge* GetEdge(int position, int* side = nullptr) const;

 protected:
  ~KelVertex() override;

 private:
  friend class KelEdge;
  friend class KelBody;
  KelVertex() = default;
  struct EdgeEnd {
    KelEdge* edge;  // not held: the edge holds the vertex
    int side;
  };
  std::vector<EdgeEnd> _edges;
};
