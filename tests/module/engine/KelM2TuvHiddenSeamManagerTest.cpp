#include <gtest/gtest.h>

#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvTraceCapture.h"
#include "KelVertex.h"

namespace {

// The records only carry the v-edges: any distinct addresses stand for them.
KelM2TuvVEdge* VEdge(int i) {
  static char vedges[4];
  return reinterpret_cast<KelM2TuvVEdge*>(&vedges[i]);
}

constexpr int OnSeam = KelM2TuvHiddenSeamEdgeInfo::HIDDENSEAMVEDGE_SEAMMFA;

TEST(KelM2TuvHiddenSeamManager, GroupsTheVEdgeRecordsOfAHostEdgeAndTakesTheFacesOfExactlyTwo) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvHiddenSeamManager manager(bench.engine.get());
  // Edge 0 between its two faces; edge 1 named three times.
  EXPECT_EQ(manager.AddVEdgeInfo(VEdge(0), nullptr, cube.faces[0], cube.edges[0], OnSeam), 1);
  EXPECT_EQ(manager.AddVEdgeInfo(VEdge(1), nullptr, cube.faces[2], cube.edges[0], OnSeam), 2);
  for (int i = 0; i < 3; ++i) manager.AddVEdgeInfo(VEdge(i), nullptr, cube.faces[i], cube.edges[1], OnSeam);
  // A record without host edge is kept but designates nothing.
  manager.AddVEdgeInfo(VEdge(3), nullptr, cube.faces[3], nullptr, OnSeam);
  manager.BuildEdgesFromInfos();
  ASSERT_EQ(manager.GetNbHiddenSeamEdges(), 2);

  KelM2TuvHiddenSeamEdge* two = manager.FindHiddenSeamEdge(cube.edges[0]);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->FillTfaces(), 2);
  EXPECT_EQ(two->GetFace1(), cube.faces[0]);
  EXPECT_EQ(two->GetFace2(), cube.faces[2]);

  KelM2TuvHiddenSeamEdge* three = manager.FindHiddenSeamEdge(cube.edges[1]);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->FillTfaces(), 3);
  EXPECT_EQ(three->GetNbFaces(), 0);
  EXPECT_EQ(three->GetFace1(), nullptr);
  EXPECT_EQ(manager.FindHiddenSeamEdge(cube.edges[2]), nullptr);
}

// A merge that deleted edge 1 into edge 0: its records go with the edge that stays, the two sides
// of the seam on one edge; a merge of an edge without records, or of one already grouped in an
// earlier transfer, moves nothing.
TEST(KelM2TuvHiddenSeamManager, TheRecordsOfAMergedEdgeFollowTheEdgeThatStays) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvHiddenSeamManager manager(bench.engine.get());
  manager.AddVEdgeInfo(VEdge(0), nullptr, cube.faces[0], cube.edges[0], OnSeam);
  manager.AddVEdgeInfo(VEdge(1), nullptr, cube.faces[2], cube.edges[1], OnSeam);
  manager.AddVEdgeInfo(VEdge(2), nullptr, cube.faces[3], cube.edges[3], OnSeam);
  manager.ReplaceMergedEdge(cube.edges[1], cube.edges[0]);
  manager.ReplaceMergedEdge(cube.edges[2], cube.edges[3]);
  manager.ReplaceMergedEdge(cube.edges[3], nullptr);
  manager.BuildEdgesFromInfos();
  ASSERT_EQ(manager.GetNbHiddenSeamEdges(), 2);
  EXPECT_EQ(manager.FindHiddenSeamEdge(cube.edges[1]), nullptr);
  KelM2TuvHiddenSeamEdge* merged = manager.FindHiddenSeamEdge(cube.edges[0]);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->FillTfaces(), 2);
  EXPECT_EQ(merged->GetFace1(), cube.faces[0]);
  EXPECT_EQ(merged->GetFace2(), cube.faces[2]);
  ASSERT_NE(manager.FindHiddenSeamEdge(cube.edges[3]), nullptr);
  EXPECT_EQ(manager.FindHiddenSeamEdge(cube.edges[3])->GetInfos().Size(), 1);

  manager.ReplaceMergedEdge(cube.edges[0], cube.edges[4]);
  manager.BuildEdgesFromInfos();
  EXPECT_EQ(manager.GetNbHiddenSeamEdges(), 0);
}

