#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KelBody.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelShell.h"
#include "KelVertex.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvDumpLine.h"
#include "KelM2TuvDumper.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWireTestBench.h"
#include "KelTopCubeFixture.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorDumpCurve.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Traces on in debug mode, with the tree mode; no ids, keys shown.
struct DumpBench {
  KelM2TuvTraceCapture capture;
  DumpBench() { KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true); }
};

// A body of two lumps: the first down to a shell of two faces, the second down to an empty
// volume.
struct TwoLumps {
  KelM2TuvBody body{nullptr, nullptr, 1};
  KelM2TuvLump lump1{nullptr, nullptr, 2};
  KelM2TuvVolume volume1{nullptr, nullptr, 3};
  KelM2TuvShell shell{nullptr, nullptr, 4};
  KelM2TuvFace face6{nullptr, nullptr, 6};
  KelM2TuvFace face8{nullptr, nullptr, 8};
  KelM2TuvLump lump2{nullptr, nullptr, 5};
  KelM2TuvVolume volume2{nullptr, nullptr, 7};
  TwoLumps() {
    body.AddLump(&lump1);
    body.AddLump(&lump2);
    lump1.AddVolume(&volume1);
    volume1.AddShell(&shell);
    shell.AddFace(&face6, 1);
    shell.AddFace(&face8, 1);
    lump2.AddVolume(&volume2);
  }
};

TEST(KelM2TuvDumper, ABodyOfTwoLumpsIsDrawnOneLineALeaf) {
  DumpBench bench;
  TwoLumps tree;
  tree.body.DumperThisMTREE(nullptr);
  const std::vector<std::string> lines = Lines(bench.capture.out);
  ASSERT_EQ(lines.size(), 3u) << bench.capture.out;
  const std::string bodyText = "MBO(k1)[2MLU]";
  EXPECT_EQ(lines[0], "M2TuvDUMPER : " + bodyText + "-MLU(k2)[1MVO]-MVO(k3)[1MSH]-MSH(k4)[2MFA]-MFA(k6)");
  // The body still has its second lump to draw: its column ends in the branch mark.
  EXPECT_EQ(lines[1], "M2TuvDUMPER : " + Blanks(bodyText.size() - 1) + "|" + Blanks(3 * 14) + "-MFA(k8)");
  EXPECT_EQ(lines[2], "M2TuvDUMPER : " + Blanks(bodyText.size()) + "-MLU(k5)[1MVO]-MVO(k7)");
}

TEST(KelM2TuvDumper, ATitleEnclosesTheDumpAndLevelZeroDrawsNothing) {
  DumpBench bench;
  TwoLumps tree;
  tree.body.DumperThisMTREE("::Migrate");
  const std::vector<std::string> lines = Lines(bench.capture.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "MBO(k1) (2lu0msh0wir)::Migrate {");
  EXPECT_EQ(lines[1].rfind("M2TuvDUMPER : MBO(k1)", 0), 0u);
  EXPECT_EQ(lines[4], "MBO(k1) (2lu0msh0wir)::Migrate }");

  bench.capture.Clear();
  KelM2TuvVars::KelM2TuvTracesActive = 0;
  tree.body.DumperThisMTREE(nullptr);
  KelM2TuvDumpLine root(&tree.body, nullptr);
  KelM2TuvDumper(&root, 20, nullptr).Dump();
  EXPECT_EQ(bench.capture.out, "");
}

TEST(KelM2TuvDumper, WithoutTheTreeModeNothingIsDrawn) {
  DumpBench bench;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, false);
  TwoLumps tree;
  tree.body.DumperThisMTREE("::Migrate");
  EXPECT_EQ(bench.capture.out, "");
}

// A face without loops is one line, after the level text of the face.
TEST(KelM2TuvDumper, AFaceWithoutLoopsIsOneLine) {
  DumpBench bench;
  KelM2TuvFace face(nullptr, nullptr, 6);
  face.DumperThisMTREE(nullptr);
  EXPECT_EQ(bench.capture.out, "L-1 : M2TuvDUMPER : MFA(k6)\n");
}

