#pragma once
class KelXlatorSaveTuvCollector;

// The module's debug saves of host geometry, all tagged "M2Tuv" and written through the
// translator toolkit under the debug directory: model files of a save collector (BREP) and
// text files. The steps of the transfer gather what they want to show in one shared
// collector, made on first use and emptied by each SaveDebugModel.

// Sets the saved flag and writes the collector as the model `name`. Answers what the toolkit
// answers (1 written, 0 not).
int SaveNGev(const char* name, const KelXlatorSaveTuvCollector* collector);
// Writes the text under `name`, in the test-log name of the switch "BRQ_TSU_ERROR" when set.
int SaveText(const char* name, const char* text);
// The shared collector, made with 20 slots when missing.
KelXlatorSaveTuvCollector* GetSaveCollector();
// Writes the shared collector (made when missing) as the model `name`, "DebugModel" for a
// null name, inside a guarded block whose error is dropped; then deletes the collector, so
// that the next GetSaveCollector makes a new, empty one. Sets the saved flag.
void SaveDebugModel(const char* name);
// Clears the saved flag and drops the shared collector; called when an engine is set up. The
// collector is deleted, not merely forgotten, so that nothing it held is lost to memory.
void ResetSaveCollector();
// The saved flag: 1 once a model was saved since the last ResetSaveCollector.
int GetModelSavedFlag();
