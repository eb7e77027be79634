/*
 * Keeps a process-wide map from factories to the containers it owns. Factories serve only as keys,
 * and replays are borrowed, so DetachReplay has to run before a replay dies.
 */
#include "KelGevContainer.h"

#include <map>
#include <memory>

namespace {
// The factories that have a replay attached; few live at a time (one per running replay).
std::map<const KelGeoFactory*, std::unique_ptr<KelGevContainer>>& Replays() {
  static std::map<const KelGeoFactory*, std::unique_ptr<KelGevContainer>> replays;
  return replays;
}
}  // namespace

KelGevContainer* KelGevContainer::GetContainer(const KelGeoFactory* factory, int kind) {
  if (!factory || kind != ReplayKind) return nullptr;
  auto found = Replays().find(factory);
  return found == Replays().end() ? nullptr : found->second.get();
}

void KelGevContainer::AttachReplay(const KelGeoFactory* factory, KelExtGevReplay* replay) {
  if (!factory) return;
  if (!replay) {
    // A null replay removes the entry, so GetContainer then answers null.
    Replays().erase(factory);
    return;
  }
  // Deletes the container attached before; a pointer taken earlier from GetContainer no longer
  // holds.
  Replays()[factory].reset(new KelGevContainer(replay));
}

void KelGevContainer::DetachReplay(const KelExtGevReplay* replay) {
  auto& replays = Replays();
  for (auto it = replays.begin(); it != replays.end();)
    it = it->second->_replay == replay ? replays.erase(it) : std::next(it);
}
