#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

namespace {

struct FromSides {
  int side1, side2;
  uint16_t word;
  int read1, read2;
  bool valid, onBorder, inside;
};

}  // namespace

TEST(KelM2TuvPatchPosition, SidesMakeTheWordAndReadBack) {
  const FromSides cases[] = {
      {0, 3, 9, 0, 3, true, true, false},   // the low corner
      {2, 1, 6, 1, 2, true, true, false},   // the high corner, sides read in code order
      {0, 5, 8, 0, 4, true, true, false},   // one side
      {4, 4, 16, 4, 4, true, false, true},  // inside reads as no side
      {5, 5, 0, 4, 4, false, false, false},  // nothing: invalid
  };
  for (const FromSides& c : cases) {
    KelM2TuvPatchPosition position;
    position.SetFromSides(c.side1, c.side2);
    EXPECT_EQ(position.GetWord(), c.word) << c.side1 << "," << c.side2;
    int s1 = -1, s2 = -1;
    position.GetSides(s1, s2);
    EXPECT_EQ(s1, c.read1) << c.word;
    EXPECT_EQ(s2, c.read2) << c.word;
    EXPECT_EQ(position.IsValid(), c.valid) << c.word;
    EXPECT_EQ(position.IsOnBorder(), c.onBorder) << c.word;
    EXPECT_EQ(position.IsInside(), c.inside) << c.word;
  }
  // An invalid word answers false to every query.
  const KelM2TuvPatchPosition none(0);
  for (int side = 0; side <= 5; ++side) EXPECT_FALSE(none.IsOnSide(side)) << side;
  EXPECT_FALSE(none.IsOnAnySide(0x7F));
  EXPECT_FALSE(none.IsOnSeam(1));
  EXPECT_FALSE(none.IsOnSeam(2));
  // 64 alone is not computed, 192 is the one marker word that stays valid.
  EXPECT_FALSE(KelM2TuvPatchPosition(64).IsValid());
  EXPECT_FALSE(KelM2TuvPatchPosition(128).IsValid());
  EXPECT_TRUE(KelM2TuvPatchPosition(192).IsValid());
  // Seam bits: 0x200 along iso 1 (sides 1 and 3), 0x100 along iso 2.
  EXPECT_TRUE(KelM2TuvPatchPosition(0x200 | 4).IsOnSeam(1));
  EXPECT_FALSE(KelM2TuvPatchPosition(0x200 | 4).IsOnSeam(2));
  EXPECT_TRUE(KelM2TuvPatchPosition(0x100 | 8).IsOnSeam(2));
}

TEST(KelM2TuvPatchPosition, CommonAndOppositeSides) {
  const KelM2TuvPatchPosition corner03(9), side0(8), side2(2), corner21(6);
  for (int form : {1, 0}) {
    KelM2TuvVars::KelM2TuvCommonBorderSide = form;
    EXPECT_EQ(KelM2TuvPatchPosition::GetCommonSide(corner03, side0), 0) << form;
    EXPECT_EQ(KelM2TuvPatchPosition::GetCommonSide(corner03, corner03), 5) << form;
    EXPECT_EQ(KelM2TuvPatchPosition::GetCommonSide(side0, side2), 5) << form;
  }
  int iso = -1;
  EXPECT_TRUE(KelM2TuvPatchPosition::AreOnOppositeSides(side0, corner21, iso));
  EXPECT_EQ(iso, 2);
  EXPECT_TRUE(KelM2TuvPatchPosition::AreOnOppositeSides(corner03, KelM2TuvPatchPosition(4), iso));
  EXPECT_EQ(iso, 1);
  EXPECT_FALSE(KelM2TuvPatchPosition::AreOnOppositeSides(side0, side0, iso));
  EXPECT_EQ(iso, 0);
  EXPECT_TRUE(KelM2TuvPatchPosition::AreOnSameSide(corner03, side0));

  // The two opposite functions part for codes 4 and above.
  const int opposites[][3] = {{0, 2, 2}, {1, 3, 3}, {2, 0, 0}, {3, 1, 1}, {4, 4, 4}, {5, 5, 5}, {7, 5, 7}};
  for (const auto& o : opposites) {
    EXPECT_EQ(OppositePatchSide(o[0]), o[1]) << o[0];
    EXPECT_EQ(KelM2TuvSurfUtility::Opposite(o[0]), o[2]) << o[0];
  }
}

// A side code above 5 is a broken precondition: the host's fatal routine, an error, not an abort.
TEST(KelM2TuvPatchPosition, ASideCodeAbove5IsFatal) {
  KelM2TuvPatchPosition position;
  KelError* error = GevTkCompatCtx([&] { position.SetFromSides(6, 0); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::FatalId);
  error->Flush();
}

TEST(KelM2TuvPatchPosition, TraceTextNamesTheSides) {
  KelUnicodeString text;
  EXPECT_EQ(AddStrPatchPosition(9, text, "<", ">"), 7);
  EXPECT_STREQ(text.ConvertToChar(), "<[D,L]>");
  text = KelUnicodeString();
  AddStrPatchPosition(16, text, nullptr, nullptr);
  EXPECT_STREQ(text.ConvertToChar(), "[I,I]");
}
