// The side a p-curve's parameter box gives on its patch, the move of a v-edge onto a
// neighbouring patch, and the debug save of its host edge.
#include <algorithm>
#include <cmath>

#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"
#include "KelVertex.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

namespace {

bool Contains(const KelSurLimits& outer, const KelSurLimits& inner, double tolerance = 0) {
  return outer.IsContaining(inner.GetLow(), tolerance) && outer.IsContaining(inner.GetHigh(), tolerance);
}

// The four side bands of the patch box [low, high]: each runs along its side from outer
// outside the patch to inner inside it, and past both corners by outer.
struct SideBands {
  KelSurLimits band[4];
  SideBands(const KelSurParam& low, const KelSurParam& high, double outer, double inner) {
    const double u0 = low.GetParamU(), v0 = low.GetParamV(), u1 = high.GetParamU(), v1 = high.GetParamV();
    const KelSurParam a(u0 - outer, v0 - outer), b(u1 + outer, v1 + outer);
    const KelSurParam c(u0 - outer, v1 - inner), d(u1 + outer, v0 + inner);
    const KelSurParam e(u0 + inner, v1 + outer), f(u1 - inner, v0 - outer);
    band[0] = KelSurLimits(a, d);
    band[1] = KelSurLimits(f, b);
    band[2] = KelSurLimits(c, b);
    band[3] = KelSurLimits(a, e);
  }
  // How many bands hold the box, and the highest-numbered of them (5 for none).
  int Count(const KelSurLimits& box, int& side) const {
    int n = 0;
    side = 5;
    for (int k = 0; k < 4; ++k)
      if (Contains(band[k], box)) {
        ++n;
        side = k;
      }
    return n;
  }
};

void TraceGap(KelUnicodeString& text, const char* what, double gap, double tolerance) {
  if (gap > tolerance) text.AppendPrintf(" PCurve %s gap = %f\n", what, gap);
}

// The box lines of a p-curve that is not plainly inside its patch.
void TraceBoxTest(KelM2TuvVEdge* vedge, const KelSurLimits& patchBox, const KelSurLimits& box, double tolerance,
                  KelM2TuvPositionType type, int side) {
  KelUnicodeString text(" KelM2TuvTestBBox active [\n");
  const auto param = [&text](const char* format, const KelSurParam& p) {
    KelUnicodeString point;
    point.AppendPrintf("(%.6f,%.6f)", p.GetParamU(), p.GetParamV());
    text.AppendPrintf(format, point.ConvertToChar());
  };
  param(" palo = %s\n", patchBox.GetLow());
  param(" pahi = %s\n", patchBox.GetHigh());
  param(" pclo = %s\n", box.GetLow());
  param(" pchi = %s\n", box.GetHigh());
  text.AppendPrintf(" patch sizes = %f x %f\n", patchBox.GetHighU() - patchBox.GetLowU(),
                    patchBox.GetHighV() - patchBox.GetLowV());
  AddStrPositionType(type, text, " status = ", "");
  AddStrSideLetter(side, text, " side = ", "\n");
  if (type != KelM2TuvPositionError) {
    TraceGap(text, "low  inside  U", box.GetLowU() - patchBox.GetLowU(), tolerance);
    TraceGap(text, "low  outside U", patchBox.GetLowU() - box.GetLowU(), tolerance);
    TraceGap(text, "high inside  U", patchBox.GetHighU() - box.GetHighU(), tolerance);
    TraceGap(text, "high outside U", box.GetHighU() - patchBox.GetHighU(), tolerance);
    TraceGap(text, "low  inside  V", box.GetLowV() - patchBox.GetLowV(), tolerance);
    TraceGap(text, "low  outside V", patchBox.GetLowV() - box.GetLowV(), tolerance);
    TraceGap(text, "high inside  V", patchBox.GetHighV() - box.GetHighV(), tolerance);
    TraceGap(text, "high outside V", box.GetHighV() - patchBox.GetHighV(), tolerance);
  }
  text.Append("KelM2TuvTestBBox active ]\n");
  vedge->OutObjectLevelNoData(text);
}

}  // namespace

