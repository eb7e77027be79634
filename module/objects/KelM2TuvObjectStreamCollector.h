#pragma once
#include <string>
#include <vector>

#include "KelM2TuvObject.h"
#include "KelM2TuvObjectCollector.h"

class KelM2TuvObjectStream;
class KelM2TuvObjectStreamDescriptor;

// The engine's debug object streams: the four descriptors read from the stream switches when
// the collector is made (follow, save, statistics, trace, in that order), and the streams
// made so far for the objects they selected, owned as the collected objects. It exists only in
// the host's debug mode.
class KelM2TuvObjectStreamCollector : public KelM2TuvObjectCollector {
 public:
  static constexpr int MaxDescriptors = 4;

  KelM2TuvObjectStreamCollector();
  // From trace level 1 the number of streams made is traced before they go.
  ~KelM2TuvObjectStreamCollector() override;

  // Appends every collected stream of the kind.
  void Select(KelM2TuvObjects& list, int kind) const override;

  int GetNbDescriptors() const { return _nbDescriptors; }
  // 1-based; null out of range.
  const KelM2TuvObjectStreamDescriptor* GetDescriptor(int position) const;

 private:
  KelM2TuvObjectStreamDescriptor* _descriptors[MaxDescriptors] = {};  // owned
  int _nbDescriptors = 0;
};

// Walks the descriptors of a collector in their order; Next answers null at the end.
class KelM2TuvObjectStreamDescriptorIterator {
 public:
  explicit KelM2TuvObjectStreamDescriptorIterator(const KelM2TuvObjectStreamCollector* collector)
      : _collector(collector) {}
  const KelM2TuvObjectStreamDescriptor* Next();

 private:
  const KelM2TuvObjectStreamCollector* _collector;
  int _position = 0;
};

// The stream of the kind for the object, with one output per name and destination; null for a
// null object. A kind other than follow, save, statistics or trace, and a destination other
// than "TXTFILE", "FOREIGN" or "M2TuvTRACE", go to the host's fatal routine. The stream is not
// collected here: the caller adds it.
KelM2TuvObjectStream* MakeObjectStreamOfType(KelM2TuvObjectStreamCollector* collector, KelM2TuvStream_t kind,
                                             KelM2TuvObject* object, const std::vector<std::string>& names,
                                             const std::vector<std::string>& destinations);
// The collected stream of the kind that follows the object, or null.
KelM2TuvObjectStream* FindObjectStreamOfType(const KelM2TuvObjectStreamCollector* collector,
                                             const KelM2TuvObject* object, KelM2TuvStream_t kind);
