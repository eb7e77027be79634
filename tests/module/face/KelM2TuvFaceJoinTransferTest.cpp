// The join of degenerate contours at the end of a face's migration, on models transferred
// whole through the M-model library: a strip or lens of two edges, whose contour is degenerate
// on its patch, is closed up into one host edge, refused, rescued as a face of its own, or
// found to be the whole face.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelMMMEdge.h"
#include "KelMMMFace.h"
#include "KelMMMTransferAccount.h"
#include "KelPlanarShellModel.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelRef.h"
#include "KelTopExport.h"

namespace {

// The strip's height: the arc back over the straight edge, a degree-2 curve of middle pole
// (0.5, 2h), rises h above it. Above the factory's resolution (1e-3), so that the loops of
// level 3 keep the strip as a face of two edges, and below twice the resolution, the width
// under which a contour of an outer loop is degenerate: its contour is degenerate of two
// v-edges on its patch. The strip's area is 2h/3.
constexpr double kHeight = 1.5e-3;

// Which faces stand beside the strip.
enum class Beside { TwoSquares, OneSquare, Nothing };

// The strip (face 1) between the straight edge s from (0, 0) to (1, 0) and the arc back over
// it, with the square [0, 1] x [-1, 0] below (face 0, s its top) and the face above (face 2,
// the arc its bottom) as asked. The arc runs from (1, 0) to (0, 0) unless along s.
struct StripModel {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m{factory.Get()};
  int s = -1, arc = -1;
  int strip = -1;  // the strip's face

  StripModel(Beside beside, bool arcAlong) {
    const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0), b1 = m.AddVertex(1, -1), b0 = m.AddVertex(0, -1);
    const int a1 = m.AddVertex(1, 1), a0 = m.AddVertex(0, 1);
    s = m.AddEdge(p0, p1);
    arc = arcAlong ? m.AddArc(p0, p1, {0.5, 2 * kHeight}) : m.AddArc(p1, p0, {0.5, 2 * kHeight});
    const short inStrip = arcAlong ? -1 : 1;
    const int br = m.AddEdge(b1, p1), bb = m.AddEdge(b0, b1), bl = m.AddEdge(p0, b0);
    const int ar = m.AddEdge(p1, a1), at = m.AddEdge(a1, a0), al = m.AddEdge(a0, p0);
    if (beside != Beside::Nothing) m.AddFace({{{s, -1}, {bl, 1}, {bb, 1}, {br, 1}}});
    strip = m.AddFace({{{s, 1}, {arc, inStrip}}});
    if (beside == Beside::TwoSquares) m.AddFace({{{arc, static_cast<short>(-inStrip)}, {ar, 1}, {at, 1}, {al, 1}}});
    m.Build();
    EXPECT_TRUE(m.built);
  }
  KelMMMFace* Face(int f) const { return m.faces[static_cast<size_t>(f)].get(); }
};

// The keys of the errors, each with the key of its object.
std::vector<std::string> Keyed(const std::vector<const KelMMMObject*>& objects, const std::vector<std::string>& keys) {
  std::vector<std::string> keyed;
  for (size_t i = 0; i < objects.size(); ++i) {
    std::uint64_t key = 0;
    if (objects[i]) objects[i]->GetId(key);
    keyed.push_back((keys[i].empty() ? std::string("null") : keys[i]) + " k" + std::to_string(key));
  }
  return keyed;
}

std::string Named(const char* key, int face) {
  return std::string(key) + " k" + std::to_string(KelPlanarShellModel::FaceKey(face));
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool InBody(const KelMMMObject* object, const KelBody* body) {
  KelListPtrKelCell cells;
  return object->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]);
}

struct Outcome {
  std::vector<std::string> failed, warned;
  KelBody* body = nullptr;
};

Outcome Transfer(KelPlanarShellModel& m) {
  const KelMMMTransferAccount account(*m.engine, m.body.get(), KelFacesOf(m.faces));
  EXPECT_TRUE(account.answered);
  return {Keyed(account.unsuccessful, account.keys), Keyed(account.warned, account.warningKeys), account.body};
}

