/*
 * Holds the process-wide mask of trace mode bits and a table that describes each bit. The tests
 * and setters work on the mask alone and need no table; only the dump functions read the table.
 * KelM2TuvTraceModeInit builds the table and zeroes the mask, so a mask has to be set after that
 * call or it is lost.
 */
#include "KelM2TuvTraceMode.h"

#include "KelAtExit.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvVars.h"
#include "KelUnicodeString.h"

namespace {

constexpr int NbSlots = 8;
constexpr const char* Keyword = "M2TuvTRACEMODE";

// One described mode. The index of a slot is the position of its bit: slot 3 holds bit 8. A slot
// that was not defined is skipped by the dump.
struct Slot {
  int bit = 0;
  KelUnicodeString text;
  bool defined = false;
};

struct Table {
  Slot slots[NbSlots];
  // Largest index defined so far; -1 means an empty table, for which the dump loop does not run.
  int highest = -1;
};

Table*& TheTable() {
  static Table* table = nullptr;
  return table;
}

int& CurrentMask() {
  static int mask = 0;
  return mask;
}

// Used both before a rebuild and at process exit. The pointer is nulled so that a second call
// deletes nothing and a later dump finds no table.
int ReleaseTable() {
  delete TheTable();
  TheTable() = nullptr;
  return 0;
}

// The index must lie between 0 and NbSlots - 1; it is not checked here.
void Define(Table& table, int index, int bit, const char* text) {
  Slot& slot = table.slots[index];
  slot.bit = bit;
  slot.text = KelUnicodeString(text);
  slot.defined = true;
  if (index > table.highest) table.highest = index;
}

// For a value with several bits, true as soon as one of them is set.
bool Has(int bit) { return (CurrentMask() & bit) != 0; }

void PrintLine(KelM2TuvTrace* channel, const char* text) {
  if (!text) return;
  KelUnicodeString line;
  line.AppendPrintf("%s : %s", Keyword, text);
  channel->PrintCUS(line);
}

// "M2TuvTRACEMODE : <value> : [<bits>]"
void AppendValue(KelUnicodeString& line, int value) {
  // The value is padded to three places so that the lines of a table align: 4 gives
  // "M2TuvTRACEMODE :   4 : [00000100]".
  line.AppendPrintf("%s : %3d : ", Keyword, value);
  AddStrTraceModeBits(line, value);
}

}  // namespace

void KelM2TuvTraceModeInit() {
  CurrentMask() = 0;
  // Frees the table of an earlier call before the pointer is overwritten below.
  ReleaseTable();
  Table* table = new Table();
  Define(*table, 0, KelM2TuvTraceModeBitMOBID, "MOBID : KelM2TuvMigrObject::TraceIdent : activation trace _idm2tuv");
  Define(*table, 1, KelM2TuvTraceModeBitMEGIF, "MEGIF : KelM2TuvEdge::TraceData : mfaces incidentes");
  Define(*table, 2, KelM2TuvTraceModeBitSUPAT,
         "SUPAT : KelM2TuvCurveBuilder::StrObjectSurfaceIJ() : trace patch support de iSurface");
  Define(*table, 3, KelM2TuvTraceModeBitMTREE,
         "MTREE : KelM2TuvBody::Migrate/KelM2TuvVolume::Migrate : trace KelM2TuvDumper");
  Define(*table, 4, KelM2TuvTraceModeBitMEJNL,
         "MEJNL : KelM2TuvEdge::TraceData : medge ancetres/descendantes par KelM2TuvEdgeSplit");
  Define(*table, 5, KelM2TuvTraceModeBitNOKEY, "NOKEY : KelM2TuvMigrObject::TraceIdent : desactivation trace _key");
  Define(*table, 6, KelM2TuvTraceModeBitNOADR, "NOADR : AddStrAddress : desactivation trace adresse");
  Define(*table, 7, KelM2TuvTraceModeBitNOREF,
         "NOREF : AddStrRefValue : desactivation trace compteur de reference sur objet Gev");
  TheTable() = table;
  KelCGAMEM_AtExit(ReleaseTable);
}

