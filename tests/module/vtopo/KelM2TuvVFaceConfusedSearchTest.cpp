// The search for v-edges confused between two virtual faces of one M face, over every pair of
// their contours.
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelTopExport.h"

namespace {

// Two strips of the plane, [0, 1] x [-w, 0] below and [0, 1] x [0, w] above, each one host face
// of lone v-edges. The lower strip's top side (from (1, 0) to (0, 0)) is the only v-edge of the
// one contour of the first virtual face; the second virtual face has two contours, the first
// holding the upper strip's bottom side (from (0, 0) to (1, 0), confused with it end to end),
// the second its top side, w away.
struct TwoVFaces {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvPatch lowPatch{b.engine, b.plane, 0, 0, nullptr};
  KelM2TuvPatch highPatch{b.engine, b.plane, 0, 1, nullptr};
  unsigned char full = 0;
  KelM2TuvVFace* mine = new KelM2TuvVFace(b.engine, face, &lowPatch, 1, full);
  KelM2TuvVFace* theirs = new KelM2TuvVFace(b.engine, face, &highPatch, 1, full);
  KelM2TuvVEdge* lowTop = nullptr;
  KelM2TuvVEdge* highBottom = nullptr;
  KelM2TuvVEdge* highTop = nullptr;
  KelM2TuvVContour* confused = nullptr;  // the second virtual face's first contour
  KelShell* shell = nullptr;

  TwoVFaces() {
    const double w = 0.1;
    KelVertex* l[4] = {b.Vertex(0, -w), b.Vertex(1, -w), b.Vertex(1, 0), b.Vertex(0, 0)};
    KelVertex* u[4] = {b.Vertex(0, 0), b.Vertex(1, 0), b.Vertex(1, w), b.Vertex(0, w)};
    lowTop = b.Side({1, 0}, {0, 0}, l[2], l[3]);
    highBottom = b.Side({0, 0}, {1, 0}, u[0], u[1]);
    highTop = b.Side({1, w}, {0, w}, u[2], u[3]);
    KelFace* lower = b.HostFace({{b.Side({0, -w}, {1, -w}, l[0], l[1]), 1},
                                 {b.Side({1, -w}, {1, 0}, l[1], l[2]), 1},
                                 {lowTop, 1},
                                 {b.Side({0, 0}, {0, -w}, l[3], l[0]), 1}});
    KelFace* upper = b.HostFace({{highBottom, 1},
                                 {b.Side({1, 0}, {1, w}, u[1], u[2]), 1},
                                 {highTop, 1},
                                 {b.Side({0, w}, {0, 0}, u[3], u[0]), 1}});
    shell = b.Shell({lower, upper});
    for (KelM2TuvVEdge* vedge : {lowTop, highBottom, highTop}) vedge->SetUVData(face, nullptr, nullptr);
    Contours(mine, {lowTop}, lower);
    confused = Contours(theirs, {highBottom, highTop}, upper);
    face->MakeTVFaces(1, 2);
    face->SetTVFace(0, 0, mine);
    face->SetTVFace(0, 1, theirs);
  }
  // One contour of one v-edge each, all on the host face; answers the first.
  static KelM2TuvVContour* Contours(KelM2TuvVFace* vface, std::initializer_list<KelM2TuvVEdge*> vedges,
                                    KelFace* host) {
    auto* contours = new KelM2TuvObjects;
    for (KelM2TuvVEdge* vedge : vedges) {
      auto* contour = new KelM2TuvVContour(vface, vedge);
      contour->SetKelFace(host);
      contours->Append(contour);
    }
    vface->SetContours(contours);
    return static_cast<KelM2TuvVContour*>((*contours)[1]);
  }
};

// Only the first pair of contours merges; the last pair examined finds nothing. The answer is
// the v-edge merged, with its contour out, as for a search that stops at the first merge: a
// merge made by an earlier pair is never reported as none.
TEST(KelM2TuvVFaceConfusedSearch, AMergeOfAnEarlierPairIsAnsweredWhenTheLastPairFindsNothing) {
  KelM2TuvSwitchSnapshot switches;
  for (const int mode : {7, 3}) {
    SCOPED_TRACE(mode);
    KelM2TuvVars::KelM2Tuvidicead = mode;
    TwoVFaces t;
    KelM2TuvVContour* out = nullptr;
    KelM2TuvVEdge* found = nullptr;
    KelError* error = GevTkCompatCtx([&] { found = t.mine->SearchForConfusedVEdgeWithVFace(t.theirs, out); });
    if (error) {
      ADD_FAILURE() << error->GetMsgId();
      error->Flush();
    }
    EXPECT_EQ(found, t.highBottom);
    EXPECT_EQ(out, t.confused);
    // The two strips now share one host edge, and their shell is valid.
    EXPECT_EQ(t.highBottom->GetEdge(), t.lowTop->GetEdge());
    EXPECT_NE(t.highTop->GetEdge(), t.lowTop->GetEdge());
    KelTopExport exported(t.shell);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_EQ(exported.GetNbEdges(), 7);
  }
}

}  // namespace
