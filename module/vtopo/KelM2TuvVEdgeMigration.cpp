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

bool KelM2TuvVEdge::MigrOnPatch(KelM2TuvPatch* oldPatch, int oldSide, KelM2TuvPatch* newPatch, int newSide,
                                KelM2TuvFace* face) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(oldPatch);
  KEL_NULLTRAP(newPatch);
  KelM2TuvCurveBuilder* builder = Builder();
  // The host edge is remade and merged at the end: without a cell merger or a working body to
  // make it in, the move is refused before anything changes, never left halfway.
  KelM2TuvCellMerger* merger = _edge ? GetOrMakeCellMerger() : nullptr;
  if (_edge && !merger) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : no cell merger");
  if (_edge && !KelM2TuvEngineServices::Get().GetWorkingBody(engine))
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : no working body");
  const bool traced = GetTraceLevel() > 0;
  if (traced) {
    KelUnicodeString text("::MigrOnPatch");
    AddStrTypTag(builder->GetEdgeCurve() ? builder->GetEdgeCurve()->GetPCurve(oldPatch->GetSurface()) : nullptr,
                 text, " ", "");
    AddStrSideLetter(oldSide, text, " from ", "");
    AddStrTypTag(newPatch->GetSurface(), text, " ", "");
    AddStrSideLetter(newSide, text, " to ", "");
    AddStrTopoCheck(text, " ", "\n");
    OutObjectLevelNoData(text);
  }

  KelM2TuvPatchParam pa, pb;
  KelM2TuvPatchUtility::GetSideEnds(newPatch, newSide, pa, pb);
  const double resolution = factory->GetResolution();
  const double r2 = resolution * resolution;
  KelMathPoint a, b;
  pa.GetPoint(a);
  pb.GetPoint(b);
  const KelMathPoint* start = builder->GetStartMPt();
  const KelMathPoint* end = builder->GetEndMPt();
  KEL_NULLTRAP(start);
  KEL_NULLTRAP(end);
  // A side whose two ends are one point in space is a pole only when the surface stays at that
  // point along it; a side running once round a period (a torus' side) is a whole circle, and a
  // v-edge closed on that point runs round all of it.
  KelSurface* newSurface = newPatch->GetSurface();
  const bool wholePeriod = a.SquareDistanceTo(b) < r2 && newSurface &&
                           !newSurface->IsDegenerateBetween(pa.GetSurParamRaw(), pb.GetSurParamRaw());
  const bool roundTheSide = wholePeriod && start->SquareDistanceTo(*end) < r2;
  if (!wholePeriod && a.SquareDistanceTo(b) < r2 &&
      (b.SquareDistanceTo(*start) < r2 || b.SquareDistanceTo(*end) < r2)) {
    const KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(face, oldPatch);
    KelPCurve* old = record ? record->GetPCurve() : nullptr;
    if (!old) {
      KelUnicodeString text;
      TraceThis(text, nullptr, " : vedge has no KelPCurve on surface ");
      AddStrTypTag(oldPatch->GetSurface(), text, nullptr, "\n");
      ErrObjectLevelNoData("%s", text.ConvertToChar());
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::MigrOnPatch : vedge has no KelPCurve on surface");
    }
    KelSurLimits box;
    old->GetParamBox(box);
    ShrinkDegenerateSide(box, newSide, pa, pb);
  }

  KelPLine* pline = wholePeriod ? KelM2TuvPatchUtility::CreateSidePLine(newPatch, newSide)
                                 : KelM2TuvPatchUtility::CreatePLineBetween(newPatch, pa, pb, 0);
  if (traced) {
    KelUnicodeString text;
    if (pline)
      AddStrTypTag(pline, text, " creates ", "");
    else
      text.Append(" pole");
    AddStrPatchParamPoint(pa, text, " ", "", "(%.6f,%.6f)", 1);
    AddStrPatchParamPoint(pb, text, "-", pline ? "\n" : " return_SMALL_LINE }\n", "(%.6f,%.6f)", 1);
    OutObjectLevelNoData(text);
  }
  // The host tells no p-line apart from a point of the pole: the move would make a point, which
  // is refused as a short p-line is, with nothing changed.
  if (!pline) {
    KelMathPoint from, to;
    pa.GetPoint(from);
    pb.GetPoint(to);
    if (from.SquareDistanceTo(to) < r2) return true;
    KelGevnull(__FILE__, __LINE__);
  }

  KelSoftwareConfiguration* configuration = GetSoftwareConfiguration();
  // Start and end of a closed v-edge are one point: the nearest parameters cannot tell the two
  // ends of the side apart. The v-edge takes the whole side, in the way its old p-curve runs,
  // which a point a quarter of the way along it shows on the new p-line.
  const auto WholeSideParams = [&](KelGeoFactory* f, KelSoftwareConfiguration* c, KelPLine* line, double& q0,
                                   double& q1) {
    const KelM2TuvPatchSideRecord* record = GetSideRecordOnPatch(face, oldPatch);
    KelPCurve* old = record ? record->GetPCurve() : nullptr;
    KelEdgeCurve* curve = builder->GetEdgeCurve();
    if (!old || !curve) return false;
    const int sense = curve->GetRelativeOrientation(old) * builder->GetOrientation();
    const KelCrvLimits& oldLimits = old->GetLimits();
    const double quarter = oldLimits.GetLow() + (sense < 0 ? 0.75 : 0.25) * oldLimits.GetLength();
    double q = 0;
    if (!NearestParam(f, c, old->EvalPoint(KelCrvParam(quarter)), line, q)) return false;
    const KelCrvLimits& limits = line->GetLimits();
    const bool forward = q < 0.5 * (limits.GetLow() + limits.GetHigh());
    q0 = forward ? limits.GetLow() : limits.GetHigh();
    q1 = forward ? limits.GetHigh() : limits.GetLow();
    return true;
  };
  double p0 = 0, p1 = 0;
  bool found = false;
  try {
    if (roundTheSide)
      found = WholeSideParams(factory, configuration, pline, p0, p1);
    else
      found = NearestParam(factory, configuration, *start, pline, p0) &&
              NearestParam(factory, configuration, *end, pline, p1);
  } catch (KelError*) {
    ErrObjectLevel("::MigrOnPatch : bug KelCreateDistanceMin : Throw\n");
    factory->Remove(pline);
    throw;
  }
  // Without both parameters there are no limits to give the p-line: the move is skipped.
  if (!found) {
    factory->Remove(pline);
    return true;
  }
  pline->SetLimits(KelCrvLimits(std::min(p0, p1), std::max(p0, p1)));
  if (traced) {
    KelUnicodeString text("::MigrOnPatch INP/OUT : ");
    AddStrTypTag(GetSideRecordOnPatch(face, oldPatch) ? GetSideRecordOnPatch(face, oldPatch)->GetPCurve() : nullptr,
                 text, nullptr, " ");
    AddStrTypTag(pline, text, nullptr, "");
    text.AppendPrintf(" gap %f\n", std::max(start->DistanceTo(pline->EvalPoint(KelCrvParam(p0))),
                                            end->DistanceTo(pline->EvalPoint(KelCrvParam(p1)))));
    OutObjectLevelNoData(text);
  }

  const KelMathPoint q0 = pline->EvalPoint(KelCrvParam(p0));
  const KelMathPoint q1 = pline->EvalPoint(KelCrvParam(p1));
  short flag = 0;
  if (q0.SquareDistanceTo(q1) < r2 && KelM2TuvLengthGeomTool::GetEstimatedLength(pline, resolution, flag) < resolution) {
    if (traced) OutObjectLevel(" return_SMALL_LINE }\n");
    factory->Remove(pline);
    return true;
  }

  KelM2TuvCellManager* manager = GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  KelEdgeCurve* oldCurve = builder->GetEdgeCurve();
  KEL_NULLTRAP(oldCurve);
  // Round a whole side, the old curve and the p-line are closed on one point: the host's edge
  // curve cannot tell from their ends whether they run together, and may pair them head to tail.
  // Their senses along the v-edge are known here, so they are given.
  KelEdgeCurve* newCurve =
      roundTheSide ? manager->M1_CreateKelEdgeCurve(oldCurve, builder->GetOrientation(), pline, p0 < p1 ? 1 : -1)
                   : manager->M4_CreateKelEdgeCurve(factory, configuration, oldCurve, pline);
  if (!newCurve) {
    ErrObjectLevel("::MigrOnPatch : error : M4_CreateKelEdgeCurve failed\n");
    ErrObjectLevel("::MigrOnPatch : error : _rattrap_ with M1_CreateKelEdgeCurve\n");
    newCurve = manager->M1_CreateKelEdgeCurve(oldCurve, builder->GetOrientation(), pline, p0 < p1 ? 1 : -1);
    if (!newCurve) {
      if (traced) OutObjectLevel(" _rattrap_ with M1_CreateKelEdgeCurve FAILED : Throw }\n");
      factory->Remove(pline);
      KelGevnull(__FILE__, __LINE__);
    }
  }

  const int oldInNew = newCurve->GetRelativeOrientation(oldCurve);
  const int builderOrientation = builder->GetOrientation();
  const int orientation = builderOrientation * oldInNew;
  SetEdgeCurve(factory, newCurve, orientation);
  if (traced) {
    OutObjectLevel("%s : update _crvB with new_ori_curCEC_in_nexCEC : %d (MOS)%s\n", "::MigrOnPatch", orientation, "");
    OutObjectLevel("%s : new_ori_curCEC_in_nexCEC = old_ori_curCEC_in_nexCEC * crvB_ori = %d * %d\n",
                   "::MigrOnPatch", oldInNew, builderOrientation);
  }

  if (_edge) MoveHostEdge(merger, manager, newCurve, orientation, resolution, face);

  if (oldPatch == newPatch) ErrObjectLevel("::MigrOnPatch : warning,OldSurf == NewSurf. \n");

  KelM2TuvPatchSideRecord record;
  FillSideRecord(face, newPatch, pline, &newSide, record);
  record.SetMOP(true);
  AddSideRecord(face, record);
  return false;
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
