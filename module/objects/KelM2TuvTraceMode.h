#pragma once
class KelM2TuvTrace;
class KelUnicodeString;

// Trace modes: eight bits that switch details of the object traces on or off. The current
// mask is made when the switch table is made, from "KelM2TuvTraceModeDef",
// "KelM2TuvTraceMode" and "KelM2TuvTraceDUMPER"; every mode test reads it. The default mask
// is the switch "KelM2TuvTraceModeDef".
enum KelM2TuvTraceModeBit {
  KelM2TuvTraceModeBitMOBID = 1,    // object identities carry their id
  KelM2TuvTraceModeBitMEGIF = 2,    // edge traces list the incident faces
  KelM2TuvTraceModeBitSUPAT = 4,    // curve-builder traces name the supporting patch
  KelM2TuvTraceModeBitMTREE = 8,    // tree dumps of bodies and volumes
  KelM2TuvTraceModeBitMEJNL = 16,   // edge traces list the split history
  KelM2TuvTraceModeBitNOKEY = 32,   // object identities leave out their key
  KelM2TuvTraceModeBitNOADR = 64,   // the toolkit prints no address
  KelM2TuvTraceModeBitNOREF = 128,  // the toolkit prints no reference count
};
// The default mask when "KelM2TuvTraceModeDef" is not set: SUPAT, NOADR and NOREF.
constexpr int KelM2TuvTraceModeDefault = 196;

// Fills the table of the eight modes and clears the current mask; the table is released at
// process exit.
void KelM2TuvTraceModeInit();

bool KelM2TuvTraceModeMOBIDget();
bool KelM2TuvTraceModeMEGIFget();
bool KelM2TuvTraceModeSUPATget();
bool KelM2TuvTraceModeMTREEget();
bool KelM2TuvTraceModeMEJNLget();
bool KelM2TuvTraceModeNOKEYget();
bool KelM2TuvTraceModeNOADRget();
bool KelM2TuvTraceModeNOREFget();

int KelM2TuvTraceModeGet();
int KelM2TuvTraceModeDefGet();
// MOBID, MEGIF, SUPAT, MTREE and MEJNL.
int KelM2TuvTraceModeAll();
// Replaces the current mask (the switch table's derivation).
void KelM2TuvTraceModeSetMask(int mask);
// Adds (on) or removes one bit; answers whether it was set before, so that a caller can
// switch a mode off around a piece of text and put it back.
bool KelM2TuvTraceModeSet(int bit, bool on);

// Lines on the channel, when it is active, each starting with "M2TuvTRACEMODE"; header and
// footer are whole lines (with their "\n") or null.
void KelM2TuvTraceModeDump(KelM2TuvTrace* channel, int mask, const char* text, bool expanded,
                           const char* header, const char* footer);
void KelM2TuvTraceModeDumpTable(KelM2TuvTrace* channel, int mask, const char* header, const char* footer);
// Appends "[" the eight low bits of value, bit 7 first, as "1" or "0", and "]"; answers the
// number of characters added.
int AddStrTraceModeBits(KelUnicodeString& text, int value);
