/*
 * Builds the four debug stream descriptors from the switch values, hands them out by 1-based
 * position, and looks up streams among the collected objects by kind and followed object. Making
 * and finding are separate steps: FindObjectStreamOfType sees a stream from MakeObjectStreamOfType
 * only once the caller has added it to the collector. The lookup works on the list that Select
 * filters out of the collected objects.
 */
#include "KelM2TuvObjectStreamCollector.h"

#include "KelM2TuvEngineServices.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamDescriptor.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

namespace {

// The level is fetched on the first call and kept for the process, so a later change of it is not
// seen here.
int TraceLevelOnce() {
  static const int level = GetTraceLevel();
  return level;
}

}  // namespace

KelM2TuvObjectStreamCollector::KelM2TuvObjectStreamCollector() {
  // Each of these statements fills the next slot and moves the count on without a bound test, so a
  // further descriptor needs a larger MaxDescriptors.
  _descriptors[_nbDescriptors++] = new KelM2TuvObjectStreamDescriptor(
      M2TuvStream_follow, KelM2TuvVars::KelM2TuvObjectFollow, KelM2TuvVars::KelM2TuvDefineFollow, "TXTFILE");
  _descriptors[_nbDescriptors++] = new KelM2TuvObjectStreamDescriptor(
      M2TuvStream_save, KelM2TuvVars::KelM2TuvObjectSave, KelM2TuvVars::KelM2TuvDefineSave, "FOREIGN");
  _descriptors[_nbDescriptors++] = new KelM2TuvObjectStreamDescriptor(
      M2TuvStream_stats, KelM2TuvVars::KelM2TuvObjectStats, KelM2TuvVars::KelM2TuvDefineStats, "M2TuvTRACE");
  _descriptors[_nbDescriptors++] = new KelM2TuvObjectStreamDescriptor(
      M2TuvStream_trace, KelM2TuvVars::KelM2TuvObjectTrace, KelM2TuvVars::KelM2TuvObjectTrace, "M2TuvTRACE");
}

KelM2TuvObjectStreamCollector::~KelM2TuvObjectStreamCollector() {
  for (int i = 0; i < _nbDescriptors; ++i) delete _descriptors[i];
  _nbDescriptors = 0;
  // The base part is still whole while this body runs, so the collected streams can still be
  // counted.
  if (TraceLevelOnce() != 0)
    KelM2TuvObject::OutStr("KelM2TuvObjectStreamCollector_destructor : n_LObjects %d\n", GetNbCollected());
}

void KelM2TuvObjectStreamCollector::Select(KelM2TuvObjects& list, int kind) const {
  const KelM2TuvObjects& streams = GetCollected();
  for (int i = 1; i <= streams.Size(); ++i) {
    // The cast gives null for an entry of another class and for a null entry, so both are passed
    // over.
    const auto* stream = dynamic_cast<const KelM2TuvObjectStream*>(streams[i]);
    if (stream && stream->GetKind() == kind) list.Append(streams[i]);
  }
}

const KelM2TuvObjectStreamDescriptor* KelM2TuvObjectStreamCollector::GetDescriptor(int position) const {
  if (position < 1 || position > _nbDescriptors) return nullptr;
  return _descriptors[position - 1];
}

const KelM2TuvObjectStreamDescriptor* KelM2TuvObjectStreamDescriptorIterator::Next() {
  if (!_collector) return nullptr;
  // The position keeps growing after the end: with four descriptors, the fifth call and those
  // after it ask for a position out of range and get null.
  return _collector->GetDescriptor(++_position);
}

KelM2TuvObjectStream* MakeObjectStreamOfType(KelM2TuvObjectStreamCollector*, KelM2TuvStream_t kind,
                                             KelM2TuvObject* object, const std::vector<std::string>& names,
                                             const std::vector<std::string>& destinations) {
  if (!object) return nullptr;
  return KelM2TuvEngineServices::Get().MakeObjectStream(kind, object, names, destinations);
}

// The collector holds only the streams of the few objects a developer selected: a walk
// through them is cheap.
KelM2TuvObjectStream* FindObjectStreamOfType(const KelM2TuvObjectStreamCollector* collector,
                                             const KelM2TuvObject* object, KelM2TuvStream_t kind) {
  if (!collector || !object) return nullptr;
  KelM2TuvObjects streams;
  collector->Select(streams, kind);
  for (int i = 1; i <= streams.Size(); ++i) {
    // The static cast is enough because Select appends only entries that passed its dynamic cast.
    auto* stream = static_cast<KelM2TuvObjectStream*>(streams[i]);
    // When several streams of the kind follow the object, the first in collection order is
    // answered.
    if (stream->GetFollowedObject() == object) return stream;
  }
  return nullptr;
}
