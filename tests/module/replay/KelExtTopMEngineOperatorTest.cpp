/*
 * Records the input and output of an engine operator working on a unit cube, and checks that the
 * bytes hold the right fields and load back into an equal engine. InputOf and OutputOf produce the
 * bytes, InputReader and OutputReader walk them field by field, and Loaded hands them to the
 * loader and keeps the engine it makes. Fields must be read in the order they were written, and
 * the loader needs a replay set on its stream. An object is marked once it is written, so that a
 * later mention is an id alone, and the marks are cleared after the write. Tests that depend on a
 * switch run themselves again with it set.
 */
#include "KelExtTopMEngineOperator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelGMErrorInfo.h"
#include "KelGevOutput.h"
#include "KelGevReplayRecord.h"
#include "KelGevStream.h"
#include "KelIGevStreamFactory.h"
#include "KelM2TuvChildRun.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvStreamFactory.h"
#include "KelMathDebug.h"
#include "KelTopCheckJournal.h"
#include "KelTopData.h"
#include "KelTopOperator.h"

namespace {

// Holds one reference to a new factory and gives it up with Release. As the first member of Cube
// it is destroyed last, after the model and the geometry built on it.
struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The unit cube with its geometry on the module's engine.
struct Cube {
  Factory factory;
  KelCubeModel model{factory.factory};
  KelCubeGeometry geometry{model, factory.factory};

  KelM2TuvEngine* Engine() const { return model.engine->GetImplEngine(); }
  // The operator is the extension of the engine's implementation. The cast gives null if the
  // extension is missing or of another type.
  KelExtTopMEngineOperator* Operator() const {
    return dynamic_cast<KelExtTopMEngineOperator*>(Engine()->GetExtension());
  }
};

// Reads a written input up to the engine's settings: the check level, the host's part, and
// the opening of the engine's section, on a factory of the reader's replay.
struct InputReader {
  // Members are initialized in this order: impl refers into stream, and the constructor hands
  // replay to impl, so both have to exist before it runs.
  KelGevStream stream;
  std::unique_ptr<KelM2TuvStreamFactory> replay{KelM2TuvStreamFactory::Create()};
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  int section = 0, version = 0;
  short check = -1;

  explicit InputReader(const std::vector<unsigned char>& bytes) : stream(bytes) {
    impl.SetReplay(replay.get());
    impl.ReadShort("Gev Check", check);
    // Starts null and is filled in by LoadInOutput; OpenFactoryForRead then opens the engine's
    // section on it. The stream is left at the first field of that section, iVersion.
    KelGeoFactory* factory = nullptr;
    KelTopData topData;
    int freezeMode = 0;
    KelListPtrKelGeometry inputs;
    KelTopOperator::LoadInOutput(stream, factory, topData, freezeMode, inputs);
    stream.OpenFactoryForRead(factory, section, version);
  }
  // GetLastReadLabel gives the label stored in the stream, not the one passed in, so this reader
  // and the two below notice a field read out of place.
  bool Bool(const char* label) {
    unsigned char value = 2;
    impl.ReadBoolean(label, value);
    EXPECT_EQ(impl.GetLastReadLabel(), label);
    return value != 0;
  }
  int Long(const char* label) {
    int value = -1;
    impl.ReadLong(label, value);
    EXPECT_EQ(impl.GetLastReadLabel(), label);
    return value;
  }
  double Double(const char* label) {
    double value = -1;
    impl.ReadDouble(label, value);
    EXPECT_EQ(impl.GetLastReadLabel(), label);
    return value;
  }
  // iVersion to the count of modes.
  void Settings() {
    // The two tolerances are checked here by value. Segmentation, gap, deformation and exotic
    // management are read for their labels and to move on; their values are compared elsewhere, on
    // a loaded engine.
    short layout = 0;
    impl.ReadShort("iVersion", layout);
    EXPECT_EQ(layout, 1);
    EXPECT_FALSE(Bool("Null engine"));
    EXPECT_DOUBLE_EQ(Double("Confusion"), 1e-2);
    EXPECT_DOUBLE_EQ(Double("Tolerance"), 1e-3);
    Bool("Segmentation");
    Double("MaxGapRemoval");
    Double("Deformation");
    Bool("ExoticTopologyManagement");
  }
};

// Reads a written output up to the count of unsuccessful objects.
struct OutputReader {
  KelGevStream stream;
  Factory factory;
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  int section = 0, version = 0;
  int count = -1;

