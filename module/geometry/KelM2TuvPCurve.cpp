/*
 * Fetches the host p-curves of an M p-curve once, tidies them and serves them with their end
 * points. MakeC2 fills the list and its single orientation, and the other queries read that list
 * without filling it, so they find nothing until MakeC2 has run. The p-curves are switched to
 * explicit geometry on the way in and back to implicit in the destructor. The orientation of the
 * list is separate from the orientation in the edge, which only decides the ends given by the
 * consistent point queries.
 */
#include "KelM2TuvPCurve.h"

#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBasicSurface.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvGeomChecker.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMMMPCurveConverter.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvPCurve, KelM2TuvMigrObject)

KelM2TuvPCurve::KelM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, uint64_t key)
    : KelM2TuvMigrObject(engine, mpcurve, KelM2TuvTypeMPC, key) {}

KelM2TuvPCurve::KelM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter, uint64_t key)
    : KelM2TuvMigrObject(engine, mconverter, KelM2TuvTypeMPC, key) {}

KelM2TuvPCurve::~KelM2TuvPCurve() {
  // Must run before the list is emptied, since the list is the only way back to the p-curves. The
  // flag stands for the whole list, not for single entries.
  if (_mask.Get(SwitchedToExplicit) == 1)
    for (int i = 1; i <= _LPCurves.Size(); ++i)
      if (KelPCurve* pcurve = _LPCurves[i]) pcurve->SetGeometryMode(KelGeometry::ImplicitMode);
  _LPCurves.RemoveAll();
  Init();
}

// Resets the orientations and links only; the list and the mask are left alone, which is why the
// destructor empties the list itself.
void KelM2TuvPCurve::Init() {
  _ori = 0;
  _oriInMED = 0;
  _loop = nullptr;
  _surface = nullptr;
  _MFace = nullptr;
}

void KelM2TuvPCurve::MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) {
  // A non-empty list is the sign that the work is done. An empty result is not remembered, so the
  // next call asks the M p-curve again.
  if (_LPCurves.Size() > 0) {
    pcurves = _LPCurves;
    orientation = _ori;
    return;
  }
  const bool traced = GetTraceLevel() > 100;
  if (traced) OutMethod1("::MakeC2");
  // Passed by reference to the M p-curve, so the present orientation stands when there is no
  // interface or when the call fails before setting it.
  int given = _ori;
  KelError* held = nullptr;
  if (GetInterface()) {
    if (traced) OutMethod1("::MakeC2 : KelMMMPCurve->MakeC2");
    try {
      static_cast<KelMMMPCurve*>(GetInterface())->MakeC2(_LPCurves, given);
    } catch (KelError* error) {
      ErrPrintf("::MakeC2 : catched error identifier = %d\n", error->GetId());
      // Held back, not thrown here, so that the p-curves appended before the failure still go
      // through the steps below and reach the caller.
      held = error;
    }
    if (traced) OutMethod2("::MakeC2 : KelMMMPCurve->MakeC2");
  }
  for (int i = 1; i <= _LPCurves.Size(); ++i) {
    KelPCurve* pcurve = _LPCurves[i];
    // Only p-curves that are not yet explicit are switched, and the flag tells the destructor that
    // there is something to undo.
    if (!pcurve || pcurve->IsExplicit()) continue;
    pcurve->SetGeometryMode(KelGeometry::ExplicitMode);
    _mask.Set(SwitchedToExplicit, 1);
  }
  // Only one error can leave the method: a failure of the tidying replaces the held one, which is
  // flushed first. In that case the orientation and the output arguments are not updated.
  if (KelError* failed = GevTkCompatCtx([&] { RemoveTinyRevolutionEnds(); })) {
    if (held) held->Flush();
    throw failed;
  }
  _ori = static_cast<short>(given);
  pcurves = _LPCurves;
  orientation = _ori;
  if (traced) OutMethod2("::MakeC2");
  // Thrown last, once list, orientation and outputs are set. If the list is not empty, a later
  // call returns it without this error.
  if (held) throw held;
}

