/*
 * Finds a Z in a chain of p-curves, two places where the path turns back on itself, and repairs it
 * by dropping or trimming the p-curves between. The member ZEQ runs the optional z-operator on the
 * caller's chain, then hands clones to the static ZEQ, which locates the turn-backs, may ask
 * CheckMaxCurvature for a second one inside a p-curve, and removes the middle or tries
 * AutomaticZReparation. The clones replace the chain only if the count of changes is not zero.
 * Positions start at 1; orientation 1 runs with the parameters.
 */
#include "KelM2TuvZEdgeManager.h"

#include <cmath>
#include <cinttypes>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinCrvCrv.h"
#include "KelDistanceMinPtCrv.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelM2Tuvzoper.h"
#include "KelMathConstants.h"
#include "KelMaxCurveCurvature.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTopData.h"
#include "KelTransfoManager.h"
#include "KelXlatorDecodeTool.h"
#include "KelXlatorSaveTuvCollector.h"
#include "XlatorCreateBody.h"

KEL_IMPLEMENT_CLASS(KelM2TuvZEdgeManager, KelM2TuvObject)

namespace {

// The z-operator's levels, decoded once per process from "KelM2Tuvzc" (-1: not yet).
int zTangentLevel = -1;
int zCurvatureLevel = -1;

const char* const SaveTag = "ZInputPCurveError_";

KelPCurve* PCurveAt(const KelListPtrKelPCurve& chain, int position) {
  KelPCurve* pcurve = chain[position];
  KEL_NULLTRAP(pcurve);
  return pcurve;
}

KelSoftwareConfiguration* ConfigurationOf(const KelTopData* topData) {
  return topData ? topData->GetSoftwareConfiguration() : nullptr;
}

// The junction end of a p-curve: its end when it comes first at the junction and the chain
// runs with the parameters, and so on.
KelCrvParam JunctionParam(const KelPCurve* pcurve, int orientation, bool first) {
  // With orientation 1 the p-curve before the junction is read at its end and the one after at its
  // start; any other orientation swaps both.
  const bool atEnd = (orientation == 1) == first;
  return atEnd ? pcurve->GetEndParam() : pcurve->GetStartParam();
}

// In radians, from 0 to pi. The arc tangent of cross and dot product stays accurate near pi, where
// the turn-backs are and where an arc cosine loses digits.
double AngleOf(const KelMathVector& a, const KelMathVector& b) { return std::atan2((a ^ b).Norm(), a * b); }

double LengthOf(const KelPCurve* pcurve) { return KelM2TuvLengthGeomTool::GetCurveLengthForTraces(pcurve); }

void SetLow(KelPCurve* pcurve, const KelCrvParam& low) {
  KEL_NULLTRAP(pcurve);
  pcurve->SetLimits(KelCrvLimits(low, pcurve->GetEndParam()));
}

void SetHigh(KelPCurve* pcurve, const KelCrvParam& high) {
  KEL_NULLTRAP(pcurve);
  pcurve->SetLimits(KelCrvLimits(pcurve->GetStartParam(), high));
}

// Removes positions from..to (inclusive), each at position from.
int RemoveRange(KelListPtrKelPCurve& chain, int from, int to) {
  int removed = 0;
  for (int i = from; i <= to; ++i, ++removed) chain.RemovePosition(from);
  return removed;
}

// The error of a Z that cannot be repaired: the two points and the whole chain as its
// diagnosis' location, thrown with one reference.
[[noreturn]] void ThrowZEdge(KelGeoFactory* factory, KelTopData* topData, const KelListPtrKelPCurve& chain,
                             const KelMathPoint& first, const KelMathPoint& second, const char* text) {
  auto* error = new KelM2TuvInputError(KelM2TuvKeyZEdge405);
  KelUnicodeString parameter;
  parameter.AppendPrintf("(%g,%g,%g) (%g,%g,%g) Distance =%g", first.x, first.y, first.z, second.x, second.y,
                         second.z, first.DistanceTo(second));
  error->SetMessageParameter(parameter.ConvertToChar());
  KelListPtrKelBody points, context;
  if (factory) {
    // The diagnosis is an extra: a body that cannot be made leaves the error as it is.
    KelError* failure = GevTkCompatCtx([&] {
      for (const KelMathPoint* point : {&first, &second}) {
        KelListPtrKelGeometry geometry;
        geometry.Append(factory->CreateCartesianPoint(*point));
        points.Append(XlatorCreateBody(factory, topData, geometry));
      }
      KelListPtrKelGeometry geometry;
      for (int i = 1; i <= chain.Size(); ++i)
        if (chain[i]) geometry.Append(chain[i]);
      context.Append(XlatorCreateBody(factory, topData, geometry));
    });
    if (failure) failure->Flush();
  }
  // Without a factory both lists are empty here, and the error carries only its text parameter.
  error->SetDiagnosisOnBodies(KelM2TuvKeyZEdge400, &points, &context);
  KelM2TuvThrowError(error, text, "KelM2TuvBlockThrowZEdgeWithDiagnosis");
}

void SaveUnrepairable(KelGeoFactory* factory, const KelListPtrKelPCurve& chain, const KelMathPoint& staZPoint,
                      const KelMathPoint& endZPoint, double gap) {
  KelCartesianPoint* points[] = {factory->CreateCartesianPoint(staZPoint), factory->CreateCartesianPoint(endZPoint)};
  {
    // The inner block ends the collector's life before the two temporary points it lists are
    // removed from the factory.
    KelXlatorSaveTuvCollector collector(20);
    for (KelCartesianPoint* point : points) collector.Append(point);
    for (int i = 1; i <= chain.Size(); ++i) collector.Append(chain[i]);
    SaveNGev(SaveTag, &collector);
  }
  for (KelCartesianPoint* point : points) factory->Remove(point);
  KelUnicodeString text;
  text.AppendPrintf("ZinputPCurveError size:\t%g", gap);
  SaveText(SaveTag, text.ConvertToChar());
}

// Skips null entries and p-curves that belong to another container, so only what lives in this
// factory is removed.
void RemoveCopies(KelGeoFactory* factory, const KelListPtrKelPCurve& copies) {
  for (int i = 1; i <= copies.Size(); ++i)
    if (copies[i] && copies[i]->GetContainer() == factory) factory->Remove(copies[i]);
}

}  // namespace

