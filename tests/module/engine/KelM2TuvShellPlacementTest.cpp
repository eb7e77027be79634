#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCubeModel.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvShellTestFaces.h"
#include "KelMacroPoint.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelShell.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

// An axis-aligned box of host cells in a body, with its geometry: corner i at origin +
// size (i & 1, i >> 1 & 1, i >> 2 & 1), faces in the cube model's order (bottom, top, front,
// back, left, right), each plane with its normal U x V outwards, each loop counterclockwise
// seen from outside, so that every face stands +1 in a shell.
struct HostBox {
  std::vector<KelFace*> faces;

  HostBox(KelBody* body, const KelMathPoint& origin, double size) {
    KelGeoFactory* factory = body->GetContainer();
    auto corner = [&](int i) {
      return KelMathPoint(origin.x + size * (i & 1), origin.y + size * (i >> 1 & 1), origin.z + size * (i >> 2 & 1));
    };
    // The model's corners are numbered 0-3 around the bottom, 4-7 around the top.
    const int toBit[8] = {0, 1, 3, 2, 4, 5, 7, 6};
    KelVertex* vertices[8];
    KelMacroPoint* points[8];
    for (int v = 0; v < 8; ++v) {
      vertices[v] = body->CreateVertex();
      points[v] = factory->CreateMacroPoint();
      vertices[v]->SetPoint(points[v], 1);
    }
    KelEdge* edges[KelCubeModel::NbEdges];
    for (int e = 0; e < KelCubeModel::NbEdges; ++e) {
      const int a = KelCubeModel::EdgeEnds[e][0], b = KelCubeModel::EdgeEnds[e][1];
      KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(
          factory->CreateLine(corner(toBit[a]), corner(toBit[b])));
      edges[e] = body->CreateEdge();
      edges[e]->SetCurve(curve, 1);
      edges[e]->SetVertex(vertices[a], KelEdge::StartSide);
      edges[e]->SetVertex(vertices[b], KelEdge::EndSide);
      KelPointOnEdgeCurve* start = factory->CreatePointOnEdgeCurve(curve, curve->GetStartParam());
      KelPointOnEdgeCurve* end = factory->CreatePointOnEdgeCurve(curve, curve->GetEndParam());
      points[a]->AddPoint(start);
      points[b]->AddPoint(end);
      vertices[a]->SetPointOnEdgeCurve(edges[e], start, KelEdge::StartSide);
      vertices[b]->SetPointOnEdgeCurve(edges[e], end, KelEdge::EndSide);
    }
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      // The plane through the face's first two edges' shared corner, spanned by their
      // directions in loop order, so that U x V points out of the box.
      const int e0 = KelCubeModel::FaceEdges[f][0], e1 = KelCubeModel::FaceEdges[f][1];
      const int o0 = KelCubeModel::FaceEdgeOrientations[f][0], o1 = KelCubeModel::FaceEdgeOrientations[f][1];
      const int first = KelCubeModel::EdgeEnds[e0][o0 > 0 ? 0 : 1];
      const int middle = KelCubeModel::EdgeEnds[e0][o0 > 0 ? 1 : 0];
      const int last = KelCubeModel::EdgeEnds[e1][o1 > 0 ? 1 : 0];
      const KelMathPoint p0 = corner(toBit[middle]);
      const KelMathVector u = (corner(toBit[last]) - p0) * (1.0 / size);
      const KelMathVector v = (corner(toBit[first]) - p0) * (1.0 / size);
      KelSurface* plane = factory->CreatePlane(p0, u, v);
      auto onPlane = [&](int vertex) {
        const KelMathVector d = corner(toBit[vertex]) - p0;
        return KelSurParam(d.x * u.x + d.y * u.y + d.z * u.z, d.x * v.x + d.y * v.y + d.z * v.z);
      };
      KelFace* face = body->CreateFace();
      face->SetSurface(plane, 1);
      KelLoop* loop = body->CreateLoop(1);
      face->AddDomain(loop, 10);
      for (int k = 0; k < 4; ++k) {
        const int e = KelCubeModel::FaceEdges[f][k];
        const int a = KelCubeModel::EdgeEnds[e][0], b = KelCubeModel::EdgeEnds[e][1];
        face->AddBoundingCell(edges[e], KelCubeModel::FaceEdgeOrientations[f][k], loop);
        edges[e]->AddPCurve(face, factory->CreatePLine(plane, onPlane(a), onPlane(b)), 1,
                            vertices[a]->GetPointOnEdgeCurve(edges[e], KelEdge::StartSide),
                            vertices[b]->GetPointOnEdgeCurve(edges[e], KelEdge::EndSide));
      }
      faces.push_back(face);
    }
  }
};