// A p-curve that nearly follows a side sits in that side's band: a strip reaching a little
// outside the patch and a little into it. A box that fits no single band is judged from the
// ends of the v-edge.
int KelM2TuvVEdge::GetSideByBBoxTest(const KelM2TuvPatchParam& pp0, const KelM2TuvPatchParam& pp1, KelPCurve* pcurve,
                                     KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvPositionType& type) {
  type = KelM2TuvPositionUndefined;
  KelM2TuvPatch* patch = pp0.GetPatch();
  if (!pcurve || !patch || !face || !vedge) return 5;
  KEL_NULLTRAP(vedge->GetEngine());
  const double t = vedge->GetContext().pointResolutionTuv;
  const double outer = static_cast<double>(KelM2TuvVars::KelM2TuvTolOutFactor) * t;
  const double inner = static_cast<double>(KelM2TuvVars::KelM2TuvTolInsideFactor) * t;

  KelM2TuvPatchParam low, high;
  patch->GetPPMin(low);
  patch->GetPPMax(high);
  const KelSurLimits patchBox(low.GetSurParamRaw(), high.GetSurParamRaw());
  KelSurLimits box;
  pcurve->GetParamBox(box);
  if (Contains(patchBox, box, 1.5 * t)) {
    type = KelM2TuvPositionStandard;
    return 5;
  }
  KEL_NULLTRAP(patch->GetSurface());

  int side = 5;
  if (!patchBox.IsIntersecting(box, outer)) {
    type = KelM2TuvPositionOutside;
  } else {
    const SideBands bands(patchBox.GetLow(), patchBox.GetHigh(), outer, inner);
    const int n = bands.Count(box, side);
    if (n == 1) {
      type = KelM2TuvPositionOnBorder;
    } else if (n == 2) {
      type = KelM2TuvPositionInCorner;
      side = 5;
    } else if (n > 2) {
      type = KelM2TuvPositionError;
      side = 5;
    } else {
      const KelSurLimits innerBox(patchBox.GetLowU() + inner, patchBox.GetHighU() - inner,
                                  patchBox.GetLowV() + inner, patchBox.GetHighV() - inner);
      if (innerBox.IsIntersecting(box)) {
        type = KelM2TuvPositionOverflowIn;
      } else {
        type = KelM2TuvPositionOverflowOut;
        if (!pp0.GetPosition().IsInside() && !pp1.GetPosition().IsInside()) {
          side = KelM2TuvPatchPosition::GetCommonSide(pp0.GetPosition(), pp1.GetPosition());
        } else {
          KelSurLimits ends(pp0.GetSurParamRaw(), pp0.GetSurParamRaw());
          ends.AddInside(pp1.GetSurParamRaw());
          if (bands.Count(ends, side) != 1) side = 5;
        }
      }
    }
  }
  if (GetTraceLevel() > 0) TraceBoxTest(vedge, patchBox, box, t, type, side);
  return side;
}

// A split host edge is shown through the edges it became, which are what the body holds.
void KelM2TuvVEdge::Dump2() {
  if (!KelMathDebug::IsActive()) return;
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  if (_splitEdges && _splitEdges->Size() > 0) {
    for (int i = 1; i <= _splitEdges->Size(); ++i)
      if (KelEdge* split = (*_splitEdges)[i]) collector->Append(split, nullptr);
    return;
  }
  if (!_edge) return;
  KelUnicodeString text("[===============Dump2 de KelM2TuvPCurve==========\n");
  text.Append("-----Topologie associee :\n");
  AddStrTypTag(_edge, text, nullptr, nullptr);  // "KelEdge #<tag>"
  AddStrAddress(_edge, text, " ", "\n");
  text.AppendPrintf("Ori/Geom %d", _edge->GetCurveOrientation());
  AddStrAddress(_edge->GetCurve(), text, " EdgeCurvePtr ", "\n");
  text.Append("-Pointeurs vers les PointOnEdgeCurve extremites :\n");
  AddStrAddress(_crvB ? GetPoec(0) : nullptr, text, "StartPtr ", "\n");
  AddStrAddress(_crvB ? GetPoec(1) : nullptr, text, "EndPtr ", "\n");
  text.Append("\n-----Infos sur l'objet de migration :\n");
  AddStrAddress(this, text, "KelM2TuvVEdge Vptr ", "\n");
  text.Append("==============================================]\n");
  collector->Append(_edge, text.ConvertToChar());
}

