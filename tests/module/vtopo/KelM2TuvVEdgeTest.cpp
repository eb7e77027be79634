#include <gtest/gtest.h>

#include <algorithm>

#include "KelEdge.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"
#include "KelTopCubeFixture.h"

namespace {

// A v-edge of (0, 0)-(3, 0) run backwards: its start is (3, 0, 0) whatever the parametrisation.
TEST(KelM2TuvVEdge, ItsGeometryFollowsItsOwnDirectionAndItsLengthIsKept) {
  KelM2TuvVEdgeBench b;
  KelEdgeCurve* curve = b.Line({0, 0}, {3, 0});
  auto* vedge = new KelM2TuvVEdge(b.engine, curve, -1, nullptr);
  ASSERT_NE(vedge->GetCurveBuilder(), nullptr);
  EXPECT_EQ(vedge->GetEdgeCurve(), curve);
  EXPECT_EQ(vedge->GetM2TuvObjectTp(), KelM2TuvTypeVED);
  EXPECT_NEAR(vedge->GetStartMPt()->DistanceTo({3, 0, 0}), 0, 1e-12);
  EXPECT_NEAR(vedge->GetEndMPt()->DistanceTo({0, 0, 0}), 0, 1e-12);
  EXPECT_EQ(vedge->GetMPt(0), vedge->GetStartMPt());
  EXPECT_EQ(vedge->GetMPt(1), vedge->GetEndMPt());
  EXPECT_EQ(vedge->GetPoec(0), vedge->GetCurveBuilder()->GetStartPoec());
  for (int index : {-1, 2}) {
    EXPECT_EQ(vedge->GetMPt(index), nullptr) << index;
    EXPECT_EQ(vedge->GetPoec(index), nullptr) << index;
  }
  EXPECT_EQ(vedge->GetPoecNearestTo({2.9, 0, 0}), vedge->GetPoec(0));
  KelMathPoint point;
  EXPECT_EQ(vedge->GetEndPoint(point, nullptr), &point);
  EXPECT_NEAR(point.DistanceTo({0, 0, 0}), 0, 1e-12);
  EXPECT_NEAR(vedge->GetLength(), 3.0, 1e-9);

  // The new edge curve moves the ends, not the length.
  vedge->SetEdgeCurve(b.factory, b.Line({0, 0}, {1, 0}), 1);
  EXPECT_NEAR(vedge->GetEndMPt()->DistanceTo({1, 0, 0}), 0, 1e-12);
  EXPECT_NEAR(vedge->GetLength(), 3.0, 1e-9);

  auto* other = new KelM2TuvVEdge(b.engine, b.Line({1, 0}, {1, 5}), 1, nullptr);
  EXPECT_EQ(vedge->GetEndPointNearestTo(other), vedge->GetEndMPt());
  EXPECT_EQ(vedge->CurrentLevel(), KelM2TuvObject::NoLevel);
  EXPECT_EQ(vedge->GetMFace(0), nullptr);
  other->Release();
  vedge->Release();
}

// Without the engine's factory there is no builder: the plain accessors answer nothing, those
// that need the builder reach the null trap (the face fails; the process goes on).
TEST(KelM2TuvVEdge, WithoutFactoryItHasNoBuilder) {
  KelM2TuvEngine engine;
  auto* vedge = new KelM2TuvVEdge(&engine, nullptr, 1, nullptr);
  EXPECT_EQ(vedge->GetCurveBuilder(), nullptr);
  EXPECT_EQ(vedge->GetEdgeCurve(), nullptr);
  vedge->AddRefGeometry();
  vedge->ReleaseGeometry();
  KelSurParam start, end;
  vedge->GetEndSurParams(nullptr, start, end);
  const std::function<void()> needBuilder[] = {[&] { vedge->GetStartMPt(); }, [&] { vedge->GetLength(); },
                                               [&] { vedge->GetPoec(0); }, [&] { vedge->RebuildPoecs(true, nullptr); }};
  for (const auto& work : needBuilder) {
    KelError* error = GevTkCompatCtx(work);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
    error->Flush();
  }
  vedge->Release();
}

// The sanitizers see a second deletion or a v-edge left alive; the host edge gets its
// reference back.
TEST(KelM2TuvVEdge, TheLastReleaseDeletesItOnceAndGivesBackItsHostEdge) {
  KelM2TuvVEdgeBench b;
  KelEdge* edge = b.bench.cube.edges[0];
  const int before = edge->GetRefCount();
  auto* vedge = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  vedge->AssignEdge(edge);
  vedge->AssignEdge(edge);
  EXPECT_EQ(edge->GetRefCount(), before + 1);
  vedge->AddRef();
  vedge->Release();
  EXPECT_EQ(vedge->GetEdge(), edge);
  vedge->Release();
  EXPECT_EQ(edge->GetRefCount(), before);
}

TEST(KelM2TuvVEdge, SplitEdgesReplaceTheHostEdge) {
  KelM2TuvVEdgeBench b;
  auto* vedge = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  KelListPtrKelEdge edges;
  edges.Append(b.bench.cube.edges[5]);
  vedge->GetSplitEdges(edges);
  EXPECT_EQ(edges.Size(), 0);
  vedge->AssignEdge(b.bench.cube.edges[0]);
  KelListPtrKelEdge split;
  split.Append(b.bench.cube.edges[1]);
  split.Append(b.bench.cube.edges[2]);
  vedge->SetSplitEdges(split);
  EXPECT_EQ(vedge->GetEdge(), nullptr);
  vedge->GetSplitEdges(edges);
  ASSERT_EQ(edges.Size(), 2);
  EXPECT_EQ(edges[2], b.bench.cube.edges[2]);
  vedge->Release();
}

// Its ends are filled from their vertex objects; a host edge whose ends are other vertices
// is reported at each end that differs, once a cell merger exists.
TEST(KelM2TuvVEdge, TopologyCheckComparesTheHostEdgeWithItsVertices) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  const KelTopCube& cube = b.bench.cube;
  KelM2TuvVertex start(b.engine, nullptr, 0), end(b.engine, nullptr, 0);
  start.CheckVertex(cube.vertices[0]);
  end.CheckVertex(cube.vertices[3]);
  auto* vedge = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  vedge->SetStartVertexObject(&start);
  vedge->SetEndVertexObject(&end);
  EXPECT_EQ(vedge->GetStartKelVertex(), cube.vertices[0]);
  vedge->AssignEdge(cube.EdgeBetween(0, 1));