  explicit OutputReader(const std::vector<unsigned char>& bytes) : stream(bytes) {
    unsigned char hasBody = 0;
    impl.ReadBoolean("HasResultBody", hasBody);
    // A result body puts seven long values in front of the factory section. They are skipped, as
    // the tests need what follows.
    for (int i = 0; hasBody && i < 7; ++i) {
      int value = 0;
      impl.ReadLong("", value);
    }
    stream.OpenFactoryForRead(factory.factory, section, version);
    // The count is asked for under one label and stored under another, and the read still
    // succeeds. The check below fixes the stored label.
    impl.ReadLong("Size UnsuccessfullObjects", count);
    EXPECT_EQ(impl.GetLastReadLabel(), "Null UnsuccessfullObjects");
  }
};

// Writes to a fresh stream at each call, so two inputs of an unchanged operator can be compared
// byte for byte.
std::vector<unsigned char> InputOf(KelExtTopMEngineOperator& op) {
  KelGevStream stream;
  op.WriteInputExt(stream);
  return stream.GetBytes();
}

// No transfer has to run first: the tests put unsuccessful objects on the engine by hand and write
// the output from there.
std::vector<unsigned char> OutputOf(KelExtTopMEngineOperator& op) {
  KelGevStream stream;
  op.WriteTopOutputExt(stream);
  return stream.GetBytes();
}

// The engine loaded from an input, as a replay holds it: the operator is deleted first, then
// the replay's object with its tools, among which the temporary M engine that owns it.
struct Loaded {
  std::unique_ptr<KelM2TuvStreamFactory> replay{KelM2TuvStreamFactory::Create()};
  KelGeoOperator* op = nullptr;

