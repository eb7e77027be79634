/*
 * Checks how the cell manager makes vertices, edges and edge curves in a body, and what it traces
 * meanwhile, mostly on the cube of the engine bench. The engine hands out a single manager, which
 * follows its tolerances and mode; the cells made are registered with a merger that appears when
 * first needed. An edge on a p-curve is followed from its sim curve to the points that tie its
 * vertices to that curve. Trace settings in KelM2TuvVars are shared by the whole process, so tests
 * set them before they build the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMergedCurve.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSimCurve.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A failed ASSERT leaves only this helper: the calling test is marked as failed but continues with
// its next line.
void ExpectAt(KelVertex* vertex, const KelMathPoint& expected) {
  KelMathPoint at;
  ASSERT_TRUE(vertex->GetCoord(at));
  EXPECT_DOUBLE_EQ(at.x, expected.x);
  EXPECT_DOUBLE_EQ(at.y, expected.y);
  EXPECT_DOUBLE_EQ(at.z, expected.z);
}

TEST(KelM2TuvCellManager, TakesTheEnginesTolerancesAndMode) {
  KelM2TuvCubeBench bench;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  ASSERT_NE(manager, nullptr);
  // A second request returns the same object, so pointers to the manager stay good across calls.
  EXPECT_EQ(bench.engine->GetOrMakeCellManager(), manager);
  EXPECT_DOUBLE_EQ(manager->GetTolPt(), 1e-3);
  // Ten times the point tolerance, the same ratio as for the manager without engine below.
  EXPECT_DOUBLE_EQ(manager->GetTolCv(), 1e-2);
  EXPECT_EQ(manager->GetModeCIC(), 0);
  EXPECT_EQ(manager->GetCMCCICStatistics(), nullptr);
  // The change is made on the engine after the manager exists and still reaches it. Raising the
  // mode above 0 is also what brings the statistics into being.
  bench.engine->Set_Transfo_CMCCIC_ENG(2);
  EXPECT_EQ(manager->GetModeCIC(), 2);
  EXPECT_NE(manager->GetCMCCICStatistics(), nullptr);

  // Without engine, the host's default tolerance.
  KelM2TuvCellManager alone(nullptr);
  EXPECT_DOUBLE_EQ(alone.GetTolPt(), KelGetDefaultTolerance().GetResolution());
  EXPECT_DOUBLE_EQ(alone.GetTolCv(), 10 * KelGetDefaultTolerance().GetResolution());
}

TEST(KelM2TuvCellManager, ANullBodyGivesNoCellAndTouchesNothing) {
  KelM2TuvCubeBench bench;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  // Counted after the manager is made, so that a difference later on could only come from the
  // refused calls.
  const int objects = bench.cube.factory->GetObjectCount();
  EXPECT_EQ(manager->BodyCreateKelVertex(nullptr, 0), nullptr);
  EXPECT_EQ(manager->BodyCreateKelEdge(nullptr), nullptr);
  // The refusal comes before registration: otherwise a merger would exist by now.
  EXPECT_EQ(bench.engine->GetCellMerger(), nullptr);
  EXPECT_EQ(bench.cube.factory->GetObjectCount(), objects);
  // A cell made is registered: the merger comes with it.
  EXPECT_NE(manager->BodyCreateKelVertex(bench.cube.body), nullptr);
  EXPECT_NE(bench.engine->GetCellMerger(), nullptr);
}

TEST(KelM2TuvCellManager, AnEdgeOnAPLineGetsASimCurveAndVerticesAtItsEnds) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  KelPLine* line = cube.factory->CreatePLine(cube.planes[0], KelSurParam(0.25, 0.5), KelSurParam(0.75, 0.5));
  // No vertex is handed in, yet the edge must come back with one at each end.
  KelEdge* edge = manager->CreateKelEdge(cube.body, line, cube.faces[0], nullptr, nullptr, "test");
  ASSERT_NE(edge, nullptr);
  KelEdgeCurve* curve = edge->GetCurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->IsATypeOf(KelSimCurveTypeCode));
  EXPECT_EQ(curve->Locate(line), 1);
  EXPECT_EQ(edge->GetCurveOrientation(), 1);
  // The edge keeps the caller's p-line itself for this face, not a copy.
  EXPECT_EQ(edge->GetPCurve(cube.faces[0]), line);
  KelPointOnEdgeCurve* start = edge->GetVertex(KelEdge::StartSide)->GetPointOnEdgeCurve(edge, KelEdge::StartSide);
  KelPointOnEdgeCurve* end = edge->GetVertex(KelEdge::EndSide)->GetPointOnEdgeCurve(edge, KelEdge::EndSide);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  // A vertex is tied to the edge through a point on the edge curve. Its parameter must be the
  // curve's own limit, while the checks of coordinates below compare the vertex with the p-line's
  // ends in space.
  EXPECT_DOUBLE_EQ(start->GetParam().GetParam(), curve->GetStartParam().GetParam());
  EXPECT_DOUBLE_EQ(end->GetParam().GetParam(), curve->GetEndParam().GetParam());
  ExpectAt(edge->GetVertex(KelEdge::StartSide), line->EvalPoint(line->GetStartParam()));
  ExpectAt(edge->GetVertex(KelEdge::EndSide), line->EvalPoint(line->GetEndParam()));

  // An edge curve is the edge's curve itself.
  KelEdge* onCurve = manager->CreateKelEdge(cube.body, curve, nullptr, nullptr, nullptr, nullptr);
  // Nothing is wrapped around a curve that already is an edge curve, and as no face is given the
  // edge has no p-curve.
  EXPECT_EQ(onCurve->GetCurve(), curve);
  EXPECT_EQ(onCurve->GetNbPCurves(), 0);
  EXPECT_EQ(manager->S1_CreateKelSimCurve(cube.factory->GetProtectedInterface(), curve, nullptr), nullptr);
}

TEST(KelM2TuvCellManager, AnEdgeOnAFaceWithoutPCurveIsRefusedBeforeAnythingIsMade) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  // A curve in space has no parameters on a surface, so together with a face it cannot give the
  // edge the p-curve that face needs.
  KelCurve* line = cube.factory->CreateLine(KelMathPoint(0, 0, 0), KelMathPoint(1, 0, 0));
  // Counted after the line is made, so the line itself does not upset the comparison at the end.
  const int objects = cube.factory->GetObjectCount();
  KelError* error =
      GevTkCompatCtx([&] { manager->CreateKelEdge(cube.body, line, cube.faces[0], nullptr, nullptr, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  EXPECT_STREQ(error->GetMsgCatalog(), "KelM2TuvCatalogError");
  error->Flush();
  // A vertex, curve or edge left behind by the refused call would show up here.
  EXPECT_EQ(cube.factory->GetObjectCount(), objects);
}

TEST(KelM2TuvCellManager, AMergedCurveOfTwoCurvesPairsTheirEndsAsTheirOrientationsSay) {
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  // The p-lines of the edge from vertex 0 to vertex 1, on faces z=0 and y=0.
  KelEdge* edge = cube.EdgeBetween(0, 1);
  KelPCurve* onBottom = edge->GetPCurve(cube.faces[0]);
  KelPCurve* onFront = edge->GetPCurve(cube.faces[2]);
  ASSERT_NE(onBottom, nullptr);
  ASSERT_NE(onFront, nullptr);
  const KelSurParam frontStart = onFront->EvalSurParam(onFront->GetStartParam());
  const KelSurParam frontEnd = onFront->EvalSurParam(onFront->GetEndParam());
  // The same segment on the plane y=0 with its ends swapped: its low limit lies where the front
  // p-line has its high one.
  KelPCurve* backwards = cube.factory->CreatePLine(cube.planes[2], frontEnd, frontStart);
  const double low1 = onBottom->GetLimits().GetLow(), high1 = onBottom->GetLimits().GetHigh();
  struct Case {
    KelPCurve* second;
    int ori2;
    // The parameters on the second curve that must face the low and high limits of the first. With
    // orientation 1 low meets low; the backwards line with -1 has its high limit at the first
    // curve's low.
    double t2AtLow1, t2AtHigh1;
    int relative;
  };
  const Case cases[] = {
      {onFront, 1, onFront->GetLimits().GetLow(), onFront->GetLimits().GetHigh(), 1},
      {backwards, -1, backwards->GetLimits().GetHigh(), backwards->GetLimits().GetLow(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ori2);
    KelEdgeCurve* merged = manager->M1_CreateKelEdgeCurve(onBottom, 1, c.second, c.ori2);
    ASSERT_NE(merged, nullptr);
    ASSERT_TRUE(merged->IsATypeOf(KelMergedCurveTypeCode));
    // Each pair holds a parameter on the first curve and the matching one on the second. The cast
    // relies on the type asserted just above.
    const auto& pairs = static_cast<KelMergedCurve*>(merged)->GetCorrespondence();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_DOUBLE_EQ(pairs[0].first, low1);
    EXPECT_DOUBLE_EQ(pairs[0].second, c.t2AtLow1);
    EXPECT_DOUBLE_EQ(pairs[1].first, high1);
    EXPECT_DOUBLE_EQ(pairs[1].second, c.t2AtHigh1);
    EXPECT_EQ(merged->GetRelativeOrientation(c.second), c.relative);
  }
  EXPECT_EQ(manager->M1_CreateKelEdgeCurve(nullptr, 1, onFront, 1), nullptr);
  // Without the protected factory the answer is null; the next line gives the same two p-curves
  // with a factory and gets a curve.
  EXPECT_EQ(manager->M2_CreateKelMergedCurve(nullptr, onBottom, onFront, 0), nullptr);
  EXPECT_NE(manager->M2_CreateKelMergedCurve(cube.factory->GetProtectedInterface(), onBottom, onFront), nullptr);
}

TEST(KelM2TuvCellManager, CreationTracesOnlyWhenTracing) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    KelM2TuvTraceCapture capture;
    // Set before the bench is built, in both passes, so that no level remains from the pass
    // before.
    KelM2TuvVars::KelM2TuvTracesActive = level;
    KelM2TuvCubeBench bench;
    KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
    // Drops what building the bench and the manager traced, so that the searches below see the two
    // creations alone.
    capture.Clear();
    KelVertex* vertex = manager->BodyCreateKelVertex(bench.cube.body);
    KelEdge* edge = manager->BodyCreateKelEdge(bench.cube.body);
    KelUnicodeString vertexText, edgeText;
    // The expected text is built with the manager's own function, so the test need not know the
    // tags and addresses that appear in it.
    manager->AddStrVertex(vertexText, vertex, " : creation_de_Gev ", nullptr);
    manager->AddStrEdge(edgeText, edge, " : creation_de_Gev ", nullptr);
    // Comparing with the level makes one line check both ways: the text must be there at level 1
    // and absent at level 0.
    EXPECT_EQ(Has(capture.out, vertexText.Str() + " : KelVertex #"), level != 0) << capture.out;
    EXPECT_EQ(Has(capture.out, edgeText.Str() + " : KelEdge #"), level != 0) << capture.out;
    EXPECT_EQ(Has(capture.out, "creation_de_Gev"), level != 0);
  }
}

TEST(KelM2TuvCellManager, WithoutMergerCellsShowTheirTagAndAddress) {
  KelM2TuvTraceCapture capture;
  // At 0 this setting keeps the merger from being made, even though cells are created below.
  KelM2TuvVars::KelM2Tuvidicead = 0;
  KelM2TuvCubeBench bench;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  capture.Clear();
  KelEdge* edge = manager->BodyCreateKelEdge(bench.cube.body);
  KelVertex* vertex = manager->BodyCreateKelVertex(bench.cube.body);
  EXPECT_EQ(bench.engine->GetCellMerger(), nullptr);
  // Without merger only the vertex's creation is traced.
  EXPECT_EQ(capture.out.find(" : KelEdge #"), std::string::npos) << capture.out;
  KelUnicodeString vertexText;
  AddStrCell(vertex, vertexText, " : creation_de_Gev ", " : KelVertex #");
  EXPECT_TRUE(Has(capture.out, vertexText.Str())) << capture.out;
  KelUnicodeString text, address;
  manager->AddStrEdge(text, edge, "<", ">");
  AddStrAddress(edge, address);
  // Without a merger to name it, a cell is shown by its persistent tag and address, set between
  // the given prefix and suffix.
  EXPECT_EQ(text.Str(), "<#" + std::to_string(edge->GetPersistentTag()) + " " + address.Str() + ">");
  text.Clear();
  manager->AddStrVertex(text, nullptr, "<", ">");
  KelUnicodeString null;
  AddStrAddress(nullptr, null);
  // A null cell has no tag to show, so only the address text of null remains.
  EXPECT_EQ(text.Str(), "<" + null.Str() + ">");
  text.Clear();
  KelM2TuvCellManager::AddStrO1O2(text, 1, -1, " : ");
  // P is for an orientation of 1 and N for -1, in the order of the arguments.
  EXPECT_EQ(text.Str(), " : o1o2_PN");
}

TEST(KelM2TuvCellManager, TheHostsEdgeCurveAndSimCurvesOfSeveralCurves) {
  KelM2TuvTraceCapture capture;
  KelM2TuvCubeBench bench;
  KelTopCube& cube = bench.cube;
  KelM2TuvCellManager* manager = bench.engine->GetOrMakeCellManager();
  KelEdge* edge = cube.EdgeBetween(0, 1);
  KelPCurve* onBottom = edge->GetPCurve(cube.faces[0]);
  KelPCurve* onFront = edge->GetPCurve(cube.faces[2]);
  KelSoftwareConfiguration* config = bench.engine->GetSoftwareConfigurationMMM();
  ASSERT_NE(config, nullptr);
  // Either the configuration or the factory missing is enough for a null result.
  EXPECT_EQ(manager->M4_CreateKelEdgeCurve(cube.factory, nullptr, onBottom, onFront), nullptr);
  EXPECT_EQ(manager->M4_CreateKelEdgeCurve(nullptr, config, onBottom, onFront), nullptr);
  KelEdgeCurve* merged = manager->M4_CreateKelEdgeCurve(cube.factory, config, onBottom, onFront);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->IsATypeOf(KelMergedCurveTypeCode));
  EXPECT_TRUE(Has(capture.out, "::M4_CreateKelEdgeCurve : ")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : len_1 1.000000 len_2 1.000000")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : (created) returned KelEdgeCurve KelMergedCurve #")) << capture.out;

  KelListPtrKelCurve curves;
  curves.Append(onBottom);
  curves.Append(onFront);
  // Runs parallel to the list of curves: one orientation for each, in the same order.
  KelRawCollint orientations;
  orientations.Append(1);
  orientations.Append(1);
  KelSimCurve* sim =
      manager->S2_CreateKelSimCurve(cube.factory->GetProtectedInterface(), curves, orientations, 1e-3, "test");
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->GetNumberOfCurves(), 2);
  // The name passed as last argument reappears after appele_par, which lets a trace tell who asked
  // for the curve.
  EXPECT_TRUE(Has(capture.out, "::S2_CreateKelSimCurve appele_par test : creation_de_Gev KelSimCurve #")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " on 2 curves\n")) << capture.out;

  // A traced edge names its curve, its vertices and their points.
  capture.Clear();
  KelEdge* made = manager->CreateKelEdge(cube.body, onBottom, cube.faces[0], nullptr, nullptr, "test");
  ASSERT_NE(made, nullptr);
  // Shows the path taken for a p-curve: CreateKelEdge has S1_CreateKelSimCurve make the edge's
  // curve, and that call is traced too.
  EXPECT_TRUE(Has(capture.out, "::S1_CreateKelSimCurve appele_par ")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "CreateKelEdge from test : create ")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " on poecKelPointOnEdgeCurve #")) << capture.out;
}

TEST(KelM2TuvCellManager, TheManagersAreNamedByTheirTypeWhenEngineIdsAreOff) {
  for (int engineId : {1, 0}) {
    SCOPED_TRACE(engineId);
    KelM2TuvVars::CreateVars();
    // Set before the engine is built, and each pass builds its own engine, so the second pass does
    // not meet a manager or merger made under the first setting.
    KelM2TuvVars::KelM2TuvEngineId = engineId;
    KelM2TuvEngine engine;
    KelUnicodeString manager, merger;
    engine.GetOrMakeCellManager()->TraceIdent(manager);
    engine.GetOrMakeCellMerger()->TraceIdent(merger);
    EXPECT_EQ(manager.Str(), engineId ? "" : "(iCMG1)");
    EXPECT_EQ(merger.Str(), engineId ? "" : "(iCMR2)");
  }
}

}  // namespace
