#pragma once
#include <map>
#include <string>

#include "KelBaseUnknown.h"

// The level from which the migration module resets the fast box of a generic fillet before it
// makes a face on it.
constexpr int KelGevVersionLevel_GenericFillet_Box_GeoOptiForVExtentedSur_ClearedInM2Tuv = 1;

// The host's software configuration: which behaviour of the modeler's operators a run asks
// for. Operators and top data are given one; this host has a single behaviour, so the
// configuration carries its identity only. Reference counted.
class KelSoftwareConfiguration : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelSoftwareConfiguration)
 public:
  KelSoftwareConfiguration() = default;

  // The behaviour level the configuration asks of a component, by its name; 0 unless set.
  int GetGevLevel(const char* component) const;
  void SetGevLevel(const char* component, int level);

 protected:
  ~KelSoftwareConfiguration() override;

 private:
  std::map<std::string, int> _levels;
};

// A new configuration with one reference, which the caller owns; null when memory is short.
KelSoftwareConfiguration* KelCreateSoftwareConfiguration();