  KelUnicodeString text;
  vedge->AddStrTopoCheck(text, "<", ">");
  std::string line = text.ConvertToChar();
  EXPECT_FALSE(Has(line, "TOPOKO")) << line;  // no cell merger yet
  b.engine->GetOrMakeCellMerger();
  KelUnicodeString checked;
  const int added = vedge->AddStrTopoCheck(checked, "<", ">");
  line = checked.ConvertToChar();
  EXPECT_EQ(added, checked.GetLengthInChar());
  EXPECT_FALSE(Has(line, "TOPOKO_0")) << line;
  EXPECT_TRUE(Has(line, ": error : TOPOKO_1")) << line;
  for (const char* part : {"<", "_edge ", " ev0 ", " ev1 ", " _v0 ", " _v1 ", ">"})
    EXPECT_TRUE(Has(line, part)) << part << " in " << line;

  // A vertex object still without host vertex gets none from a debug text.
  b.engine->SetWorkingBody(cube.body);
  KelM2TuvVertex lone(b.engine, nullptr, 0);
  auto* inner = new KelM2TuvVEdge(b.engine, b.Line({1, 0}, {2, 0}), 1, nullptr);
  inner->SetEndVertexObject(&lone);
  inner->AssignEdge(cube.EdgeBetween(1, 3));
  KelUnicodeString quiet;
  inner->AddStrTopoCheck(quiet, nullptr, nullptr);
  EXPECT_EQ(lone.GetVertexIfAny(), nullptr);
  EXPECT_NE(inner->GetEndKelVertex(), nullptr);  // only the accessor makes it
  inner->Release();

  capture.Clear();
  vedge->VEDump("::MakeEdge ");
  EXPECT_EQ(std::count(capture.out.begin(), capture.out.end(), '\n'), 2) << capture.out;
  EXPECT_TRUE(Has(capture.out, "VEDUMP : ::MakeEdge VED")) << capture.out;
  vedge->Release();
}

TEST(KelM2TuvVEdge, ReplacedHostEdgesAreTracedAtLevel2) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 2;
  KelM2TuvVEdgeBench b;
  auto* vedge = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  EXPECT_TRUE(Has(capture.out, "::create : create_CVB")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " _ved VED")) << capture.out;  // the builder names its v-edge
  vedge->AssignEdge(b.bench.cube.edges[0]);
  vedge->AssignEdge(b.bench.cube.edges[0]);
  vedge->AssignEdge(b.bench.cube.edges[1]);
  EXPECT_TRUE(Has(capture.out, "_edge_IS_REMPLACED_FROM_NULL_by")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "_edge_IS_REMPLACED_ASIS_by")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "_edge_IS_REMPLACED_by")) << capture.out;
  vedge->Release();
}

// The levels of the v-edge and of its builder are those of its face and of its M edge; a face
// without loops stops at the level it was given.
TEST(KelM2TuvVEdge, ItAndItsBuilderAnswerTheLevelOfTheirFaceAndEdge) {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop loop(b.engine, face, nullptr, 0);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  edge->SetIncidentLoop(1, &loop);
  KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
  vedge->AllocateAChain(face);
  face->Make(3, nullptr, nullptr);
  EXPECT_EQ(vedge->CurrentLevel(), 3);
  EXPECT_EQ(vedge->GetCurveBuilder()->CurrentLevel(), 3);
  auto* border = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {1, 0}), 1, nullptr);
  EXPECT_EQ(border->GetCurveBuilder()->CurrentLevel(), KelM2TuvObject::NoLevel);
  border->Release();
  edge->SetIncidentLoop(1, nullptr);
}

// The v-edges of a contour come with the contours; without contour there is nothing to visit.
TEST(KelM2TuvVEdge, IteratingNoContourVisitsNothing) {
  KelM2TuvVEdgeIterator iterator(nullptr);
  EXPECT_EQ(iterator.Next(), nullptr);
}

}  // namespace
