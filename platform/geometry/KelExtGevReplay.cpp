/*
 * Owns the tools made during a replay and records whether an operator had a configuration. Only
 * its presence is written, so reading back creates a new configuration or gives null.
 */
#include "KelExtGevReplay.h"

#include <algorithm>

#include "KelBaseUnknown.h"
#include "KelGevContainer.h"
#include "KelGevStream.h"
#include "KelSoftwareConfiguration.h"

KEL_IMPLEMENT_CLASS(KelExtGevReplay, KelGevVirtual)

KelExtGevReplay::~KelExtGevReplay() {
  KelGevContainer::DetachReplay(this);
  // Tools go in reverse order of their adding, each leaving the list before it is destroyed.
  while (!_tools.empty()) {
    KelGevVirtual* tool = _tools.back();
    _tools.pop_back();
    if (KelBaseUnknown* counted = dynamic_cast<KelBaseUnknown*>(tool))
      counted->Release();
    else
      delete tool;
  }
}

void KelExtGevReplay::AddToolsToDelete(KelGevVirtual* tool) {
  // A tool listed twice would be released twice.
  if (!tool || std::find(_tools.begin(), _tools.end(), tool) != _tools.end()) return;
  _tools.push_back(tool);
}

void KelExtGevReplay::StreamConfig(KelGevStream& stream, const KelSoftwareConfiguration* configuration) {
  stream.GetMathStreamImpl()->WriteBoolean("SoftwareConfiguration", configuration ? 1 : 0);
}

KelSoftwareConfiguration* KelExtGevReplay::UnStreamConfig(KelGevStream& stream) {
  unsigned char recorded = 0;
  stream.GetMathStreamImpl()->ReadBoolean("SoftwareConfiguration", recorded);
  return recorded ? KelCreateSoftwareConfiguration() : nullptr;
}
