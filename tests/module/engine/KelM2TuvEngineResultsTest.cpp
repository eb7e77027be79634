/*
 * Exercises what an engine remembers for its caller: failed objects with their errors, warnings,
 * progress and objects with a problem to solve. Failures live in two pairs of lists, one global
 * and one local to the current transfer, and ReInitData empties only the local pair. Errors and
 * warnings are reference counted, so the tests compare counts to see who holds what. Test objects
 * are declared after their engine, so they are destroyed while it still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvObjects.h"
#include "KelMMMEngine.h"

namespace {

// An error with one reference more, held by the test, so that what the engine keeps shows in
// its count.
KelError* HeldError() {
  auto* error = new KelM2TuvInternalError("MiscErrorERR_300", "KelM2TuvCatalogError");
  // The count is now 2: one reference for the test and one to hand to the engine. After the
  // hand-over the test may still read the count, and must release its own reference at the end.
  error->AddRef();
  return error;
}

// The engine's lists count from 1, and a null list, which the engine gives when it has nothing,
// becomes an empty vector.
std::vector<KelM2TuvObject*> Objects(const KelM2TuvObjects* list) {
  std::vector<KelM2TuvObject*> objects;
  for (int i = 1; list && i <= list->Size(); ++i) objects.push_back((*list)[i]);
  return objects;
}

std::vector<KelError*> Errors(const KelListPtrKelError* list) {
  std::vector<KelError*> errors;
  for (int i = 1; list && i <= list->Size(); ++i) errors.push_back((*list)[i]);
  return errors;
}

// Objects and errors are parallel: the error at an index explains the object at the same index.
struct Failures {
  std::vector<KelM2TuvObject*> globalObjects, localObjects;
  std::vector<KelError*> globalErrors, localErrors;
};

Failures Read(KelM2TuvEngine& engine) {
  Failures f;
  KelListPtrKelError* errors = nullptr;
  // Both getters write to the same errors pointer, so the global errors are copied out before the
  // local call replaces it.
  f.globalObjects = Objects(engine.GetUnsuccessfullObjects(errors));
  f.globalErrors = Errors(errors);
  f.localObjects = Objects(engine.GetUnsuccessfullObjectsLocal(errors));
  f.localErrors = Errors(errors);
  return f;
}

TEST(KelM2TuvEngineResults, AnObjectFirstFailedWithoutErrorMovesToTheEndWithItsError) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject a(&engine, nullptr, KelM2TuvTypeMFA, 1), b(&engine, nullptr, KelM2TuvTypeMED, 2);
  EXPECT_EQ(engine.HasUnsuccessfullObjects(), 0);
  engine.ReInitData();  // nothing ever failed
  KelError* ea = HeldError();
  KelError* eb = HeldError();

  // Traced: a enters without error, b enters with eb, the repeat of a changes nothing, then ea
  // arrives for a. That last call takes a from the front and puts it behind b, so the order
  // becomes b, a with errors eb, ea.
  engine.AddUnsuccessfullObject(&a, nullptr);
  engine.AddUnsuccessfullObject(&b, eb);
  engine.AddUnsuccessfullObject(&a, nullptr);  // nothing new
  engine.AddUnsuccessfullObject(&a, ea);
  Failures f = Read(engine);
  const std::vector<KelM2TuvObject*> order = {&b, &a};
  const std::vector<KelError*> errors = {eb, ea};
  EXPECT_EQ(f.globalObjects, order);
  EXPECT_EQ(f.localObjects, order);
  EXPECT_EQ(f.globalErrors, errors);
  EXPECT_EQ(f.localErrors, errors);
  // The test's own, the caller's handed to the global entry, one for the local entry.
  EXPECT_EQ(ea->GetRefCount(), 3);

  // A second error is dropped: the first stays the explanation.
  KelError* again = HeldError();
  engine.AddUnsuccessfullObject(&a, again);
  // It came in with 2 references, and the engine gave back the one handed to it although it kept
  // nothing.
  EXPECT_EQ(again->GetRefCount(), 1);
  EXPECT_EQ(Read(engine).globalErrors, errors);
  again->Release();

  // A new transfer starts with an empty local pair and gives back its references.
  engine.ReInitData();
  EXPECT_EQ(engine.HasUnsuccessfullObjectsLocal(), 0);
  EXPECT_EQ(engine.HasUnsuccessfullObjects(), 2);
  // Down from 3: the local entry's reference is gone, while the global entry keeps its own.
  EXPECT_EQ(ea->GetRefCount(), 2);

  // Failed without error in the transfer before, with an error now: at the end of both pairs.
  KelM2TuvTestMigrObject c(&engine, nullptr, KelM2TuvTypeMED, 3);
  engine.AddUnsuccessfullObject(&c, nullptr);
  // This empties the local pair between c's two failures, so the next call finds c in the global
  // pair only and has to add it anew to the local one.
  engine.ReInitData();
  KelError* ec = HeldError();
  engine.AddUnsuccessfullObject(&c, ec);
  f = Read(engine);
  EXPECT_EQ(f.globalObjects, (std::vector<KelM2TuvObject*>{&b, &a, &c}));
  EXPECT_EQ(f.localObjects, std::vector<KelM2TuvObject*>{&c});
  EXPECT_EQ(f.localErrors, std::vector<KelError*>{ec});
  // Gives back the test's own references only; those handed over stay with the engine.
  for (KelError* e : {ea, eb, ec}) e->Release();
}

TEST(KelM2TuvEngineResults, WarningsAfterAReadStillReachTheCaller) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject shell(&engine, nullptr, KelM2TuvTypeMSH, 1);
  KelM2TuvObjects* objects = nullptr;
  KelListPtrKelError* warnings = nullptr;
  engine.GetWarnings(objects, warnings);
  EXPECT_EQ(objects, nullptr);
  EXPECT_EQ(warnings, nullptr);

  KelM2TuvInputWarning* none = nullptr;
  // A null warning records nothing: the first round below finds exactly one warning.
  engine.AddWarning(&shell, none);
  // The second round repeats add, read and take on lists that have already been read and emptied
  // once, where a stale list would show.
  for (int round = 0; round < 2; ++round) {
    auto* warning = new KelM2TuvInputWarning("EmptyShellERR_2002");
    KelM2TuvInputWarning* given = warning;
    engine.AddWarning(&shell, given);
    // The caller's pointer still designates the same warning after the call.
    EXPECT_EQ(given, warning) << round;
    engine.GetWarnings(objects, warnings);
    ASSERT_NE(warnings, nullptr) << round;
    EXPECT_EQ(Errors(warnings), std::vector<KelError*>{warning}) << round;
    EXPECT_EQ(Objects(objects), std::vector<KelM2TuvObject*>{&shell}) << round;
    // The reader takes the warning out.
    KelM2TuvObjects taken;
    KelListPtrKelError takenWarnings;
    EXPECT_EQ(engine.TakeWarnings(taken, takenWarnings), 1) << round;
    EXPECT_EQ(Errors(&takenWarnings), std::vector<KelError*>{warning}) << round;
    engine.GetWarnings(objects, warnings);
    // After a take the list exists but is empty, unlike the null pointer given before the first
    // warning.
    EXPECT_EQ(warnings->Size(), 0) << round;
    // Taking the warning passed its reference to the reader, who therefore releases it.
    warning->Release();
  }
  // A warning nobody read goes with the engine.
  auto* unread = new KelM2TuvInputWarning("EmptyShellERR_2002");
  engine.AddWarning(&shell, unread);
}

// An M engine without module, that counts the steps it is told of.
class KelCountingMEngine : public KelMMMEngine {
 public:
  KelCountingMEngine() : KelMMMEngine(nullptr, 0.0, 0.0) {}
  int TransferAdvanced() override { return ++steps; }
  int steps = 0;
};

class KelCountedMObject : public KelMMMObject {
 public:
  explicit KelCountedMObject(KelMMMEngine* engine) : KelMMMObject(engine, KelMMMFaceType) {}
  // The M object owns what is bound to it, so the object made with new in the test below needs no
  // other delete.
  ~KelCountedMObject() override { delete GetM2Tuv(); }
};

TEST(KelM2TuvEngineResults, ProgressIsTheStepsOutOfNinePerFaceMade) {
  KelCountingMEngine mengine;
  KelM2TuvEngine engine;
  double status = 0.0;
  engine.GetProgressStatus(status);
  EXPECT_DOUBLE_EQ(status, 1.0);  // no face yet

  KelCountedMObject mface(&mengine);
  mface.SetM2Tuv(new KelM2TuvTestMigrObject(&engine, &mface, KelM2TuvTypeMFA, 1));
  KelM2TuvTestObject second(&engine, KelM2TuvTypeMFA);
  // Two objects of type MFA were made, so the whole is 2 * 9 = 18 steps, and 9 steps give 9 / 18 =
  // 0.5.
  for (int step = 0; step < 9; ++step) engine.UpdateProgressStatus();
  engine.GetProgressStatus(status);
  EXPECT_DOUBLE_EQ(status, 0.5);
  // Each step was also passed on to the M engine of the bound face.
  EXPECT_EQ(mengine.steps, 9);
}

TEST(KelM2TuvEngineResults, AnObjectHasItsProblemToSolveOnce) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject a(&engine, nullptr, KelM2TuvTypeMFA, 1), b(&engine, nullptr, KelM2TuvTypeMFA, 2);
  KelM2TuvObjects* list = nullptr;
  engine.GetMObjectsWithProblemToSolve(list);
  EXPECT_EQ(list, nullptr);
  capture.Clear();
  // The cast gives the null the same type as its neighbours; a bare nullptr would keep the braced
  // list from having one element type.
  for (KelM2TuvMigrObject* object : {&a, &b, &a, static_cast<KelM2TuvTestMigrObject*>(nullptr)})
    engine.AddMObjectWithProblemToSolve(object);
  engine.RemoveMObjectWithProblemToSolve(&a);
  engine.RemoveMObjectWithProblemToSolve(&a);
  engine.GetMObjectsWithProblemToSolve(list);
  EXPECT_EQ(Objects(list), std::vector<KelM2TuvObject*>{&b});
  // Six calls leave four lines: adding null and removing a for the second time are silent. The
  // repeated add reports the rank a already has, 1, and adds no entry.
  EXPECT_EQ(capture.out,
            "KelM2TuvEngine::AddMObjectWithProblemToSolve : MFA(k1) : objecttosolveadded : rank 1\n"
            "KelM2TuvEngine::AddMObjectWithProblemToSolve : MFA(k2) : objecttosolveadded : rank 2\n"
            "KelM2TuvEngine::AddMObjectWithProblemToSolve : MFA(k1) : objecttosolveALREADYadded : rank 1\n"
            "KelM2TuvEngine::RemoveMObjectWithProblemToSolve : MFA(k1) : objecttosolveremoved : rank 1\n");
  engine.RemoveMObjectsWithProblemToSolve();
  engine.GetMObjectsWithProblemToSolve(list);
  // Removing everything brings back the null pointer, not an empty list.
  EXPECT_EQ(list, nullptr);
}

}  // namespace