  // The replay has to be on the stream before the loader is called, because it becomes the owner
  // of what the loader makes.
  explicit Loaded(const std::vector<unsigned char>& input) {
    KelGevStream stream(input);
    stream.GetMathStreamImpl()->SetReplay(replay.get());
    op = KelLoadKelM2TuvEngineOperator(stream);
  }
  // A destructor's body runs before its members are destroyed, so the engine is deleted while the
  // replay still lives. A null op, as an input without engine gives, is harmless to delete.
  ~Loaded() { delete op; }
  KelM2TuvEngine* Engine() const { return dynamic_cast<KelM2TuvEngine*>(op); }
  // Requires a loaded op, which it dereferences, while Engine gives null for a null op.
  KelExtTopMEngineOperator* Operator() const {
    return dynamic_cast<KelExtTopMEngineOperator*>(op->GetExtension());
  }
};

// The list counts from 1. Copying the texts into strings lets the modes of two engines be compared
// by content and order.
std::vector<std::string> ModesOf(const KelM2TuvEngine& engine) {
  KelListValKelUnicodeString modes;
  engine.GetModes(modes);
  std::vector<std::string> texts;
  for (int i = 1; i <= modes.Size(); ++i) texts.push_back(modes[i].ConvertToChar());
  return texts;
}

TEST(KelExtTopMEngineOperator, AnOperatorWithoutEngineIsRecordedAsNullEngineAndLoadsAsNone) {
  KelExtTopMEngineOperator op;
  const std::vector<unsigned char> bytes = InputOf(op);
  {
    KelGevStream stream(bytes);
    std::unique_ptr<KelM2TuvStreamFactory> replay(KelM2TuvStreamFactory::Create());
    KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
    impl.SetReplay(replay.get());
    short check = -1;
    impl.ReadShort("Gev Check", check);
    KelGeoFactory* factory = nullptr;
    KelTopData topData;
    int freezeMode = 0;
    KelListPtrKelGeometry inputs;
    KelTopOperator::LoadInOutput(stream, factory, topData, freezeMode, inputs);
    int section = 0, version = 0;
    stream.OpenFactoryForRead(factory, section, version);
    short layout = 0;
    impl.ReadShort("iVersion", layout);
    // Starts at 0, so that the expected 1 can only come from the stream. The layout version is
    // written even without an engine, and nothing follows this flag before the section closes.
    unsigned char nullEngine = 0;
    impl.ReadBoolean("Null engine", nullEngine);
    EXPECT_EQ(impl.GetLastReadLabel(), "Null engine");
    EXPECT_EQ(nullEngine, 1);
    stream.CloseFactoryForRead(section, version);
    EXPECT_TRUE(impl.AtEnd());
  }
  Loaded loaded(bytes);
  EXPECT_EQ(loaded.op, nullptr);
  // The recorded check level is installed all the same.
  EXPECT_NE(loaded.replay->GetCheckBehaviour(), nullptr);
}

// Outside a replay nothing would own what the loader makes: the null trap's host error.
TEST(KelExtTopMEngineOperator, TheLoaderOutsideAReplayIsStoppedByTheNullTrap) {
  Cube cube;
  cube.Operator()->SetObjectT(cube.model.body.get());
  // No replay is set on this stream, which is the one difference from what Loaded does.
  KelGevStream stream(InputOf(*cube.Operator()));
  KelGeoOperator* op = nullptr;
  KelError* error = GevTkCompatCtx([&] { op = KelLoadKelM2TuvEngineOperator(stream); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(op, nullptr);
  error->Flush();
}

// The loaded engine has the recorded settings and modes, and the rebuilt tree to transfer.
TEST(KelExtTopMEngineOperator, TheLoadedEngineHasTheRecordedSettingsModesAndObject) {
  // The first pass compares an engine left at its defaults, the second one whose settings and
  // modes were changed.
  for (bool withSettings : {false, true}) {
    SCOPED_TRACE(withSettings);
    Cube cube;
    KelMMMEngine& engine = *cube.model.engine;
    if (withSettings) {
      engine.SetSegmentation(0);
      engine.SetMaxGapRemoval(0.5);
      engine.SetDeformation(0.1);
      engine.SetExoticTopologyManagement(1);
      engine.SetMode("CheckWiresInternalGap");
      engine.SetMode("KelM2TuvDXSplitSurf");
    }
    // Comes after the settings, since InputOf records the engine as it stands at the time of the
    // call.
    cube.Operator()->SetObjectT(cube.model.body.get());
    Loaded loaded(InputOf(*cube.Operator()));
    KelM2TuvEngine* replayed = loaded.Engine();
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->GetSegmentation(), cube.Engine()->GetSegmentation());
    EXPECT_DOUBLE_EQ(replayed->GetMaxGapRemoval(), cube.Engine()->GetMaxGapRemoval());
    EXPECT_DOUBLE_EQ(replayed->GetDeformation(), cube.Engine()->GetDeformation());
    EXPECT_EQ(replayed->GetExoticTopologyManagement(), cube.Engine()->GetExoticTopologyManagement());
    EXPECT_DOUBLE_EQ(replayed->GetTolCVIN(), 1e-2);
    EXPECT_DOUBLE_EQ(replayed->GetTolPTIN(), 1e-3);
    EXPECT_EQ(ModesOf(*replayed), ModesOf(*cube.Engine()));
    // Two empty lists would be equal as well, so the line above alone would not show that modes
    // are recorded. This one demands some in the second pass and none in the first.
    EXPECT_EQ(ModesOf(*replayed).empty(), !withSettings);
    KelMMMObject* object = loaded.Operator()->GetObjectT();
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetM2Tuv(), nullptr);
    // The loaded tree is made of new objects, so it is matched with the cube's by object id and by
    // key, not by pointer.
    EXPECT_EQ(object->GetM2Tuv()->GetM2TuvObjectId(), cube.model.body->GetM2Tuv()->GetM2TuvObjectId());
    EXPECT_EQ(object->GetM2Tuv()->GetId(), KelCubeModel::BodyKey);
  }
}

// The loaded engine belongs to the temporary M engine among the replay's tools: deleting the
// replay alone deletes it, and deleting it first leaves the tools nothing to delete twice.
TEST(KelExtTopMEngineOperator, TheLoadedEngineGoesOnceWhateverTheOrder) {
  Cube cube;
  cube.Operator()->SetObjectT(cube.model.body.get());
  const std::vector<unsigned char> input = InputOf(*cube.Operator());
  { Loaded operatorFirst(input); }
  Loaded toolsOnly(input);
  ASSERT_NE(toolsOnly.op, nullptr);
  // The replay goes first here and takes the engine with it. Clearing op keeps the destructor from
  // deleting that engine a second time.
  toolsOnly.op = nullptr;
  toolsOnly.replay.reset();
}

// An entry by id resolves to the object read before in the same output, whatever its type:
// the face written whole inside the unsuccessful shell's record and then by id, and the
// shell itself given by id after it.
TEST(KelExtTopMEngineOperator, TheReferenceResolvesAnEntryByIdToTheObjectReadBefore) {
  Cube cube;
  cube.Operator()->SetObjectT(cube.model.body.get());
  auto* shell = cube.model.shell->GetM2Tuv();
  KelM2TuvMigrObject* face = cube.model.faces[2]->GetM2Tuv();
  cube.Engine()->AddUnsuccessfullObject(shell, nullptr);
  cube.Engine()->AddUnsuccessfullObject(face, nullptr);
  std::vector<unsigned char> bytes;
  {
    // The engine keeps an object once in its lists: the shell's second entry is written here.
    KelGevStream written;
    KelMathStreamImpl& impl = *written.GetMathStreamImpl();
    impl.WriteBoolean("HasResultBody", 0);
    int section = 0, version = 0;
    written.OpenFactoryForWrite(cube.factory.factory, section, version);
    impl.WriteLong("Null UnsuccessfullObjects", 3);
    // The shell is unmarked and goes out whole, which marks the face inside it. The face is then
    // written as an id, and so is the second shell entry, marked by SetStreamed after the first.
    for (KelM2TuvMigrObject* object : {shell, face, shell}) {
      KelGMErrorInfo(nullptr).Write(written);
      impl.WriteBoolean("UnsuccessfullObject streamed", object->IsStreamed());
      if (object->IsStreamed()) {
        impl.WriteLong("UnsuccessfullObject ID", object->GetM2TuvObjectId());
        continue;
      }
      object->Write(written);
      object->SetStreamed();
    }
    written.CloseFactoryForWrite(section, version);
    // The second call names the base class and so bypasses an override. The marks have to be clear
    // before InputOf and OutputOf below, or they would write ids where a whole record is due.
    shell->ResetStreamBooleanFlag();
    shell->KelM2TuvMigrObject::ResetStreamBooleanFlag();
    bytes = written.GetBytes();
  }
  Loaded loaded(InputOf(*cube.Operator()));
  // The output is read on the replay that loaded the input. The journal returned is the caller's
  // to release. The result points to the operator's list, which a new read replaces: it has 2
  // entries after the first read and 3, not 5, after the second.
  auto readReference = [&loaded](const std::vector<unsigned char>& recorded) {
    KelGevStream output(recorded);
    output.GetMathStreamImpl()->SetReplay(loaded.replay.get());
    KelTopCheckJournal* journal = loaded.Operator()->ReadTopOutputExt(output);
    EXPECT_NE(journal, nullptr);
    if (journal) journal->Release();
    return &loaded.Operator()->GetReferenceObjects();
  };
  // Checked before the bytes written by hand are read, because that read changes the list this
  // name refers to.
  const KelM2TuvObjects& own = *readReference(OutputOf(*cube.Operator()));
  ASSERT_EQ(own.Size(), 2);
  ASSERT_NE(own[2], nullptr);
  EXPECT_EQ(own[2]->GetM2TuvObjectId(), face->GetM2TuvObjectId());
  const KelM2TuvObjects& reference = *readReference(bytes);
  ASSERT_EQ(reference.Size(), 3);
  const KelM2TuvMigrObject* expected[] = {shell, face, shell};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(reference[i], nullptr);
    EXPECT_EQ(reference[i]->GetM2TuvObjectTp(), expected[i - 1]->GetM2TuvObjectTp());
    EXPECT_EQ(reference[i]->GetM2TuvObjectId(), expected[i - 1]->GetM2TuvObjectId());
  }
  // The pointers are equal, so the id led to the object already read and not to another one with
  // the same data.
  EXPECT_EQ(reference[3], reference[1]);
  EXPECT_EQ(loaded.Operator()->GetReferenceErrors().Size(), 3);
}