namespace {

// The parameter on the p-line nearest to the point; false when no operator can be made.
bool NearestParam(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelMathPoint& where,
                  KelPLine* pline, double& param) {
  KelCartesianPoint* point = factory->CreateCartesianPoint(where);
  KelM2TuvOperatorHold<KelDistanceMinPtCrv> distance(KelCreateDistanceMin(factory, configuration, point, pline));
  if (!distance) {
    factory->Remove(point);
    return false;
  }
  try {
    distance->Run();
  } catch (KelError*) {
    factory->Remove(point);
    throw;
  }
  param = distance->GetParam().GetParam();
  factory->Remove(point);
  return true;
}

// On a side shrunk to a point at the v-edge, the p-line would run along the whole pole; the
// end farther from the old p-curve's box comes halfway towards it, so that the p-line keeps to
// the part of the pole the v-edge stands over.
void ShrinkDegenerateSide(const KelSurLimits& box, int side, KelM2TuvPatchParam& pa, KelM2TuvPatchParam& pb) {
  if (side < 0 || side > 3) return;
  const bool alongU = side == 0 || side == 2;
  const auto coordinate = [alongU](const KelM2TuvPatchParam& pp) {
    return alongU ? pp.GetSurParamRaw().GetParamU() : pp.GetSurParamRaw().GetParamV();
  };
  KelM2TuvPatchParam& lowEnd = coordinate(pa) <= coordinate(pb) ? pa : pb;
  KelM2TuvPatchParam& highEnd = &lowEnd == &pa ? pb : pa;
  const double lowValue = coordinate(lowEnd), highValue = coordinate(highEnd);
  const double lowGap = (alongU ? box.GetLowU() : box.GetLowV()) - lowValue;
  const double highGap = highValue - (alongU ? box.GetHighU() : box.GetHighV());
  KelM2TuvPatchParam& moved = highGap > lowGap ? highEnd : lowEnd;
  const double value = highGap > lowGap ? highValue - 0.5 * highGap : lowValue + 0.5 * lowGap;
  const KelSurParam& at = moved.GetSurParamRaw();
  moved.SetParam(alongU ? value : at.GetParamU(), alongU ? at.GetParamV() : value, 5, 5);
}

}  // namespace

// What one move onto a neighbouring patch works on, phase after phase.
struct KelM2TuvVEdge::PatchMove {
  KelM2TuvPatch* oldPatch = nullptr;
  int oldSide = 0;
  KelM2TuvPatch* newPatch = nullptr;
  int newSide = 0;
  KelM2TuvFace* face = nullptr;
  KelGeoFactory* factory = nullptr;
  bool traced = false;
  double resolution = 0;
  double r2 = 0;  // the resolution squared
  // The v-edge's ends in space, and the new side's ends the p-line runs between.
  const KelMathPoint* start = nullptr;
  const KelMathPoint* end = nullptr;
  KelM2TuvPatchParam pa, pb;
  // The side's two ends are one point and the surface does not stay there along it: the side
  // runs once round a period; the v-edge, closed on that point, runs round all of it.
  bool wholePeriod = false;
  bool roundTheSide = false;
  KelPLine* pline = nullptr;  // the factory's until the edge curve takes it
  KelSoftwareConfiguration* configuration = nullptr;
  double p0 = 0, p1 = 0;  // the p-line's parameters at the v-edge's start and end
  KelEdgeCurve* oldCurve = nullptr;
};

