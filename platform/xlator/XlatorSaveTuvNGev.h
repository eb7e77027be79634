#pragma once
class KelXlatorSaveTuvCollector;

// The model save of the translator's debug saves: writes the geometry of the collector as a
// model file named after name and tag, in the debug directory.
// The model file export of host topology is not built yet: the call ends in the fatal
// routine, so that no caller believes a model was saved.
int XlatorSaveTuvNGev(const char* name, const char* tag, const KelXlatorSaveTuvCollector* collector);