// Between two squares the strip's two v-edges lie on host faces on their other sides: the join
// merges them into one host edge, which both squares share, and the strip, joined away in a
// shell of several faces, is reported thin (the corrector makes that a warning) with no face
// and no failure. The two squares make a sheet valid on its export, of area 2 less the
// strip's. Both directions of the arc: the merge turns the arc's edge round or not.
TEST(KelM2TuvFaceJoinTransfer, AStripBetweenTwoSquaresIsJoinedIntoTheirSharedEdge) {
  for (const bool arcAlong : {false, true}) {
    SCOPED_TRACE(arcAlong ? "arc along the straight edge" : "arc against the straight edge");
    KelM2TuvTraceCapture capture;
    StripModel t(Beside::TwoSquares, arcAlong);
    Outcome out = Transfer(t.m);
    EXPECT_TRUE(Has(capture.out, "::Join : oMergerStatus"));
    EXPECT_TRUE(Has(capture.out, "_status = 1 = M2TuvAnalyserStatus_MFTHIN\n"));
    EXPECT_EQ(out.failed, std::vector<std::string>{});
    EXPECT_EQ(out.warned, std::vector<std::string>{Named("ThinFaceERR_2003", t.strip)});
    ASSERT_NE(out.body, nullptr);

    KelListPtrKelCell below, above;
    ASSERT_TRUE(t.m.edges[static_cast<size_t>(t.s)]->GetResultingCells(below));
    ASSERT_TRUE(t.m.edges[static_cast<size_t>(t.arc)]->GetResultingCells(above));
    ASSERT_EQ(below.Size(), 1);
    ASSERT_EQ(above.Size(), 1);
    EXPECT_EQ(below[1], above[1]);
    EXPECT_TRUE(out.body->HasCell(below[1]));
    KelListPtrKelFace sharing;
    static_cast<KelEdge*>(below[1])->GetFaces(sharing);
    EXPECT_EQ(sharing.Size(), 2);

    std::unique_ptr<KelTopExport> exported;
    KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(out.body); });
    ASSERT_EQ(error, nullptr) << error->GetMsgId();
    EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
    EXPECT_EQ(exported->GetNbFaces(), 2);
    EXPECT_EQ(exported->GetNbEdges(), 7);
    EXPECT_EQ(exported->GetNbVertices(), 6);
    EXPECT_NEAR(exported->GetArea(), 2.0 - 2.0 * kHeight / 3.0, 1e-6);
    EXPECT_TRUE(InBody(t.Face(0), out.body));
    EXPECT_TRUE(InBody(t.Face(2), out.body));
    EXPECT_FALSE(InBody(t.Face(t.strip), out.body));
    t.m.engine->LeastTransferDone();
  }
}

// Beside one square only, the arc lies on the border of the shell: it has no host face on its
// other side, the merger's guard refuses the join, and the face analyser of such contours makes
// the strip a thin face (the corrector's warning); the square alone makes the body.
TEST(KelM2TuvFaceJoinTransfer, AStripOnTheBorderOfTheShellIsRefusedAndReportedThin) {
  KelM2TuvTraceCapture capture;
  StripModel t(Beside::OneSquare, false);
  Outcome out = Transfer(t.m);
  EXPECT_TRUE(Has(capture.out, "_status = 2 = M2TuvAnalyserStatus_MFTHIN1"));
  EXPECT_EQ(out.failed, std::vector<std::string>{});
  EXPECT_EQ(out.warned, std::vector<std::string>{Named("ThinFaceERR_2003", t.strip)});
  ASSERT_NE(out.body, nullptr);
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(out.body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbFaces(), 1);
  EXPECT_EQ(exported->GetNbEdges(), 4);
  EXPECT_NEAR(exported->GetArea(), 1.0, 1e-9);
  EXPECT_TRUE(InBody(t.Face(0), out.body));
  EXPECT_FALSE(InBody(t.Face(t.strip), out.body));
  t.m.engine->LeastTransferDone();
}

// The strip alone is a shell of one face whose every contour is degenerate: nothing is left of
// it, and the face fails as thin; its shell, empty, is the warning.
TEST(KelM2TuvFaceJoinTransfer, AStripAloneInItsShellFailsAsAThinFace) {
  StripModel t(Beside::Nothing, false);
  Outcome out = Transfer(t.m);
  EXPECT_EQ(out.failed, std::vector<std::string>{Named("ThinFaceERR_414", t.strip)});
  ASSERT_EQ(out.warned.size(), 1u);
  EXPECT_EQ(out.warned[0].rfind("EmptyShellERR_2002", 0), 0u) << out.warned[0];
  EXPECT_FALSE(out.body && InBody(t.Face(t.strip), out.body));
  t.m.engine->LeastTransferDone();
}

// The square [-1, 2] x [-1, 1] (face 0) with a hole of two edges, the straight s from (0, 0) to
// (1, 0) and the arc back over it, which the lens (face 1) fills.
struct LensModel {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m{factory.Get()};
  LensModel() {
    const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0);
    const int c0 = m.AddVertex(-1, -1), c1 = m.AddVertex(2, -1), c2 = m.AddVertex(2, 1), c3 = m.AddVertex(-1, 1);
    const int s = m.AddEdge(p0, p1);
    const int arc = m.AddArc(p1, p0, {0.5, 2 * kHeight});
    const int e0 = m.AddEdge(c0, c1), e1 = m.AddEdge(c1, c2), e2 = m.AddEdge(c2, c3), e3 = m.AddEdge(c3, c0);
    m.AddFace({{{e0, 1}, {e1, 1}, {e2, 1}, {e3, 1}}, {{arc, -1}, {s, -1}}});
    m.AddFace({{{s, 1}, {arc, 1}}});
    m.Build();
    EXPECT_TRUE(m.built);
  }
};

