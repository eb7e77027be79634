/*
 * Checks the print functions that send text, formatted lines and values to the main or the error
 * channel. A KelM2TuvTraceCapture collects both channels, and CheckAll runs a table of prints
 * against the exact text expected on each. Some decisions, such as the engine prefix and replay,
 * are taken at the first call and kept, so the switches must be set before it and such tests can't
 * share a process with earlier prints.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KelBasicCurve.h"
#include "KelCrvLimits.h"
#include "KelGeoFactory.h"
#include "KelRef.h"
#include "KelXlatorTraceMode.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTracePrint.h"

namespace {

struct Case {
  const char* what;
  std::function<void()> print;
  const char* out;
  const char* err;
};

// Both channels are compared for each case, so a text that lands on the wrong one fails twice. The
// count is passed separately because the array arrives as a bare pointer.
void CheckAll(KelM2TuvTraceCapture& capture, const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].what);
    capture.Clear();
    cases[i].print();
    EXPECT_EQ(capture.out, cases[i].out);
    EXPECT_EQ(capture.err, cases[i].err);
  }
}

// The channel is looked up at each call, so a print goes to the one that exists then and not to
// one kept from before.
KelM2TuvTrace* Main() { return KelM2TuvTraceChannels::GetTrace(); }
KelM2TuvTrace* Error() { return KelM2TuvTraceChannels::GetErrorTrace(); }

TEST(KelM2TuvTracePrint, EachPrinterGoesToItsChannel) {
  KelM2TuvTraceCapture capture;
  const char* null = nullptr;
  const Case cases[] = {
      {"trace printf", [] { TracePrintf(Error(), "a%d", 1); }, "", "a1"},
      {"trace cstr", [] { TracePrintCStr(Main(), "b"); }, "b", ""},
      {"trace us", [] { TracePrintUS(Error(), KelUnicodeString("c")); }, "", "c"},
      {"null channel", [] { TracePrintf(nullptr, "d"); }, "", ""},
      {"out printf", [] { OutPrintf("%s=%d\n", "x", 2); }, "x=2\n", ""},
      {"out cstr", [] { OutPrintCStr("e"); }, "e", ""},
      {"out us", [] { OutPrintUS(KelUnicodeString("f")); }, "f", ""},
      {"err printf", [] { ErrPrintf("%.2f", 0.5); }, "", "0.50"},
      {"err cstr", [] { ErrPrintCStr("g"); }, "", "g"},
      {"err us", [] { ErrPrintUS(KelUnicodeString("h")); }, "", "h"},
      {"null format", [=] { OutPrintf(null); }, "", ""},
      {"null text", [=] { ErrPrintCStr(null); }, "", ""},
  };
  CheckAll(capture, cases, std::size(cases));

  // A silenced channel prints nothing, whatever the host trace says.
  Main()->SetActive(0);
  capture.Clear();
  OutPrintf("i");
  OutPrintCStr("j");
  EXPECT_EQ(capture.out, "");
}

TEST(KelM2TuvTracePrint, AFormattedLineIsCutAt1999Characters) {
  KelM2TuvTraceCapture capture;
  const std::string text(3000, 'a');
  OutPrintf("%s", text.c_str());
  // The limit counts the characters of the formatted result, not of the format, which is only "%s"
  // here. The rest is dropped, not carried over to a second print.
  EXPECT_EQ(capture.out, text.substr(0, 1999));
  ErrPrintf("%s", text.c_str());
  EXPECT_EQ(capture.err, text.substr(0, 1999));
  capture.Clear();
  OutPrintCStr(text.c_str());  // a ready text is not formatted, hence not cut
  EXPECT_EQ(capture.out, text);
}

TEST(KelM2TuvTracePrint, TheEnginePrefixStartsMainLinesButNotBareNewlinesOrFormattedErrors) {
  KelM2TuvVars::KelM2TuvTraceEngine = 1;  // read once, at the first print
  KelM2TuvTraceCapture capture;
  // The prefix goes once at the start of a text, and an empty text or a lone newline gets none. On
  // the error channel it depends on the function: TracePrintf and ErrPrintCStr add it, ErrPrintf
  // does not.
  const Case cases[] = {
      {"out printf", [] { OutPrintf("x"); }, "ENGx", ""},
      {"out newline", [] { OutPrintCStr("\n"); }, "\n", ""},
      {"out empty", [] { OutPrintCStr(""); }, "", ""},
      {"out us", [] { OutPrintUS(KelUnicodeString("y\n")); }, "ENGy\n", ""},
      {"trace printf on the error channel", [] { TracePrintf(Error(), "z"); }, "", "ENGz"},
      {"err printf", [] { ErrPrintf("w"); }, "", "w"},
      {"err cstr", [] { ErrPrintCStr("v"); }, "", "ENGv"},
      {"value printer", [] { OutCrvParam("p", nullptr, nullptr); }, "ENGp[NULL KelCrvParam]", ""},
  };
  CheckAll(capture, cases, std::size(cases));
  KelM2TuvVars::KelM2TuvTraceEngine = 0;
  capture.Clear();
  OutPrintf("x");
  EXPECT_EQ(capture.out, "ENGx");  // the first decision holds
}

TEST(KelM2TuvTracePrint, ValuePrintersAndTheirNullForms) {
  KelM2TuvTraceCapture capture;
  const KelCrvLimits limits(0.25, 1.5);
  const KelCrvParam param(-2);
  const KelMathPoint point(1, -2.5, 0);
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory());
  KelGeometry* line = factory->CreateLine(KelMathPoint(0, 0, 0), KelMathPoint(1, 0, 0));
  // The leading text is printed as it is, while the trailing one is a format with its own
  // arguments: " n=%d\n" with 3 gives " n=3". Either may be null and then adds nothing. A null
  // value prints its type name in brackets, so the texts around it still appear.
  const Case cases[] = {
      {"limits", [&] { OutCrvLimits("L ", &limits, " n=%d\n", 3); }, "L sta : (0,0.250) end : (0,1.500) n=3\n", ""},
      {"no limits", [] { OutCrvLimits(nullptr, nullptr, nullptr); }, "[NULL KelCrvLimits]", ""},
      {"param", [&] { OutCrvParam("P ", &param, "."); }, "P (0,-2.000).", ""},
      {"no param", [] { OutCrvParam("P ", nullptr, "%s", "!"); }, "P [NULL KelCrvParam]!", ""},
      {"no geometry", [] { OutGeometry("G ", nullptr, nullptr); }, "G [NULL KelGeometry]", ""},
      {"no point", [] { OutMathPoint("M ", nullptr, "\n"); }, "M [NULL KelMathPoint]\n", ""},
      {"point", [&] { OutMathPoint("M ", &point, "\n"); }, "M (1,-2.5,0)\n", ""},
      {"geometry without addresses", [&] { OutGeometry("G ", line, " g"); }, "G @ g", ""},
  };
  // With addresses off the geometry prints as "@"; a real address would change from run to run and
  // could not be compared. It takes effect in time because the lambdas only run inside CheckAll.
  KelXlatorTraceModeNOADRset(true);
  CheckAll(capture, cases, std::size(cases));
}

// The replay decision is taken once per process, so each case is an instance of its own.
struct ReplayCase {
  // The level at the first replay print, which settles the matter for later ones: after 10 even
  // level 300 prints nothing, after 300 even level 0 still prints.
  int firstLevel;
  int laterLevel;
  const char* out;
};

class KelM2TuvTracePrintReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(KelM2TuvTracePrintReplay, TheFirstCallDecides) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = GetParam().firstLevel;
  OutReplayUS(KelUnicodeString("first\n"));
  // Changed between two prints, so that a decision taken anew at each call would lose or add the
  // second line.
  KelM2TuvVars::KelM2TuvTracesActive = GetParam().laterLevel;
  OutReplayUS(KelUnicodeString("second\n"));
  EXPECT_EQ(capture.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Levels, KelM2TuvTracePrintReplay,
                         ::testing::Values(ReplayCase{10, 300, ""}, ReplayCase{300, 0, "first\nsecond\n"}),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                           // The first level alone makes the test name, so two rows must not share
                           // it: test names within a suite have to differ.
                           return "FirstAtLevel" + std::to_string(info.param.firstLevel);
                         });

}  // namespace
