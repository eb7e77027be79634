/*
 * Checks the trace mode mask, eight bits kept in one shared value. The setters change that value,
 * one getter per bit reads it, and AddStrTraceModeBits writes a value as a bit pattern. The dump
 * functions instead print the value they are handed, so their test leaves the mask at 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceMode.h"
#include "KelUnicodeString.h"

TEST(KelM2TuvTraceMode, BitPatterns) {
  struct Case { int value; const char* bits; };
  // 196 is 128 + 64 + 4, hence 11000100. Only the low eight bits are shown: 256 + 128 loses the
  // 256, and -1 has all eight set.
  const Case cases[] = {{196, "[11000100]"}, {0, "[00000000]"}, {1, "[00000001]"}, {256 + 128, "[10000000]"}, {-1, "[11111111]"}};
  for (const Case& c : cases) {
    KelUnicodeString text("x");
    // Eight digits and two brackets; the "x" already in the text is not counted.
    EXPECT_EQ(AddStrTraceModeBits(text, c.value), 10);
    EXPECT_EQ(text.Str(), std::string("x") + c.bits);
  }
}

TEST(KelM2TuvTraceMode, SetAnswersWhetherTheBitWasSet) {
  KelM2TuvTraceModeInit();
  EXPECT_EQ(KelM2TuvTraceModeGet(), 0);
  // 197 is 128 + 64 + 4 + 1, so MOBID, the bit of value 1, starts set and clearing it leaves 196.
  KelM2TuvTraceModeSetMask(197);
  EXPECT_TRUE(KelM2TuvTraceModeMOBIDget());
  EXPECT_TRUE(KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMOBID, false));
  EXPECT_EQ(KelM2TuvTraceModeGet(), 196);
  // Clearing a bit that is already clear answers false and leaves the mask alone.
  EXPECT_FALSE(KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMOBID, false));
  EXPECT_EQ(KelM2TuvTraceModeGet(), 196);
  // The answer is the state before the call, so setting a clear bit gives false and setting it
  // again true. MEJNL is worth 16, which takes the mask from 196 to 212.
  EXPECT_FALSE(KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, true));
  EXPECT_TRUE(KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, true));
  EXPECT_EQ(KelM2TuvTraceModeGet(), 212);
  // Does not follow the mask, which is 212 here. 31 is 1 + 2 + 4 + 8 + 16, without the three NO
  // bits that switch traces off.
  EXPECT_EQ(KelM2TuvTraceModeAll(), 31);
  struct Test { bool (*get)(); bool on; };
  const Test tests[] = {{KelM2TuvTraceModeMOBIDget, false}, {KelM2TuvTraceModeMEGIFget, false},
                        {KelM2TuvTraceModeSUPATget, true},  {KelM2TuvTraceModeMTREEget, false},
                        {KelM2TuvTraceModeMEJNLget, true},  {KelM2TuvTraceModeNOKEYget, false},
                        {KelM2TuvTraceModeNOADRget, true},  {KelM2TuvTraceModeNOREFget, true}};
  // 212 is 128 + 64 + 16 + 4, so just NOREF, NOADR, MEJNL and SUPAT are on.
  for (const Test& t : tests) EXPECT_EQ(t.get(), t.on);
}

TEST(KelM2TuvTraceMode, DumpsListTheTable) {
  KelM2TuvTraceModeInit();
  KelM2TuvTrace channel(1, KelXlatorTraceTypeOut, "M2ToTuv");
  channel.GetXltTrace()->SetDebugModeRequired(false);
  std::string out;
  channel.GetSysTrace()->SetCapture(&out);
  KelM2TuvTraceModeDump(&channel, 196, "KelM2TuvTraceModeDef", true, "head\n", "foot\n");
  // Rows run from the highest bit down, with "A" for a set bit and "-" for a clear one, so 196
  // marks 128, 64 and 4. The prefix is put before the head and foot texts too, which bring their
  // own newline.
  EXPECT_EQ(out,
            "M2TuvTRACEMODE : head\n"
            "M2TuvTRACEMODE : 196 : [11000100] : KelM2TuvTraceModeDef : expanded [\n"
            "M2TuvTRACEMODE : ................\n"
            "M2TuvTRACEMODE : 128 : [10000000] : A : NOREF : AddStrRefValue : desactivation trace compteur de reference sur objet Gev\n"
            "M2TuvTRACEMODE :  64 : [01000000] : A : NOADR : AddStrAddress : desactivation trace adresse\n"
            "M2TuvTRACEMODE :  32 : [00100000] : - : NOKEY : KelM2TuvMigrObject::TraceIdent : desactivation trace _key\n"
            "M2TuvTRACEMODE :  16 : [00010000] : - : MEJNL : KelM2TuvEdge::TraceData : medge ancetres/descendantes par KelM2TuvEdgeSplit\n"
            "M2TuvTRACEMODE :   8 : [00001000] : - : MTREE : KelM2TuvBody::Migrate/KelM2TuvVolume::Migrate : trace KelM2TuvDumper\n"
            "M2TuvTRACEMODE :   4 : [00000100] : A : SUPAT : KelM2TuvCurveBuilder::StrObjectSurfaceIJ() : trace patch support de iSurface\n"
            "M2TuvTRACEMODE :   2 : [00000010] : - : MEGIF : KelM2TuvEdge::TraceData : mfaces incidentes\n"
            "M2TuvTRACEMODE :   1 : [00000001] : - : MOBID : KelM2TuvMigrObject::TraceIdent : activation trace _idm2tuv\n"
            "M2TuvTRACEMODE : ................\n"
            "M2TuvTRACEMODE : 196 : [11000100] : KelM2TuvTraceModeDef : expanded ]\n"
            "M2TuvTRACEMODE : foot\n");
  // The capture appends, so it is emptied before each new expectation.
  out.clear();
  // Unexpanded, the dump is one line with the number padded to three places. Null head and foot
  // texts add no lines.
  KelM2TuvTraceModeDump(&channel, 12, "KelM2TuvTraceMode", false, nullptr, nullptr);
  EXPECT_EQ(out, "M2TuvTRACEMODE :  12 : [00001100] : KelM2TuvTraceMode : not expanded\n");
  out.clear();
  // A silenced channel and a null channel must both give no output, whether the call asks for the
  // table directly or through the dump.
  channel.SetActive(0);
  KelM2TuvTraceModeDump(&channel, 12, "x", true, "h\n", "f\n");
  KelM2TuvTraceModeDumpTable(&channel, 12, "h\n", "f\n");
  KelM2TuvTraceModeDump(nullptr, 12, "x", true, "h\n", "f\n");
  EXPECT_EQ(out, "");
}
