#pragma once
#include <vector>

#include "KelCell.h"

class KelEdge;
class KelMacroPoint;
class KelPoint;
class KelPointOnEdgeCurve;
class KelMathPoint;

// A vertex: a cell of dimension 0 that bounds edges. It knows each edge it bounds with its
// side on that edge (+1 the edge's start, -1 its end; a closed edge lists its vertex twice)
// and, for each such end, the point on the edge's edge curve where the edge ends there.
//
// Its point is a macro point, gathering the points on edge curve of the edges that meet
// there: the vertex stands at their barycentre, and their spread (the largest distance
// between two of them) is its tolerance, never below the factory's resolution. A lone vertex
// (bounding no edge) may stand on a point of any kind.
class KelVertex : public KelCell {
  KEL_DECLARE_CLASS(KelVertex)
 public:
  enum : unsigned int { TypeCode = 0x8010005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 0; }

  // The edges bounded by the vertex, one entry per end, in the order they were bound.
  int GetNbEdges() const { return static_cast<int>(_edges.size()); }
  KelEdge* GetEdge(int position, int* side = nullptr) const;

  // The vertex holds a reference on its point and replaces the one it had. mode is the
  // host's and is not looked at (the module passes 1).
  void SetPoint(KelPoint* point, int mode = 1);
  KelPoint* GetPoint() const { return _point; }
  // The point when it is a macro point, else null.
  KelMacroPoint* GetMacroPoint() const;
  // The end of the edge on the side must be bound to this vertex (a broken invariant
  // otherwise); the vertex holds a reference on the point.
  void SetPointOnEdgeCurve(const KelEdge* edge, KelPointOnEdgeCurve* point, int side);
  KelPointOnEdgeCurve* GetPointOnEdgeCurve(const KelEdge* edge, int side) const;
  // Where the vertex stands; false without point, or on a macro point without points.
  bool GetCoord(KelMathPoint& point) const;
  // The spread of its points, never below the factory's resolution nor below the floor set
  // here: a vertex taken from a kernel shape keeps the tolerance it had there.
  double GetTolerance() const;
  void SetTolerance(double floor) { _toleranceFloor = floor; }

  // The hidden-seam mark (KelTopHiddenSeamCellDecorator): the vertex ends a hidden seam, or
  // lies between two edges made from one face of the caller, and continues edge1 into edge2.
  void SetHiddenSeam(const KelEdge* edge1, const KelEdge* edge2);
  bool IsHiddenSeam() const { return _hiddenSeam; }

 protected:
  ~KelVertex() override;

 private:
  friend class KelEdge;
  friend class KelBody;
  KelVertex() = default;
  struct EdgeEnd {
    KelEdge* edge;  // not held: the edge holds the vertex
    int side;
    KelPointOnEdgeCurve* point;  // one reference, or null
  };
  std::vector<EdgeEnd> _edges;
  KelPoint* _point = nullptr;  // one reference
  double _toleranceFloor = 0;
  bool _hiddenSeam = false;
  const KelEdge* _hiddenSeamEdges[2] = {nullptr, nullptr};  // identity only
};