// The lens's contour is degenerate. With the hole check of the switch "KelM2TuvVCDegenHole"
// 2, the square's hole, a whole inner loop of two v-edges, is not: the square's face is made
// with its hole, which is the one host face on both sides of the lens's v-edges, so the
// merger's guard refuses the join (status 12); the lens, wider than the factory's resolution,
// is rescued as a face of its own, added to the shell: a valid sheet of the two faces, nothing
// reported. With the switch at its default, 1, the hole is degenerate too: neither join finds
// a host face across, the lens is reported thin (the corrector's warning), and the square's
// face, made without its hole, covers the lens: far too wide to be thin, it is not warned.
TEST(KelM2TuvFaceJoinTransfer, ALensFillingAHoleOfTwoEdges) {
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    int holeCheck;
    std::vector<std::string> warned;
    int faces, edges, vertices;
    bool lensInBody;
    const char* trace;
  };
  const Case cases[] = {
      {"hole check always", 2, {}, 2, 6, 6, true, "M2TuvMergerStatus_SameIncidentKelFace"},
      {"default hole check", 1, {Named("ThinFaceERR_2003", 1)}, 1, 4, 4, false,
       "_status = 2 = M2TuvAnalyserStatus_MFTHIN1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVars::KelM2TuvVCDegenHole = c.holeCheck;
    KelM2TuvTraceCapture capture;
    LensModel t;
    Outcome out = Transfer(t.m);
    EXPECT_EQ(out.failed, std::vector<std::string>{});
    EXPECT_EQ(out.warned, c.warned);
    EXPECT_TRUE(Has(capture.out, c.trace));
    EXPECT_EQ(Has(capture.out, " : KelFace created"), c.lensInBody);
    ASSERT_NE(out.body, nullptr);
    std::unique_ptr<KelTopExport> exported;
    KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(out.body); });
    ASSERT_EQ(error, nullptr) << error->GetMsgId();
    EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
    EXPECT_EQ(exported->GetNbFaces(), c.faces);
    EXPECT_EQ(exported->GetNbEdges(), c.edges);
    EXPECT_EQ(exported->GetNbVertices(), c.vertices);
    EXPECT_NEAR(exported->GetArea(), 6.0, 1e-6);
    EXPECT_TRUE(InBody(t.m.faces[0].get(), out.body));
    EXPECT_EQ(InBody(t.m.faces[1].get(), out.body), c.lensInBody);
    t.m.engine->LeastTransferDone();
  }
}

// A ring between the unit square (the outer loop) and four degree-2 arcs on the same corners,
// each bowing in by d below the resolution (its middle pole 2d in): the ring (face 1) lies in
// the hole of the square [-1, 2]^2 (face 0), around the face of the four arcs (face 2). Its
// outer and inner contours cross at the corners and are confused side by side: the join merges
// them v-edge by v-edge, so that the faces around and inside share the four edges, and the
// ring, joined away, is reported thin. The sheet left has the area of the big square less the
// ring's four crescents of 2d/3 each.
TEST(KelM2TuvFaceJoinTransfer, AConfusedRingIsJoinedIntoTheEdgesOfTheFacesAroundAndInside) {
  constexpr double d = 4e-4;
  KelM2TuvTraceCapture capture;
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m{factory.Get()};
  const double qx[4] = {0, 1, 1, 0}, qy[4] = {0, 0, 1, 1};
  const double cx[4] = {-1, 2, 2, -1}, cy[4] = {-1, -1, 2, 2};
  const double inward[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  int q[4], c[4], side[4], arc[4], big[4];
  for (int k = 0; k < 4; ++k) q[k] = m.AddVertex(qx[k], qy[k]);
  for (int k = 0; k < 4; ++k) c[k] = m.AddVertex(cx[k], cy[k]);
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    side[k] = m.AddEdge(q[k], q[n]);
    arc[k] = m.AddArc(q[k], q[n], {(qx[k] + qx[n]) / 2 + 2 * d * inward[k][0], (qy[k] + qy[n]) / 2 + 2 * d * inward[k][1]});
    big[k] = m.AddEdge(c[k], c[n]);
  }
  m.AddFace({{{big[0], 1}, {big[1], 1}, {big[2], 1}, {big[3], 1}}, {{side[3], -1}, {side[2], -1}, {side[1], -1}, {side[0], -1}}});
  m.AddFace({{{side[0], 1}, {side[1], 1}, {side[2], 1}, {side[3], 1}}, {{arc[3], -1}, {arc[2], -1}, {arc[1], -1}, {arc[0], -1}}});
  m.AddFace({{{arc[0], 1}, {arc[1], 1}, {arc[2], 1}, {arc[3], 1}}});
  m.Build();
  ASSERT_TRUE(m.built);
  Outcome out = Transfer(m);
  EXPECT_EQ(out.failed, std::vector<std::string>{});
  EXPECT_EQ(out.warned, std::vector<std::string>{Named("ThinFaceERR_2003", 1)});
  EXPECT_TRUE(Has(capture.out, "_status = 1 = M2TuvAnalyserStatus_MFTHIN\n"));
  ASSERT_NE(out.body, nullptr);
  for (int k = 0; k < 4; ++k) {
    KelListPtrKelCell outer, inner;
    ASSERT_TRUE(m.edges[static_cast<size_t>(side[k])]->GetResultingCells(outer));
    ASSERT_TRUE(m.edges[static_cast<size_t>(arc[k])]->GetResultingCells(inner));
    ASSERT_EQ(outer.Size(), 1);
    ASSERT_EQ(inner.Size(), 1);
    EXPECT_EQ(outer[1], inner[1]) << k;
  }
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(out.body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbFaces(), 2);
  EXPECT_EQ(exported->GetNbEdges(), 8);
  EXPECT_EQ(exported->GetNbVertices(), 8);
  EXPECT_NEAR(exported->GetArea(), 9.0 - 4 * 2.0 * d / 3.0, 1e-6);
  EXPECT_TRUE(InBody(m.faces[0].get(), out.body));
  EXPECT_TRUE(InBody(m.faces[2].get(), out.body));
  EXPECT_FALSE(InBody(m.faces[1].get(), out.body));
  m.engine->LeastTransferDone();
}

