/*
 * Keeps levels in a map by component name, where a missing name reads as 0, the same as one set to
 * 0.
 */
#include "KelSoftwareConfiguration.h"

#include <new>

KEL_IMPLEMENT_CLASS(KelSoftwareConfiguration, KelBaseUnknown)

KelSoftwareConfiguration::~KelSoftwareConfiguration() = default;

KelSoftwareConfiguration* KelCreateSoftwareConfiguration() { return new (std::nothrow) KelSoftwareConfiguration; }

int KelSoftwareConfiguration::GetGevLevel(const char* component) const {
  // A null pointer cannot become the map's std::string key.
  if (!component) return 0;
  auto found = _levels.find(component);
  return found == _levels.end() ? 0 : found->second;
}

void KelSoftwareConfiguration::SetGevLevel(const char* component, int level) {
  if (component) _levels[component] = level;
}
