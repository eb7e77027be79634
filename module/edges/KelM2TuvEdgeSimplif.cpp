/*
 * Merges a zigzagging chain of p-curves into fewer p-lines along one row or column of patches.
 * SimplifyAlongSurfaceBoundary looks up each p-curve's patch, picks the line of patches to stay
 * on, and hands the p-curves one by one to CreateNearestIsoPLine, which starts, extends or refuses
 * a pending p-line. That p-line is the state carried between the steps: it lies on one patch and
 * moves to _result when the patch changes, a p-curve cannot join it or the chain ends. GetResult
 * belongs after that pass; if the pass gave up early, it hands back the input.
 */
#include "KelM2TuvEdgeSimplif.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinPtSur.h"
#include "KelGeoFactory.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSide.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelTopData.h"

namespace {

// The relative positions of the inner samples along a p-curve's limits.
constexpr double InnerRatio1 = 0.414213562;
constexpr double InnerRatio2 = 0.707107;

KelCrvParam AtRatio(const KelPCurve* pcurve, double ratio) {
  // The ratio counts from the low limit, whatever the chain's orientation: limits starting at 2
  // with length 10 put ratio 0.707107 at 9.07107.
  const KelCrvLimits& limits = pcurve->GetLimits();
  return KelCrvParam(limits.GetLow() + ratio * limits.GetLength());
}

void AddStrSurParam(KelUnicodeString& text, const KelSurParam& param) {
  text.AppendPrintf("(%f,%f)", param.GetParamU(), param.GetParamV());
}

void AddStrPoint(KelUnicodeString& text, const KelMathPoint& point) {
  text.AppendPrintf("(%f,%f,%f)", point.x, point.y, point.z);
}

constexpr const char* DetailPrefix = "KelM2TuvEdgeSimplif::CreateNearestIsoPLine : ";

// One detailed line, starting with the step's name.
void Detail(const KelUnicodeString& message) {
  KelUnicodeString text(DetailPrefix);
  text.Append(message);
  KelM2TuvObject::OutStr(text);
}

// A null geometry gives tag 0, so a p-line that could not be made can still be traced.
unsigned int TagOf(const KelGeometry* geometry) { return geometry ? geometry->GetPersistentTag() : 0u; }

}  // namespace

double KelM2TuvEdgeSimplif::GetParamU(const KelM2TuvPatchParam& pp) { return pp.GetSurParamRaw().GetParamU(); }

double KelM2TuvEdgeSimplif::GetParamV(const KelM2TuvPatchParam& pp) { return pp.GetSurParamRaw().GetParamV(); }

KelM2TuvEdgeSimplif::KelM2TuvEdgeSimplif(KelGeoFactory* factory, KelTopData* topData, const KelListPtrKelPCurve& input,
                                         int orientation, KelM2TuvFace* face, double tolPT, double tolCV)
    : _factory(factory),
      _topData(topData),
      _face(face),
      _patchService(face ? KelM2TuvFaceServices::Get().GetPatchService(face) : nullptr),
      _input(input),
      _orientation(orientation),
      _tolPT(tolPT),
      _tolCV(tolCV) {
  KEL_NULLTRAP(factory);
  // A point tolerance of zero, or one whose quotient overflows, keeps the factor at 10.
  double f = 10.0;
  // The quotient needs a positive point tolerance smaller than the curve tolerance; other pairs
  // keep the factor at 10.
  if (tolPT > 0.0 && tolCV > tolPT) {
    const double quotient = (tolCV / tolPT) / 10.0;
    if (std::isfinite(quotient) && quotient > 0.0) f = quotient;
  }
  // When the quotient is used, tolCV / f comes back to ten times tolPT: 0.001 and 0.5 give f = 50
  // and 0.5 / 50 = 0.01. With the factor left at 10 it is a tenth of tolCV. The second term is a
  // floor of f resolutions.
  _tolerance = std::max(tolCV / f, f * factory->GetResolution());
}