bool KelM2TuvVEdge::MigrOnPatch(KelM2TuvPatch* oldPatch, int oldSide, KelM2TuvPatch* newPatch, int newSide,
                                KelM2TuvFace* face) {
  PatchMove move;
  move.oldPatch = oldPatch;
  move.oldSide = oldSide;
  move.newPatch = newPatch;
  move.newSide = newSide;
  move.face = face;
  KelM2TuvCellMerger* merger = RefuseMoveWithoutMeans(move);
  TraceMoveAsked(move);
  PlaceEndsOnNewSide(move);
  if (!MakeSidePLine(move)) return true;
  if (!LimitPLineAtVEdgeEnds(move)) return true;
  if (IsPLineTooShort(move)) return true;
  KelM2TuvCellManager* manager = GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  KelEdgeCurve* newCurve = MakeEdgeCurveOnNewPatch(move, manager);
  const int orientation = TakeEdgeCurve(move, newCurve);
  if (_edge) MoveHostEdge(merger, manager, newCurve, orientation, move.resolution, face);
  RecordMoveOnPatch(move);
  return false;
}

// The host edge is remade and merged at the end: without a cell merger or a working body to
// make it in, the move is refused before anything changes, never left halfway.
KelM2TuvCellMerger* KelM2TuvVEdge::RefuseMoveWithoutMeans(PatchMove& move) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  move.factory = GetFactory();
  KEL_NULLTRAP(move.factory);
  KEL_NULLTRAP(move.oldPatch);
  KEL_NULLTRAP(move.newPatch);
  KelM2TuvCellMerger* merger = _edge ? GetOrMakeCellMerger() : nullptr;
  if (_edge && !merger) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : no cell merger");
  if (_edge && !KelM2TuvEngineServices::Get().GetWorkingBody(engine))
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : no working body");
  move.traced = GetTraceLevel() > 0;
  return merger;
}

void KelM2TuvVEdge::TraceMoveAsked(const PatchMove& move) {
  if (!move.traced) return;
  KelM2TuvCurveBuilder* builder = Builder();
  KelUnicodeString text("::MigrOnPatch");
  AddStrTypTag(builder->GetEdgeCurve() ? builder->GetEdgeCurve()->GetPCurve(move.oldPatch->GetSurface()) : nullptr,
               text, " ", "");
  AddStrSideLetter(move.oldSide, text, " from ", "");
  AddStrTypTag(move.newPatch->GetSurface(), text, " ", "");
  AddStrSideLetter(move.newSide, text, " to ", "");
  AddStrTopoCheck(text, " ", "\n");
  OutObjectLevelNoData(text);
}

// A side whose two ends are one point in space is a pole only when the surface stays at that
// point along it; a side running once round a period (a torus' side) is a whole circle, and a
// v-edge closed on that point runs round all of it. On a pole the p-line keeps to the part the
// v-edge stands over.
void KelM2TuvVEdge::PlaceEndsOnNewSide(PatchMove& move) {
  KelM2TuvPatchUtility::GetSideEnds(move.newPatch, move.newSide, move.pa, move.pb);
  move.resolution = move.factory->GetResolution();
  move.r2 = move.resolution * move.resolution;
  KelMathPoint a, b;
  move.pa.GetPoint(a);
  move.pb.GetPoint(b);
  KelM2TuvCurveBuilder* builder = Builder();
  move.start = builder->GetStartMPt();
  move.end = builder->GetEndMPt();
  KEL_NULLTRAP(move.start);
  KEL_NULLTRAP(move.end);
  const double r2 = move.r2;
  KelSurface* newSurface = move.newPatch->GetSurface();
  move.wholePeriod = a.SquareDistanceTo(b) < r2 && newSurface &&
                     !newSurface->IsDegenerateBetween(move.pa.GetSurParamRaw(), move.pb.GetSurParamRaw());
  move.roundTheSide = move.wholePeriod && move.start->SquareDistanceTo(*move.end) < r2;
  const bool onPole = !move.wholePeriod && a.SquareDistanceTo(b) < r2 &&
                      (b.SquareDistanceTo(*move.start) < r2 || b.SquareDistanceTo(*move.end) < r2);
  if (!onPole) return;
  const KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(move.face, move.oldPatch);
  KelPCurve* old = record ? record->GetPCurve() : nullptr;
  if (!old) {
    KelUnicodeString text;
    TraceThis(text, nullptr, " : vedge has no KelPCurve on surface ");
    AddStrTypTag(move.oldPatch->GetSurface(), text, nullptr, "\n");
    ErrObjectLevelNoData("%s", text.ConvertToChar());
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : vedge has no KelPCurve on surface");
  }
  KelSurLimits box;
  old->GetParamBox(box);
  ShrinkDegenerateSide(box, move.newSide, move.pa, move.pb);
}

