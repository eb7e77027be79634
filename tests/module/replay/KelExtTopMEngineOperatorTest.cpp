#include "KelExtTopMEngineOperator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KelBody.h"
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
#include "KelTopData.h"
#include "KelTopOperator.h"

namespace {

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
  KelExtTopMEngineOperator* Operator() const {
    return dynamic_cast<KelExtTopMEngineOperator*>(Engine()->GetExtension());
  }
};

// Reads a written input up to the engine's settings: the check level, the host's part, and
// the opening of the engine's section, on a factory of the reader's replay.
struct InputReader {
  KelGevStream stream;
  std::unique_ptr<KelM2TuvStreamFactory> replay{KelM2TuvStreamFactory::Create()};
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  int section = 0, version = 0;
  short check = -1;

  explicit InputReader(const std::vector<unsigned char>& bytes) : stream(bytes) {
    impl.SetReplay(replay.get());
    impl.ReadShort("Gev Check", check);
    KelGeoFactory* factory = nullptr;
    KelTopData topData;
    int freezeMode = 0;
    KelListPtrKelGeometry inputs;
    KelTopOperator::LoadInOutput(stream, factory, topData, freezeMode, inputs);
    stream.OpenFactoryForRead(factory, section, version);
  }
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
    for (int i = 0; hasBody && i < 7; ++i) {
      int value = 0;
      impl.ReadLong("", value);
    }
    stream.OpenFactoryForRead(factory.factory, section, version);
    impl.ReadLong("Size UnsuccessfullObjects", count);
    EXPECT_EQ(impl.GetLastReadLabel(), "Null UnsuccessfullObjects");
  }
};

std::vector<unsigned char> InputOf(KelExtTopMEngineOperator& op) {
  KelGevStream stream;
  op.WriteInputExt(stream);
  return stream.GetBytes();
}

std::vector<unsigned char> OutputOf(KelExtTopMEngineOperator& op) {
  KelGevStream stream;
  op.WriteTopOutputExt(stream);
  return stream.GetBytes();
}

TEST(KelExtTopMEngineOperator, WithoutCheckSwitchesBothChecksAcceptAndSaySo) {
  ASSERT_EQ(KelM2TuvModule::CheckInput, nullptr);
  ASSERT_EQ(KelM2TuvModule::CheckOutput, nullptr);
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  ASSERT_NE(op, nullptr);
  op->SetObjectT(cube.model.body.get());
  KelGevOutput output;
  EXPECT_EQ(op->CheckInputExt(output), 0);
  EXPECT_EQ(op->CheckOutputExt(output), 0);
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  OK \nStatus :  OK \n");
}

// An object without implementation cannot be transferred: the active input check refuses it.
TEST(KelExtTopMEngineOperator, TheActiveInputCheckRefusesAnObjectWithoutImplementation) {
  if (!KelM2TuvModule::CheckInput) {
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KelM2TuvCheckInput=1"));
    return;
  }
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  KelGevOutput output;
  EXPECT_EQ(op->CheckInputExt(output), 2);
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  Error \n");
  KelMMMFace* face = cube.model.faces[0].get();
  KelM2TuvMigrObject* implementation = face->GetM2Tuv();
  face->SetM2Tuv(nullptr);
  op->SetObjectT(face);
  output.Clear();
  EXPECT_EQ(op->CheckInputExt(output), 2);
  EXPECT_EQ(output.GetText(), "DelegatedCheck :  Error \n");
  face->SetM2Tuv(implementation);
}

TEST(KelExtTopMEngineOperator, RecordsAreNamedAfterTheLow32BitsOfTheKey) {
  Cube cube;
  KelExtTopMEngineOperator* op = cube.Operator();
  KelMMMFace keyed(cube.model.engine.get(), (std::uint64_t{7} << 32) | 12);
  struct Case {
    KelMMMObject* object;
    bool withImplementation;
    const char* prefix;
  };
  const Case cases[] = {{&keyed, true, "_M2Tuv_12_"}, {&keyed, false, "_M2Tuv_0_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    KelGevReplayRecord::SetPrefixeName(nullptr);
    KelM2TuvMigrObject* implementation = c.object->GetM2Tuv();
    if (!c.withImplementation) c.object->SetM2Tuv(nullptr);
    op->SetObjectT(c.object);
    short runtimeLevel = 0, streamVersion = 0;
    std::unique_ptr<KelIGevStreamFactory> factory(op->IsRecordableExt(runtimeLevel, streamVersion));
    c.object->SetM2Tuv(implementation);
    EXPECT_NE(dynamic_cast<KelM2TuvStreamFactory*>(factory.get()), nullptr);
    EXPECT_EQ(runtimeLevel, 1);
    EXPECT_EQ(streamVersion, 2);
    ASSERT_NE(KelGevReplayRecord::GetPrefixeName(), nullptr);
    EXPECT_STREQ(KelGevReplayRecord::GetPrefixeName(), c.prefix);
  }
  op->SetObjectT(nullptr);
}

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
  for (int i = 0; i < nbModes; ++i) {
    KelUnicodeString mode;
    input.impl.ReadUnicode("Mode", mode);
  }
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
  std::unique_ptr<KelM2TuvShell> keyShell(op->MakeKeyMFaceShell());
  ASSERT_NE(keyShell, nullptr);
  auto* shell = static_cast<KelM2TuvShell*>(cube.model.shell->GetM2Tuv());
  const int expected[] = {0, 2, 3, 4, 5};
  ASSERT_EQ(keyShell->GetNbFaces(), 5);
  for (int face : expected) {
    SCOPED_TRACE(face);
    KelM2TuvMigrObject* implementation = cube.model.faces[face]->GetM2Tuv();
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
  delete KelGMErrorInfo::Read(output.stream);
  unsigned char streamed = 1;
  output.impl.ReadBoolean("UnsuccessfullObject streamed", streamed);
  EXPECT_EQ(streamed, 0);
  int id = 0;
  output.impl.ReadLong("Object ID", id);
  EXPECT_EQ(id, shell->GetM2TuvObjectId());
  EXPECT_FALSE(face->IsStreamed());
  EXPECT_FALSE(shell->IsStreamed());
}

// The working body of a replay is the factory's oldest body; a factory without body gets a
// new one, as without the mode.
TEST(KelExtTopMEngineOperatorStreams, TheWorkingBodyOfAReplayIsTheFactorysOldestBody) {
  for (bool withBodies : {true, false}) {
    SCOPED_TRACE(withBodies);
    Cube cube;
    KelBody* oldest = withBodies ? KelBody::Create(cube.factory.factory) : nullptr;
    if (withBodies) KelBody::Create(cube.factory.factory);
    cube.model.engine->SetMode("KelM2TuvUnstream");
    KelBody* result = nullptr;
    cube.model.engine->MakeTransfer(cube.model.body.get(), result);
    KelBody* working = cube.Engine()->GetWorkingBody();
    ASSERT_NE(working, nullptr);
    if (withBodies) {
      EXPECT_EQ(working, oldest);
    }
    EXPECT_EQ(cube.factory.factory->FindObjectFromTag(working->GetPersistentTag()), working);
  }
}

}  // namespace
