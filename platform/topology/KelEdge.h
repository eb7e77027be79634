#pragma once
#include <vector>

#include "KelCell.h"

class KelFace;
class KelVertex;

// An edge: a cell of dimension 1 bounded by two vertices, +1 its start and -1 its end (the
// same vertex twice for a closed edge).
//
// Orientation in a loop (KelLoop): +1 when the loop runs along the edge's curve, from its
// start vertex to its end vertex; -1 against it. On export an edge used +1 becomes a FORWARD
// TopoDS_Edge in its wire, one used -1 a REVERSED one.
//
// Sharpness: the host keeps, per pair of faces bounded by the edge, the two 16-bit values
// that the module's sharpness evaluation gives (sharp 1 or smooth 2, and the convexity).
class KelEdge : public KelCell {
  KEL_DECLARE_CLASS(KelEdge)
 public:
  enum : unsigned int { TypeCode = 0x8011005 };
  enum { StartSide = 1, EndSide = -1 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 1; }

  // side +1 start, -1 end; anything else is a broken invariant. Replaces the vertex that was
  // there; a null vertex unbinds that end.
  void SetVertex(KelVertex* vertex, int side);
  KelVertex* GetVertex(int side) const;
  void GetBoundingCells(KelListPtrKelCell& cells) const override;
  // The vertices where a use of the edge with the orientation starts and ends.
  KelVertex* GetOrientedStart(int orientation) const { return GetVertex(orientation > 0 ? StartSide : EndSide); }
  KelVertex* GetOrientedEnd(int orientation) const { return GetVertex(orientation > 0 ? EndSide : StartSide); }
  // The edges of the domain (a loop or a wire), taken with their orientations, chain: each
  // one ends where the next starts and, when closed is asked, the last ends where the first
  // starts. An empty domain does not chain.
  static bool AreChained(const KelDomain* domain, bool closed);

  // The faces whose loops use the edge, each once, in the order of the uses.
  void GetFaces(KelListPtrKelFace& faces) const;

  void SetSharpness(const KelFace* face1, const KelFace* face2, short sharpness1, short sharpness2);
  // False when none was set for the pair (in either order).
  bool GetSharpness(const KelFace* face1, const KelFace* face2, short& sharpness1, short& sharpness2) const;

 protected:
  ~KelEdge() override;

 private:
  friend class KelBody;
  KelEdge() = default;
  KelVertex* _vertices[2] = {nullptr, nullptr};  // start, end; one reference each
  struct Sharpness {
    const KelFace* face1;  // identity only
    const KelFace* face2;
    short sharpness1, sharpness2;
  };
  std::vector<Sharpness> _sharpness;
};
