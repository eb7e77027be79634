/*
 * Keeps the links between a cell and the domains that bound it, and recycles the memory of dead
 * cells. AddDomain and RemoveDomain change both ends together: the cell's list with its reference,
 * and the domain's owner list. The list of users is only read here; KelDomain, a friend, fills and
 * empties it. Positions are 1-based for callers and shifted by one on the vectors.
 */
#include "KelCell.h"

#include <algorithm>
#include <new>

#include "KelDomain.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelCell, KelGeometry)

namespace {

// Freed cell blocks by size, reused last in first out. The lists are reachable from a
// static pointer for the life of the process, so that cells released during static
// destruction still find them.
struct KelCellBlocks {
  std::size_t size;
  std::vector<void*> blocks;
};
constexpr std::size_t kKeptBlocksPerSize = 64;

std::vector<KelCellBlocks>& CellBlocks() {
  static auto* lists = new std::vector<KelCellBlocks>();
  return *lists;
}

// The reference points into the vector of lists, so use it before asking for another size: a
// push_back may move the entries.
KelCellBlocks& BlocksOfSize(std::size_t size) {
  auto& lists = CellBlocks();
  for (auto& l : lists)
    if (l.size == size) return l;
  lists.push_back({size, {}});
  return lists.back();
}

}  // namespace

void* KelCell::operator new(std::size_t size) {
  KelCellBlocks& kept = BlocksOfSize(size);
  if (kept.blocks.empty()) return ::operator new(size);
  void* block = kept.blocks.back();
  kept.blocks.pop_back();
  return block;
}

void KelCell::operator delete(void* block, std::size_t size) {
  if (!block) return;
  KelCellBlocks& kept = BlocksOfSize(size);
  // The size is that of the object's real class, as the destructor is virtual. Once 64 blocks of
  // it are kept, a further one goes back to the heap.
  if (kept.blocks.size() >= kKeptBlocksPerSize) {
    ::operator delete(block);
    return;
  }
  kept.blocks.push_back(block);
}

KelCell::~KelCell() {
  std::vector<KelDomain*> domains;
  // Emptied first, so that code reached through Release finds no domain left on the dying cell.
  domains.swap(_domains);
  for (KelDomain* d : domains) {
    d->RemoveOwner(this);
    d->Release();
  }
}

KelDomain* KelCell::GetDomain(int position) const {
  if (position < 1 || position > GetNbDomains())
    KelFatalErrorSimple("cell domain position out of range", __FILE__, __LINE__);
  return _domains[static_cast<std::size_t>(position - 1)];
}

// A cell class that does not override this takes no domain: AddDomain then ends in the fatal
// error.
bool KelCell::AcceptsDomain(const KelDomain*) const { return false; }

int KelCell::AddDomain(KelDomain* domain, int mode) {
  KEL_NULLTRAP(domain);
  if (mode != 10) KelFatalErrorSimple("cell domain insertion mode not built", __FILE__, __LINE__);
  if (!AcceptsDomain(domain)) KelFatalErrorSimple("domain of the wrong kind for the cell", __FILE__, __LINE__);
  if (std::find(_domains.begin(), _domains.end(), domain) != _domains.end()) return 0;
  domain->AddRef();
  domain->AddOwner(this);
  _domains.push_back(domain);
  return 1;
}

int KelCell::RemoveDomain(KelDomain* domain) {
  auto it = std::find(_domains.begin(), _domains.end(), domain);
  if (it == _domains.end()) return 0;
  _domains.erase(it);
  // The owner entry goes first, since Release may destroy the domain.
  domain->RemoveOwner(this);
  domain->Release();
  return 1;
}

KelDomain* KelCell::GetUser(int position) const {
  if (position < 1 || position > GetNbUsers())
    KelFatalErrorSimple("cell user position out of range", __FILE__, __LINE__);
  return _users[static_cast<std::size_t>(position - 1)];
}

// The list is not cleared: cells the caller already put in it stay and are not added again.
void KelCell::GetBoundingCells(KelListPtrKelCell& cells) const {
  for (KelDomain* d : _domains)
    for (int i = 1; i <= d->GetNbCells(); ++i) {
      KelCell* c = d->GetCell(i);
      if (!cells.Locate(c)) cells.Append(c);
    }
}

bool KelCell::IsBoundedBy(const KelCell* cell) const {
  if (!cell) return false;
  KelListPtrKelCell cells;
  GetBoundingCells(cells);
  return cells.Locate(cell) != 0;
}

double KelCell::ResolutionOf(const KelGeometry* object) {
  return object && object->GetContainer() ? object->GetContainer()->GetResolution()
                                          : KelGetDefaultTolerance().GetResolution();
}
