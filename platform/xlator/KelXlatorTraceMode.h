#pragma once
// Process-wide flags of the toolkit's text builders: with NOREF set the reference count of a
// host object is left out of its text, with NOADR its address. Both are off until a client
// (the migration module's trace modes) sets them.
void KelXlatorTraceModeNOREFset(bool on);
bool KelXlatorTraceModeNOREFget();
void KelXlatorTraceModeNOADRset(bool on);
bool KelXlatorTraceModeNOADRget();
