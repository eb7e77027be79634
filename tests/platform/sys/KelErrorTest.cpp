/*
 * Exercises host errors as reference-counted heap objects and the wrapper that runs a callable and
 * hands back the KelError it threw, or null when it threw none. A thrown error carries its
 * creator's reference to whoever catches it, so each test that receives one reads what it needs
 * and then calls Flush to give that reference up. Standard exceptions and the fatal routines take
 * the same path, arriving as errors with their own ids and classes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "GevTkCompatCtx.h"
#include "KelNullTrap.h"

namespace {

// A diagnosis-like object whose death the test can see.
class Tracked : public KelBaseUnknown {
 public:
  explicit Tracked(bool* dead) : _dead(dead) {}
 protected:
  // Protected, so an instance has to live on the heap and end through its reference count; the
  // flag it points to must outlive it.
  ~Tracked() override { *_dead = true; }
 private:
  bool* _dead;
};

TEST(KelError, ReferencesAndFlush) {
  bool diagnosisDead = false;
  KelError* error = new KelError("CurveERR_301", "KelM2TuvCatalogError", 301);
  Tracked* diagnosis = new Tracked(&diagnosisDead);
  error->SetDiagnosis(diagnosis);
  diagnosis->Release();  // the error keeps its own reference
  EXPECT_FALSE(diagnosisDead);
  // AddRef answers the new count: 1 from construction plus this one. Two Flush calls are therefore
  // needed before the error dies and lets go of the diagnosis.
  EXPECT_EQ(error->AddRef(), 2);
  error->Flush();
  EXPECT_EQ(error->GetRefCount(), 1);
  error->Flush();
  EXPECT_TRUE(diagnosisDead);
}

TEST(GevTkCompatCtx, CatchesTheThrownErrorWithItsIdAndPlace) {
  KelError* caught = GevTkCompatCtx([] { KEL_THROW(new KelError("ZEdgeERR_400", "cat", 400)); });
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->GetId(), 400);
  EXPECT_STREQ(caught->GetMsgId(), "ZEdgeERR_400");
  EXPECT_NE(std::string(caught->GetFile()).find("KelErrorTest.cpp"), std::string::npos);
  EXPECT_GT(caught->GetLine(), 0);
  caught->Flush();
  // A callable that returns normally gives null, so callers can test the pointer before using it.
  EXPECT_EQ(GevTkCompatCtx([] {}), nullptr);
}

TEST(GevTkCompatCtx, ARethrowKeepsTheErrorAlive) {
  KelError* outer = GevTkCompatCtx([] {
    KelError* inner = GevTkCompatCtx([] { KEL_THROW(new KelError("A", "cat", 7)); });
    // A failure here leaves only the lambda, which then throws nothing; the null check on outer
    // stops the test itself.
    ASSERT_NE(inner, nullptr);
    // No Flush of inner: its single reference travels with the throw, which is why outer still has
    // a count of 1.
    KEL_THROW(inner);  // hands the reference on
  });
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->GetId(), 7);
  EXPECT_EQ(outer->GetRefCount(), 1);
  outer->Flush();
}

TEST(GevTkCompatCtx, StandardExceptionsAndTheFatalRoutinesBecomeHostErrors) {
  struct Case { std::function<void()> f; int id; const char* cls; };
  const Case cases[] = {
      {[] { throw std::runtime_error("boom"); }, KelGuardedError::StdExceptionId, "KelGuardedError"},
      {[] { throw std::bad_alloc(); }, KelGuardedError::OutOfMemoryId, "KelGuardedError"},
      {[] { KelGevnull("here.cpp", 12); }, KelSysFatalError::NullTrapId, "KelSysFatalError"},
      {[] { KelFatalErrorSimple("0", "KelM2TuvEngine", 3054); }, KelSysFatalError::FatalId, "KelSysFatalError"},
      {[] { KelSysCheckExpression("0", "e.cpp", 3); }, KelSysFatalError::CheckExpressionId, "KelSysFatalError"},
  };
  for (const Case& c : cases) {
    KelError* e = GevTkCompatCtx(c.f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetId(), c.id);
    EXPECT_TRUE(e->IsA(c.cls));
    EXPECT_TRUE(e->IsAKindOf("KelError"));
    e->Flush();
  }
  KelError* fatal = GevTkCompatCtx([] { KelFatalErrorSimple("0", "KelM2TuvEngine", 3054); });
  // The cast relies on the loop above having shown that this routine yields a KelSysFatalError.
  // The text joins all three arguments.
  EXPECT_STREQ(static_cast<KelSysFatalError*>(fatal)->GetText(), "fatal error 0 at KelM2TuvEngine:3054");
  fatal->Flush();
}

TEST(KelError, NlsParametersAreCopied) {
  KelError* e = new KelError("X", "cat", 1);
  const char* texts[] = {"(0,0,1)", "(0,0,2)"};
  e->SetNLSDiagnosticParams(2, texts);
  // Parameter indexes start at 0: with two texts, 1 is the last and 2 answers null.
  EXPECT_EQ(e->GetNLSDiagnosticParamCount(), 2);
  EXPECT_STREQ(e->GetNLSDiagnosticParam(1), "(0,0,2)");
  EXPECT_EQ(e->GetNLSDiagnosticParam(2), nullptr);
  e->Flush();
}

}  // namespace