TEST(KelExtTopMEngineOperator, DumpOfTheCubeCountsItsFacesEdgeUsesAndGeometries) {
  Cube cube;
  cube.Operator()->SetObjectT(cube.model.body.get());
  KelGevOutput output;
  cube.Operator()->DumpExt(output);
  const std::string& text = output.GetText();
  EXPECT_NE(text.find("Number of faces : 6\n"), std::string::npos) << text;
  // Edges are counted per face: 6 faces with 4 edges each give 24, although the cube has 12 edges,
  // each shared by two faces.
  EXPECT_NE(text.find("Number of edges : 24\n"), std::string::npos) << text;
  const std::size_t at = text.find("Number of geometries : ");
  ASSERT_NE(at, std::string::npos) << text;
  // atoi stops at the first character that is not a digit, so the rest of the dump does not
  // matter. The number is compared with the tags listed in the dump, which avoids a fixed figure
  // here.
  const int geometries = std::atoi(text.c_str() + at + std::strlen("Number of geometries : "));
  EXPECT_GT(geometries, 0);
  int lines = 0;
  for (std::size_t p = text.find("Geometry_Tag ["); p != std::string::npos; p = text.find("Geometry_Tag [", p + 1)) ++lines;
  EXPECT_EQ(lines, geometries);
}

