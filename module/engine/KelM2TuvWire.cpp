/*
 * Turns an ordered list of curves with orientations into one host wire. Make runs three steps in
 * one error context: gather the host curves, check and repair their joins in space, create the
 * wire. The curve and orientation lists filled by the first step are parallel, may be changed in
 * place by the second and are read by the third. An error caught there is given the curves
 * concerned as bodies, registered with the engine and answered with 0. Only success sets the host
 * wire, from which cells are later looked up and which is saved in place of the single curves.
 */
#include "KelM2TuvWire.h"

#include <algorithm>
#include <new>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCurve.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvWireChecker.h"
#include "KelMMMWire.h"
#include "KelMathDebug.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelWire.h"
#include "KelXlatorSaveTuvCollector.h"
#include "XlatorCreateBody.h"

KEL_IMPLEMENT_CLASS(KelM2TuvWire, KelM2TuvMigrObject)

namespace {

// Null or an object that is not a curve counts as 0, in step with the gathering of host curves,
// where such an entry adds nothing.
int NbCurvesOf(const KelM2TuvObject* object) {
  const auto* curve = dynamic_cast<const KelM2TuvCurve*>(object);
  int count = 0;
  if (curve) curve->GetNbCurves(count);
  return count;
}

// The edge stands on the host curve: its edge curve is the curve or has it as a member.
bool EdgeStandsOn(const KelCell* cell, const KelCurve* curve) {
  const auto* edge = dynamic_cast<const KelEdge*>(cell);
  const KelEdgeCurve* edgeCurve = edge ? edge->GetCurve() : nullptr;
  if (!edgeCurve || !curve) return false;
  return edgeCurve == curve || edgeCurve->Locate(curve) > 0;
}

}  // namespace

KelM2TuvWire::KelM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mwire, uint64_t key)
    : KelM2TuvMigrObject(engine, mwire, KelM2TuvTypeWIR, key),
      _curves(new KelM2TuvObjects()),
      _LOrientations(new KelRawCollint()),
      _level(KelM2TuvEngine::FirstLevel()) {}

// The two lists are owned and deleted; the curves in them are not, and the host wire is only let
// go.
KelM2TuvWire::~KelM2TuvWire() {
  delete _curves;
  _curves = nullptr;
  if (_LOrientations) _LOrientations->RemoveAll();
  delete _LOrientations;
  _LOrientations = nullptr;
  _hostWire = nullptr;
}

// Position r in one list belongs to position r in the other, so both must grow together.
void KelM2TuvWire::AddCurve(KelM2TuvObject* curve, int orientation) {
  if (_curves) _curves->Append(curve);
  if (_LOrientations) _LOrientations->Append(orientation);
}


void KelM2TuvWire::ForgetLinked(KelM2TuvMigrObject* gone) {
  if (!_curves) return;
  // Going from the end keeps the positions still to be visited valid after a removal: in A, B, B
  // the B at 3 goes first, then the one at 2. Each removal takes the orientation at the same
  // position with it.
  for (int r = _curves->Size(); r >= 1; --r) {
    if ((*_curves)[r] != gone) continue;
    _curves->RemovePosition(r);
    if (_LOrientations && r <= _LOrientations->Size()) _LOrientations->RemovePosition(r);
  }
}

