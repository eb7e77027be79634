#pragma once
#include <vector>

#include "KelCell.h"

class KelCrvParam;
class KelEdgeCurve;
class KelFace;
class KelPCurve;
class KelPointOnEdgeCurve;
class KelVertex;

// An edge: a cell of dimension 1 bounded by two vertices, +1 its start and -1 its end (the
// same vertex twice for a closed edge).
//
// Orientation in a loop (KelLoop): +1 when the loop runs along the edge's curve, from its
// start vertex to its end vertex; -1 against it. On export an edge used +1 becomes a FORWARD
// TopoDS_Edge in its wire, one used -1 a REVERSED one.
//
// Curve: an edge curve with the edge's orientation against it (+1 the edge runs along the
// edge curve from its start vertex to its end vertex). The part of the edge curve the edge
// spans lies between the points on edge curve that its vertices keep for it (KelVertex), or
// is the edge curve's current limits when they keep none.
//
// P-curves: for each face whose loops use the edge, the p-curve of the edge on the face's
// surface, with the orientation of the use it serves (+1 the loop runs along the edge) and the
// points on edge curve between which it runs. An edge used twice by one face (a seam of a
// closed surface) has two p-curves on that face, one per use; when the face uses the edge
// once, its one p-curve serves that use whatever orientation it was recorded with. A p-curve
// may run either way along the edge: its direction is read from the geometry.
//
// Sharpness: the host keeps, per pair of faces bounded by the edge, the two 16-bit values
// that the module's sharpness evaluation gives (sharp 1 or smooth 2, and the convexity).
class KelEdge : public KelCell {
  KEL_DECLARE_CLASS(KelEdge)
 public:
  enum : unsigned int { TypeCode = KelEdgeTypeCode };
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

  // The edge stays at its vertex (a pole of a sphere): both its ends on one vertex, and its
  // edge curve, made of curves drawn on surfaces only, within the vertex's tolerance and its
  // own all along its span. A shell is closed across it with one use.
  bool IsDegenerated() const;

  // The faces whose loops use the edge, each once, in the order of the uses.
  void GetFaces(KelListPtrKelFace& faces) const;

  // The edge holds a reference on its curve and replaces the one it had.
  void SetCurve(KelEdgeCurve* curve, int orientation);
  KelEdgeCurve* GetCurve() const { return _curve; }
  int GetCurveOrientation() const { return _curveOrientation; }

  // The edge's span on its edge curve: the parameters of its start and end vertices' points
  // on edge curve, or the edge curve's limits taken in the edge's orientation. False without
  // curve.
  bool GetSpan(KelCrvParam& start, KelCrvParam& end) const;
  // +1 when the p-curve runs from the edge's start to its end, -1 the other way: read from
  // the edge curve when the p-curve is one of its members, else from the geometry (ends, or
  // tangents at the start for a closed edge). 0 when it cannot be told.
  int GetPCurveSense(const KelPCurve* pcurve) const;

  // Records the p-curve of the edge on the face for the use of the given orientation,
  // replacing the one that use had; the edge holds references on the p-curve and points.
  void AddPCurve(KelFace* face, KelPCurve* pcurve, int orientation, KelPointOnEdgeCurve* start = nullptr,
                 KelPointOnEdgeCurve* end = nullptr);
  int GetNbPCurves() const { return static_cast<int>(_pcurves.size()); }
  KelPCurve* GetPCurve(int position, KelFace** face = nullptr, int* orientation = nullptr) const;
  // The p-curve on the face for the use of the orientation (0: the first on the face), or null.
  KelPCurve* GetPCurve(const KelFace* face, int orientation = 0) const;
  void GetPCurvePoints(int position, KelPointOnEdgeCurve*& start, KelPointOnEdgeCurve*& end) const;
  // Forgets every p-curve of the edge on the face.
  void RemovePCurves(KelFace* face);

  // The hidden-seam mark (KelTopHiddenSeamCellDecorator): the edge lies along the seam of the
  // surface between the two faces, which came from one face of the caller.
  void SetHiddenSeam(const KelFace* face1, const KelFace* face2);
  bool IsHiddenSeam() const { return _hiddenSeam; }

  void SetSharpness(const KelFace* face1, const KelFace* face2, short sharpness1, short sharpness2);
  // False when none was set for the pair (in either order).
  bool GetSharpness(const KelFace* face1, const KelFace* face2, short& sharpness1, short& sharpness2) const;

 protected:
  ~KelEdge() override;

 private:
  friend class KelBody;
  KelEdge() = default;
  KelVertex* _vertices[2] = {nullptr, nullptr};  // start, end; one reference each
  KelEdgeCurve* _curve = nullptr;                 // one reference
  int _curveOrientation = 1;
  struct PCurveUse {
    KelFace* face;  // not held: the face lets go of the edge's uses when it goes
    KelPCurve* pcurve;  // one reference, as the two points
    int orientation;
    KelPointOnEdgeCurve* start;
    KelPointOnEdgeCurve* end;
  };
  std::vector<PCurveUse> _pcurves;
  static void Drop(PCurveUse& use);
  struct Sharpness {
    const KelFace* face1;  // identity only
    const KelFace* face2;
    short sharpness1, sharpness2;
  };
  std::vector<Sharpness> _sharpness;
  bool _hiddenSeam = false;
  const KelFace* _hiddenSeamFaces[2] = {nullptr, nullptr};  // identity only
};
