// Where an open contour's extreme v-edges meet the patch border, and the relimitation of the
// neighbour v-edge of the loop on the next patch where the M p-curves stop short of it.
#include <cmath>

#include "CROGEOTOO.h"
#include "KelCrvLimits.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvLPCurvesInCheckData.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

void AppendParam(KelUnicodeString& text, const KelM2TuvPatchParam& pp) {
  const KelSurParam& p = pp.GetSurParamRaw();
  text.AppendPrintf("(%.6f,%.6f)", p.GetParamU(), p.GetParamV());
}

// The point is evaluated on the surface the parameter itself carries, so parameters of different
// patches can be compared by their 3D distance.
void PointOf(const KelM2TuvPatchParam& pp, KelMathPoint& point) {
  KelSurface* surface = pp.GetSurface();
  KEL_NULLTRAP(surface);
  surface->Eval(pp.GetSurParamRaw(), &point);
}

// The position by the side analysis when "KelM2TuvGetPatchParams" asks for it, else its own.
KelM2TuvPatchPosition PositionOf(const KelM2TuvPatchParam& pp) {
  // Below 4 the position stored in the parameter is ignored and found again by the side analysis;
  // from 4 upwards the stored one is returned as it stands, so whoever builds a parameter must
  // have its position right.
  if (KelM2TuvVars::KelM2TuvGetPatchParams < 4) {
    const KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
    KEL_NULLTRAP(utility);
    KelM2TuvPatchPosition position;
    utility->GetSideDegen(pp, position);
    return position;
  }
  return pp.GetPosition();
}

// A corner is a position of two side bits.
bool IsCorner(KelM2TuvPatchPosition position) {
  // 4 stands for "no side". Both values start there, so a side that GetSides leaves unwritten
  // counts as absent, and a position on a single side is not a corner.
  int s1 = 4, s2 = 4;
  position.GetSides(s1, s2);
  return s1 < 4 && s2 < 4;
}

// The v-edge's record on the patch; of two records on a seam, the one on the face's matter side.
KelM2TuvPatchSideRecord* RecordOnPatch(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch* patch) {
  // Both entries start null and the answer is null when the v-edge has no record on the patch,
  // which callers trap. Two records without a seam status fall through to the first one.
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = vedge->GetSideRecordsOnPatch(face, patch, records);
  if (n == 2 && vedge->GetUVSeamStatus(face)) return vedge->GetPatchCurveOnSeam(records[0], records[1], face);
  return n > 0 ? records[0] : nullptr;
}

// The text goes to the error trace when that trace is active, but the throw happens in either
// case, so callers need no return path after it. The face may be null; the v-edge may not.
[[noreturn]] void BorderParamError(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const char* trace, const char* text) {
  if (IsErrTraceActive()) {
    KelUnicodeString line;
    if (face) KelM2TuvFaceServices::Get().AsObject(face)->TraceThisNoData(line, "", " ");
    vedge->TraceThisNoData(line, "", trace);
    KelM2TuvObject::ErrStr(line);
  }
  KelM2TuvThrowError_InternalErrorMiscError(text);
}

// The end of the p-curve's limits that the parameter is, within the parametric tolerance of
// the factory: 1 the start, 2 the end; a parameter at neither end is a broken invariant of the
// caller's data, named by the operation.
int LimitAt(const KelPCurve* pcurve, double t, const KelGeoFactory* factory, const char* operation) {
  const KelCrvLimits& limits = pcurve->GetLimits();
  // A null factory is accepted: the default tolerance then decides what counts as being at an end.
  const double eps = factory ? factory->GetTolerance().GetParametricEpsilon() : KelGetDefaultTolerance().GetParametricEpsilon();
  const double toStart = std::fabs(t - limits.GetLow());
  const double toEnd = std::fabs(t - limits.GetHigh());
  // On a p-curve so short that both ends are within tolerance, the nearer end wins and a tie goes
  // to the start. With limits 0 to 1 and a tolerance of 0.001, 0.0004 gives 1, 0.9995 gives 2 and
  // 0.5 throws.
  if (toStart <= eps && toStart <= toEnd) return 1;
  if (toEnd <= eps) return 2;
  KelM2TuvThrowError_InternalErrorMiscError(operation);
}

}  // namespace

