/*
 * Keeps a body's list of domains and answers questions about the cells reached through them.
 * Downward walks go from domains to cells and their bounding cells, each with a seen list, because
 * cells may be shared; HasCell climbs the other way, from a cell through its users and their
 * owners. New cells and domains go to the factory and join the body only when a domain links them
 * in. Creation and changes to the domain list first pass CheckModifiable, which throws once the
 * body is frozen.
 */
#include "KelBody.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "KelDomain.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelTopChecker.h"
#include "KelTopError.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"

KEL_IMPLEMENT_CLASS(KelBody, KelGeometry)

KelBody* KelBody::Create(KelGeoFactory* factory) {
  KEL_NULLTRAP(factory);
  return factory->Adopt(new KelBody());
}

// The list is emptied before the domains are let go, so the body no longer lists a domain while it
// is being released. The owner link is cut before Release, as the domain may not outlive that
// call.
KelBody::~KelBody() {
  std::vector<KelDomain*> domains;
  domains.swap(_domains);
  for (KelDomain* d : domains) {
    d->RemoveOwner(this);
    d->Release();
  }
}

// Hands a newly made object to the body's factory. Without a factory nobody would take it over, so
// it is released before the fatal error is raised.
template <class T>
T* KelBody::Make(T* made) {
  KelGeoFactory* factory = GetContainer();
  if (!factory) {
    made->Release();
    KelFatalErrorSimple("body without factory cannot make cells", __FILE__, __LINE__);
  }
  return factory->Adopt(made);
}

void KelBody::CheckModifiable() const {
  if (_frozen) KEL_TOP_THROW(KelTopError::FrozenBodyId, "body " + std::to_string(GetPersistentTag()) + " is frozen");
}

KelLump* KelBody::CreateLump() { CheckModifiable(); return Make(new KelLump()); }
KelVolume* KelBody::CreateVolume() { CheckModifiable(); return Make(new KelVolume()); }
KelShell* KelBody::CreateShell(int location) { CheckModifiable(); return Make(new KelShell(location)); }
KelFace* KelBody::CreateFace() { CheckModifiable(); return Make(new KelFace()); }
KelLoop* KelBody::CreateLoop(int location) { CheckModifiable(); return Make(new KelLoop(location)); }
KelEdge* KelBody::CreateEdge() { CheckModifiable(); return Make(new KelEdge()); }
KelVertex* KelBody::CreateVertex() { CheckModifiable(); return Make(new KelVertex()); }
KelWire* KelBody::CreateWire() { CheckModifiable(); return Make(new KelWire()); }

int KelBody::AddDomain(KelDomain* domain, int location) {
  KEL_NULLTRAP(domain);
  CheckModifiable();
  if (domain->IsATypeOf(KelLoop::TypeCode))
    KelFatalErrorSimple("a loop is a domain of a face, not of a body", __FILE__, __LINE__);
  // A domain already present keeps its old location, and no second reference is taken.
  if (std::find(_domains.begin(), _domains.end(), domain) != _domains.end()) return 0;
  // This reference is the one that RemoveDomain or the destructor gives back; each AddRef and
  // AddOwner here must have its match there.
  domain->AddRef();
  domain->AddOwner(this);
  domain->SetLocation(location);
  _domains.push_back(domain);
  return 1;
}

int KelBody::RemoveDomain(KelDomain* domain) {
  auto it = std::find(_domains.begin(), _domains.end(), domain);
  // Absence is tested before the frozen state, so a frozen body answers 0 for a domain it does not
  // hold and throws only when something would really be removed.
  if (it == _domains.end()) return 0;
  CheckModifiable();
  _domains.erase(it);
  domain->RemoveOwner(this);
  domain->Release();
  return 1;
}

KelDomain* KelBody::GetDomain(int position) const {
  if (position < 1 || position > GetNbDomains())
    KelFatalErrorSimple("body domain position out of range", __FILE__, __LINE__);
  return _domains[static_cast<size_t>(position - 1)];
}

namespace {

// Descends from a cell through its bounding cells until it meets the wanted dimension. Asked for
// dimension 1 from a face, it passes through the face and lists its edges. The seen list must be
// shared by all calls of one query, or a cell common to two faces would be listed twice.
void CollectCells(const KelCell* cell, int dimension, KelListPtrKelCell& cells, KelListPtrKelCell& seen) {
  if (seen.Locate(cell)) return;
  seen.Append(const_cast<KelCell*>(cell));
  if (cell->GetDimension() == dimension) {
    cells.Append(const_cast<KelCell*>(cell));
    return;
  }
  // Going down only lowers the dimension, so nothing wanted lies below this cell.
  if (cell->GetDimension() < dimension) return;
  KelListPtrKelCell bounding;
  cell->GetBoundingCells(bounding);
  for (int i = 1; i <= bounding.Size(); ++i) CollectCells(bounding[i], dimension, cells, seen);
}

}  // namespace

