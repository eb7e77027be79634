/*
 * Checks the number taken from a message key, then that both error classes bring key, catalogue
 * and number out of a guarded block. The second test depends on the rule of the first, since the
 * error's identifier is the number at the end of its key.
 */
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelXlatorInputError.h"
#include "KelXlatorInternalError.h"

namespace {

TEST(KelXlatorInputError, TheIdentifierIsTheMessageNumberOfTheKey) {
  struct Case { const char* key; int number; };
  // Only plain digits up to the end of the key count, and 0 stands for no number: a sign, a
  // trailing letter or an overflow gives 0.
  const Case cases[] = {
      {"ThinFaceERR_414", 414},
      {"EdgeGapInLoopERR_2001", 2001},
      {"MiscErrorERR_300", 300},
      {"ERR_ERR_7", 7},              // the last mark counts
      {"NoNumber", 0},
      {"ThinFaceERR_", 0},
      {"ThinFaceERR_41x", 0},
      {"ThinFaceERR_-414", 0},
      {"ThinFaceERR_99999999999", 0},  // does not fit an int
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "(null)");
    EXPECT_EQ(KelXlatorInputError::MessageNumberOf(c.key), c.number);
  }
}

TEST(KelXlatorInputError, BothClassesCarryKeyCatalogueAndNumberThroughAGuardedBlock) {
  // The guarded block hands the thrown error back as its result, so the test needs no catch.
  KelError* input = GevTkCompatCtx([] { KEL_THROW(new KelXlatorInputError("ZEdgeERR_400", "Cat")); });
  KelError* internal = GevTkCompatCtx([] { KEL_THROW(new KelXlatorInternalError("CurveERR_301", "Cat")); });
  struct Case { KelError* error; const char* cls; const char* other; const char* key; int id; };
  const Case cases[] = {
      {input, "KelXlatorInputError", "KelXlatorInternalError", "ZEdgeERR_400", 400},
      {internal, "KelXlatorInternalError", "KelXlatorInputError", "CurveERR_301", 301},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.error, nullptr);
    EXPECT_TRUE(c.error->IsA(c.cls));
    EXPECT_TRUE(c.error->IsAKindOf("KelError"));
    // Neither class may pass as a kind of the other, though both are errors.
    EXPECT_FALSE(c.error->IsAKindOf(c.other));
    EXPECT_STREQ(c.error->GetMsgId(), c.key);
    EXPECT_STREQ(c.error->GetMsgCatalog(), "Cat");
    EXPECT_EQ(c.error->GetId(), c.id);
    EXPECT_EQ(c.error->GetInformationOnErrorType(), 0);
    c.error->Flush();
  }
}

}  // namespace
