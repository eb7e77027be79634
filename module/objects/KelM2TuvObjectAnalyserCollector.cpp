/*
 * Picks analysers out of the collected objects, either by status alone or also by the objects a
 * correction is meant for. Both selections only append to the caller's list; the analysers stay
 * owned by the collector.
 */
#include "KelM2TuvObjectAnalyserCollector.h"

#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvTraceLevel.h"

KelM2TuvObjectAnalyserCollector::~KelM2TuvObjectAnalyserCollector() {
  static const int traceLevel = GetTraceLevel();
  // The base destructor deletes the objects after this body, so the count is still the full one.
  if (traceLevel != 0)
    KelM2TuvObject::OutStr("KelM2TuvObjectAnalyserCollector_destructor : n_LObjects %d\n", GetNbCollected());
}

KelM2TuvObjectAnalyser* KelM2TuvObjectAnalyserCollector::AnalyserAt(const KelM2TuvObjects& list, int position) {
  KelM2TuvObject* object = list[position];
  // Add accepts an object of any type, so the type code is tested before the cast.
  if (object->GetM2TuvObjectTp() != KelM2TuvTypeOAN) return nullptr;
  return static_cast<KelM2TuvObjectAnalyser*>(object);
}

void KelM2TuvObjectAnalyserCollector::Select(KelM2TuvObjects& list, int status) const {
  const KelM2TuvObjects& collected = GetCollected();
  for (int i = 1; i <= collected.Size(); ++i) {
    KelM2TuvObjectAnalyser* analyser = AnalyserAt(collected, i);
    if (analyser && analyser->GetStatus() == status) list.Append(analyser);
  }
}

void KelM2TuvObjectAnalyserCollector::SelectPendingOf(KelM2TuvObjects& list, int status,
                                                      const KelM2TuvObjects& objects) const {
  const KelM2TuvObjects& collected = GetCollected();
  for (int i = 1; i <= collected.Size(); ++i) {
    KelM2TuvObjectAnalyser* analyser = AnalyserAt(collected, i);
    if (!analyser || analyser->GetStatus() != status || analyser->IsCorrected()) continue;
    const int at = objects.Locate(analyser->GetAnalysedObject());
    // The id is read from the caller's entry. An analysis of object 12 whose address now belongs
    // to object 40 is located, but 40 differs from 12 and it is skipped.
    if (at >= 1 && objects[at]->GetM2TuvObjectId() == analyser->GetAnalysedObjectId()) list.Append(analyser);
  }
}