// The trace flag is read once, here: a later change of the trace level does not reach an existing
// manager.
KelM2TuvZEdgeManager::KelM2TuvZEdgeManager(KelM2TuvEngine* engine, KelM2TuvPCurve* pcurve, KelM2TuvEdge* edge)
    : KelM2TuvObject(engine, KelM2TuvTypeZEM),
      _factory(GetFactory()),
      _topData(GetTopData()),
      _detailedTrace(IsZEdgeTraceActive() ? 1 : 0),
      _pcurve(pcurve),
      _edge(edge) {
  if (!_detailedTrace) return;
  KelUnicodeString line;
  TraceThisNoData(line, nullptr, "::create on ");
  TraceData(line);
  line.Append("\n");
  OutStr(line);
}

// The z-operator is owned; the p-curve and the edge are not.
KelM2TuvZEdgeManager::~KelM2TuvZEdgeManager() { delete _zoper; }

void KelM2TuvZEdgeManager::TraceData(KelUnicodeString& text) const {
  if (_pcurve) _pcurve->TraceThis(text, nullptr, nullptr);
  if (_pcurve && _edge) AddStrTraceSeparator(text);
  if (_edge) _edge->TraceThis(text, nullptr, nullptr);
}

int KelM2TuvZEdgeManager::CurrentLevel() const { return _pcurve ? _pcurve->CurrentLevel() : NoLevel; }

bool KelM2TuvZEdgeManager::IsZEdgeTraceActive() { return GetTraceLevel() >= 4; }

int KelM2TuvZEdgeManager::GetZTangentLevel() { return zTangentLevel; }
int KelM2TuvZEdgeManager::GetZCurvatureLevel() { return zCurvatureLevel; }
// The setters take effect on the member ZEQ only before its first call in the process, since it
// keeps the answer of DecodeZConfSwitch from then on.
void KelM2TuvZEdgeManager::SetZTangentLevel(int level) { zTangentLevel = level; }
void KelM2TuvZEdgeManager::SetZCurvatureLevel(int level) { zCurvatureLevel = level; }