struct BoxSpec {
  KelMathPoint origin;
  double size;
  int nbFaces;  // the first faces of the box that the M shell holds
};

// An M shell over the face double whose faces are the faces of host boxes: level 7 of M face
// i puts host face i into the target shell, unless the case makes the face fail.
struct PlacedShell {
  KelM2TuvEngine engine;
  KelM2TuvShellTestFaces faces{&engine};
  KelM2TuvShell shell{&engine, nullptr, 0};
  KelGeoFactory* factory = new KelGeoFactory();
  KelBody* target = KelBody::Create(factory);
  KelBody* working = KelBody::Create(factory);
  std::vector<KelFace*> hostFaces;
  std::function<void(int face, int level)> level;

  explicit PlacedShell(const std::vector<BoxSpec>& boxes) {
    faces.targetBody = target;
    faces.workingBody = working;
    for (size_t b = 0; b < boxes.size(); ++b) {
      HostBox box(working, boxes[b].origin, boxes[b].size);
      for (int f = 0; f < boxes[b].nbFaces; ++f) {
        std::vector<int> edges, orientations;
        for (int k = 0; k < 4; ++k) {
          edges.push_back(KelCubeModel::FaceEdges[f][k] + 12 * static_cast<int>(b));
          orientations.push_back(KelCubeModel::FaceEdgeOrientations[f][k]);
        }
        shell.AddFace(faces.FaceObject(faces.AddModelFace(edges, orientations)), 1);
        hostFaces.push_back(box.faces[f]);
      }
    }
    shell.SetServices(&faces);
    faces.onMakeFace = [this](int face, int lvl, KelShell* into) {
      if (level) level(face, lvl);
      if (lvl != 7) return;
      into->AddFace(hostFaces[face], 1);
      faces.hostFaces[face].push_back(hostFaces[face]);
    };
  }
  ~PlacedShell() { factory->Release(); }

  // Make and the placement as the shell's own migration runs them; the host shells placed.
  KelListPtrKelShell Run(int& ok) {
    KelShell* made = working->CreateShell();
    made->AddRef();
    madeShell = made;
    ok = shell.Make(made);
    KelListPtrKelShell shells;
    shells.Append(made);
    shell.PlaceMadeShell(ok, shells);
    for (int i = 1; i <= shells.Size(); ++i) placedLocations.push_back(shells[i]->GetLocation());
    shell.AddPlacedShells(ok, shells, target);
    return shells;
  }
  // Every M face is in the target body through its host face or among the unsuccessful.
  void ExpectNoFaceLost() const {
    for (size_t i = 0; i < faces.faces.size(); ++i) {
      bool reported = false;
      for (const auto& r : faces.unsuccessful) reported = reported || r.object == faces.FaceObject(i);
      EXPECT_TRUE(reported || target->HasCell(hostFaces[i])) << "face " << i << " lost";
    }
  }
  KelShell* madeShell = nullptr;  // one reference, to see whether the factory let it go
  // The locations of the placed shells as the placement left them, before they go loose into
  // the bodies (a volume keeps them).
  std::vector<int> placedLocations;
};

