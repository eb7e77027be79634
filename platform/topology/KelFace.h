#pragma once
#include <vector>

#include "KelCell.h"

class KelEdge;
class KelLoop;
class KelSurface;

// A face: a cell of dimension 2 on a surface, bounded by loops (its domains: the first is the
// outer loop, location 1; the others are inner loops, location -1).
//
// Orientation against its surface (SetSurface): +1 when the face's normal is the surface's
// normal (dS/du x dS/dv), -1 when it is the opposite. On export the TopoDS_Face is built
// FORWARD on the surface and then takes that orientation, composed with its orientation in
// its shell.
//
// Sense of its loops: seen against the face's normal, i.e. with the matter of the face on the
// left, an outer loop runs counterclockwise and an inner loop clockwise. In the surface's
// parameter plane that is, for a face of orientation +1, outer loops counterclockwise and
// inner loops clockwise; for a face of orientation -1 the other way round. On export the wires
// of a face of orientation -1 are added REVERSED, so that OCCT sees them in the sense it
// expects for a FORWARD face.
class KelFace : public KelCell {
  KEL_DECLARE_CLASS(KelFace)
 public:
  enum : unsigned int { TypeCode = KelFaceTypeCode };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 2; }

  int GetNbLoops() const { return GetNbDomains(); }
  KelLoop* GetLoop(int position) const;
  // Adds the edge to the loop, one of this face's loops, with its orientation in the loop.
  void AddBoundingCell(KelCell* edge, int orientation, KelLoop* loop);
  // Takes the edge out of the face: every use of it in the face's loops, and its p-curves on
  // the face. The loops are left as they are, to be completed again by the caller. Answers
  // the number of uses taken out.
  int RemoveCell(KelEdge* edge);

  // The surface with the face's orientation against it (+1 or -1); the face holds a
  // reference on the surface and replaces the one it had.
  void SetSurface(KelSurface* surface, int orientation);
  KelSurface* GetSurface() const { return _surface; }
  int GetSurfaceOrientation() const { return _orientation; }
  // The area of the face in space, measured on its export (which throws when the face lacks
  // geometry).
  double GetArea() const;
  // Whether that area is at most the bound (GetArea() <= bound), told without the export
  // where the area in closed form over the face's parameter domain (on a plane, a cylinder,
  // a cone, a sphere or a torus) lies far from the bound.
  bool IsAreaAtMost(double bound) const;

 protected:
  ~KelFace() override;
  bool AcceptsDomain(const KelDomain* domain) const override;

 private:
  friend class KelBody;
  friend class KelEdge;
  KelFace() = default;
  KelSurface* _surface = nullptr;  // one reference
  int _orientation = 1;
  std::vector<KelEdge*> _pcurveEdges;  // edges with p-curves on this face, not held
};
