/*
 * Drives the cell merger on the edges and vertices of a cube and checks which cells it then
 * reports as dead. The merger remembers dead cells by address, in lists that outlive the cells, so
 * the tests follow one address through a merge, the texts written for it and, for edges, the reuse
 * of its memory. Merges are tried both on a copy that coincides with the cube's edge and on one
 * set apart from it. Result flags are mostly preset to the opposite of the expected value, so that
 * a pass shows the call wrote them. The last test walks through the missing inputs in the order
 * the merger checks them.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvMergeInfos.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMacroPoint.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelSimCurve.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Expected texts get their addresses from the same helper library as the merger's texts, so the
// checks don't depend on how an address is formatted.
std::string Address(const void* cell) {
  KelUnicodeString text;
  AddStrAddress(cell, text);
  return text.Str();
}

// The cube and its engine, the cube's body being the working body.
struct MergerBench : KelM2TuvCubeBench {
  MergerBench() { engine->SetWorkingBody(cube.body); }
  // A derived destructor runs before the base's members go, so the engine lets go of the cube's
  // body while both still exist.
  ~MergerBench() { engine->SetWorkingBody(nullptr); }
  KelM2TuvCellMerger& Merger() { return *engine->GetOrMakeCellMerger(); }
};

TEST(KelM2TuvCellMerger, AMergeListsTheDeadEdgeAndANewEdgeAtItsAddressIsNoLongerDead) {
  // With 7, an edge made at a dead edge's address is taken off the list; with 0 the old entry
  // stays and the new edge is still reported dead.
  for (int idicead : {7, 0}) {
    SCOPED_TRACE(idicead);
    KelM2TuvVars::CreateVars();
    KelM2TuvVars::KelM2Tuvidicead = idicead;
    MergerBench bench;
    KelM2TuvCellMerger& merger = bench.Merger();
    KelEdge* kept = bench.cube.EdgeBetween(0, 1);
    // The reference keeps the merged edge's memory in place, so its address can't be reused until
    // the Reset below.
    KelRef<KelEdge> copy(bench.cube.SplitOffEdge01(0));
    // Saved now because the reference is empty after the Reset, when the address is compared
    // again.
    const void* copyAddress = copy.Get();
    KelVertex* copyEnd = copy->GetVertex(KelEdge::EndSide);

    KelM2TuvMergeInfos infos;
    infos.tolerance = 1e-3;
    infos.trackVertices = 1;
    // Preset to 1 so that the zeros expected below prove the merge cleared them.
    infos.vertex21Deleted = infos.vertex22Deleted = 1;
    EXPECT_EQ(merger.ComputeMergeWithMergeInfos(kept, copy.Get(), infos), 0);
    EXPECT_EQ(infos.edge1Deleted, 0);
    EXPECT_EQ(infos.edge2Deleted, 1);
    // The copy's vertices went with it, but after a merge that went through the caller
    // records them: the registry leaves them alone.
    EXPECT_EQ(infos.vertex21Deleted, 0);
    EXPECT_EQ(infos.vertex22Deleted, 0);
    EXPECT_FALSE(merger.IsDeletedVertex(copyEnd));
    EXPECT_TRUE(merger.IsDeletedEdge(copy.Get()));
    EXPECT_FALSE(merger.IsDeletedEdge(kept));
    EXPECT_FALSE(merger.IsDeletedEdge(nullptr));

    KelUnicodeString text;
    merger.AddStrEdge(text, copy.Get(), "<", ">");
    // A dead edge is written as address and mark only, while a live one gets its persistent tag in
    // front. Null delimiters add nothing to the text.
    EXPECT_EQ(text.Str(), "<" + Address(copyAddress) + " [KelEdge DELETED]>");
    text.Clear();
    merger.AddStrEdge(text, kept, nullptr, nullptr);
    EXPECT_EQ(text.Str(), "#" + std::to_string(kept->GetPersistentTag()) + " " + Address(kept));
    text.Clear();
    KelM2TuvCellMerger::AddStrEdgeDeleted(text, copy.Get(), true, "(", ")");
    EXPECT_EQ(text.Str(), "(" + Address(copyAddress) + " [KelEdge DELETED])");

    // The host gives the freed block to the next edge made.
    copy.Reset();
    KelEdge* reborn = bench.engine->GetOrMakeCellManager()->BodyCreateKelEdge(bench.cube.body);
    // The last check means something only if the new edge really took the old block, so the test
    // stops here otherwise.
    ASSERT_EQ(static_cast<const void*>(reborn), copyAddress);
    EXPECT_EQ(merger.IsDeletedEdge(reborn), idicead == 0);
  }
}

TEST(KelM2TuvCellMerger, AVertexMergeListsTheDeadVertexTwiceAndItsTextShowsBothMarks) {
  MergerBench bench;
  KelM2TuvCellMerger& merger = bench.Merger();
  KelEdge* copy = bench.cube.SplitOffEdge01(0);
  KelVertex* kept = bench.cube.vertices[0];
  KelVertex* merged = copy->GetVertex(KelEdge::StartSide);
  bool keptDeleted = true, mergedDeleted = false;
  // Calling the vertex merge directly, unlike the edge merge above, does enter the dead vertex in
  // the registry, in both the plain and the merge list.
  EXPECT_EQ(merger.MergeKelVertices(kept, merged, 1, keptDeleted, mergedDeleted), 0);
  EXPECT_FALSE(keptDeleted);
  EXPECT_TRUE(mergedDeleted);
  EXPECT_TRUE(merger.IsDeletedVertex(merged));
  EXPECT_TRUE(merger.IsMergeDeletedVertex(merged));
  EXPECT_TRUE(merger.IsDeletedOrMergeDeletedVertex(merged));
  EXPECT_FALSE(merger.IsDeletedOrMergeDeletedVertex(kept));
  KelUnicodeString text;
  merger.AddStrVertexStatus(text, merged, "[", "]");
  const std::string address = Address(merged);
  // The merge mark comes first, and one pair of delimiters encloses both entries.
  EXPECT_EQ(text.Str(), "[" + address + " [KelVertex DELETED (Merge)] AND " + address + " [KelVertex DELETED]]");
  text.Clear();
  merger.AddStrVertexStatus(text, kept, nullptr, nullptr);
  EXPECT_EQ(text.Str(), "#" + std::to_string(kept->GetPersistentTag()) + " " + Address(kept));
}

TEST(KelM2TuvCellMerger, AVertexRecordedTwiceIsListedOnce) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 101;
  MergerBench bench;
  KelM2TuvCellMerger& merger = bench.Merger();
  KelVertex* vertex = bench.cube.vertices[3];
  merger.AddDeletedVertex(vertex);
  merger.AddDeletedVertex(vertex);
  // A null vertex adds no entry: the dump below still counts one.
  merger.AddDeletedVertex(nullptr);
  EXPECT_TRUE(merger.IsDeletedVertex(vertex));
  EXPECT_FALSE(merger.IsMergeDeletedVertex(vertex));
  const std::string line = " : AJOUT VERDEL " + Address(vertex) + " [KelVertex DELETED]";
  // The line break right after the mark tells the first recording from the second, whose line goes
  // on with DEJA_DETRUIT.
  EXPECT_TRUE(Has(capture.out, line + "\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, line + " : DEJA_DETRUIT\n")) << capture.out;
  // Emptied so that the texts sought next can come only from the dump.
  capture.Clear();
  merger.DumpCellMerger();
  EXPECT_TRUE(Has(capture.out, "::DumpCellMerger ned = 0\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::DumpCellMerger nvdd = 1\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "1/1 : " + Address(vertex) + " [KelVertex DELETED]\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::DumpCellMerger nvdm = 0\n")) << capture.out;

  // A vertex born at the address is alive again in both lists.
  merger.AddDeletedVertexByMerge(vertex);
  // The vertex is now in the plain list from the start of the test and in the merge list from the
  // line above; one call must clear both.
  merger.DropReincarnatedVertex(vertex);
  EXPECT_FALSE(merger.IsDeletedOrMergeDeletedVertex(vertex));
}

TEST(KelM2TuvCellMerger, AMergeTheHostRefusesIsStatus2AndTestsTheEndVertices) {
  KelM2TuvTraceCapture capture;
  // Against the tolerance of 1e-3, offset 0 leaves the copy on the kept edge and the merge
  // succeeds, while 0.1 is a hundred times too far and is refused.
  for (double offset : {0.0, 0.1}) {
    SCOPED_TRACE(offset);
    capture.Clear();
    MergerBench bench;
    KelM2TuvCellMerger& merger = bench.Merger();
    KelEdge* kept = bench.cube.EdgeBetween(0, 1);
    KelRef<KelEdge> copy(bench.cube.SplitOffEdge01(offset));
    // A vertex the registry lists already is never read again, but counts as dead wherever
    // the end vertices are tested.
    merger.AddDeletedVertex(copy->GetVertex(KelEdge::EndSide));
    KelM2TuvMergeInfos infos;
    infos.tolerance = 1e-3;
    infos.trackVertices = 1;
    const int status = merger.ComputeMergeWithMergeInfos(kept, copy.Get(), infos);
    const bool refused = offset > 0;
    EXPECT_EQ(status, refused ? 2 : 0);
    EXPECT_EQ(infos.edge2Deleted, refused ? 0 : 1);
    // The copy's end vertex was listed beforehand in both runs, yet its flag is set only on
    // refusal; a successful merge reports 0 for it.
    EXPECT_EQ(infos.vertex22Deleted, refused ? 1 : 0);
    EXPECT_EQ(infos.vertex11Deleted + infos.vertex12Deleted + infos.vertex21Deleted, 0);
    EXPECT_EQ(Has(capture.err, "KelM2TuvCellMerger::ComputeMergeWithMergeInfos : KO_with_status 2 : "
                               "M2TuvMergerStatus_TuvMergeThrow\n"),
              refused)
        << capture.err;
    // A merged copy has lost its container, a refused one is still in the body. The reference
    // makes it possible to ask in both cases.
    EXPECT_EQ(copy->GetContainer() != nullptr, refused);
    bool e1 = true, e2 = true;
    if (refused) {
      // The same through the tolerance form, which tracks the vertices as the switch says.
      EXPECT_EQ(merger.ComputeMergeWithTolerance(kept, copy.Get(), 1e-3, 0, e1, e2), 2);
      EXPECT_FALSE(e1);
      EXPECT_FALSE(e2);
    }
  }
}

TEST(KelM2TuvCellMerger, MissingInputsAreStatuses) {
  MergerBench bench;
  KelVertex* v1 = bench.cube.vertices[0];
  KelVertex* v2 = bench.cube.vertices[1];
  KelEdge* e1 = bench.cube.edges[0];
  KelEdge* e2 = bench.cube.edges[1];
  // Each of these engines is given one thing more than the one before, so each stops the merger at
  // a later check: 101, 103, then 104.
  KelM2TuvEngine noFactory;
  KelM2TuvEngine noTopData(bench.cube.factory, 1e-3, 1e-2);
  KelM2TuvEngine noWorkingBody(bench.cube.factory, 1e-3, 1e-2, &bench.topData);
  // Every host factory has its protected interface: status 102 cannot be reached here.
  struct Case {
    const char* name;
    KelM2TuvEngine* engine;
    KelVertex* vertex1;
    KelVertex* vertex2;
    int vertexStatus;
    bool vertex1Deleted, vertex2Deleted;
  };
  // The two flags start as true. Statuses 100 to 104 leave both untouched, 105 has cleared only
  // the first, and 106 has cleared both.
  const Case cases[] = {
      {"no engine", nullptr, v1, v2, 100, true, true},
      {"no factory", &noFactory, v1, v2, 101, true, true},
      {"no top data", &noTopData, v1, v2, 103, true, true},
      {"no working body", &noWorkingBody, v1, v2, 104, true, true},
      {"no first vertex", bench.engine.get(), nullptr, v2, 105, false, true},
      {"no second vertex", bench.engine.get(), v1, nullptr, 106, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made directly rather than taken from an engine, since one case has no engine at all.
    KelM2TuvCellMerger merger(c.engine);
    bool deleted1 = true, deleted2 = true;
    EXPECT_EQ(merger.MergeKelVertices(c.vertex1, c.vertex2, 1, deleted1, deleted2), c.vertexStatus);
    EXPECT_EQ(deleted1, c.vertex1Deleted);
    EXPECT_EQ(deleted2, c.vertex2Deleted);
    KelM2TuvMergeInfos infos;
    infos.edge1Deleted = 1;
    // Below 105 the engine itself is what fails, so real edges are passed. In the last two cases
    // the engine is complete, and a null first edge supplies the failure.
    const bool edgesGiven = c.vertexStatus < 105;
    EXPECT_EQ(merger.ComputeMergeWithMergeInfos(edgesGiven ? e1 : nullptr, e2, infos), -1);
    // Preset to 1 above: the edge flag is reset even when the merge gives up with -1.
    EXPECT_EQ(infos.edge1Deleted, 0);
    // A failed call must not leave an entry in the registry.
    EXPECT_FALSE(merger.IsDeletedVertex(v1));
  }
}

}  // namespace