bool KelM2TuvZEdgeManager::DecodeZConfSwitch(const char* text) {
  // Both levels are decoded together as long as either is negative. Setting just one of them
  // beforehand is therefore lost: with tangent 2 and curvature still -1, both restart from 0 and
  // the text decides.
  if (zTangentLevel < 0 || zCurvatureLevel < 0) {
    zTangentLevel = 0;
    zCurvatureLevel = 0;
    int level = 0;
    // A missing or overflowing number leaves its level at 0.
    if (KelXlatorDecodeTool::CStrDecodeIntAfterPrefix(text, "t", level)) zTangentLevel = level;
    if (KelXlatorDecodeTool::CStrDecodeIntAfterPrefix(text, "c", level)) zCurvatureLevel = level;
  }
  return zTangentLevel > 0 || zCurvatureLevel > 0;
}

void KelM2TuvZEdgeManager::TraceZEdgeList(int mode, const KelM2TuvObject* owner, const KelListPtrKelPCurve& chain,
                                          const KelUnicodeString& label) {
  TraceZEdgeList(mode, owner, chain, label.ConvertToChar());
}

void KelM2TuvZEdgeManager::TraceZEdgeList(int mode, const KelM2TuvObject* owner, const KelListPtrKelPCurve& chain,
                                          const char* label) {
  // Mode 1 opens a method trace and mode 2 closes it, so the two are meant to come in pairs; mode
  // 0 prints the list alone. Any other mode, or a null owner, prints nothing.
  if (!owner || mode < 0 || mode > 2) return;
  const char* tag = mode == 1 ? " INP" : mode == 2 ? " OUT" : "";
  if (mode == 1) owner->OutMethod1("%s", label ? label : "");
  KelUnicodeString text("\n");
  owner->StrObjectLevel(text, "%s%s [%d]\n", label ? label : "", tag, chain.Size());
  AddStrPCurveListWithGaps(text, chain);
  text.Append("\n");
  KelM2TuvObject::OutStr(text);
  if (mode == 2) owner->OutMethod2("%s", label ? label : "");
}

// Returns 0 with a copy, or -3 with a null copy, whether an argument was null or the cloning
// failed.
int KelM2TuvZEdgeManager::ClonePCurve(KelGeoFactory* factory, KelPCurve* pcurve, KelPCurve*& copy) {
  copy = nullptr;
  if (!factory || !pcurve) return -3;
  // The identity's image is a copy on the same surface: the surface is its own image.
  KelError* failure = GevTkCompatCtx([&] {
    KelTransfoManager manager(KelMathTransformation(), factory, 10);
    manager.Add(pcurve);
    if (pcurve->GetSurface()) manager.SetImage(pcurve->GetSurface(), pcurve->GetSurface());
    manager.Run();
    copy = dynamic_cast<KelPCurve*>(manager.ReadImage(pcurve));
  });
  if (failure) {
    failure->Flush();
    if (copy && copy->GetContainer() == factory) factory->Remove(copy);
    copy = nullptr;
    // Second attempt, with a plain clone manager, made only when the first one raised an error. A
    // first run that ends without error but yields no p-curve is not retried and gives -3.
    failure = GevTkCompatCtx([&] {
      KelCloneManager manager(factory);
      manager.Add(pcurve);
      if (pcurve->GetSurface()) manager.SetImage(pcurve->GetSurface(), pcurve->GetSurface());
      manager.Run();
      copy = dynamic_cast<KelPCurve*>(manager.ReadImage(pcurve));
    });
    if (failure) {
      failure->Flush();
      copy = nullptr;
    }
  }
  return copy ? 0 : -3;
}

// Goes on after a failed clone and returns the last non-zero status. A failed entry is left out of
// the output, so positions match those of the input only when the result is 0.
int KelM2TuvZEdgeManager::ClonePCurveList(KelGeoFactory* factory, const KelListPtrKelPCurve& input,
                                          KelListPtrKelPCurve& output) {
  int result = 0;
  for (int i = 1; i <= input.Size(); ++i) {
    KelPCurve* copy = nullptr;
    const int status = ClonePCurve(factory, input[i], copy);
    if (status) result = status;
    if (copy) output.Append(copy);
  }
  return result;
}