// Returns 1 with the wire, or 0 with a null wire and the error registered on the engine. The
// curves themselves may already have been reported one by one in the first step without making the
// call fail.
int KelM2TuvWire::Make(KelWire*& wire) {
  wire = nullptr;
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KEL_NULLTRAP(_curves);
  KEL_NULLTRAP(_LOrientations);
  // Both trace switches are read at the first call and hold for the rest of the process.
  static const bool debug = KelMathDebug::IsActive();
  static const bool methods = IsMethodTraceActive();
  // These lists live outside the error context, so that after a failure the diagnosis can still
  // show whatever curves and gaps had been found.
  KelListPtrKelCurve curves;
  KelRawCollint orientations;
  KelRawCollint gaps;
  KelError* error = GevTkCompatCtx([&] {
    for (int level = 0; level <= 2; ++level) {
      // After a failure the level stays at the step that threw.
      _level = level;
      if (methods) {
        OutMethod1("::Make");
        DumperThisMTREE(" _NIVEAU_DEB_");
      }
      if (level == 0) {
        L0MakeWireGeometry(curves, orientations);
      } else if (level == 1) {
        const double tolptin = engine->GetTolPTIN();
        const double tolcvin = engine->GetTolCVIN();
        // The choice of tolerance reaches only the second repair variant; the first is given
        // tolptin whatever the setting.
        const double tolWire = KelM2TuvVars::KelM2TuvWireTolCV == 1 ? tolcvin : tolptin;
        OutStr("KelM2TuvWire::Make : KelM2TuvWireTolCV=%d / tolWIRE=%f\n", KelM2TuvVars::KelM2TuvWireTolCV, tolWire);
        // Settings other than 0 and 1 leave the curves as they were gathered, without any repair.
        if (KelM2TuvVars::KelM2TuvWireV2 == 0)
          L1CheckAndCorrectCurvesConnexity3D(curves, orientations, tolptin);
        else if (KelM2TuvVars::KelM2TuvWireV2 == 1)
          L1CheckAndCorrectCurvesConnexity3DV2(curves, orientations, tolWire);
        // The gap check comes after the repair and uses tolcvin whatever tolerance the repair had.
        // A gap is thrown as an input error, which ends the loop before a wire is created.
        if (KelM2TuvVars::KelM2TuvCheckWiresInternalGap != 0 && !L1CheckWiresInternalGap(curves, tolcvin, gaps)) {
          ErrObjectLevel("::Make ERROR : CheckWiresInternalGap\n");
          KelM2TuvThrowError(new (std::nothrow) KelM2TuvInputError(KelM2TuvKeyInvalidWireGap420), "KelM2TuvWire::Make",
                             "InputErrorInvalidWireGap");
        }
      } else {
        wire = KelM2TuvCurve::CreateWireGev(engine, curves, orientations, _closed, engine->GetWorkingBody());
      }
      if (methods) {
        DumperThisMTREE(" _NIVEAU_FIN_");
        OutMethod2("::Make");
      }
      if (debug && (IsObjectToStream(M2TuvStream_follow) || IsObjectToStream(M2TuvStream_save)))
        StreamObject("WIR_Make", M2TuvStream_save, 1);
    }
  });
  if (!error) {
    // Both ways of migrating a wire come here: the curves learn their wire on either.
    _hostWire = wire;
    KelM2TuvWire* self = this;
    for (int i = 1; i <= _curves->Size(); ++i)
      if (auto* curve = dynamic_cast<KelM2TuvCurve*>((*_curves)[i])) curve->SetM2TuvWire(self);
    return 1;
  }
  // The last step can still throw after the wire was created, and the caller must not receive it
  // then.
  wire = nullptr;
  // The error gets its diagnosis before the engine takes it into its report.
  ManageDiagnosis(error, curves, gaps);
  engine->AddUnsuccessfullObject(this, error);
  ErrObjectLevel("::Make ERROR Throw\n");
  if (methods) {
    OutMethod2("::Make");
    OutStr("\n");
  }
  return 0;
}

void KelM2TuvWire::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  KelWire* wire = nullptr;
  // A failure has already been registered by Make, so there is nothing more to report here.
  if (Make(wire) != 1 || !_curves) return;
  if (target) target->AddDomain(wire, 3);
}