TEST(KelM2TuvHiddenSeamManager, RecordsBelongToTheTransferThatMadeThem) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvHiddenSeamManager manager(bench.engine.get());
  for (int transfer = 0; transfer < 3; ++transfer) {
    SCOPED_TRACE(transfer);
    manager.AddVEdgeInfo(VEdge(0), nullptr, cube.faces[0], cube.edges[0], OnSeam);
    manager.AddVEdgeInfo(VEdge(1), nullptr, cube.faces[2], cube.edges[0], OnSeam);
    manager.BuildEdgesFromInfos();
    ASSERT_EQ(manager.GetNbHiddenSeamEdges(), 1);
    // Each transfer's edge holds its own two records, never those of the one before.
    EXPECT_EQ(manager.FindHiddenSeamEdge(cube.edges[0])->GetInfos().Size(), 2);
    EXPECT_EQ(manager.GetNbInfos(), 2);
  }
  manager.BuildEdgesFromInfos();
  EXPECT_EQ(manager.GetNbHiddenSeamEdges(), 0);
  EXPECT_EQ(manager.GetNbInfos(), 0);
  EXPECT_EQ(manager.GetFacesKelM2TuvHiddenSeamEdge(cube.body), 0);
}

TEST(KelM2TuvHiddenSeamManager, AVertexRecordHoldsItsVertexAndIsNeverGrouped) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvHiddenSeamVertexInfo refused;
  refused.Set(VEdge(0), nullptr, cube.vertices[0]);
  EXPECT_EQ(refused.GetType(), KelM2TuvHiddenSeamInfo::Unset);
  EXPECT_EQ(refused.GetVertex(), nullptr);

  // The leak check sees a reference the record would keep after the manager goes.
  KelM2TuvHiddenSeamManager manager(bench.engine.get());
  EXPECT_EQ(manager.AddVertexInfo(VEdge(0), VEdge(1), cube.vertices[0]), 1);
  manager.BuildEdgesFromInfos();
  EXPECT_EQ(manager.GetNbHiddenSeamEdges(), 0);
  EXPECT_EQ(manager.GetNbInfos(), 1);
}

}  // namespace

namespace {

TEST(KelM2TuvHiddenSeamManager, AnEdgeTheCellMergerDeletedIsCountedAndNeverRead) {
  KelM2TuvTraceCapture capture;
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvHiddenSeamManager* manager = bench.engine->GetOrMakeHiddenSeamManager();
  KelEdge* copy = cube.SplitOffEdge01(0);
  manager->AddVEdgeInfo(VEdge(0), nullptr, cube.faces[0], copy, OnSeam);
  manager->AddVEdgeInfo(VEdge(1), nullptr, cube.faces[2], copy, OnSeam);
  manager->AddVEdgeInfo(VEdge(2), nullptr, cube.faces[0], cube.edges[5], OnSeam);
  manager->BuildEdgesFromInfos();
  // Without a merger nothing was deleted.
  EXPECT_EQ(manager->CheckDeletedCED(), 0);

  bench.engine->SetWorkingBody(cube.body);
  bool keptDeleted = true, copyDeleted = false;
  ASSERT_EQ(bench.engine->GetOrMakeCellMerger()->ComputeMergeWithTolerance(cube.EdgeBetween(0, 1), copy, 1e-3, 0,
                                                                          keptDeleted, copyDeleted),
            0);
  ASSERT_TRUE(copyDeleted);
  // The copy is gone: the manager shows it by its address alone.
  KelUnicodeString address;
  KelM2TuvCellMerger::AddStrEdgeDeleted(address, copy, true, nullptr, nullptr);
  capture.Clear();
  EXPECT_EQ(manager->CheckDeletedCED(), 1);
  EXPECT_EQ(manager->FindHiddenSeamEdge(copy)->GetEdge(), nullptr);
  EXPECT_NE(manager->FindHiddenSeamEdge(cube.edges[5])->GetEdge(), nullptr);
  EXPECT_NE(capture.out.find("KelM2TuvHiddenSeamManager::CheckDeletedCED : HSM : CHKDEL : HSE_1 : " + address.Str()),
            std::string::npos)
      << capture.out;
  EXPECT_NE(capture.out.find(" : number of KelEdge of PHSE deleted : 1 on 2 PHSE : error\n"), std::string::npos);
  bench.engine->SetWorkingBody(nullptr);
}

}  // namespace
