/*
 * Builds and owns the grid of patches over a surface's pieces, and looks patches up by grid place,
 * flat index or host surface. Make drops the previous grid, builds the array and, for type 2, a
 * hash table over the same patch pointers, then derives the degenerated bounds from the finished
 * grid. The array owns the patches and the table refers to them; Clear releases both. Lookups by
 * host surface go through the table, so they find nothing with type 1.
 */
#include "KelM2TuvPatchService.h"

#include <string>
#include <vector>

#include "KelHashTable.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelM2TuvPatchService, KelM2TuvObject)

namespace {

// The table's key callback and the search both use this, so an entry is looked for under the key
// it was stored with. It keeps the low 32 bits of the address: 0x100000010 and 0x10 both give
// 0x10.
unsigned int SurfaceKey(const KelSurface* surface) {
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(surface) & 0xFFFFFFFFu);
}

unsigned int PatchKey(void* entry) {
  auto* patch = static_cast<KelM2TuvPatch*>(entry);
  KEL_NULLTRAP(patch);
  return SurfaceKey(patch->GetSurface());
}

// The host table's comparison answers 1 for the same entry (two patches on one host surface).
int PatchCompare(void* entry1, void* entry2) {
  auto* patch1 = static_cast<KelM2TuvPatch*>(entry1);
  auto* patch2 = static_cast<KelM2TuvPatch*>(entry2);
  if (!patch1 || !patch2) KelGevnull(__FILE__, __LINE__);
  return patch1->GetSurface() == patch2->GetSurface() ? 1 : 0;
}

}  // namespace

KelM2TuvPatchService::KelM2TuvPatchService(KelM2TuvEngine* engine, KelM2TuvSurface* surface)
    : KelM2TuvObject(engine, KelM2TuvTypePAS), _surface(surface) {}

KelM2TuvPatchService::~KelM2TuvPatchService() { Clear(); }

void KelM2TuvPatchService::TraceData(KelUnicodeString& text) const {
  if (_surface) _surface->TraceThisNoData(text, nullptr, nullptr);
}

void KelM2TuvPatchService::Clear() {
  if (_patches) {
    // The loop needs the old dimensions, so they are zeroed only at the end; deleting the null
    // places of a half-filled grid does nothing.
    for (int k = 0; k < _nu * _nv; ++k) delete _patches[k];
    delete[] _patches;
    _patches = nullptr;
  }
  delete _table;
  _table = nullptr;
  _nu = _nv = 0;
}

void KelM2TuvPatchService::Make(int type, KelSurface* const* surfaces, int nu, int nv) {
  // Clearing comes before the argument check, so a rejected call still leaves an empty grid.
  Clear();
  if (!_surface || !surfaces || nu <= 0 || nv <= 0) return;
  if (type == KelM2TuvPatchArray)
    MakePatchArray(surfaces, nu, nv);
  else if (type == KelM2TuvPatchHTable)
    MakePatchHTable(surfaces, nu, nv);
  _type = type;
  ComputeDegenBounds();
  if (GetTraceLevel() == 0 || !HasBoundDegenerated()) return;
  KelUnicodeString text;
  AddStrDegenSides(_degenBounds, text);
  OutObjectLevel(" : %s\n", text.ConvertToChar());
}

void KelM2TuvPatchService::MakePatchArray(KelSurface* const* surfaces, int nu, int nv) {
  if (!_surface || !surfaces || nu < 1 || nv < 1) return;
  KelM2TuvEngine* engine = _surface->GetEngine();
  // The places start null and the dimensions are set before the first patch is made, so Clear can
  // free a grid whose filling was cut short by an exception.
  _patches = new (std::nothrow) KelM2TuvPatch*[static_cast<size_t>(nu) * static_cast<size_t>(nv)]();
  KEL_NULLTRAP(_patches);
  _nu = nu;
  _nv = nv;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      // In a 2 x 3 grid, patch (1, 2) has index 1 * 3 + 2 = 5, in surfaces as in _patches.
      const int k = i * nv + j;
      _patches[k] = new KelM2TuvPatch(engine, surfaces[k], i, j, this);
      if (_patches[k]->HasDegenSide()) _hasDegeneratedPatch = true;
    }
  }
  if (GetTraceLevel() >= 100) OutObjectLevel("::MakePatchArray OK\n");
}

void KelM2TuvPatchService::MakePatchHTable(KelSurface* const* surfaces, int nu, int nv) {
  if (!_patches) MakePatchArray(surfaces, nu, nv);
  KEL_NULLTRAP(_patches);
  const int count = _nu * _nv;
  if (KelM2TuvVars::KelM2TuvHPatchFactor > 0) _hashFactor = KelM2TuvVars::KelM2TuvHPatchFactor;
  // A single patch overrides the configured factor. Otherwise 6 patches with factor 2 ask for a
  // table of 12.
  if (count == 1) _hashFactor = 1;
  _table = new KelHashTable(count * _hashFactor, PatchKey, PatchCompare);
  for (int k = 0; k < count; ++k) {
    KelM2TuvPatch* patch = _patches[k];
    if (!patch) continue;
    try {
      _table->Insert(patch);
    } catch (KelError* error) {
      if (IsErrTraceActive())
        ErrObjectLevel("::MakePatchHTable [%d,%d] : patch  : error = %d\n", patch->GetRow(), patch->GetColumn(),
                       error->GetId());
      // The error goes on to the caller; the array and the partly filled table stay in the
      // members, where Clear frees them.
      throw;
    }
  }
  if (GetTraceLevel() < 100) return;
  DumpStats();
  OutObjectLevel("::MakePatchHTable OK\n");
}