// The host tells no p-line apart from a point of the pole: the move would make a point, which
// is refused as a short p-line is, with nothing changed (false).
bool KelM2TuvVEdge::MakeSidePLine(PatchMove& move) {
  move.pline = move.wholePeriod ? KelM2TuvPatchUtility::CreateSidePLine(move.newPatch, move.newSide)
                                : KelM2TuvPatchUtility::CreatePLineBetween(move.newPatch, move.pa, move.pb, 0);
  if (move.traced) {
    KelUnicodeString text;
    if (move.pline)
      AddStrTypTag(move.pline, text, " creates ", "");
    else
      text.Append(" pole");
    AddStrPatchParamPoint(move.pa, text, " ", "", "(%.6f,%.6f)", 1);
    AddStrPatchParamPoint(move.pb, text, "-", move.pline ? "\n" : " return_SMALL_LINE }\n", "(%.6f,%.6f)", 1);
    OutObjectLevelNoData(text);
  }
  if (!move.pline) {
    KelMathPoint from, to;
    move.pa.GetPoint(from);
    move.pb.GetPoint(to);
    if (from.SquareDistanceTo(to) < move.r2) return false;
    KelGevnull(__FILE__, __LINE__);
  }
  return true;
}

// Start and end of a closed v-edge are one point: the nearest parameters cannot tell the two
// ends of the side apart. The v-edge takes the whole side, in the way its old p-curve runs,
// which a point a quarter of the way along it shows on the new p-line.
bool KelM2TuvVEdge::WholeSideParams(const PatchMove& move, KelSoftwareConfiguration* configuration, double& q0,
                                    double& q1) {
  const KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(move.face, move.oldPatch);
  KelPCurve* old = record ? record->GetPCurve() : nullptr;
  KelM2TuvCurveBuilder* builder = Builder();
  KelEdgeCurve* curve = builder->GetEdgeCurve();
  if (!old || !curve) return false;
  const int sense = curve->GetRelativeOrientation(old) * builder->GetOrientation();
  const KelCrvLimits& oldLimits = old->GetLimits();
  const double quarter = oldLimits.GetLow() + (sense < 0 ? 0.75 : 0.25) * oldLimits.GetLength();
  double q = 0;
  if (!NearestParam(move.factory, configuration, old->EvalPoint(KelCrvParam(quarter)), move.pline, q)) return false;
  const KelCrvLimits& limits = move.pline->GetLimits();
  const bool forward = q < 0.5 * (limits.GetLow() + limits.GetHigh());
  q0 = forward ? limits.GetLow() : limits.GetHigh();
  q1 = forward ? limits.GetHigh() : limits.GetLow();
  return true;
}

// The p-line limited at the parameters nearest to the v-edge's ends. Without both there are no
// limits to give it: the move is skipped (false), the p-line removed.
bool KelM2TuvVEdge::LimitPLineAtVEdgeEnds(PatchMove& move) {
  KelGeoFactory* factory = move.factory;
  KelSoftwareConfiguration* configuration = move.configuration = GetSoftwareConfiguration();
  bool found = false;
  try {
    if (move.roundTheSide)
      found = WholeSideParams(move, configuration, move.p0, move.p1);
    else
      found = NearestParam(factory, configuration, *move.start, move.pline, move.p0) &&
              NearestParam(factory, configuration, *move.end, move.pline, move.p1);
  } catch (KelError*) {
    ErrObjectLevel("::MigrOnPatch : bug KelCreateDistanceMin : Throw\n");
    factory->Remove(move.pline);
    throw;
  }
  if (!found) {
    factory->Remove(move.pline);
    return false;
  }
  KelPLine* pline = move.pline;
  pline->SetLimits(KelCrvLimits(std::min(move.p0, move.p1), std::max(move.p0, move.p1)));
  if (move.traced) {
    KelUnicodeString text("::MigrOnPatch INP/OUT : ");
    AddStrTypTag(GetSideRecordOnPatch(move.face, move.oldPatch)
                     ? GetSideRecordOnPatch(move.face, move.oldPatch)->GetPCurve()
                     : nullptr,
                 text, nullptr, " ");
    AddStrTypTag(pline, text, nullptr, "");
    text.AppendPrintf(" gap %f\n", std::max(move.start->DistanceTo(pline->EvalPoint(KelCrvParam(move.p0))),
                                            move.end->DistanceTo(pline->EvalPoint(KelCrvParam(move.p1)))));
    OutObjectLevelNoData(text);
  }
  return true;
}

