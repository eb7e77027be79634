/*
 * Turns an M surface into a grid of host surfaces, keeps that grid, and works out where the grid
 * closes on itself. MakeC2 fills the piece list, the sizes and the orientation on first use and
 * hands out copies afterwards. MakePatch then builds the patch service from that stored grid, so
 * it needs the conversion first. SetSurfacesRevolution needs both: it compares opposite bounds,
 * stores one flag per row and per column and marks the seam sides on the patches. IsConfusedU,
 * IsConfusedV and IsPeriodicAlong read those flags and go to the null trap before they exist.
 */
#include "KelM2TuvSurface.h"

#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvGeomChecker.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMMMSurfConverter.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvSurface, KelM2TuvMigrObject)

KelM2TuvSurface::KelM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface, uint64_t key)
    : KelM2TuvMigrObject(engine, msurface, KelM2TuvTypeMSU, key), _orientation(1) {}

KelM2TuvSurface::KelM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, uint64_t key)
    : KelM2TuvMigrObject(engine, mconverter, KelM2TuvTypeMSU, key), _orientation(0) {}

KelM2TuvSurface::~KelM2TuvSurface() {
  // MakeC2 raises this mark when it switches a piece to explicit mode. The pieces live in the host
  // factory and outlast this object, so their mode is put back here instead of the pieces being
  // deleted.
  if (IsSwitchedToExplicitGeometry())
    for (int i = 1; i <= _surfaces.Size(); ++i)
      if (KelSurface* piece = _surfaces[i]) piece->SetGeometryMode(KelGeometry::ImplicitMode);
  DeleteSPatch();
}

namespace {
// The caller's answer is a grid only when its sizes are positive, their product (taken wide:
// in int it could wrap) is the number of pieces and no piece is missing.
bool IsGrid(const KelListPtrKelSurface& pieces, int nu, int nv) {
  // The wide product matters for huge sizes: 65536 x 65536 is 4294967296 here, while a 32-bit int
  // could wrap to 0 and match an empty list.
  if (nu < 1 || nv < 1 || static_cast<long long>(nu) * nv != pieces.Size()) return false;
  for (int i = 1; i <= pieces.Size(); ++i)
    if (!pieces[i]) return false;
  return true;
}
}  // namespace

void KelM2TuvSurface::MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) {
  // A filled list serves as the cache, so later calls skip the conversion. After a failed one the
  // list is empty again, and the next call asks the M surface once more.
  if (_surfaces.Size() == 0 && GetInterface()) {
    try {
      static_cast<KelMMMSurface*>(GetInterface())->MakeC2(_surfaces, _nu, _nv, _orientation);
    } catch (KelError* error) {
      // What was appended before the failure is no grid.
      _surfaces.RemoveAll();
      _nu = _nv = 0;
      KelM2TuvReportUnsuccessful(this, error);
    }
    // This also runs after a caught error; the list is empty by then, so nothing more is printed
    // and the sizes stay 0.
    if (!IsGrid(_surfaces, _nu, _nv)) {
      if (_surfaces.Size() > 0) ErrPrintf("KelM2TuvSurface:MakeC2: MakeC2 gave no grid : %d x %d for %d surfs\n", _nu, _nv, _surfaces.Size());
      _surfaces.RemoveAll();
      _nu = _nv = 0;
    }
  }
  for (int i = 1; i <= _surfaces.Size(); ++i) {
    KelSurface* piece = _surfaces[i];
    // A piece that is already explicit is passed over and does not raise the mark the destructor
    // looks at.
    if (!piece || piece->IsExplicit()) continue;
    piece->SetGeometryMode(KelGeometry::ExplicitMode);
    SetSwitchedToExplicitGeometry(true);
  }
  // The outputs are assigned before the emptiness test, so on failure the caller's list is empty
  // and both sizes are 0 when the error is thrown.
  CopyOut(surfaces, nu, nv, orientation);
  if (surfaces.Size() > 0) return;
  ErrPrintf("KelM2TuvSurface:MakeC2: no surfs provided by MakeC2 : ERROR\n");
  KelM2TuvThrowError_InputErrorInvalidFace_MFA(nullptr, "KelM2TuvSurface::MakeC2");
}

void KelM2TuvSurface::CopyOut(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) const {
  surfaces = _surfaces;
  nu = _nu;
  nv = _nv;
  orientation = _orientation;
}

