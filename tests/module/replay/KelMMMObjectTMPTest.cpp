/*
 * Writes model trees to records, rebuilds them on a new factory with a temporary engine and
 * compares the two trees node by node. Replayed does the reading in its constructor: factory
 * section, top header, top body, end of section, with the error that ended the read kept as a key.
 * The Expect helpers then take the matching nodes of both trees, and pointer sets tell shared
 * objects from repeated ones. The rebuilt objects belong to the temporary engine, which has to go
 * before the factory that holds their geometry. The later tests cut or patch the bytes of a good
 * record to see which changes end the read and which leave a child out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCurve.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvCurveConverter.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvRecordBench.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVertex.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWire.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEngineTMP.h"
#include "KelMMMEngineUtility.h"
#include "KelMMMObjectTMP.h"
#include "KelMMMObjects.h"
#include "KelPCurve.h"
#include "KelSurface.h"

namespace {

// A record read back as a replay reads it: a temporary engine on a new factory of the same
// resolution, the top record read with Read, its body with Unstream. error is the key of the
// stream error that ended the read, or "another error", or empty.
struct Replayed {
  // Declared ahead of the engine because members are initialised in the order of declaration and
  // the engine's initialiser uses it.
  KelGeoFactory* factory;
  std::unique_ptr<KelMMMEngineTMP> engine;
  // Points into the engine's objects and is not owned here. It is null when the read failed early
  // or the type gave no object.
  KelMMMObject* top = nullptr;
  std::string error;

  // The engine's second length is ten times the resolution, so the default gives 0.001 and 0.01,
  // the values used for the engines elsewhere in these tests.
  explicit Replayed(const std::vector<unsigned char>& bytes, double resolution = 0.001)
      : factory(new KelGeoFactory(resolution)),
        engine(std::make_unique<KelMMMEngineTMP>(factory, resolution, 10 * resolution, -1.0, nullptr)) {
    KelGevStream in(bytes);
    // An error leaves the lambda where it was raised: the section is not closed and top may point
    // to a tree that is partly read. Callers therefore check error before they use the tree.
    error = StreamErrorKey([&] {
      int section = 0, version = 0;
      in.OpenFactoryForRead(factory, section, version);
      // Read takes the header and makes the object; its body is still in the stream and is taken
      // by the Unstream call that follows.
      top = KelM2TuvMigrObject::Read(in, engine.get(), nullptr);
      if (top && top->GetM2Tuv()) top->GetM2Tuv()->Unstream(in, engine.get());
      in.CloseFactoryForRead(section, version);
    });
  }
  ~Replayed() {
    // Reset by hand because members are destroyed after the destructor's body, which would be
    // after the factory's release.
    engine.reset();
    factory->Release();
  }
  KelM2TuvEngine* Impl() const { return engine->GetImplEngine(); }
  // Null when there is no top object and also when it is of another class, so one check covers
  // both.
  template <class T>
  T* Top() const { return top ? dynamic_cast<T*>(top->GetM2Tuv()) : nullptr; }
};

template <class T>
T* At(const KelM2TuvObjects* list, int i) {
  // Counts from 1 and checks the upper end, so i must be at least 1. A missing list, an index past
  // the end and an object of another class all give null, which ExpectSameObject reports as a
  // failure.
  return list && i <= list->Size() ? dynamic_cast<T*>((*list)[i]) : nullptr;
}

void ExpectSameObject(const KelM2TuvMigrObject* a, const KelM2TuvMigrObject* b) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on with
  // its own pointers.
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetM2TuvObjectId(), b->GetM2TuvObjectId());
  EXPECT_EQ(a->GetId(), b->GetId());
  EXPECT_EQ(a->GetM2TuvObjectTp(), b->GetM2TuvObjectTp());
}

void ExpectSameValues(const KelRawCollint& a, const KelRawCollint& b) {
  ASSERT_EQ(a.Size(), b.Size());
  for (int i = 1; i <= a.Size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

// The surfaces (and p-curves) of both trees evaluate alike at the ends and the middle of
// their limits.
void ExpectSameSurface(KelM2TuvSurface* a, KelM2TuvSurface* b) {
  ExpectSameObject(a, b);
  ASSERT_EQ(a->GetNu(), b->GetNu());
  ASSERT_EQ(a->GetNv(), b->GetNv());
  EXPECT_EQ(a->GetOrientation(), b->GetOrientation());
  KelListPtrKelSurface pa, pb;
  a->GetAvailableGeometry(pa);
  b->GetAvailableGeometry(pb);
  // Both surfaces have a single piece, so comparing element 1 compares the whole geometry.
  ASSERT_EQ(pa.Size(), 1);
  ASSERT_EQ(pb.Size(), 1);
  const KelSurLimits la = pa[1]->GetLimits();
  // Three fractions in each direction give nine points. The parameters come from the original's
  // limits and are used on both surfaces, so a change of parametrisation would show as well.
  for (double fu : {0.0, 0.5, 1.0})
    for (double fv : {0.0, 0.5, 1.0}) {
      const KelSurParam p(la.GetLowU() + fu * (la.GetHighU() - la.GetLowU()),
                          la.GetLowV() + fv * (la.GetHighV() - la.GetLowV()));
      EXPECT_LT(pa[1]->EvalPoint(p).DistanceTo(pb[1]->EvalPoint(p)), 1e-12);
    }
}

void ExpectSamePCurve(KelM2TuvPCurve* a, KelM2TuvPCurve* b) {
  ExpectSameObject(a, b);
  EXPECT_EQ(a->GetOrientationInMED(), b->GetOrientationInMED());
  KelListPtrKelPCurve pa, pb;
  KelRawCollint oa, ob;
  ASSERT_EQ(a->GetTuvPCurves(pa, oa), 1);
  ASSERT_EQ(b->GetTuvPCurves(pb, ob), 1);
  ExpectSameValues(oa, ob);
  // The two p-curves live in different factories; otherwise the comparison below could be one
  // object measured against itself.
  EXPECT_NE(pb[1]->GetContainer(), pa[1]->GetContainer());
  for (double f : {0.0, 0.5, 1.0}) {
    KelCrvParam ta, tb;
    // The fraction is applied to each p-curve's own range, so this compares shape and direction
    // and not the parameter values.
    ta.SetParam(f, pa[1]->GetStartParam(), pa[1]->GetEndParam());
    tb.SetParam(f, pb[1]->GetStartParam(), pb[1]->GetEndParam());
    EXPECT_LT(pa[1]->EvalPoint(ta).DistanceTo(pb[1]->EvalPoint(tb)), 1e-12);
  }
}

}  // namespace

// The walk goes down both trees side by side. A node is compared before its children, and list
// sizes are asserted before the elements are used.
TEST(KelMMMObjectTMP, TheCubeRoundTripRebuildsTheSameTree) {
  Cube cube;
  const std::vector<unsigned char> bytes = Record(cube.factory, cube.Body());
  Replayed replay(bytes);
  ASSERT_EQ(replay.error, "");
  ASSERT_NE(replay.top, nullptr);
  EXPECT_EQ(replay.top->GetType(), KelMMMBodyType);
  KelM2TuvBody* body = replay.Top<KelM2TuvBody>();
  KelM2TuvBody* original = cube.Body();
  ExpectSameObject(original, body);
  ASSERT_EQ(body->GetLumps()->Size(), 1);
  EXPECT_EQ(body->GetWires()->Size(), 0);
  EXPECT_EQ(body->GetShells()->Size(), 0);
  auto* lump = At<KelM2TuvLump>(body->GetLumps(), 1);
  ExpectSameObject(At<KelM2TuvLump>(original->GetLumps(), 1), lump);
  ASSERT_EQ(lump->GetVolumes()->Size(), 1);
  auto* volume = At<KelM2TuvVolume>(lump->GetVolumes(), 1);
  ASSERT_EQ(volume->GetShells()->Size(), 1);
  auto* shell = At<KelM2TuvShell>(volume->GetShells(), 1);
  auto* originalShell = Cube::Impl<KelM2TuvShell>(cube.model->shell);
  ExpectSameObject(originalShell, shell);
  ASSERT_EQ(shell->GetNbFaces(), KelCubeModel::NbFaces);

  // Sets of pointers count distinct objects while the two integers count uses. The 24 uses of 12
  // edges show that an edge given by id was joined to the object already read and not made a
  // second time.
  std::set<const KelM2TuvObject*> edges, pcurves, surfaces, vertices;
  int loops = 0, edgeUses = 0;
  for (int f = 1; f <= KelCubeModel::NbFaces; ++f) {
    SCOPED_TRACE(f);
    auto* face = At<KelM2TuvFace>(shell->GetFaces(), f);
    auto* originalFace = At<KelM2TuvFace>(originalShell->GetFaces(), f);
    ExpectSameObject(originalFace, face);
    // The orientation is looked up by face object, so each shell is asked about the face of its
    // own tree.
    EXPECT_EQ(shell->GetFaceOrientation(face), originalShell->GetFaceOrientation(originalFace));
    EXPECT_EQ(face->GetFaceOri(), originalFace->GetFaceOri());
    ExpectSameSurface(originalFace->GetM2TuvSurface(), face->GetM2TuvSurface());
    surfaces.insert(face->GetM2TuvSurface());
    ASSERT_EQ(face->GetLoops()->Size(), 1);
    ++loops;
    auto* loop = At<KelM2TuvLoop>(face->GetLoops(), 1);
    auto* originalLoop = At<KelM2TuvLoop>(originalFace->GetLoops(), 1);
    ExpectSameObject(originalLoop, loop);
    // The link up to the father is not a child, so walking down would not reveal a wrong one.
    EXPECT_EQ(loop->GetFatherFace(), face);
    ExpectSameValues(*originalLoop->GetSidesEdges(), *loop->GetSidesEdges());
    ASSERT_EQ(loop->GetEdges()->Size(), 4);
    for (int e = 1; e <= 4; ++e) {
      auto* edge = At<KelM2TuvEdge>(loop->GetEdges(), e);
      auto* originalEdge = At<KelM2TuvEdge>(originalLoop->GetEdges(), e);
      ExpectSameObject(originalEdge, edge);
      ExpectSameValues(originalEdge->GetPCurvesOri(), edge->GetPCurvesOri());
      ++edgeUses;
      edges.insert(edge);
      ASSERT_EQ(edge->GetPCurves()->Size(), 2);
      for (int p = 1; p <= 2; ++p) {
        ExpectSamePCurve(At<KelM2TuvPCurve>(originalEdge->GetPCurves(), p), At<KelM2TuvPCurve>(edge->GetPCurves(), p));
        pcurves.insert(At<KelM2TuvPCurve>(edge->GetPCurves(), p));
      }
      // The edge's vertices come back, one object for each corner whatever edge brings it.
      KelM2TuvVertex *start = nullptr, *end = nullptr, *originalStart = nullptr, *originalEnd = nullptr;
      edge->GetVertices(start, end);
      originalEdge->GetVertices(originalStart, originalEnd);
      for (auto [a, b] : {std::pair{originalStart, start}, std::pair{originalEnd, end}}) {
        ExpectSameObject(a, b);
        // The null was already reported by ExpectSameObject; this keeps the lines below from using
        // it.
        if (!a || !b) continue;
        // No tolerance here: the coordinates are stored as values and have to come back unchanged.
        EXPECT_EQ(b->GetPoint().DistanceTo(a->GetPoint()), 0.0);
        EXPECT_EQ(b->HasVertexTolerance(), a->HasVertexTolerance());
        EXPECT_EQ(b->GetVertexTolerance(), a->GetVertexTolerance());
        EXPECT_EQ(b->GetEngine(), replay.Impl());
        vertices.insert(b);
      }
    }
  }
  // A cube has eight corners, while the 24 edge uses bring 48 vertex ends.
  EXPECT_EQ(vertices.size(), 8u);
  EXPECT_EQ(loops, 6);
  EXPECT_EQ(edgeUses, 24);
  EXPECT_EQ(edges.size(), 12u);
  EXPECT_EQ(pcurves.size(), 24u);
  EXPECT_EQ(surfaces.size(), 6u);
  // The geometry was defined once per object in the new factory.
  EXPECT_EQ(replay.factory->GetObjectCount(), 30);

  // The original is measured too, so that the figures are properties of the cube and not of the
  // way it was read.
  for (KelM2TuvBody* tree : {original, body}) {
    int faces = 0, uses = 0;
    KelMMMEngineUtility::GetMObjectStatistics(tree, faces, uses);
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(uses, 24);
    EXPECT_TRUE(tree->CheckMObject());
  }
  // The rebuilt geometry: each face's plane, and both p-lines of each edge at each use.
  KelListPtrKelGeometry geometries;
  body->GetGevGeometry(geometries);
  // 6 + 48 = 54 entries for 30 objects: an edge met in two loops hands over its p-lines twice.
  EXPECT_EQ(geometries.Size(), 6 + 24 * 2);
  for (int i = 1; i <= geometries.Size(); ++i) EXPECT_EQ(geometries[i]->GetContainer(), replay.factory) << i;
}

TEST(KelMMMObjectTMP, HeadersWithoutTemporaryClassGiveNoObjectAndRebuiltIdsAreKept) {
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelMMMEngineTMP engine(factory, 0.001, 0.01, -1.0, nullptr);
    KelM2TuvGenericHeader header;
    header.SetKey(0);
    header.SetID(3);
    // The braces turn the enumerators into int, so that the list has one element type together
    // with the plain 40. The loop type is refused here because no father is given; below, with a
    // face, it is made.
    for (int type : {int{KelM2TuvTypeMLO}, int{KelM2TuvTypeMVX}, int{KelM2TuvTypeCEC}, 40}) {
      SCOPED_TRACE(type);
      header.SetType(type);
      EXPECT_EQ(KelMMMEngineUtility::KelCreateMMMObjectTMP(&engine, header, nullptr), nullptr);
    }
    header.SetType(KelM2TuvTypeMFA);
    header.SetID(5);
    header.SetKey(77);
    KelMMMObject* face = KelMMMEngineUtility::KelCreateMMMObjectTMP(&engine, header, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetType(), KelMMMFaceType);
    header.SetType(KelM2TuvTypeMSH);
    header.SetID(900);
    KelMMMObject* shell = KelMMMEngineUtility::KelCreateMMMObjectTMP(&engine, header, nullptr);
    ASSERT_NE(shell, nullptr);
    // A loop is made on its face.
    header.SetType(KelM2TuvTypeMLO);
    header.SetID(6);
    KelMMMObject* loop = KelMMMEngineUtility::KelCreateMMMObjectTMP(&engine, header, face);
    // The third argument is the father, and the loop's link to its face is set as it is made.
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(dynamic_cast<KelM2TuvLoop*>(loop->GetM2Tuv())->GetFatherFace(), face->GetM2Tuv());

    KelM2TuvEngine* implementation = engine.GetImplEngine();
    EXPECT_EQ(implementation->FindMObjectByID(5), face->GetM2Tuv());
    // A second face under the id is made, but the table keeps the first.
    header.SetType(KelM2TuvTypeMFA);
    header.SetID(5);
    // Making the object does not fail on an id already in use; it is just not put into the table
    // in place of the first.
    ASSERT_NE(KelMMMEngineUtility::KelCreateMMMObjectTMP(&engine, header, nullptr), nullptr);
    EXPECT_EQ(implementation->FindMObjectByID(5), face->GetM2Tuv());
    EXPECT_EQ(shell->GetM2Tuv()->GetM2TuvObjectId(), 900);
    // The shell keeps its id of 900 but is not in the table, so it cannot be found by id as the
    // face can.
    EXPECT_EQ(implementation->FindMObjectByID(900), nullptr);
    // The shared counter went up to the largest id rebuilt.
    KelMMMEdge later(&engine, 0);
    // The counter also follows ids of objects that are not stored: the shell's 900 was enough to
    // move it.
    EXPECT_GT(later.GetM2Tuv()->GetM2TuvObjectId(), 900);
  }
  factory->Release();
}

// A face with two loops that share one M edge without key, the edge with a p-curve, read back
// from its record: each temporary object goes once, whether the engine deletes them all, a
// loop goes first alone (taking the edge and its p-curve with it) or the engine is held by
// the host's virtual object.
TEST(KelMMMObjectTMP, AnEdgeWithoutKeySharedByTwoLoopsIsDeletedOnce) {
  // The original objects end with the block below, so each pass starts from the bytes alone.
  std::vector<unsigned char> bytes;
  {
    KelMMMEngine engine(nullptr, 0.001, 0.01);
    auto face = std::make_unique<KelMMMFace>(&engine, 1);
    auto first = std::make_unique<KelMMMLoop>(&engine, face.get(), 0);
    auto second = std::make_unique<KelMMMLoop>(&engine, face.get(), 0);
    auto edge = std::make_unique<KelMMMEdge>(&engine, 0);
    auto pcurve = std::make_unique<KelMMMPCurve>(&engine, 0);
    ASSERT_TRUE(edge->AddPCurve(pcurve.get(), 1));
    // One edge object in two loops, once in each direction. Its key is 0, so what joins the two
    // uses in the record is the object's id.
    ASSERT_TRUE(first->AddEdge(edge.get(), 1) && second->AddEdge(edge.get(), -1));
    ASSERT_TRUE(face->AddLoop(first.get()) && face->AddLoop(second.get()));
    KelGevStream out;
    face->GetM2Tuv()->Write(out);
    bytes = out.GetBytes();
  }
  enum Ending { EngineAlone, LoopFirst, HeldByTheHost };
  // Each pass reads a fresh tree. The first ending has no check of its own: a double deletion
  // would show when the engine is destroyed at the end of the pass.
  for (Ending ending : {EngineAlone, LoopFirst, HeldByTheHost}) {
    SCOPED_TRACE(ending);
    auto engine = std::make_unique<KelMMMEngineTMP>(nullptr, 0.001, 0.01, -1.0, nullptr);
    KelGevStream in(bytes);
    KelMMMObject* face = KelM2TuvMigrObject::Read(in, engine.get(), nullptr);
    ASSERT_NE(face, nullptr);
    face->GetM2Tuv()->Unstream(in, engine.get());
    const KelM2TuvObjects* loops = dynamic_cast<KelM2TuvFace*>(face->GetM2Tuv())->GetLoops();
    ASSERT_EQ(loops->Size(), 2);
    auto* first = At<KelM2TuvLoop>(loops, 1);
    auto* second = At<KelM2TuvLoop>(loops, 2);
    ASSERT_EQ(second->GetEdges()->Size(), 1);
    // Same pointer in both loops: the second loop, which has the edge by id, got the object that
    // was read with the first.
    EXPECT_EQ((*first->GetEdges())[1], (*second->GetEdges())[1]);
    if (ending == LoopFirst) {
      // Deleting the interface deletes the loop together with the shared edge. Both have to leave
      // the lists that still name them, the edge that of the second loop and the loop that of its
      // face, or the engine would later meet them again.
      delete first->GetInterface();
      EXPECT_EQ(second->GetEdges()->Size(), 0);
      EXPECT_EQ(loops->Size(), 1);
    }
    if (ending == HeldByTheHost) {
      // release gives the engine over to the holder, so the unique_ptr does not delete it as well.
      KelMMMEngineVirtual held(engine.release());
      EXPECT_TRUE(held.IsAKindOf("KelGevVirtual"));
    }
  }
}

TEST(KelMMMObjectTMP, AnEdgeWithoutOrientationsAConverterAndAClosedWireReadBackAsRecorded) {
  KelGeoFactory* factory = new KelGeoFactory();
  std::vector<unsigned char> edgeBytes, wireBytes;
  KelBasicCurve* line = factory->CreateLine({0, 0, 0}, {2, 0, 0});
  {
    KelMMMEngine engine(factory, 0.001, 0.01);
    KelM2TuvEngine* implementation = engine.GetImplEngine();
    KelM2TuvEdge edge(implementation, nullptr, 7);
    KelMMMPCurve* const noMPCurve = nullptr;
    KelM2TuvPCurve p1(implementation, noMPCurve, 8), p2(implementation, noMPCurve, 9);
    // Appending to the list directly goes round AddPCurve, which takes an orientation along with
    // the p-curve. The edge ends with two p-curves and no orientation table.
    edge.GetPCurves()->Append(&p1);
    edge.GetPCurves()->Append(&p2);
    edgeBytes = Record(factory, &edge);

    KelMMMCurveConverter converter(&engine, 11);
    converter.SetCurve(line);
    KelListPtrKelCurve curves;
    short orientation = 0;
    // Confirms that the converter has a curve to give before the wire is written.
    ASSERT_TRUE(converter.GetC2Curves(curves, orientation));
    KelMMMWire wire(&engine, 10);
    ASSERT_TRUE(wire.AddCurve(&converter, -1) && wire.SetClosureOn());
    wireBytes = Record(factory, wire.GetM2Tuv());
    converter.SetCurve(nullptr);
  }
  {
    Replayed edge(edgeBytes);
    ASSERT_EQ(edge.error, "");
    auto* read = edge.Top<KelM2TuvEdge>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPCurves()->Size(), 2);
    // The missing table comes back as an empty one; no orientations are made up for the two
    // p-curves.
    EXPECT_EQ(read->GetPCurvesOri().Size(), 0);
    EXPECT_EQ(At<KelM2TuvPCurve>(read->GetPCurves(), 2)->GetId(), 9u);

    Replayed wire(wireBytes);
    ASSERT_EQ(wire.error, "");
    auto* readWire = wire.Top<KelM2TuvWire>();
    ASSERT_NE(readWire, nullptr);
    EXPECT_TRUE(readWire->IsClosed());
    ASSERT_EQ(readWire->GetCurves()->Size(), 1);
    EXPECT_EQ((*readWire->GetOrientations())[1], -1);
    auto* curve = At<KelM2TuvCurve>(readWire->GetCurves(), 1);
    ASSERT_NE(curve, nullptr);
    // The converter comes back as a plain curve that keeps its key of 11: the record holds the
    // resulting geometry and not the conversion.
    EXPECT_EQ(dynamic_cast<KelM2TuvCurveConverter*>(curve), nullptr);
    EXPECT_EQ(curve->GetInterface()->GetType(), KelMMMCurveType);
    EXPECT_EQ(curve->GetId(), 11u);
    int count = 0;
    curve->GetNbCurves(count);
    ASSERT_EQ(count, 1);
    KelCurve* rebuilt = curve->GetKelCurve(1);
    EXPECT_EQ(rebuilt->GetContainer(), wire.factory);
    EXPECT_LT(rebuilt->EvalPoint(rebuilt->GetStartParam()).DistanceTo({0, 0, 0}), 1e-12);
    EXPECT_LT(rebuilt->EvalPoint(rebuilt->GetEndParam()).DistanceTo({2, 0, 0}), 1e-12);
    KelListPtrKelCurve c2;
    short orientation = 0;
    curve->MakeC2(c2, orientation);
    EXPECT_EQ(c2.Size(), 1);
    int edges = 0, faces = 0;
    KelMMMEngineUtility::GetMObjectStatistics(readWire, faces, edges);
    // For a wire the statistics count its curve as an edge, and there are no faces.
    EXPECT_EQ(edges, 1);
    EXPECT_EQ(faces, 0);
    EXPECT_TRUE(readWire->CheckMObject());
  }
  factory->Release();
}

namespace {

// The record with the 32-bit value of the n-th field of that label and value changed.
std::vector<unsigned char> WithLong(std::vector<unsigned char> bytes, const std::string& label, int old, int value,
                                    int n = 0) {
  // Counts the matches so far. The increment is reached after label and old value have matched,
  // because the conditions are tested from left to right, so n = 1 picks the second matching
  // field.
  int seen = 0;
  for (const Field& field : Fields(bytes)) {
    if (field.label != label || field.value != old || seen++ != n) continue;
    // The value is taken to be the last four bytes of the field, lowest byte first: 40 is written
    // as 28 00 00 00 in hexadecimal. Going through unsigned keeps the shift of a negative value
    // well defined.
    for (int i = 0; i < 4; ++i)
      bytes[field.end - 4 + static_cast<size_t>(i)] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i));
    return bytes;
  }
  // Without a match the bytes go back unchanged and the test is marked as failed, so a wrong label
  // cannot pass for a harmless change.
  ADD_FAILURE() << label << " " << old;
  return bytes;
}

}  // namespace

TEST(KelMMMObjectTMP, ACubeRecordCutAtAnyFieldEndsInAHostError) {
  Cube cube;
  const std::vector<unsigned char> bytes = Record(cube.factory, cube.Body());
  // Starts with a cut at 0, which is an empty record. The end of the last field is left out below,
  // as that would be the complete record.
  std::vector<size_t> cuts = {0};
  for (const Field& field : Fields(bytes))
    if (field.end < bytes.size()) cuts.push_back(field.end);
  // Guards the loop: with few fields, or none, it would pass without testing much.
  ASSERT_GT(cuts.size(), 500u);
  for (size_t cut : cuts) {
    // The cut falls between two fields, so what is read up to there is well formed and the missing
    // field has to be noticed.
    Replayed replay(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    EXPECT_NE(replay.error, "") << cut;
  }
}

// The cube with a second shell of its body that shares the bottom face, given by id.
TEST(KelMMMObjectTMP, CorruptedCubeRecordsEndInAHostErrorOrLeaveTheirChildOut) {
  Cube cube;
  KelMMMShell second(cube.model->engine.get(), 9);
  ASSERT_TRUE(second.AddFace(cube.model->faces[0].get(), -1));
  ASSERT_TRUE(cube.model->body->AddShell(&second));
  const std::vector<unsigned char> bytes = Record(cube.factory, cube.Body());
  // Ids come from a running counter, so they are asked for and not written down as numbers.
  const int firstFace = Cube::Impl<KelM2TuvFace>(cube.model->faces[0])->GetM2TuvObjectId();
  const int secondFace = Cube::Impl<KelM2TuvFace>(cube.model->faces[1])->GetM2TuvObjectId();
  // Each record differs from the good one in a single field. A type of no record and a repeated id
  // are bad values, a count of INT_MAX asks for more than the bytes left, and an edge's body in
  // place of a lump's fails as soon as the kinds of field differ.
  struct Case {
    const char* what;
    std::vector<unsigned char> record;
    std::string error;  // empty: read through
  } cases[] = {
      {"the lump's type code changed to one of no record", WithLong(bytes, "Object type", KelM2TuvTypeMLU, 40), KelGevStreamError::BadValue},
      {"a count at the top of the range", WithLong(bytes, "Number of faces", 6, INT_MAX), KelGevStreamError::Truncated},
      {"two faces under one id", WithLong(bytes, "Object ID", secondFace, firstFace), KelGevStreamError::BadValue},
      // A lump's body has no field in common with an edge's.
      {"an edge where the lump is", WithLong(bytes, "Object type", KelM2TuvTypeMLU, KelM2TuvTypeMED),
       KelGevStreamError::KindMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replayed replay(c.record);
    EXPECT_EQ(replay.error, c.error);
  }
  // The second shell's body, its faces given by id, reads as an edge's up to the edge's
  // vertices, which the shell's body, the last of the record, does not hold: the read ends
  // in a host error.
  Replayed edgeForShell(WithLong(bytes, "Object type", KelM2TuvTypeMSH, KelM2TuvTypeMED, 1));
  // Occurrence 1 of the shell type is the added shell; occurrence 0 is the cube's own, inside the
  // volume.
  EXPECT_EQ(edgeForShell.error, KelGevStreamError::Truncated);
}

// The same shell's body followed by the fields that close an edge without vertices reads as
// an edge's whole: the edge is read through and left out, and the rest of the tree stands.
TEST(KelMMMObjectTMP, AShellBodyReadAsAnEdgesIsLeftOut) {
  Cube cube;
  KelMMMShell second(cube.model->engine.get(), 9);
  ASSERT_TRUE(second.AddFace(cube.model->faces[0].get(), -1));
  ASSERT_TRUE(cube.model->body->AddShell(&second));
  // A shell's body and an edge's both hold a flag, a count, the orientations, a second flag and
  // count, then a mark and an id for each child. Their fields agree in kind up to there, and the
  // one face given by id is not a p-curve.
  std::vector<unsigned char> bytes = WithLong(Record(cube.factory, cube.Body()), "Object type", KelM2TuvTypeMSH, KelM2TuvTypeMED, 1);
  {
    KelGevStream closing;
    // An edge goes on after its p-curves with two sharpness values and its vertices. These are the
    // three fields that the shell's body lacks.
    closing.GetMathStreamImpl()->WriteShort("Sharpness 1", 0);
    closing.GetMathStreamImpl()->WriteShort("Sharpness 2", 0);
    closing.GetMathStreamImpl()->WriteBoolean("Null vertices", 1);
    const std::vector<unsigned char>& tail = closing.GetBytes();
    // After the shell's last face id, the last of the tree.
    size_t end = 0;
    // Later matches overwrite earlier ones, so this ends on the last face id. The tail goes in
    // right behind it, ahead of whatever closes the record.
    for (const Field& field : Fields(bytes))
      if (field.label == "Face ID") end = field.end;
    ASSERT_GT(end, 0u);
    bytes.insert(bytes.begin() + static_cast<long>(end), tail.begin(), tail.end());
  }
  Replayed edgeForShell(bytes);
  ASSERT_EQ(edgeForShell.error, "");
  KelM2TuvBody* body = edgeForShell.Top<KelM2TuvBody>();
  // The changed child is not kept among the shells. The figures below, 6 faces and 24 edge uses,
  // are those of the cube's lump alone.
  EXPECT_EQ(body->GetShells()->Size(), 0);
  int faces = 0, edges = 0;
  KelMMMEngineUtility::GetMObjectStatistics(body, faces, edges);
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(edges, 24);
  EXPECT_TRUE(body->CheckMObject());
}

// What the caller gave the edges and loops beyond their children comes back: an edge's
// sharpness, and a loop's couples of ranks of an edge used twice. Another loop and edge keep
// none.
TEST(KelMMMObjectTMP, SharpnessAndDuplicateCouplesComeBack) {
  Cube cube;
  // Set before Record is called, so that the values are part of the bytes.
  ASSERT_TRUE(cube.model->edges[0]->SetSharpness(2, -1));
  ASSERT_TRUE(cube.model->loops[0]->AddDupEdCouple(1, 3));
  ASSERT_TRUE(cube.model->loops[0]->AddDupEdCouple(2, 4));
  auto* originalEdge = Cube::Impl<KelM2TuvEdge>(cube.model->edges[0]);
  auto* originalLoop = Cube::Impl<KelM2TuvLoop>(cube.model->loops[0]);
  auto* otherLoop = Cube::Impl<KelM2TuvLoop>(cube.model->loops[1]);
  Replayed replay(Record(cube.factory, cube.Body()));
  ASSERT_EQ(replay.error, "");
  // The edge keeps its recorded id and is stored under it, so the original's id finds its
  // counterpart without a walk through the tree.
  auto* edge = dynamic_cast<KelM2TuvEdge*>(replay.Impl()->FindMObjectByID(originalEdge->GetM2TuvObjectId()));
  ASSERT_NE(edge, nullptr);
  short s1 = 0, s2 = 0;
  edge->GetSharpness(s1, s2);
  EXPECT_EQ(s1, 2);
  EXPECT_EQ(s2, -1);
  // The loops are found through their faces, which the engine stores by id.
  auto loopOf = [&](const KelM2TuvLoop* original) {
    auto* face = dynamic_cast<KelM2TuvFace*>(replay.Impl()->FindMObjectByID(original->GetFatherFace()->GetM2TuvObjectId()));
    return face ? At<KelM2TuvLoop>(face->GetLoops(), 1) : nullptr;
  };
  KelM2TuvLoop* loop = loopOf(originalLoop);
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(loop->GetDupEdCouples(), nullptr);
  // The couples (1, 3) and (2, 4) are compared as one flat list of values, order included.
  ExpectSameValues(*originalLoop->GetDupEdCouples(), *loop->GetDupEdCouples());
  EXPECT_TRUE(loop->GetFatherFace()->HasDupMED());
  KelM2TuvLoop* other = loopOf(otherLoop);
  ASSERT_NE(other, nullptr);
  // The untouched loop must come back without couples, so that those of one loop do not spill into
  // the next.
  EXPECT_EQ(other->hasDupMed(), 0);
}
