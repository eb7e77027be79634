#pragma once
#include <vector>

#include "KelGevJournal.h"
#include "KelListPtrs.h"

class KelGevOutput;
class KelSoftwareConfiguration;

// A host journal: the items reported by operators, in order. It holds a reference on every
// geometry it names, so that an image it answers is always readable, even after its removal
// from the factory, and on its software configuration. A journal with a parent reports every
// item to the parent as well. It is owned by whoever made it (top data only point to it).
class KelGevJournalList {
 public:
  explicit KelGevJournalList(KelSoftwareConfiguration* configuration = nullptr, KelGevJournalList* parent = nullptr);
  ~KelGevJournalList();
  KelGevJournalList(const KelGevJournalList&) = delete;
  KelGevJournalList& operator=(const KelGevJournalList&) = delete;

  void Report(KelGevJournal::Type type, const KelGeometry* first, const KelGeometry* second,
              KelGevJournalInfo* info = nullptr);
  int GetNbItems() const { return static_cast<int>(_items.size()); }
  // The last images of the geometry: following modifications from it to the images that
  // have none of their own; itself when nothing modified or deleted it; nothing when it was
  // deleted. Appended to lasts in the order reported, each once. request is the host's
  // query kind (0, the only one in use).
  void FindLasts(const KelGeometry* geometry, KelListPtrKelGeometry& lasts, int request = 0) const;
  // One line per item: its type and the two geometries' classes and tags.
  void Dump(KelGevOutput& output) const;
  KelSoftwareConfiguration* GetSoftwareConfiguration() const { return _configuration; }

 private:
  void Collect(const KelGeometry* geometry, KelListPtrKelGeometry& lasts, std::vector<const KelGeometry*>& seen) const;
  struct Item {
    KelGevJournal::Type type;
    KelGeometry* first;   // one reference, or null
    KelGeometry* second;  // one reference, or null
    KelGevJournalInfo* info;
  };
  std::vector<Item> _items;
  KelSoftwareConfiguration* _configuration;  // one reference, or null
  KelGevJournalList* _parent;
};
