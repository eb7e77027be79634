/*
 * Tests the engine's bookkeeping of the objects made for it: numbering by type, storage by key,
 * collection by type and deletion at its end. An object takes its id and, if it has a key, its
 * place in the table from the engine while it is being made. Most cases make M objects with a
 * bound counterpart through MakeBoundMObject; the engine deletes those still stored when it is
 * destroyed. Settings are static variables, so CreateVars comes first, then the value, then the
 * engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjects.h"
#include "KelXlatorTraceMode.h"
#include "KelNullTrap.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One object to make and the id it must get; the steps of a case run in order on one engine.
struct IdStep {
  int type;
  int id;
};

TEST(KelM2TuvEngine, IdsFollowTheGroupsOfKelM2TuvEngineId) {
  struct Case {
    int engineId;
    std::vector<IdStep> steps;
  };
  const Case cases[] = {
      // One sequence across the kinds, after the engine's own cell manager (1); hidden-seam
      // managers always 1, object streams apart.
      {1, {{KelM2TuvTypeMFA, 2}, {KelM2TuvTypeMED, 3}, {KelM2TuvTypeHSM, 1}, {KelM2TuvTypeOSM, 1},
           {KelM2TuvTypeHSM, 1}, {KelM2TuvTypePAT, 4}, {KelM2TuvTypeOSM, 2}, {KelM2TuvTypeCMG, 5}}},
      // Patches and managers apart too: a patch between two faces leaves their sequence whole.
      {0, {{KelM2TuvTypeMFA, 1}, {KelM2TuvTypePAT, 1}, {KelM2TuvTypeMFA, 2}, {KelM2TuvTypePAS, 2},
           {KelM2TuvTypeCMG, 2}, {KelM2TuvTypeMRG, 3}, {KelM2TuvTypeCMR, 4}, {KelM2TuvTypeHSM, 3},
           {KelM2TuvTypeOSM, 1}, {KelM2TuvTypeMED, 4}}},
  };
  KelM2TuvVars::CreateVars();
  for (const Case& c : cases) {
    // Set before the engine is made, because the engine's own cell manager already takes an id
    // during construction.
    KelM2TuvVars::KelM2TuvEngineId = c.engineId;
    KelM2TuvEngine engine;
    for (const IdStep& step : c.steps) {
      // The object lives for one step only, yet the next ids go on counting: an id is not given
      // again after its object is gone.
      KelM2TuvTestObject object(&engine, step.type);
      EXPECT_EQ(object.GetM2TuvObjectId(), step.id) << c.engineId << " " << object.TraceNameChar();
    }
    EXPECT_EQ(engine.GetNbM2TuvObjectCreatedByType(KelM2TuvTypeMFA), c.engineId ? 1 : 2);
    EXPECT_EQ(engine.GetNbM2TuvObjectCreatedByType(KelM2TuvTypeHSM), c.engineId ? 2 : 1);
    // Asking for a count with a type outside the codes answers 0, whereas making an object of such
    // a type raises an error.
    EXPECT_EQ(engine.GetNbM2TuvObjectCreatedByType(KelM2TuvTypeCount), 0);
    EXPECT_EQ(engine.GetNbM2TuvObjectCreatedByType(-1), 0);
    // The sum adds the last id of each sequence. With 1, the common sequence ends at 5 and the
    // object streams at 2, giving 7; the hidden-seam managers add nothing. With 0, the faces'
    // sequence ends at 4, the patches' at 2, the managers' at 4 and the streams' at 1, giving 11.
    EXPECT_EQ(engine.GetM2TuvObjectIdSum(), c.engineId ? 7 : 4 + 2 + 4 + 1);
  }
}

TEST(KelM2TuvEngine, ATypeOutsideTheCodesIsABrokenInvariant) {
  KelM2TuvEngine engine;
  // The two bounds and a negative value: valid codes lie strictly between 0 and KelM2TuvTypeCount.
  for (int type : {0, int{KelM2TuvTypeCount}, -1}) {
    KelError* error = GevTkCompatCtx([&] { KelM2TuvTestObject object(&engine, type); });
    ASSERT_NE(error, nullptr) << type;
    EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId) << type;
    error->Flush();
  }
}

// "KelM2TuvCHKKEY" is read once per process: one process per case.
struct KeyCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int level;
  // Both bound objects are of type MFA in every case; the type of the second M object alone
  // decides which severity text is traced.
  KelMMMType secondType;
  const char* severity;  // the trace of the redefinition
  const char* outcome;
  const char* error;  // null when tolerated
  // With 0 the id is not compared.
  int hostId;         // the host error's id when it is a host check failure
};

// Found by the test library through the argument's type; without it a failing case would be shown
// as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KelM2TuvKeyRedefinition : public testing::TestWithParam<KeyCase> {};

TEST_P(KelM2TuvKeyRedefinition, FollowsKelM2TuvCHKKEY) {
  const KeyCase& c = GetParam();
  KelM2TuvVars::CreateVars();
  KelM2TuvVars::KelM2TuvCHKKEY = c.level;
  // The traces compared below then show a bare "@" after each object, so the expected text can be
  // fixed.
  KelXlatorTraceModeNOADRset(true);
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  // Drops what the engine's construction traced, leaving only the output of the stores.
  capture.Clear();
  KelMMMObject* first = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 7);
  KelM2TuvMigrObject* stored = first->GetM2Tuv();

  // Storing the same object again is no redefinition, whatever the level.
  engine.Store(stored);
  EXPECT_EQ(capture.err, "");

  auto* second = new KelM2TuvTestMObject(c.secondType);
  // The new object asks for key 7, which is taken. If the engine raises an error, the binding to
  // the second M object is never completed, which is why that one is found unbound further down.
  KelError* error = GevTkCompatCtx(
      [&] { second->SetM2Tuv(new KelM2TuvTestMigrObject(&engine, second, KelM2TuvTypeMFA, 7)); });
  EXPECT_TRUE(Has(capture.err, "KelM2TuvEngine::Store : key 7 : import_key_value_redeclaration\n"
                               " : stored object MFA(k7) @ : current object MFA(k7) @"));
  EXPECT_TRUE(Has(capture.err, c.severity)) << capture.err;
  // For level -2 the expected end is "value=-2 => nothing": the outcome text follows the number
  // directly and therefore brings its own leading space.
  EXPECT_TRUE(Has(capture.err, std::string(" : do nothing/throw/abend according to KelM2TuvCHKKEY=(undef or "
                                           "<1)/=1/>1 : value=") + std::to_string(c.level) + c.outcome))
      << capture.err;

  KelM2TuvObjects faces;
  // The unknown type acts as a wildcard and collects every stored object that has an M object.
  engine.CollectType(KelMMMUnknownType, faces);
  // Whatever the level, the key goes on leading to the object stored first.
  EXPECT_EQ(engine.Find(7), stored);
  if (!c.error) {
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(faces.Size(), 2);
    // Both objects are stored here, so the engine deletes the second M object too; deleting it in
    // the test would be a second delete.
    return;
  }
  // The half-made object is not stored and leaks nothing.
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), c.error);
  if (c.hostId) {
    EXPECT_EQ(error->GetId(), c.hostId);
  }
  error->Flush();
  EXPECT_EQ(second->GetM2Tuv(), nullptr);
  EXPECT_EQ(faces.Size(), 1);
  // The refused M object never came into the engine's table, so the test has to delete it.
  delete second;
}

constexpr const char* SameType = " : severe error : key redeclaration on same type but and different objects";
constexpr const char* OtherType = " : severe error : key redeclaration on different types";

// Levels below 1 tolerate, 1 throws the migration error and 2 ends in the host's check failure;
// both type combinations are run for the first two outcomes.
INSTANTIATE_TEST_SUITE_P(
    Levels, KelM2TuvKeyRedefinition,
    testing::Values(KeyCase{"Tolerated", 0, KelMMMFaceType, SameType,  " => nothing\n", nullptr, 0},
                    KeyCase{"ToleratedOtherType", -2, KelMMMEdgeType, OtherType,  " => nothing\n", nullptr, 0},
                    KeyCase{"Thrown", 1, KelMMMFaceType, SameType,
                            " => KelKelM2TuvThrowError_MigrationKeyRedefinition(7)\n", "MigrationKeyRedefinitionERR_421", 0},
                    KeyCase{"ThrownOtherType", 1, KelMMMEdgeType, OtherType,
                            " => KelKelM2TuvThrowError_MigrationKeyRedefinition(7)\n", "MigrationKeyRedefinitionERR_421", 0},
                    // The host check failure raises its error rather than stopping the process.
                    KeyCase{"CheckFailure", 2, KelMMMFaceType, SameType,  " => KelSysCheckExpression(0)\n", "KelSysFatalError",
                            KelSysFatalError::CheckExpressionId}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KelM2TuvEngine, KeysThatDifferInTheirHighBitsAreNoRedefinition) {
  KelM2TuvVars::CreateVars();
  // At level 1 a clash would raise an error, so a key cut to 32 bits could not pass unnoticed.
  KelM2TuvVars::KelM2TuvCHKKEY = 1;
  KelM2TuvEngine engine;
  // This is 4294967301, whose lower 32 bits are 5, the same as the other key.
  const uint64_t high = (uint64_t{1} << 32) + 5;
  KelMMMObject* five = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 5);
  KelMMMObject* other = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, high);
  EXPECT_EQ(engine.Find(5), five->GetM2Tuv());
  EXPECT_EQ(engine.Find(high), other->GetM2Tuv());
  // Deleting the M object takes its bound object out of the table, and must remove only the entry
  // with the full key.
  delete other;
  EXPECT_EQ(engine.Find(5), five->GetM2Tuv());
  EXPECT_EQ(engine.Find(high), nullptr);
}

TEST(KelM2TuvEngine, CollectsStoredObjectsByTheTypeOfTheirMObject) {
  KelM2TuvEngine engine;
  KelMMMObject* face1 = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 1);
  MakeBoundMObject(&engine, KelMMMBodyType, KelM2TuvTypeMBO, 2);
  KelMMMObject* face2 = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 3);
  // Stored under key 4 but without an M object, so it has no type to be collected by.
  KelM2TuvTestMigrObject unbound(&engine, nullptr, KelM2TuvTypeMED, 4);

  KelM2TuvObjects list;
  // Put in beforehand to show that collecting empties the list first: the size afterwards is 2,
  // not 3.
  list.Append(&unbound);
  engine.CollectType(KelMMMFaceType, list);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], face1->GetM2Tuv());
  EXPECT_EQ(list[2], face2->GetM2Tuv());
  const struct { KelMMMType type; int count; } cases[] = {
      {KelMMMBodyType, 1}, {KelMMMLoopType, 0}, {KelMMMUnknownType, 3}};
  // The wildcard gives 3, the two faces and the body, leaving the unbound object out.
  for (const auto& c : cases) {
    engine.CollectType(c.type, list);
    EXPECT_EQ(list.Size(), c.count) << c.type;
  }

  KelM2TuvEngine bare;
  KelM2TuvTestMigrObject lone(&bare, nullptr, KelM2TuvTypeMED, 4);
  bare.CollectType(KelMMMUnknownType, list);
  EXPECT_EQ(list.Size(), 0);
}

TEST(KelM2TuvEngine, DeletesWhatIsLeftKindByKindThroughTheMObjects) {
  KelM2TuvTraceCapture capture;
  std::vector<KelMMMType> deleted;
  auto* engine = new KelM2TuvEngine;
  // The creation order differs from the deletion order on purpose, with the vertex made first and
  // deleted last, so the result cannot come from the order of storage.
  const struct { KelMMMType mtype; int type; } made[] = {
      {KelMMMVertexType, KelM2TuvTypeMVX}, {KelMMMEdgeType, KelM2TuvTypeMED}, {KelMMMFaceType, KelM2TuvTypeMFA},
      {KelMMMLoopType, KelM2TuvTypeMLO},   {KelMMMBodyType, KelM2TuvTypeMBO}, {KelMMMSurfaceType, KelM2TuvTypeMSU},
      {KelMMMShellType, KelM2TuvTypeMSH},  {KelMMMEdgeType, KelM2TuvTypeMED}};
  uint64_t key = 1;
  // Keys run from 1 to 8, which makes the body key 5, as the trace below shows. Each M object
  // notes its type in the vector when it is deleted, so the vector must outlive the engine.
  for (const auto& m : made) MakeBoundMObject(engine, m.mtype, m.type, key++, &deleted);
  capture.Clear();
  delete engine;

  const std::vector<KelMMMType> order = {KelMMMBodyType, KelMMMShellType, KelMMMFaceType, KelMMMLoopType,
                                         KelMMMEdgeType, KelMMMEdgeType,  KelMMMSurfaceType, KelMMMVertexType};
  EXPECT_EQ(deleted, order);
  EXPECT_TRUE(Has(capture.out, "KelM2TuvEngine::DeleteType : MMMtype_to_delete MBO : storeTable_Size_inp 8"
                               " : nb_MMMobject_to_delete 1\n 1/1 : delete_MMMobject MOB(MBO(k5))\n"
                               " : storeTable_Size_out 7\n"))
      << capture.out;
  // What no kind took goes last.
  EXPECT_TRUE(Has(capture.out, "KelM2TuvEngine::DeleteType : MMMtype_to_delete ??? : storeTable_Size_inp 1"
                               " : nb_MMMobject_to_delete 1\n"));
  // Nine is the eight objects made here and the engine's own cell manager.
  EXPECT_TRUE(Has(capture.out, "KelM2TuvEngine::~KelM2TuvEngine : nobj M2Tuv : 9\n"
                               "KelM2TuvEngine::~KelM2TuvEngine : nobjcretyp [MBO] : 1\n"));
  EXPECT_TRUE(Has(capture.out, "KelM2TuvEngine::~KelM2TuvEngine : nobjcretyp [MED] : 2\n"));
}

}  // namespace

namespace {

TEST(KelM2TuvEngine, DeletesEdgeCurvesBeforeSurfacesOnlyWhenTheyWereImported) {
  const struct {
    const char* mode;
    std::vector<KelMMMType> order;
  } cases[] = {
      {"IMPORT_EDGECURVES", {KelMMMPCurveType, KelMMMEdgeCurveType, KelMMMSurfaceType}},
      {nullptr, {KelMMMPCurveType, KelMMMSurfaceType, KelMMMEdgeCurveType}},
  };
  for (const auto& c : cases) {
    std::vector<KelMMMType> deleted;
    auto* engine = new KelM2TuvEngine;
    // The mode is read when the engine is destroyed, so it has to be set before the delete; null
    // stands for no mode.
    engine->SetMode(c.mode);
    // The edge curve is made first and the p-curve last, an order that neither case expects.
    // P-curves go first in both; only the edge curve and the surface change places.
    MakeBoundMObject(engine, KelMMMEdgeCurveType, KelM2TuvTypeCEC, 1, &deleted);
    MakeBoundMObject(engine, KelMMMSurfaceType, KelM2TuvTypeMSU, 2, &deleted);
    MakeBoundMObject(engine, KelMMMPCurveType, KelM2TuvTypeMPC, 3, &deleted);
    delete engine;
    EXPECT_EQ(deleted, c.order) << (c.mode ? c.mode : "no mode");
  }
}

}  // namespace

namespace {

TEST(KelM2TuvEngine, InGeometryOnlyModeCollectsWhatTheAnalysersKeptAsGeometryOnly) {
  KelM2TuvEngine engine;
  KelMMMObject* kept = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 1);
  KelMMMObject* thin = MakeBoundMObject(&engine, KelMMMFaceType, KelM2TuvTypeMFA, 2);
  // Analysers that report go to the engine's collector, which owns them from then on.
  EXPECT_EQ((new KelM2TuvFaceAnalyser(&engine, kept->GetM2Tuv(), 0, M2TuvAnalyserStatus_MFGeometryOnly))->Analyse(), 1);
  EXPECT_EQ((new KelM2TuvFaceAnalyser(&engine, thin->GetM2Tuv(), 0, M2TuvAnalyserStatus_MFTHIN))->Analyse(), 1);
  ASSERT_EQ(engine.GetAnalyserCollector(), engine.GetOrMakeAnalyserCollector());
  EXPECT_EQ(engine.GetAnalyserCollector()->GetNbCollected(), 2);

  engine.SetMode("GeometryOnly");
  KelM2TuvObjects list;
  // Edges are asked for, yet the answer is a face: in this mode the requested type is not what
  // selects. The face whose analyser reported the thin status stays out.
  engine.CollectType(KelMMMEdgeType, list);
  EXPECT_EQ(list.Size(), 1);
  EXPECT_EQ(list[1], kept->GetM2Tuv());
}

}  // namespace