void KelM2TuvSurface::GetAvailableGeometry(KelListPtrKelSurface& surfaces) {
  // With nothing converted yet this goes through MakeC2, including its error when no piece comes
  // out.
  if (_surfaces.Size() == 0) {
    int nu = 0, nv = 0;
    short orientation = 0;
    MakeC2(surfaces, nu, nv, orientation);
    return;
  }
  for (int i = 1; i <= _surfaces.Size(); ++i)
    if (_surfaces[i]) surfaces.Append(_surfaces[i]);
}

short KelM2TuvSurface::FlagOf(const std::unique_ptr<short[]>& flags, int count, int index) {
  // The bound is the size the flags were computed for, not the present grid, since the two can
  // differ after a later conversion.
  if (!flags || index < 0 || index >= count) KelGevnull(__FILE__, __LINE__);
  return flags[static_cast<size_t>(index)];
}

short KelM2TuvSurface::IsConfusedU(int i) const { return FlagOf(_confusedU, _confusedUCount, i); }

short KelM2TuvSurface::IsConfusedV(int j) const { return FlagOf(_confusedV, _confusedVCount, j); }

bool KelM2TuvSurface::IsPeriodicAlong(int iso) const {
  if (iso != 1 && iso != 2) return true;
  const bool alongU = iso == 2;
  const int count = alongU ? _nu : _nv;
  const int computed = alongU ? _confusedUCount : _confusedVCount;
  // The first row or column without its flag settles the answer: flags 1, 0, 1 give false at k =
  // 1. A count of 0 gives true without reading a flag.
  for (int k = 0; k < count; ++k)
    if (FlagOf(alongU ? _confusedU : _confusedV, computed, k) != 1) return false;
  return true;
}

bool KelM2TuvSurface::HasBoundDegenerated() const { return _patchService && _patchService->HasBoundDegenerated(); }

void KelM2TuvSurface::MakePatch() {
  // An existing service is kept whatever its type; DeleteSPatch or the overload with a type is
  // needed to replace it.
  if (_patchService) return;
  switch (KelM2TuvVars::KelM2TuvHPatch) {
    case 1:
      // One piece gives type 1, while a 1 x 2 grid already gives type 2.
      MakePatch(_nu * _nv < 2 ? 1 : 2);
      return;
    case 2:
      MakePatch(1);
      return;
    case 3:
      MakePatch(2);
      return;
    default:
      // Other values build no service. HasBoundDegenerated then answers false, and
      // SetSurfacesRevolution would stop at its null trap.
      return;
  }
}

void KelM2TuvSurface::MakePatch(int type) {
  // The former service goes before the type is looked at, so pointers taken from GetPatchService
  // are stale after this call, even when type 0 raises the error.
  DeleteSPatch();
  if (type == 0) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurface::MakePatch : type 0");
  _patchService = new KelM2TuvPatchService(GetEngine(), this);
  if (GetTraceLevel() >= 2) {
    KelUnicodeString identity;
    _patchService->TraceThis(identity, nullptr, nullptr);
    OutObjectLevel("::MakePatch : nunv = %d : patch service (type %d) %s created\n", _nu * _nv, type,
                   identity.ConvertToChar());
  }
  std::vector<KelSurface*> pieces;
  pieces.reserve(static_cast<size_t>(_surfaces.Size()));
  // The list counts from 1 and the array from 0, so piece (i, j) lands at i * nv + j.
  for (int i = 1; i <= _surfaces.Size(); ++i) pieces.push_back(_surfaces[i]);
  // Fewer pieces than the grid asks is no grid: the service stays empty rather than read past
  // the list.
  if (static_cast<long long>(pieces.size()) < static_cast<long long>(_nu) * _nv) return;
  _patchService->Make(type, pieces.data(), _nu, _nv);
}

void KelM2TuvSurface::DeleteSPatch() {
  delete _patchService;
  _patchService = nullptr;
}

