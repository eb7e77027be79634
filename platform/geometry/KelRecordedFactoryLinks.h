#pragma once

#include "KelGevStreamLinks.h"

class KelGeoFactory;
class KelGevStream;

// The links of a recorded stream section: the geometry is rebuilt in the factory given, or,
// without one, in a factory made with the resolution the record carries when its first
// definition is read. The factory made here is released with the links unless taken.
class KelRecordedFactoryLinks : public KelGevStreamLinks {
 public:
  KelRecordedFactoryLinks(KelGevStream& stream, KelGeoFactory* given) : _stream(stream), _given(given) {}
  ~KelRecordedFactoryLinks() override;
  KelRecordedFactoryLinks(const KelRecordedFactoryLinks&) = delete;
  KelRecordedFactoryLinks& operator=(const KelRecordedFactoryLinks&) = delete;

  KelGeoFactory& Factory();
  // The factory made here, with its reference, for the caller (null when one was given).
  KelGeoFactory* Take();

  double GetLinkResolution() const override;
  const KelBaseUnknown* GetLinkPrerequisite(const KelBaseUnknown* object) override;
  void WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) override;
  KelBaseUnknown* ReadLinkDefinition(KelGevStream& stream) override;

 private:
  KelGevStream& _stream;
  KelGeoFactory* _given;           // not owned
  KelGeoFactory* _made = nullptr;  // one reference
};
