/*
 * Routes each change of the held configuration, from construction to destruction, through one
 * setter that keeps its references balanced.
 */
#include "KelTopData.h"

#include "KelSoftwareConfiguration.h"

KelTopData::KelTopData(KelSoftwareConfiguration* configuration, KelGevJournalList* journal) : _journal(journal) {
  SetSoftwareConfiguration(configuration);
}

KelTopData::KelTopData(const KelTopData& other) : _journal(other._journal) {
  SetSoftwareConfiguration(other._configuration);
}

KelTopData& KelTopData::operator=(const KelTopData& other) {
  SetSoftwareConfiguration(other._configuration);
  _journal = other._journal;
  return *this;
}

KelTopData::~KelTopData() { SetSoftwareConfiguration(nullptr); }

void KelTopData::SetSoftwareConfiguration(KelSoftwareConfiguration* configuration) {
  // Comes before the release, so that setting the configuration already held, as self-assignment
  // does, cannot drop its last reference.
  if (configuration) configuration->AddRef();
  if (_configuration) _configuration->Release();
  _configuration = configuration;
}
