/*
 * Checks the helpers that raise errors: what they throw and the line they write to the error
 * trace. A table of helpers and a table of catalogue keys are run through Thrown, which turns a
 * throw into a returned error; the tests then read class, key, number, parameters or diagnosis
 * from it and end with Flush. Where the trace text matters, a KelM2TuvTraceCapture is set up
 * before the throw and cleared between passes, because it gathers text across throws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceCapture.h"
#include "KelNullTrap.h"

namespace {

// The size test has to come first: sizes are unsigned, so a shorter s would give a huge start
// position and compare would throw std::out_of_range. With 5 characters in s and 22 in end, 5 - 22
// wraps round.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The error the work threw, owned by the caller; fails the test when nothing was thrown.
KelError* Thrown(const std::function<void()>& work) {
  // The check below is EXPECT and not ASSERT, because ASSERT returns without a value and this
  // function has a result. The tests therefore repeat the null check with ASSERT before they use
  // the error.
  KelError* error = GevTkCompatCtx(work);
  EXPECT_NE(error, nullptr);
  return error;
}

// One row per helper. The name is more than a label: the helper must write it into its trace line,
// so it has to match the function name to the letter.
struct Thrower {
  const char* name;
  std::function<void()> raise;
  // Spelled out as text and not taken from the key constants, so that a changed constant shows up
  // as a failure.
  const char* key;
  // True expects KelM2TuvInternalError, false KelM2TuvInputError. Here only the keys numbered 300
  // and 301 are internal.
  bool internal;
};

// The helpers differ in their leading arguments, so each is wrapped in a lambda that passes null
// for the objects and "T" as the last text. The nulls are part of the test: the error must come
// out even with no object to describe.
const Thrower kThrowers[] = {
    {"KelM2TuvThrowError_InputErrorCurveOutsideSupportMaxLimits_VED",
     [] { KelM2TuvThrowError_InputErrorCurveOutsideSupportMaxLimits_VED(nullptr, "T"); },
     "CurveOutsideSupportMaxLimitsERR_419", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_LOO", [] { KelM2TuvThrowError_InputErrorInvalidDomain_LOO(nullptr, "T"); },
     "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_MFA", [] { KelM2TuvThrowError_InputErrorInvalidDomain_MFA(nullptr, "T"); },
     "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_VCO", [] { KelM2TuvThrowError_InputErrorInvalidDomain_VCO(nullptr, "T"); },
     "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_VCOS",
     [] { KelM2TuvThrowError_InputErrorInvalidDomain_VCOS(nullptr, "T"); }, "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR",
     [] { KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(nullptr, nullptr, "T"); }, "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA",
     [] { KelM2TuvThrowError_InputErrorInvalidDomain_VCO_CFA(nullptr, nullptr, "T"); }, "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag",
     [] { KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag(nullptr, nullptr, "T"); }, "InvalidDomainERR_410", false},
    {"KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA",
     [] { KelM2TuvThrowError_InputErrorInvalidFaceNotSplitted_MFA(nullptr, "T"); }, "NotSplittedFaceERR_418", false},
    {"KelM2TuvThrowError_InputErrorInvalidFace_MFA", [] { KelM2TuvThrowError_InputErrorInvalidFace_MFA(nullptr, "T"); },
     "InvalidInputFaceERR_416", false},
    {"KelM2TuvThrowError_InputErrorThinFace_MFA", [] { KelM2TuvThrowError_InputErrorThinFace_MFA(nullptr, "T"); },
     "ThinFaceERR_414", false},
    {"KelM2TuvThrowError_InputErrorZEdge_LOO", [] { KelM2TuvThrowError_InputErrorZEdge_LOO(nullptr, "T"); },
     "ZEdgeERR_400", false},
    {"KelM2TuvThrowError_InternalErrorCurveError_LOO",
     [] { KelM2TuvThrowError_InternalErrorCurveError_LOO(nullptr, "T"); }, "CurveERR_301", true},
    {"KelM2TuvThrowError_InternalErrorMiscError", [] { KelM2TuvThrowError_InternalErrorMiscError("T"); },
     "MiscErrorERR_300", true},
    {"KelM2TuvThrowError_IntersectingLoopsWithDiagnosis",
     [] {
       const double p[3] = {0, 0, 1}, q[3] = {0, 0, 2};
       KelM2TuvThrowError_IntersectingLoopsWithDiagnosis(p, q, nullptr, nullptr, "T");
     },
     "IntersectingLoopsERR_412", false},
    {"KelM2TuvThrowError_MigrationKeyRedefinition", [] { KelM2TuvThrowError_MigrationKeyRedefinition(7, "T"); },
     "MigrationKeyRedefinitionERR_421", false},
};

TEST(KelM2TuvThrowError, EachThrowerTracesItsLineAndThrowsItsKeyAndClass) {
  KelM2TuvTraceCapture capture;
  for (const Thrower& t : kThrowers) {
    SCOPED_TRACE(t.name);
    // The capture lives through the whole loop; without this the lines of the helpers before would
    // stand in front of the expected one.
    capture.Clear();
    KelError* e = Thrown(t.raise);
    ASSERT_NE(e, nullptr);
    // For the row with key 300 the text is "KelM2TuvThrowError : T :
    // KelM2TuvThrowError_InternalErrorMiscError : KelThrow : errorid 300", followed by two
    // newlines.
    EXPECT_EQ(capture.err, std::string("KelM2TuvThrowError : T : ") + t.name + " : KelThrow : errorid " +
                               std::to_string(e->GetId()) + "\n\n");
    EXPECT_EQ(capture.out, "");
    EXPECT_TRUE(e->IsA(t.internal ? "KelM2TuvInternalError" : "KelM2TuvInputError"));
    EXPECT_STREQ(e->GetMsgId(), t.key);
    EXPECT_STREQ(e->GetMsgCatalog(), "KelM2TuvCatalogError");
    // The trace check took the id from the error itself, so this one ties it to the key. The same
    // function gives the number for internal keys.
    EXPECT_EQ(e->GetId(), KelXlatorInputError::MessageNumberOf(t.key));
    EXPECT_EQ(e->GetInformationOnErrorType(), 0);
    EXPECT_TRUE(EndsWith(e->GetFile(), "KelM2TuvThrowError.cpp")) << e->GetFile();
    // The number is a line of KelM2TuvThrowError.cpp and is the same for all rows, whichever
    // helper was called. An edit there that moves the throwing statement needs a new number here
    // and in the null error test.
    EXPECT_EQ(e->GetLine(), 94);
    e->Flush();
  }
}

TEST(KelM2TuvThrowError, EveryCatalogueKeyIsThrownAndCaughtAsItsClass) {
  // This table goes through the key constants and pins their numbers, also for keys that no helper
  // row above uses, such as 310 or 2001.
  struct Key { const char* key; int number; bool internal; };
  const Key keys[] = {
      {KelM2TuvKeyMiscError300, 300, true},
      {KelM2TuvKeyCurve301, 301, true},
      {KelM2TuvKeyLowMemory310, 310, true},
      {KelM2TuvKeyZEdge400, 400, false},
      {KelM2TuvKeyMisOrientedFace403, 403, false},
      {KelM2TuvKeyUnMergedEdge404, 404, false},
      {KelM2TuvKeyZEdge405, 405, false},
      {KelM2TuvKeyInvalidDomain410, 410, false},
      {KelM2TuvKeyIntersectingLoops412, 412, false},
      {KelM2TuvKeyThinFace414, 414, false},
      {KelM2TuvKeyInvalidEdgeConfiguration415, 415, false},
      {KelM2TuvKeyInvalidInputFace416, 416, false},
      {KelM2TuvKeyNotSplittedFace418, 418, false},
      {KelM2TuvKeyCurveOutsideSupportMaxLimits419, 419, false},
      {KelM2TuvKeyInvalidWireGap420, 420, false},
      {KelM2TuvKeyMigrationKeyRedefinition421, 421, false},
      {KelM2TuvKeyEdgeGapInLoop2001, 2001, false},
      {KelM2TuvKeyEmptyShell2002, 2002, false},
      {KelM2TuvKeyThinFace2003, 2003, false},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    KelError* e = Thrown([&k] {
      // No else is needed because KelM2TuvThrowError does not return. If it did, an internal key
      // would go on to throw the input error and the class checks below would fail.
      if (k.internal)
        KelM2TuvThrowError(new KelM2TuvInternalError(k.key, KelM2TuvCatalogError), "caller", "second");
      KelM2TuvThrowError(new KelM2TuvInputError(k.key), "caller", "second");
    });
    ASSERT_NE(e, nullptr);
    // IsAKindOf must accept the wider KelXlator name while IsA names the class itself, so an error
    // is found under both.
    EXPECT_TRUE(e->IsAKindOf(k.internal ? "KelXlatorInternalError" : "KelXlatorInputError"));
    EXPECT_TRUE(e->IsA(k.internal ? "KelM2TuvInternalError" : "KelM2TuvInputError"));
    EXPECT_STREQ(e->GetMsgId(), k.key);
    // The input error was built from the key alone and the internal one with an explicit
    // catalogue, yet both must answer the same catalogue.
    EXPECT_STREQ(e->GetMsgCatalog(), "KelM2TuvCatalogError");
    EXPECT_EQ(e->GetId(), k.number);
    e->Flush();
  }
}

TEST(KelM2TuvThrowError, MissingTextsAreLeftOutOfTheLine) {
  KelM2TuvTraceCapture capture;
  struct Case { const char* caller; const char* second; const char* line; };
  // A null text takes its " : " separator with it, so no empty field is left. The last row pins
  // that the caller's text is copied as data: used as a format, its %s and %n would fetch
  // arguments nobody passed.
  const Case cases[] = {
      {nullptr, nullptr, "KelM2TuvThrowError : KelThrow : errorid 414\n\n"},
      {"caller", nullptr, "KelM2TuvThrowError : caller : KelThrow : errorid 414\n\n"},
      {nullptr, "second", "KelM2TuvThrowError : second : KelThrow : errorid 414\n\n"},
      {"100%s%n", "second", "KelM2TuvThrowError : 100%s%n : second : KelThrow : errorid 414\n\n"},
  };
  for (const Case& c : cases) {
    capture.Clear();
    KelError* e = Thrown([&] { KelM2TuvThrowError(new KelM2TuvInputError(KelM2TuvKeyThinFace414), c.caller, c.second); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(capture.err, c.line);
    e->Flush();
  }
  capture.Clear();
  // The helper's own name still fills the second place when the caller's text is null.
  KelError* e = Thrown([] { KelM2TuvThrowError_InternalErrorMiscError(nullptr); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(capture.err, "KelM2TuvThrowError : KelM2TuvThrowError_InternalErrorMiscError : KelThrow : errorid 300\n\n");
  e->Flush();
}

TEST(KelM2TuvThrowError, ANullErrorEndsInTheNullTrapInsteadOfReturning) {
  KelM2TuvTraceCapture capture;
  KelError* e = Thrown([] { KelM2TuvThrowError(nullptr, "caller", nullptr); });
  ASSERT_NE(e, nullptr);
  // There is no error to take an id from, so the line ends in "NULL error" instead of "KelThrow :
  // errorid" and a number. The null second text is left out here too.
  EXPECT_EQ(capture.err, "KelM2TuvThrowError : caller : NULL error\n\n");
  EXPECT_TRUE(e->IsA("KelSysFatalError"));
  EXPECT_EQ(e->GetId(), KelSysFatalError::NullTrapId);
  EXPECT_EQ(e->GetLine(), 94);
  e->Flush();
}

TEST(KelM2TuvThrowError, MessageParametersAndDiagnoses) {
  const double p[3] = {0, 0, 1}, q[3] = {0, 0, 2};
  KelListPtrKelBody bodies;  // an empty list, as a face without intersection bodies passes
  KelError* loops = Thrown([&] {
    KelM2TuvThrowError_IntersectingLoopsWithDiagnosis(p, q, &bodies, nullptr, nullptr);
  });
  ASSERT_NE(loops, nullptr);
  // Both points travel in one parameter, joined by a space, and not in two.
  ASSERT_EQ(loops->GetNLSDiagnosticParamCount(), 1);
  EXPECT_STREQ(loops->GetNLSDiagnosticParam(0), "(0,0,1) (0,0,2)");
  // The cast is unchecked and relies on the helper attaching a KelGevDiagnosis. A null stays null
  // through it, so the check may follow.
  auto* diagnosis = static_cast<KelGevDiagnosis*>(loops->GetDiagnosis());
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_STREQ(diagnosis->GetMsgId(), "IntersectingLoopsERR_412");
  EXPECT_STREQ(diagnosis->GetMsgCatalog(), "KelM2TuvCatalogError");
  EXPECT_TRUE(diagnosis->HasLocation());
  EXPECT_EQ(diagnosis->GetLocationFlag(), 0);
  loops->Flush();

  struct KeyCase { uint64_t key; const char* text; };
  // The keys are chosen to show a loss of width or sign: a signed print would turn the first into
  // -1, a cut to 32 bits the second into 1. Zero must still give a digit, not an empty text.
  const KeyCase keys[] = {{UINT64_MAX, "18446744073709551615"}, {(uint64_t(1) << 32) + 1, "4294967297"}, {0, "0"}};
  for (const KeyCase& k : keys) {
    KelError* e = Thrown([&] { KelM2TuvThrowError_MigrationKeyRedefinition(k.key, "KelM2TuvEngine::SetMigrKey"); });
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetNLSDiagnosticParamCount(), 1);
    EXPECT_STREQ(e->GetNLSDiagnosticParam(0), k.text);
    e->Flush();
  }
}

TEST(KelM2TuvThrowError, TheVEdgeThrowerTakesOverTheCallersDiagnosis) {
  // The test drops no reference of its own after the throw, since the error takes this one over.
  KelGevDiagnosis* diagnosis = new KelGevDiagnosis("InvalidDomainERR_410", "KelM2TuvCatalogError");
  KelError* e = Thrown([&] { KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag(nullptr, diagnosis, "chain"); });
  ASSERT_NE(e, nullptr);
  // The pointer itself is compared, so a copy would fail. Both checks must stand before Flush,
  // while the error still keeps the diagnosis alive.
  EXPECT_EQ(e->GetDiagnosis(), diagnosis);
  EXPECT_EQ(diagnosis->GetRefCount(), 1);  // only the error's: it goes with the error
  e->Flush();
}

}  // namespace
