/*
 * Keeps the ordered, oriented uses of cells in a domain and the matching back links. Each use
 * stands for one reference on the cell and one entry in the cell's list of users, so methods that
 * add or drop a use change all three together. AddCell holds the checks and the bookkeeping;
 * InsertCell and ReplaceCell call it and then move the new use into place. Owners are recorded
 * without a reference.
 */
#include "KelDomain.h"

#include <algorithm>

#include "KelCell.h"
#include "KelVertex.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelDomain, KelGeometry)

KelDomain::~KelDomain() {
  std::vector<Use> cells;
  // The uses are detached first, so that nothing reached through Release sees a half-emptied
  // domain. A cell used twice comes up twice here and loses one user entry and one reference each
  // time.
  cells.swap(_cells);
  for (const Use& u : cells) {
    auto& users = u.cell->_users;
    auto it = std::find(users.begin(), users.end(), this);
    if (it != users.end()) users.erase(it);
    u.cell->Release();
  }
}

KelCell* KelDomain::GetCell(int position, int* orientation) const {
  if (position < 1 || position > GetNbCells())
    KelFatalErrorSimple("domain cell position out of range", __FILE__, __LINE__);
  const Use& u = _cells[static_cast<size_t>(position - 1)];
  if (orientation) *orientation = u.orientation;
  return u.cell;
}

int KelDomain::GetOrientation(int position) const {
  int orientation = 0;
  GetCell(position, &orientation);
  return orientation;
}

void KelDomain::SetOrientation(int position, int orientation) {
  // Called for its range check; the result is not needed.
  GetCell(position);
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("orientation is neither +1 nor -1", __FILE__, __LINE__);
  _cells[static_cast<size_t>(position - 1)].orientation = orientation;
}

void KelDomain::AddCell(KelCell* cell, int orientation) {
  KEL_NULLTRAP(cell);
  if (cell->GetDimension() != GetDimension())
    KelFatalErrorSimple("cell of the wrong dimension for the domain", __FILE__, __LINE__);
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("orientation is neither +1 nor -1", __FILE__, __LINE__);
  cell->AddRef();
  cell->_users.push_back(this);
  _cells.push_back({cell, orientation});
}

void KelDomain::InsertCell(int position, KelCell* cell, int orientation) {
  if (position < 1 || position > GetNbCells() + 1)
    KelFatalErrorSimple("domain insertion position out of range", __FILE__, __LINE__);
  AddCell(cell, orientation);
  // AddCell has put the use at the end, so it is moved from there. With 3 cells and position 2,
  // the use goes from position 4 to 2, and the former 2 and 3 become 3 and 4. Position 4 would
  // leave it at the end.
  Use use = _cells.back();
  _cells.pop_back();
  _cells.insert(_cells.begin() + (position - 1), use);
}

void KelDomain::ReplaceCell(int position, KelCell* cell, int orientation) {
  KelCell* old = GetCell(position);
  // The new cell is taken before the old one is released, so replacing a cell by itself, to change
  // its orientation, cannot destroy it. The user list then holds one entry too many until the
  // erase below.
  AddCell(cell, orientation);
  Use use = _cells.back();
  _cells.pop_back();
  _cells[static_cast<size_t>(position - 1)] = use;
  auto it = std::find(old->_users.begin(), old->_users.end(), this);
  if (it != old->_users.end()) old->_users.erase(it);
  old->Release();
}

int KelDomain::RemoveCell(const KelCell* cell) {
  int position = FindCell(cell);
  if (!position) return 0;
  KelCell* c = _cells[static_cast<size_t>(position - 1)].cell;
  _cells.erase(_cells.begin() + (position - 1));
  // One entry goes, not all: the cell may have other uses in this domain. The erase comes before
  // Release, which may destroy the cell.
  auto it = std::find(c->_users.begin(), c->_users.end(), this);
  if (it != c->_users.end()) c->_users.erase(it);
  c->Release();
  return 1;
}

int KelDomain::FindCell(const KelCell* cell, int from) const {
  // A start below 1 counts as 1. To find the next use after position p, pass p + 1.
  for (int i = std::max(from, 1); i <= GetNbCells(); ++i)
    if (_cells[static_cast<size_t>(i - 1)].cell == cell) return i;
  return 0;
}

KelGeometry* KelDomain::GetOwner(int position) const {
  if (position < 1 || position > GetNbOwners())
    KelFatalErrorSimple("domain owner position out of range", __FILE__, __LINE__);
  return _owners[static_cast<size_t>(position - 1)];
}

bool KelDomain::IsOwnedBy(const KelGeometry* owner) const {
  return std::find(_owners.begin(), _owners.end(), owner) != _owners.end();
}

void KelDomain::RemoveOwner(const KelGeometry* owner) {
  auto it = std::find(_owners.begin(), _owners.end(), owner);
  if (it != _owners.end()) _owners.erase(it);
}

// Goes down through the bounding cells (faces to edges to vertices), so that a shell answers
// the vertices of its faces as a loop answers those of its edges.
void KelDomain::GetVertices(KelListPtrKelVertex& vertices) const {
  vertices.RemoveAll();
  KelListPtrKelCell level;
  for (const Use& use : _cells)
    if (!level.Locate(use.cell)) level.Append(use.cell);
  // The cells of a level share one dimension, so the first speaks for all. For the shell of a
  // cube, 6 faces give 12 distinct edges, then 8 distinct vertices, where the loop stops. An empty
  // level also ends it and leaves the result empty.
  while (level.Size() > 0 && level[1]->GetDimension() > 0) {
    KelListPtrKelCell below;
    for (int i = 1; i <= level.Size(); ++i) {
      KelListPtrKelCell bounding;
      level[i]->GetBoundingCells(bounding);
      for (int k = 1; k <= bounding.Size(); ++k)
        if (!below.Locate(bounding[k])) below.Append(bounding[k]);
    }
    level = below;
  }
  for (int i = 1; i <= level.Size(); ++i) vertices.Append(static_cast<KelVertex*>(level[i]));
}