TEST(KelExtTopMEngineOperator, WithoutCheckSwitchesBothChecksAcceptAndSaySo) {
  // Both pointers are null only in a process started without the check switches; with them the
  // answers below would not be the delegated ones.
  ASSERT_EQ(KelM2TuvModule::CheckInput, nullptr);
  ASSERT_EQ(KelM2TuvModule::CheckOutput, nullptr);
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  ASSERT_NE(op, nullptr);
  op->SetObjectT(cube.model.body.get());
  KelGevOutput output;
  EXPECT_EQ(op->CheckInputExt(output), 0);
  EXPECT_EQ(op->CheckOutputExt(output), 0);
  // Both checks append to the same output, the input check first, so one text shows both answers.
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  OK \nStatus :  OK \n");
}

// An object without implementation cannot be transferred: the active input check refuses it.
TEST(KelExtTopMEngineOperator, TheActiveInputCheckRefusesAnObjectWithoutImplementation) {
  // Without the switch the test runs itself again with it and takes over the outcome. In that
  // second run CheckInput is set and the body below is reached.
  if (!KelM2TuvModule::CheckInput) {
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KelM2TuvCheckInput=1"));
    return;
  }
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  KelGevOutput output;
  // No object has been set at this point. That is refused with 2, just like the face without
  // implementation further down.
  EXPECT_EQ(op->CheckInputExt(output), 2);
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  Error \n");
  KelMMMFace* face = cube.model.faces[0].get();
  KelM2TuvMigrObject* implementation = face->GetM2Tuv();
  face->SetM2Tuv(nullptr);
  op->SetObjectT(face);
  // The output still holds the first answer, and the comparison below is meant for the second
  // alone.
  output.Clear();
  EXPECT_EQ(op->CheckInputExt(output), 2);
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  Error \n");
  // The face gets its implementation back before the cube is destroyed.
  face->SetM2Tuv(implementation);
}

