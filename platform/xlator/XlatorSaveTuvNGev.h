#pragma once
class KelXlatorSaveTuvCollector;

// The model save of the translator's debug saves: writes the geometry of the collector as the
// BREP file "<tag>_<name>.brep" in the debug directory (the name cleaned like every debug file
// name), replacing an earlier save of that name. Bodies and cells go as their export to Open
// CASCADE, curves, surfaces and points as edges, faces and vertices (KelTopExport); what
// cannot be exported is left out, and the text elements are not written. Answers 1 when the
// file was written, 0 otherwise (no name, no collector, a file that cannot be written); a debug
// save never fails its caller.
int XlatorSaveTuvNGev(const char* name, const char* tag, const KelXlatorSaveTuvCollector* collector);
