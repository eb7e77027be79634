#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KelM2TuvEngine.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvWireChecker.h"
#include "KelM2TuvWireCurve.h"
#include "KelM2TuvWireNode.h"
#include "KelM2TuvWireTestBench.h"
#include "KelXlatorDebugDir.h"

namespace {

// Corners along a staircase: each segment between two of them is 10 long.
const KelMathPoint A{0, 0, 0}, B{10, 0, 0}, C{10, 10, 0}, D{0, 10, 0}, E{0, 20, 0};
constexpr double Tol = 1e-3;

// Every node k joins the curves at positions k and k + 1 (the last curve and the first for
// the last node of a closed wire), and every curve knows exactly the nodes that join it.
void ExpectConsistentLinks(const KelM2TuvWireChecker& checker, bool closed) {
  const int n = checker.GetNbCurves();
  for (int k = 0; k < checker.GetNbNodes(); ++k) {
    const KelM2TuvWireNode* node = checker.GetWireNode(k);
    EXPECT_EQ(node->GetCurve(0), checker.GetWireCurve(k)) << "node " << k;
    EXPECT_EQ(node->GetCurve(1), checker.GetWireCurve((k + 1) % n)) << "node " << k;
  }
  for (int p = 0; p < n; ++p) {
    const KelM2TuvWireCurve* curve = checker.GetWireCurve(p);
    std::vector<const KelM2TuvWireNode*> expected;
    if (p == 0 && closed) expected.push_back(checker.GetWireNode(0));
    if (p > 0) expected.push_back(checker.GetWireNode(p - 1));
    if (p < checker.GetNbNodes() && !(p == 0 && closed)) expected.push_back(checker.GetWireNode(p));
    if (p == 0 && closed) expected.push_back(checker.GetWireNode(checker.GetNbNodes() - 1));
    expected.resize(2, nullptr);
    EXPECT_EQ(curve->GetNode(0), expected[0]) << "curve " << p;
    EXPECT_EQ(curve->GetNode(1), expected[1]) << "curve " << p;
  }
}

std::vector<int> Orientations(const KelM2TuvWireChecker& checker) {
  std::vector<int> orientations;
  for (int p = 0; p < checker.GetNbCurves(); ++p) orientations.push_back(checker.GetWireCurve(p)->GetOrientation());
  return orientations;
}

}  // namespace

TEST(KelM2TuvWireChecker, AClosedWireHasOneNodePerCurveTheLastJoiningTheLastCurveToTheFirst) {
  KelM2TuvWireTestBench w;
  w.Add(A, B);
  w.Add(B, C);
  w.Add(C, A);
  KelM2TuvWireChecker checker(w.wire.get());
  ASSERT_EQ(checker.IniChecker(w.wire->GetCurves(), 1), 0);
  EXPECT_EQ(checker.GetNbCurves(), 3);
  ASSERT_EQ(checker.GetNbNodes(), 3);
  ExpectConsistentLinks(checker, true);
  ASSERT_EQ(checker.AnaChecker(Tol), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(checker.GetWireNode(k)->GetOriStatus(), WireOriOK) << k;
}

// Curves without host curves are left out; with one curve left there is nothing to check and
// the caller's lists stay as they are.
TEST(KelM2TuvWireChecker, CurvesWithoutHostCurvesAreLeftOut) {
  KelM2TuvWireTestBench w;
  w.Add({});
  w.Add(A, B);
  w.Add({});
  KelM2TuvWireChecker checker(w.wire.get());
  EXPECT_EQ(checker.IniChecker(w.wire->GetCurves(), 0), 0);
  EXPECT_EQ(checker.GetNbCurves(), 1);
  EXPECT_EQ(checker.GetNbNodes(), 0);
  EXPECT_EQ(checker.AnaChecker(Tol), 0);
  EXPECT_EQ(checker.RunChecker(), 0);
  KelListPtrKelCurve curves;
  curves.Append(nullptr);
  KelRawCollint orientations;
  orientations.Append(5);
  checker.GetLists(curves, orientations);
  EXPECT_EQ(curves.Size(), 1);
  EXPECT_EQ(orientations[1], 5);
}

// Every curve walked against its orientation: the wire is walked from its last curve, each
// curve handed back with its own orientation, and nothing is corrected.
TEST(KelM2TuvWireChecker, AWireReversedAtEveryNodeIsWalkedFromItsLastCurve) {
  KelM2TuvWireTestBench w;
  KelM2TuvCurve* first = w.Add(A, B, -1);
  KelM2TuvCurve* second = w.Add(B, C, -1);
  KelM2TuvCurve* third = w.Add(C, D, -1);
  KelM2TuvWireChecker checker(w.wire.get());
  checker.IniChecker(w.wire->GetCurves(), 0);
  checker.AnaChecker(Tol);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(checker.GetWireNode(k)->GetOriStatus(), WireOriREVERSE) << k;
  EXPECT_EQ(checker.GetDirection(), -1);
  EXPECT_EQ(checker.RunChecker(), 0);
  EXPECT_EQ(checker.IsCorrected(), 0);
  KelListPtrKelCurve curves;
  KelRawCollint orientations;
  checker.GetLists(curves, orientations);
  ASSERT_EQ(curves.Size(), 3);
  const KelM2TuvCurve* expected[] = {third, second, first};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(curves[i], expected[i - 1]->GetKelCurve(1)) << i;
    EXPECT_EQ(orientations[i], -1) << i;
  }
}

