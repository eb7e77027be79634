#pragma once
#include <vector>

#include "KelGevVirtual.h"

class KelGevStream;
class KelSoftwareConfiguration;

// The host's replay object: what a replay keeps for as long as it lasts. A module's stream
// factory derives from it; the replay makes one, reaches it from its streams (their math
// stream's replay) and from the factory it rebuilds (KelGevContainer, kind 7), and deletes it
// at its end with every tool handed to it.
class KelExtGevReplay : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelExtGevReplay)
 public:
  KelExtGevReplay() = default;
  KelExtGevReplay(const KelExtGevReplay&) = delete;
  KelExtGevReplay& operator=(const KelExtGevReplay&) = delete;
  // Deletes the tools, newest first (a tool made from an older one goes before it); a
  // reference-counted tool gives up the reference it was handed with.
  ~KelExtGevReplay() override;

  // The replay takes the tool over; a tool handed twice is kept once, and a null one is not kept.
  void AddToolsToDelete(KelGevVirtual* tool);
  int GetNbToolsToDelete() const { return static_cast<int>(_tools.size()); }

  // The software configuration of a recorded run: whether there was one (this host's
  // configurations differ by identity only).
  static void StreamConfig(KelGevStream& stream, const KelSoftwareConfiguration* configuration);
  // A new configuration (one reference, the caller's) when one was recorded, else null.
  static KelSoftwareConfiguration* UnStreamConfig(KelGevStream& stream);

 private:
  std::vector<KelGevVirtual*> _tools;  // owned
};
