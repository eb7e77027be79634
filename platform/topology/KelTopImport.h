#pragma once
#include <iosfwd>
#include <memory>

class KelBody;
class KelCell;
class KelGeoFactory;
class KelTopExport;
class TopoDS_Shape;

// The import of Open CASCADE shapes into the host topology: the inverse of KelTopExport. A
// solid, shell, face, wire, edge or vertex, or a compound of these, becomes one new body of
// the factory.
//
// What becomes what:
//   vertex  a vertex on a macro point of the points on edge curve of the edge ends that meet
//           there (a lone vertex on a cartesian point), keeping the kernel's tolerance, raised
//           by the distance between the kernel's point and where the macro point stands;
//   edge    an edge on a sim curve of its 3D curve over the edge's range (the kernel's curve
//           shared, not copied), run along it from the FORWARD edge's first vertex to its last
//           one, the edge curve's gap keeping the edge's tolerance; one p-curve per face use,
//           on the face's surface, of the kernel's own 2D curve. A degenerated edge (a pole)
//           is drawn by its p-curve alone: its edge curve is a sim curve of that p-curve;
//   face    a face on its surface; the orientation of its wires in the FORWARD face says the
//           face's orientation on its surface (FORWARD wires +1, REVERSED -1, as the export
//           writes them), and each use in a loop takes the orientation of the edge in the
//           FORWARD face times that one. The outer wire comes first, the others are inner;
//   shell   a shell whose faces take their orientation in the shell times their orientation
//           on their surface; loose in the body unless it bounds a solid;
//   solid   a volume of its shells, the outer one first, in a lump of its own;
//   wire    a wire domain, and a loose edge a wire domain of its own; loose vertices a wire
//           of lone vertices.
// Cells shared by several shapes (an edge of two faces) are made once. What the host topology
// cannot hold (an edge without 3D curve that is not degenerated, a degenerated edge outside
// a face, a face use without p-curve, an internal or external use, a wire that does not
// chain, a kernel failure) is refused with a KelTopError, and nothing the
// import made stays in the factory.
class KelTopImport {
 public:
  // For the platform's own .cpp files, which see the kernel's shapes.
  KelTopImport(KelGeoFactory* factory, const TopoDS_Shape& shape);
  // The shape of an export.
  KelTopImport(KelGeoFactory* factory, const KelTopExport& exported);
  // A model in the kernel's BREP text form.
  KelTopImport(KelGeoFactory* factory, std::istream& brep);
  ~KelTopImport();
  KelTopImport(const KelTopImport&) = delete;
  KelTopImport& operator=(const KelTopImport&) = delete;

  // The new body, held by the factory (borrowed).
  KelBody* GetBody() const { return _body; }
  // The cell made of a sub-shape of the imported shape, orientation aside; null when none.
  KelCell* FindCell(const TopoDS_Shape& shape) const;

  struct Cells;  // the cells by sub-shape, opaque outside the import

 private:
  void Import(KelGeoFactory* factory, const TopoDS_Shape& shape);
  std::unique_ptr<Cells> _cells;
  KelBody* _body = nullptr;
};
