/*
 * Builds objects of a small solid model, writes them to memory streams and checks the bytes field
 * by field, then reads records back into objects. Shared objects carry a streamed mark: the first
 * Write puts an object whole and sets the mark, and later ones put its id until
 * ResetStreamBooleanFlag clears it. On the way back a header has to be taken first, by
 * UnstreamMObjectHeader or Read, before Unstream takes the body. Records with geometry sit inside
 * a factory section, so the factory is opened before them and closed after them with the same
 * section and version. Streams made by hand follow the writer's field order to bring in ids,
 * counts and types that a regular record does not hold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvRecordBench.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVertex.h"
#include "KelM2TuvWire.h"
#include "KelM2TuvCurve.h"
#include "KelMMMCurve.h"
#include "KelMMMPCurve.h"
#include "KelMMMShell.h"
#include "KelMMMSurface.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// Null pointers with a type, so that overload resolution sees a KelMMMPCurve* or a KelMMMSurface*
// where a bare nullptr would tell it nothing about the pointee.
KelMMMPCurve* const NoMPCurve = nullptr;
KelMMMSurface* const NoMSurface = nullptr;

}  // namespace

// The expected labels follow the nesting of the tree down its first branch: body, lump, volume,
// shell, first face and that face's surface, which is why the header is added six times.
TEST(KelM2TuvObjectRecord, TheCubeIsWrittenInTheOrderOfItsRecordsWithEverySharedObjectOnce) {
  Cube cube;
  ASSERT_TRUE(cube.model->built && cube.geometry->linked);
  const std::vector<Field> fields = Fields(Record(cube.factory, cube.Body()));
  const std::vector<std::string> header = {"Object ID", "Object type", "Object key"};
  // The factory section is field 0, so the body's header takes fields 1 to 3: the id, then the
  // type at 2 and the key at 3, as checked below.
  std::vector<std::string> expected = {"Factory section"};
  auto add = [&expected](std::vector<std::string> labels) { expected.insert(expected.end(), labels.begin(), labels.end()); };
  add(header);
  add({"Null lumps", "Null wires", "Null shells", "Number of lumps"});
  add(header);
  add({"Null volumes", "Number of volumes"});
  add(header);
  add({"Null shells", "Number of shells"});
  add(header);
  add({"Null orientFaces", "Number of FacesOrient"});
  // One orientation for each of the shell's six faces, all of them ahead of the first face.
  add(std::vector<std::string>(6, "facesOrient"));
  add({"Null faces", "Number of faces", "Face streamed"});
  add(header);
  add({"Null surface", "Face orientation", "Surface streamed"});
  add(header);
  add({"Null surfaces", "Surface nu", "Surface nv", "Surface orientation", "Number of definitions",
       "Factory resolution", "Geometry kind"});
  // Labels is asked for as many fields as are expected, so this compares the start of the record;
  // the counts below cover the rest of it.
  EXPECT_EQ(Labels(fields, 0, expected.size()), expected);
  EXPECT_EQ(fields[2].value, 1);   // the body's type code
  EXPECT_EQ(fields[3].value, static_cast<long long>(KelCubeModel::BodyKey));

  // Every edge whole at its first loop and by id at its second; each face, surface and
  // p-curve once, and its geometry defined once.
  EXPECT_EQ(Count(fields, "Face streamed", 0), 6);
  EXPECT_EQ(Count(fields, "Face streamed", 1), 0);
  EXPECT_EQ(Count(fields, "Surface streamed", 0), 6);
  // Six loops of four edges make 24 uses of 12 edges: 12 first meetings, written whole, and 12
  // returns, written by id.
  EXPECT_EQ(Count(fields, "Edge streamed", 0), 12);
  EXPECT_EQ(Count(fields, "Edge streamed", 1), 12);
  // An edge has one p-curve for each of its two faces, 12 * 2 = 24. They are part of the edge's
  // own body, which is written once, so none of them comes back by id.
  EXPECT_EQ(Count(fields, "PCurve streamed", 0), 24);
  EXPECT_EQ(Count(fields, "PCurve streamed", 1), 0);
  EXPECT_EQ(Count(fields, "Geometry kind", KelPlaneTypeCode), 6);
  EXPECT_EQ(Count(fields, "Geometry kind", KelPLineTypeCode), 24);
  EXPECT_EQ(Count(fields, "List of pCurves tag", 1), 24);
  EXPECT_EQ(Count(fields, "Null pCurvesOrient", 0), 12);
  // The marks outlive the record: they are still set after Record has returned, which is why the
  // next record needs the reset below.
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    EXPECT_TRUE(Cube::Impl<KelM2TuvFace>(cube.model->faces[f])->IsStreamed()) << f;
    EXPECT_TRUE(Cube::Impl<KelM2TuvSurface>(cube.geometry->surfaces[f])->IsStreamed()) << f;
  }

  // A second record on the same engine, once the marks are cleared, holds its objects whole.
  cube.Body()->ResetStreamBooleanFlag();
  // The reset was called on the body, and an edge and a p-curve several levels down have lost
  // their marks, so it goes through the whole branch.
  EXPECT_FALSE(Cube::Impl<KelM2TuvEdge>(cube.model->edges[0])->IsStreamed());
  EXPECT_FALSE(Cube::Impl<KelM2TuvPCurve>(cube.geometry->pcurves[0][0])->IsStreamed());
  const std::vector<Field> again = Fields(Record(cube.factory, cube.Body()));
  EXPECT_EQ(Count(again, "Edge streamed", 0), 12);
  EXPECT_EQ(Count(again, "Face streamed", 0), 6);
  // An object given by id takes fewer fields than a whole one, so a mark left behind would make
  // the second record shorter.
  EXPECT_EQ(again.size(), fields.size());
}

TEST(KelM2TuvObjectRecord, AFaceOfTwoShellsIsWholeInTheFirstAndByIdInTheSecondUntilTheMarksAreCleared) {
  Cube cube;
  // This shell is added to the body itself and not to a lump, so its fields come after those of
  // the cube's own shell.
  KelMMMShell second(cube.model->engine.get(), 9);
  // The face object is shared, not copied. Its orientation belongs to the shell that uses it, here
  // -1 beside the value held by the cube's shell.
  ASSERT_TRUE(second.AddFace(cube.model->faces[0].get(), -1));
  ASSERT_TRUE(cube.model->body->AddShell(&second));
  KelM2TuvFace* shared = Cube::Impl<KelM2TuvFace>(cube.model->faces[0]);

  // The index is tested before it is decremented, so field 0 is visited too and the unsigned index
  // ends the loop properly. Without a match the size is returned, which the assertion on at + 1
  // turns into a failure.
  auto secondShellFace = [](const std::vector<Field>& fields) {
    // The last "Face streamed" of the body is the second shell's.
    for (size_t i = fields.size(); i-- > 0;)
      if (fields[i].label == "Face streamed") return i;
    return fields.size();
  };
  std::vector<Field> fields = Fields(Record(cube.factory, cube.Body()));
  size_t at = secondShellFace(fields);
  // The field after the match is read as well, so at + 1 has to be inside the list.
  ASSERT_LT(at + 1, fields.size());
  EXPECT_EQ(fields[at].value, 1);
  EXPECT_EQ(fields[at + 1].label, "Face ID");
  EXPECT_EQ(fields[at + 1].value, shared->GetM2TuvObjectId());
  // The second shell's orientation table holds its own orientation.
  EXPECT_EQ(Count(fields, "facesOrient", -1), 1);

  cube.Body()->ResetStreamBooleanFlag();
  // The record now starts at the second shell. With the marks cleared, the face given by id before
  // is written whole, so this record does not depend on the cube's shell being written.
  fields = Fields(Record(cube.factory, dynamic_cast<KelM2TuvShell*>(second.GetM2Tuv())));
  EXPECT_EQ(Count(fields, "Face streamed", 0), 1);
}

TEST(KelM2TuvObjectRecord, AWriteThatFailsHalfWayLeavesNoRecordAndNoMark) {
  // Held by pointer so that the test can end the cube before it gives back its own reference to
  // the p-line.
  auto cube = std::make_unique<Cube>();
  // The top face's first p-line leaves the factory: the top face cannot be written, after
  // the bottom face, its edges and their p-curves were.
  KelPLine* lost = cube->geometry->plines[1][0];
  // Taken before Remove, so the p-line stays alive for the cube's tables, which still point to it
  // after it has left the factory.
  lost->AddRef();
  cube->factory->Remove(lost);
  KelGevStream stream;
  int section = 0, version = 0;
  stream.OpenFactoryForWrite(cube->factory, section, version);
  // The section's opening is already in the stream. The failing Write has to bring the stream back
  // to this length, not to zero.
  const size_t opened = stream.GetBytes().size();
  // The write runs inside GevTkCompatCtx, which hands back the error raised by it; a null result
  // would mean that the write went through.
  KelError* error = GevTkCompatCtx([&] { cube->Body()->Write(stream); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_EQ(stream.GetBytes().size(), opened);
  EXPECT_FALSE(Cube::Impl<KelM2TuvFace>(cube->model->faces[0])->IsStreamed());
  // These edges were complete when the failure came. A mark left on one of them would make a later
  // record refer by id to an object whose fields were thrown away.
  for (int e = 0; e < 4; ++e) EXPECT_FALSE(Cube::Impl<KelM2TuvEdge>(cube->model->edges[e])->IsStreamed()) << e;
  EXPECT_FALSE(Cube::Impl<KelM2TuvPCurve>(cube->geometry->pcurves[0][0])->IsStreamed());
  // The bottom face alone is written whole again, its geometry defined again.
  Cube::Impl<KelM2TuvFace>(cube->model->faces[0])->Write(stream);
  // The section opened before the failure is closed here, so the stream stayed usable and its
  // factory bookkeeping went back along with the bytes.
  stream.CloseFactoryForWrite(section, version);
  const std::vector<Field> fields = Fields(stream.GetBytes());
  EXPECT_EQ(Count(fields, "Edge streamed", 0), 4);
  // The bottom plane and the planes of the four side faces make 1 + 4 = 5. The side planes come in
  // through the p-lines of the shared edges; the top plane shares no edge with the bottom face and
  // is missing.
  EXPECT_EQ(Count(fields, "Geometry kind", KelPlaneTypeCode), 5);  // its own and its edges' other faces'
  // The order matters: the cube still points to the p-line, so the test's reference is released
  // after the cube has gone.
  cube.reset();
  lost->Release();
}

TEST(KelM2TuvObjectRecord, AnEdgeWithoutOrientationsAndObjectsWithoutBodyWriteNoMoreThanTheyHold) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 7);
  KelM2TuvVertex vertex(&engine, nullptr, 8);
  KelM2TuvEdgeCurve edgeCurve(&engine, nullptr, 9);
  // No factory is opened, as these objects hold no geometry. The trailing "After" value marks the
  // place where the record must end: one field too many or too few in a reader would miss it.
  auto write = [](KelM2TuvMigrObject& object) {
    KelGevStream stream;
    object.Write(stream);
    stream.GetMathStreamImpl()->WriteLong("After", 5);
    return stream.GetBytes();
  };
  const std::vector<Field> edgeFields = Fields(write(edge));
  EXPECT_EQ(Labels(edgeFields, 0, 6), (std::vector<std::string>{"Object ID", "Object type", "Object key",
                                                                 "Null pCurvesOrient", "Null pCurves",
                                                                 "Number of pCurves"}));
  // The orientation table is flagged as null and is followed at once by the p-curve list, with no
  // count between them. That list is present but empty, hence the count of 0. Without a factory
  // section the header starts at field 0.
  EXPECT_EQ(edgeFields[3].value, 1);
  EXPECT_EQ(edgeFields[5].value, 0);
  // The casts give the braced list one element type; pointers to two different classes would not
  // deduce one.
  for (KelM2TuvMigrObject* object : {static_cast<KelM2TuvMigrObject*>(&vertex), static_cast<KelM2TuvMigrObject*>(&edgeCurve)}) {
    SCOPED_TRACE(object->GetM2TuvObjectTp());
    const std::vector<unsigned char> bytes = write(*object);
    EXPECT_EQ(Labels(Fields(bytes), 0, 10), (std::vector<std::string>{"Object ID", "Object type", "Object key", "After"}));
    // Read back, the record answers no object and leaves the stream past it.
    KelGevStream in(bytes);
    // The engine may be null here because no object is built for these two types: Read takes the
    // header, which is their whole record, and answers null.
    EXPECT_EQ(KelM2TuvMigrObject::Read(in, nullptr, nullptr), nullptr);
    int after = 0;
    in.GetMathStreamImpl()->ReadLong("After", after);
    EXPECT_EQ(after, 5);
  }
}

TEST(KelM2TuvObjectRecord, HeadersReadBackAndIdsThatCannotBeGivenBackAreRefused) {
  KelM2TuvEngine engine;
  // The key needs more than 32 bits. Cut down to 32 it would come back as 0x34567890.
  KelM2TuvEdge edge(&engine, nullptr, 0x1234567890ull);
  KelGevStream out;
  // The qualified calls pick each class's own header form past virtual dispatch. Both go into one
  // stream and must be read back in the same order; the key is checked on the second form.
  edge.KelM2TuvObject::Stream(out);
  edge.KelM2TuvMigrObject::Stream(out);
  KelGevStream in(out.GetBytes());
  KelM2TuvGenericHeader plain, migration;
  KelM2TuvObject::UnstreamMObjectHeader(in, plain);
  KelM2TuvMigrObject::UnstreamMObjectHeader(in, migration);
  EXPECT_EQ(plain.GetID(), edge.GetM2TuvObjectId());
  EXPECT_EQ(plain.GetType(), KelM2TuvTypeMED);
  EXPECT_EQ(migration.GetID(), edge.GetM2TuvObjectId());
  EXPECT_EQ(migration.GetType(), KelM2TuvTypeMED);
  EXPECT_EQ(migration.GetKey(), 0x1234567890ull);

  // Negative ids are refused. INT_MAX is refused as well: the id counter continues above a
  // recorded id, and no int lies above that one.
  for (int id : {-1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(id);
    KelGevStream bad;
    bad.GetMathStreamImpl()->WriteLong("Object ID", id);
    // Type and key are the same in the three cases, so the id alone decides the result.
    bad.GetMathStreamImpl()->WriteLong("Object type", 5);
    bad.GetMathStreamImpl()->WriteULONG64("Object key", 1);
    KelGevStream read(bad.GetBytes());
    KelM2TuvGenericHeader header;
    EXPECT_EQ(StreamErrorKey([&] { KelM2TuvMigrObject::UnstreamMObjectHeader(read, header); }), KelGevStreamError::BadValue);
  }
}

TEST(KelM2TuvObjectRecord, ObjectsStoredByIdAreFoundUntilTheyGoAndAnIdRecordedTwiceIsRefused) {
  KelMMMEngine mengine(nullptr, 1e-3, 1e-2);
  KelM2TuvEngine* engine = mengine.GetImplEngine();
  ASSERT_NE(engine, nullptr);
  auto face = std::make_unique<KelM2TuvFace>(engine, nullptr, 0);
  // SetID replaces the id given by the constructor. It comes before StoreMObject so that the table
  // files the face under 900.
  face->SetID(900);
  engine->StoreMObject(face.get());
  EXPECT_EQ(engine->FindMObjectByID(900), face.get());
  EXPECT_EQ(engine->FindMObjectByID(901), nullptr);
  // Ids given afterwards come above the recorded one.
  KelM2TuvEdge later(engine, nullptr, 0);
  // Recording 900 moved the counter, so an object made later cannot take an id that a record
  // already uses.
  EXPECT_GT(later.GetM2TuvObjectId(), 900);

  // A second face under the id is not a record that the writer writes.
  KelGevStream out;
  out.GetMathStreamImpl()->WriteLong("Object ID", 900);
  out.GetMathStreamImpl()->WriteLong("Object type", KelM2TuvTypeMFA);
  out.GetMathStreamImpl()->WriteULONG64("Object key", 0);
  KelGevStream in(out.GetBytes());
  // The header alone is enough for the refusal: its id is taken by the stored face, and no face
  // body follows in the stream.
  EXPECT_EQ(StreamErrorKey([&] { KelM2TuvMigrObject::Read(in, &mengine, nullptr); }), KelGevStreamError::BadValue);

  // The face leaves the table as it is destroyed, so a lookup by its id gives null and not a
  // dangling pointer.
  face.reset();
  EXPECT_EQ(engine->FindMObjectByID(900), nullptr);
}

TEST(KelM2TuvObjectRecord, AnEdgeReadsItsPCurvesById) {
  KelMMMEngine mengine(nullptr, 1e-3, 1e-2);
  KelM2TuvEngine* engine = mengine.GetImplEngine();
  // Children given by id are looked up in the engine's table, so these objects are stored there
  // before the edge is read.
  KelM2TuvPCurve first(engine, NoMPCurve, 0), second(engine, NoMPCurve, 0);
  KelM2TuvEdge stranger(engine, nullptr, 0);
  for (KelM2TuvMigrObject* object : {static_cast<KelM2TuvMigrObject*>(&first), static_cast<KelM2TuvMigrObject*>(&second),
                                     static_cast<KelM2TuvMigrObject*>(&stranger)})
    engine->StoreMObject(object);
  // One orientation for three p-curves given by id, the third of which is an edge.
  KelGevStream out;
  KelMathStreamImpl* m = out.GetMathStreamImpl();
  m->WriteBoolean("Null pCurvesOrient", 0);
  m->WriteLong("Number of pCurvesOrient", 1);
  m->WriteLong("pCurvesOrient", -1);
  m->WriteBoolean("Null pCurves", 0);
  m->WriteLong("Number of pCurves", 4);
  // The ids lead to a p-curve, a second p-curve, an object of the wrong type and no object at all.
  // Two of the four entries are kept, and the other two are passed over without ending the read.
  for (int id : {first.GetM2TuvObjectId(), second.GetM2TuvObjectId(), stranger.GetM2TuvObjectId(), 12345}) {
    m->WriteBoolean("PCurve streamed", 1);
    m->WriteLong("PCurve ID", id);
  }
  // The fields after the children have to be present: the edge is read to its end even when some
  // of its children are left out.
  m->WriteShort("Sharpness 1", 0);
  m->WriteShort("Sharpness 2", 0);
  m->WriteBoolean("Null vertices", 1);
  m->WriteLong("After", 5);
  KelM2TuvEdge edge(engine, nullptr, 0);
  KelGevStream in(out.GetBytes());
  {
    // The children left out are told at the replay trace level.
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 300;
    edge.Unstream(in, &mengine);
    const std::string prefix = "\tKelM2TuvEdge::Unstream ERROR Unexpected unstream behaviour : ";
    EXPECT_NE(capture.err.find(prefix + "Wrong type of MObject found (PCurve)\n"), std::string::npos) << capture.err;
    EXPECT_NE(capture.err.find(prefix + "PCurve not found\n"), std::string::npos) << capture.err;
    // A match at position 0 means that the opening trace comes ahead of all other output.
    EXPECT_EQ(capture.out.find("M2Tuv_GevReplay::Unstream (Edge)\n"), 0u) << capture.out;
    EXPECT_NE(capture.out.find("M2Tuv_GevReplay::Unstream (Edge) END\n"), std::string::npos) << capture.out;
  }
  int after = 0;
  in.GetMathStreamImpl()->ReadLong("After", after);
  EXPECT_EQ(after, 5);
  ASSERT_EQ(edge.GetPCurves()->Size(), 2);
  // Kel lists count from 1, so the two p-curves that were kept sit at 1 and 2.
  EXPECT_EQ((*edge.GetPCurves())[1], &first);
  EXPECT_EQ((*edge.GetPCurves())[2], &second);
  EXPECT_EQ(edge.GetPCurvesOri().Size(), 1);
  // The table holds a single orientation. The first p-curve takes -1 from it, and the second, for
  // which there is no entry, stays at 0.
  EXPECT_EQ(first.GetOrientationInMED(), -1);
  EXPECT_EQ(second.GetOrientationInMED(), 0);

  // A count beyond what the stream holds is refused before anything is read.
  KelGevStream big;
  big.GetMathStreamImpl()->WriteBoolean("Null pCurvesOrient", 0);
  big.GetMathStreamImpl()->WriteLong("Number of pCurvesOrient", INT_MAX);
  KelGevStream bigIn(big.GetBytes());
  EXPECT_EQ(StreamErrorKey([&] { edge.Unstream(bigIn, &mengine); }), KelGevStreamError::Truncated);
}

TEST(KelM2TuvObjectRecord, GeometryRecordsReadBackInAnotherFactory) {
  Cube cube;
  KelM2TuvSurface* surface = Cube::Impl<KelM2TuvSurface>(cube.geometry->surfaces[2]);
  KelM2TuvPCurve* pcurve = Cube::Impl<KelM2TuvPCurve>(cube.geometry->pcurves[2][1]);
  KelGevStream out;
  int section = 0, version = 0;
  out.OpenFactoryForWrite(cube.factory, section, version);
  // The surface goes first and defines its plane. The p-line lies on the same plane and refers to
  // it, which is why the new factory ends with two objects and not three.
  surface->Write(out);
  pcurve->Write(out);
  out.CloseFactoryForWrite(section, version);

  // The factory is reference counted and released after the inner block, once the engine and the
  // objects that use it are gone.
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelMMMEngine mengine(factory, 1e-3, 1e-2);
    KelM2TuvSurface readSurface(mengine.GetImplEngine(), NoMSurface, 0);
    KelM2TuvPCurve readPCurve(mengine.GetImplEngine(), NoMPCurve, 0);
    KelGevStream in(out.GetBytes());
    in.OpenFactoryForRead(factory, section, version);
    // The target objects are made by the test itself, so the header is taken separately and
    // Unstream gets the stream at the body.
    KelM2TuvGenericHeader header;
    KelM2TuvMigrObject::UnstreamMObjectHeader(in, header);
    EXPECT_EQ(header.GetType(), KelM2TuvTypeMSU);
    readSurface.Unstream(in, &mengine);
    KelM2TuvMigrObject::UnstreamMObjectHeader(in, header);
    EXPECT_EQ(header.GetType(), KelM2TuvTypeMPC);
    readPCurve.Unstream(in, &mengine);
    in.CloseFactoryForRead(section, version);
    EXPECT_EQ(readSurface.GetNu(), 1);
    EXPECT_EQ(readSurface.GetNv(), 1);
    EXPECT_EQ(readSurface.GetOrientation(), surface->GetOrientation());
    KelListPtrKelPCurve pieces;
    KelRawCollint orientations;
    ASSERT_EQ(readPCurve.GetTuvPCurves(pieces, orientations), 1);
    auto pline = dynamic_cast<KelPLine*>(pieces[1]);
    ASSERT_NE(pline, nullptr);
    // The p-line belongs to the new factory: it was rebuilt from the record, not reached through a
    // pointer into the cube.
    EXPECT_EQ(pline->GetContainer(), factory);
    // The p-line of the front face's second edge, from corner 1 up to corner 5.
    const KelMathPoint start = pline->EvalPoint(pline->GetStartParam());
    const KelMathPoint end = pline->EvalPoint(pline->GetEndParam());
    // The distance is squared, so 1e-24 stands for a tolerance of 1e-12.
    EXPECT_LT(start.SquareDistanceTo(KelCubeModel::Corner(1)), 1e-24);
    EXPECT_LT(end.SquareDistanceTo(KelCubeModel::Corner(5)), 1e-24);
    EXPECT_EQ(factory->GetObjectCount(), 2);  // the p-line and the plane, defined once
  }
  factory->Release();
}

TEST(KelM2TuvObjectRecord, ASurfaceRecordWhoseGridDoesNotFitItsListIsRefused) {
  // In the first case 0 * 3 gives no pieces and no list is written. The second needs 2 * 1 = 2
  // pieces from a list of one. 65536 * 65536 is 2 to the 32nd, which is 0 in 32 bits. And -1 * -1
  // is 1, which matches the list's size, so the signs need a check of their own.
  struct Case {
    const char* what;
    int nu, nv, pieces;
    // An empty key means that the read must go through without an error.
    const char* key;
  } cases[] = {
      {"no grid: no list to read", 0, 3, -1, ""},
      {"more pieces than the list", 2, 1, 1, KelGevStreamError::BadValue},
      {"a grid that overflows", 65536, 65536, 1, KelGevStreamError::BadValue},
      {"a negative size", -1, -1, 1, KelGevStreamError::BadValue},
  };
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelGevStream out;
    int section = 0, version = 0;
    out.OpenFactoryForWrite(factory, section, version);
    KelMathStreamImpl* m = out.GetMathStreamImpl();
    m->WriteBoolean("Null surfaces", 0);
    m->WriteLong("Surface nu", c.nu);
    m->WriteLong("Surface nv", c.nv);
    m->WriteShort("Surface orientation", 1);
    // A piece count of -1 leaves the list field out altogether, which is not the same as writing
    // an empty list.
    if (c.pieces >= 0) {
      KelListPtrKelSurface list;
      for (int i = 0; i < c.pieces; ++i) list.Append(plane);
      out.WriteListOfLinkedObjects("List of surfaces tag", list);
    }
    m->WriteLong("After", 5);
    out.CloseFactoryForWrite(section, version);
    KelM2TuvSurface surface(nullptr, NoMSurface, 0);
    KelGevStream in(out.GetBytes());
    in.OpenFactoryForRead(factory, section, version);
    // "After" is read inside the lambda, so a record that is accepted also proves where its reader
    // stopped. When Unstream raises an error these lines are not reached.
    EXPECT_EQ(StreamErrorKey([&] {
                surface.Unstream(in, nullptr);
                int after = 0;
                in.GetMathStreamImpl()->ReadLong("After", after);
                EXPECT_EQ(after, 5);
              }),
              c.key);
    in.CloseFactoryForRead(section, version);
  }
  factory->Release();
}

TEST(KelM2TuvObjectRecord, AClosedWireWritesItsClosureAfterItsCurvesAndReadsItBack) {
  KelMMMEngine mengine(nullptr, 1e-3, 1e-2);
  KelM2TuvEngine* engine = mengine.GetImplEngine();
  KelMMMCurve* const noMCurve = nullptr;
  // The curves are owned here and the wire refers to them. The wire is declared later and so is
  // destroyed before them.
  std::vector<std::unique_ptr<KelM2TuvCurve>> segments;
  KelM2TuvWire wire(engine, nullptr, 50);
  for (int i = 0; i < 3; ++i) {
    segments.push_back(std::make_unique<KelM2TuvCurve>(engine, noMCurve, 51 + i));
    engine->StoreMObject(segments.back().get());
    // The middle curve alone is reversed, so a shifted orientation table would show in the
    // comparisons.
    wire.AddCurve(segments.back().get(), i == 1 ? -1 : 1);
  }
  wire.SetClosureOn();
  KelGevStream out;
  wire.Write(out);
  std::vector<Field> fields = Fields(out.GetBytes());
  std::vector<std::string> expected = {"Object ID", "Object type", "Object key", "Null curvesOrient",
                                       "Number of curvesOrient", "curvesOrient", "curvesOrient", "curvesOrient",
                                       "Null curves", "Number of curves"};
  for (int i = 0; i < 3; ++i)
    expected.insert(expected.end(), {"Curve streamed", "Object ID", "Object type", "Object key", "Null curves"});
  expected.push_back("Wire closed");
  // The limit of 100 is beyond the end: the record has 10 + 3 * 5 + 1 = 26 labels, so this
  // compares the whole of it, with the closure as its last field.
  EXPECT_EQ(Labels(fields, 0, 100), expected);
  EXPECT_EQ(fields.back().value, 1);
  EXPECT_EQ(fields[1].value, KelM2TuvTypeWIR);

  // Written again before the marks are cleared, the curves go by id; read back they are
  // the same curves, orientations and closure.
  KelGevStream byId;
  wire.Write(byId);
  EXPECT_EQ(Count(Fields(byId.GetBytes()), "Curve streamed", 1), 3);
  // The bytes of the second record already exist, so clearing the marks here does not change how
  // it reads.
  wire.ResetStreamBooleanFlag();
  for (const auto& segment : segments) EXPECT_FALSE(segment->IsStreamed());
  KelGevStream in(byId.GetBytes());
  KelM2TuvGenericHeader header;
  // This moves the stream past the header. The wire made below keeps the key given to it, and
  // Unstream fills in what the body holds.
  KelM2TuvMigrObject::UnstreamMObjectHeader(in, header);
  KelM2TuvWire read(engine, nullptr, 60);
  read.Unstream(in, &mengine);
  EXPECT_TRUE(read.IsClosed());
  ASSERT_EQ(read.GetCurves()->Size(), 3);
  for (int i = 1; i <= 3; ++i) {
    // The curves are the stored objects themselves, found by id. List index i stands for element i
    // - 1 of the vector.
    EXPECT_EQ((*read.GetCurves())[i], segments[static_cast<size_t>(i - 1)].get());
    EXPECT_EQ((*read.GetOrientations())[i], i == 2 ? -1 : 1);
  }
}

TEST(KelM2TuvObjectRecord, ChildRecordsOutOfTheOrderOfTheTypesOrOfNoKnownTypeEndTheRead) {
  struct Case {
    const char* what;
    int type;
    const char* key;  // "" when the child is skipped and the read goes on
  } cases[] = {
      {"a body inside a body", KelM2TuvTypeMBO, KelGevStreamError::BadValue},
      {"a type of no record", 77, KelGevStreamError::BadValue},
      {"a negative type", -4, KelGevStreamError::BadValue},
      {"a vertex, whose record is its header", KelM2TuvTypeMVX, ""},
      {"an edge curve, whose record is its header", KelM2TuvTypeCEC, ""},
  };
  KelMMMEngine mengine(nullptr, 1e-3, 1e-2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelGevStream out;
    KelMathStreamImpl* m = out.GetMathStreamImpl();
    // The lump list is present, and the wires and shells are flagged as null. The one announced
    // child follows as a bare header, of which the type is the field that varies.
    m->WriteBoolean("Null lumps", 0);
    m->WriteBoolean("Null wires", 1);
    m->WriteBoolean("Null shells", 1);
    m->WriteLong("Number of lumps", 1);
    m->WriteLong("Object ID", 3);
    m->WriteLong("Object type", c.type);
    m->WriteULONG64("Object key", 0);
    // For a vertex or an edge curve the header is the whole record, so the value after it is the
    // next thing to be read. The refused types do not get this far.
    m->WriteLong("After", 5);
    KelM2TuvBody body(mengine.GetImplEngine(), nullptr, 0);
    KelGevStream in(out.GetBytes());
    EXPECT_EQ(StreamErrorKey([&] {
                body.Unstream(in, &mengine);
                int after = 0;
                in.GetMathStreamImpl()->ReadLong("After", after);
                EXPECT_EQ(after, 5);
              }),
              c.key);
    // Holds for a refused child and for a skipped one: in neither case does the body gain a lump.
    EXPECT_EQ(body.GetLumps()->Size(), 0);
  }
}
