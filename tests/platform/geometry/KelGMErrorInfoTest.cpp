#include <gtest/gtest.h>

#include <memory>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGMErrorInfo.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelUnicodeString.h"

namespace {

// An error as a run throws it: its identifier and place differ between runs, and the infos
// do not look at them.
KelError* MakeError(const char* msgId, int id, int line) {
  auto* error = new KelError(msgId, "KelM2TuvCatalogError", id);
  const char* texts[] = {"MFA 12", "level 4"};
  error->SetNLSDiagnosticParams(2, texts);
  error->SetInformationOnErrorType(3);
  error->SetThrowPlace("KelSomewhere.cpp", line);
  return error;
}

TEST(KelGMErrorInfo, InfosOfTheSameErrorMatchWhateverItsIdentifierAndPlace) {
  KelError* first = MakeError("ThinFaceERR_414", 7, 10);
  KelError* again = MakeError("ThinFaceERR_414", 8, 20);
  KelError* other = MakeError("ZEdgeERR_405", 7, 10);
  const KelGMErrorInfo reference(first);
  KelGevOutput output;
  EXPECT_EQ(reference.MapErrorInfo(KelGMErrorInfo(first), output), 0);
  EXPECT_EQ(reference.MapErrorInfo(KelGMErrorInfo(again), output), 0);
  EXPECT_EQ(output.GetText(), "");
  EXPECT_EQ(reference.MapErrorInfo(KelGMErrorInfo(other), output), 1);
  EXPECT_EQ(output.GetText(),
            "KelGMErrorInfo::MapErrorInfo : key : reference \"ThinFaceERR_414\", current \"ZEdgeERR_405\"\n");
  first->Release();
  again->Release();
  other->Release();
}

TEST(KelGMErrorInfo, NoErrorInfosMatchEachOtherOnly) {
  KelError* error = MakeError("ThinFaceERR_414", 7, 10);
  const KelGMErrorInfo none;
  KelGevOutput output;
  EXPECT_TRUE(none.IsNoError());
  EXPECT_EQ(none.MapErrorInfo(KelGMErrorInfo(nullptr), output), 0);
  EXPECT_EQ(none.MapErrorInfo(KelGMErrorInfo(error), output), 1);
  EXPECT_EQ(KelGMErrorInfo(error).MapErrorInfo(none, output), 1);
  none.Dump(output);
  EXPECT_NE(output.GetText().find("KelGMErrorInfo : no error\n"), std::string::npos);
  error->Release();
}

TEST(KelGMErrorInfo, AnInfoWrittenAndReadBackMatchesItsSource) {
  KelError* error = MakeError("ThinFaceERR_414", 7, 10);
  for (const KelError* source : {static_cast<const KelError*>(error), static_cast<const KelError*>(nullptr)}) {
    const KelGMErrorInfo written(source);
    KelGevStream stream;
    written.Write(stream);
    KelGevStream recorded(stream.GetBytes());
    std::unique_ptr<KelGMErrorInfo> read(KelGMErrorInfo::Read(recorded));
    KelGevOutput output;
    EXPECT_EQ(read->MapErrorInfo(written, output), 0) << output.GetText();
    EXPECT_EQ(read->GetTexts(), written.GetTexts());
    EXPECT_EQ(read->GetErrorType(), source ? 3 : 0);
    EXPECT_TRUE(recorded.GetMathStreamImpl()->AtEnd());
  }
  error->Release();
}

TEST(KelGMErrorInfo, ACountTheStreamCannotHoldIsAStreamError) {
  for (int count : {-1, 2147483647}) {
    KelGevStream stream;
    KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
    impl.WriteBoolean("", 0);
    for (int i = 0; i < 3; ++i) impl.WriteUnicode("", KelUnicodeString("x"));
    impl.WriteLong("", 0);
    impl.WriteLong("", count);
    KelGevStream recorded(stream.GetBytes());
    KelError* error = GevTkCompatCtx([&] { delete KelGMErrorInfo::Read(recorded); });
    ASSERT_NE(error, nullptr) << count;
    EXPECT_STREQ(error->GetMsgCatalog(), "KelGevStreamCatalogError");
    EXPECT_NE(std::string(error->GetText()).find("ErrorInfo number of texts"), std::string::npos);
    error->Flush();
  }
}

}  // namespace