// Translators sometimes end a p-curve list on a surface of revolution with a tiny piece that
// only rounds the profile's end: with a long list, such ends are dropped.
void KelM2TuvPCurve::RemoveTinyRevolutionEnds() {
  const int size = _LPCurves.Size();
  // With at least three entries, dropping both ends still leaves one.
  if (size < 3) return;
  int onRevolution = 0;
  for (int i = 1; i <= size; ++i) {
    const KelPCurve* pcurve = _LPCurves[i];
    if (!pcurve) continue;
    const KelSurface* surface = pcurve->GetSurface();
    if (!surface || !surface->IsATypeOf(KelRevolutionSurfaceTypeCode)) break;
    ++onRevolution;
  }
  // A null entry keeps the count below the size.
  if (onRevolution != size) return;
  const bool traced = IsErrTraceActive();
  auto truth = [](bool value) { return value ? "TRUE" : "FALSE"; };
  auto pcurveText = [](const KelPCurve* pcurve) {
    KelUnicodeString text;
    AddStrTypTag(pcurve, text, "__pci_");
    return text;
  };
  if (traced) ErrObjectLevel("::MakeC2 : IR435339_PCV__condition_1__TRUE__npc_KelRevolutionSurface__%d\n", size);
  KelGeoFactory* factory = KelM2TuvGetPieceFactory(this, nullptr);
  // The ends must lie on different surface objects, compared by pointer. The factory is needed for
  // the resolution that tells a real radius from zero.
  if (_LPCurves[1]->GetSurface() == _LPCurves[size]->GetSurface() || !factory) return;
  if (traced) ErrObjectLevel("::MakeC2 : IR435339_PCV__condition_2__TRUE__KelSurface_1_N__DIFFERENTES\n");
  const double resolution = factory->GetResolution();
  std::vector<double> lengths(static_cast<size_t>(size) + 1, -1);  // -1: not measured yet
  bool candidate[2] = {false, false};
  const int ends[2] = {1, size};
  for (int k = 0; k < 2; ++k) {
    const KelPCurve* pcurve = _LPCurves[ends[k]];
    const auto* surface = dynamic_cast<const KelBasicSurface*>(pcurve->GetSurface());
    const KelCurve* profile = surface ? surface->GetProfile() : nullptr;
    // A surface that is not a KelBasicSurface, or a profile that is not a circle, gives radius 0,
    // so that end fails the test below and is kept.
    const double radius = profile && profile->IsATypeOf(KelCircleTypeCode)
                              ? static_cast<const KelBasicCurve*>(profile)->GetRadius()
                              : 0;
    const bool round = radius > resolution;
    if (traced)
      ErrObjectLevel("::MakeC2 : IR435339_PCV__condition_3_%s__rad_%f%s\n", truth(round), radius,
                     pcurveText(pcurve).ConvertToChar());
    if (!round) continue;
    lengths[ends[k]] = KelXlatorLengthGeomTool::GetCurveLength(pcurve);
    // An end is a candidate only if its profile is round and its own length is below 0.05; the two
    // ends are judged separately.
    candidate[k] = lengths[ends[k]] < 0.05;
    if (traced)
      ErrObjectLevel("::MakeC2 : IR435339_PCV__condition_4_%s__len_%f%s\n", truth(candidate[k]), lengths[ends[k]],
                     pcurveText(pcurve).ConvertToChar());
    if (traced && candidate[k])
      ErrObjectLevel("::MakeC2 : IR435339_PCV__to_remove_candidate__ixL_%d%s\n", ends[k],
                     pcurveText(pcurve).ConvertToChar());
  }
  const bool removable = candidate[0] || candidate[1];
  if (traced) ErrObjectLevel("::MakeC2 : IR435339_PCV__at_least_one_PCV_removable_%s\n", truth(removable));
  if (!removable) return;
  double total = 0;
  for (int i = 1; i <= size; ++i) {
    // The ends measured above are not measured again. Lengths 0.02, 4, 5, 3 and 0.03 total 12.05,
    // which is over 10, so entries 5 and 1 go and three remain; with 2 in place of 5 the total is
    // 9.05 and all stay.
    if (lengths[i] < 0) lengths[i] = KelXlatorLengthGeomTool::GetCurveLength(_LPCurves[i]);
    total += lengths[i];
  }
  const bool longList = total > 10.0;
  if (traced) ErrObjectLevel("::MakeC2 : IR435339_PCV__condition_5_%s__lenMPC_%f\n", truth(longList), total);
  if (!longList) return;
  // The last first, so that the first index stays valid.
  for (int k = 1; k >= 0; --k) {
    if (!candidate[k]) continue;
    if (traced)
      ErrObjectLevel("::MakeC2 : IR435339_PCV__removed__ixL_%d%s\n", ends[k], pcurveText(_LPCurves[ends[k]]).ConvertToChar());
    _LPCurves.RemovePosition(ends[k]);
  }
}