// Gives other source files access to LimitAt, which the unnamed namespace keeps local to this one.
int KelM2TuvPCurveLimitAt(const KelPCurve* pcurve, double t, const KelGeoFactory* factory, const char* operation) {
  return LimitAt(pcurve, t, factory, operation);
}

// Takes the end of this v-edge at the given extremity of the contour and the facing end of the
// target, asks the surface utility for the nearest border parameter between them, and checks the
// answer before returning it in border. flagU and flagV are read as input and overwritten for a
// direction in which the two patches face each other across a closure; otherwise they keep their
// value.
void KelM2TuvVEdge::ComputeObviousBorderParam(KelM2TuvVContour* contour, int extremity, KelM2TuvVEdge* target,
                                              KelM2TuvPatchParam& border, unsigned char& flagU,
                                              unsigned char& flagV) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KEL_NULLTRAP(contour);
  KEL_NULLTRAP(target);
  KelM2TuvVFace* vface = contour->GetVFace();
  KEL_NULLTRAP(vface);
  KelM2TuvFace* face = vface->GetMFace();
  KEL_NULLTRAP(face);
  KelM2TuvPatch* patch = vface->GetPatch();
  KEL_NULLTRAP(patch);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);

  KelM2TuvPatchSideRecord* record = RecordOnPatch(this, face, patch);
  KEL_NULLTRAP(record);
  const int orientation = contour->GetVEdgeOrientation(this);
  // Extremity 0 is the contour's start, so a v-edge run forwards gives its PP0 there, and one run
  // backwards gives its PP1. At extremity 1 the choice is reversed.
  const bool atStart = (orientation == 1) == (extremity == 0);
  const KelM2TuvPatchParam vePp = atStart ? record->GetPP0() : record->GetPP1();

  KelM2TuvPatch* targetPatches[2] = {nullptr, nullptr};
  int nT = target->GetUVPatchesWithoutEXC(face, targetPatches);
  KelM2TuvPatchParam targetPp[2];
  const int targetOrientation = target->GetOrientationInMFace(face);
  // The target lies on the other side of the extremity, so its opposite end is wanted: at
  // extremity 0 a forward target precedes this v-edge and is taken at PP1, while a backward one is
  // taken at PP0.
  const bool targetAtEnd = (targetOrientation == 1 && extremity == 0) || (targetOrientation == -1 && extremity == 1);
  for (int k = 0; k < nT; ++k) {
    if (!targetPatches[k] && !KelM2TuvVars::KelM2TuvNoNearestPCurve) KelGevnull(__FILE__, __LINE__);
    KelM2TuvPatchSideRecord* targetRecord = RecordOnPatch(target, face, targetPatches[k]);
    KEL_NULLTRAP(targetRecord);
    targetPp[k] = targetAtEnd ? targetRecord->GetPP1() : targetRecord->GetPP0();
  }
  KelMathPoint vePoint;
  PointOf(vePp, vePoint);
  // The largest 3D distance from this end to the target's ends, 0 without a target. It is the
  // yardstick for the border point further down, and is not updated when a second target parameter
  // is added across a closure.
  double gap3D = 0.0;
  for (int k = 0; k < nT; ++k) {
    KelMathPoint p;
    PointOf(targetPp[k], p);
    gap3D = std::max(gap3D, vePoint.DistanceTo(p));
  }

  const bool closedU = faces.IsSurfaceClosedOn(face, KelIsoParamV);
  const bool closedV = faces.IsSurfaceClosedOn(face, KelIsoParamU);
  // nT is captured by reference, so the second call shows whether the closure handling raised it
  // from 1 to 2.
  auto traceClosure = [&]() {
    if (GetTraceLevel() == 0) return;
    KelUnicodeString line;
    TraceThisNoData(line, "::ComputeObviousBorderParam ", nullptr);
    line.AppendPrintf(" : nT = %d closedU = %d closedV = %d\n", nT, closedU ? 1 : 0, closedV ? 1 : 0);
    OutObjectLevelNoData(line);
  };
  traceClosure();
  // With two target patches there are already two parameters to work between. With one, on a
  // closed surface, the second may have to be built on this patch from the first.
  if (nT == 1 && (closedU || closedV)) {
    KelM2TuvPatchService* service = faces.GetPatchService(face);
    KEL_NULLTRAP(service);
    // True for the first and last cells of the grid in either order: with a count of 5, 0 and 4
    // qualify but 3 and 4 do not. With a count of 2 direct neighbours qualify too, so this is a
    // filter and AreAcrossSeamDegen gives the actual answer.
    auto acrossGrid = [](int a, int b, int count) {
      return (a == 0 && b == count - 1) || (a == count - 1 && b == 0);
    };
    const bool acrossU = closedU && acrossGrid(targetPatches[0]->GetRow(), patch->GetRow(), service->GetNu());
    const bool acrossV =
        closedV && acrossGrid(targetPatches[0]->GetColumn(), patch->GetColumn(), service->GetNv());
    double period[2] = {0.0, 0.0};
    bool degenerate = false;
    bool answered[2] = {false, false};
    for (int d = 0; d < 2; ++d) {
      if (!(d == 0 ? acrossU : acrossV)) continue;
      const int iso = d + 1;
      bool onDegenerated = false;
      // The flags go in with their current values and the one for this direction is then replaced
      // by the answer. When both directions are crossed, the V pass therefore sees flagU as the U
      // pass left it.
      answered[d] = CROGEOTOO::AreAcrossSeamDegen(faces.AsObject(face), closedU, closedV, vePp, targetPp[0],
                                                 "::ComputeObviousBorderParam", &iso, &period[d], &onDegenerated,
                                                 flagU != 0, flagV != 0);
      (d == 0 ? flagU : flagV) = answered[d] ? 1 : 0;
      degenerate = degenerate || onDegenerated;
    }
    if (answered[0] || answered[1] || degenerate) {
      // Starting from this v-edge's own parameter keeps its value in a direction that was not
      // answered.
      KelM2TuvPatchParam second = vePp;
      if (!degenerate) {
        const KelSurParam& t0 = targetPp[0].GetSurParamRaw();
        const KelSurParam& v0 = vePp.GetSurParamRaw();
        // Moves the target's value by one period towards this v-edge's side of the closure. With a
        // period of 10, a target at 9.9 and this end at 0.3, the result is -0.1, next to 0.3
        // instead of almost a full turn away.
        if (answered[0])
          second.SetParamU(t0.GetParamU() + (v0.GetParamU() < t0.GetParamU() ? -period[0] : period[0]), 5, 5);
        if (answered[1])
          second.SetParamV(t0.GetParamV() + (v0.GetParamV() < t0.GetParamV() ? -period[1] : period[1]), 5, 5);
      } else {
        // On a degenerated side the period shift is not used, even if a direction was answered;
        // the parameter is this end attracted to the nearest side of the patch.
        const KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
        KEL_NULLTRAP(utility);
        KelSurParam attracted;
        utility->ComputeNearestSidePatchPrmDegen(vePp, attracted);
        second = KelM2TuvPatchParam(patch, attracted);
      }
      targetPp[1] = second;
      targetPatches[1] = patch;
      // Besides passing both parameters to the border computation, an nT of 2 rules out the
      // relimitation of the target below, which needs a single target parameter.
      nT = 2;
    }
    traceClosure();
  }

  const KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
  KEL_NULLTRAP(utility);
  KelM2TuvPatchParam pp;
  if (!utility->ComputeNearestBorderParam(face, patch, vePp, targetPp, targetPatches, nT, GetContext().resolution, pp))
    BorderParamError(this, face, "::ComputeObviousBorderParam : error : ComputeNearestBorderParam KO\n",
                     "KelM2TuvVEdge::ComputeObviousBorderParam : ComputeNearestBorderParam_KO");
  KelMathPoint borderPoint;
  PointOf(pp, borderPoint);
  const double distSpRes = vePoint.DistanceTo(borderPoint);
  // Rejects a border point that is farther from this end than the target is, by more than the
  // bearable gap. With a gap of 0.02 and a tolerance of 0.01, a distance of 0.05 throws, while
  // 0.025 passes. A point closer than the target passes however large the difference.
  if (std::fabs(gap3D - distSpRes) > GetContext().MaxGapBearable() && distSpRes > gap3D)
    BorderParamError(this, face, "::ComputeObviousBorderParam : error : ComputeNearestBorderParam gives bad spBorder\n",
                     "KelM2TuvVEdge::ComputeObviousBorderParam : KelFabs(gap3D-distSpRes) > tolmaxgap && "
                     "(distSpRes > gap3D)");
  KelM2TuvPatchPosition position = PositionOf(pp);

  // The one chance to recover from an inside position: pp and position may both be changed here.
  // If they are not, the last test of the method throws.
  if (KelM2TuvVars::KelM2TuvNearestIntersection && position.IsInside() && nT == 1)
    RelimitTargetOnBorder(contour, target, vePp, targetPp[0], pp, position);

  // For a corner the parameter is fetched from the patch by its position, replacing the computed
  // one, before border is built from it.
  if (IsCorner(position)) patch->GetBorderParam(position, pp);
  border = KelM2TuvPatchParam(patch, pp.GetSurParamRaw(), position);
  if (GetTraceLevel() > 4) {
    KelUnicodeString line("ComputeObviousBorderParam : between ");
    TraceThisNoData(line, "", " ");
    target->TraceThisNoData(line, "", "\n");
    line.Append("vePp     ");
    AppendParam(line, vePp);
    for (int k = 0; k < nT; ++k) {
      line.Append("\ntargetPp ");
      AppendParam(line, targetPp[k]);
    }
    line.Append("\n opp     ");
    AppendParam(line, border);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  // Tested after the trace so that the parameters involved are printed before the throw.
  if (position.IsInside())
    BorderParamError(this, face, "::ComputeObviousBorderParam : error : BorderParam is Inside\n",
                     "KelM2TuvVEdge::ComputeObviousBorderParam : ppisinternal");
}