// True when the chain's two outer ends lie within tolPoint of each other. The static ZEQ then
// leaves the turn-backs alone; the count and the Z positions passed in serve the trace only.
bool KelM2TuvZEdgeManager::CheckClosedChain(KelM2TuvPCurve* owner, const KelListPtrKelPCurve& chain, int orientation,
                                            double tolPoint, int staZ, int endZ, int count, int trace) {
  const int n = chain.Size();
  if (n < 1) return false;
  const KelPCurve* first = PCurveAt(chain, 1);
  const KelPCurve* last = PCurveAt(chain, n);
  const KelMathPoint start = first->EvalPoint(orientation == 1 ? first->GetStartParam() : first->GetEndParam());
  const KelMathPoint end = last->EvalPoint(orientation == 1 ? last->GetEndParam() : last->GetStartParam());
  const double length = start.DistanceTo(end);
  if (length > tolPoint) return false;
  if (trace && owner) {
    owner->OutObjectLevel("::ZEQ : tc2 : [SZ %d : EZ %d] : (lgTot <= iTolerance) : (%g <= %g) : return %d\n", staZ,
                          endZ, length, tolPoint, count);
    owner->OutMethod2("::ZEQ");
  }
  return true;
}

// Returns the number of changes made to the chain. The status tells what was found: 0 for no
// turn-back, 1 for a single one, 2 for a pair that was taken up for repair; a closed chain returns
// before 2 is set. The chain is altered in place, which is why the member ZEQ passes clones.
int KelM2TuvZEdgeManager::ZEQ(int trace, KelGeoFactory* factory, KelTopData* topData, KelM2TuvPCurve* owner,
                              KelListPtrKelPCurve& chain, int orientation, double tolPoint, double tolCurve,
                              double tolAngle, int& status, int mode) {
  if (!factory) return 0;
  status = 0;
  const int n = chain.Size();
  int count = 0;
  // A Z needs two junctions, hence three p-curves. Below that, only a lone p-curve shorter than
  // the resolution is dropped, and only if the resolution exceeds tolPoint: with resolution 0.001
  // and tolPoint 0.0005 a length of 0.0004 goes, with tolPoint 0.001 it stays.
  if (n < 3) {
    const double resolution = factory->GetResolution(0);
    if (n == 1 && chain[1] && resolution > tolPoint) {
      short flag = 0;
      if (KelM2TuvLengthGeomTool::GetEstimatedLength(chain[1], resolution, flag) < resolution) {
        if (trace && owner) owner->OutObjectLevel("::ZEQ : tc0 : suppression de PC [ipc]=[%d]\n", 1);
        chain.RemovePosition(1);
        count = 1;
      }
    }
    if (trace) TraceZEdgeList(2, owner, chain, "::ZEQ");
    return count;
  }

  int staZ = 0, endZ = 0;
  KelMathPoint staZPoint, endZPoint;
  for (int i = 1; i < n; ++i) {
    const KelPCurve* pc1 = PCurveAt(chain, i);
    const KelPCurve* pc2 = PCurveAt(chain, i + 1);
    KelMathPoint p1, p2;
    KelMathVector t1, t2;
    pc1->Eval(JunctionParam(pc1, orientation, true), &p1, &t1);
    pc2->Eval(JunctionParam(pc2, orientation, false), &p2, &t2);
    // Both tangents follow the parameters, so a chain run backwards flips both and the sign of
    // their product still tells a turn-back. A null tangent has no direction and rules the
    // junction out.
    if (t1.Norm() <= 0 || t2.Norm() <= 0 || t1 * t2 >= 0) continue;
    const double angle = AngleOf(t1, t2);
    if (trace && owner)
      owner->OutObjectLevel("::ZEQ : tc0 : ipc %d : dotV1V2 < 0. : %g : LocalAngle (deg) %g\n", i, t1 * t2,
                            angle * 180.0 / M_PI);
    // A turn-back next to a p-curve no longer than tolCurve does not count.
    if (LengthOf(pc1) <= tolCurve || LengthOf(pc2) <= tolCurve) continue;
    // With tolAngle 0.1 the bound is about 3.04: an angle of 3.10 is a turn-back, one of 3.00 is a
    // mere sharp corner.
    if (!(angle > M_PI - tolAngle && angle < M_PI + tolAngle)) continue;
    // The first turn-back keeps the position before its junction, the second the position after,
    // so the middle of the Z is staZ + 1 to endZ - 1. Turn-backs at junctions 2-3 and 4-5 give
    // staZ 2, endZ 5 and the middle 3 to 4. Later ones are ignored.
    if (!staZ) {
      staZ = i;
      staZPoint = p1;
    } else if (!endZ) {
      endZ = i + 1;
      endZPoint = p2;
    }
  }
  if (!staZ) return 0;

  if (!endZ) {
    if (trace && owner) owner->OutObjectLevel("::ZEQ : tc1 : one turn-back at [SZ %d]\n", staZ);
    status = 1;
    // Only mode 2 looks for the missing turn-back inside a p-curve; other modes report status 1
    // and leave the chain as it is.
    if (mode != 2) return count;
    count = CheckMaxCurvature(trace, factory, topData, owner, staZ, staZPoint, chain, orientation, tolPoint,
                              tolCurve, tolAngle, endZ, endZPoint);
    // No reversal was found inside a p-curve, so the status stays 1.
    if (!endZ) return count;
  }
  if (CheckClosedChain(owner, chain, orientation, tolPoint, staZ, endZ, count, trace)) return count;

  // Set before the repair is tried, so a caller that gets the chain back unrepaired still learns
  // that it holds a Z.
  status = 2;
  const double gap = staZPoint.DistanceTo(endZPoint);
  if (gap <= tolPoint) {
    if (trace && owner) owner->OutObjectLevel("::ZEQ : tc3 : [SZ %d : EZ %d] : ZGap %g\n", staZ, endZ, gap);
    // The turn-back points coincide within tolPoint, so the neighbours meet once the middle is
    // gone: staZ 2 and endZ 5 remove positions 3 and 4 and add 2 to the count.
    count += RemoveRange(chain, staZ + 1, endZ - 1);
  } else {
    if (trace && owner) owner->OutObjectLevel("::ZEQ : tc5 : [SZ %d : EZ %d] : ZGap %g\n", staZ, endZ, gap);
    int repaired = 0;
    count += AutomaticZReparation(trace, factory, topData, owner, chain, orientation, staZ, endZ, staZPoint,
                                  endZPoint, tolCurve, repaired);
    if (repaired) return count;
    if (KelM2TuvVars::MMM_CHECK_GEOMETRY != 0) SaveUnrepairable(factory, chain, staZPoint, endZPoint, gap);
    // Without an owner, or when the engine is on IsOnSpecMPC, the Z is left in place and no error
    // is raised; otherwise the failed repair ends in a throw.
    if (!owner) return count;
    KelM2TuvEngine* engine = owner->GetEngine();
    if (engine && KelM2TuvEngineServices::Get().IsOnSpecMPC(engine)) return count;
    if (trace) {
      owner->OutObjectLevel("::ZEQ : tc7 : throwon2ormorethan2ZEdge %d\n", 1);
      owner->OutObjectLevel("::ZEQ : tc7 : throwon2ormorethan2ZEdge %d : KelM2TuvBlockThrowZEdgeWithDiagnosis\n", 1);
    }
    ThrowZEdge(factory, topData, chain, staZPoint, endZPoint, "KelM2TuvZEdgeManager::ZEQ");
  }
  if (trace) TraceZEdgeList(2, owner, chain, "::ZEQ");
  return count;
}

