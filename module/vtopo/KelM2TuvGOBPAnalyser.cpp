/*
 * Moves one end of two p-curves and keeps the records that name those ends in step. Relimitation
 * cuts the target's p-curve at a new parameter; Extrapolation draws the p-line of the other v-edge
 * to the same surface parameters and, through UpdateTargetContour, moves the contour's extremity.
 * Both work from the ends and parameters stored beforehand by SetTarget and SetExtrapolated. Each
 * notes which end it changed, and IsVEdgeEndChanged answers from those notes.
 */
#include "KelM2TuvGOBPAnalyser.h"

#include "KelCrvLimits.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelPLine.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelM2TuvGOBPAnalyser, KelM2TuvObjectAnalyser)

namespace {

[[noreturn]] void Inconsistent(const char* text) { KelM2TuvThrowError_InternalErrorMiscError(text); }

void TraceFrame(const char* text) {
  if (GetTraceLevel() >= 1) KelM2TuvObject::OutStr("%s", text);
}

// The limits trace of both operations: the end changed, the old and new limits, and how far the
// surface parameter of the changed end moved.
void TraceLimits(const KelPCurve* pcurve, int changed, const KelCrvLimits& old, const KelCrvLimits& limits,
                 const KelSurParam& oldParam, const KelSurParam& newParam) {
  if (GetTraceLevel() < 1) return;
  KelM2TuvObject::OutStr(changed == 1 ? "::GOBPANALYSER Start param of pcurve %p will be modified.\n"
                                      : "::GOBPANALYSER End   param of pcurve %p will be modified.\n",
                         static_cast<const void*>(pcurve));
  KelM2TuvObject::OutStr("::GOBPANALYSER Old pcurve limits : Start param = %.6f,End param = %.6f\n", old.GetLow(),
                         old.GetHigh());
  KelM2TuvObject::OutStr("::GOBPANALYSER New pcurve limits : Start param = %.6f,End param = %.6f\n",
                         limits.GetLow(), limits.GetHigh());
  KelM2TuvObject::OutStr("::GOBPANALYSER DeltaUV for start param : DU=%f DV=%f\n",
                         newParam.GetParamU() - oldParam.GetParamU(), newParam.GetParamV() - oldParam.GetParamV());
}

void TraceGlobalParams(const char* when, const KelPCurve* pcurve) {
  // The surface parameters at both limits are evaluated for the trace alone, so the level is
  // tested first.
  if (GetTraceLevel() < 1) return;
  const KelCrvLimits& l = pcurve->GetLimits();
  const KelSurParam a = pcurve->EvalSurParam(l.GetStartParam());
  const KelSurParam b = pcurve->EvalSurParam(l.GetEndParam());
  KelM2TuvObject::OutStr("::GOBP %s %p global params = [(%.6f,%.6f);(%.6f,%.6f)] [%.6f,%.6f]\n", when,
                         static_cast<const void*>(pcurve), a.GetParamU(), a.GetParamV(), b.GetParamU(), b.GetParamV(),
                         l.GetLow(), l.GetHigh());
}

void TraceVEdge(const char* prefix, const KelM2TuvVEdge* vedge) {
  if (GetTraceLevel() < 1) return;
  KelUnicodeString line;
  vedge->TraceThisNoData(line, prefix, "\n");
  KelM2TuvObject::OutStr(line);
}

// The v-edge's record on the end's patch holding that end (by surface parameter); of two on a
// seam, the first that does.
KelM2TuvPatchSideRecord* RecordHolding(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatchParam& end) {
  // The search compares with the end as the records still hold it, so it must come before
  // ReplacePatchParam. An end without patch gives null.
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = end.GetPatch() ? vedge->GetSideRecordsOnPatch(face, end.GetPatch(), records) : 0;
  for (int k = 0; k < n; ++k) {
    const KelSurParam& p = end.GetSurParamRaw();
    if (records[k]->GetPP0().GetSurParamRaw() == p || records[k]->GetPP1().GetSurParamRaw() == p) return records[k];
  }
  return nullptr;
}

}  // namespace

KelM2TuvGOBPAnalyser::KelM2TuvGOBPAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level,
                                           int status)
    : KelM2TuvObjectAnalyser(engine, analysedObject, level, status) {}

