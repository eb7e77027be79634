/*
 * Keeps objects handed over by pointer in a list, in order of arrival, and deletes them in that
 * order at the end.
 */
#include "KelM2TuvObjectCollector.h"

#include "KelM2TuvObject.h"
#include "KelM2TuvTraceLevel.h"

KelM2TuvObjectCollector::~KelM2TuvObjectCollector() {
  for (int i = 1; i <= _lObjects.Size(); ++i) delete _lObjects[i];
}

void KelM2TuvObjectCollector::Add(KelM2TuvObject* object) {
  // Dropping null here lets Dump and the derived selections use each entry without a test.
  if (object) _lObjects.Append(object);
}

void KelM2TuvObjectCollector::Dump() const {
  if (GetTraceLevel() < 100) return;
  KelM2TuvObject::OutStr("___OBJECT_COLLECTOR________________________________________________[\n");
  KelM2TuvObject::OutStr("KelM2TuvObjectCollector (nbCollected=%d) : \n", _lObjects.Size());
  for (int i = 1; i <= _lObjects.Size(); ++i) _lObjects[i]->DumperThisMTREE(nullptr);
  KelM2TuvObject::OutStr("___OBJECT_COLLECTOR________________________________________________]\n");
}
