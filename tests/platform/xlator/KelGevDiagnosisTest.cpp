/*
 * Checks how a diagnosis keeps two lists of bodies and a flag, and how a new location takes the
 * place of the old one. The same object goes through both steps, so the second also shows that
 * nothing of the first stays behind.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "KelGevDiagnosis.h"

namespace {

// Bodies are only pointed at: the diagnosis never dereferences them.
KelBody* FakeBody(int i) { return reinterpret_cast<KelBody*>(static_cast<uintptr_t>(0x1000 * i)); }

TEST(KelGevDiagnosis, LocationCopiesTheListsAndLeavesAMissingSideEmpty) {
  KelListPtrKelBody first;
  first.Append(FakeBody(1));
  first.Append(FakeBody(2));
  KelGevDiagnosis* diagnosis = new KelGevDiagnosis("IntersectingLoopsERR_412", "KelM2TuvCatalogError");
  EXPECT_FALSE(diagnosis->HasLocation());
  diagnosis->SetLocation(&first, nullptr, 0);
  first.RemoveAll();  // a copy: the caller's list may go
  EXPECT_TRUE(diagnosis->HasLocation());
  ASSERT_EQ(diagnosis->GetLocationBodies1().Size(), 2);
  // Lists count from 1, so index 2 is the last body appended.
  EXPECT_EQ(diagnosis->GetLocationBodies1()[2], FakeBody(2));
  EXPECT_EQ(diagnosis->GetLocationBodies2().Size(), 0);
  EXPECT_EQ(diagnosis->GetLocationFlag(), 0);
  EXPECT_STREQ(diagnosis->GetMsgId(), "IntersectingLoopsERR_412");
  EXPECT_STREQ(diagnosis->GetMsgCatalog(), "KelM2TuvCatalogError");

  // A second location replaces the first.
  KelListPtrKelBody second;
  second.Append(FakeBody(3));
  // A null side must empty the two bodies kept before, not leave them.
  diagnosis->SetLocation(nullptr, &second, 1);
  EXPECT_EQ(diagnosis->GetLocationBodies1().Size(), 0);
  ASSERT_EQ(diagnosis->GetLocationBodies2().Size(), 1);
  EXPECT_EQ(diagnosis->GetLocationFlag(), 1);
  diagnosis->Release();
}

}  // namespace
