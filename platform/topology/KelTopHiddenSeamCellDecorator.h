#pragma once

class KelEdge;
class KelFace;
class KelGeoFactory;
class KelGeometry;
class KelSoftwareConfiguration;

// The host's mark of hidden-seam cells: an edge along the seam of a closed surface between two
// faces that came from one face of the caller. The mark is the edge's (KelEdge::IsHiddenSeam);
// a factory is flagged once one of its edges was marked.
class KelTopHiddenSeamCellDecorator {
 public:
  // Marks the edge when it bounds both faces; answers whether it did.
  static bool SetHiddenSeamCell(KelEdge* edge, const KelFace* face1, const KelFace* face2,
                                KelSoftwareConfiguration* configuration);
  static bool IsHiddenSeamCell(const KelGeometry* cell);
  // A cell of the factory was marked.
  static bool IsActive(const KelGeoFactory* factory);
};