TEST(KelExtTopMEngineOperator, RecordsAreNamedAfterTheLow32BitsOfTheKey) {
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  // The key is 7 times 2 to the 32nd plus 12, so its low 32 bits are 12 and the 7 must not show in
  // the name. The 64-bit type is needed because shifting a 32-bit int by 32 is undefined.
  KelMMMFace keyed(cube.model.engine.get(), (std::uint64_t{7} << 32) | 12);
  struct Case {
    KelMMMObject* object;
    bool withImplementation;
    const char* prefix;
  };
  const Case cases[] = {{&keyed, true, "_M2Tuv_12_"}, {&keyed, false, "_M2Tuv_0_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    // Cleared for each case, so that a prefix left by the previous one cannot pass for the new
    // one.
    KelGevReplayRecord::SetPrefixeName(nullptr);
    KelM2TuvMigrObject* implementation = c.object->GetM2Tuv();
    if (!c.withImplementation) c.object->SetM2Tuv(nullptr);
    op->SetObjectT(c.object);
    short runtimeLevel = 0, streamVersion = 0;
    std::unique_ptr<KelIGevStreamFactory> factory(op->IsRecordableExt(runtimeLevel, streamVersion));
    // Given back before the checks, because a failing ASSERT leaves the test at once.
    c.object->SetM2Tuv(implementation);
    EXPECT_NE(dynamic_cast<KelM2TuvStreamFactory*>(factory.get()), nullptr);
    EXPECT_EQ(runtimeLevel, 1);
    EXPECT_EQ(streamVersion, 2);
    ASSERT_NE(KelGevReplayRecord::GetPrefixeName(), nullptr);
    EXPECT_STREQ(KelGevReplayRecord::GetPrefixeName(), c.prefix);
  }
  // keyed is declared after the cube and destroyed before it, so the operator must not keep
  // pointing to it.
  op->SetObjectT(nullptr);
}

// A missing object is not treated as a failure: the run answers 1, leaves result and working body
// null, and the unchanged count shows that no object stays behind in the factory.
TEST(KelExtTopMEngineOperator, RunningWithoutObjectTransfersNothing) {
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  op->SetObjectT(nullptr);
  const int objectsBefore = cube.factory.factory->GetObjectCount();
  EXPECT_EQ(op->RunOperator(), 1);
  EXPECT_EQ(op->GetResult(), nullptr);
  EXPECT_EQ(cube.Engine()->GetWorkingBody(), nullptr);
  EXPECT_EQ(cube.factory.factory->GetObjectCount(), objectsBefore);
}

// The key-face switch replaces a shell only: a body is not recorded as topology.
TEST(KelExtTopMEngineOperator, TheKeyFaceSwitchWithABodyRecordsNoObject) {
  if (KelM2TuvModule::ReplayKeyMFace == 0) {
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KEL_DEBUG=1 KelM2Tuv_GevReplay_KeyMFace=101"));
    return;
  }
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  op->SetObjectT(cube.model.body.get());
  EXPECT_EQ(op->MakeKeyMFaceShell(), nullptr);
  InputReader input(InputOf(*op));
  input.Settings();
  const int nbModes = input.Long("Size of listModes");
  // The modes are read past to reach the flag behind them.
  for (int i = 0; i < nbModes; ++i) {
    KelUnicodeString mode;
    input.impl.ReadUnicode("Mode", mode);
  }
  // Without an object this flag is the last field of the section, so the stream ends right after
  // it is closed.
  EXPECT_TRUE(input.Bool("Null MigrObject"));
  input.stream.CloseFactoryForRead(input.section, input.version);
  EXPECT_TRUE(input.impl.AtEnd());
}

// Bottom's neighbours are the four side faces; bottom itself is incident to each of its
// edges and comes once, like every neighbour, each with its orientation in the shell.
TEST(KelExtTopMEngineOperator, TheKeyFaceShellHoldsTheFaceAndItsNeighboursOnce) {
  if (KelM2TuvModule::ReplayKeyMFace == 0) {
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KEL_DEBUG=1 KelM2Tuv_GevReplay_KeyMFace=101 "
                                        "KelM2Tuv_GevReplay_KeyMFace_Voisins=1"));
    return;
  }
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  op->SetObjectT(cube.model.shell.get());
  // The shell is made for the caller, who has to delete it.
  std::unique_ptr<KelM2TuvShell> keyShell(op->MakeKeyMFaceShell());
  ASSERT_NE(keyShell, nullptr);
  auto* shell = static_cast<KelM2TuvShell*>(cube.model.shell->GetM2Tuv());
  // Indexes into the cube's faces. Index 1 is absent: it is the one face that shares no edge with
  // the chosen face.
  const int expected[] = {0, 2, 3, 4, 5};
  // A total of five, together with five different faces found below, shows that no face is held
  // twice, although the chosen one is met again at each of its four edges.
  ASSERT_EQ(keyShell->GetNbFaces(), 5);
  for (int face : expected) {
    SCOPED_TRACE(face);
    KelM2TuvMigrObject* implementation = cube.model.faces[face]->GetM2Tuv();
    // Locate gives a position counted from 1, and 0 for a face that is not in the list.
    EXPECT_EQ(keyShell->GetFaces()->Locate(implementation) != 0, true);
    EXPECT_EQ(keyShell->GetFaceOrientation(implementation), shell->GetFaceOrientation(implementation));
  }
  EXPECT_EQ(keyShell->GetFaces()->Locate(cube.model.faces[1]->GetM2Tuv()), 0);
}