// The majority rule: a curve walked backwards by less than half of the wire is inverted.
TEST(KelM2TuvWireChecker, TheMinorityOfBackwardCurvesIsInverted) {
  struct Case {
    const char* name;
    std::vector<std::pair<KelMathPoint, KelMathPoint>> segments;
    std::vector<int> senses;  // after the analysis
    std::vector<int> orientations;  // after the correction
    bool corrected;
  };
  const Case cases[] = {
      // The third curve is given from D to C: its two nodes are KO; 1 of 4 backwards.
      {"3 forward, 1 backward", {{A, B}, {B, C}, {D, C}, {D, E}}, {1, 1, -1, 1}, {1, 1, -1, 1}, true},
      // The second and third are given backwards: 2 of 4, not less than half.
      {"2 forward, 2 backward", {{A, B}, {C, B}, {D, C}, {D, E}}, {1, -1, -1, 1}, {1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvWireTestBench w;
    for (const auto& [p, q] : c.segments) w.Add(p, q);
    KelM2TuvWireChecker checker(w.wire.get());
    checker.IniChecker(w.wire->GetCurves(), 0);
    checker.AnaChecker(Tol);
    std::vector<int> senses;
    for (int p = 0; p < 4; ++p) senses.push_back(checker.GetWireCurve(p)->GetSense());
    EXPECT_EQ(senses, c.senses);
    EXPECT_EQ(checker.RunChecker(), 0);
    EXPECT_EQ(Orientations(checker), c.orientations);
    EXPECT_EQ(checker.IsCorrected() == 1, c.corrected);
    if (!c.corrected) continue;
    checker.AnaChecker(Tol);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(checker.GetWireNode(k)->GetOriStatus(), WireOriOK) << k;
  }
}

// Data of the older edition: a hole at node 0 of an open wire of four curves is closed by the
// last curve, which changes place with the second; the nodes then check the moved curves
// again, and every node and curve still point at each other.
TEST(KelM2TuvWireChecker, InPimModeACurveMovesIntoAHole) {
  KelM2TuvWireTestBench w;
  w.bench.engine->SetMode("KelM2TuvModeImportPim");
  ASSERT_EQ(KelM2TuvEngine::GetPimImportValue(), 1);
  // A staircase whose far corners are nearer to B than to A, so that the hole at node 0 is
  // walked on from the end of the first curve.
  const KelMathPoint farD{20, 10, 0}, farE{20, 20, 0};
  KelM2TuvCurve* ab = w.Add(A, B);
  KelM2TuvCurve* de = w.Add(farD, farE);
  KelM2TuvCurve* cd = w.Add(C, farD);
  KelM2TuvCurve* bc = w.Add(B, C);
  KelM2TuvTraceCapture capture;
  KelM2TuvWireChecker checker(w.wire.get());
  checker.IniChecker(w.wire->GetCurves(), 0);
  checker.AnaChecker(Tol);
  ASSERT_EQ(checker.GetWireNode(0)->HasGap(), 1);
  capture.Clear();
  EXPECT_EQ(checker.RunChecker(), 0);
  EXPECT_NE(capture.out.find("echange des courbes 2 et 4"), std::string::npos) << capture.out;
  for (int k : {0, 1, 2})
    EXPECT_NE(capture.out.find("nouveaux checks geo et ori sur le noeud " + std::to_string(k) + "\n"), std::string::npos)
        << k;
  EXPECT_EQ(capture.out.find("sur le noeud 3\n"), std::string::npos);
  const KelM2TuvCurve* order[] = {ab, bc, cd, de};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(checker.GetWireCurve(p)->GetCurve(), order[p]) << p;
  ExpectConsistentLinks(checker, false);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(checker.GetWireNode(k)->GetOriStatus(), WireOriOK) << k;
    EXPECT_EQ(checker.GetWireNode(k)->HasGap(), 0) << k;
  }
  EXPECT_EQ(checker.IsCorrected(), 0);
}

// Both checks compare strictly; a node draws its curves in walking order.
TEST(KelM2TuvWireNode, ChecksAndPictures) {
  const double tolerance = 0.5;
  struct Case {
    const char* name;
    std::pair<KelMathPoint, KelMathPoint> first, second;
    short firstOrientation;
    int geo, ori, config;
    unsigned char gap;
    const char* picture0;
    const char* picture1;
  };
  const KelMathPoint nearB{10.5, 0, 0};
  const Case cases[] = {
      {"joined", {A, B}, {B, C}, 1, WireGeoOK, WireOriOK, WireE0S1, 0, "S-->--E", "S-->--E"},
      {"second given reversed", {A, B}, {C, B}, 1, WireGeoOK, WireOriKO, WireE0E1, 0, "S-->--E", "E--<--S"},
      {"gap equal to the tolerance", {A, B}, {nearB, C}, 1, WireGeoKO, WireOriOK, WireE0S1, 1, "S-->--E", "S-->--E"},
      // Curve 0 used against its direction at an E0S1 node.
      {"first at -1", {A, B}, {B, C}, -1, WireGeoOK, WireOriKO, WireE0S1, 0, "S--<--E", "S-->--E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvWireTestBench w;
    KelM2TuvWireCurve curve0, curve1;
    curve0.SetCurve(w.Add(c.first.first, c.first.second), c.firstOrientation);
    curve1.SetCurve(w.Add(c.second.first, c.second.second), 1);
    KelM2TuvWireNode node(false);
    node.SetCurves(&curve0, &curve1);
    EXPECT_EQ(curve0.GetNode(0), &node);
    EXPECT_EQ(curve1.GetNode(0), &node);
    EXPECT_EQ(node.CheckGeoContinuity(tolerance), 0);
    EXPECT_EQ(node.CheckOriContinuity(tolerance), 0);
    EXPECT_EQ(node.GetGeoStatus(), c.geo);
    EXPECT_EQ(node.GetOriStatus(), c.ori);
    EXPECT_EQ(node.GetConfig(), c.config);
    EXPECT_EQ(node.HasGap(), c.gap);
    KelUnicodeString picture0, picture1;
    node.GetCurvePicture(0, picture0);
    node.GetCurvePicture(1, picture1);
    EXPECT_STREQ(picture0.ConvertToChar(), c.picture0);
    EXPECT_STREQ(picture1.ConvertToChar(), c.picture1);
  }
}

// A node whose end points cannot be computed checks nothing, now or later.
TEST(KelM2TuvWireNode, PointsThatFailedKeepTheStatusesUnknown) {
  KelM2TuvWireTestBench w;
  KelM2TuvWireCurve curve0, curve1;
  curve0.SetCurve(w.Add({}), 1);
  curve1.SetCurve(w.Add(A, B), 1);
  KelM2TuvWireNode node(false);
  node.SetCurves(&curve0, &curve1);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(node.CheckGeoContinuity(Tol), 1);
    EXPECT_EQ(node.CheckOriContinuity(Tol), 1);
    EXPECT_EQ(node.GetGeoStatus(), WireGeoUNKNOWN);
    EXPECT_EQ(node.GetOriStatus(), WireOriUNKNOWN);
  }
  KelM2TuvWireNode lone(false);
  EXPECT_EQ(lone.CheckGeoContinuity(Tol), 1);
  KelUnicodeString text;
  lone.GetCurvePicture(0, text);
  EXPECT_STREQ(text.ConvertToChar(), "1");
}

TEST(KelM2TuvWireNode, NumbersKeepGrowingAcrossWires) {
  int last = 0;
  for (int wire = 0; wire < 2; ++wire) {
    KelM2TuvWireTestBench w;
    w.Add(A, B);
    w.Add(B, C);
    w.Add(C, D);
    KelM2TuvWireChecker checker(w.wire.get());
    checker.IniChecker(w.wire->GetCurves(), 0);
    for (int k = 0; k < checker.GetNbNodes(); ++k) {
      EXPECT_GT(checker.GetWireNode(k)->GetNumber(), last);
      last = checker.GetWireNode(k)->GetNumber();
    }
  }
  EXPECT_EQ(KelM2TuvWireNode(false).GetNumber(), 0);
}

// The wire trace goes to the main channel and, on request, is appended to a file whose name
// may not leave the debug directory; without a log name no file is written.
TEST(KelM2TuvWireChecker, TheWireTraceFileStaysInTheDebugDirectory) {
  namespace fs = std::filesystem;
  const fs::path dir = KelXlatorDebugDir::GetDirectory();
  const fs::path inside = dir / "__wires.txt";
  fs::remove(inside);
  fs::remove(dir.parent_path() / "wires.txt");
  KelM2TuvVars::KelM2TuvWireOfstream = 1;
  KelM2TuvVars::KelM2TuvWireFile = "../wires.txt";
  KelM2TuvVars::TSU_LOG_NAME = "RUN42";
  KelM2TuvWireTestBench w(12);
  w.Add(A, B);
  w.Add(B, C);
  KelM2TuvTraceCapture capture;
  {
    KelM2TuvWireChecker checker(w.wire.get());
    checker.IniChecker(w.wire->GetCurves(), 0);
    checker.AnaChecker(Tol);
    checker.DumpChecker("title\n", "_PREFIX_");
  }
  const std::string line = "k12 _PREFIX_ [NON_PIM] [TOL=0.001] [GEORELIABLE] [OPEN] [C0] [ALL_OK] [NOT_CORRECTED] "
                           "[Crv_OK:2/2] [->-:2/2] S-->--E S-->--E\n";
  EXPECT_NE(capture.out.find("WireTrace " + line), std::string::npos) << capture.out;
  ASSERT_TRUE(fs::exists(inside));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "wires.txt"));
  std::ifstream file(inside);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "RUN42 " + line);
}

