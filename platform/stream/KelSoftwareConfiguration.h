#pragma once
#include "KelBaseUnknown.h"

// The host's software configuration: which behaviour of the modeler's operators a run asks
// for. Operators and top data are given one; this host has a single behaviour, so the
// configuration carries its identity only. Reference counted.
class KelSoftwareConfiguration : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelSoftwareConfiguration)
 public:
  KelSoftwareConfiguration() = default;

 protected:
  ~KelSoftwareConfiguration() override;
};

// A new configuration with one reference, which the caller owns; null when memory is short.
KelSoftwareConfiguration* KelCreateSoftwareConfiguration();