void KelM2TuvWire::L0MakeWireGeometry(KelListPtrKelCurve& curves, KelRawCollint& orientations) {
  if (!_LOrientations) return;
  static const bool detail = GetTraceLevel() >= 100;
  for (int i = 1; i <= _curves->Size(); ++i) {
    auto* curve = dynamic_cast<KelM2TuvCurve*>((*_curves)[i]);
    KelListPtrKelCurve own;
    short own_orientation = 0;
    // Each curve has its own error context, so one that cannot be converted does not stop the
    // others.
    KelError* error = GevTkCompatCtx([&] {
      if (!curve) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvWire::L0MakeWireGeometry : not a curve");
      curve->MakeC2(own, own_orientation);
    });
    if (error) {
      ErrObjectLevel("::L0MakeWireGeometry ERROR Throw\n");
      // The wire goes on without the curve, which is reported with its own error, so that
      // every M object given is in the result or reported.
      if (curve)
        GetEngine()->AddUnsuccessfullObject(curve, error);
      else
        error->Flush();
      continue;
    }
    // A curve without a recorded orientation counts as used in its own direction.
    const int given = i <= _LOrientations->Size() ? (*_LOrientations)[i] : 1;
    // Two reversals cancel: an own orientation of -1 used with -1 gives 1.
    const int orientation = own_orientation * given;
    // Marks where this curve's pieces begin, so that only they are reversed below. With two curves
    // already listed, pieces P, Q, R used against their direction end up as R, Q, P at positions 3
    // to 5. The orientations need no swap, since all pieces of one curve share the same value.
    const int first = curves.Size() + 1;
    for (int j = 1; j <= own.Size(); ++j) {
      curves.Append(own[j]);
      orientations.Append(orientation);
    }
    // A curve used against its direction gives its pieces in wire order.
    if (given != 1)
      for (int a = first, b = curves.Size(); a < b; ++a, --b) {
        KelCurve* kept = curves[a];
        curves.Set(a, curves[b]);
        curves.Set(b, kept);
      }
    if (detail)
      OutObjectLevel("::L0MakeWireGeometry : curve %d/%d : %d host curves : orientation %d\n", i, _curves->Size(),
                     own.Size(), orientation);
  }
}

void KelM2TuvWire::TraceCurveIdent(const KelCurve* curve, KelUnicodeString& text) const {
  KelM2TuvTuvChecker::AddStrGeometry(curve, text);
}

// Walks the neighbouring pairs in order and turns curves until they meet end to start. The repair
// is done by the pair test alone; the checker only analyses and dumps the state before and after.
// A single curve has no join to test.
void KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3D(KelListPtrKelCurve& curves, KelRawCollint& orientations,
                                                      double tolerance) {
  const int n = curves.Size();
  if (n < 2) return;
  static const int variant = KelM2TuvVars::KelM2TuvWireCheck;
  const char* prefix = variant == 1 ? "_WIRE_V1" : "_WIRE_V0";
  KelUnicodeString before(prefix), after(prefix);
  before.Append("_AVANT_");
  after.Append("_APRES_");
  KelM2TuvWireChecker checker(this);
  checker.IniChecker(_curves, _closed);
  checker.AnaChecker(tolerance);
  checker.DumpChecker("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3D Avant traitements :\n", before.ConvertToChar());
  OutNoData1("L1CheckAndCorrectCurvesConnexity3D STA");
  // Starts at 1 so that it reaches n when all n - 1 pairs join backwards: with four curves, 1 + 3
  // = 4.
  int reversedJoins = 1;
  for (int i = 2; i <= n; ++i) {
    OutStr("[C%d/C%d]\n", i - 1, i);
    // Worked on as a copy, because the pair test may change its sign; the result is then written
    // back to the list. The previous curve keeps its orientation in this attempt.
    int orientation = orientations[i];
    const int joined = L1CheckAndCorrectCurvesConnexity3D(curves[i - 1], orientations[i - 1], curves[i], orientation,
                                                          tolerance);
    orientations.Set(i, orientation);
    if (joined) {
      OutStr("[OK]\n");
      continue;
    }
    // Outside variant 1 only the first pair may be tried backwards: turning a later curve i - 1
    // could break the join it already has with the curve before it.
    if (i != 2 && variant != 1) {
      OutStr("[KO #1]\n");
      continue;
    }
    // The other way round, the end of curve i is held against curve i - 1, which may be turned. If
    // C1 runs from 5 to 9 and C2 from 2 to 5, the forward test fails but the end of C2 meets the
    // start of C1.
    OutStr("[C%d/C%d]\n", i, i - 1);
    int previous = orientations[i - 1];
    const int back = L1CheckAndCorrectCurvesConnexity3D(curves[i], orientations[i], curves[i - 1], previous, tolerance);
    orientations.Set(i - 1, previous);
    if (back) {
      ++reversedJoins;
      OutStr("[OK RET NOEUD]\n");
      continue;
    }
    // A pair that joins neither way is only written to the trace; the loop goes on and throws
    // nothing.
    KelUnicodeString line(" No 3D connexity between ");
    TraceCurveIdent(curves[i - 1], line);
    line.Append(" and ");
    TraceCurveIdent(curves[i], line);
    line.Append("\n");
    ErrStr(line);
    OutStr("[KO #2]\n");
  }
  checker.IniChecker(_curves, _closed);
  checker.AnaChecker(tolerance);
  checker.DumpChecker("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3D Apres traitements :\n", after.ConvertToChar());
  // Order and orientations are mirrored together, but no sign changes, because each curve already
  // runs towards the one listed before it. C1 from 5 to 9 and C2 from 2 to 5 become C2, C1, which
  // runs 2, 5, 9.
  if (variant == 1 && reversedJoins == n) {
    // Every pair joined only the other way round: the whole wire runs backwards.
    for (int a = 1, b = n; a < b; ++a, --b) {
      KelCurve* curve = curves[a];
      curves.Set(a, curves[b]);
      curves.Set(b, curve);
      const int orientation = orientations[a];
      orientations.Set(a, orientations[b]);
      orientations.Set(b, orientation);
    }
    OutStr("[OK RET LST]\n");
  }
  OutNoData2("L1CheckAndCorrectCurvesConnexity3D END");
}