void KelM2TuvSurface::SetSurfacesRevolution() {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvPatchService* service = _patchService;
  KEL_NULLTRAP(service);
  const double tolerance = GetContext().confusion;
  const int nu = _nu, nv = _nv;
  // The trailing parentheses set each flag to 0. Both arrays and their counts are renewed
  // together, which keeps the bound in FlagOf true.
  _confusedU.reset(new short[static_cast<size_t>(nu)]());
  _confusedV.reset(new short[static_cast<size_t>(nv)]());
  _confusedUCount = nu;
  _confusedVCount = nv;
  auto index = [nv](int i, int j) { return i * nv + j; };
  auto markSeam = [service](int k, int side, bool on) {
    if (KelM2TuvPatch* patch = service->GetPatchFromIndex(k)) patch->SetSideOnSeam(side, on);
  };
  // Row i runs from piece (i, 0) to piece (i, nv - 1). In a 2 x 3 grid row 1 compares side 0 of
  // patch 3 with side 2 of patch 5; with nv = 1 both sides belong to the same patch.
  for (int i = 0; i < nu; ++i) {
    const int first = index(i, 0), last = index(i, nv - 1);
    _confusedU[static_cast<size_t>(i)] =
        KelM2TuvConfusionGeomTool::AreOppositeSidesConfused(this, first, 0, last, 2, tolerance) ? 1 : 0;
    if (!_confusedU[static_cast<size_t>(i)]) continue;
    markSeam(first, 0, true);
    markSeam(last, 2, true);
  }
  // Column j is compared the same way through sides 3 and 1: in a 2 x 3 grid column 2 takes
  // patches 2 and 5.
  for (int j = 0; j < nv; ++j) {
    const int first = index(0, j), last = index(nu - 1, j);
    _confusedV[static_cast<size_t>(j)] =
        KelM2TuvConfusionGeomTool::AreOppositeSidesConfused(this, first, 3, last, 1, tolerance) ? 1 : 0;
    if (!_confusedV[static_cast<size_t>(j)]) continue;
    markSeam(first, 3, true);
    markSeam(last, 1, true);
  }
  // A single row or column closes on itself only when its piece is closed in space and its
  // sides make true loops: opposite sides that merely coincide (a sliver) close nothing.
  if (nu == 1 || nv == 1) {
    for (int k = 0; k < nu * nv; ++k) {
      KelM2TuvPatch* patch = service->GetPatchFromIndex(k);
      KEL_NULLTRAP(patch);
      // References, so clearing one below changes the stored flag. With nu = 1 and nv = 3, k = 2
      // picks row flag 0 and column flag 2.
      short& flagU = _confusedU[static_cast<size_t>(nu == 1 ? 0 : k)];
      short& flagV = _confusedV[static_cast<size_t>(nv != 1 ? k : 0)];
      bool closedIso1 = false, closedIso2 = false;
      KelM2TuvPatchUtility::GetClosureG0(patch, closedIso1, closedIso2);
      // A row is tested here only when one piece spans it (nv = 1). The seam marks set above are
      // taken back together with the flag, so that patch and grid agree.
      if (flagU && nv == 1 && !(closedIso2 && KelM2TuvPatchUtility::IsLoopAcross02(patch, tolerance))) {
        flagU = 0;
        patch->SetSideOnSeam(0, false);
        patch->SetSideOnSeam(2, false);
      }
      if (flagV && nu == 1 && !(closedIso1 && KelM2TuvPatchUtility::IsLoopAcross13(patch, tolerance))) {
        flagV = 0;
        patch->SetSideOnSeam(3, false);
        patch->SetSideOnSeam(1, false);
      }
    }
  }
  if (GetTraceLevel() != 0) {
    OutObjectLevel("::L1SetSurfacesRevolution : closedU %d\n", IsPeriodicAlong(2) ? 1 : 0);
    OutObjectLevel("::L1SetSurfacesRevolution : closedV %d\n", IsPeriodicAlong(1) ? 1 : 0);
  }
}

// A debug check changes no result and reports nothing to the engine: a checker's error is
// traced and released, and the grid stays as it was.
void KelM2TuvSurface::CheckSurfaces() {
  KelError* error = GevTkCompatCtx([&] { KelM2TuvGeomChecker(GetEngine(), 0).CheckSurfaceList(_surfaces); });
  if (!error) return;
  ErrObjectLevel("::CheckSurfaces : catched error identifier = %d\n", error->GetId());
  error->Flush();
}

void KelM2TuvSurface::DumpPatchStats() const {
  if (GetTraceLevel() == 0) return;
  // Other service types, or no service at all, get the single line below.
  if (_patchService && _patchService->GetType() == KelM2TuvPatchHTable) {
    _patchService->DumpStats();
    return;
  }
  KelUnicodeString identity;
  CStrObjectTrace(const_cast<KelM2TuvSurface*>(this), identity, nullptr, nullptr);
  OutPrintf("%-30s no map used : nu*nv %d <= %d\n", identity.ConvertToChar(), _nu * _nv, 2);
}

void KelM2TuvSurface::Save() {
  // Saves the pieces as they stand and starts no conversion, so an empty list adds nothing.
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  for (int i = 1; i <= _surfaces.Size(); ++i) collector->Append(_surfaces[i]);
}