namespace {

// No change of direction along the sequence; a constant sequence is monotone.
bool IsMonotone(const std::vector<int>& values) {
  // The last non-zero direction is remembered across equal values: 1, 2, 2, 1 steps up, stays,
  // then steps down, and is refused, while 1, 1, 2, 3 passes.
  int sign = 0;
  for (size_t k = 1; k < values.size(); ++k) {
    const int step = values[k] - values[k - 1];
    if (step == 0) continue;
    const int s = step > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

bool TakesTwoAdjacentValues(const std::vector<int>& values) {
  // For integers, a spread of exactly 1 means two neighbouring values: 4, 5, 4 passes, 4, 6, 4 and
  // 4, 4 do not. The sequence must not be empty, since both iterators are dereferenced; the caller
  // has at least three entries.
  const auto bounds = std::minmax_element(values.begin(), values.end());
  return *bounds.second - *bounds.first == 1;
}

}  // namespace

int KelM2TuvEdgeSimplif::ChooseTargetLine(const int* lines, int lo) const {
  int count[2] = {0, 0};
  double length[2] = {0.0, 0.0};
  for (int i = 1; i <= _input.Size(); ++i) {
    // The side indexes arrays of two, so each line must be lo or lo + 1; TakesTwoAdjacentValues
    // has established this for the caller. The lines count from 0, the input list from 1.
    const int side = lines[i - 1] - lo;
    ++count[side];
    short flag = 1;
    length[side] += KelM2TuvLengthGeomTool::GetEstimatedLength(_input[i], _tolPT, flag);
  }
  if (count[0] != count[1]) return count[0] > count[1] ? lo : lo + 1;
  if (std::fabs(length[0] - length[1]) > _factory->GetResolution()) return length[0] > length[1] ? lo : lo + 1;
  return lo;
}

int KelM2TuvEdgeSimplif::SimplifyAlongSurfaceBoundary() {
  if (!_patchService || _patchService->GetNu() <= 1 || _patchService->GetNv() <= 1) return 0;
  const int n = _input.Size();
  // Two p-curves make a single step, which cannot reverse, so a zigzag takes at least three.
  if (n < 3) return 0;
  std::vector<int> rows(static_cast<size_t>(n)), columns(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const KelPCurve* pcurve = _input[i];
    const KelSurface* surface = pcurve ? pcurve->GetSurface() : nullptr;
    // One p-curve without a patch abandons the whole pass before _result is touched, so GetResult
    // still returns the complete input.
    if (!surface || !_patchService->GetPatchFromKey(surface, rows[i - 1], columns[i - 1])) return 0;
  }
  const bool rowsMonotone = IsMonotone(rows), columnsMonotone = IsMonotone(columns);
  // Exactly one direction may reverse. Rows 1, 2, 1 with columns 1, 2, 3 zigzag across a row
  // boundary while advancing by columns: mode 1, target row 1, patches (1,1), (1,2), (1,3). If
  // neither reverses there is no zigzag; if both do, there is no steady direction to follow.
  if (rowsMonotone == columnsMonotone) return 0;
  int mode = 0;
  if (!rowsMonotone && TakesTwoAdjacentValues(rows))
    mode = 1;
  else if (!columnsMonotone && TakesTwoAdjacentValues(columns))
    mode = 2;
  if (mode == 0) return 0;

  const std::vector<int>& lines = mode == 1 ? rows : columns;
  const int target = ChooseTargetLine(lines.data(), *std::min_element(lines.begin(), lines.end()));
  const ParamSetter setter = mode == 1 ? &KelM2TuvPatchParam::SetParamU : &KelM2TuvPatchParam::SetParamV;
  const ParamGetter getter = mode == 1 ? &GetParamU : &GetParamV;

  KelPCurve* pending = nullptr;
  KelM2TuvPatch* previous = nullptr;
  for (int i = 1; i <= n; ++i) {
    KelPCurve* pcurve = _input[i];
    DumpPCurve(pcurve, i);
    KelM2TuvPatch* patch = mode == 1 ? _patchService->GetPatchFromCoord(target, columns[i - 1])
                                     : _patchService->GetPatchFromCoord(rows[i - 1], target);
    // A p-line lies on one patch: a new target ends the run.
    if (patch != previous && pending) {
      AppendToResult(pending);
      pending = nullptr;
    }
    previous = patch;
    const int code = CreateNearestIsoPLine(pcurve, patch, setter, getter, pending);
    // Codes 1 to 4 leave the pending p-line open for the next p-curve. For 0 and 5 it is stored
    // first, and for 0 the original p-curve follows, which keeps the chain's order: codes 3, 4, 0
    // turn three p-curves into one p-line and the third p-curve.
    if (code != 0 && code != 5) continue;
    if (pending) {
      AppendToResult(pending);
      pending = nullptr;
    }
    if (code == 0) {
      _result.Append(pcurve);
      KelM2TuvObject::OutStr("oPC(%d) = iPC(%d)\n", i, i);
    }
  }
  // The last run has no later p-curve to close it.
  if (pending) AppendToResult(pending);
  // The mode tells which boundary was followed, not that anything was merged: if each step gave 0,
  // _result repeats the input.
  return mode;
}

void KelM2TuvEdgeSimplif::GetResult(KelListPtrKelPCurve& out) {
  out.RemoveAll();
  if (_result.Size() < 1) {
    out = _input;
    return;
  }
  out = _result;
  KelM2TuvObject::OutStr("[(M2TuvEdgeSimplif) Gain en nombre de Pcurve : %d contre %d ]\n", _result.Size(),
                         _input.Size());
}

void KelM2TuvEdgeSimplif::AppendToResult(KelPCurve* pcurve) {
  _result.Append(pcurve);
  DumpPCurve(pcurve, _result.Size());
}

void KelM2TuvEdgeSimplif::DumpPCurve(const KelPCurve* pcurve, int index) const {
  // The level is tested before the end points are evaluated, so an ordinary run does not pay for
  // them.
  if (!pcurve || GetTraceLevel() < 10) return;
  KelUnicodeString text;
  if (index != -1) text.AppendPrintf("PC(%d)", index);
  text.Append(" Sta= ");
  AddStrPoint(text, pcurve->EvalPoint(pcurve->GetStartParam()));
  text.Append(",End= ");
  AddStrPoint(text, pcurve->EvalPoint(pcurve->GetEndParam()));
  text.AppendPrintf("(T%u)\n", TagOf(pcurve));
  KelM2TuvObject::OutStr(text);
}

double KelM2TuvEdgeSimplif::Deviation(const KelSurParam& a, const KelSurParam& b, const KelSurParam& c) const {
  const double resolution = _factory ? _factory->GetTolerance().GetResolution() : KelGetDefaultTolerance().GetResolution();
  const double acU = c.GetParamU() - a.GetParamU(), acV = c.GetParamV() - a.GetParamV();
  const double abU = b.GetParamU() - a.GetParamU(), abV = b.GetParamV() - a.GetParamV();
  const double cbU = b.GetParamU() - c.GetParamU(), cbV = b.GetParamV() - c.GetParamV();
  const double l = std::hypot(acU, acV);
  const double ab = std::hypot(abU, abV), cb = std::hypot(cbU, cbV);
  // With A and C together there is no line to measure from, so the mean distance of B from the two
  // stands in.
  if (!(l > resolution)) return (ab + cb) / 2.0;
  // Measured from the farther end, where the projection is best conditioned.
  if (ab > cb) {
    const double t = (abU * acU + abV * acV) / l;
    // Pythagoras on the projection t: A (0,0), C (4,0) and B (3,1) give ab² = 10, t = 3 and a
    // distance of 1. The absolute value keeps rounding from putting a small negative number under
    // the root.
    return std::sqrt(std::fabs(ab * ab - t * t));
  }
  const double t = (cbU * -acU + cbV * -acV) / l;
  return std::sqrt(std::fabs(cb * cb - t * t));
}

KelPLine* KelM2TuvEdgeSimplif::MakePLine(KelM2TuvPatch* target, const KelSurParam& start, const KelSurParam& end) {
  KEL_NULLTRAP(_factory);
  if (start.IsEqual(end, _factory->GetTolerance())) return nullptr;
  return _factory->CreatePLine(target->GetSurface(), start, end);
}

void KelM2TuvEdgeSimplif::Discard(KelPLine* line) {
  if (line) _factory->Remove(line);
}

int KelM2TuvEdgeSimplif::CreateNearestIsoPLine(KelPCurve* pcurve, KelM2TuvPatch* target, ParamSetter setter,
                                               ParamGetter getter, KelPCurve*& pending) {
  if (!pcurve || !target) return 0;
  int row = -1, column = -1;
  const KelM2TuvPatch* own = _patchService && pcurve->GetSurface()
                                 ? _patchService->GetPatchFromKey(pcurve->GetSurface(), row, column)
                                 : nullptr;
  // A p-curve whose own patch cannot be found counts as lying elsewhere and is projected.
  if (own != target) return ProjectOnTarget(pcurve, target, setter, getter, pending);
  return FollowOnTarget(pcurve, target, pending);
}

int KelM2TuvEdgeSimplif::ProjectOnTarget(KelPCurve* pcurve, KelM2TuvPatch* target, ParamSetter setter,
                                         ParamGetter getter, KelPCurve*& pending) {
  const bool detailed = GetTraceLevel() != 0;
  KelSurface* surface = target->GetSurface();
  if (detailed) {
    KelM2TuvObject::OutStr("%sSurfaceDeiCurve != iSurf {\n", DetailPrefix);
    KelUnicodeString line;
    line.AppendPrintf("PC(T%u)/KelSurface(T%u). KelSurface(T%u) targeted by SimplifyAlongSurfaceBoundary()\n",
                      TagOf(pcurve), TagOf(pcurve->GetSurface()), TagOf(surface));
    Detail(line);
  }
  const KelCrvParam samples[4] = {pcurve->GetStartParam(), AtRatio(pcurve, InnerRatio1), AtRatio(pcurve, InnerRatio2),
                                  pcurve->GetEndParam()};
  KelMathPoint points[4];
  for (int k = 0; k < 4; ++k) points[k] = pcurve->EvalPoint(samples[k]);

  KelM2TuvPatchParam sp[4];
  double dmax = 0.0, sum = 0.0;
  int accepted = 0;
  // One point and one distance operator serve the four samples; the point is moved and the
  // operator run again each time.
  KelCartesianPoint* point = _factory->CreateCartesianPoint(points[0]);
  KelDistanceMinPtSur* distance = nullptr;
  // The operator and its point never outlive the step, whatever it throws.
  KelError* error = GevTkCompatCtx([&] {
    distance = KelCreateDistanceMin(_factory, _topData ? _topData->GetSoftwareConfiguration() : nullptr, point, surface);
    KEL_NULLTRAP(distance);
    for (int k = 0; k < 4; ++k) {
      point->SetCoord(points[k]);
      distance->Run();
      const double d = distance->GetDistance();
      sp[k] = KelM2TuvPatchParam(target, distance->GetParam());
      if (detailed) {
        KelUnicodeString text;
        text.AppendPrintf(k == 0 ? "KelSurParam sp[k==%d] == " : "KelSurParam sp[i==%d] == ", k);
        AddStrSurParam(text, sp[k].GetSurParamRaw());
        text.AppendPrintf(k == 0 ? "\nDistance Point/Surface d[k==%d] == %f\n" : "\nDistance Point/Surface d[i==%d] == %f\n",
                          k, d);
        Detail(text);
      }
      if (detailed && k == 0) {
        KelUnicodeString text;
        text.AppendPrintf("IsoparGlobalParameter == %f\n", getter(sp[0]));
        Detail(text);
      }
      // One sample at or beyond the tolerance is enough to refuse the p-curve; the count then
      // stays below 4, which is tested after the clean-up.
      if (!(d < _tolerance)) break;
      dmax = std::max(dmax, d);
      sum += getter(sp[k]);
      ++accepted;
      if (detailed && k > 0) {
        KelUnicodeString text;
        text.AppendPrintf("IsoparGlobalParameter == %f", sum - getter(sp[k]));
        text.AppendPrintf(" + KelSurParam sp[k==%d] == ", k);
        AddStrSurParam(text, sp[k].GetSurParamRaw());
        text.AppendPrintf(" == %f\n", sum);
        Detail(text);
      }
    }
  });
  // The clean-up runs before the error is looked at, so it covers both outcomes; the operator is
  // null when its creation failed.
  if (distance) distance->Remove();
  _factory->Remove(point);
  if (error) {
    KelM2TuvObject::ErrStr("KelM2TuvEdgeSimplif::CreateNearestPLine bug KelCreateDistanceMin\n");
    throw error;
  }
  if (accepted < 4 || sp[0].GetSurParamRaw().IsEqual(sp[3].GetSurParamRaw(), _factory->GetTolerance())) return 0;

  // Both ends take the mean iso coordinate, which puts them on one iso line: samples at 10.0,
  // 10.2, 10.1 and 9.9 sum to 40.2 and give 10.05.
  const double g = sum * 0.25;
  (sp[0].*setter)(g, KelM2TuvSideNone, KelM2TuvSideNone);
  (sp[3].*setter)(g, KelM2TuvSideNone, KelM2TuvSideNone);
  if (detailed) {
    KelUnicodeString text;
    text.AppendPrintf("IsoparGlobalParameter = %f/%d == %f\n", sum, 4, g);
    text.AppendPrintf("sp[0].*iSetParam(%f)\n", g);
    text.AppendPrintf("sp[%d].*iSetParam(%f)\n", 3, g);
    Detail(text);
    KelM2TuvObject::OutStr("%sPCurve equivalente a un Pline Bord de Surface avec une erreur de  %f ]\n", DetailPrefix,
                           dmax);
  }

  if (!pending) {
    if (detailed) KelM2TuvObject::OutStr("%sioCurve == NULL,on va creer la PLine.\n", DetailPrefix);
    // Ends that differed just in the iso coordinate fall together once both hold the mean, and no
    // p-line can join them.
    if (KelM2TuvPatch::Compare(sp[0], sp[3]) == 0) return 0;
    KelPLine* line = MakePLine(target, sp[0].GetSurParamRaw(), sp[3].GetSurParamRaw());
    if (detailed) {
      // The log name comes from the environment: it is data, never a format.
      const char* logName = KelM2TuvVars::TSU_LOG_NAME;
      KelM2TuvObject::OutStr("%sRZT TSU %s Creation PLine(T%u)\n", DetailPrefix, logName ? logName : "", TagOf(line));
      if (line) {
        KelUnicodeString text("ioCurve::Sta == ");
        AddStrSurParam(text, line->GetStartSurParam());
        text.Append("\nioCurve::End   == ");
        AddStrSurParam(text, line->GetEndSurParam());
        text.AppendPrintf("\nioCurve::Length == %f\n", line->GetLimits().GetLength());
        KelM2TuvObject::OutStr(text);
      }
    }
    if (!line) return 0;
    pending = line;
    return 3;
  }

  if (detailed) KelM2TuvObject::OutStr("%sioCurve != NULL,on va la modifier...\n", DetailPrefix);
  auto* line = dynamic_cast<KelPLine*>(pending);
  if (!line) return 0;
  // The end of the pending p-line that this p-curve continues.
  const bool atEnd = _orientation >= 0;
  const KelM2TuvPatchParam joint(target, atEnd ? line->GetEndSurParam() : line->GetStartSurParam());
  // The caller closes the run when the patch changes, so the pending p-line lies on this target
  // and its iso coordinate can be compared with g. Too large a step returns 0, which ends the run
  // and keeps the p-curve.
  if (!(std::fabs(getter(joint) - g) < _tolerance)) return 0;
  // One end stays and the other moves. With (5,0)-(5,2) pending, orientation 1 and a p-curve
  // projected to (5,2)-(5,3) give (5,0)-(5,3); orientation -1 and (5,-1)-(5,0) give (5,-1)-(5,2).
  const KelSurParam start = atEnd ? line->GetStartSurParam() : sp[0].GetSurParamRaw();
  const KelSurParam end = atEnd ? sp[3].GetSurParamRaw() : line->GetEndSurParam();
  line->SetEnds(start, end);
  return 4;
}

int KelM2TuvEdgeSimplif::FollowOnTarget(KelPCurve* pcurve, KelM2TuvPatch* target, KelPCurve*& pending) {
  const bool detailed = GetTraceLevel() != 0;
  // The inner samples stand in the other order than in ProjectOnTarget, which changes nothing
  // here: neither the extents nor the larger of the two deviations depends on it.
  const KelCrvParam samples[4] = {pcurve->GetStartParam(), AtRatio(pcurve, InnerRatio2), AtRatio(pcurve, InnerRatio1),
                                  pcurve->GetEndParam()};
  KelM2TuvPatchParam pp[4];
  double lowU = 0, highU = 0, lowV = 0, highV = 0;
  for (int k = 0; k < 4; ++k) {
    pp[k] = KelM2TuvPatchParam(target, pcurve->EvalSurParam(samples[k]));
    const double u = pp[k].GetSurParamRaw().GetParamU(), v = pp[k].GetSurParamRaw().GetParamV();
    lowU = k ? std::min(lowU, u) : u;
    highU = k ? std::max(highU, u) : u;
    lowV = k ? std::min(lowV, v) : v;
    highV = k ? std::max(highV, v) : v;
  }
  const double du = std::fabs(highU - lowU), dv = std::fabs(highV - lowV);
  int code = 0;
  // The narrower extent decides the iso direction and must lie below the tolerance: at 0.01, u
  // from 2.000 to 2.004 and v from 0 to 5 give code 1 and u = 2.002. Equal extents leave the code
  // at 0.
  if (du < dv && du < _tolerance) {
    code = 1;
    const double u = (highU + lowU) / 2.0;
    pp[0].SetParamU(u, KelM2TuvSideI, KelM2TuvSideNone);
    pp[3].SetParamU(u, KelM2TuvSideI, KelM2TuvSideNone);
  } else if (dv < du && dv < _tolerance) {
    code = 2;
    const double v = (highV + lowV) / 2.0;
    pp[0].SetParamV(v, KelM2TuvSideI, KelM2TuvSideI);
    pp[3].SetParamV(v, KelM2TuvSideI, KelM2TuvSideI);
  }
  // The p-line is made before its use is known, so each path below must either hand it over as
  // pending or discard it.
  KelPLine* line = MakePLine(target, pp[0].GetSurParamRaw(), pp[3].GetSurParamRaw());

  if (code == 0 || !line) {
    if (!line) return 0;
    const double dev = std::max(Deviation(pp[0].GetSurParamRaw(), pp[1].GetSurParamRaw(), pp[3].GetSurParamRaw()),
                                Deviation(pp[0].GetSurParamRaw(), pp[2].GetSurParamRaw(), pp[3].GetSurParamRaw()));
    // An oblique p-curve may still be straight enough for a p-line of its own, but it cannot
    // extend a run. With one already pending, the new p-line is dropped and code 0 makes the
    // caller close the run and keep the p-curve.
    if (dev < _tolerance && !pending) {
      pending = line;
      if (detailed)
        KelM2TuvObject::OutStr("[(M2TuvEdgeSimplif) Pcurve Cree equivalente a une Pline avec une erreur de %f ]\n", dev);
      return 5;
    }
    if (dev < _tolerance && detailed)
      KelM2TuvObject::OutStr("[(M2TuvEdgeSimplif) Pcurve Non creee quivalente a une Pline avec une erreur de  %f ]\n",
                             dev);
    Discard(line);
    return 0;
  }

  if (!pending) {
    pending = line;
    return code;
  }
  // The new p-line only served to measure: the pending one is extended or the run ends.
  Discard(line);
  auto* run = dynamic_cast<KelPLine*>(pending);
  if (!run) return 0;
  const bool atEnd = _orientation >= 0;
  const KelSurParam joined = atEnd ? run->GetEndSurParam() : run->GetStartSurParam();
  const KelSurParam far = atEnd ? run->GetStartSurParam() : run->GetEndSurParam();
  const KelSurParam meeting = atEnd ? pp[0].GetSurParamRaw() : pp[3].GetSurParamRaw();
  const KelSurParam reach = atEnd ? pp[3].GetSurParamRaw() : pp[0].GetSurParamRaw();
  KelSurParam junction;
  // The two ends that should meet may differ slightly, so their midpoint stands for the joint:
  // with far (2,0), joined (2.002,3), meeting (2.004,3) and reach (2.004,5) it is (2.003,3), about
  // 0.0006 off the line from far to reach.
  junction.SetParam((joined.GetParamU() + meeting.GetParamU()) / 2.0, (joined.GetParamV() + meeting.GetParamV()) / 2.0);
  const double dev = Deviation(far, junction, reach);
  // This limit is separate from _tolerance: tolPT 0.001 and tolCV 0.1 allow 0.05 here. A run that
  // turns a corner fails it, since the joint then lies far from the straight line between the
  // outer ends.
  if (!(dev < std::max(10.0 * _tolPT, 0.5 * _tolCV))) return 0;
  if (atEnd)
    run->SetEnds(far, reach);
  else
    run->SetEnds(reach, far);
  if (detailed)
    KelM2TuvObject::OutStr("[(M2TuvEdgeSimplif) PCurve equivalente a une Pline Isopare avec une erreur de %f ]\n", dev);
  return 4;
}