namespace {

// Walks depth first, alternating between cells and domains, and records each object before its
// contents. Marking an object on entry also ends the walk where objects lead back to each other.
// Whatever is not a cell is cast to a domain, so only those two kinds may be passed in.
void Reach(KelGeometry* object, std::vector<KelGeometry*>& reached, std::unordered_set<const KelGeometry*>& seen) {
  if (!object || !seen.insert(object).second) return;
  reached.push_back(object);
  if (object->IsATypeOf(KelCell::TypeCode)) {
    auto* cell = static_cast<KelCell*>(object);
    for (int i = 1; i <= cell->GetNbDomains(); ++i) Reach(cell->GetDomain(i), reached, seen);
    KelListPtrKelCell bounding;
    cell->GetBoundingCells(bounding);
    for (int i = 1; i <= bounding.Size(); ++i) Reach(bounding[i], reached, seen);
    return;
  }
  auto* domain = static_cast<KelDomain*>(object);
  for (int i = 1; i <= domain->GetNbCells(); ++i) Reach(domain->GetCell(i), reached, seen);
}

}  // namespace

void KelBody::CollectReached(std::vector<KelGeometry*>& reached) const {
  // One set serves all domains, so a cell shared by two of them is recorded once.
  std::unordered_set<const KelGeometry*> seen;
  for (KelDomain* d : _domains) Reach(d, reached, seen);
}

// Takes what this body reaches and leaves out what any other body of the factory reaches. If this
// one reaches a lump and a face, and another body reaches the same face, only the lump is added.
// Results are appended to dependents without clearing it. Without a factory no other body can be
// found, so everything reached is added.
void KelBody::GetRemovalDependents(std::vector<KelGeometry*>& dependents) const {
  std::vector<KelGeometry*> mine;
  CollectReached(mine);
  std::unordered_set<const KelGeometry*> others;
  if (KelGeoFactory* factory = GetContainer()) {
    for (int i = 0; i < factory->GetObjectCount(); ++i) {
      KelGeometry* object = factory->GetObject(i);
      if (object == this || !object->IsATypeOf(KelBody::TypeCode)) continue;
      std::vector<KelGeometry*> theirs;
      static_cast<KelBody*>(object)->CollectReached(theirs);
      others.insert(theirs.begin(), theirs.end());
    }
  }
  for (KelGeometry* object : mine)
    if (!others.count(object)) dependents.push_back(object);
}

void KelBody::GetCells(int dimension, KelListPtrKelCell& cells) const {
  KelListPtrKelCell seen;
  for (const KelDomain* d : _domains)
    for (int i = 1; i <= d->GetNbCells(); ++i) CollectCells(d->GetCell(i), dimension, cells, seen);
}

// Climbs from the cell to the domains using it and on to their owners, which are either bodies or
// cells. An owner that is another body ends that branch, and an owner that is a cell is asked the
// same question in turn.
bool KelBody::HasCell(const KelCell* cell) const {
  if (!cell) return false;
  for (int i = 1; i <= cell->GetNbUsers(); ++i) {
    const KelDomain* d = cell->GetUser(i);
    for (int j = 1; j <= d->GetNbOwners(); ++j) {
      const KelGeometry* owner = d->GetOwner(j);
      if (owner == this) return true;
      if (owner->IsATypeOf(KelCell::TypeCode) && HasCell(static_cast<const KelCell*>(owner))) return true;
    }
  }
  // An edge reaches its vertices through a field, not a domain.
  if (cell->GetDimension() == 0) {
    const auto* vertex = static_cast<const KelVertex*>(cell);
    for (int i = 1; i <= vertex->GetNbEdges(); ++i)
      if (HasCell(vertex->GetEdge(i))) return true;
  }
  return false;
}

