/*
 * Checks a KelM2TuvFace through its public calls, with faces, loops and edges built by hand
 * instead of by a transfer. Most cases attach them to a local engine, while the simplest pass a
 * null engine. Loops are filled with edges and given to the face, whose answers depend on the
 * order in which loops and edges were added. Positions count from 1, so 0 means not found.
 * Diagnostics are read from a trace capture, and a raised error is caught by GevTkCompatCtx and
 * returned as a KelError.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurface.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KelM2TuvFace, ANewFaceHasNoLoopsNoGridAndIsStillOK) {
  KelM2TuvEngine engine;
  KelM2TuvFace face(&engine, nullptr, 100);
  // The constructor alone registers the face under its tag, 100; no separate call adds it to the
  // engine.
  EXPECT_EQ(engine.Find(100), &face);
  EXPECT_EQ(face.GetM2TuvObjectTp(), KelM2TuvTypeMFA);
  ASSERT_NE(face.GetLoops(), nullptr);
  EXPECT_EQ(face.GetNbLoop(), 0);
  // Starting from -1 shows that GetTVFaces writes both sizes even when it returns null.
  int nu = -1, nv = -1;
  EXPECT_EQ(face.GetTVFaces(nu, nv), nullptr);
  EXPECT_EQ(nu, 0);
  EXPECT_EQ(nv, 0);
  EXPECT_EQ(face.CurrentLevel(), -1);
  EXPECT_TRUE(face.IsStillOK());
  EXPECT_FALSE(face.IsExotic());
  EXPECT_FALSE(face.IsMigrateDone());
  EXPECT_FALSE(face.IsVFMigrated());
  EXPECT_EQ(face.GetFaceOri(), 1);
  EXPECT_EQ(face.GetThinStatus(), -1);
  EXPECT_EQ(face.GetBoundDegenerescence(), 128);
  EXPECT_EQ(face.GetSurfOri(), 0);
  EXPECT_EQ(face.GetPatchService(), nullptr);
  EXPECT_FALSE(face.IsSurfaceClosedOn(KelIsoParamU));
  EXPECT_FALSE(face.IsMEdgeOnBothCylindricalSurfaces(nullptr));
  EXPECT_EQ(face.IsMFaceMonoLoopWithCylindricSupport(), 0);
  KelUnicodeString text;
  face.TraceData(text);
  EXPECT_EQ(text, "(0,0)");
}

// Under the mode "GeometryOnly" every new face is reported as geometry only.
TEST(KelM2TuvFace, AGeometryOnlyFaceIsAnalysedAtItsCreation) {
  KelM2TuvEngine engine;
  // The mode has to be set before the face is constructed, because the report is made during
  // construction.
  engine.SetMode("GeometryOnly");
  KelM2TuvFace face(&engine, nullptr, 100);
  ASSERT_NE(engine.GetAnalyserCollector(), nullptr);
  KelM2TuvObjects analysers;
  engine.GetAnalyserCollector()->Select(analysers, M2TuvAnalyserStatus_MFGeometryOnly);
  ASSERT_EQ(analysers.Size(), 1);
  const auto* analyser = dynamic_cast<const KelM2TuvObjectAnalyser*>(analysers[1]);
  ASSERT_NE(analyser, nullptr);
  EXPECT_EQ(analyser->GetAnalysedObject(), &face);
  EXPECT_EQ(analyser->GetLevel(), -1);
  EXPECT_EQ(face.GetNbLoop(), 0);
}

TEST(KelM2TuvFace, KeepsItsSurfaceAndItsOrientationOnIt) {
  KelM2TuvSurface surface(nullptr, static_cast<KelMMMSurface*>(nullptr), 0);
  KelM2TuvFace face(nullptr, nullptr, 0);
  face.SetSurface(&surface, -1);
  EXPECT_EQ(face.GetM2TuvSurface(), &surface);
  // The two orientations have different sources: the face's is the -1 passed to SetSurface, while
  // GetSurfOri gives the surface's own.
  EXPECT_EQ(face.GetFaceOri(), -1);
  EXPECT_EQ(face.GetSurfOri(), surface.GetOrientation());
  EXPECT_EQ(face.GetPatchService(), nullptr);
  EXPECT_EQ(face.GetBoundDegenerescence(), 128);
}

TEST(KelM2TuvFace, FlagsAreSetAndClearedThroughTheirAccessors) {
  KelM2TuvFace face(nullptr, nullptr, 0);
  unsigned char on = 1, off = 0;
  face.SetExoticDWET(on);
  EXPECT_TRUE(face.IsExotic());
  // Both exotic setters act on the state IsExotic reads, so this one clears what SetExoticDWET
  // set.
  face.SetExoticMFOS(off);
  EXPECT_FALSE(face.IsExotic());
  face.SetMigrateDone(on);
  face.SetVFMigrated(on);
  face.SetStillOK(0);
  EXPECT_TRUE(face.IsMigrateDone());
  EXPECT_TRUE(face.IsVFMigrated());
  EXPECT_FALSE(face.IsStillOK());
}

// The outer loop comes first; a loop the module made for the face goes with it.
TEST(KelM2TuvFace, KeepsItsLoopsInOrderAndOwnsOnlyTheLoopsItWasGiven) {
  KelM2TuvEngine engine;
  // These loops are declared outside the inner block so that they outlive the face and can still
  // be read after its destruction.
  KelM2TuvLoop outer(&engine, nullptr, nullptr, 0), inner(&engine, nullptr, nullptr, 0);
  KelM2TuvLoop stranger(&engine, nullptr, nullptr, 0);
  {
    KelM2TuvFace face(&engine, nullptr, 0);
    face.AddLoop(&outer, 0);
    // A null loop is ignored and takes no position, which is why inner gets index 2 and the final
    // count is 3.
    face.AddLoop(nullptr, 0);
    face.AddLoop(&inner, 0);
    auto* made = new KelM2TuvLoop(&engine, &face, nullptr, 0);
    // The 1 hands the loop over to the face, so the test must not delete it. Loops added with 0
    // stay with the caller.
    face.AddLoop(made, 1);
    EXPECT_EQ(face.GetNbLoop(), 3);
    EXPECT_EQ(outer.GetIndex(), 1);
    EXPECT_EQ(inner.GetIndex(), 2);
    EXPECT_EQ(made->GetIndex(), 3);
    EXPECT_EQ(face.Contains_MLO(&inner), 2);
    EXPECT_EQ(face.Contains_MLO(&stranger), 0);
    EXPECT_EQ(face.Contains_MLO(nullptr), 0);
    // Internal means held by the face at a position after the first, so both the outer loop and an
    // unknown one give false.
    EXPECT_FALSE(face.IsLoopInternal(&outer));
    EXPECT_TRUE(face.IsLoopInternal(&inner));
    EXPECT_FALSE(face.IsLoopInternal(&stranger));
    EXPECT_FALSE(face.IsLoopInternal(nullptr));
  }
  // The sanitizer finds the made loop if the face left it behind, and the given ones stay.
  EXPECT_EQ(outer.GetIndex(), 1);
}

// Two loops sharing an edge: the edge's side is not known in the first, -1 in the second.
struct TwoLoops {
  // Member order matters: the engine is built before the objects that take its address and
  // destroyed after them.
  KelM2TuvEngine engine;
  KelM2TuvFace face{&engine, nullptr, 100};
  KelM2TuvLoop loop1{&engine, &face, nullptr, 201}, loop2{&engine, &face, nullptr, 202};
  KelM2TuvEdge a{&engine, nullptr, 1}, shared{&engine, nullptr, 2}, b{&engine, nullptr, 3};
  TwoLoops() {
    loop1.AddEdge(&a, 1);
    // Side 2 stands for unknown. A search stopping at the first loop that holds this edge gives 2,
    // while one looking for a known side goes on to loop2 and gives -1.
    loop1.AddEdge(&shared, 2);
    loop2.AddEdge(&b, 1);
    loop2.AddEdge(&shared, -1);
    face.AddLoop(&loop1, 0);
    face.AddLoop(&loop2, 0);
  }
};

TEST(KelM2TuvFace, TheSideOfAnEdgeIsTheFirstKnownOne) {
  KelM2TuvTraceCapture capture;
  TwoLoops f;
  KelM2TuvEdge stranger(&f.engine, nullptr, 9);
  // Clearing after the fixture is built limits the later emptiness check to messages from the
  // queries themselves.
  capture.Clear();
  EXPECT_EQ(f.face.GetMEDOrientation(&f.shared), -1);
  EXPECT_EQ(f.face.GetMEDOrientation(&f.a), 1);
  int loopIndex = -1, edgeIndex = -1;
  // Unlike GetMEDOrientation, this stops at the first occurrence: loop 1, edge 2, with its unknown
  // side returned as it is.
  EXPECT_EQ(f.face.GetMEDOrientationAndIndexes(&f.shared, loopIndex, edgeIndex), 2);
  EXPECT_EQ(loopIndex, 1);
  EXPECT_EQ(edgeIndex, 2);
  EXPECT_EQ(f.face.GetMEDOrientationAndIndexes(&f.b, loopIndex, edgeIndex), 1);
  EXPECT_EQ(loopIndex, 2);
  EXPECT_EQ(edgeIndex, 1);
  EXPECT_TRUE(capture.err.empty()) << capture.err;

  EXPECT_EQ(f.face.GetMEDOrientation(nullptr), 2);
  EXPECT_EQ(f.face.GetMEDOrientation(&stranger), 2);
  EXPECT_TRUE(Has(capture.err, "::GetMEDOrientation : Merror : KelSideUnknown : (MED(k9)")) << capture.err;
  EXPECT_EQ(f.face.GetMEDOrientationAndIndexes(&stranger, loopIndex, edgeIndex), 2);
  // A failed search resets both indexes, which still held 2 and 1 from the previous call.
  EXPECT_EQ(loopIndex, 0);
  EXPECT_EQ(edgeIndex, 0);
  KelM2TuvFace empty(&f.engine, nullptr, 0);
  capture.Clear();
  EXPECT_EQ(empty.GetMEDOrientation(&f.a), 2);
  EXPECT_TRUE(Has(capture.err, "::GetMEDOrientation : error : MFACE_WITHOUT_MLOOP : (MED(k1)")) << capture.err;
}

TEST(KelM2TuvFace, ListsAndFindsTheEdgesOfItsLoops) {
  TwoLoops f;
  KelM2TuvObjects edges;
  // This leftover entry proves that MakeEdgeList empties the list first; otherwise there would be
  // five entries. The shared edge is listed twice, once per loop.
  edges.Append(&f.b);
  EXPECT_EQ(f.face.MakeEdgeList(edges), 0);
  ASSERT_EQ(edges.Size(), 4);
  const KelM2TuvObject* expected[] = {&f.a, &f.shared, &f.b, &f.shared};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(edges[i], expected[i - 1]) << i;
  EXPECT_EQ(f.face.GetLoopOwning(&f.shared), &f.loop1);
  EXPECT_EQ(f.face.GetLoopOwning(&f.b), &f.loop2);
  KelM2TuvEdge stranger(&f.engine, nullptr, 0);
  EXPECT_EQ(f.face.GetLoopOwning(&stranger), nullptr);
  EXPECT_EQ(f.face.GetOriLoop(&f.b), 1);
  EXPECT_EQ(f.face.GetOriLoop(nullptr), 1);
  KelListPtrKelPCurve pcurves;
  KelRawCollint orientations;
  EXPECT_EQ(f.face.GetAvailableLPC_MFA(pcurves, orientations, 2), 2);
  EXPECT_EQ(f.face.GetAvailableLPC_MFA(pcurves, orientations, 3), 0);
  EXPECT_EQ(f.face.GetAvailableLPC_MFA(pcurves, orientations, 0), 0);
  EXPECT_EQ(pcurves.Size(), 0);
}

// The edges of a thin internal loop give its slot to their last incident loop.
TEST(KelM2TuvFace, AThinInternalLoopLeavesTheFaceAndItsEdges) {
  KelM2TuvTraceCapture capture;
  TwoLoops f;
  KelM2TuvLoop neighbour(&f.engine, nullptr, nullptr, 0);
  // Edge b now has loop2 in slot 1 and neighbour in slot 2. Removing loop2 moves neighbour to slot
  // 1 and empties slot 2. For the shared edge loop2 is itself the last, so its slot is just
  // emptied.
  f.b.SetIncidentLoop(2, &neighbour);
  KelM2TuvLoop* thin = &f.loop2;
  EXPECT_EQ(f.face.SuppressThinInternalLoop(thin), 2);
  EXPECT_EQ(f.face.GetNbLoop(), 1);
  EXPECT_EQ(f.b.GetNbIncidentLoop(), 1);
  EXPECT_EQ(f.b.GetIncidentLoop(1), &neighbour);
  EXPECT_EQ(f.b.GetIncidentLoop(2), nullptr);
  EXPECT_EQ(f.shared.GetNbIncidentLoop(), 1);
  EXPECT_EQ(f.shared.GetIncidentLoop(1), &f.loop1);
  EXPECT_EQ(f.shared.GetIncidentLoop(2), nullptr);
  // The loop has already left the face, so a repeated call returns 0 without an error.
  EXPECT_EQ(f.face.SuppressThinInternalLoop(thin), 0);

  KelM2TuvLoop* last = &f.loop1;
  capture.Clear();
  KelError* error = GevTkCompatCtx([&] { f.face.SuppressThinInternalLoop(last); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  // The loop is gone although the call raised an error: removal comes before the check that a loop
  // remains, so a caller catching the error holds a face without loops.
  EXPECT_EQ(f.face.GetNbLoop(), 0);
  EXPECT_TRUE(Has(capture.err, "KelM2TuvFace::Suppress : _loops->Size() < 1")) << capture.err;
}

TEST(KelM2TuvFace, AGridWithoutPatchesHasNoNeighbours) {
  KelM2TuvFace face(nullptr, nullptr, 0);
  // No side value, negative ones included, gives a neighbour here, and both coordinates stay 0.
  for (int side : {-1, 0, 1, 2, 3, 4}) {
    int i = 0, j = 0;
    EXPECT_FALSE(face.GetAdjCoord(side, i, j)) << side;
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
  }
}

TEST(KelM2TuvFace, UnlinkedEdgesWithoutVEdgesBecomeDegenerated) {
  TwoLoops f;
  // An empty list differs from no list: Unlink marks shared, whose list has no entries, as
  // degenerated, but leaves a, which was given no list, unchanged.
  f.shared.SetVEdges(new KelM2TuvObjects);
  f.face.Unlink();
  EXPECT_TRUE(f.shared.IsDegenerated());
  EXPECT_FALSE(f.a.IsDegenerated());
}

}  // namespace
