#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KelListPtrs.h"
#include "KelMathBox.h"

class KelCell;
class KelGeometry;
class TopoDS_Shape;

class GProp_GProps;

// The volume and the area of a shape as the host measures them, adaptive over the spans of
// B-spline faces to a relative error of 1e-9: the plain rule of Open CASCADE is off by a
// percent on a B-spline prism. The same for the host's bodies and for what a caller compares
// them with.
void KelMeasureVolume(const TopoDS_Shape& shape, GProp_GProps& props);
void KelMeasureArea(const TopoDS_Shape& shape, GProp_GProps& props);

// The export of host topology to Open CASCADE: a body (or a volume, a shell, a face) becomes
// a TopoDS_Shape built with the low-level builder, so that nothing is repaired on the way and
// OCCT's validity check judges what the host made.
//
// What becomes what:
//   vertex  a TopoDS_Vertex at the barycentre of its macro point, of tolerance its spread
//           (never below the factory's resolution), raised to its edges' tolerances since
//           OCCT wants a vertex no tighter than its edges;
//   edge    a TopoDS_Edge on the 3D curve of its edge curve over the edge's span, taken in
//           the edge's direction (its start vertex FORWARD, its end vertex REVERSED), with one
//           p-curve per face that uses it (two on a seam: the first for the use that runs
//           along the edge in the FORWARD face), each brought to the edge's range and drawn
//           again where its parameter does not follow the 3D curve's; of tolerance the gap
//           of its edge curve (never below the resolution), raised to cover the deviation of
//           each p-curve's image from the 3D curve, measured more densely than OCCT's check
//           measures it, up to ten resolutions or that gap when it is more: an edge whose
//           p-curve lies farther is one of the export's faults; an edge
//           that stays at its vertex (KelEdge::IsDegenerated, a pole) becomes a degenerated
//           edge, without 3D curve, over its edge curve's span;
//   loop    a TopoDS_Wire of its edges, FORWARD for a use +1 and REVERSED for -1; where the
//           loop passes a pole through a vertex alone (KelLoop::IsPolePassage) the wire gets
//           a degenerated edge of its own there, made by the export only: its p-curve the
//           straight run along the side shrunk to the pole, the pole vertex at both ends;
//   face    a TopoDS_Face built FORWARD on its surface (on a copy of it when another face of
//           the export is on the same surface, since OCCT files p-curves by surface), its
//           wires added FORWARD when the face is +1 on its surface and REVERSED when it is
//           -1; in a shell the face takes the
//           product of its orientations on its surface and in the shell;
//   shell   a TopoDS_Shell; volume a TopoDS_Solid of its shells;
//   body    its single solid, or a TopoDS_Compound of the solids of its lumps, its loose
//           shells and the wires of its wire domains.
// A cell without the geometry it needs (an edge without curve, a face without surface or
// without a p-curve of one of its edges) cannot be exported: the construction throws a
// KelTopError naming it, and so does a failure inside OCCT.
class KelTopExport {
 public:
  // With checkFaces, each face of a shell is checked as it is made, for IsValidByParts: the
  // check at a body's completion, which asks it at once.
  explicit KelTopExport(const KelGeometry* object, bool checkFaces = false);
  // The shapes of several geometries as one TopoDS_Compound, for the debug saves: bodies and
  // cells as above, curves (p-curves and edge curves included) as edges over their current
  // limits, surfaces as faces over their limits without wires, points as vertices. What
  // cannot be exported (a cell lacking geometry, another kind) is left out and counted, so
  // that a save shows what it can of a faulty model.
  explicit KelTopExport(const KelListPtrKelGeometry& objects);
  int GetNbLeftOut() const { return _leftOut; }
  // The shape, for the platform's own .cpp files, which see the kernel's classes.
  const TopoDS_Shape& GetShape() const;
  // The sub-shape made of a vertex, edge or face of the export, null when there is none.
  const TopoDS_Shape* FindShape(const KelCell* cell) const;
  ~KelTopExport();
  KelTopExport(const KelTopExport&) = delete;
  KelTopExport& operator=(const KelTopExport&) = delete;

  // OCCT's validity check (BRepCheck_Analyzer) of the whole shape; false as well when an
  // edge's p-curve lies farther from its 3D curve than its tolerance may reach.
  bool IsValid() const;
  // The same verdict, the check made part by part: each face with its wires, edges and
  // vertices on its own (as it was made, with checkFaces, while the tolerances it was checked
  // with stand), then each shell and solid in its context; for the check at a body's
  // completion, on bodies of any size. Its faults are asked of the whole check (GetFaults).
  bool IsValidByParts() const;
  // The texts of the faults: the edges too far from their p-curves, then what OCCT finds, one
  // per faulty sub-shape; empty when valid.
  std::string GetFaults() const;
  // The vertices, edges and faces of the export that the check refuses, each with the names of
  // its faults ("BRepCheck_InvalidCurveOnSurface", ...), in the order of their tags.
  std::vector<std::pair<const KelCell*, std::string>> GetFaultyCells() const;
  double GetVolume() const;
  double GetArea() const;
  // The area of the face of the export made of a host face; false when the export has none.
  bool GetArea(const KelCell* face, double& oArea) const;
  // The box of the shape, as tight as its geometry allows; empty for an empty shape.
  KelMathBox GetBoundingBox() const;
  int GetNbSolids() const;
  int GetNbFaces() const;
  int GetNbEdges() const;
  int GetNbVertices() const;
  // The largest tolerance of the shape's edges and vertices, 0 for a shape without any.
  double GetMaxTolerance() const;

  // The shape as a BREP file and as a STEP file at the given path; a failure to write is a
  // KelTopError.
  void WriteBrep(const std::string& path) const;
  void WriteStep(const std::string& path) const;

 private:
  struct Shape;  // the TopoDS_Shape
  std::unique_ptr<Shape> _shape;
  int _leftOut = 0;
};

// What Open CASCADE reads back from a STEP file: whether it read a shape, the shape's solids,
// and whether its validity check passes. The check of the files the export writes.
struct KelStepReadBack {
  bool read = false;
  int solids = 0;
  bool valid = false;
};
KelStepReadBack KelReadBackStep(const std::string& path);
