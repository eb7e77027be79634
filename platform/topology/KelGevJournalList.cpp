/*
 * Records what operators did to geometries as an ordered list of items, and works out what a
 * geometry has finally become. Report appends an item and hands it on to the parent, which does
 * the same in turn. FindLasts follows the modification items recursively through Collect, which
 * scans the whole list for each geometry it reaches.
 */
#include "KelGevJournalList.h"

#include <algorithm>

#include "KelGeometry.h"
#include "KelGevOutput.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopError.h"

KelGevJournalList::KelGevJournalList(KelSoftwareConfiguration* configuration, KelGevJournalList* parent)
    : _configuration(configuration), _parent(parent) {
  if (_configuration) _configuration->AddRef();
}

KelGevJournalList::~KelGevJournalList() {
  for (Item& item : _items) {
    if (item.first) item.first->Release();
    if (item.second) item.second->Release();
  }
  if (_configuration) _configuration->Release();
}

void KelGevJournalList::Report(KelGevJournal::Type type, const KelGeometry* first, const KelGeometry* second,
                               KelGevJournalInfo* info) {
  auto* a = const_cast<KelGeometry*>(first);
  auto* b = const_cast<KelGeometry*>(second);
  // Each journal of the parent chain takes its own references here, matched by the releases in its
  // destructor.
  if (a) a->AddRef();
  if (b) b->AddRef();
  _items.push_back({type, a, b, info});
  if (_parent) _parent->Report(type, first, second, info);
}

void KelGevJournalList::FindLasts(const KelGeometry* geometry, KelListPtrKelGeometry& lasts, int) const {
  if (!geometry) return;
  std::vector<const KelGeometry*> seen;
  Collect(geometry, lasts, seen);
}

void KelGevJournalList::Collect(const KelGeometry* geometry, KelListPtrKelGeometry& lasts,
                                std::vector<const KelGeometry*>& seen) const {
  // Ends the recursion when items form a cycle, and keeps an image reached by two paths from being
  // followed twice.
  if (std::find(seen.begin(), seen.end(), geometry) != seen.end()) return;
  seen.push_back(geometry);
  bool modified = false, deleted = false;
  for (const Item& item : _items) {
    if (item.first != geometry) continue;
    if (item.type == KelGevJournal::Deletion) deleted = true;
    if (item.type != KelGevJournal::Modification || !item.second) continue;
    modified = true;
    // A geometry that is its own image is appended here, since a recursive call would stop at once
    // on seen. With the items A to A and A to B, the answer for A is A and B.
    if (item.second == geometry) {
      if (!lasts.Locate(geometry)) lasts.Append(const_cast<KelGeometry*>(geometry));
    } else {
      Collect(item.second, lasts, seen);
    }
  }
  if (!modified && !deleted && !lasts.Locate(geometry)) lasts.Append(const_cast<KelGeometry*>(geometry));
}

void KelGevJournalList::Dump(KelGevOutput& output) const {
  auto name = [&](const KelGeometry* g) { return g ? KelTopNamed(g) : std::string("-"); };
  for (const Item& item : _items) output << "journal " << static_cast<int>(item.type) << " : " << name(item.first) << " -> " << name(item.second) << "\n";
}
