#pragma once
#include "KelDomain.h"

class KelEdge;

// A wire: a loose domain of a body made of edges, each with its orientation along the wire
// (+1 the wire runs along the edge's curve), outside any face. On export it becomes a
// TopoDS_Wire of the edges' 3D curves.
class KelWire : public KelDomain {
  KEL_DECLARE_CLASS(KelWire)
 public:
  enum : unsigned int { TypeCode = 0x8024005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 1; }

  void AddEdge(KelEdge* edge, int orientation);
  int GetNbEdges() const { return GetNbCells(); }
  KelEdge* GetEdge(int position, int* orientation = nullptr) const;
  // The last edge's oriented end is the first edge's oriented start.
  bool IsClosed() const;

 protected:
  ~KelWire() override;

 private:
  friend class KelBody;
  KelWire() : KelDomain(LooseLocation) {}
};
