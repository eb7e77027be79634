#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMMMEdge.h"
#include "KelMMMError.h"
#include "KelMMMPCurve.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The edge with its table's own members in reach.
struct TableEdge : KelM2TuvEdge {
  using KelM2TuvEdge::KelM2TuvEdge;
  using KelM2TuvEdge::Alloc_TPLtuvpc;
  using KelM2TuvEdge::Delete_ARGS_TLtuvpc_Toris;
  using KelM2TuvEdge::Get_a_PLtuvpc;
  using KelM2TuvEdge::Set_a_PLtuvpc;
};

// An M p-curve that fails its first conversions, then gives its p-line.
struct FailingPCurve : KelMMMPCurve {
  FailingPCurve(KelPLine* line, int failures) : KelMMMPCurve(nullptr, 7), _line(line), _failures(failures) {}
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    if (_failures-- > 0) {
      thrown = new KelMMMError(KelMMMError::NoImplementation, "conversion failed");
      throw thrown;
    }
    pcurves.Append(_line);
    orientation = 1;
  }
  KelError* thrown = nullptr;

 private:
  KelPLine* _line;
  int _failures;
};

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

}  // namespace

// A cube edge holds the p-lines of its two faces; a third M p-curve added against the edge
// gets the opposite of the orientation its conversion gives.
TEST(KelM2TuvEdgePCurveTable, EachMPCurveGetsItsC2ListAndTheEdgeOrientationRevertsIt) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 10;  // method traces
  Factory made;
  {
    KelCubeModel cube(made.factory);
    KelCubeGeometry geometry(cube, made.factory);
    ASSERT_TRUE(geometry.linked);
    // Edge 0 is the last of the bottom face's loop and the first of the front face's.
    KelMMMPCurve extra(cube.engine.get(), 900);
    extra.AddPCurve(geometry.plines[0][3]);
    ASSERT_TRUE(cube.edges[0]->AddPCurve(&extra, -1));
    auto* edge = dynamic_cast<KelM2TuvEdge*>(cube.edges[0]->GetM2Tuv());
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->GetPCurvesSize(), 3);

    EXPECT_EQ(edge->MakePCurves1(), 0);
    KelListPtrKelPCurve** table = nullptr;
    int* orientations = nullptr;
    ASSERT_EQ(edge->Get_TPLtuvpc(table, orientations), 3);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(orientations, nullptr);
    const KelPCurve* expected[3] = {geometry.plines[0][3], geometry.plines[2][0], geometry.plines[0][3]};
    const int expectedOrientations[3] = {1, 1, -1};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(table[i], nullptr) << i;
      ASSERT_EQ(table[i]->Size(), 1) << i;
      EXPECT_EQ((*table[i])[1], expected[i]) << i;
      EXPECT_EQ(orientations[i], expectedOrientations[i]) << i;
    }
    // The method traces dump each entry and name the reverted one.
    EXPECT_TRUE(Has(capture.out, "::MakePCurves2(TL,TO) indT = 2 : ")) << capture.out;
    EXPECT_TRUE(Has(capture.out, " : _MPCLori[3] = -1 : lpc[2] : npc 1 : iTOri[2] = -1\n")) << capture.out;
    EXPECT_TRUE(Has(capture.out, " : due_to_MPCLori[3] = -1 : orientation_TOLtuvpc_in_MED_is_reverted"
                                 " : ioTOri[2] = _TOLtuvpc[2] = +1 -> -1\n"))
        << capture.out;
  }
}

TEST(KelM2TuvEdgePCurveTable, AnEdgeWithoutMPCurvesGetsNoArrays) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  EXPECT_EQ(edge.MakePCurves1(), 0);
  KelListPtrKelPCurve** table = reinterpret_cast<KelListPtrKelPCurve**>(&edge);
  int* orientations = reinterpret_cast<int*>(&edge);
  EXPECT_EQ(edge.Get_TPLtuvpc(table, orientations), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(orientations, nullptr);
}