// Tries the second curve as given, then turned, and changes its orientation only when the turned
// one joins. The first curve is never changed. A missing curve counts as joined, so that it starts
// no repair.
int KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3D(KelCurve* curve0, int orientation0, KelCurve* curve1,
                                                     int& orientation1, double tolerance) {
  if (!curve0 || !curve1) return 1;
  if (L1CheckCurvesConnexity3D(curve0, orientation0, curve1, orientation1, tolerance)) {
    OutStr("[OK ORI]\n");
    return 1;
  }
  if (L1CheckCurvesConnexity3D(curve0, orientation0, curve1, -orientation1, tolerance)) {
    orientation1 = -orientation1;
    KelUnicodeString line("::L1CheckAndCorrectCurvesConnexity3D : orient reversed for ");
    TraceCurveIdent(curve1, line);
    line.AppendPrintf(",new orient=%d\n", orientation1);
    OutObjectLevelNoData(line);
    OutStr("[KO ORI][OK -ORI]\n");
    return 1;
  }
  OutStr("[KO +/-ORI]\n");
  return 0;
}

int KelM2TuvWire::L1CheckCurvesConnexity3D(KelCurve* curve0, int orientation0, KelCurve* curve1, int orientation1,
                                           double tolerance) {
  if (!curve0 || !curve1) return 1;
  KelMathPoint s0, e0, s1, e1;
  curve0->GetStartPoint(s0);
  curve0->GetEndPoint(e0);
  curve1->GetStartPoint(s1);
  curve1->GetEndPoint(e1);
  // After the swaps e0 is the point where the first curve is left and s1 the point where the
  // second is entered. A curve from 0 to 10 with orientation -1 is left at 0. An orientation of 0
  // is treated as reversed.
  if (orientation0 <= 0) std::swap(s0, e0);
  if (orientation1 <= 0) std::swap(s1, e1);
  KelUnicodeString dump0("iCrv0:"), dump1("iCrv1:");
  TraceCurveIdent(curve0, dump0);
  TraceCurveIdent(curve1, dump1);
  OutStr("L1CheckCurvesConnexity3D : ori0=%2d : %s\n", orientation0, dump0.ConvertToChar());
  OutStr("L1CheckCurvesConnexity3D : ori1=%2d : %s\n", orientation1, dump1.ConvertToChar());
  // Names the two ends compared: S12E7 means that curve 12 is left at its start and curve 7
  // entered at its end.
  KelUnicodeString ends;
  ends.AppendPrintf("%s%u%s%u", orientation0 <= 0 ? "S" : "E", curve0->GetPersistentTag(),
                    orientation1 <= 0 ? "E" : "S", curve1->GetPersistentTag());
  const double distance = e0.DistanceTo(s1);
  // A distance equal to the tolerance still joins.
  const bool joined = distance <= tolerance;
  OutStr("L1CheckCurvesConnexity3D : distance %s : distS1E0 = %f : %s\n", ends.ConvertToChar(), distance,
         joined ? "OK" : "KO");
  return joined ? 1 : 0;
}

