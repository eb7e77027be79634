#include <gtest/gtest.h>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"

namespace {

// One v-edge of an M edge shared by two M faces, each with a grid of one virtual face whose
// contour holds the v-edge and built one of the cube's faces along the edge from vertex 0 to
// vertex 1.
struct TwoFaces {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* faces[2] = {b.Face(), b.Face()};
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelM2TuvPatch patch{b.engine, b.plane, 0, 0, nullptr};
  KelM2TuvVContour* contours[2];
  KelFace* hostFaces[2] = {b.bench.cube.faces[0], b.bench.cube.faces[2]};
  KelEdge* hostEdge = b.bench.cube.EdgeBetween(0, 1);

  TwoFaces() {
    for (int k = 0; k < 2; ++k) {
      vedge->AllocateAChain(faces[k]);
      faces[k]->MakeTVFaces(1, 1);
      unsigned char full = 0;
      auto* vface = new KelM2TuvVFace(b.engine, faces[k], &patch, 1, full);
      contours[k] = new KelM2TuvVContour(vface, vedge);
      contours[k]->SetKelFace(hostFaces[k]);
      vface->SetContours(new KelM2TuvObjects);
      vface->GetContours()->Append(contours[k]);
      faces[k]->SetTVFace(0, 0, vface);
    }
    vedge->AssignEdge(hostEdge);
  }
};

// The other face's contour is found through its grid; a first value of 1 reads as sharp, as
// an edge without sharpness does, and is not passed.
TEST(KelM2TuvVEdgeSharpness, TheSharpnessGoesToTheHostEdgeBetweenTheFacesOfBothContours) {
  const struct {
    short s1, s2;
    bool otherStillOK;
    bool passed;
  } cases[] = {{2, 1, true, true}, {1, 2, true, false}, {0, 2, true, false}, {2, 1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s1 << "," << c.s2 << (c.otherStillOK ? "" : " other face failed"));
    TwoFaces t;
    t.edge->SetSharpness(c.s1, c.s2);
    t.faces[1]->SetStillOK(c.otherStillOK ? 1 : 0);
    t.contours[0]->SetSharpness();
    short s1 = 0, s2 = 0;
    EXPECT_EQ(t.hostEdge->GetSharpness(t.hostFaces[0], t.hostFaces[1], s1, s2), c.passed);
    if (!c.passed) continue;
    EXPECT_EQ(s1, c.s1);
    EXPECT_EQ(s2, c.s2);
  }
}

}  // namespace