// The new end serves twice: Relimitation writes it into the target's side record, and
// Extrapolation takes its U and V as the goal of the p-line. This must therefore be called before
// either.
void KelM2TuvGOBPAnalyser::SetTarget(KelM2TuvVEdge* target, KelM2TuvPatchSideRecord* record, KelM2TuvFace* face,
                                     const KelM2TuvPatchParam& oldEnd, const KelM2TuvPatchParam& newEnd,
                                     const KelCrvParam& oldParam, const KelCrvParam& newParam) {
  _target = target;
  _targetRecord = record;
  _face = face;
  _oldTargetEnd = oldEnd;
  _newTargetEnd = newEnd;
  _oldEndParam = oldParam;
  _newEndParam = newParam;
}

void KelM2TuvGOBPAnalyser::SetExtrapolated(KelM2TuvVEdge* vedge, const KelM2TuvPatchParam& oldEnd,
                                           KelM2TuvVContour* contour) {
  _extrapolated = vedge;
  _oldExtrapolatedEnd = oldEnd;
  _targetContour = contour;
}

int KelM2TuvGOBPAnalyser::Relimitation() {
  TraceFrame("KelM2TuvGOBPAnalyser::Relimitation START [\n");
  if (!_target || !_targetRecord || !_targetRecord->GetPCurve())
    Inconsistent("KelM2TuvGOBPAnalyser::Relimitation : no target p-curve");
  KelPCurve* pcurve = _targetRecord->GetPCurve();
  TraceVEdge("::GOBPANALYSER VEdge target : ", _target);
  const KelCrvLimits old = pcurve->GetLimits();
  // The end to move is found by matching the old parameter against the present limits, so this has
  // to run before SetLimits.
  _targetChangedEnd = KelM2TuvPCurveLimitAt(pcurve, _oldEndParam.GetParam(), _target->GetFactory(),
                                            "KelM2TuvGOBPAnalyser::Relimitation : old end matches neither limit");
  // The other bound is kept. With limits [0, 10], an old parameter 10 and a new one 8 change end 2
  // and give [0, 8]; an old 0 and a new 2 change end 1 and give [2, 10].
  const KelCrvLimits limits = _targetChangedEnd == 1 ? KelCrvLimits(_newEndParam.GetParam(), old.GetHigh())
                                                     : KelCrvLimits(old.GetLow(), _newEndParam.GetParam());
  TraceLimits(pcurve, _targetChangedEnd, old, limits, _oldTargetEnd.GetSurParamRaw(), _newTargetEnd.GetSurParamRaw());
  TraceGlobalParams("Before SetLimits", pcurve);
  pcurve->SetLimits(limits);
  TraceGlobalParams("After  SetLimits", pcurve);
  _target->RebuildPoecs(true, pcurve);
  // When no record holds the old end, the p-curve is cut all the same and no patch parameter is
  // replaced.
  if (KelM2TuvPatchSideRecord* record = RecordHolding(_target, _face, _oldTargetEnd))
    record->ReplacePatchParam(_oldTargetEnd, _newTargetEnd);
  TraceFrame("KelM2TuvGOBPAnalyser::Relimitation END   ]\n");
  return 0;
}