bool KelM2TuvTraceModeMOBIDget() { return Has(KelM2TuvTraceModeBitMOBID); }
bool KelM2TuvTraceModeMEGIFget() { return Has(KelM2TuvTraceModeBitMEGIF); }
bool KelM2TuvTraceModeSUPATget() { return Has(KelM2TuvTraceModeBitSUPAT); }
bool KelM2TuvTraceModeMTREEget() { return Has(KelM2TuvTraceModeBitMTREE); }
bool KelM2TuvTraceModeMEJNLget() { return Has(KelM2TuvTraceModeBitMEJNL); }
bool KelM2TuvTraceModeNOKEYget() { return Has(KelM2TuvTraceModeBitNOKEY); }
bool KelM2TuvTraceModeNOADRget() { return Has(KelM2TuvTraceModeBitNOADR); }
bool KelM2TuvTraceModeNOREFget() { return Has(KelM2TuvTraceModeBitNOREF); }

int KelM2TuvTraceModeGet() { return CurrentMask(); }
int KelM2TuvTraceModeDefGet() { return KelM2TuvVars::KelM2TuvTraceModeDef; }
int KelM2TuvTraceModeAll() {
  // The sum is 31. NOKEY, NOADR and NOREF stay out because they suppress text instead of adding
  // it.
  return KelM2TuvTraceModeBitMOBID | KelM2TuvTraceModeBitMEGIF | KelM2TuvTraceModeBitSUPAT |
         KelM2TuvTraceModeBitMTREE | KelM2TuvTraceModeBitMEJNL;
}
void KelM2TuvTraceModeSetMask(int mask) { CurrentMask() = mask; }

// With mask 196, removing bit 64 leaves 132 and answers true; passing that answer back as "on"
// restores 196. Pass one bit at a time, since the answer cannot tell several apart.
bool KelM2TuvTraceModeSet(int bit, bool on) {
  bool before = Has(bit);
  if (on && !before) CurrentMask() |= bit;
  if (!on && before) CurrentMask() &= ~bit;
  return before;
}

void KelM2TuvTraceModeDump(KelM2TuvTrace* channel, int mask, const char* text, bool expanded,
                           const char* header, const char* footer) {
  if (!channel || !channel->IsActive()) return;
  PrintLine(channel, header);
  // The common start of the line is built once; the expanded form copies it for the opening line
  // before the closing text is added.
  KelUnicodeString first;
  AppendValue(first, mask);
  first.AppendPrintf(" : %s", text ? text : "");
  if (expanded) {
    KelUnicodeString open = first;
    open.Append(" : expanded [\n");
    channel->PrintCUS(open);
    KelM2TuvTraceModeDumpTable(channel, mask, "................\n", "................\n");
    first.Append(" : expanded ]\n");
  } else {
    first.Append(" : not expanded\n");
  }
  channel->PrintCUS(first);
  PrintLine(channel, footer);
}

void KelM2TuvTraceModeDumpTable(KelM2TuvTrace* channel, int mask, const char* header, const char* footer) {
  if (!channel || !channel->IsActive()) return;
  PrintLine(channel, header);
  if (const Table* table = TheTable()) {
    // Runs from the highest bit down, the same order as the digits between the brackets.
    for (int i = table->highest; i >= 0; --i) {
      const Slot& slot = table->slots[i];
      if (!slot.defined) continue;
      KelUnicodeString line;
      AppendValue(line, slot.bit);
      // Tells whether the mask has this bit: for 196 the slots NOREF, NOADR and SUPAT show "A",
      // the others "-".
      line.Append((mask & slot.bit) ? " : A" : " : -");
      line.AppendPrintf(" : %s\n", slot.text.c_str());
      channel->PrintCUS(line);
    }
  }
  PrintLine(channel, footer);
}

int AddStrTraceModeBits(KelUnicodeString& text, int value) {
  char bits[NbSlots + 1];
  // The first character tests bit 128 and the last bit 1, so 196 gives "11000100". Bits above the
  // eighth are ignored.
  for (int i = 0; i < NbSlots; ++i) bits[i] = (value & (1 << (NbSlots - 1 - i))) ? '1' : '0';
  bits[NbSlots] = '\0';
  return text.AppendPrintf("[%s]", bits);
}