// Null entries are skipped in both outputs, which therefore stay parallel, but still count in the
// answer: a list of three with one null gives two p-curves and answers 3. Use the size of the
// output list as loop bound, not the answer.
int KelM2TuvPCurve::GetTuvPCurves(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations) const {
  pcurves.RemoveAll();
  orientations = KelRawCollint();
  for (int i = 1; i <= _LPCurves.Size(); ++i) {
    if (!_LPCurves[i]) continue;
    pcurves.Append(_LPCurves[i]);
    orientations.Append(_ori);
  }
  return _LPCurves.Size();
}

// Unlike GetTuvPCurves, this does not empty the lists first, so a caller can gather several
// p-curves into the same pair.
void KelM2TuvPCurve::GetAvailableLPC_MPC(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations) {
  if (!IsInCurrentLoop()) return;
  for (int i = 1; i <= _LPCurves.Size(); ++i) {
    if (!_LPCurves[i]) continue;
    pcurves.Append(_LPCurves[i]);
    orientations.Append(_ori);
  }
}

void KelM2TuvPCurve::SetCurrentLoop() {
  const KelM2TuvLoop* current = KelM2TuvGetCurrentMLoop(GetEngine());
  // The first loop found is kept; later calls do not replace it.
  if (current && !_loop) _loop = current;
}

bool KelM2TuvPCurve::EvalEnd(bool last, KelMathPoint& point, const char* method) const {
  if (_LPCurves.Size() == 0) {
    ErrObjectLevel("%s : no pc, exit\n", method);
    return false;
  }
  const KelPCurve* pcurve = _LPCurves[last ? _LPCurves.Size() : 1];
  if (!pcurve) {
    ErrObjectLevel("%s : null pc, exit\n", method);
    return false;
  }
  point = pcurve->EvalPoint(last ? pcurve->GetEndParam() : pcurve->GetStartParam());
  return true;
}

void KelM2TuvPCurve::GetConsistentStartPoint(KelMathPoint& point) const {
  const char* method = "::GetConsistentStartPoint";
  // Reversed, the edge starts where the list ends, so the last p-curve is evaluated at its end
  // parameter. The orientation is 0 until it is set, and 0 counts as reversed.
  const bool reversed = _oriInMED < 1;
  if (reversed) ErrObjectLevel("%s : mpc orient in med is not 1.\n", method);
  EvalEnd(reversed, point, method);
}

void KelM2TuvPCurve::GetConsistentEndPoint(KelMathPoint& point) const {
  const char* method = "::GetConsistentEndPoint";
  const bool reversed = _oriInMED < 1;
  if (reversed) ErrObjectLevel("%s : mpc orient in med is not 1.\n", method);
  EvalEnd(!reversed, point, method);
}

namespace {

// The p-curve's end as the list runs, with the replay traces of the query.
void EvalListEnd(const KelPCurve* pcurve, bool last, KelMathPoint& point) {
  const char* method = last ? "GetEndPoint" : "GetStartPoint";
  const bool traced = GetReplayTraceLevel() != 0;
  if (traced) OutPrintf("M2Tuv_GevReplay::%s (PCurve)\n", method);
  if (!pcurve) {
    if (traced)
      ErrPrintf("KelM2TuvPCurve::%s ERROR Unexpected behaviour : %s KelPCurve of _LPCurves list not found\n", method,
                last ? "Last" : "First");
    return;
  }
  // As with a null p-curve, the point keeps the caller's value, and the failure shows only in the
  // replay trace.
  if (!pcurve->GetSurface()) {
    if (traced) ErrPrintf("KelM2TuvPCurve::%s ERROR Unexpected behaviour : KelSurface of KelPCurve not found\n", method);
    return;
  }
  point = pcurve->EvalPoint(last ? pcurve->GetEndParam() : pcurve->GetStartParam());
  if (traced) OutPrintf("(%g, %g, %g)\n", point.x, point.y, point.z);
}

}  // namespace

void KelM2TuvPCurve::GetStartPoint(KelMathPoint& point) const {
  EvalListEnd(_LPCurves.Size() > 0 ? _LPCurves[1] : nullptr, false, point);
}

void KelM2TuvPCurve::GetEndPoint(KelMathPoint& point) const {
  EvalListEnd(_LPCurves.Size() > 0 ? _LPCurves[_LPCurves.Size()] : nullptr, true, point);
}

void KelM2TuvPCurve::CheckPCurves(const KelListPtrKelPCurve& pcurves, int orientation) {
  // The list checked is the argument, not the object's own.
  KelM2TuvGeomChecker checker(GetEngine(), GetM2TuvObjectId());
  checker.CheckPCurveList(pcurves, orientation);
}