void KelM2TuvPatchService::ComputeDegenBounds() {
  // A bound is degenerated when every patch along it has that side degenerated; a bound
  // without any patch counts as degenerated.
  auto boundOf = [this](int side) {
    // In a 2 x 3 grid, side 2 keeps column 2 and visits (0, 2) and (1, 2); side 1 keeps row 1 and
    // visits its three columns.
    const bool alongColumn = side == 0 || side == 2;  // walk the rows of one column
    const int fixed = side == 0 ? 0 : side == 1 ? _nu - 1 : side == 2 ? _nv - 1 : 0;
    const int length = alongColumn ? _nu : _nv;
    for (int n = 0; n < length; ++n) {
      KelM2TuvPatch* patch = alongColumn ? GetPatchFromCoord(n, fixed) : GetPatchFromCoord(fixed, n);
      if (patch && !patch->IsSideDegenerated(side)) return false;
    }
    return true;
  };
  unsigned char bounds = KelM2TuvSideMaskNotComputed;
  // Without the array each lookup gives null and each bound would count as degenerated; the test
  // of _patches makes all four false instead.
  for (int side = 0; side < 4; ++side) SetDegenSide(bounds, side, _patches && boundOf(side));
  _degenBounds = bounds;
}

KelM2TuvPatch* KelM2TuvPatchService::GetPatchFromCoord(int i, int j) const {
  if (!_patches) return nullptr;
  if (i < 0 || i >= _nu || j < 0 || j >= _nv) {
    ErrObjectLevel("KelM2TuvPatchService::GetPatchFromCoord [%d,%d] : error on patch \n", i, j);
    return nullptr;
  }
  return _patches[i * _nv + j];
}

KelM2TuvPatch* KelM2TuvPatchService::GetPatchFromIndex(int k) const {
  if (!_patches) return nullptr;
  if (k < 0 || k >= _nu * _nv) {
    ErrObjectLevel("KelM2TuvPatchService::GetPatchFromIndex %d : error on patch \n", k);
    return nullptr;
  }
  return _patches[k];
}

// Uses this grid's _nv, so the patch must belong to this service for the number to agree with
// GetPatchFromIndex.
int KelM2TuvPatchService::GetPatchIndex(const KelM2TuvPatch* patch) const {
  if (!patch) return -1;
  return patch->GetRow() * _nv + patch->GetColumn();
}

KelM2TuvPatch* KelM2TuvPatchService::FindPatchByKey(const KelSurface* surface) const {
  if (!_table || !surface) return nullptr;
  const unsigned int key = SurfaceKey(surface);
  // Surfaces whose addresses share their low 32 bits share a key: the entries of that key are
  // told apart by their surface.
  for (void* entry = _table->KeyLocateNext(key, nullptr); entry; entry = _table->KeyLocateNext(key, entry)) {
    auto* patch = static_cast<KelM2TuvPatch*>(entry);
    if (patch->GetSurface() == surface) return patch;
  }
  return nullptr;
}

KelM2TuvPatch* KelM2TuvPatchService::GetPatchFromKey(const KelSurface* surface, int& row, int& column) const {
  KelM2TuvPatch* patch = FindPatchByKey(surface);
  row = patch ? patch->GetRow() : -1;
  column = patch ? patch->GetColumn() : -1;
  return patch;
}

void KelM2TuvPatchService::DumpStats() const {
  // Initialised once, at the first call on whichever service, so later changes of the trace level
  // do not alter it.
  static const bool traced = GetTraceLevel() != 0;
  if (!_table || !traced) return;
  const int siz = _table->Size();
  const int dim = _table->GetDimension();
  const int col = _table->GetCollisionCount();
  const int unu = _table->GetEmptyBucketCount();
  const int colPerSiz = siz > 0 ? col * 100 / siz : 0;
  const int unuPerDim = dim > 0 ? unu * 100 / dim : 0;
  std::vector<int> lengths(static_cast<size_t>(dim));
  int lmax = 0;
  for (int b = 0; b < dim; ++b) {
    lengths[static_cast<size_t>(b)] = _table->GetChainLength(b);
    if (lengths[static_cast<size_t>(b)] > lmax) lmax = lengths[static_cast<size_t>(b)];
  }
  KelUnicodeString line;
  StrObjectLevel(line, " (factor %d) siz %d col %d col/siz %d%c", _hashFactor, siz, col, colPerSiz, '%');
  if (lmax > 0) line.AppendPrintf(" lmax %d", lmax);
  // The percentages are integers: 3 collisions among 40 entries give 7 and end with the short
  // line, while 4 give 10 and go on to the bucket figures.
  if (colPerSiz < 10) {
    line.Append("\n");
    OutPrintUS(line);
    return;
  }
  line.AppendPrintf(" dim %d unu %d unu/dim %3d%c", dim, unu, unuPerDim, '%');
  const int indent = line.GetLengthInChar();
  line.Append("\n");
  OutPrintUS(line);
  // One row for each exact chain length from 3 up; shorter chains are left out. The padding starts
  // the rows under the end of the line above.
  for (int length = 3; length <= lmax; ++length) {
    int buckets = 0;
    for (int l : lengths) buckets += l == length ? 1 : 0;
    OutPrintf("%s ibuck %d nbuck %d\n", std::string(static_cast<size_t>(indent), ' ').c_str(), length, buckets);
  }
}