// Looks for the second turn-back as a reversal inside the p-curve of highest curvature, and splits
// that p-curve there. On return staZ and endZ name the p-curves around the middle in the altered
// chain; endZ is left untouched when nothing was split. The three tolerances are not used: the
// factory's resolution is the only measure.
int KelM2TuvZEdgeManager::CheckMaxCurvature(int trace, KelGeoFactory* factory, KelTopData* topData,
                                            KelM2TuvPCurve* owner, int& staZ, KelMathPoint& staZPoint,
                                            KelListPtrKelPCurve& chain, int orientation, double, double, double,
                                            int& endZ, KelMathPoint& endZPoint) {
  KEL_NULLTRAP(factory);
  int k = 0;
  double best = 0;
  KelCrvParam at;
  for (int i = 1; i <= chain.Size(); ++i) {
    KelPCurve* pcurve = PCurveAt(chain, i);
    KelM2TuvOperatorHold<KelMaxCurveCurvature> op(
        KelCreateMaxCurveCurvature(factory, ConfigurationOf(topData), pcurve, pcurve->GetLimits(), 0));
    if (!op) continue;
    KelError* failure = GevTkCompatCtx([&] { op->Run(); });
    // The test on k lets the first result in even with a curvature of 0; after that only a
    // strictly higher one wins, so the earliest of equals is kept. A p-curve whose computation
    // fails is passed over.
    if (!failure && (k == 0 || op->GetMaxCurvature() > best)) {
      k = i;
      best = op->GetMaxCurvature();
      at = op->GetParam();
    }
    if (failure) failure->Flush();
  }
  // Without any candidate nothing can be split.
  if (!k) return 0;

  KelPCurve* pcurve = PCurveAt(chain, k);
  const KelCrvLimits limits = pcurve->GetLimits();
  if (trace && owner) {
    KelUnicodeString line;
    owner->StrObjectLevel(line, "::CheckMaxCurvature : MaxCurvature trouvee sur ");
    AddStrPCurveOnFace(line, pcurve, owner);
    line.AppendPrintf(" : param %g\n", at.GetParam());
    OutStr(line);
  }
  const double r = factory->GetResolution(0);
  // One resolution to each side of the peak, unless that would reach the limit. For limits 0 to 1,
  // a peak at 0.9995 and r 0.001, above stays 0.9995 and below is 0.9985.
  const KelCrvParam above(at.GetParam() + r < limits.GetHigh() ? at.GetParam() + r : at.GetParam());
  const KelCrvParam below(at.GetParam() - r > limits.GetLow() ? at.GetParam() - r : at.GetParam());
  KelMathPoint pPlus, pMinus;
  KelMathVector tPlus, tMinus;
  pcurve->Eval(above, &pPlus, &tPlus);
  pcurve->Eval(below, &pMinus, &tMinus);
  // A tight but smooth bend has tangents that still agree across the peak: it is no reversal, and
  // nothing has been altered yet.
  if (tPlus.Norm() <= 0 || tMinus.Norm() <= 0 || tPlus * tMinus >= 0) return 0;

  KelPCurve* copy = nullptr;
  // Cloned before the limits change, so that both halves can be cut from the full p-curve.
  ClonePCurve(factory, pcurve, copy);
  if (!copy) {
    if (trace && owner) owner->ErrObjectLevel("::CheckMaxCurvature : error : Throw\n");
    ThrowZEdge(factory, topData, chain, staZPoint, pMinus, "KelM2TuvZEdgeManager::CheckMaxCurvature");
  }
  const KelCrvLimits lower(limits.GetStartParam(), below);
  const KelCrvLimits upper(above, limits.GetEndParam());
  // The original keeps the half that comes first along the chain and the copy takes the other, so
  // the copy always belongs right after it.
  pcurve->SetLimits(orientation == 1 ? lower : upper);
  copy->SetLimits(orientation == 1 ? upper : lower);
  const double ownLength = LengthOf(pcurve);
  const double copyLength = LengthOf(copy);

  // The p-curve at staZ lies before the junction, so k equal to staZ counts as a reversal that
  // comes first.
  const bool reversalIsSecond = k > staZ;
  if (reversalIsSecond) {
    endZ = k;
    endZPoint = pMinus;
  } else {
    endZ = staZ + 1;
    // The known turn-back becomes the second one; its point must be handed over before staZPoint
    // is overwritten below.
    endZPoint = staZPoint;
    staZ = k;
    staZPoint = pMinus;
  }
  int count = 0;
  int insertAt = k + 1;
  // A first half shorter than the resolution is dropped, and the copy then takes its place at k.
  // With staZ 2 and k 4, endZ falls to 3 here and returns to 4 when the copy goes in.
  if (ownLength < r) {
    if (trace && owner) owner->OutObjectLevel("::CheckMaxCurvature : suppression de PC [TargetedPos]=[%d]\n", k);
    chain.RemovePosition(k);
    if (staZ >= k) --staZ;
    if (endZ >= k) --endZ;
    insertAt = k;
    count = 1;
  }
  // With staZ 3 and k 1, staZ is now 1 and endZ 4; the copy inserted at 2 pushes endZ to 5, and
  // the middle is 2 to 4.
  if (copyLength >= r) {
    if (trace && owner)
      owner->OutObjectLevel("::CheckMaxCurvature : insertion de pcrv2 a [TargetedPos+1]=[%d]\n", insertAt);
    chain.InsertAt(insertAt, copy);
    // A reversal after the junction turn-back ends the Z on the copy, which starts there.
    // Otherwise both turn-backs keep naming their p-curves: a position at or after the
    // insertion moves up by one, as the removal moves them down.
    if (reversalIsSecond) {
      endZ = insertAt;
    } else {
      if (staZ >= insertAt) ++staZ;
      if (endZ >= insertAt) ++endZ;
    }
    ++count;
  } else {
    // A second half too short to insert is in no list, so it must be removed from the factory
    // here.
    factory->Remove(copy);
  }
  // Guards the shifted positions, since the caller removes and trims by them.
  const bool inconsistent = endZ < staZ || endZ > chain.Size();
  if (trace && owner) owner->OutObjectLevel("::CheckMaxCurvature : PbZEdge %d\n", inconsistent ? 1 : 0);
  if (!inconsistent) return count;
  if (trace && owner) {
    owner->ErrObjectLevel("::CheckMaxCurvature : error : Throw\n");
    TraceZEdgeList(2, owner, chain, "::CheckMaxCurvature");
  }
  ThrowZEdge(factory, topData, chain, staZPoint, pMinus, "KelM2TuvZEdgeManager::CheckMaxCurvature");
}