// An edge below its loop shows its side in the loop and the number of its faces; at the
// loop's rank as the limit, the loop is a leaf.
TEST(KelM2TuvDumper, EdgesShowTheirSideAndANodeAtTheLimitIsALeaf) {
  DumpBench bench;
  KelM2TuvFace face(nullptr, nullptr, 6);
  KelM2TuvLoop loop(nullptr, &face, nullptr, 7);
  KelM2TuvEdge forward(nullptr, nullptr, 11);
  KelM2TuvEdge backward(nullptr, nullptr, 12);
  loop.AddEdge(&forward, 1);
  loop.AddEdge(&backward, -1);
  face.AddLoop(&loop, 0);

  KelM2TuvDumpLine root(&face, nullptr);
  KelM2TuvDumper(&root, 20, nullptr).Dump();
  const std::string head = "L-1 : M2TuvDUMPER : MFA(k6)[1MLO]-MLO(k7)[2MED]-";
  EXPECT_EQ(bench.capture.out, head + "MED(k11)[+1]|1MFA|\n" + "L-1 : M2TuvDUMPER : " +
                                   Blanks(head.size() - 20 - 1) + "-MED(k12)[-1]|1MFA|\n");

  bench.capture.Clear();
  KelM2TuvDumpLine leaf(&face, nullptr);
  KelM2TuvDumper(&leaf, KelM2TuvTypeMLO, nullptr).Dump();
  EXPECT_EQ(bench.capture.out, "L-1 : M2TuvDUMPER : MFA(k6)[1MLO]-MLO(k7)\n");
}

// A child above the limit is counted but not drawn, and the branch mark of its parent ends
// with the parent's last drawn child.
TEST(KelM2TuvDumper, ASkippedChildLeavesNoBranchMarkBehind) {
  DumpBench bench;
  TwoLumps tree;
  KelM2TuvTestMigrObject manager(nullptr, nullptr, KelM2TuvTypeZEM, 9);
  KelM2TuvBody body(nullptr, nullptr, 1);
  body.AddLump(&tree.lump1);
  tree.lump1.AddVolume(&manager);
  body.DumperThisMTREE(nullptr);
  const std::vector<std::string> lines = Lines(bench.capture.out);
  ASSERT_EQ(lines.size(), 2u) << bench.capture.out;
  EXPECT_EQ(lines[0], "M2TuvDUMPER : MBO(k1)[1MLU]-MLU(k2)[2MVO]-MVO(k3)[1MSH]-MSH(k4)[2MFA]-MFA(k6)");
  EXPECT_EQ(lines[1], "M2TuvDUMPER : " + Blanks(13 + 3 * 14) + "-MFA(k8)");
}

// A wire's curves show their host curves with the data of each.
TEST(KelM2TuvDumper, AWireShowsItsCurvesAndTheirHostCurves) {
  // The engine reads the trace switches when it is made: the traces are set up after it.
  KelM2TuvWireTestBench wires;
  DumpBench bench;
  KelM2TuvCurve* curve = wires.Add({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}});
  KelM2TuvBody body(nullptr, nullptr, 1);
  body.AddWire(wires.wire.get());
  bench.capture.Clear();
  body.DumperThisMTREE(nullptr);
  const std::vector<std::string> lines = Lines(bench.capture.out);
  int count = 0;
  curve->GetNbCurves(count);
  ASSERT_GT(count, 0);
  ASSERT_EQ(lines.size(), static_cast<size_t>(count)) << bench.capture.out;
  EXPECT_EQ(lines[0].rfind("M2TuvDUMPER : MBO(k1)[1WIR]-WIR(k7)[1MCV]-MCV(k0)[" + std::to_string(count), 0), 0u)
      << lines[0];
  for (int i = 1; i <= count; ++i) {
    KelUnicodeString host;
    AddStrTypTag(curve->GetKelCurve(i), host, "-", " ");
    XlatorDumpDataCurve(curve->GetKelCurve(i), host);
    const std::string& line = lines[static_cast<size_t>(i - 1)];
    EXPECT_EQ(line.substr(line.size() - host.Str().size()), host.Str()) << line;
  }
}

