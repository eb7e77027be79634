#pragma once
#include <array>

class KelGeoFactory;
class KelBody;
class KelVolume;
class KelShell;
class KelFace;
class KelEdge;
class KelVertex;
class KelSurface;

// The unit cube [0,1]^3 assembled cell by cell in a body: one lump, one volume, one closed
// shell of six faces, twelve edges and eight vertices. Vertex i sits at (i & 1, i >> 1 & 1,
// i >> 2 & 1); every edge runs from its lower-numbered vertex to its higher one; each face's
// loop runs counterclockwise seen from outside, and every face is +1 in the shell.
//
// Geometry: each face lies on a plane whose normal is outward for z=1, y=0, x=1 (face +1 on
// its surface) and inward for z=0, y=1, x=0 (face -1); each edge on a sim curve of its line,
// with one p-line per face; each vertex on a macro point of the points on edge curve of its
// three edges.
struct KelTopCube {
  KelGeoFactory* factory = nullptr;  // the cube's own, released by the destructor
  KelBody* body = nullptr;
  KelVolume* volume = nullptr;
  KelShell* shell = nullptr;
  std::array<KelFace*, 6> faces{};  // z=0, z=1, y=0, y=1, x=0, x=1
  std::array<KelEdge*, 12> edges{};
  std::array<KelVertex*, 8> vertices{};
  std::array<KelSurface*, 6> planes{};

  KelTopCube();
  ~KelTopCube();
  KelTopCube(const KelTopCube&) = delete;
  KelTopCube& operator=(const KelTopCube&) = delete;
  // The edge between two vertices, null when they are not neighbours.
  KelEdge* EdgeBetween(int a, int b) const;

  // The vertex cycles of the faces, counterclockwise seen from outside.
  static const int kFaceCycles[6][4];
};
