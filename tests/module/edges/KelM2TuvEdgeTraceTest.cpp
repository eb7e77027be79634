#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelMMMEdge.h"
#include "KelMMMLoop.h"
#include "KelPLine.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorDecodeTool.h"

namespace {

std::string Text(const KelM2TuvObject* object) {
  KelUnicodeString text;
  object->TraceThis(text, nullptr, nullptr);
  return text.ConvertToChar();
}

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

}  // namespace

TEST(KelM2TuvEdgeTrace, ADumpOfNoTableIsOneLine) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  capture.Clear();
  edge.MED_DumpPCurves_T("P");
  EXPECT_EQ(Lines(capture.out), 1) << capture.out;
  const std::string line = "::MED_DumpPCurvesPriv_T : iTPLpc NULL\n";
  ASSERT_GE(capture.out.size(), line.size());
  EXPECT_EQ(capture.out.substr(capture.out.size() - line.size()), line) << capture.out;
}

// An entry is dumped only with method traces; an index past the table names the range.
TEST(KelM2TuvEdgeTrace, AnEntryPastTheTableNamesItsRange) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 10;
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  KelListPtrKelPCurve list;
  KelListPtrKelPCurve* table[2] = {&list, &list};
  const int orientations[2] = {1, -1};
  capture.Clear();
  edge.MED_DumpPCurvesPriv_I_T_V1(2, table, orientations, 2, "P");
  EXPECT_EQ(capture.out, "KelM2TuvEdge::MED_DumpPCurvesPriv_I_T : incorrect table index 2 / range[0..2]\n");
  capture.Clear();
  // The edge has no M p-curve of that rank: its line says so.
  edge.AddPCurve(nullptr, 1);
  edge.MED_DumpPCurvesPriv_I_T_V1(1, table, orientations, 2, "P");
  EXPECT_EQ(capture.out, "P : mpc NULL : error : no orientation at list rank 2 : lpc[1] : npc 0 : iTOri[1] = -1\n");
  capture.Clear();
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  edge.MED_DumpPCurvesPriv_I_T_V1(0, table, orientations, 2, "P");
  EXPECT_EQ(capture.out, "");
}

// Each incident face's item, shaped by the mode; in mode 3 each line also gives the edge's
// side in the face and its place there (edge 0 is the fourth of the bottom loop, run against
// it, and the first of the front loop).
TEST(KelM2TuvEdgeTrace, IncidentFacesByMode) {
  Factory made;
  KelCubeModel cube(made.factory);
  KelCubeGeometry geometry(cube, made.factory);
  ASSERT_TRUE(geometry.linked);
  auto* edge = dynamic_cast<KelM2TuvEdge*>(cube.edges[0]->GetM2Tuv());
  ASSERT_NE(edge, nullptr);
  ASSERT_EQ(edge->GetNbIncidentLoop(), 2);
  const std::string bottom = Text(edge->GetIncidentFace(1)), front = Text(edge->GetIncidentFace(2));
  const std::string separator = KelXlatorDecodeTool::GetXlatorCStrTraceSeparator();
  struct Case {
    int mode;
    std::string expected;
  };
  const Case cases[] = {
      {1, "P : incident_to_MFA : " + bottom + front},
      {2, "P : incident_to_MFA : " + bottom + "\nP : incident_to_MFA :" + front},
      {3, "P : incident_to_MFA : " + bottom + " : sided -1 (MFA::_loops[1] LOO::_edges::_sidesEdges[4])\n" +
              "P : incident_to_MFA :" + front + " : sided +1 (MFA::_loops[1] LOO::_edges::_sidesEdges[1])"},
      {4, bottom + separator + front},
      {0, " " + bottom + front},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(edge->GetStrIncidentMFA(c.mode, "P").ConvertToChar()), c.expected) << c.mode;
  EXPECT_EQ(std::string(edge->GetStrIncidentMFA(3, nullptr).ConvertToChar()).rfind("incident_to_MFA : ", 0), 0u);
}

TEST(KelM2TuvEdgeTrace, DataOfAnEdgeWithoutIncidentLoop) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEGIF, true);
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, false);
  KelUnicodeString text("MED");
  edge.TraceData(text);
  EXPECT_EQ(std::string(text.ConvertToChar()),
            std::string("MED") + KelXlatorDecodeTool::GetXlatorCStrTraceSeparator() + "NO_INCIDENT_MFA");
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, true);
  edge.SetSplitHistory(1);
  KelUnicodeString split("MED");
  edge.TraceData(split);
  EXPECT_EQ(std::string(split.ConvertToChar()), "MED HSH NO_INCIDENT_MFA");
}

// Without v-edges the debug save is that of each M p-curve, given its rank among the edge's:
// on the bottom face only the bottom face's p-line is on one of its patches.
TEST(KelM2TuvEdgeTrace, ASaveWithoutVEdgesSavesEachMPCurveWithItsRank) {
  Factory made;
  KelCubeModel cube(made.factory);
  KelCubeGeometry geometry(cube, made.factory);
  ASSERT_TRUE(geometry.linked);
  auto* edge = dynamic_cast<KelM2TuvEdge*>(cube.edges[0]->GetM2Tuv());
  auto* face = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv());
  auto* loop = dynamic_cast<KelM2TuvLoop*>(cube.loops[0]->GetM2Tuv());
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(loop, nullptr);
  KelListPtrKelSurface pieces;
  face->GetM2TuvSurface()->GetAvailableGeometry(pieces);
  face->GetM2TuvSurface()->MakePatch();
  edge->MakePCurves1();
  ResetSaveCollector();
  edge->SaveMED(loop, face);
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  ASSERT_EQ(collector->GetSize(), 1);
  EXPECT_EQ(collector->GetGeometry(1), static_cast<KelGeometry*>(geometry.plines[0][3]));
  EXPECT_NE(std::string(collector->GetText(1)).find("::SaveMPC : 1/2 : _SAVE_NGev_ : 1/1"), std::string::npos)
      << collector->GetText(1);
  ResetSaveCollector();
}
