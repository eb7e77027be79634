#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "KelM2TuvDegenContourBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelTopExport.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"

namespace {

// Two virtual faces of one M face on the plane, each with contours that hold no v-edge.
struct Joins {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* first = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvVFace* second = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  Joins() {
    for (KelM2TuvVFace* vface : {first, second}) {
      auto* contours = new KelM2TuvObjects;
      for (int i = 0; i < 2; ++i) contours->Append(new KelM2TuvVContour(vface, nullptr));
      vface->SetContours(contours);
    }
  }
  ~Joins() {
    delete first;
    delete second;
  }
  KelM2TuvVContour* Contour(KelM2TuvVFace* vface, int i) {
    return static_cast<KelM2TuvVContour*>((*vface->GetContours())[i]);
  }
};

TEST(KelM2TuvVContourJoin, TheSearchesOfContoursWithoutVEdgesFindNothingAndFailNothing) {
  Joins t;
  KelM2TuvVContour* out = t.Contour(t.second, 1);
  EXPECT_EQ(t.first->SearchForConfusedVEdgeWithVFace(t.second, out), nullptr);
  EXPECT_EQ(out, t.Contour(t.second, 1));
  EXPECT_EQ(t.first->SearchForConfusedVEdge(t.face, out), nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdge(t.face), nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdgeInVCS(t.Contour(t.second, 2)), nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdgeInVCS(nullptr), nullptr);
}

TEST(KelM2TuvVContourJoin, ContoursNotBothConfusedAreNotMerged) {
  Joins t;
  int status = 99;
  EXPECT_FALSE(t.Contour(t.first, 1)->MergeWithConfusedContour(status, t.Contour(t.first, 2)));
  EXPECT_FALSE(t.Contour(t.first, 1)->MergeWithConfusedContour(status, nullptr));
  EXPECT_EQ(status, 99);
}

TEST(KelM2TuvVContourJoin, OnlyTheOldModesStopAtTheFirstMerge) {
  KelM2TuvSwitchSnapshot switches;
  const struct {
    int mode;
    bool stops;
  } rows[] = {{0, true}, {3, true}, {4, false}, {7, false}};
  for (const auto& row : rows) {
    KelM2TuvVars::KelM2Tuvidicead = row.mode;
    EXPECT_EQ(KelM2TuvVContour::StopsAtFirstMerge(), row.stops) << row.mode;
  }
}


// ---- Joins of degenerate contours, confused contours and seam pairs

// Join closes up only a degenerate contour whose pair has a v-edge fully linked, and only
// through the merger's pair guard: a strip of two v-edges, each also in a second M face that
// has no host face on it yet, is refused with the second v-edge's status (10 is set for the
// first one, then 11).
TEST(KelM2TuvVContourJoin, JoinClosesUpOnlyADegenerateContourThroughThePairGuard) {
  const struct {
    const char* name;
    double gap;
    bool shared;
    bool joined;
    int status;
  } cases[] = {
      {"a strip too wide: not degenerate", 0.1, true, true, M2TuvMergerStatus_TuvMergeNotComputed},
      {"a strip whose v-edges lie in no other M face", 1e-4, false, true, M2TuvMergerStatus_TuvMergeNotComputed},
      {"a strip without host faces on its other side", 1e-4, true, false, M2TuvMergerStatus_VE2WithNoIncidentKelFace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvDegenContourBench t;
    t.Strip(c.gap, false);
    if (c.shared) t.ShareWith(t.b.Face());
    int status = 99;
    EXPECT_EQ(t.contour->Join(status), c.joined);
    EXPECT_EQ(status, c.status);
  }
}

// Two contours flagged confused must match v-edge by v-edge: when the first v-edge of this one
// finds no partner end to end, the walk stops there and the face fails as crossed but not
// confused.
TEST(KelM2TuvVContourJoin, ConfusedContoursWhoseFirstVEdgeFindsNoPartnerFailTheFace) {
  KelM2TuvDegenContourBench t;
  t.Strip(1e-4, false);
  auto* other = new KelM2TuvVContour(t.vface, nullptr);
  t.vface->GetContours()->Append(other);
  other->InsertVEdge(t.Piece(t.outer, {5, 5}, {6, 5}), 0);
  t.ShareWith(t.b.Face());
  t.contour->SetConfused(1, other);
  other->SetConfused(1, t.contour);
  int status = 99;
  EXPECT_EQ(ThrownKey([&] { t.contour->MergeWithConfusedContour(status, other); }), "InvalidInputFaceERR_416");
  EXPECT_EQ(status, M2TuvMergerStatus_TuvMergeOK);
}

// A seam pair inside one contour (with a unit v-edge between them) that closes a thin loop is
// merged only on a face of more area
// than the v-edge's length times TolCVIN. The old modes of "KelM2Tuvidicead" (below 4) answer
// the first such candidate even when its merge fails (here the v-edges have no host edges,
// which the merger does not report merged); the current mode answers only a merge.
TEST(KelM2TuvVContourJoin, ASeamPairClosingAThinLoop) {
  KelM2TuvSwitchSnapshot switches;
  const struct {
    const char* name;
    int mode;
    double side;  // of the contour's square host face
    bool answered;
  } cases[] = {
      {"KelM2Tuvidicead 3, a face of area 1", 3, 1.0, true},
      {"KelM2Tuvidicead 7, the merge failed", 7, 1.0, false},
      {"KelM2Tuvidicead 3, a face of area below length x TolCVIN", 3, 1e-3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVars::KelM2Tuvidicead = c.mode;
    KelM2TuvDegenContourBench t;
    t.Strip(0, false);
    for (KelM2TuvVEdge* vedge : t.strip) vedge->GetLink(0)->records[0].SetSEA(true);
    // The rest of the contour between the pair: one arc longer than TolCVIN.
    KelM2TuvVEdge* between = t.Piece(t.outer, {1, 0}, {1, 1});
    between->GetLink(0)->records[0].SetSEA(false);
    t.contour->InsertVEdge(between, 2);
    ASSERT_TRUE(t.strip[0]->GetUVSeamStatus(t.face));
    const double s = c.side;
    const std::vector<KelSurParam> corners = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    std::vector<KelVertex*> vertices;
    for (const KelSurParam& p : corners) vertices.push_back(t.b.Vertex(p.GetParamU(), p.GetParamV()));
    std::vector<std::pair<KelM2TuvVEdge*, int>> uses;
    for (size_t i = 0; i < 4; ++i)
      uses.push_back({t.b.Side(corners[i], corners[(i + 1) % 4], vertices[i], vertices[(i + 1) % 4]), 1});
    t.contour->SetKelFace(t.b.HostFace(uses));
    KelM2TuvVEdge* found = nullptr;
    KelError* error = GevTkCompatCtx([&] { found = t.contour->VCSearchForConfusedVEdge(t.face); });
    if (error) {
      ADD_FAILURE() << error->GetMsgId() << " " << error->GetText();
      error->Flush();
    }
    EXPECT_EQ(found, c.answered ? t.strip[0] : nullptr);
  }
}

// Two contours flagged confused whose v-edges meet end to end (the lower strip's top side and
// the upper strip's bottom side, run the other way) are merged v-edge by v-edge through the
// faces' grid: one host edge is left, and the shell of the two strips stays valid.
TEST(KelM2TuvVContourJoin, ConfusedContoursThatMatchEndToEndAreMergedWhole) {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  const double w = 0.1;
  KelVertex* l[4] = {b.Vertex(0, -w), b.Vertex(1, -w), b.Vertex(1, 0), b.Vertex(0, 0)};
  KelVertex* u[4] = {b.Vertex(0, 0), b.Vertex(1, 0), b.Vertex(1, w), b.Vertex(0, w)};
  KelM2TuvVEdge* a = b.Side({1, 0}, {0, 0}, l[2], l[3]);
  KelM2TuvVEdge* m = b.Side({0, 0}, {1, 0}, u[0], u[1]);
  KelFace* lower = b.HostFace({{b.Side({0, -w}, {1, -w}, l[0], l[1]), 1},
                               {b.Side({1, -w}, {1, 0}, l[1], l[2]), 1},
                               {a, 1},
                               {b.Side({0, 0}, {0, -w}, l[3], l[0]), 1}});
  KelFace* upper = b.HostFace({{m, 1},
                               {b.Side({1, 0}, {1, w}, u[1], u[2]), 1},
                               {b.Side({1, w}, {0, w}, u[2], u[3]), 1},
                               {b.Side({0, w}, {0, 0}, u[3], u[0]), 1}});
  KelShell* shell = b.Shell({lower, upper});
  a->SetUVData(face, nullptr, nullptr);
  m->SetUVData(face, nullptr, nullptr);
  KelM2TuvPatch patch(b.engine, b.plane, 0, 0, nullptr);
  unsigned char full = 0;
  auto* vface = new KelM2TuvVFace(b.engine, face, &patch, 1, full);
  auto* mine = new KelM2TuvVContour(vface, a);
  auto* theirs = new KelM2TuvVContour(vface, m);
  mine->SetKelFace(lower);
  theirs->SetKelFace(upper);
  auto* contours = new KelM2TuvObjects;
  contours->Append(mine);
  contours->Append(theirs);
  vface->SetContours(contours);
  face->MakeTVFaces(1, 1);
  face->SetTVFace(0, 0, vface);
  mine->SetConfused(1, theirs);
  theirs->SetConfused(1, mine);
  int status = 99;
  bool merged = false;
  KelError* error = GevTkCompatCtx([&] { merged = mine->MergeWithConfusedContour(status, theirs); });
  if (error) {
    ADD_FAILURE() << error->GetMsgId();
    error->Flush();
  }
  EXPECT_TRUE(merged);
  EXPECT_EQ(status, M2TuvMergerStatus_TuvMergeOK);
  EXPECT_EQ(m->GetEdge(), a->GetEdge());
  KelTopExport exported(shell);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbFaces(), 2);
  EXPECT_EQ(exported.GetNbEdges(), 7);
  EXPECT_EQ(exported.GetNbVertices(), 6);
}

}  // namespace
