// The extremities of an open contour, the border it shares with a neighbour patch, and the
// inclusion, gap and confusion queries between contours.
#include "KelEdgeCurve.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"

namespace {

void AppendParam(KelUnicodeString& text, const KelM2TuvPatchParam& pp) {
  const KelSurParam& p = pp.GetSurParamRaw();
  text.AppendPrintf("(%.6f,%.6f)", p.GetParamU(), p.GetParamV());
}

// Surface parameters of two patch parameters, compared whatever their positions.
bool SameSurParam(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b) {
  return a.GetSurParamRaw() == b.GetSurParamRaw();
}

}  // namespace

void KelM2TuvVContour::GetExtremities(KelM2TuvVEdge*& last, KelM2TuvPatchParam& end, KelM2TuvVEdge*& first,
                                      KelM2TuvPatchParam& start) {
  last = first = nullptr;
  if (!_vedges || _vedges->Size() == 0 || IsClosed()) return;
  MakeExtremities();
  if (!_extremities) return;
  _extremities->GetVEdges(last, first);
  _extremities->GetPatchParams(end, start);
}

void KelM2TuvVContour::ResetExtremities() {
  delete _extremities;
  _extremities = nullptr;
}

int KelM2TuvVContour::CheckExtremities() {
  if (IsClosed()) return 1;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  GetExtremities(last, end, first, start);
  if (!last || !first) return 0;
  const bool badEnd = end.GetPosition().IsInside();
  const bool badStart = start.GetPosition().IsInside();
  if (!badEnd && !badStart) return 1;
  if (IsErrTraceActive()) {
    KelUnicodeString line("::CheckExtremities() : Error on ");
    if (badEnd) {
      line.Append("pp1 ");
      AppendParam(line, end);
    }
    if (badStart) {
      line.Append(badEnd ? " pp2 " : "pp2 ");
      AppendParam(line, start);
    }
    line.Append("\n");
    ErrStr(line);
    if (GetTraceLevel() >= 10 && _extremities) _extremities->Trace();
  }
  return 0;
}

// Extremity 1 holds the last v-edge, extremity 2 the first; a contour of one v-edge holds it in
// both, and then the end is tried before the start.
bool KelM2TuvVContour::UpdateOneExtremity(KelM2TuvVEdge* vedge, const KelM2TuvPatchParam& oldParam,
                                          const KelM2TuvPatchParam& newParam) {
  if (!_extremities || !vedge) return true;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  _extremities->GetVEdges(last, first);
  if (!last || !first) return true;
  KelM2TuvPatchParam end, start;
  _extremities->GetPatchParams(end, start);
  bool replaced = false;
  if (last == vedge && SameSurParam(end, oldParam)) {
    end = newParam;
    replaced = true;
  } else if (first == vedge && (last == first || last != vedge) && SameSurParam(start, oldParam)) {
    start = newParam;
    replaced = true;
  }
  if (GetTraceLevel() != 0) {
    KelUnicodeString line;
    TraceThisNoData(line, "::GOBP VContour::UpdateOneExtremity ", replaced ? " : replaced " : " : unchanged ");
    AppendParam(line, oldParam);
    line.Append(" -> ");
    AppendParam(line, newParam);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  if (!replaced) return true;
  _extremities->SetPatchParams(end, start);
  return false;
}

int KelM2TuvVContour::GetCommonBorder(KelM2TuvPatch* target) {
  KEL_NULLTRAP(target);
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  KelM2TuvPatch* patch = _vface->GetPatch();
  KEL_NULLTRAP(patch);
  KelM2TuvPatch* adjacent[4] = {nullptr, nullptr, nullptr, nullptr};
  face->GetAdjPatches(patch, adjacent);
  int common = 5;
  // On a grid closed by the seam two sides may face the same patch: the last one is kept.
  for (int side = 0; side < 4; ++side)
    if (adjacent[side] == target) common = side;
  if (GetTraceLevel() != 0) {
    KelUnicodeString line;
    TraceThisNoData(line, "::RZTTRACE::GetCommonBorder : ", nullptr);
    line.AppendPrintf(" side = %d\n", common);
    OutObjectLevelNoData(line);
  }
  return common;
}

bool KelM2TuvVContour::IsIncludingVCO(KelM2TuvVContour* other) {
  if (!other || IsClosed() || other->IsClosed()) return false;
  if (KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0 && _siblings && _siblings->Locate(other) > 0) return false;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  GetExtremities(last, end, first, start);
  if (!last || !first) {
    if (IsErrTraceActive()) {
      KelUnicodeString line;
      TraceThisNoData(line, "", " : error : no_extremities_found\n");
      ErrStr(line);
    }
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::IsIncludingVCO : no_extremities_found");
  }
  auto* otherBorder = static_cast<KelM2TuvBorder*>(other->GetBorderObject());
  if (!otherBorder || !otherBorder->IsIncludingParams(end, start)) return false;
  KelM2TuvVEdge* otherLast = nullptr;
  KelM2TuvVEdge* otherFirst = nullptr;
  KelM2TuvPatchParam otherEnd, otherStart;
  other->GetExtremities(otherLast, otherEnd, otherFirst, otherStart);
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  return border ? border->IsIncludingParams(otherEnd, otherStart) : true;
}

bool KelM2TuvVContour::IsConfused(const KelM2TuvVContour* other) const {
  if (!other) return _confused != 0;
  return _confused != 0 && other->_confused != 0;
}

void KelM2TuvVContour::SetConfused(unsigned char confused, KelM2TuvVContour* other) {
  _confused = confused;
  if (other) other->_confused = confused;
}
