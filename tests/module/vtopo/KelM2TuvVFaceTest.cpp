/*
 * Checks a virtual face through its accessors, neighbours, contours and printed tree, then the
 * owning list of patch parameters and the trace that judges how far a macro point's points spread.
 * A bench builds the face on its patch without contours, and tests add just the ones they need.
 * Expected values follow from the constructor arguments, such as patch indices 2 and 3 and
 * orientation -1. Printed output is read from a capture, cleared after the set-up so that only the
 * call under test shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KelBody.h"
#include "KelFace.h"
#include "KelEdgeCurve.h"
#include "KelMacroPoint.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParamList.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelXlatorTextBuilders.h"

namespace {

// The order of the members matters: the face, the patch and the virtual face are each built from
// members above them. Destruction runs the other way, so the virtual face goes while its patch and
// the engine still exist.
struct VFaceBench {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 2, 3, nullptr)};
  unsigned char full = 1;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(b.engine, face, patch.get(), -1, full)};
  // Contours given to the virtual face, which deletes them.
  KelM2TuvVContour* AddContour() {
    // The list is made on the first call only, so a test that adds no contour sees a null list,
    // and later calls append to the same one.
    if (!vface->GetContours()) vface->SetContours(new KelM2TuvObjects);
    auto* contour = new KelM2TuvVContour(vface.get(), nullptr);
    vface->GetContours()->Append(contour);
    return contour;
  }
};

TEST(KelM2TuvVFace, ItKnowsItsPatchFaceAndOrientation) {
  VFaceBench t;
  EXPECT_EQ(t.vface->GetM2TuvObjectTp(), KelM2TuvTypeVFA);
  EXPECT_EQ(t.vface->GetPatch(), t.patch.get());
  EXPECT_EQ(t.vface->GetMFace(), t.face);
  EXPECT_EQ(t.vface->GetContours(), nullptr);
  EXPECT_EQ(t.vface->GetFaceCheck(), nullptr);
  EXPECT_EQ(t.vface->IsFull(), 1);
  EXPECT_EQ(t.vface->GetExtraPatchParams().Size(), 0);
  EXPECT_EQ(t.vface->GetSurfOrientation(), -1);
  EXPECT_EQ(t.vface->GetOrientation(), -1);
  // Both orientations read -1 so far. With the M face's surface turned to -1, the answer becomes
  // 1, as the product of the two signs gives, so GetOrientation must read the M face at each call
  // and not keep an earlier result.
  t.face->SetSurface(nullptr, -1);
  EXPECT_EQ(t.vface->GetOrientation(), 1);
  KelUnicodeString text;
  t.vface->TraceData(text);
  EXPECT_TRUE(Has(text.ConvertToChar(), "MFA")) << text.ConvertToChar();
  // A result of 0 from rfind with start position 0 means "begins with": the trace has to open with
  // the patch indices as AddStrIJ writes them.
  KelUnicodeString ij;
  AddStrIJ(2, 3, ij);
  EXPECT_EQ(std::string(text.ConvertToChar()).rfind(ij.ConvertToChar(), 0), 0u) << text.ConvertToChar();

  unsigned char zero = 0;
  // With neither M face nor patch, tracing adds no text and the level is NoLevel, but the
  // orientation can't be had without the M face and raises the null trap. The error comes back as
  // the result of GevTkCompatCtx and is flushed here.
  KelM2TuvVFace orphan(t.b.engine, nullptr, nullptr, 1, zero);
  KelUnicodeString none;
  orphan.TraceData(none);
  EXPECT_EQ(none.GetLengthInChar(), 0);
  EXPECT_EQ(orphan.CurrentLevel(), KelM2TuvObject::NoLevel);
  KelError* error = GevTkCompatCtx([&] { orphan.GetOrientation(); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
  orphan.MakeVEdges();  // nothing without M face
  orphan.SplitAdjacentCouples();  // nothing without extra parameters
}

// Sides 1 and 3 take a neighbour here. A null neighbour doesn't clear one set before, and sides
// outside 0 to 4 answer null instead of failing. The neighbours are locals of the test, so the
// virtual face may refer to them but must not delete them.
TEST(KelM2TuvVFace, AdjacentVirtualFaces) {
  VFaceBench t;
  unsigned char zero = 0;
  KelM2TuvVFace left(t.b.engine, t.face, nullptr, 1, zero), right(t.b.engine, t.face, nullptr, 1, zero);
  t.vface->SetAdjVFace(1, &left);
  t.vface->SetAdjVFace(3, &right);
  t.vface->SetAdjVFace(4, &left);    // inside: ignored
  t.vface->SetAdjVFace(1, nullptr);  // null: ignored
  for (int side : {-1, 0, 2, 4, 5}) EXPECT_EQ(t.vface->GetAdjVFace(side), nullptr) << side;
  EXPECT_EQ(t.vface->GetAdjVFace(1), &left);
  EXPECT_EQ(t.vface->GetAdjVFace(3), &right);
  KelM2TuvVFace* faces[4];
  int sides[4];
  ASSERT_EQ(t.vface->GetAdjVFaces(faces, sides), 2);
  const KelM2TuvVFace* expectedFaces[4] = {&left, &right, nullptr, nullptr};
  // GetAdjVFaces returns the count and also fills the unused slots, with a null face and side 5,
  // so a caller may read all four entries.
  const int expectedSides[4] = {1, 3, 5, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(faces[k], expectedFaces[k]) << k;
    EXPECT_EQ(sides[k], expectedSides[k]) << k;
  }
}

// Each contour's face once, or its split faces, in contour order; after a healing that changed
// nothing each face is its own last image. The contours and extra parameters go with the
// virtual face (the leak check sees them otherwise).
TEST(KelM2TuvVFace, ResultingFacesAreTheContoursFacesOrTheirSplitFaces) {
  for (bool healed : {false, true}) {
    SCOPED_TRACE(healed);
    VFaceBench t;
    const auto& faces = t.b.bench.cube.faces;
    t.AddContour()->SetKelFace(faces[2]);
    KelM2TuvVContour* split = t.AddContour();
    split->SetSplitFaces(faces[4]);
    // This contour has neither a face nor split faces and adds nothing, so three contours give two
    // cells.
    t.AddContour();
    t.vface->GetExtraPatchParams().AppendCopy(KelM2TuvPatchParam(t.patch.get(), {0, 0}, KelM2TuvPatchPosition::Inside));
    if (healed) {
      KelM2TuvVars::KelM2TuvHeal = 1;
      t.b.engine->HealBody(t.b.bench.cube.body);
      // Without a report the second pass would test the same path as the first, and nobody would
      // notice.
      ASSERT_NE(t.b.engine->GetHealingReport(), nullptr);
    }
    KelListPtrKelCell cells;
    t.vface->GetResultingFaces(cells);
    ASSERT_EQ(cells.Size(), 2);
    EXPECT_EQ(cells[1], static_cast<KelCell*>(faces[2]));
    EXPECT_EQ(cells[2], static_cast<KelCell*>(faces[4]));
  }
}

// The contour under the virtual face, its three v-edges and its host face under the contour.
TEST(KelM2TuvVFace, TheTreeDrawsTheContourUnderTheFaceAndItsVEdgesUnderIt) {
  KelM2TuvTraceCapture capture;
  VFaceBench t;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true);  // after the engine read its modes
  // Four points make three segments, and the last point closes the edge on the first; hence
  // v-edges 1 to 3 below.
  KelM2TuvEdge* edge = t.b.Edge({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  KelM2TuvVContour* contour = t.AddContour();
  for (int i = 1; i <= 3; ++i) contour->InsertVEdge(KelM2TuvVEdgeBench::VEdge(edge, i), 0);
  contour->SetKelFace(t.b.bench.cube.faces[0]);
  capture.Clear();
  t.vface->DumperThisMTREE(nullptr);
  // The first child shares its parent's line, so three v-edges take three lines. The host face,
  // its loop and the first of its four edges share the next one, and the other three edges bring
  // the total to seven.
  std::vector<std::string> lines;
  for (size_t at = 0, next; (next = capture.out.find('\n', at)) != std::string::npos; at = next + 1)
    lines.push_back(capture.out.substr(at, next - at));
  // The host face's own cells follow it: a loop of the cube face's four edges.
  ASSERT_EQ(lines.size(), 7u) << capture.out;
  EXPECT_NE(lines[0].find("VFA[1VCO]-VCO[4VED]-VED"), std::string::npos) << lines[0];
  // The branch column is taken from the output, because it depends on the width of the text before
  // it; the later children must line up with it.
  const size_t column = lines[1].find("|-VED");
  ASSERT_NE(column, std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].find("|-VED"), column) << lines[2];
  EXPECT_EQ(lines[3].find("-KelFace"), column + 1) << lines[3];
}

TEST(KelM2TuvPatchParamList, CopiesAreOwnedAndGivenBack) {
  KelM2TuvPatchParamList list;
  list.RemoveAllAndDelete();
  EXPECT_EQ(list.Size(), 0);
  const KelM2TuvPatchParam a(nullptr, {1, 2}, KelM2TuvPatchPosition::Inside);
  const KelM2TuvPatchParam b(nullptr, {3, 4}, KelM2TuvPatchPosition(8));
  list.AppendCopy(a);
  list.AppendCopy(b);
  KelM2TuvPatchParamList other;
  other.AppendCopies(list);
  // Appending the list to itself doubles two entries to four. The number of entries has to be
  // fixed before the copying starts, or the loop would chase its own growth. Entry 4 is then a
  // copy of b, with u = 3 and position word 8.
  other.AppendCopies(other);  // itself: each entry once more
  ASSERT_EQ(other.Size(), 4);
  // Different addresses show that the entries were copied, so emptying one list leaves the other's
  // entries valid.
  EXPECT_NE(other.Get(1), list.Get(1));
  EXPECT_NEAR(other.Get(4)->GetSurParam().GetParamU(), 3, 1e-12);
  EXPECT_EQ(other.Get(4)->GetPosition().GetWord(), 8);
  list.RemoveAllAndDelete();
  EXPECT_EQ(list.Size(), 0);
}

}  // namespace

namespace {

// Two points at -r and +r along x around the origin: the barycentre is the origin and the
// radius r exactly.
struct MacroPointBench {
  // Declared first, so the capture is in place before the engine is built and outlives it.
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  KelMacroPoint* Macro(double r) {
    KelEdgeCurve* curve = b.Line({-r, 0}, {r, 0});
    KelMacroPoint* macro = b.factory->CreateMacroPoint();
    macro->AddPoint(b.factory->CreatePointOnEdgeCurve(curve, curve->GetStartParam()));
    macro->AddPoint(b.factory->CreatePointOnEdgeCurve(curve, curve->GetEndParam()));
    return macro;
  }
};

TEST(KelM2TuvCheckMacroPoint, ALineOnlyWhenThePointsSpreadWiderThanTheCurveToleranceOrWhenForced) {
  struct Case {
    const char* name;
    double ratio;
    int force;
    bool line;
    bool error;
  };
  // The comparison is strict: a radius equal to the tolerance prints nothing, while 1.5 times the
  // tolerance prints the line and the error. Forcing prints the line at half the tolerance, but
  // without the error.
  const Case cases[] = {{"exactly the tolerance", 1.0, 0, false, false},
                        {"beyond it", 1.5, 0, true, true},
                        {"within it, forced", 0.5, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroPointBench t;
    KelM2TuvVars::KelM2TuvTracesActive = 2;
    auto* vedge = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {1, 0}), 1, nullptr);
    KelMacroPoint* macro = t.Macro(c.ratio * t.b.engine->GetTolCVIN());
    t.capture.Clear();
    KelM2TuvCheckMacroPoint(vedge, macro, c.force);
    EXPECT_EQ(Has(t.capture.err, " radius "), c.line) << t.capture.err;
    EXPECT_EQ(Has(t.capture.err, " : Barycentre "), c.line) << t.capture.err;
    EXPECT_EQ(Has(t.capture.err, " : error : MacroPoint_radius_exceeds_TolCVIN "), c.error) << t.capture.err;
    // A null v-edge or macro point has to be accepted quietly, even when the line is forced.
    KelM2TuvCheckMacroPoint(nullptr, macro, 1);
    KelM2TuvCheckMacroPoint(vedge, nullptr, 1);
    vedge->Release();
  }
}

}  // namespace