// An engine without mode writes a count of 0 and no mode; the cube's input ends with its
// body's record.
TEST(KelExtTopMEngineOperatorStreams, TheCubesInputHoldsNoModeAndEndsWithTheBodysRecord) {
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  op->SetObjectT(cube.model.body.get());
  InputReader input(InputOf(*op));
  EXPECT_EQ(input.check, 0);
  input.Settings();
  EXPECT_EQ(input.Long("Size of listModes"), 0);
  EXPECT_FALSE(input.Bool("Null MigrObject"));
  // The object's record opens with its id, its type and its key, in this order.
  EXPECT_EQ(input.Long("Object ID"), cube.model.body->GetM2Tuv()->GetM2TuvObjectId());
  EXPECT_EQ(input.Long("Object type"), 1);
  std::uint64_t key = 0;
  input.impl.ReadULONG64("Object key", key);
  EXPECT_EQ(key, KelCubeModel::BodyKey);
  // The marks are cleared: the same input again holds the same whole tree.
  EXPECT_EQ(InputOf(*op), input.stream.GetBytes());
}

TEST(KelExtTopMEngineOperatorStreams, ATransferWithoutUnsuccessfulObjectsWritesTheCountAlone) {
  Cube cube;
  OutputReader output(OutputOf(*cube.Operator()));
  // count starts at -1, so the 0 was really read. Nothing but the end of the section follows it.
  EXPECT_EQ(output.count, 0);
  output.stream.CloseFactoryForRead(output.section, output.version);
  EXPECT_TRUE(output.impl.AtEnd());
}

// The face is written whole inside the shell's record, and then by id.
TEST(KelExtTopMEngineOperatorStreams, AFaceInsideAnUnsuccessfulShellFollowsByItsId) {
  Cube cube;
  KelM2TuvEngine* engine = cube.Engine();
  KelM2TuvMigrObject* shell = cube.model.shell->GetM2Tuv();
  KelM2TuvMigrObject* face = cube.model.faces[2]->GetM2Tuv();
  engine->AddUnsuccessfullObject(shell, nullptr);
  engine->AddUnsuccessfullObject(face, nullptr);
  const std::vector<unsigned char> bytes = OutputOf(*cube.Operator());
  OutputReader output(bytes);
  ASSERT_EQ(output.count, 2);
  // An entry begins with its error information, which Read allocates, so it is deleted here.
  // Reading it is needed to reach the flag behind it.
  delete KelGMErrorInfo::Read(output.stream);
  // Starts at 1, so that the expected 0 has to come from the stream.
  unsigned char streamed = 1;
  output.impl.ReadBoolean("UnsuccessfullObject streamed", streamed);
  EXPECT_EQ(streamed, 0);
  int id = 0;
  output.impl.ReadLong("Object ID", id);
  EXPECT_EQ(id, shell->GetM2TuvObjectId());
  // The write marked both objects. A mark left behind would make the next write refer by id to an
  // object that its stream does not contain.
  EXPECT_FALSE(face->IsStreamed());
  EXPECT_FALSE(shell->IsStreamed());
}

// The working body of a replay is the factory's oldest body; a factory without body gets a
// new one, as without the mode.
TEST(KelExtTopMEngineOperatorStreams, TheWorkingBodyOfAReplayIsTheFactorysOldestBody) {
  for (bool withBodies : {true, false}) {
    SCOPED_TRACE(withBodies);
    Cube cube;
    // Two bodies are made, so that taking the newest instead of the oldest would be noticed.
    KelBody* oldest = withBodies ? KelBody::Create(cube.factory.factory) : nullptr;
    if (withBodies) KelBody::Create(cube.factory.factory);
    // Set before the transfer, which is where the working body is chosen.
    cube.model.engine->SetMode("KelM2TuvUnstream");
    KelBody* result = nullptr;
    cube.model.engine->MakeTransfer(cube.model.body.get(), result);
    KelBody* working = cube.Engine()->GetWorkingBody();
    ASSERT_NE(working, nullptr);
    if (withBodies) {
      EXPECT_EQ(working, oldest);
    }
    // Looking up the tag gives the same pointer back, so the working body belongs to this factory,
    // including the new one made in the pass without bodies.
    EXPECT_EQ(cube.factory.factory->FindObjectFromTag(working->GetPersistentTag()), working);
  }
}

}  // namespace