// Leaves the repair to the checker, in a fixed order: load the curves, analyse, run the repair,
// analyse again, and only then fetch the lists. The return codes are traced and do not stop the
// sequence.
void KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3DV2(KelListPtrKelCurve& curves, KelRawCollint& orientations,
                                                        double tolerance) {
  if (curves.Size() < 2) return;
  KelM2TuvWireChecker checker(this);
  const int rcinit = checker.IniChecker(_curves, _closed);
  const int rcana1 = checker.AnaChecker(tolerance);
  OutStr("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3DV2 : rcinit=%d rcana1=%d\n", rcinit, rcana1);
  checker.DumpChecker("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3DV2 APRES_AnaChecker :\n", "_WIRE_V2_AVANT_");
  const int rcrun = checker.RunChecker();
  const int rcana2 = checker.AnaChecker(tolerance);
  OutStr("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3DV2 : rcrun=%d rcana2=%d\n", rcrun, rcana2);
  checker.DumpChecker("KelM2TuvWire::L1CheckAndCorrectCurvesConnexity3DV2 APRES_RunChecker :\n", "_WIRE_V2_APRES_");
  checker.GetLists(curves, orientations);
}

// Returns 0 at the first gap and 1 if there is none. The orientations play no part: two neighbours
// pass as soon as any end of one lies within the tolerance of any end of the other. The way from
// the last curve back to the first is not tested, even for a closed wire.
unsigned char KelM2TuvWire::L1CheckWiresInternalGap(const KelListPtrKelCurve& curves, double tolerance,
                                                    KelRawCollint& gaps) {
  gaps.RemoveAll();
  const int n = curves.Size();
  if (n < 2) return 1;
  int lastPosition = 0;
  KelMathPoint lastStart, lastEnd;
  for (int i = 1; i <= n; ++i) {
    const KelCurve* curve = curves[i];
    if (!curve) continue;
    KelMathPoint start, end;
    curve->GetStartPoint(start);
    curve->GetEndPoint(end);
    // The first curve found has nothing before it to be compared with.
    if (lastPosition > 0) {
      const double ss = lastStart.DistanceTo(start), se = lastStart.DistanceTo(end);
      const double es = lastEnd.DistanceTo(start), ee = lastEnd.DistanceTo(end);
      // All four distances must exceed the tolerance. With 0.1, an end at 10 and a start at 10.05
      // pass; at 10.2, with the other ends farther away, they make a gap.
      if (ss > tolerance && se > tolerance && es > tolerance && ee > tolerance) {
        KelUnicodeString last, current;
        TraceCurveIdent(curves[lastPosition], last);
        TraceCurveIdent(curve, current);
        const char* head = "::L1CheckWiresInternalGap";
        ErrObjectLevel("%s lasic %d/%d : lascurve %s\n", head, lastPosition, n, last.ConvertToChar());
        ErrObjectLevel("%s curic %d/%d : curcurve %s\n", head, i, n, current.ConvertToChar());
        ErrObjectLevel("%s lassta %f %f %f\n", head, lastStart.x, lastStart.y, lastStart.z);
        ErrObjectLevel("%s lasend %f %f %f\n", head, lastEnd.x, lastEnd.y, lastEnd.z);
        ErrObjectLevel("%s cursta %f %f %f\n", head, start.x, start.y, start.z);
        ErrObjectLevel("%s curend %f %f %f\n", head, end.x, end.y, end.z);
        ErrObjectLevel("%s distStartLastStartCurr %f\n", head, ss);
        ErrObjectLevel("%s   distStartLastEndCurr %f\n", head, se);
        ErrObjectLevel("%s   distEndLastStartCurr %f\n", head, es);
        ErrObjectLevel("%s     distEndLastEndCurr %f\n", head, ee);
        ErrObjectLevel("%s             iTolerance %f\n", head, tolerance);
        // The positions are those in the host curve list, counted from 1, and the diagnosis uses
        // them to pick the curves: a gap between curves 2 and 3 gives 3, 2.
        gaps.Append(i);
        gaps.Append(i - 1);
        return 0;
      }
    }
    lastPosition = i;
    lastStart = start;
    lastEnd = end;
  }
  return 1;
}