TEST(KelM2TuvWireChecker, WithoutALogNameOnlyTheMainTraceIsWritten) {
  namespace fs = std::filesystem;
  const fs::path inside = fs::path(KelXlatorDebugDir::GetDirectory()) / "nolog_wires.txt";
  fs::remove(inside);
  KelM2TuvVars::KelM2TuvWireOfstream = 1;
  KelM2TuvVars::KelM2TuvWireFile = "nolog_wires.txt";
  KelM2TuvVars::TSU_LOG_NAME = nullptr;
  KelM2TuvWireTestBench w;
  w.Add(A, B);
  w.Add(B, C);
  KelM2TuvTraceCapture capture;
  KelM2TuvWireChecker checker(w.wire.get());
  checker.IniChecker(w.wire->GetCurves(), 0);
  checker.AnaChecker(Tol);
  checker.DumpChecker("title\n", "_P_");
  EXPECT_NE(capture.out.find("WireTrace k7 _P_ "), std::string::npos);
  EXPECT_FALSE(fs::exists(inside));
}

// Under "KelM2Tuvwirecrvlen" each picture also shows the length of the curve's host curves.
TEST(KelM2TuvWireNode, PicturesShowTheLengthOnRequest) {
  KelM2TuvVars::KelM2Tuvwirecrvlen = 1;
  KelM2TuvWireTestBench w;
  KelM2TuvWireCurve curve0, curve1, none;
  curve0.SetCurve(w.Add({A, B, C}), 1);
  curve1.SetCurve(w.Add(C, D), 1);
  KelM2TuvWireNode node(false);
  node.SetCurves(&curve0, &curve1);
  node.CheckGeoContinuity(Tol);
  node.CheckOriContinuity(Tol);
  KelUnicodeString picture0, picture1, missing;
  node.GetCurvePicture(0, picture0);
  node.GetCurvePicture(1, picture1);
  none.GetLengthText(missing);
  EXPECT_STREQ(picture0.ConvertToChar(), "S-->--E[L=20]");
  EXPECT_STREQ(picture1.ConvertToChar(), "S-->--E[L=10]");
  EXPECT_STREQ(missing.ConvertToChar(), "[L=-1]");
}
