#pragma once

class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvMigrObject;
class KelM2TuvPatchService;
class KelM2TuvSurface;

// What the edges, loops and v-topology (v-edges, contours, virtual faces, borders) ask of the M
// face they lie on. The face stands on the floor above theirs: this is the seam where they call
// upwards, the only one through which those floors reach the face. The face's floor implements
// it, each member forwarding one call to the face, and installs its implementation when the
// module is loaded.
//
// What the face answers as the migration object it is (its traces, key, level, context) is
// asked of AsObject(face); what its surface answers (closure, patch grid, degenerated sides) is
// asked of the surface or of the patch service the face hands. Each member is called with a
// non-null face unless it says otherwise.
class KelM2TuvFaceServices {
 public:
  virtual ~KelM2TuvFaceServices() = default;
  // The installed implementation; the null trap before the face's floor installed one.
  static KelM2TuvFaceServices& Get();
  static void Install(KelM2TuvFaceServices* services);

  // The face as its base object; null for a null face.
  virtual KelM2TuvMigrObject* AsObject(KelM2TuvFace* face) = 0;
  virtual const KelM2TuvMigrObject* AsObject(const KelM2TuvFace* face) = 0;

  // Surface: the face's M surface (null before it has one) and its patch service (null
  // without surface or before level 1).
  virtual KelM2TuvSurface* GetM2TuvSurface(const KelM2TuvFace* face) = 0;
  virtual KelM2TuvPatchService* GetPatchService(const KelM2TuvFace* face) = 0;

  // Loops and edges.
  // The side in the first loop holding the edge, with the 1-based loop and edge indexes.
  virtual short GetMEDOrientationAndIndexes(const KelM2TuvFace* face, const KelM2TuvEdge* edge, int& loopIndex,
                                            int& edgeIndex) = 0;
};
