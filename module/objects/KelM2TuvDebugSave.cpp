/*
 * Sends models and texts to the toolkit under one tag, keeping a saved flag and one shared
 * collector for the whole process. Steps fill the collector through GetSaveCollector,
 * SaveDebugModel writes and drops it, and ResetSaveCollector clears both.
 */
#include "KelM2TuvDebugSave.h"

#include <memory>

#include "GevTkCompatCtx.h"
#include "KelM2TuvVars.h"
#include "KelXlatorSaveTuvCollector.h"
#include "XlatorSaveTuvNGev.h"
#include "XlatorSaveTuvText.h"

namespace {
const char* const kTag = "M2Tuv";
std::unique_ptr<KelXlatorSaveTuvCollector>& SharedCollector() {
  static std::unique_ptr<KelXlatorSaveTuvCollector> collector;
  return collector;
}
int savedFlag = 0;
}  // namespace

int SaveNGev(const char* name, const KelXlatorSaveTuvCollector* collector) {
  savedFlag = 1;
  return XlatorSaveTuvNGev(name, kTag, collector);
}

int SaveText(const char* name, const char* text) {
  return XlatorSaveTuvText(name, kTag, text, KelM2TuvVars::BRQ_TSU_ERROR);
}

KelXlatorSaveTuvCollector* GetSaveCollector() {
  auto& collector = SharedCollector();
  if (!collector) collector = std::make_unique<KelXlatorSaveTuvCollector>(20);
  return collector.get();
}

void SaveDebugModel(const char* name) {
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  savedFlag = 1;
  if (KelError* error = GevTkCompatCtx([&] { XlatorSaveTuvNGev(name ? name : "DebugModel", kTag, collector); }))
    error->Flush();
  // Must follow the save, which uses the collector by raw pointer. Pointers obtained earlier from
  // GetSaveCollector are invalid from here on.
  SharedCollector().reset();
}

void ResetSaveCollector() {
  savedFlag = 0;
  SharedCollector().reset();
}

int GetModelSavedFlag() { return savedFlag; }
