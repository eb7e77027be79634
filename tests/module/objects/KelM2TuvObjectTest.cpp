/*
 * Checks the base classes of the migration objects: ids, identity texts, trace lines, stream
 * selection, the link to the host's M object and the services reached through the engine. An
 * object takes its id from a counter of its engine and, if it has a key, can be found there until
 * it is deleted; without an engine its accessors answer null, zero or -1. Identity texts depend on
 * trace modes that belong to the process, so tests that change them do so before they make an
 * engine. The trace tests compare the captured channels and also check the number of characters
 * answered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelGeoFactory.h"
#include "KelRef.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelXlatorDecodeTool.h"

namespace {

// Gives the type with the key or id that the trace modes call for, and leaves out the object's own
// data.
std::string Identity(const KelM2TuvObject& object) {
  KelUnicodeString text;
  object.TraceThisNoData(text, nullptr, nullptr);
  return text.Str();
}

TEST(KelM2TuvObject, MadeWithoutEngineHasNoIdAndReachesNothing) {
  KelM2TuvTestObject object(nullptr, KelM2TuvTypeVED);
  EXPECT_EQ(object.GetM2TuvObjectId(), -1);
  EXPECT_EQ(object.GetStreamStatus(), 1u);
  EXPECT_EQ(object.GetEngine(), nullptr);
  EXPECT_EQ(object.GetFactory(), nullptr);
  EXPECT_EQ(object.GetImplicitFactoryProtected(), nullptr);
  EXPECT_EQ(object.GetTopData(), nullptr);
  EXPECT_EQ(object.GetSoftwareConfiguration(), nullptr);
  EXPECT_EQ(object.GetOrMakeCellMerger(), nullptr);
  EXPECT_EQ(object.GetOrMakeCellManager(), nullptr);
  EXPECT_EQ(object.CurrentLevel(), KelM2TuvObject::NoLevel);
  EXPECT_EQ(KelM2TuvObject::GetLevelOf(nullptr), KelM2TuvObject::NoLevel);
  // Outside the debug mode no stream is asked and the status stays unevaluated.
  EXPECT_FALSE(object.IsObjectToStream(M2TuvStream_trace));
  // Status 1 means not yet evaluated. Asking outside the debug mode must not settle it, or a later
  // question would be answered from a wrong state.
  EXPECT_EQ(object.GetStreamStatus(), 1u);

  KelM2TuvTestMigrObject migr(nullptr, nullptr, KelM2TuvTypeMFA, 12);
  EXPECT_EQ(migr.GetM2TuvObjectId(), -1);
  EXPECT_EQ(migr.GetInterface(), nullptr);
  // The key given at construction is kept without an engine; it is a separate number from the
  // object id, which stays -1.
  EXPECT_EQ(migr.GetId(), 12u);
  EXPECT_EQ(migr.IsStreamed(), 0);
  KelListPtrKelFace faces;
  KelRawCollint orientations;
  EXPECT_EQ(migr.GetInvertedFacesTuv(faces, orientations), 0);
  EXPECT_EQ(faces.Size(), 0);
  unsigned char reported = 0;
  EXPECT_FALSE(migr.CheckAndUpdateInvertedFacesTuv(nullptr, reported));
}

TEST(KelM2TuvObject, InDebugModeAnObjectNoStreamSelectsEndsAtZero) {
  // In debug mode the same question is really evaluated, so the status goes from 1 to 0 even
  // without an engine.
  KelMathDebug::SetActive(true);
  KelM2TuvTestObject object(nullptr, KelM2TuvTypeVED);
  EXPECT_FALSE(object.IsObjectToStream(M2TuvStream_follow));
  EXPECT_EQ(object.GetStreamStatus(), 0u);
}

TEST(KelM2TuvObject, TypeTextsTolerateAnyCode) {
  // The codes 1 and 32 are the ends of the known range; 0, 33 and -1 lie outside and give the
  // unknown text.
  const struct { int type; const char* text; } cases[] = {
      {0, "???"}, {1, "MBO"}, {5, "MFA"}, {13, "VFA"}, {30, "OSM"}, {31, "HSM"}, {32, "CEC"}, {33, "???"}, {-1, "???"}};
  for (const auto& c : cases) EXPECT_STREQ(KelM2TuvObject::TraceNameChar(c.type), c.text) << c.type;
  EXPECT_STREQ(KelM2TuvObject::TraceNameChar(static_cast<const KelM2TuvObject*>(nullptr)), "???");
}

// The trace modes are read once per process: one process per case.
struct IdentityCase {
  // The name becomes part of the test's name, so it has to be unique and free of blanks and
  // punctuation.
  const char* name;
  int mask;
  uint64_t key;
  const char* identity;
};

// GoogleTest finds this function through the parameter's type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class KelM2TuvIdentity : public testing::TestWithParam<IdentityCase> {};

TEST_P(KelM2TuvIdentity, FollowsTheTraceModes) {
  KelM2TuvVars::CreateVars();  // before the engine would make it, resetting the modes
  KelM2TuvTraceModeSetMask(GetParam().mask);
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject object(&engine, nullptr, KelM2TuvTypeMFA, GetParam().key);
  // A fixed id keeps the expected text independent of how many ids the engine has handed out
  // before.
  object.SetID(7);
  EXPECT_EQ(Identity(object), GetParam().identity);
}

constexpr int MOBID = KelM2TuvTraceModeBitMOBID;
constexpr int NOKEY = KelM2TuvTraceModeBitNOKEY;

// NOKEY hides the key and leaves the id to MOBID, but a key of zero is still shown. Only the low
// half of the key is printed: 2^32 + 5 gives k5, and 0xFFFFFFFF, read as signed, gives k-1.
INSTANTIATE_TEST_SUITE_P(
    Modes, KelM2TuvIdentity,
    testing::Values(IdentityCase{"Key", 0, 5, "MFA(k5)"}, IdentityCase{"KeyAndId", MOBID, 5, "MFA(k5)(i7)"},
                    IdentityCase{"NoKey", MOBID | NOKEY, 5, "MFA(i7)"},
                    IdentityCase{"NoKeyButKeyZero", NOKEY, 0, "MFA(k0)"},
                    // The low 32 bits, signed.
                    IdentityCase{"HighBitsLeftOut", 0, (uint64_t{1} << 32) + 5, "MFA(k5)"},
                    IdentityCase{"Signed", 0, 0xFFFFFFFFu, "MFA(k-1)"}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

TEST(KelM2TuvObject, PlainObjectsShowTheirIdUnderMOBID) {
  KelM2TuvVars::CreateVars();  // before the engine would make it, resetting the modes
  KelM2TuvTraceModeSetMask(MOBID);
  KelM2TuvEngine engine;
  KelM2TuvTestObject object(&engine, KelM2TuvTypeVED);
  // After the engine's cell manager.
  EXPECT_EQ(Identity(object), "VED(i2)");
}

TEST(KelM2TuvObject, NamesReplaceEveryBlankOnce) {
  KelM2TuvTestMigrObject object(nullptr, nullptr, KelM2TuvTypeMED, 3, "a b");
  KelUnicodeString traced;
  // The answer counts all characters added, the two marks included: 1 + 7 for "MED(k3)" + 4 for "
  // a b" + 1 = 13.
  EXPECT_EQ(object.TraceThis(traced, "<", ">"), 13);
  EXPECT_EQ(traced.Str(), "<MED(k3) a b>");
  // A null replacement leaves the blanks in place, and the flag decides whether the data follow
  // the identity.
  EXPECT_EQ(object.GetObjectName(nullptr, true).Str(), "MED(k3) a b");
  EXPECT_EQ(object.GetObjectName("_", true).Str(), "MED(k3)_a_b");
  EXPECT_EQ(object.GetObjectName("_", false).Str(), "MED(k3)");
  // A replacement that holds a blank is not replaced again.
  EXPECT_EQ(object.GetObjectName(" _ ", true).Str(), "MED(k3) _ a _ b");
}

TEST(KelM2TuvObject, TraceLinesGoToTheirChannel) {
  KelM2TuvTraceCapture capture;
  KelM2TuvTestMigrObject object(nullptr, nullptr, KelM2TuvTypeMFA, 5, "d");
  struct Line {
    // A plain function pointer is enough because none of the lambdas below captures anything.
    int (*write)(const KelM2TuvObject&);
    const char* out;
    const char* err;
  };
  // Lines after the first are indented by the width of the identity, 7 for "MFA(k5)". OutNoData
  // ends the line itself, so a message that already ends in a line break gives an empty line after
  // it. "50%" passes unchanged through the call that takes no format.
  const Line lines[] = {
      {[](const KelM2TuvObject&) { return KelM2TuvObject::OutStr("x%d", 1); }, "x1", ""},
      {[](const KelM2TuvObject&) { return KelM2TuvObject::ErrStr("x%d", 2); }, "", "x2"},
      {[](const KelM2TuvObject&) { return KelM2TuvObject::OutStr1("f"); }, "f {\n", ""},
      {[](const KelM2TuvObject&) { return KelM2TuvObject::OutStr2("f"); }, "f }\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutObjectLevel(" : %s\n", "m"); }, "MFA(k5) d : m\n", ""},
      {[](const KelM2TuvObject& o) { return o.ErrObjectLevel(" : m\n"); }, "", "MFA(k5) d : m\n"},
      {[](const KelM2TuvObject& o) { return o.OutObjectLevelNoDataFMT(" : %d\n", 4); }, "MFA(k5) : 4\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutObjectLevelNoData(" : 50%\n"); }, "MFA(k5) : 50%\n", ""},
      {[](const KelM2TuvObject& o) { return o.ErrObjectLevelNoData(" : e\n"); }, "", "MFA(k5) : e\n"},
      {[](const KelM2TuvObject& o) { return o.OutMethod1("::Make"); }, "MFA(k5) d::Make {\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutMethod2("::Make"); }, "MFA(k5) d::Make }\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutNoData1(" : a\nb"); }, "MFA(k5) : a\n       b {\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutNoData2(" : a"); }, "MFA(k5) : a }\n", ""},
      {[](const KelM2TuvObject& o) { return o.OutNoData(" : a\nb\n"); }, "MFA(k5) : a\n       b\n\n", ""},
      // A null format leaves only the message out.
      {[](const KelM2TuvObject& o) { return o.OutNoData(nullptr); }, "MFA(k5)\n", ""},
      {[](const KelM2TuvObject&) { return KelM2TuvObject::OutStr(nullptr); }, "", ""},
  };
  for (const Line& line : lines) {
    capture.Clear();
    const int printed = line.write(object);
    EXPECT_EQ(capture.out, line.out);
    EXPECT_EQ(capture.err, line.err);
    // Each call answers the number of characters it printed; as the other channel is empty, the
    // two sizes can be added.
    EXPECT_EQ(printed, static_cast<int>(capture.out.size() + capture.err.size())) << line.out << line.err;
  }

  // The text starts with a mark to show that the calls append and do not overwrite.
  KelUnicodeString text("|");
  // The answer covers only what was added: 9 for "MFA(k5) d" and 4 for " : 1". The next one adds 7
  // + 1 = 8, and a null object adds nothing.
  EXPECT_EQ(object.StrObjectLevel(text, " : %d", 1), 13);
  EXPECT_EQ(KelM2TuvObject::StrObjectLevelNoData(&object, text, "!"), 8);
  EXPECT_EQ(KelM2TuvObject::StrObjectLevelNoData(nullptr, text, "!"), 0);
  EXPECT_EQ(text.Str(), "|MFA(k5) d : 1MFA(k5)!");

  // An object in the level loop starts its lines with its level.
  struct Leveled : KelM2TuvTestMigrObject {
    Leveled() : KelM2TuvTestMigrObject(nullptr, nullptr, KelM2TuvTypeMFA, 5) {}
    int CurrentLevel() const override { return 3; }
  } leveled;
  capture.Clear();
  const int printed = leveled.OutNoData(" : a\nb");
  // The level is part of the prefix, so the indent grows from 7 to 10, the width of "L3 MFA(k5)".
  EXPECT_EQ(capture.out, "L3 MFA(k5) : a\n          b\n");
  EXPECT_EQ(printed, static_cast<int>(capture.out.size()));

  // An inactive channel: nothing printed, nothing answered.
  KelM2TuvTraceChannels::GetTrace()->SetActive(0);
  capture.Clear();
  EXPECT_EQ(object.OutObjectLevel(" : m\n"), 0);
  EXPECT_EQ(KelM2TuvObject::OutStr("x"), 0);
  EXPECT_EQ(capture.out, "");
}

TEST(KelM2TuvObject, SetIdKeepsLaterIdsAboveIt) {
  KelM2TuvEngine engine;
  engine.OperM2TuvObjectIdNoType(10);
  KelM2TuvTestObject object(&engine, KelM2TuvTypeVED);  // 11
  // The counter only moves up: id 50 raises it to 50, id 5 is taken by the object but leaves it
  // there, and 51 raises it again. The next object therefore gets 52 and cannot repeat an id.
  const struct { int id; int counter; } cases[] = {{50, 50}, {5, 50}, {51, 51}};
  for (const auto& c : cases) {
    object.SetID(c.id);
    EXPECT_EQ(object.GetM2TuvObjectId(), c.id);
    EXPECT_EQ(engine.LastM2TuvObjectIdNoType(), c.counter) << c.id;
  }
  KelM2TuvTestObject next(&engine, KelM2TuvTypeVED);
  EXPECT_EQ(next.GetM2TuvObjectId(), 52);
}

// Every counter stops at its top: the object that would pass it is refused with an error,
// and the counter stays where it was (no wrap to negative ids).
TEST(KelM2TuvObject, AnIdCounterAtItsTopRefusesTheNextObject) {
  KelM2TuvEngine engine;
  KelM2TuvTestObject object(&engine, KelM2TuvTypeVED);
  // Setting the id by hand brings the counter to its top without making that many objects.
  object.SetID(KelM2TuvEngine::MaxM2TuvObjectId);
  EXPECT_EQ(engine.LastM2TuvObjectIdNoType(), KelM2TuvEngine::MaxM2TuvObjectId);
  for (int type : {KelM2TuvTypeVED, KelM2TuvTypeMFA}) {
    SCOPED_TRACE(type);
    // The constructor itself raises the error, so the object never comes into being.
    KelError* error = GevTkCompatCtx([&] { KelM2TuvTestObject next(&engine, type); });
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
    error->Flush();
    EXPECT_EQ(engine.LastM2TuvObjectIdNoType(), KelM2TuvEngine::MaxM2TuvObjectId);
  }
  // The stream counter, apart from the others, stops the same way; the sum of the counters,
  // a trace figure, is counted wide.
  for (int n = 0; n < 2; ++n) {
    // The first pass takes the stream counter exactly to its top and is accepted; the second would
    // pass it and is refused.
    KelError* error =
        GevTkCompatCtx([&] { engine.OperM2TuvObjectIdType(KelM2TuvTypeOSM, KelM2TuvEngine::MaxM2TuvObjectId); });
    EXPECT_EQ(error != nullptr, n == 1);
    if (error) error->Flush();
  }
  // Two counters now stand at their top, so their sum no longer fits the range of a single id and
  // has to be compared as a wider type.
  EXPECT_GT(engine.GetM2TuvObjectIdSum(), static_cast<long long>(KelM2TuvEngine::MaxM2TuvObjectId));
}

TEST(KelM2TuvMigrObject, AKeyedObjectIsFoundUntilItGoes) {
  KelM2TuvEngine engine;
  // Made on the heap so that it can be deleted while the engine is still there to be asked.
  auto* keyed = new KelM2TuvTestMigrObject(&engine, nullptr, KelM2TuvTypeMFA, 8);
  KelM2TuvTestMigrObject unkeyed(&engine, nullptr, KelM2TuvTypeMED, 0);
  EXPECT_EQ(engine.Find(8), keyed);
  // Key 0 means no key: the unkeyed object exists but is not registered under it.
  EXPECT_EQ(engine.Find(0), nullptr);
  EXPECT_EQ(Identity(unkeyed), "MED(k0)");
  delete keyed;
  EXPECT_EQ(engine.Find(8), nullptr);
}

TEST(KelM2TuvMigrObject, ObjectsWithoutKeyAreAnnouncedOnRequest) {
  // Set before the objects are made, since the line is written during construction.
  setenv("KelM2TuvNullKey", "1", 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvTestMigrObject unkeyed(nullptr, nullptr, KelM2TuvTypeMED, 0);
  KelM2TuvTestMigrObject keyed(nullptr, nullptr, KelM2TuvTypeMFA, 1);
  // Only the object with key 0 is announced; the one with key 1 adds no line.
  EXPECT_EQ(capture.out, "KelM2TuvMigrObject : null key : MED\n");
}

TEST(KelM2TuvMigrObject, UnbindsItsMObjectOnlyWhileItDesignatesIt) {
  KelM2TuvTestMObject mobject(KelMMMFaceType);
  auto* first = new KelM2TuvTestMigrObject(nullptr, &mobject, KelM2TuvTypeMFA, 1);
  // Construction gives the object its M object, but the link back is set by hand here, and
  // deletion has to clear it.
  mobject.SetM2Tuv(first);
  EXPECT_EQ(first->GetInterface(), &mobject);
  delete first;
  EXPECT_EQ(mobject.GetM2Tuv(), nullptr);

  KelM2TuvTestMigrObject other(nullptr, nullptr, KelM2TuvTypeMFA, 2);
  auto* stale = new KelM2TuvTestMigrObject(nullptr, &mobject, KelM2TuvTypeMFA, 3);
  // The M object now points to another object, so deleting the stale one must leave that link
  // alone.
  mobject.SetM2Tuv(&other);
  delete stale;
  EXPECT_EQ(mobject.GetM2Tuv(), &other);
  // The other object was made without an M object and would not clear this link when it goes, so
  // the test does it.
  mobject.SetM2Tuv(nullptr);
}

TEST(KelM2TuvMigrObject, SelectionsNameTheObjectByIdOrKey) {
  KelM2TuvEngine engine;
  engine.OperM2TuvObjectIdNoType(1);  // after the engine's cell manager, id 1
  // The key has a bit above the low 32, and the selections below still match it as k9.
  KelM2TuvTestMigrObject object(&engine, nullptr, KelM2TuvTypeMFA, (uint64_t{1} << 32) + 9);  // id 3
  // The answer is the place of the match among the parts separated by dots: "(k7).(k9)" gives 2
  // because the second part fits. No match and a null selection give 0, and "ALL" has a code of
  // its own.
  const struct { const char* selection; int inString; int evaluated; } cases[] = {
      {"(i3)", 1, 1}, {"(k7).(k9)", 2, 2}, {"ALL", XLATORDECODEALL, XLATORDECODEALL}, {"(k4)", 0, 0},
      {nullptr, 0, 0}};
  for (const auto& c : cases) {
    XlatorDecodeData data;
    EXPECT_EQ(object.IsMigrObjectInString(c.selection), c.inString) << (c.selection ? c.selection : "null");
    EXPECT_EQ(object.EvalStream_V(c.selection, data), c.evaluated) << (c.selection ? c.selection : "null");
  }
  KelM2TuvTestObject plain(&engine, KelM2TuvTypeVED);
  XlatorDecodeData data;
  // A plain object has no selection rule of its own and answers undefined, which differs from the
  // 0 of an object that was not selected.
  EXPECT_EQ(plain.EvalStream_V(nullptr, data), XLATORDECODEUNDEF);
}

TEST(KelM2TuvMigrObject, MigrationMakesTheTargetTheEnginesAndInactiveUnlessItIsTheWorkingBody) {
  KelM2TuvEngine engine;
  // Adopt takes over the reference the new factory starts with, so the factory is released at the
  // end of the test.
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory());
  KelBody* working = KelBody::Create(factory.Get());
  KelBody* target = KelBody::Create(factory.Get());
  engine.SetWorkingBody(working);
  KelM2TuvTestMigrObject object(&engine, nullptr, KelM2TuvTypeMBO, 0);
  object.Migrate(target);
  EXPECT_EQ(engine.GetTargetBody(), target);
  // A target other than the working body is switched off; the second migration goes into the
  // working body, which has to stay active.
  EXPECT_FALSE(target->IsActive());
  object.Migrate(working);
  EXPECT_EQ(engine.GetTargetBody(), working);
  EXPECT_TRUE(working->IsActive());
  // The factory was declared after the engine and is therefore released first, so the working body
  // is taken off the engine before that.
  engine.SetWorkingBody(nullptr);
}

TEST(KelM2TuvMigrObject, ReachesTheEnginesCellManagerAndMerger) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject object(&engine, nullptr, KelM2TuvTypeMFA, 4);
  EXPECT_EQ(object.GetOrMakeCellManager(), engine.GetCellManager());
  EXPECT_NE(engine.GetCellManager(), nullptr);
  // The merger is made on first use only.
  EXPECT_EQ(object.GetCellMerger(), nullptr);
  KelM2TuvCellMerger* merger = object.GetOrMakeCellMerger();
  ASSERT_NE(merger, nullptr);
  EXPECT_EQ(object.GetCellMerger(), merger);
  // The object and its engine must share one merger; a second one would split the work between
  // them.
  EXPECT_EQ(engine.GetOrMakeCellMerger(), merger);
}

}  // namespace