// Below a migration object a host edge is named by the cell manager of the root's engine,
// with its two vertices; below a host object by its type, tag and geometry.
TEST(KelM2TuvDumper, AHostEdgeIsNamedAfterTheRootOfItsTree) {
  KelM2TuvCubeBench cube;
  DumpBench bench;
  KelEdge* edge = cube.cube.edges[0];
  KelM2TuvTestObject object(cube.engine.get(), KelM2TuvTypeVCO);
  KelM2TuvDumpLine migrationRoot(&object, nullptr);
  KelM2TuvDumpLine belowObject(edge, &migrationRoot);
  KelUnicodeString expected("KelEdge");
  AddStrCell(edge, expected, " ");
  AddStrCell(edge->GetVertex(KelEdge::StartSide), expected, " vvv0 ");
  AddStrCell(edge->GetVertex(KelEdge::EndSide), expected, " vvv1 ");
  EXPECT_EQ(belowObject.GetOwnText(), expected);
  EXPECT_NE(cube.engine->GetCellManager(), nullptr);

  KelM2TuvDumpLine hostRoot(cube.cube.shell, nullptr);
  KelM2TuvDumpLine belowHost(edge, &hostRoot);
  expected.Clear();
  AddStrTypTag(edge, expected);
  AddStrTypTag(edge->GetCurve(), expected, "[", "]");
  EXPECT_EQ(belowHost.GetOwnText(), expected);
  EXPECT_EQ(belowHost.GetPathText().Str(), hostRoot.GetOwnText().Str() + "-" + expected.Str());
}

// The host unit cube: every face with its loop and its four edges, each edge with the type
// and tag of its geometry.
TEST(KelM2TuvDumper, AHostBodyShowsEveryFaceLoopAndEdge) {
  DumpBench bench;
  KelTopCube cube;
  KelM2TuvTestObject object(nullptr, KelM2TuvTypeMBO);
  object.DumperGeomMTREE(cube.body, nullptr);
  const std::vector<std::string> lines = Lines(bench.capture.out);
  ASSERT_EQ(lines.size(), 24u) << bench.capture.out;
  for (int f = 0; f < 6; ++f) {
    KelUnicodeString face;
    AddStrTypTag(cube.faces[f], face, nullptr, "[1KelLoop]-");
    int found = 0;
    for (const std::string& line : lines) found += line.find(face.Str()) != std::string::npos;
    EXPECT_EQ(found, 1) << face.Str();
  }
  for (const KelEdge* edge : cube.edges) {
    KelUnicodeString text;
    AddStrTypTag(edge, text);
    AddStrTypTag(edge->GetCurve(), text, "[", "]");
    int found = 0;
    for (const std::string& line : lines) {
      const size_t at = line.find(text.Str());
      found += at != std::string::npos && at + text.GetLengthInChar() == line.size();
    }
    // Each edge bounds two faces.
    EXPECT_EQ(found, 2) << text.Str();
  }
  KelUnicodeString top;
  AddStrTypTag(cube.body, top, "M2TuvDUMPER : ", "[1KelLump]-");
  EXPECT_EQ(lines[0].rfind(top.Str(), 0), 0u) << lines[0];
}

}  // namespace

namespace {

// A v-edge is a leaf of its edge: its identity, then its topology check once it has its host
// edge.
TEST(KelM2TuvDumper, AVEdgeShowsItsTopologyCheckOnceItHasItsHostEdge) {
  DumpBench bench;
  KelM2TuvVEdgeBench b;
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelUnicodeString identity;
  vedge->TraceThisNoData(identity, nullptr, nullptr);
  EXPECT_EQ(std::string(KelM2TuvDumpLine(vedge, nullptr).GetOwnText().ConvertToChar()), identity.ConvertToChar());
  vedge->AssignEdge(b.bench.cube.edges[0]);
  KelUnicodeString expected(identity);
  vedge->AddStrTopoCheck(expected, " ", nullptr);
  EXPECT_EQ(std::string(KelM2TuvDumpLine(vedge, nullptr).GetOwnText().ConvertToChar()), expected.ConvertToChar());
  EXPECT_TRUE(Has(expected.ConvertToChar(), "_edge ")) << expected.ConvertToChar();
}

}  // namespace
