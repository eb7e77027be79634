#pragma once

class KelEdge;
class KelFace;
class KelGeoFactory;
class KelGeometry;
class KelSoftwareConfiguration;
class KelVertex;

// The host's mark of hidden-seam cells: an edge along the seam of a closed surface between two
// faces that came from one face of the caller, and a vertex where such a seam goes on from one
// edge into another. The mark is the cell's (KelEdge::IsHiddenSeam, KelVertex::IsHiddenSeam);
// a factory is flagged once one of its edges was marked.
class KelTopHiddenSeamCellDecorator {
 public:
  // Marks the edge when it bounds both faces; answers whether it did.
  static bool SetHiddenSeamCell(KelEdge* edge, const KelFace* face1, const KelFace* face2,
                                KelSoftwareConfiguration* configuration);
  // Marks the vertex when it ends both edges; answers whether it did.
  static bool SetHiddenSeamCell(KelVertex* vertex, const KelEdge* edge1, const KelEdge* edge2,
                                KelSoftwareConfiguration* configuration);
  // An edge or a vertex that was marked.
  static bool IsHiddenSeamCell(const KelGeometry* cell);
  // A cell of the factory was marked.
  static bool IsActive(const KelGeoFactory* factory);
};
