/*
 * Turns a curve object into a host wire and later hands out the cells that came of it. Migrate
 * asks MakeC2 for the host curves and one orientation, and passes them to CreateWireGev, which
 * orders and limits them, runs the host's wire operator and adds the resulting domains to the
 * target body. The wire stays in _wire, where GetResultingCells looks first, so migration has to
 * come before that call.
 */
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCell.h"
#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelGetEnv.h"
#include "KelGevJournalList.h"
#include "KelM2TuvBody.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvWire.h"
#include "KelNullTrap.h"
#include "KelTopWireOperator.h"
#include "KelWire.h"

KelWire* KelM2TuvCurve::CreateWireGev(KelM2TuvEngine* engine, const KelListPtrKelCurve& curves,
                                      const KelRawCollint& orientations, unsigned char closure, KelBody* target) {
  KEL_NULLTRAP(engine);
  // Read from the environment on the first call and kept, so a later change has no effect in this
  // process.
  static const bool unforced = KelGetEnv("KelM2Tuv_UnforceValidCurves") != nullptr;
  KelGeoFactory* factory = engine->GetFactory();
  // Declared outside the guarded block so that the failure path below can still reach and free
  // what was made.
  KelTopWireOperator* op = nullptr;
  KelBody* result = nullptr;
  KelWire* wire = nullptr;
  KelError* error = GevTkCompatCtx([&] {
    const int n = curves.Size();
    std::vector<KelCurve*> chain(static_cast<size_t>(n), nullptr);
    std::vector<KelCrvLimits> limits(static_cast<size_t>(n));
    std::vector<short> chainOrientations(static_cast<size_t>(n), 1);
    int count = 0;
    bool asGiven = unforced;
    // When chaining succeeds, limits and orientations come from GetValidCurvesWithOri and the
    // caller's orientations are not used. An empty list skips this step and ends in the "no curve"
    // error.
    if (!unforced && n > 0) {
      const int chained = KelM2TuvTools::GetValidCurvesWithOri(curves, n, engine->GetTolPTIN(), chain.data(), count,
                                                               limits.data(), chainOrientations.data());
      // A list that does not chain keeps the caller's order: rotating it or dropping its
      // curves would hide where it is broken.
      if (chained == 0) {
        ErrStr("KelM2TuvCurve::CreateWireGev : the curves do not chain : the wire keeps their given order\n");
        asGiven = true;
      }
    }
    // Host lists count from 1 and the vectors from 0. A missing orientation becomes 1: with three
    // curves and two orientations, the third curve gets 1. A null curve keeps its slot with
    // default limits.
    if (asGiven) {
      count = n;
      for (int i = 0; i < n; ++i) {
        KelCurve* curve = curves[i + 1];
        chain[static_cast<size_t>(i)] = curve;
        if (curve) limits[static_cast<size_t>(i)] = curve->GetLimits();
        chainOrientations[static_cast<size_t>(i)] =
            static_cast<short>(i + 1 <= orientations.Size() ? orientations[i + 1] : 1);
      }
    }
    int made = 0;
    for (int i = 0; i < count; ++i)
      if (chain[static_cast<size_t>(i)]) ++made;
    if (made == 0) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvCurve::CreateWireGev : no curve to make a wire of");
    op = KelCreateTopWire(factory, engine->GetTopData(), count, chain.data(), limits.data(), chainOrientations.data());
    if (!op) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvCurve::CreateWireGev : no wire operator");
    if (closure != 0) op->SetClosed(true);
    op->Run();
    wire = op->GetWire();
    result = op->GetResult();
    KelM2TuvBody::AddDomainsInCurrentBody(result, target);
    op->Remove();
    // Cleared once removed, so an error in the steps after this does not remove the operator a
    // second time.
    op = nullptr;
    KelM2TuvBody::RemoveFromFactory(factory, result);
    result = nullptr;
  });
  // On failure, a result body the operator made but that was not yet fetched is taken from it
  // before the operator goes, then removed from the factory. The error is thrown on to the caller.
  if (!error) return wire;
  if (op) {
    if (!result) result = op->GetResult();
    op->Remove();
  }
  if (result) KelM2TuvBody::RemoveFromFactory(factory, result);
  throw error;
}

void KelM2TuvCurve::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  KelError* error = GevTkCompatCtx([&] {
    KelListPtrKelCurve curves;
    short orientation = 0;
    MakeC2(curves, orientation);
    KelRawCollint orientations;
    for (int i = 1; i <= curves.Size(); ++i) orientations.Append(orientation);
    _wire = CreateWireGev(GetEngine(), curves, orientations, _closure, target);
  });
  // A failed wire does not stop the caller: the error is recorded against this object.
  if (error) GetEngine()->AddUnsuccessfullObject(this, error);
}

void KelM2TuvCurve::GetResultingCells(KelListPtrKelCell& cells) {
  if (!_wire) {
    if (_m2tuvWire) _m2tuvWire->GetCells(this, cells);
    return;
  }
  KelM2TuvEngine* engine = GetEngine();
  KelGevJournalList* report = engine ? engine->GetHealingReport() : nullptr;
  for (int i = 1; i <= _wire->GetNbCells(); ++i) {
    KelCell* cell = _wire->GetCell(i);
    // With a healing report, a cell is replaced by its last descendants, which may be several or
    // none: two cells with lists of two and one append three cells.
    if (!report) {
      cells.Append(cell);
      continue;
    }
    KelListPtrKelGeometry lasts;
    report->FindLasts(cell, lasts);
    for (int j = 1; j <= lasts.Size(); ++j)
      if (lasts[j]) cells.Append(static_cast<KelCell*>(lasts[j]));
  }
}