TEST(KelM2TuvShell, Placement) {
  struct Case {
    const char* name;
    std::vector<BoxSpec> boxes;
    int failingFace;  // fails at level 5; -1 for none
    int ok;
    int nbShell;
    std::vector<int> locations;  // of the shells placed, in order
    std::vector<int> shellSizes;  // faces of each shell of the target, in order
    bool madeShellKept;           // the made shell itself went into the bodies
  };
  const Case cases[] = {
      {"one group is not split", {{{0, 0, 0}, 1, 6}}, -1, 1, 1, {3}, {6}, true},
      {"two groups replace the made shell", {{{0, 0, 0}, 1, 6}, {{3, 0, 0}, 1, 6}}, -1, 1, 2, {3, 3}, {6, 6}, false},
      // The inner box comes first: the locations do not depend on the order of the shells.
      {"nested closed shells", {{{1, 1, 1}, 1, 6}, {{0, 0, 0}, 3, 6}}, -1, 1, 2, {-1, 1}, {6, 6}, false},
      // A box in the cavity of a box in the cavity of a box bounds matter again.
      {"three nested closed shells",
       {{{1, 1, 1}, 2, 6}, {{0, 0, 0}, 4, 6}, {{1.5, 1.5, 1.5}, 1, 6}},
       -1, 1, 3, {-1, 1, 1}, {6, 6, 6}, false},
      // Ten faces, one of which fails: the nine others are saved into new shells at once.
      {"a failed shell keeps its good faces", {{{0, 0, 0}, 1, 6}, {{3, 0, 0}, 1, 4}}, 7, 0, 2, {3}, {6, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedShell s(c.boxes);
    s.level = [&c](int face, int level) {
      if (face == c.failingFace && level == 5) KelThrow(new KelM2TuvInputError(KelM2TuvKeyInvalidDomain410), __FILE__, __LINE__);
    };
    int ok = -1;
    s.Run(ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(s.shell.GetNbShell(), c.nbShell);
    EXPECT_EQ(s.placedLocations, c.locations);
    std::vector<int> sizes;
    for (int d = 1; d <= s.target->GetNbDomains(); ++d)
      sizes.push_back(static_cast<KelShell*>(s.target->GetDomain(d))->GetNbFaces());
    EXPECT_EQ(sizes, c.shellSizes);
    EXPECT_EQ(s.working->GetNbDomains(), s.target->GetNbDomains());
    EXPECT_EQ(s.target->GetNbDomains() == 1 && s.target->GetDomain(1) == s.madeShell, c.madeShellKept);
    EXPECT_EQ(s.madeShell->GetContainer() != nullptr, c.madeShellKept) << "a replaced shell leaves the factory";
    // Each M face placed in a new shell points to it.
    for (size_t i = 0; i < s.faces.faces.size(); ++i) {
      KelShell* home = s.faces.faces[i]->targetShell;
      if (c.madeShellKept || static_cast<int>(i) == c.failingFace) {
        EXPECT_EQ(home, nullptr);
      } else {
        ASSERT_NE(home, nullptr);
        EXPECT_GE(home->FindCell(s.hostFaces[i]), 1);
      }
    }
    s.ExpectNoFaceLost();
    if (c.ok) {
      EXPECT_TRUE(KelTopExport(s.target).IsValid()) << KelTopExport(s.target).GetFaults();
    }
    s.madeShell->Release();
  }
}

TEST(KelM2TuvShell, FaceSharingControlLeavesPlacedFacesOut) {
  // The first box is in the target already through another shell; the made shell holds both
  // boxes, so the group of the first box is dropped and the second still read from its place.
  PlacedShell s({{{0, 0, 0}, 1, 6}, {{3, 0, 0}, 1, 6}});
  KelShell* other = s.target->CreateShell();
  for (int f = 0; f < 6; ++f) other->AddFace(s.hostFaces[f], 1);
  s.target->AddDomain(other, 3);
  s.faces.faceSharing = true;
  int ok = -1;
  KelListPtrKelShell shells = s.Run(ok);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(shells.Size(), 1);
  EXPECT_EQ(shells[1]->GetNbFaces(), 6);
  EXPECT_EQ(shells[1]->GetFace(1), s.hostFaces[6]);
  EXPECT_EQ(s.target->GetNbDomains(), 2);
  s.ExpectNoFaceLost();
  s.madeShell->Release();
}

TEST(KelM2TuvShell, FacesThatCannotBePlacedAreReported) {
  // A frozen target refuses the new shells of a failed shell: its faces are reported.
  PlacedShell s({{{0, 0, 0}, 1, 6}, {{3, 0, 0}, 1, 4}});
  s.level = [&](int face, int level) {
    if (face == 7 && level == 5) KelThrow(new KelM2TuvInputError(KelM2TuvKeyInvalidDomain410), __FILE__, __LINE__);
    if (face == 0 && level == 8) s.target->Freeze();
  };
  int ok = -1;
  KelShell* made = s.working->CreateShell();
  ok = s.shell.Make(made);
  ASSERT_EQ(ok, 0);
  KelListPtrKelShell shells;
  shells.Append(made);
  s.shell.PlaceMadeShell(ok, shells);
  EXPECT_EQ(s.target->GetNbDomains(), 0);
  EXPECT_EQ(s.faces.unsuccessful.size(), 10u);
  s.ExpectNoFaceLost();
}

}  // namespace