// Measures how far each turn-back point lies from the part of the chain beyond the other
// turn-back: the first point against endZ to the last position, the second against 1 to staZ. Gap,
// position and parameter stay as given when a search yields nothing, so a position of 0 means no
// result.
void KelM2TuvZEdgeManager::AutomaticZReparation_FindGap(int trace, KelGeoFactory* factory, KelTopData* topData,
                                                        KelM2TuvPCurve* owner, KelListPtrKelPCurve& chain, int staZ,
                                                        int endZ, const KelMathPoint& staZPoint,
                                                        const KelMathPoint& endZPoint, double& startGap,
                                                        int& startPosition, KelCrvParam& startParam, double& endGap,
                                                        int& endPosition, KelCrvParam& endParam) {
  KelCartesianPoint* staZHost = factory->CreateCartesianPoint(staZPoint);
  KelCartesianPoint* endZHost = factory->CreateCartesianPoint(endZPoint);
  // The nearest p-curve of positions from..to to the point, with a running minimum.
  auto search = [&](KelPoint* point, int from, int to, double& gap, int& position, KelCrvParam& param, int rank) {
    bool found = false;
    for (int i = from; i <= to; ++i) {
      KelM2TuvOperatorHold<KelDistanceMinPtCrv> op(KelCreateDistanceMin(factory, ConfigurationOf(topData), point, chain[i]));
      if (!op) continue;
      KelError* failure = GevTkCompatCtx([&] { op->Run(); });
      if (failure) {
        if (trace && owner) {
          owner->ErrObjectLevel(
              "::AutomaticZReparation_FindGap : error : bug KelCreateDistanceMin : %d : Throw\n", rank);
          TraceZEdgeList(2, owner, chain, "::AutomaticZReparation_FindGap");
        }
        KelThrow(failure, __FILE__, __LINE__);
      }
      // The first result replaces the caller's starting gap whatever its size; later ones must be
      // strictly nearer.
      if (!found || op->GetDistance() < gap) {
        found = true;
        gap = op->GetDistance();
        position = i;
        param = op->GetParam();
      }
    }
  };
  // Failures are caught so that the two temporary points leave the factory before the error is
  // passed on.
  KelError* failure = GevTkCompatCtx([&] {
    search(staZHost, endZ, chain.Size(), startGap, startPosition, startParam, 1);
    search(endZHost, 1, staZ, endGap, endPosition, endParam, 2);
  });
  factory->Remove(staZHost);
  factory->Remove(endZHost);
  if (failure) KelThrow(failure, __FILE__, __LINE__);
}

