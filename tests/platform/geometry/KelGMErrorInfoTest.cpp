/*
 * Tests the record made from an error, which is compared with another record, dumped, and written
 * to and read back from a stream. A comparison returns the number of differences and describes
 * them in an output object. The tests go from whole errors, through texts that differ in tags, to
 * the record of no error, the round trip and a damaged count. Errors are made by two helpers and
 * given back with Release by the test that made them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
  // Only msgId, id and line vary; the catalog, the two texts and the error type are the same for
  // each error made here, so a test controls exactly what differs.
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
  // One output serves all three comparisons. The exact text expected after the last one holds only
  // because the two matches before it wrote nothing.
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

// A replay makes its cells anew, under other persistent tags: texts that differ only in the
// tags the host names ("body <tag>", "<class> <tag>", "edges <tag> and <tag>") match when
// those tags pair one to one over the error's texts; every other number is text.
struct TaggedTextRow {
  const char* name;
  std::vector<const char*> reference, current;
  // The expected return value of MapErrorInfo; 0 means that the texts match once their tags are
  // paired.
  int differences;
};

class KelGMErrorInfoTags : public ::testing::TestWithParam<TaggedTextRow> {};

KelError* ErrorOfTexts(const std::vector<const char*>& texts) {
  // Key, catalog and identifier are fixed, so any difference found between two such errors comes
  // from their texts.
  auto* error = new KelError("InvalidBodyId", "KelTopology", 9101);
  error->SetNLSDiagnosticParams(static_cast<int>(texts.size()), texts.data());
  return error;
}

TEST_P(KelGMErrorInfoTags, TextsMatchButForTagsPairedOneToOne) {
  KelError* reference = ErrorOfTexts(GetParam().reference);
  KelError* current = ErrorOfTexts(GetParam().current);
  KelGevOutput output;
  EXPECT_EQ(KelGMErrorInfo(reference).MapErrorInfo(KelGMErrorInfo(current), output), GetParam().differences)
      << output.GetText();
  // A difference names the texts whole; a match names its pairs.
  if (GetParam().differences == 0 && std::string(GetParam().reference[0]) != GetParam().current[0]) {
    // Reached by the rows that match although their first texts differ, BodyRenamed and
    // TwoEdgesRenamed: the renaming must be reported even when it counts as no difference.
    EXPECT_NE(output.GetText().find("KelGMErrorInfo::MapErrorInfo : tag : reference "), std::string::npos);
  }
  if (GetParam().differences > 0) {
    EXPECT_NE(output.GetText().find(" : reference \""), std::string::npos) << output.GetText();
  }
  reference->Release();
  current->Release();
}

// Pairing must hold in both directions. In OneTagPairedTwoWays 32 would stand for both 62 and 63,
// and in TwoTagsOntoOne 3 and 4 would both become 7, so each counts one difference. Pairs carry
// over from one text to the next: EqualTextPairsItsTags first ties 5 to 5, which rules out 5 with
// 6 in the second text. The number after FACE or MFA is not a tag and has to be equal.
INSTANTIATE_TEST_SUITE_P(
    Rows, KelGMErrorInfoTags,
    ::testing::Values(
        TaggedTextRow{"BodyRenamed",
                      {"body 32 is not valid : KelBody 32 : refused by BRepCheck : FACE 5 : BRepCheck_UnorientableShape"},
                      {"body 62 is not valid : KelBody 62 : refused by BRepCheck : FACE 5 : BRepCheck_UnorientableShape"},
                      0},
        TaggedTextRow{"OtherIndexOfTheChecker",
                      {"body 32 is not valid : KelBody 32 : refused by BRepCheck : FACE 5 : X"},
                      {"body 62 is not valid : KelBody 62 : refused by BRepCheck : FACE 6 : X"},
                      1},
        TaggedTextRow{"OneTagPairedTwoWays", {"body 32 is not valid : KelBody 32 : X"},
                      {"body 62 is not valid : KelBody 63 : X"}, 1},
        TaggedTextRow{"TwoEdgesRenamed", {"edges 3 and 4 are not confused"}, {"edges 7 and 8 are not confused"}, 0},
        TaggedTextRow{"TwoTagsOntoOne", {"edges 3 and 4 are not confused"}, {"edges 7 and 7 are not confused"}, 1},
        TaggedTextRow{"PairedAcrossTexts", {"KelFace 5", "KelEdge 6"}, {"KelFace 9", "KelEdge 9"}, 1},
        TaggedTextRow{"EqualTextPairsItsTags", {"KelFace 5", "KelFace 5"}, {"KelFace 5", "KelFace 6"}, 1},
        TaggedTextRow{"ADistanceIsText", {"KelVertex 2 : lies 0.002 from the start of KelEdge 4"},
                      {"KelVertex 8 : lies 0.003 from the start of KelEdge 9"}, 1},
        TaggedTextRow{"AModuleNumberIsText", {"MFA 12"}, {"MFA 13"}, 1},
        TaggedTextRow{"OtherWords", {"body 32 is not valid"}, {"body 62 is frozen"}, 1}),
    [](const ::testing::TestParamInfo<TaggedTextRow>& info) { return std::string(info.param.name); });

// A null error gives the same record as the default constructor. Against a real error it differs
// by one, whichever of the two is the reference.
TEST(KelGMErrorInfo, NoErrorInfosMatchEachOtherOnly) {
  KelError* error = MakeError("ThinFaceERR_414", 7, 10);
  const KelGMErrorInfo none;
  KelGevOutput output;
  EXPECT_TRUE(none.IsNoError());
  EXPECT_EQ(none.MapErrorInfo(KelGMErrorInfo(nullptr), output), 0);
  EXPECT_EQ(none.MapErrorInfo(KelGMErrorInfo(error), output), 1);
  EXPECT_EQ(KelGMErrorInfo(error).MapErrorInfo(none, output), 1);
  none.Dump(output);
  // The output still holds the lines of the two failed comparisons above, so the dump is searched
  // for rather than compared whole.
  EXPECT_NE(output.GetText().find("KelGMErrorInfo : no error\n"), std::string::npos);
  error->Release();
}

TEST(KelGMErrorInfo, AnInfoWrittenAndReadBackMatchesItsSource) {
  KelError* error = MakeError("ThinFaceERR_414", 7, 10);
  // The casts give both list elements one type, which the braced list needs. The null source sends
  // the record of no error through the same round trip.
  for (const KelError* source : {static_cast<const KelError*>(error), static_cast<const KelError*>(nullptr)}) {
    const KelGMErrorInfo written(source);
    KelGevStream stream;
    written.Write(stream);
    // Reading uses a second stream made from the written bytes, so nothing but those bytes can
    // reach the record read back.
    KelGevStream recorded(stream.GetBytes());
    std::unique_ptr<KelGMErrorInfo> read(KelGMErrorInfo::Read(recorded));
    KelGevOutput output;
    EXPECT_EQ(read->MapErrorInfo(written, output), 0) << output.GetText();
    EXPECT_EQ(read->GetTexts(), written.GetTexts());
    // MakeError sets the type to 3; a record of no error reports 0.
    EXPECT_EQ(read->GetErrorType(), source ? 3 : 0);
    // Reading must consume exactly what Write produced, or whatever follows in the same stream
    // would be read from the wrong place.
    EXPECT_TRUE(recorded.GetMathStreamImpl()->AtEnd());
  }
  error->Release();
}

TEST(KelGMErrorInfo, ACountTheStreamCannotHoldIsAStreamError) {
  // A negative count, and the largest 32-bit int with no texts behind it.
  for (int count : {-1, 2147483647}) {
    KelGevStream stream;
    KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
    // The fields are written by hand in the order Read takes them: a boolean, three strings, a
    // long, then the number of texts. All but the last are acceptable, so the error must come from
    // the count, as the message check confirms.
    impl.WriteBoolean("", 0);
    for (int i = 0; i < 3; ++i) impl.WriteUnicode("", KelUnicodeString("x"));
    impl.WriteLong("", 0);
    impl.WriteLong("", count);
    KelGevStream recorded(stream.GetBytes());
    // The delete is reached only if Read returns a record instead of throwing, so that case does
    // not leak before the assertion fails.
    KelError* error = GevTkCompatCtx([&] { delete KelGMErrorInfo::Read(recorded); });
    ASSERT_NE(error, nullptr) << count;
    EXPECT_STREQ(error->GetMsgCatalog(), "KelGevStreamCatalogError");
    EXPECT_NE(std::string(error->GetText()).find("ErrorInfo number of texts"), std::string::npos);
    error->Flush();
  }
}

}  // namespace
