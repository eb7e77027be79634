#pragma once

// The text save of the translator's debug saves: writes text to the file
// "[<logName>_]<tag>_<name>.txt" in the debug directory, replacing an earlier save of the same
// name (a caller that saves again saves the whole text so far). The file name is cleaned like
// every debug file name. logName is the test-log name of the run, or null.
// Answers 1 when the file was written, 0 otherwise (no name, or a file that cannot be
// written); a debug save never fails its caller.
int XlatorSaveTuvText(const char* name, const char* tag, const char* text, const char* logName);