// A p-line shorter than the resolution between ends closer than it is no move: it is removed.
bool KelM2TuvVEdge::IsPLineTooShort(PatchMove& move) {
  const KelMathPoint q0 = move.pline->EvalPoint(KelCrvParam(move.p0));
  const KelMathPoint q1 = move.pline->EvalPoint(KelCrvParam(move.p1));
  short flag = 0;
  const bool tooShort = q0.SquareDistanceTo(q1) < move.r2 &&
                        KelM2TuvLengthGeomTool::GetEstimatedLength(move.pline, move.resolution, flag) < move.resolution;
  if (!tooShort) return false;
  if (move.traced) OutObjectLevel(" return_SMALL_LINE }\n");
  move.factory->Remove(move.pline);
  return true;
}

// Round a whole side, the old curve and the p-line are closed on one point: the host's edge
// curve cannot tell from their ends whether they run together, and may pair them head to tail.
// Their senses along the v-edge are known here, so they are given. Elsewhere the edge curve is
// made from the curves alone, and given their senses only when that fails.
KelEdgeCurve* KelM2TuvVEdge::MakeEdgeCurveOnNewPatch(PatchMove& move, KelM2TuvCellManager* manager) {
  KelM2TuvCurveBuilder* builder = Builder();
  KelEdgeCurve* oldCurve = move.oldCurve = builder->GetEdgeCurve();
  KEL_NULLTRAP(oldCurve);
  const int plineSense = move.p0 < move.p1 ? 1 : -1;
  KelEdgeCurve* newCurve =
      move.roundTheSide ? manager->M1_CreateKelEdgeCurve(oldCurve, builder->GetOrientation(), move.pline, plineSense)
                        : manager->M4_CreateKelEdgeCurve(move.factory, move.configuration, oldCurve, move.pline);
  if (newCurve) return newCurve;
  ErrObjectLevel("::MigrOnPatch : error : M4_CreateKelEdgeCurve failed\n");
  ErrObjectLevel("::MigrOnPatch : error : _rattrap_ with M1_CreateKelEdgeCurve\n");
  newCurve = manager->M1_CreateKelEdgeCurve(oldCurve, builder->GetOrientation(), move.pline, plineSense);
  if (!newCurve) {
    if (move.traced) OutObjectLevel(" _rattrap_ with M1_CreateKelEdgeCurve FAILED : Throw }\n");
    move.factory->Remove(move.pline);
    KelGevnull(__FILE__, __LINE__);
  }
  return newCurve;
}

// The v-edge's curve becomes the new edge curve, in the sense the old one ran; answers that
// orientation.
int KelM2TuvVEdge::TakeEdgeCurve(const PatchMove& move, KelEdgeCurve* newCurve) {
  KelM2TuvCurveBuilder* builder = Builder();
  const int oldInNew = newCurve->GetRelativeOrientation(move.oldCurve);
  const int builderOrientation = builder->GetOrientation();
  const int orientation = builderOrientation * oldInNew;
  SetEdgeCurve(move.factory, newCurve, orientation);
  if (move.traced) {
    OutObjectLevel("%s : update _crvB with new_ori_curCEC_in_nexCEC : %d (MOS)%s\n", "::MigrOnPatch", orientation, "");
    OutObjectLevel("%s : new_ori_curCEC_in_nexCEC = old_ori_curCEC_in_nexCEC * crvB_ori = %d * %d\n",
                   "::MigrOnPatch", oldInNew, builderOrientation);
  }
  return orientation;
}