// The border parameter fell inside the patch: the target's p-curve is cut on the border the two
// patches share, there and then or by a GOBP analyser once every face is built. pp and the
// position take the intersection; nothing changes when there is none.
void KelM2TuvVEdge::RelimitTargetOnBorder(KelM2TuvVContour* contour, KelM2TuvVEdge* target,
                                          const KelM2TuvPatchParam& vePp, const KelM2TuvPatchParam& targetPp,
                                          KelM2TuvPatchParam& pp, KelM2TuvPatchPosition& position) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelM2TuvFace* face = contour->GetVFace()->GetMFace();
  const bool traces = GetTraceLevel() != 0;
  if (traces) {
    KelUnicodeString line("::PPTRACE pp from ComputeNearestBorderParam = ");
    AppendParam(line, pp);
    line.Append("\n::PPTRACE pp patch = ");
    if (pp.GetPatch()) pp.GetPatch()->TraceThisNoData(line, "", nullptr);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  KelM2TuvVContour* targetContour = faces.GetContourOwning(face, target);
  if (!targetContour) {
    if (traces) OutObjectLevelNoData("::ComputeObviousBorderParam : no contour holds the target\n");
    // pp and position are left as they were, so the position is still inside and the caller ends
    // in its error.
    return;
  }
  if (traces) {
    KelUnicodeString line;
    TraceThisNoData(line, "::RZTTRACE Avant appel a ComputeNearestIntersection : 1ere VEdge (this) = ", "\n");
    OutObjectLevelNoData(line);
  }
  KelM2TuvPatchParam targetPps[1] = {targetPp};
  KelCrvParam c1, c2;
  KelM2TuvPatchSideRecord* record = nullptr;
  // Called on the target, which becomes "this" in there. c1 returns the parameter of the target's
  // present end on its p-curve and c2 that of the intersection, where the end has to go.
  if (target->ComputeNearestIntersection(vePp, targetPps, targetContour, pp, c1, c2, record) == 0) return;
  // The old position belonged to the inside parameter. The caller tests this one and builds the
  // border from it, so it must follow pp.
  position = PositionOf(pp);
  KelM2TuvEngine* engine = GetEngine();
  // In this mode the p-curve and its record stay untouched for now: the analyser is given both
  // parameters and curve values for later use. pp and position are already updated, so the caller
  // carries on as if the cut were done.
  if (KelM2TuvVars::KelM2TuvSplitMakeContours >= 1) {
    auto* analyser =
        new KelM2TuvGOBPAnalyser(engine, nullptr, faces.AsObject(face)->CurrentLevel(), M2TuvAnalyserStatus_GOBP);
    analyser->SetTarget(target, record, face, targetPp, pp, c1, c2);
    analyser->SetExtrapolated(this, vePp, targetContour);
    KelM2TuvObjectAnalyserCollector* collector = KelM2TuvEngineServices::Get().GetOrMakeAnalyserCollector(engine);
    KEL_NULLTRAP(collector);
    collector->Add(analyser);
    return;
  }
  KelPCurve* pcurve = record->GetPCurve();
  KEL_NULLTRAP(pcurve);
  // A copy, because the end that does not move is taken from it and both old limits are traced
  // before SetLimits replaces them.
  const KelCrvLimits old = pcurve->GetLimits();
  // c1 tells which end moves, since it is the end being replaced; c2 is the new value and need not
  // be near either limit.
  const int end = LimitAt(pcurve, c1.GetParam(), GetFactory(),
                          "KelM2TuvVEdge::ComputeObviousBorderParam : pcurve limit matches neither end");
  if (traces) {
    OutObjectLevelNoData(end == 1 ? "::RZTTRACERELIMIT Start param of pcurve will be modified.\n"
                                  : "::RZTTRACERELIMIT End   param of pcurve will be modified.\n");
    OutObjectLevelNoDataFMT("::RZTTRACERELIMIT PCurve %p to relimit : Start param = %.6f\n",
                            static_cast<void*>(pcurve), old.GetLow());
    OutObjectLevelNoDataFMT("::RZTTRACERELIMIT PCurve %p to relimit : End   param = %.6f\n",
                            static_cast<void*>(pcurve), old.GetHigh());
  }
  // One limit changes and the other is kept. With limits 0 to 10 and c2 at 9.2, a c1 of 10 gives 0
  // to 9.2; with c2 at 0.4, a c1 of 0 gives 0.4 to 10.
  const KelCrvLimits limits = end == 1 ? KelCrvLimits(c2.GetParam(), old.GetHigh())
                                       : KelCrvLimits(old.GetLow(), c2.GetParam());
  pcurve->SetLimits(limits);
  if (traces) {
    OutObjectLevelNoDataFMT("::RZTTRACERELIMIT New limits : Start param = %.6f\n", limits.GetLow());
    OutObjectLevelNoDataFMT("::RZTTRACERELIMIT New limits : End   param = %.6f\n", limits.GetHigh());
  }
  // Must follow SetLimits, so that the rebuild works from the shortened p-curve.
  target->RebuildPoecs(true, pcurve);
  KelM2TuvPatchSideRecord* onPatch = RecordOnPatch(target, face, targetPp.GetPatch());
  KEL_NULLTRAP(onPatch);
  // The record still holds the old end; exchanging it for the intersection keeps the record's
  // parameters in step with the new limits.
  onPatch->ReplacePatchParam(targetPp, pp);
}