void KelM2TuvWire::ManageDiagnosis(KelError* error, const KelListPtrKelCurve& curves, const KelRawCollint& gaps) {
  if (!error) return;
  const char* msgId = error->GetMsgId();
  // Only errors of these two kinds get a new diagnosis, built on their own message id. One that is
  // already there is kept and extended.
  if (!error->GetDiagnosis() && (error->IsAKindOf("KelXlatorInternalError") || error->IsAKindOf("KelXlatorInputError"))) {
    auto* made = new (std::nothrow) KelGevDiagnosis(msgId, KelM2TuvCatalogError);
    if (made) {
      error->SetDiagnosis(made);
      // The reference held since the creation is given up once the error has the diagnosis.
      made->Release();
    }
  }
  auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
  if (!diagnosis) return;
  // The bodies already in the diagnosis are taken over first, so the new ones are added to them.
  KelListPtrKelBody bodies1 = diagnosis->GetLocationBodies1();
  KelListPtrKelBody bodies2 = diagnosis->GetLocationBodies2();
  KelListPtrKelGeometry all;
  for (int i = 1; i <= curves.Size(); ++i) all.Append(curves[i]);
  // The second list gets one body with all the curves gathered, the first list one body for each
  // curve at a gap. After a failure other than a gap, the first list gains nothing.
  bodies2.Append(XlatorCreateBody(GetFactory(), GetTopData(), all));
  for (int g = 1; g <= gaps.Size(); ++g) {
    const int position = gaps[g];
    if (position < 1 || position > curves.Size()) continue;
    KelListPtrKelGeometry one;
    one.Append(curves[position]);
    bodies1.Append(XlatorCreateBody(GetFactory(), GetTopData(), one));
  }
  diagnosis->SetLocation(&bodies1, &bodies2, diagnosis->GetLocationFlag());
}

// Appends the cells of the host wire that stand on this curve's host curves. Nothing is appended
// before a wire has been made or for a curve that is not in the list.
void KelM2TuvWire::GetCells(const KelM2TuvCurve* curve, KelListPtrKelCell& cells) const {
  if (!curve || !_hostWire || !_curves) return;
  int before = 0;
  int position = 0;
  // The cells are found by position, counting the host curves of the curves before this one:
  // the walk over the wire's own curves is that count.
  for (int i = 1; i <= _curves->Size() && position == 0; ++i) {
    // A curve listed twice is taken at its first position.
    if ((*_curves)[i] == curve)
      position = i;
    else
      before += NbCurvesOf((*_curves)[i]);
  }
  if (position == 0) return;
  int count = 0;
  curve->GetNbCurves(count);
  const int nbCells = _hostWire->GetNbCells();
  // The curve's cells would be before + 1 to before + count. If three curves have 2, 1 and 3 host
  // curves, the third takes cells 4 to 6; in a wire of only five cells nothing is returned.
  if (before + count > nbCells) return;
  // The cells follow the curves' order unless the repairs moved or turned the curves round;
  // then each host curve's edge is looked for in the wire.
  for (int j = 1; j <= count; ++j) {
    const KelCurve* host = curve->GetKelCurve(j);
    KelCell* cell = _hostWire->GetCell(before + j);
    if (!EdgeStandsOn(cell, host)) {
      cell = nullptr;
      // The first cell found on the host curve is taken. If there is none, that host curve is
      // passed over, so fewer cells than host curves may come back.
      for (int k = 1; k <= nbCells && !cell; ++k)
        if (EdgeStandsOn(_hostWire->GetCell(k), host)) cell = _hostWire->GetCell(k);
    }
    if (cell) cells.Append(cell);
  }
}

// The host wire stands for all its curves; without one, each curve saves itself.
void KelM2TuvWire::Save() {
  if (_hostWire) {
    GetSaveCollector()->Append(_hostWire);
    return;
  }
  for (int i = 1; _curves && i <= _curves->Size(); ++i)
    if (auto* curve = dynamic_cast<KelM2TuvCurve*>((*_curves)[i])) curve->Save();
}