// The face keeps the v-edge's record on the new patch, marked as moved there (MOP).
void KelM2TuvVEdge::RecordMoveOnPatch(PatchMove& move) {
  if (move.oldPatch == move.newPatch) ErrObjectLevel("::MigrOnPatch : warning,OldSurf == NewSurf. \n");
  KelM2TuvPatchSideRecord record;
  FillSideRecord(move.face, move.newPatch, move.pline, &move.newSide, record);
  record.SetMOP(true);
  AddSideRecord(move.face, record);
}

// The new host edge on the new edge curve takes the old one in; the vertices that the merge
// replaced are replaced in the vertex objects and in the faces.
void KelM2TuvVEdge::MoveHostEdge(KelM2TuvCellMerger* merger, KelM2TuvCellManager* manager, KelEdgeCurve* curve,
                                 int orientation, double resolution, KelM2TuvFace* face) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelM2TuvCurveBuilder* builder = Builder();
  KelPointOnEdgeCurve* first = orientation > 0 ? builder->GetStartPoec() : builder->GetEndPoec();
  KelPointOnEdgeCurve* second = orientation > 0 ? builder->GetEndPoec() : builder->GetStartPoec();
  KelBody* body = KelM2TuvEngineServices::Get().GetWorkingBody(GetEngine());
  KelEdge* created = manager->CreateKelEdge(body, curve, nullptr, first, second, "MigrOnPatch");
  KEL_NULLTRAP(created);
  KelEdge* old = _edge;
  KelVertex* oldStart = old->GetVertex(KelEdge::StartSide);
  KelVertex* oldEnd = old->GetVertex(KelEdge::EndSide);
  bool newDeleted = false, oldDeleted = false;
  merger->ComputeMergeWithTolerance(created, old, resolution, orientation < 0 ? 1 : 0, newDeleted, oldDeleted);
  if (oldDeleted) {
    merger->AddDeletedVertex(oldStart);
    merger->AddDeletedVertex(oldEnd);
  }
  KelVertex* nv0 = created->GetVertex(KelEdge::StartSide);
  KelVertex* nv1 = created->GetVertex(KelEdge::EndSide);
  if (_startVertexObject) _startVertexObject->ReplaceVertex(nv0);
  if (_endVertexObject) _endVertexObject->ReplaceVertex(nv1);
  KelVertex* x0 = orientation >= 0 ? nv0 : nv1;
  KelVertex* x1 = orientation >= 0 ? nv1 : nv0;
  const auto replaceIn = [&](KelM2TuvFace* f) {
    if (PeekStartKelVertex() != x0) faces.ReplaceVertex(f, PeekStartKelVertex(), x0);
    if (PeekEndKelVertex() != x1) faces.ReplaceVertex(f, PeekEndKelVertex(), x1);
  };
  bool faceIsOwn = false;
  for (int i = 0; i < GetNbFaces(); ++i) {
    KelM2TuvFace* own = GetMFace(i);
    if (own == face) faceIsOwn = true;
    if (own) replaceIn(own);
  }
  if (KelM2TuvVars::KelM2Tuvidicead > 5 && face && (KelM2TuvVars::KelM2TuvCOVERmos > 443 || !faceIsOwn))
    replaceIn(face);
  if (GetTraceLevel() > 0) {
    KelUnicodeString text;
    if (oldDeleted)
      text.Append(" : KelEdge deleted");
    else
      AddStrTypTag(old, text, " : KelEdge ", "");
    if (newDeleted)
      text.Append(" merged in KelEdge deleted\n");
    else
      AddStrTypTag(created, text, " merged in KelEdge ", "\n");
    OutObjectLevelNoData(text);
  }
  AssignEdge(newDeleted ? nullptr : created);
}