// Tries the shorter of two bridges, from a turn-back point onto the far part of the chain, and
// failing that the nearest approach of the p-curves at staZ and endZ. Each must be within
// tolCurve. Returns 1 for a repair, however many p-curves it removed, and 0 with the chain
// unchanged.
int KelM2TuvZEdgeManager::AutomaticZReparation(int trace, KelGeoFactory* factory, KelTopData* topData,
                                               KelM2TuvPCurve* owner, KelListPtrKelPCurve& chain, int, int staZ,
                                               int endZ, const KelMathPoint& staZPoint,
                                               const KelMathPoint& endZPoint, double tolCurve, int& repaired) {
  repaired = 0;
  double startGap = 1000.0 * tolCurve, endGap = 1000.0 * tolCurve;
  int startPosition = 0, endPosition = 0;
  KelCrvParam startParam, endParam;
  AutomaticZReparation_FindGap(trace, factory, topData, owner, chain, staZ, endZ, staZPoint, endZPoint, startGap,
                               startPosition, startParam, endGap, endPosition, endParam);
  // With tolCurve 0.1, gaps of 0.05 and 0.08 take this branch, 0.08 and 0.05 the next, 0.2 and 0.3
  // neither. Equal gaps come here. The position is tested as well, because it indexes the chain.
  if (startPosition && startGap <= endGap && startGap <= tolCurve) {
    // From the first turn-back straight onto the part after the Z where that point lies.
    SetLow(chain[startPosition], startParam);
    RemoveRange(chain, staZ + 1, startPosition - 1);
  } else if (endPosition && endGap <= startGap && endGap <= tolCurve) {
    SetHigh(chain[endPosition], endParam);
    RemoveRange(chain, endPosition + 1, endZ - 1);
  } else {
    KelM2TuvOperatorHold<KelDistanceMinCrvCrv> op(
        KelCreateDistanceMin(factory, nullptr, PCurveAt(chain, staZ), PCurveAt(chain, endZ)));
    if (!op) return 0;
    KelError* failure = GevTkCompatCtx([&] { op->Run(); });
    if (failure) {
      if (trace && owner) {
        owner->ErrObjectLevel("::AutomaticZReparation : error : bug KelCreateDistanceMin : %d : Throw\n", 3);
        TraceZEdgeList(2, owner, chain, "::AutomaticZReparation");
      }
      KelThrow(failure, __FILE__, __LINE__);
    }
    const double distance = op->GetDistance();
    const KelCrvParam onStaZ = op->GetParamOnCurve1(), onEndZ = op->GetParamOnCurve2();
    // Checked before any trimming, so a refused repair leaves both p-curves as they were.
    if (distance > tolCurve) return 0;
    SetHigh(chain[staZ], onStaZ);
    // Trimmed before the removal below, which moves the p-curve at endZ to another position.
    SetLow(chain[endZ], onEndZ);
    RemoveRange(chain, staZ + 1, endZ - 1);
  }
  repaired = 1;
  return 1;
}

