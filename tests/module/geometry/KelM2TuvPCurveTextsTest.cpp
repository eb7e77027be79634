/*
 * Compares the trace texts written for p-curves, their surfaces or patches, gaps and edge curves
 * with strings assembled from the same objects, and checks the evaluation of curve ends.
 * Persistent tags are read from the objects at run time, so the expectations don't depend on their
 * values. Most texts are appended to a string that the test then reads, while the limited listing
 * prints and is read through a trace capture. The owner test needs a bound surface with its patch
 * made before a face or patch can be named.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelMMMSurface.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMergedCurve.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Returns a std::string so that the characters are copied before the local text that holds them is
// destroyed.
std::string TypTag(const KelGeometry* geometry) {
  KelUnicodeString text;
  AddStrTypTag(geometry, text);
  return text.ConvertToChar();
}

// p-lines of length 1 along U on the plane z = 0, the i-th from (2i, 0): a gap of 1 between
// consecutive ones.
struct PLines {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelListPtrKelPCurve pcurves;
  // The loop counts from 0 but the list from 1, so entry k runs from (2(k-1), 0) to (2k-1, 0);
  // entry 3 goes from (4,0) to (5,0).
  explicit PLines(int count) {
    for (int i = 0; i < count; ++i) pcurves.Append(factory->CreatePLine(plane, {2.0 * i, 0}, {2.0 * i + 1, 0}));
  }
  // Takes the list index, from 1.
  std::string OnFace(int i) const { return TypTag(pcurves[i]) + "/" + TypTag(plane); }
};

TEST(KelM2TuvPCurveTexts, OutPCurvesLimitedHidesTheMiddleOfALongList) {
  KelM2TuvVars::KelM2TuvTraceNPC = 2;
  KelM2TuvTraceCapture capture;
  PLines seven(7);
  // The result counts the whole list, hidden entries included: with a limit of 2, entries 1, 2, 6
  // and 7 are printed and 7 - 4 = 3 are hidden, yet 7 is returned.
  EXPECT_EQ(OutPCurvesLimited(seven.pcurves, nullptr, "KelM2TuvCurveBuilder::OutPCurves", "T", "end\n"), 7);
  std::string expected;
  for (int i : {1, 2, 6, 7}) {
    // For i = 6 this gives (10,0)->(11,0); the parameter range is [0,1] for each, as every p-line
    // has length 1.
    expected += "T : KelM2TuvCurveBuilder::OutPCurves : " + std::to_string(i) + " : " + seven.OnFace(i) + " : [0,1] (" +
                std::to_string(2 * (i - 1)) + ",0)->(" + std::to_string(2 * i - 1) + ",0)\n";
    // The notice stands where the entries are missing, right after the last one of the head.
    if (i == 2) expected += "T : KelM2TuvCurveBuilder::OutPCurves : KelM2TuvTraceNPC=<2> : hide 3 KelPCurve/npc=7\n";
  }
  EXPECT_EQ(capture.out, expected + "end\n");

  // Four p-curves are no more than twice the limit: all of them.
  capture.Clear();
  PLines four(4);
  EXPECT_EQ(OutPCurvesLimited(four.pcurves, nullptr, nullptr), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(capture.out.find(std::to_string(i) + " : " + four.OnFace(i)), std::string::npos);
  // This relies on the capture having been cleared, since the output for seven p-curves contains
  // the word.
  EXPECT_EQ(capture.out.find("hide"), std::string::npos);
}

TEST(KelM2TuvPCurveTexts, OutPCurvesLimitedPrintsEveryEntryWithoutTheSwitch) {
  KelM2TuvTraceCapture capture;
  PLines seven(7);
  KelListPtrKelPCurve withHole(seven.pcurves);
  // The hole is made in a copy, so seven.OnFace(4) can still be taken from the full list.
  withHole.Set(3, nullptr);
  EXPECT_EQ(OutPCurvesLimited(withHole, nullptr, nullptr), 7);
  // A null entry keeps its line and its rank, so the next p-curve is still number 4.
  EXPECT_NE(capture.out.find("\n3 : NULL KelPCurve\n4 : " + seven.OnFace(4)), std::string::npos) << capture.out;
  EXPECT_EQ(capture.out.find("hide"), std::string::npos);
}

TEST(KelM2TuvPCurveTexts, GeometryTextsAndTheOwnerWithoutPatches) {
  PLines one(1);
  KelCurve* line = one.factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelUnicodeString text;
  // The three calls append to one text. A curve is named alone, a p-curve with its surface after a
  // slash, and null by a placeholder inside the same delimiters.
  AddStrGeometryOrPCurve(text, line, nullptr, "<", ">");
  AddStrGeometryOrPCurve(text, one.pcurves[1], nullptr, "<", ">");
  AddStrGeometryOrPCurve(text, nullptr, nullptr, "<", ">");
  EXPECT_EQ(std::string(text.ConvertToChar()),
            "<" + TypTag(line) + "><" + one.OnFace(1) + "><[NULL KelGeometry]>");
  // A face whose surface has no patch service names the surface itself, SUPAT on or not.
  KelM2TuvFace face(nullptr, nullptr, 1);
  KelUnicodeString withOwner;
  const int added = AddStrPCurveOnFace(withOwner, one.pcurves[1], &face, "[", "]");
  EXPECT_EQ(std::string(withOwner.ConvertToChar()), "[" + one.OnFace(1) + "]");
  // The count returned is that of the characters appended, the two brackets included.
  EXPECT_EQ(added, static_cast<int>(one.OnFace(1).size()) + 2);
}

// With SUPAT (on by default) an owner names the patches the surface supports.
TEST(KelM2TuvPCurveTexts, TheOwnerNamesThePatchOfTheSurface) {
  PLines one(1);
  KelM2TuvEngine engine(one.factory.factory, 1e-3, 1e-2);
  KelMMMSurface msurface(nullptr, 1);
  msurface.SetSurface(one.plane);
  KelTestBinder binder(&engine);
  auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
  KelListPtrKelSurface pieces;
  surface->GetAvailableGeometry(pieces);
  surface->MakePatch();
  KelM2TuvPatch* patch = surface->GetPatchService()->GetPatchFromIndex(0);
  ASSERT_NE(patch, nullptr);
  KelUnicodeString patchText;
  // The patch's own text serves as the expectation, so the test fixes how the p-curve and its
  // owner are joined, not how a patch is worded.
  patch->TraceThisNoData(patchText, "/", nullptr);
  const std::string expected = TypTag(one.pcurves[1]) + patchText.ConvertToChar();
  KelM2TuvFace face(&engine, nullptr, 1);
  face.SetSurface(surface, 1);
  // Both owners must lead to the same text: the face reaches the patch through the surface set on
  // it, the patch stands for itself.
  for (KelM2TuvObject* owner : std::initializer_list<KelM2TuvObject*>{&face, patch}) {
    KelUnicodeString text;
    AddStrPCurveOnFace(text, one.pcurves[1], owner);
    EXPECT_EQ(std::string(text.ConvertToChar()), expected);
  }
  // A surface the owner does not support is named by itself.
  KelSurface* other = one.factory->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  KelUnicodeString text;
  // This plane at z = 1 is not the face's surface, so no patch is named and the text falls back to
  // the type and tag of the plane.
  AddStrPCurveWithOwner(text, other, &face, "/", nullptr);
  EXPECT_EQ(std::string(text.ConvertToChar()), "/" + TypTag(other));
}

TEST(KelM2TuvPCurveTexts, GapsBetweenConsecutiveEnds) {
  PLines three(3);
  KelUnicodeString text;
  AddStrPCurveListWithGaps(text, three.pcurves, 5, true, "- ");
  const std::string s = text.ConvertToChar();
  // Three p-lines have two gaps: (1,0) to (2,0) and (3,0) to (4,0), each of distance 1.
  for (int i = 1; i <= 2; ++i)
    EXPECT_NE(s.find(" : dist #" + std::to_string(three.pcurves[i]->GetPersistentTag()) + " #" +
                     std::to_string(three.pcurves[i + 1]->GetPersistentTag()) + " : 1\n"),
              std::string::npos)
        << s;
  // rfind with position 0 only matches at the very start, so the prefix must open the first line
  // too.
  EXPECT_EQ(s.rfind("- 1 : " + TypTag(three.pcurves[1]), 0), 0u) << s;
  EXPECT_NE(s.find("\n- 3 : "), std::string::npos) << s;
  // Choice 4 or no gap option: no distance.
  for (auto [choice, gaps] : {std::pair{4, true}, std::pair{5, false}}) {
    KelUnicodeString plain;
    AddStrPCurveListWithGaps(plain, three.pcurves, choice, gaps);
    // Each pair changes one argument from the call above, which shows that choice 5 and the gap
    // option are both needed for distances.
    EXPECT_EQ(std::string(plain.ConvertToChar()).find("dist"), std::string::npos) << choice;
  }
}

TEST(KelM2TuvPCurveTexts, EdgeCurveMembersOneLineEach) {
  KelTestFactory factory;
  KelSurface* floor = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // U runs along Z here and V along Y, so the wall meets the floor on the Y axis, where V is the
  // same coordinate on both planes.
  KelSurface* wall = factory->CreatePlane({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  KelPLine* onFloor = factory->CreatePLine(floor, {0, 0}, {0, 4});
  // In space this goes from (0,4,0) to (0,0,0), the same segment as on the floor but backwards,
  // hence the orientation -1 expected below.
  KelPLine* onWall = factory->CreatePLine(wall, {0, 4}, {0, 0});
  KelEdgeCurve* merged = factory->GetProtectedInterface()->CreateMergedCurve(onFloor, onWall);
  KelUnicodeString text;
  AddStrEdgeCurveCurves(text, merged, nullptr, "  ");
  // Each member prints its own ends, so the reversed one reads (0,4)->(0,0) and is not turned to
  // follow the merged curve.
  EXPECT_EQ(std::string(text.ConvertToChar()),
            "  1 : ori +1 : " + TypTag(onFloor) + "/" + TypTag(floor) + " : [0,4] (0,0)->(0,4)\n" +
                "  2 : ori -1 : " + TypTag(onWall) + "/" + TypTag(wall) + " : [0,4] (0,4)->(0,0)\n");
}

TEST(KelM2TuvPCurveTexts, CurveEndPoints) {
  KelTestFactory factory;
  KelCurve* line = factory->CreateLine({1, 2, 3}, {4, 2, 3});
  KelMathPoint point;
  // 0 selects the start of the curve and 1 its end.
  EvalCurveEndPoint(line, 0, point);
  EXPECT_NEAR(point.DistanceTo({1, 2, 3}), 0, 1e-12);
  EvalCurveEndPoint(line, 1, point);
  EXPECT_NEAR(point.DistanceTo({4, 2, 3}), 0, 1e-12);
  // An end index other than 0 or 1 and a null curve are both refused with the same fatal error id.
  for (auto work : std::initializer_list<std::function<void()>>{[&] { EvalCurveEndPoint(line, 2, point); },
                                                               [&] { EvalCurveEndPoint(nullptr, 0, point); }}) {
    KelError* error = GevTkCompatCtx(work);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetId(), KelSysFatalError::FatalId);
    error->Flush();
  }
}

}  // namespace
