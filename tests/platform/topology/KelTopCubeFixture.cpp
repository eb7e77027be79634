#include "KelTopCubeFixture.h"

#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelShell.h"
#include "KelVertex.h"
#include "KelVolume.h"

const int KelTopCube::kFaceCycles[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

namespace {
const int kEdgeEnds[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
}

KelTopCube::KelTopCube() : factory(new KelGeoFactory(1e-3)) {
  body = KelBody::Create(factory);
  for (auto& v : vertices) v = body->CreateVertex();
  for (int i = 0; i < 12; ++i) {
    edges[i] = body->CreateEdge();
    edges[i]->SetVertex(vertices[kEdgeEnds[i][0]], KelEdge::StartSide);
    edges[i]->SetVertex(vertices[kEdgeEnds[i][1]], KelEdge::EndSide);
  }
  shell = body->CreateShell(1);
  for (int f = 0; f < 6; ++f) {
    faces[f] = body->CreateFace();
    KelLoop* loop = body->CreateLoop(1);
    faces[f]->AddDomain(loop, 10);
    for (int k = 0; k < 4; ++k) {
      const int a = kFaceCycles[f][k], b = kFaceCycles[f][(k + 1) % 4];
      faces[f]->AddBoundingCell(EdgeBetween(a, b), a < b ? 1 : -1, loop);
    }
    shell->AddFace(faces[f], 1);
  }
  volume = body->CreateVolume();
  volume->AddDomain(shell, 10);
  KelLump* lump = body->CreateLump();
  lump->AddCell(volume, 1);
  body->AddDomain(lump, 3);
}

KelTopCube::~KelTopCube() { factory->Release(); }

KelEdge* KelTopCube::EdgeBetween(int a, int b) const {
  for (int i = 0; i < 12; ++i)
    if ((kEdgeEnds[i][0] == a && kEdgeEnds[i][1] == b) || (kEdgeEnds[i][0] == b && kEdgeEnds[i][1] == a))
      return edges[i];
  return nullptr;
}