// Works on clones, so an error or a run without changes leaves the p-curves of the chain as they
// were after the z-operator. A return of 0 may still come with a status of 1 or 2.
int KelM2TuvZEdgeManager::ZEQ(KelListPtrKelPCurve& chain, int orientation, double tolPoint, double tolCurve,
                              double tolAngle, int& status, int mode) {
  const bool traced = _detailedTrace && _pcurve;
  if (traced) TraceZEdgeList(1, this, chain, "::ZEQ");
  // Decided once per process.
  static const bool withZoper = DecodeZConfSwitch(KelM2TuvVars::KelM2Tuvzc);
  if (withZoper) {
    // One operator is kept at a time: the last one lives until the next call or the destructor.
    delete _zoper;
    _zoper = new KelM2Tuvzoper(this, tolPoint, tolCurve, tolAngle);
    // It receives the caller's own chain before the clones are made, so the clones start from
    // whatever it leaves.
    const int byCurvature = _zoper->ProcessFctLzLarg(&chain, orientation, KelM2Tuvzoper::Curvature);
    const int byTangent = _zoper->ProcessFctLzLarg(&chain, orientation, KelM2Tuvzoper::Tangent);
    if (_detailedTrace && (byCurvature || byTangent)) {
      const KelM2TuvFace* face = _pcurve ? _pcurve->GetM2TuvFace() : nullptr;
      OutStr("\nzconf face k%" PRIu64 " a isoler\n\n", face ? static_cast<uint64_t>(KelM2TuvFaceServices::Get().AsObject(face)->GetId()) : uint64_t{0});
    }
  }
  KelListPtrKelPCurve work;
  ClonePCurveList(_factory, chain, work);
  // Remembers every clone, since the repair takes p-curves out of the work list and they could not
  // be found there for removal.
  const KelListPtrKelPCurve made = work;
  int count = 0;
  KelError* failure = GevTkCompatCtx([&] {
    count = ZEQ(_detailedTrace, _factory, _topData, _pcurve, work, orientation, tolPoint, tolCurve, tolAngle,
                status, mode);
  });
  if (failure || count == 0) {
    // The copies serve nobody: the chain keeps its own p-curves. The repair may have left
    // copies of its own (the split of a p-curve): they went into the work list.
    KelListPtrKelPCurve copies = made;
    copies.Append(work);
    // Most clones stand in both lists, and none may be removed from the factory twice.
    copies.RemoveDuplicates();
    RemoveCopies(_factory, copies);
    if (failure) KelThrow(failure, __FILE__, __LINE__);
    return 0;
  }
  // The repaired clones take over. The former p-curves only leave the list; they are not removed
  // from the factory here.
  chain.RemoveAll();
  chain.Append(work);
  return count;
}