int KelM2TuvGOBPAnalyser::Extrapolation() {
  TraceFrame("KelM2TuvGOBPAnalyser::Extrapolation START [\n");
  if (!_extrapolated) Inconsistent("KelM2TuvGOBPAnalyser::Extrapolation : no extrapolated v-edge");
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = _oldExtrapolatedEnd.GetPatch()
                    ? _extrapolated->GetSideRecordsOnPatch(_face, _oldExtrapolatedEnd.GetPatch(), records)
                    : 0;
  KelM2TuvPatchSideRecord* record = nullptr;
  // The first record marked MOP on the end's patch is the one extended; without one, neither the
  // v-edge nor the contour changes.
  for (int k = 0; k < n && !record; ++k)
    if (records[k]->IsMOP()) record = records[k];
  if (!record) {
    TraceFrame("KelM2TuvGOBPAnalyser::Extrapolation END   ]\n");
    return 0;
  }
  KelPCurve* pcurve = record->GetPCurve();
  KelSurface* surface = _oldExtrapolatedEnd.GetSurface();
  if (!pcurve || !surface) Inconsistent("KelM2TuvGOBPAnalyser::Extrapolation : no p-curve or surface");
  // Tested first because the static_cast below checks nothing itself.
  if (!pcurve->IsATypeOf(KelPLineTypeCode)) Inconsistent("KelM2TuvGOBPAnalyser::Extrapolation : not a p-line");
  auto* pline = static_cast<KelPLine*>(pcurve);
  TraceVEdge("::GOBPANALYSER VEdge MOSee : ", _extrapolated);
  const KelSurParam oldParam = _oldExtrapolatedEnd.GetSurParamRaw();
  // Only U and V come from the target; the extrapolated end keeps its own patch, which is joined
  // to them again in _newExtrapolatedEnd.
  const KelSurParam newParam(_newTargetEnd.GetSurParamRaw().GetParamU(), _newTargetEnd.GetSurParamRaw().GetParamV());
  KelM2TuvPatchParam start, end;
  KelM2TuvVEdge::CopyEndPatchParams(record, start, end);
  KelSurParam from = start.GetSurParamRaw();
  KelSurParam to = end.GetSurParamRaw();
  // The start is compared first, so two ends with equal surface parameters count as a moved start.
  // The number noted follows the ends as CopyEndPatchParams gives them.
  if (oldParam == from) {
    _extrapolatedChangedEnd = 1;
    from = newParam;
  } else if (oldParam == to) {
    _extrapolatedChangedEnd = 2;
    to = newParam;
  } else {
    Inconsistent("KelM2TuvGOBPAnalyser::Extrapolation : old end matches neither end");
  }
  // The p-line's own direction may run against the record's ends.
  const bool sameWay = pline->GetStartSurParam().SquareDistanceTo(start.GetSurParamRaw()) <=
                       pline->GetStartSurParam().SquareDistanceTo(end.GetSurParamRaw());
  const KelCrvLimits old = pline->GetLimits();
  TraceGlobalParams("Before Set", pline);
  // The ends go back in the p-line's own direction. For record ends (0,0) and (1,0) and a p-line
  // starting at (1,0), the squared distances are 1 and 0, so sameWay is false; moving (1,0) to
  // (1.5,0) then calls SetEnds with (1.5,0) first and (0,0) second.
  if (sameWay)
    pline->SetEnds(from, to);
  else
    pline->SetEnds(to, from);
  TraceLimits(pline, _extrapolatedChangedEnd, old, pline->GetLimits(), oldParam, newParam);
  TraceGlobalParams("After  Set", pline);
  _extrapolated->RebuildPoecs(true, pline);
  _newExtrapolatedEnd.Set(_oldExtrapolatedEnd.GetPatch(), newParam);
  record->ReplacePatchParam(_oldExtrapolatedEnd, _newExtrapolatedEnd);
  // A contour is required here: a null one, or one without virtual face, patch or surface, makes
  // the answer 1 and throws. _newExtrapolatedEnd must be set by now, since the update reads it.
  if (UpdateTargetContour() != 0)
    Inconsistent("KelM2TuvGOBPAnalyser::Extrapolation : the contour's extremity did not follow");
  TraceFrame("KelM2TuvGOBPAnalyser::Extrapolation END   ]\n");
  return 0;
}

int KelM2TuvGOBPAnalyser::UpdateTargetContour() {
  TraceFrame("KelM2TuvGOBPAnalyser::UpdateTargetContour START [\n");
  KelM2TuvVFace* vface = _targetContour ? _targetContour->GetVFace() : nullptr;
  KelM2TuvPatch* patch = vface ? vface->GetPatch() : nullptr;
  KelSurface* surface = patch ? patch->GetSurface() : nullptr;
  int result = 1;
  if (surface) {
    // Both ends keep their U and V but are put on the patch of the contour's own virtual face for
    // the comparison with its extremities.
    const KelM2TuvPatchParam oldEnd(patch, _oldExtrapolatedEnd.GetSurParamRaw());
    const KelM2TuvPatchParam newEnd(patch, _newExtrapolatedEnd.GetSurParamRaw());
    result = _targetContour->UpdateOneExtremity(_target, oldEnd, newEnd) ? 1 : 0;
  }
  TraceFrame("KelM2TuvGOBPAnalyser::UpdateTargetContour END   ]\n");
  return result;
}

bool KelM2TuvGOBPAnalyser::IsVEdgeEndChanged(const KelM2TuvVEdge* vedge, const int& start) const {
  // Both notes are 0 until Relimitation or Extrapolation has changed an end, and 0 matches neither
  // 1 nor 2, so the answer before that is false.
  const int asked = start != 0 ? 1 : 2;
  if (vedge && vedge == _extrapolated && _extrapolatedChangedEnd == asked) return true;
  return vedge && vedge == _target && _targetChangedEnd == asked;
}
