/*
 * Appends each display call with an object to one process-wide list, in call order; calls with
 * null leave no entry.
 */
#include "KelGevDebug.h"

#include "KelGeometry.h"

namespace {
std::vector<KelGevDebug::Entry>& Recorded() {
  static std::vector<KelGevDebug::Entry> recorded;
  return recorded;
}

void Record(KelGevDebug::Action action, const KelGeometry* object, int red, int green, int blue) {
  if (!object) return;
  // The tag is read now, while the object lives, since the entry may outlast it.
  Recorded().push_back({action, object, object->GetPersistentTag(), red, green, blue});
}
}  // namespace

void KelGevDebug::Show(const KelGeometry* object) { Record(ShowAction, object, 0, 0, 0); }
void KelGevDebug::NoShow(const KelGeometry* object) { Record(NoShowAction, object, 0, 0, 0); }
void KelGevDebug::PutColor(const KelGeometry* object, int red, int green, int blue) {
  Record(ColorAction, object, red, green, blue);
}

// The live list, not a copy: later calls change it.
const std::vector<KelGevDebug::Entry>& KelGevDebug::GetRecorded() { return Recorded(); }
void KelGevDebug::ClearRecorded() { Recorded().clear(); }