// Here "this" is the target v-edge. Its p-curve is intersected with the side its patch shares with
// vePp's patch, and the number of intersections is returned. At 0, pp, c1 and c2 are unchanged;
// record is unset too if the target's end was inside its patch, so callers must test the count
// before using it.
int KelM2TuvVEdge::ComputeNearestIntersection(const KelM2TuvPatchParam& vePp, const KelM2TuvPatchParam* targetPp,
                                              KelM2TuvVContour* targetContour, KelM2TuvPatchParam& pp,
                                              KelCrvParam& c1, KelCrvParam& c2, KelM2TuvPatchSideRecord*& record) {
  KEL_NULLTRAP(targetContour);
  KEL_NULLTRAP(targetPp);
  if (PositionOf(targetPp[0]).IsInside()) return 0;
  const bool traces = GetTraceLevel() != 0;
  if (traces) {
    KelUnicodeString line("::RZTTRACE::ComputeNearestIntersection\n");
    TraceThisNoData(line, "::RZTTRACE 2eme VEdge (VE target) (this)    = ", "\n");
    targetContour->TraceThisNoData(line, "::RZTTRACE Target VContour                  = ", "\n");
    line.Append("::RZTTRACE Vedge  pp rabattu sur le bord    = ");
    AppendParam(line, pp);
    line.Append("\n::RZTTRACE Vedge  pp patch                  = ");
    if (vePp.GetPatch()) vePp.GetPatch()->TraceThisNoData(line, "", nullptr);
    line.Append("\n::RZTTRACE Target PP a rabattre sur le bord = ");
    AppendParam(line, targetPp[0]);
    line.Append("\n::RZTTRACE Target PP patch                  = ");
    if (targetPp[0].GetPatch()) targetPp[0].GetPatch()->TraceThisNoData(line, "", nullptr);
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  KelM2TuvPatch* vePatch = vePp.GetPatch();
  KEL_NULLTRAP(vePatch);
  KelM2TuvVFace* vface = targetContour->GetVFace();
  KEL_NULLTRAP(vface);
  KelM2TuvPatch* targetPatch = vface->GetPatch();
  KEL_NULLTRAP(targetPatch);
  KelM2TuvFace* face = vface->GetMFace();
  KEL_NULLTRAP(face);
  // The side is numbered on the target's patch, which is why the line is created from that patch
  // and not from vePp's.
  const int side = targetContour->GetCommonBorder(vePatch);
  // The factory holds the line, as it holds every p-line of the patches' sides.
  KelPLine* line = KelM2TuvPatchUtility::CreateSidePLine(targetPatch, side);
  KEL_NULLTRAP(line);

  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = GetSideRecordsOnPatch(face, targetPatch, records);
  record = n > 0 ? records[0] : nullptr;
  if (n == 2 && GetUVSeamStatus(face))
    record = _medge ? GetPatchCurveOnSeam(records[0], records[1], face) : GetPCurveForEdgesOnSeam(targetContour);
  KEL_NULLTRAP(record);
  KelPCurve* pcurve = record->GetPCurve();
  KEL_NULLTRAP(pcurve);

  KelM2TuvLPCurvesInCheckData check(GetContext());
  KelListPtrKelPCurve pair;
  // The p-curve and the side line are put in one list, so the check for self-intersection of a set
  // of p-curves finds where the two cross.
  pair.Append(pcurve);
  pair.Append(line);
  check.SetPCurves(pair);
  check.CheckPCurvesAutoIntersection(GetContext(), -1.0, -1.0);
  KelM2TuvAutoIntersectionRecord* found = nullptr;
  const int count = check.GetAutoIntersections(found);
  if (count >= 1) {
    // The target's ends on its p-curve, in the v-edge's direction.
    const KelCrvLimits& limits = pcurve->GetLimits();
    // Without an edge curve the p-curve is taken as running with the v-edge. When it runs against
    // it, the limits are swapped so that PP0 still corresponds to start.
    const bool forwards = GetEdgeCurve() ? GetEdgeCurve()->GetRelativeOrientation(pcurve) >= 0 : true;
    const double start = forwards ? limits.GetLow() : limits.GetHigh();
    const double end = forwards ? limits.GetHigh() : limits.GetLow();
    // The target parameter must be one of the record's own ends, as it is when the caller reads it
    // from the same record; anything else throws. If both ends are equal, the start is chosen.
    if (targetPp[0].GetSurParamRaw() == record->GetPP0().GetSurParamRaw())
      c1.SetParam(start);
    else if (targetPp[0].GetSurParamRaw() == record->GetPP1().GetSurParamRaw())
      c1.SetParam(end);
    else
      KelM2TuvThrowError_InternalErrorMiscError(
          "KelM2TuvVEdge::ComputeNearestIntersection : target end is neither end of its record");
    const KelPCurve* best = nullptr;
    double bestDistance = 0.0;
    for (int i = 0; i < count; ++i) {
      // An intersection may list the two curves in either order, so the side belonging to the
      // target's p-curve is picked; the parameter on the side line would mean nothing when
      // compared with c1.
      const KelM2TuvAutoIntersectionSide& s = found[i]._side1._pcurve == pcurve ? found[i]._side1 : found[i]._side2;
      KEL_NULLTRAP(s._pcurve);
      const double distance = std::fabs(s._param.GetParam() - c1.GetParam());
      // Nearest is measured in the p-curve's parameter, not in 3D, and a later intersection wins a
      // tie. With c1 at 10 and intersections at 9.2 and 3, the distances are 0.8 and 7, so c2
      // becomes 9.2.
      if (!best || distance <= bestDistance) {
        best = s._pcurve;
        bestDistance = distance;
        c2 = s._param;
      }
    }
    // The value comes from the target's p-curve, but the result is attached to vePp's patch, where
    // the caller needs its border parameter.
    pp = KelM2TuvPatchParam(vePatch, best->EvalSurParam(c2));
    // Stores the side analysis in pp, so its own position agrees with what PositionOf answers in
    // this mode.
    if (KelM2TuvVars::KelM2TuvGetPatchParams < 4) pp.SetPosition(PositionOf(pp));
  }
  if (traces) {
    KelMathPoint point;
    pp.GetPoint(point);
    KelUnicodeString text("::RZTTRACE pp = ");
    AppendParam(text, pp);
    text.AppendPrintf(" point = (%.6f,%.6f,%.6f)\n", point.x, point.y, point.z);
    OutObjectLevelNoData(text);
  }
  return count;
}