// The second face of an edge finds the table made: what it holds stays.
TEST(KelM2TuvEdgePCurveTable, ASecondMakingKeepsTheTable) {
  Factory made;
  KelSurface* plane = made.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  FailingPCurve mpcurve(made.factory->CreatePLine(plane, {0, 0}, {1, 0}), 0);
  KelM2TuvEngine engine;
  KelM2TuvPCurve pcurve(&engine, &mpcurve, 0);
  TableEdge edge(&engine, nullptr, 0);
  edge.AddPCurve(&pcurve, 1);
  edge.MakePCurves1();
  const KelListPtrKelPCurve empty;
  edge.Set_a_PLtuvpc(0, &empty, 7);
  edge.MakePCurves1();
  KelListPtrKelPCurve* list = nullptr;
  int orientation = 0;
  edge.Get_a_PLtuvpc(0, list, orientation);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Size(), 0);
  EXPECT_EQ(orientation, 7);
}

// A conversion that fails leaves no table, and the caller gets the M p-curve's own error; the
// next making starts again from nothing.
TEST(KelM2TuvEdgePCurveTable, AFailedConversionLeavesNoTableAndTheNextMakingRebuildsIt) {
  Factory made;
  KelSurface* plane = made.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* first = made.factory->CreatePLine(plane, {0, 0}, {1, 0});
  KelPLine* second = made.factory->CreatePLine(plane, {1, 0}, {1, 1});
  FailingPCurve good(first, 0), failing(second, 1);
  KelM2TuvEngine engine;
  KelM2TuvPCurve pcurve1(&engine, &good, 0), pcurve2(&engine, &failing, 0);
  KelM2TuvEdge edge(&engine, nullptr, 0);
  edge.AddPCurve(&pcurve1, 1);
  edge.AddPCurve(&pcurve2, -1);

  KelError* error = GevTkCompatCtx([&] { edge.MakePCurves1(); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error, failing.thrown);
  error->Flush();
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  EXPECT_EQ(edge.Get_TPLtuvpc(table, orientations), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(orientations, nullptr);

  error = GevTkCompatCtx([&] { edge.MakePCurves1(); });
  EXPECT_EQ(error, nullptr);
  if (error) error->Flush();
  ASSERT_EQ(edge.Get_TPLtuvpc(table, orientations), 2);
  ASSERT_NE(table[1], nullptr);
  ASSERT_EQ(table[1]->Size(), 1);
  EXPECT_EQ((*table[1])[1], second);
  EXPECT_EQ(orientations[0], 1);
  EXPECT_EQ(orientations[1], -1);
}

// Neither a degenerated edge nor an edge already made is corrected: the p-curve under
// correction stays unset and the table as it was.
TEST(KelM2TuvEdgePCurveTable, AnEdgeAlreadyMadeOrDegeneratedIsNotCorrected) {
  Factory made;
  KelSurface* plane = made.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  FailingPCurve mpcurve(made.factory->CreatePLine(plane, {0, 0}, {1, 0}), 0);
  KelM2TuvEngine engine;
  KelM2TuvPCurve pcurve(&engine, &mpcurve, 0);
  for (bool degenerated : {true, false}) {
    TableEdge edge(&engine, nullptr, 0);
    edge.AddPCurve(&pcurve, 1);
    edge.MakePCurves1();
    const KelListPtrKelPCurve empty;
    edge.Set_a_PLtuvpc(0, &empty, -1);
    if (degenerated)
      edge.SetDegenerated(1);
    else
      edge.SetVEdges(new KelM2TuvObjects);
    KelError* error = GevTkCompatCtx([&] { EXPECT_EQ(edge.CorrectTuvGeometryME(nullptr), 0); });
    EXPECT_EQ(error, nullptr) << degenerated;
    if (error) error->Flush();
    EXPECT_EQ(edge.GetCorrectTuvGeometryMPC(), nullptr) << degenerated;
    KelListPtrKelPCurve* list = nullptr;
    int orientation = 0;
    edge.Get_a_PLtuvpc(0, list, orientation);
    ASSERT_NE(list, nullptr) << degenerated;
    EXPECT_EQ(list->Size(), 0) << degenerated;
    EXPECT_EQ(orientation, -1) << degenerated;
  }
}

// A correction reached without a table makes one; a missing M p-curve gets an empty entry.
TEST(KelM2TuvEdgePCurveTable, CorrectingAnEdgeOfNoMPCurveLeavesANullEntry) {
  KelM2TuvEngine engine;
  TableEdge edge(&engine, nullptr, 0);
  edge.AddPCurve(nullptr, 1);
  EXPECT_EQ(edge.CorrectTuvGeometryME(nullptr), 0);
  EXPECT_EQ(edge.GetCorrectTuvGeometryMPC(), nullptr);
  KelListPtrKelPCurve* list = nullptr;
  int orientation = 5;
  edge.Get_a_PLtuvpc(0, list, orientation);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(orientation, 0);
}

TEST(KelM2TuvEdgePCurveTable, ANullListLeavesANullEntryWithItsOrientation) {
  KelM2TuvEngine engine;
  TableEdge edge(&engine, nullptr, 0);
  edge.AddPCurve(nullptr, 1);
  edge.AddPCurve(nullptr, 1);
  edge.Alloc_TPLtuvpc();
  const KelListPtrKelPCurve empty;
  edge.Set_a_PLtuvpc(1, &empty, -1);
  edge.Set_a_PLtuvpc(1, nullptr, 1);
  KelListPtrKelPCurve* list = reinterpret_cast<KelListPtrKelPCurve*>(&edge);
  int orientation = 0;
  edge.Get_a_PLtuvpc(1, list, orientation);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(orientation, 1);
}

// A bad index or a missing table is a broken invariant: the fatal routine throws, and the
// error trace says which.
TEST(KelM2TuvEdgePCurveTable, ABadIndexOrAMissingTableEndsInTheFatalRoutine) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  struct Case {
    bool table;
    int index;
    bool set;
    const char* line;
  };
  const Case cases[] = {{true, 2, false, "::Get_a_PLtuvpc : iITLtuvpc = 2 - _nLtuvpc = 2\n"},
                        {true, -1, true, "::Set_a_PLtuvpc : iITLtuvpc = -1 - _nLtuvpc = 2\n"},
                        {false, 0, false, "::Get_a_PLtuvpc : _TLtuvpc is NULL\n"},
                        {false, 0, true, "::Set_a_PLtuvpc : _TLtuvpc is NULL\n"}};
  for (const Case& c : cases) {
    TableEdge edge(&engine, nullptr, 0);
    edge.AddPCurve(nullptr, 1);
    edge.AddPCurve(nullptr, 1);
    if (c.table) edge.Alloc_TPLtuvpc();
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] {
      if (c.set) {
        edge.Set_a_PLtuvpc(c.index, nullptr, 1);
      } else {
        KelListPtrKelPCurve* list = nullptr;
        int orientation = 0;
        edge.Get_a_PLtuvpc(c.index, list, orientation);
      }
    });
    ASSERT_NE(error, nullptr) << c.line;
    EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId) << c.line;
    error->Flush();
    EXPECT_TRUE(Has(capture.err, c.line)) << capture.err;
  }
}

TEST(KelM2TuvEdgePCurveTable, AGivenTableIsDeletedAndItsPointersNulled) {
  auto** table = new KelListPtrKelPCurve*[2]();
  table[0] = new KelListPtrKelPCurve;
  auto* orientations = new int[2]();
  TableEdge::Delete_ARGS_TLtuvpc_Toris(2, table, orientations);  // the sanitizer finds a list left
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(orientations, nullptr);
}