// The faces are not tested for being in this body. ordered must be a different list from faces,
// since it is emptied before faces is read.
int KelBody::GroupConnectedFaces(const KelListPtrKelFace& faces, KelListPtrKelFace& ordered, KelRawCollint& sizes) const {
  ordered.RemoveAll();
  sizes.RemoveAll();
  const int n = faces.Size();
  // Group 0 means not yet placed; the extra element lets the 1-based positions serve as indexes.
  std::vector<int> group(static_cast<size_t>(n + 1), 0);
  std::vector<KelListPtrKelCell> edges(static_cast<size_t>(n + 1));
  for (int i = 1; i <= n; ++i) faces[i]->GetBoundingCells(edges[static_cast<size_t>(i)]);
  auto share = [&](int a, int b) {
    const KelListPtrKelCell& ea = edges[static_cast<size_t>(a)];
    for (int k = 1; k <= ea.Size(); ++k)
      if (edges[static_cast<size_t>(b)].Locate(ea[k])) return true;
    return false;
  };
  int count = 0;
  for (int seed = 1; seed <= n; ++seed) {
    if (group[static_cast<size_t>(seed)]) continue;
    group[static_cast<size_t>(seed)] = ++count;
    // Grow the group to a fixed point, then list its faces in input order.
    for (bool grew = true; grew;) {
      // A pass can miss a face whose link is placed later in the same pass, so passes repeat until
      // one adds nothing. With four faces where 1 touches 3, 3 touches 2 and 4 stands alone, the
      // first pass adds 3 and the second adds 2, giving sizes 3 and 1.
      grew = false;
      for (int i = 1; i <= n; ++i) {
        if (group[static_cast<size_t>(i)]) continue;
        for (int j = 1; j <= n; ++j)
          if (group[static_cast<size_t>(j)] == count && share(i, j)) {
            group[static_cast<size_t>(i)] = count;
            grew = true;
            break;
          }
      }
    }
    int size = 0;
    for (int i = 1; i <= n; ++i)
      if (group[static_cast<size_t>(i)] == count) {
        ordered.Append(faces[i]);
        ++size;
      }
    sizes.Append(size);
  }
  return count;
}

// Reduces the cell to a list of edges, then gathers the faces around them. A null cell fails
// HasCell and gives -1, with faces already emptied; a cell of dimension 3 yields no edges and so
// 0.
int KelBody::GetNeighbourFaces(const KelCell* cell, KelListPtrKelFace& faces) const {
  faces.RemoveAll();
  if (!HasCell(cell)) return -1;
  KelListPtrKelCell edges;
  if (cell->GetDimension() == 2) {
    cell->GetBoundingCells(edges);
  } else if (cell->GetDimension() == 1) {
    edges.Append(const_cast<KelCell*>(cell));
  } else if (cell->GetDimension() == 0) {
    const auto* vertex = static_cast<const KelVertex*>(cell);
    for (int i = 1; i <= vertex->GetNbEdges(); ++i)
      if (!edges.Locate(vertex->GetEdge(i))) edges.Append(vertex->GetEdge(i));
  }
  for (int i = 1; i <= edges.Size(); ++i) {
    KelListPtrKelFace around;
    // An edge may also bound faces of other bodies, hence the HasCell test on each face; the cell
    // itself is left out.
    static_cast<const KelEdge*>(edges[i])->GetFaces(around);
    for (int j = 1; j <= around.Size(); ++j)
      if (around[j] != cell && !faces.Locate(around[j]) && HasCell(around[j])) faces.Append(around[j]);
  }
  return faces.Size();
}

namespace {
// The body's own check runs every rule, those of both labels included.
KelTopChecker BodyChecker() {
  KelTopChecker checker;
  checker.AddLabel(KelTopChecker::FaceLoopSenseLabel);
  checker.AddLabel(KelTopChecker::BodyNullAreaLabel);
  return checker;
}
}  // namespace

void KelBody::Completed(bool freeze, const char* name, KelTopData*) {
  KelTopChecker checker = BodyChecker();
  // Checking comes before freezing, so a body that fails stays modifiable. A non-zero result means
  // there is at least one anomaly, and the first gives the text: name Op and tag 12 produce "Op :
  // body 12 is not valid : " followed by it.
  if (checker.Run(this)) {
    std::string text = name && *name ? std::string(name) + " : " : std::string();
    text += "body " + std::to_string(GetPersistentTag()) + " is not valid : " + checker.GetAnomaly(1).text;
    KEL_TOP_THROW(KelTopError::InvalidBodyId, text);
  }
  if (freeze) Freeze();
}

bool KelBody::Exists(int, int) const { return GetContainer() != nullptr; }

int KelBody::Check() const {
  KelTopChecker checker = BodyChecker();
  return checker.Run(this);
}

// Changes the mark of this body alone; marking another one inactive is a separate call. The second
// argument is not read.
void KelCXForceActivate(KelBody* body, KelGeometry*) {
  KEL_NULLTRAP(body);
  body->_active = true;
}

void KelCXForceInactive(KelBody* body) {
  KEL_NULLTRAP(body);
  body->_active = false;
}