// One face of two lenses, side by side (0.5 apart), that fill two holes of the rectangle
// [-1, 2] x [-1, 1.5] (face 0), under the hole check "KelM2TuvVCDegenHole" 2. The lens face's
// second loop, a whole inner loop of two v-edges, is no strip: it makes a face of its own at
// level 7. Its first is degenerate; its join is refused for the one host face around it and
// the rescue makes its face, which the virtual face adds to the shell beside the first one,
// added once: three faces in one valid sheet of the rectangle's area, nothing reported.
TEST(KelM2TuvFaceJoinTransfer, ARescuedLensIsAddedBesideTheFaceItsVirtualFaceMadeBefore) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2TuvVCDegenHole = 2;
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
  KelPlanarShellModel m{factory.Get()};
  const int p0 = m.AddVertex(0, 0), p1 = m.AddVertex(1, 0), p2 = m.AddVertex(0, 0.5), p3 = m.AddVertex(1, 0.5);
  const int c0 = m.AddVertex(-1, -1), c1 = m.AddVertex(2, -1), c2 = m.AddVertex(2, 1.5), c3 = m.AddVertex(-1, 1.5);
  const int s1 = m.AddEdge(p0, p1), arc1 = m.AddArc(p1, p0, {0.5, 2 * kHeight});
  const int s2 = m.AddEdge(p2, p3), arc2 = m.AddArc(p3, p2, {0.5, 0.5 + 2 * kHeight});
  const int e0 = m.AddEdge(c0, c1), e1 = m.AddEdge(c1, c2), e2 = m.AddEdge(c2, c3), e3 = m.AddEdge(c3, c0);
  m.AddFace({{{e0, 1}, {e1, 1}, {e2, 1}, {e3, 1}}, {{arc1, -1}, {s1, -1}}, {{arc2, -1}, {s2, -1}}});
  m.AddFace({{{s1, 1}, {arc1, 1}}, {{s2, 1}, {arc2, 1}}});
  m.Build();
  ASSERT_TRUE(m.built);
  KelM2TuvTraceCapture capture;
  Outcome out = Transfer(m);
  EXPECT_EQ(out.failed, std::vector<std::string>{});
  EXPECT_EQ(out.warned, std::vector<std::string>{});
  EXPECT_TRUE(Has(capture.out, "M2TuvMergerStatus_SameIncidentKelFace"));
  EXPECT_TRUE(Has(capture.out, " : KelFace created"));
  ASSERT_NE(out.body, nullptr);
  KelListPtrKelCell lenses;
  ASSERT_TRUE(m.faces[1]->GetResultingCells(lenses));
  EXPECT_EQ(lenses.Size(), 2);
  std::unique_ptr<KelTopExport> exported;
  KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(out.body); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_EQ(exported->GetNbFaces(), 3);
  EXPECT_EQ(exported->GetNbEdges(), 8);
  EXPECT_EQ(exported->GetNbVertices(), 8);
  EXPECT_NEAR(exported->GetArea(), 3.0 * 2.5, 1e-6);
  m.engine->LeastTransferDone();
}

}  // namespace
