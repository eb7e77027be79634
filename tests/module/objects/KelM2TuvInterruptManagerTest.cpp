/*
 * Checks the register of interrupted objects, a list that pairs an object with the error that
 * stopped it, or with none. Registering, forgetting and destroying change both the list and the
 * reference counts of the errors, so the tests compare the two together. An entry holds one
 * reference to its error, on top of the one the creator must give back with Flush. The dump
 * follows the list order, which a replaced entry changes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"

namespace {

constexpr int A = 0, B = 1, C = 2;
constexpr int None = -1;

// The objects are static so that a given index yields the same address at every call; the register
// is checked by address, and the expected entries are looked up through this function again.
KelM2TuvObject* Object(int i) {
  static KelM2TuvTestObject objects[] = {{nullptr, KelM2TuvTypeMFA}, {nullptr, KelM2TuvTypeMSH},
                                         {nullptr, KelM2TuvTypeMVO}};
  return i == None ? nullptr : &objects[i];
}

struct Step {
  int object;  // index into objects, or None
  int error;   // index into the case's errors, or None
};

// The counts include the caller's own reference. In the first case e0 is listed for A and for B,
// so it stands at 1 + 2 = 3, while e1 was refused for A and stays at 1.
struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::pair<int, int>> entries;  // (object, error) in list order
  std::vector<int> refCounts;                // of e0, e1, e2 after the steps (the caller holds 1)
};

TEST(KelM2TuvInterruptManager, RegistrationSequences) {
  const Case cases[] = {
      {"a second error leaves the first one", {{A, 0}, {B, 0}, {A, 1}}, {{A, 0}, {B, 0}}, {3, 1, 1}},
      {"an error replaces no error, as one entry", {{A, None}, {A, 0}}, {{A, 0}}, {2, 1, 1}},
      {"no error changes nothing", {{A, 0}, {A, None}}, {{A, 0}}, {2, 1, 1}},
      {"a replaced entry moves to the end", {{A, None}, {B, 0}, {A, 1}}, {{B, 0}, {A, 1}}, {2, 2, 1}},
      {"the same error again changes nothing", {{A, 0}, {A, 0}}, {{A, 0}}, {2, 1, 1}},
      {"objects without error", {{A, None}, {B, None}, {C, 2}}, {{A, None}, {B, None}, {C, 2}}, {1, 1, 2}},
      {"a null object is no interruption", {{None, 0}, {None, None}}, {}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KelError* errors[3] = {new KelError("e0"), new KelError("e1"), new KelError("e2")};
    {
      // The register lives in an inner block so that its destructor has run before the counts are
      // checked for the last time.
      KelM2TuvInterruptManager interrupts(nullptr);
      for (const Step& s : c.steps)
        interrupts.RegisterInterruptedObject(Object(s.object), s.error == None ? nullptr : errors[s.error]);

      ASSERT_EQ(interrupts.GetNbObjects(), static_cast<int>(c.entries.size()));
      for (size_t i = 0; i < c.entries.size(); ++i) {
        // Positions in the register start at 1, while the expected entries start at 0.
        const int position = static_cast<int>(i) + 1;
        EXPECT_EQ(interrupts.GetObject(position), Object(c.entries[i].first));
        EXPECT_EQ(interrupts.GetError(position), c.entries[i].second == None ? nullptr : errors[c.entries[i].second]);
      }
      for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(errors[e]->GetRefCount(), c.refCounts[static_cast<size_t>(e)]) << "e" << e;
        // An error counts as registered when at least one expected entry names it, so a refused
        // error must be unknown to the register.
        bool listed = false;
        for (const auto& entry : c.entries) listed = listed || entry.second == e;
        EXPECT_EQ(interrupts.IsErrorRegistered(errors[e]), listed) << "e" << e;
      }
      // Holds also in the cases that list an object without error: a null entry does not make null
      // a registered error.
      EXPECT_FALSE(interrupts.IsErrorRegistered(nullptr));
    }
    // The register gave back every reference it held.
    for (KelError* error : errors) {
      EXPECT_EQ(error->GetRefCount(), 1);
      error->Flush();
    }
  }
}

TEST(KelM2TuvInterruptManager, AListedErrorOutlivesItsLastCatch) {
  KelM2TuvInterruptManager interrupts(nullptr);
  // The count goes from 1 at creation to 2 on registering and back to 1 at the Flush below, which
  // leaves the register as the sole holder.
  KelError* thrown = new KelError("LowMemoryERR_310");
  interrupts.RegisterInterruptedObject(Object(A), thrown);
  // The block that finally catches the error drops its reference; the register still knows
  // it, and a later error cannot come back at its address.
  thrown->Flush();
  EXPECT_EQ(thrown->GetRefCount(), 1);
  EXPECT_TRUE(interrupts.IsErrorRegistered(thrown));
  KelError* caught = new KelError("MiscErrorERR_300");
  // The address of the first error is still occupied, so a check by pointer cannot mistake the new
  // error for it.
  EXPECT_NE(caught, thrown);
  EXPECT_FALSE(interrupts.IsErrorRegistered(caught));
  caught->Flush();
}

TEST(KelM2TuvInterruptManager, AForgottenObjectLeavesWithItsError) {
  KelM2TuvInterruptManager interrupts(nullptr);
  KelError* e1 = new KelError("e1");
  KelError* e2 = new KelError("e2");
  interrupts.RegisterInterruptedObject(Object(A), e1);
  interrupts.RegisterInterruptedObject(Object(B), e2);
  interrupts.ForgetObject(Object(A));
  // C was never registered, so forgetting it must leave the entry of B alone.
  interrupts.ForgetObject(Object(C));
  ASSERT_EQ(interrupts.GetNbObjects(), 1);
  EXPECT_EQ(interrupts.GetObject(1), Object(B));
  // Forgetting A gave back the register's reference; what remains is the one this test gives back
  // at its end.
  EXPECT_EQ(e1->GetRefCount(), 1);
  EXPECT_FALSE(interrupts.IsErrorRegistered(e1));
  EXPECT_TRUE(interrupts.IsErrorRegistered(e2));
  // A new object at the forgotten address starts afresh.
  interrupts.RegisterInterruptedObject(Object(A), e2);
  EXPECT_EQ(interrupts.GetNbObjects(), 2);
  e1->Flush();
  e2->Flush();
}

TEST(KelM2TuvInterruptManager, TheEmptyDumpIsItsHeading) {
  KelM2TuvTraceCapture capture;
  KelM2TuvInterruptManager(nullptr).Dump();
  EXPECT_EQ(capture.out, "::M2TuvInterruptManager::Dumping list of 0 object(s)\n");
  EXPECT_EQ(capture.err, "");
}

TEST(KelM2TuvInterruptManager, TheDumpNamesEachObjectInListOrder) {
  KelM2TuvVars::CreateVars();  // before the engine would make it, resetting the modes
  KelM2TuvTraceModeSetMask(KelM2TuvTraceModeBitMOBID);
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  // The engine's cell manager took id 1.
  KelM2TuvTestObject face(&engine, KelM2TuvTypeMFA);    // id 2
  KelM2TuvTestObject shell(&engine, KelM2TuvTypeMSH);   // id 3
  KelM2TuvTestObject volume(&engine, KelM2TuvTypeMVO);  // id 4
  KelError* error = new KelError("LowMemoryERR_310");
  KelM2TuvInterruptManager interrupts(&engine);
  // The volume is first listed without error. Its later registration with an error replaces that
  // entry and moves it to the end, so the dump reads face, shell, volume.
  interrupts.RegisterInterruptedObject(&volume, nullptr);
  interrupts.RegisterInterruptedObject(&face, error);
  interrupts.RegisterInterruptedObject(&shell, error);
  interrupts.RegisterInterruptedObject(&volume, error);
  // Drops whatever the set-up may have printed, leaving the dump alone in the comparison.
  capture.Clear();
  interrupts.Dump();
  EXPECT_EQ(capture.out,
            "::M2TuvInterruptManager::Dumping list of 3 object(s)\n"
            "::M2TuvInterruptManager::Dump MFA(i2)\n"
            "::M2TuvInterruptManager::Dump MSH(i3)\n"
            "::M2TuvInterruptManager::Dump MVO(i4)\n");
  // Gives back the test's own reference. The three entries keep the error alive until the register
  // is destroyed, which happens before the objects and the engine go, as it was declared last.
  error->Flush();
}

}  // namespace
