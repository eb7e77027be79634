// The CMC/CIC choice of the cell manager: the edge curve of two p-curves, and its replacement
// by an intersection curve of their surfaces.
#include "KelM2TuvCellManagerCIC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "KelEdgeCurve.h"
#include "KelEdgeCurveComputation.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelIntersectionSurSurWithInits.h"
#include "KelM2TuvCMCCICStatistics.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCpuTimer.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathDebug.h"
#include "KelMathVector2D.h"
#include "KelPCurve.h"
#include "KelRef.h"
#include "KelSurface.h"
#include "KelTolerance.h"
#include "KelCartesianPoint.h"
#include "KelM2TuvMigrObject.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Half a degree: faces that meet flatter than this along an edge are not intersected.
constexpr double SharpAngle = 0.0087266463;

// The state is read at the first call and kept for the rest of the process, so switching the debug
// mode later has no effect on the choice.
bool IsDebugMode() {
  static const bool active = KelMathDebug::IsActive();
  return active;
}

bool IsCMC(const KelGeometry* curve) { return curve && curve->IsATypeOf(KelMergedCurveTypeCode); }
bool IsCIC(const KelGeometry* curve) { return curve && curve->IsATypeOf(KelIntersectionCurveTypeCode); }
bool IsPCurve(const KelGeometry* curve) { return curve && curve->IsATypeOf(KelPCurveTypeCode); }

// The host has one canonical p-curve kind, the p-line; the second kind the choice allows for
// does not exist in it.
bool IsSecondCanonicalKind(const KelCurve*) { return false; }
// A null curve is not canonical, so the result of a surface lookup that found no p-curve can be
// passed straight in.
bool IsSimpleCanonical(const KelCurve* curve) {
  return curve && (curve->IsATypeOf(KelPLineTypeCode) || IsSecondCanonicalKind(curve));
}

// Phase 1 of the transfer's timer runs for the whole choice.
class CreationPhase {
 public:
  // The start and the stop sit in constructor and destructor, so the phase ends on each early
  // return and when an exception leaves the choice. The current timer is looked up at both ends,
  // and nothing is done when there is none.
  CreationPhase() {
    if (KelM2TuvCpuTimer* timer = KelM2TuvCpuTimer::GetCurrentTimer()) timer->Start(1);
  }
  ~CreationPhase() {
    if (KelM2TuvCpuTimer* timer = KelM2TuvCpuTimer::GetCurrentTimer()) timer->Stop(1);
  }
  CreationPhase(const CreationPhase&) = delete;
  CreationPhase& operator=(const CreationPhase&) = delete;
};

// Takes the losing curve out of its factory; it is not read afterwards.
void RemoveFromFactory(KelEdgeCurve* curve) {
  // A curve without container is left as it is, there being no factory to take it from.
  if (KelGeoFactory* factory = curve->GetContainer()) factory->Remove(curve);
}

// A null object is allowed and gets key 0, so names and titles can be built when no current object
// or edge is set.
void AddStrObjectKey(const KelM2TuvMigrObject* object, KelUnicodeString& text) {
  text.Append(KelM2TuvObject::TraceNameChar(object));
  AddStrKey(object ? object->GetId() : 0, text, nullptr, nullptr);
}

}  // namespace

const char* GetStrExtremitiesResult(int result) {
  switch (result) {
    case M_EVAL_EXTREMITIES_OK_CONFUSED: return "M_EVAL_EXTREMITIES_OK_CONFUSED";
    case M_EVAL_EXTREMITIES_KO_INVERTED: return "M_EVAL_EXTREMITIES_KO_INVERTED";
    case M_EVAL_EXTREMITIES_KO_UNREACHED: return "M_EVAL_EXTREMITIES_KO_UNREACHED";
    default: return "M_EVAL_EXTREMITIES_UNKNOWN";
  }
}

// One slot for the whole process, shared by all managers. M3_CreateKelEdgeCurve fills it at the
// start of a choice and DumpCICHistory empties it at the end, so it describes one choice at a
// time.
std::unique_ptr<KelM2TuvCICHistory>& KelM2TuvCICHistory::Current() {
  static std::unique_ptr<KelM2TuvCICHistory> history;
  return history;
}

// Computes the merged curve first, then, if the mode and Is_Transfo_CMCCIC_To_Apply allow it,
// tries a replacement with Make_and_Set_SSWI. IsNewCurveKept decides between the two, and the one
// that loses leaves its factory. The merged curve stays the answer whenever a step declines or
// fails.
KelEdgeCurve* KelM2TuvCellManager::M3_CreateKelEdgeCurve(KelGeoFactory* factory, KelSoftwareConfiguration* config,
                                                         KelPCurve* pc1, int ori1, KelPCurve* pc2, int ori2,
                                                         KelPCurve*& newPc1, KelPCurve*& newPc2) {
  CreationPhase phase;
  // Cleared before the first return, so the caller can test them after any outcome; they remain
  // null when the merged curve is kept.
  newPc1 = newPc2 = nullptr;
  if (!factory || !config || !pc1 || !pc2) return nullptr;
  // Both p-curves stay referenced to the end, since they are read again after the computations,
  // for the comparison, the history and the traces.
  KelRef<KelPCurve> held1(pc1), held2(pc2);
  if (_modeTraced == 1) {
    // Moved on before the test below, so the mode is written at most once per manager, even when
    // the test fails.
    _modeTraced = 2;
    if (_errTrace && GetEngine()) {
      TraceModeCIC("KelM2TuvCellManager::M3_CreateKelEdgeCurve : _modeCIC_");
      ErrPrintf("KelM2TuvCellManager::M3_CreateKelEdgeCurve : Transfo_CMCCIC_CMG : %d\n", _modeCIC);
    }
  }
  KelUnicodeString title;
  if (_traceLevel) {
    AddStrCurvesLengthsO1O2(title, pc1, ori1, pc2, ori2, "::M3_CreateKelEdgeCurve : ");
    OutMethod1("%s", title.ConvertToChar());
  }

  KelEdgeCurve* cecOne = nullptr;
  try {
    KelM2TuvOperatorHold<KelEdgeCurveComputation> op(KelCreateEdgeCurveComputation(factory, config, pc1, pc2));
    if (op) {
      op->Run();
      cecOne = op->GetResult();
    }
  } catch (KelError* error) {
    // A KelError ends here and is flushed: the merged curve is then null, the replacement is not
    // tried and the function answers null. Exceptions of other types pass through.
    if (_errTrace)
      ErrObjectLevel("::M3_CreateKelEdgeCurve : KelCreateEdgeCurveComputation : %s : catched error identifier = %d : "
                     "Flush error\n",
                     GetMerrorText(), error->GetId());
    error->Flush();
    cecOne = nullptr;
  }
  // Keeps the merged curve alive through the intersection and the comparison, and still after its
  // removal from the factory if it loses.
  KelRef<KelEdgeCurve> heldOne(cecOne);
  if (_traceLevel) {
    KelUnicodeString line(title);
    AddStrTypTag(cecOne, line, " : cec_one : create_CEC ");
    OutObjectLevel("%s\n", line.ConvertToChar());
  }

  // Fixed once so that the record made here and the dump at the end go together.
  const bool history = IsDebugMode() && _modeCIC > 0;
  if (history) {
    auto record = std::make_unique<KelM2TuvCICHistory>();
    record->factory = factory;
    record->config = config;
    record->pc1 = pc1;
    record->ori1 = ori1;
    record->pc2 = pc2;
    record->ori2 = ori2;
    // Installed before the choice begins, so that it starts with no codes; a record still in the
    // slot is destroyed by the assignment.
    KelM2TuvCICHistory::Current() = std::move(record);
  }

  KelEdgeCurve* result = cecOne;
  if (cecOne && _modeCIC > 0 && Is_Transfo_CMCCIC_To_Apply(cecOne, pc1, ori1, pc2, ori2)) {
    // The surfaces are taken from the input p-curves and serve below as the keys for finding the
    // matching p-curves on the new curve.
    KelSurface* s1 = pc1->GetSurface();
    KelSurface* s2 = pc2->GetSurface();
    KelEdgeCurve* cecTwo = Make_and_Set_SSWI(factory, config, cecOne, pc1, ori1, pc2, ori2);
    // A null result is allowed here; IsNewCurveKept treats it as a failed intersection.
    KelRef<KelEdgeCurve> heldTwo(cecTwo);
    if (_traceLevel) {
      KelUnicodeString line(title);
      AddStrTypTag(cecOne, line, cecTwo ? " : transform_CMCCIC_OK " : " : transform_CMCCIC_KO ");
      AddStrTypTag(cecTwo, line, cecTwo ? " : cec_two : create_CEC " : " : cec_two ");
      OutObjectLevel("%s\n", line.ConvertToChar());
    }
    const bool kept = IsNewCurveKept(cecOne, cecTwo, pc1, pc2);
    if (kept) {
      // The lookup goes by surface and not by position, so newPc1 lies on the surface of pc1 and
      // newPc2 on that of pc2, whatever order the new curve carries them in.
      newPc1 = cecTwo->GetPCurve(s1);
      newPc2 = cecTwo->GetPCurve(s2);
      result = cecTwo;
      if (_traceLevel) {
        KelEdgeCurve* curves[2] = {cecOne, cecTwo};
        const char* heads[2] = {"::M3_CreateKelEdgeCurve : relative_orientations_inp : ",
                                "::M3_CreateKelEdgeCurve : relative_orientations_new : "};
        for (int i = 0; i < 2; ++i) {
          KelPCurve* on1 = curves[i]->GetPCurve(s1);
          KelPCurve* on2 = curves[i]->GetPCurve(s2);
          KelUnicodeString line;
          AddStrCurvesLengthsO1O2(line, on1, curves[i]->GetRelativeOrientation(on1), on2,
                                  curves[i]->GetRelativeOrientation(on2), heads[i]);
          OutObjectLevel("%s\n", line.ConvertToChar());
        }
      }
    }
    // Three cases: a kept new curve makes the merged one the loser; a refused new curve loses
    // itself, if there is one; and when the intersection handed back the merged curve, nothing is
    // removed, because that same curve is the result.
    KelEdgeCurve* loser = kept ? cecOne : (cecTwo != cecOne ? cecTwo : nullptr);
    if (loser) {
      // Traced before the removal, while the curve still belongs to its factory.
      if (_traceLevel) {
        KelUnicodeString line(title);
        AddStrTypTag(loser, line, " : delete KelEdgeCurve ");
        OutObjectLevel("%s\n", line.ConvertToChar());
      }
      RemoveFromFactory(loser);
    }
  }

  if (history) DumpCICHistory();
  if (_traceLevel) {
    KelUnicodeString line(title);
    AddStrTypTag(result, line, " : returned KelEdgeCurve ");
    OutMethod2("%s", line.ConvertToChar());
  }
  return result;
}

// Tests run from the general to the particular: no curve, the same curve, then the rules for each
// type. A CIC is judged by its ends and a CMC by mode and canonicity. The path taken is counted on
// the way, so one choice can raise several counters, for example OK, TYPE_CIC and CIC_KEPT. The
// function changes no curve; removal is left to M3_CreateKelEdgeCurve.
bool KelM2TuvCellManager::IsNewCurveKept(KelEdgeCurve* cecOne, KelEdgeCurve* cecTwo, KelPCurve* pc1,
                                         KelPCurve* pc2) {
  if (!cecTwo) {
    IncrementCMCCIC(CMCCIC_NEWCEC_KO, nullptr);
    return false;
  }
  // Tested before the OK counter, so a curve identical to the input is counted as equal and not as
  // a new one.
  if (cecTwo == cecOne) {
    IncrementCMCCIC(CMCCIC_NEWCEC_REJECTED_EQUAL_INPCMC, cecTwo);
    return false;
  }
  IncrementCMCCIC(CMCCIC_NEWCEC_OK, cecTwo);
  if (IsCIC(cecTwo)) {
    IncrementCMCCIC(CMCCIC_NEWCEC_TYPE_CIC, cecTwo);
    KelM2TuvExtremitiesRecord record;
    record.manager = this;
    record.one.curve = cecOne;
    record.one.name = "cec_one";
    record.two.curve = cecTwo;
    record.two.name = "cec_two";
    // The point tolerance is scaled by a global factor: with a _tolpt of 0.001 and a factor of 10,
    // ends up to 0.01 apart still match.
    record.tolpt = _tolpt * KelM2TuvVars::CICTOLPT;
    switch (EvalExtremities(record)) {
      case M_EVAL_EXTREMITIES_OK_CONFUSED:
        IncrementCMCCIC(CMCCIC_NEWCEC_CIC_KEPT, cecTwo);
        return true;
      case M_EVAL_EXTREMITIES_KO_INVERTED:
        IncrementCMCCIC(CMCCIC_NEWCEC_CIC_REJECTED_POINTS_INVERTED, cecTwo);
        return false;
      case M_EVAL_EXTREMITIES_KO_UNREACHED:
        IncrementCMCCIC(CMCCIC_NEWCEC_CIC_REJECTED_POINTS_UNREACHED, cecTwo);
        return false;
      default:
        IncrementCMCCIC(CMCCIC_NEWCEC_CIC_REJECTED_POINTS_UNKNOWN, cecTwo);
        return false;
    }
  }
  if (IsCMC(cecTwo)) {
    IncrementCMCCIC(CMCCIC_NEWCEC_TYPE_CMC, cecTwo);
    // Outside mode 2 a merged curve is turned down on its type alone, and its p-curves are not
    // looked at.
    if (_modeCIC != 2) {
      IncrementCMCCIC(CMCCIC_NEWCEC_CMC_REJECTED_ON_TYPE, cecTwo);
      return false;
    }
    const int before = CountSimpleCanonical(pc1, pc2);
    const int after = CountSimpleCanonical(cecTwo->GetPCurve(pc1->GetSurface()), cecTwo->GetPCurve(pc2->GetSurface()));
    // A tie refuses the new curve. With one p-line among the inputs, two on the new curve keep it
    // (2 > 1), while one leaves the merged curve in place (1 > 1 is false).
    if (after > before) {
      IncrementCMCCIC(CMCCIC_NEWCEC_CMC_KEPT_BETTER_CACONICITY, cecTwo);
      return true;
    }
    IncrementCMCCIC(CMCCIC_NEWCEC_CMC_REJECTED_WORST_CACONICITY, cecTwo);
    return false;
  }
  IncrementCMCCIC(CMCCIC_NEWCEC_REJECTED_EXTRA_CAUSE, cecTwo);
  return false;
}

int KelM2TuvCellManager::CountSimpleCanonical(const KelCurve* c1, const KelCurve* c2) {
  return (IsSimpleCanonical(c1) ? 1 : 0) + (IsSimpleCanonical(c2) ? 1 : 0);
}

// Goes from cheap tests to costly ones: orientations, types and surfaces first, and normals at
// three parameters only for what is left. Most refusals are counted on the curve, but a p-curve of
// the wrong type or an edge curve that is not a CMC gives false with no reason counted.
bool KelM2TuvCellManager::Is_Transfo_CMCCIC_To_Apply(KelEdgeCurve* cec, KelPCurve* pc1, int ori1, KelPCurve* pc2,
                                                     int ori2) {
  if (!cec || !pc1 || !pc2) return false;
  KelUnicodeString title;
  if (_traceLevel) {
    AddStrCurvesLengthsO1O2(title, pc1, ori1, pc2, ori2, nullptr);
    OutMethod1("%s", title.ConvertToChar());
  }
  IncrementCMCCIC(CMCCIC_INPCMC_EVALUATED, cec);
  if (KelM2TuvVars::KelM2TuvREJECTNN >= 1) {
    static bool traced = false;
    if (!traced && _errTrace) {
      traced = true;
      ErrPrintf("%s : _o1o2_REJECTNN_\n", title.ConvertToChar());
    }
    // Only the pair -1, -1 is refused; with one reversed p-curve the choice goes on.
    if (ori1 == -1 && ori2 == -1) {
      IncrementCMCCIC(CMCCIC_INPCMC_DISCARD_PC_SPECIFICALLY_ORIENTED, cec);
      return false;
    }
  }
  if (!IsPCurve(pc1) || !IsPCurve(pc2)) return false;
  // Two p-curves on one surface leave no pair of surfaces to intersect.
  if (pc1->GetSurface() == pc2->GetSurface()) {
    IncrementCMCCIC(CMCCIC_INPCMC_DISCARD_TYPE_PC_ON_SAME_SURFACE, cec);
    return false;
  }
  // Both must be canonical to stop here; a single p-line still lets the choice continue.
  if (IsSimpleCanonical(pc1) && IsSimpleCanonical(pc2)) {
    IncrementCMCCIC(CMCCIC_INPCMC_DISCARD_TYPE_PC_SIMPLE_CANONIC, cec);
    return false;
  }
  if (!IsCMC(cec)) return false;

  if (_traceLevel) OutObjectLevel("%s : eval_Sharpness\n", title.ConvertToChar());
  KelCrvParam middle;
  // The parameter halfway between the limits, so that a curve sharp at both ends but smooth
  // between them can be refused too.
  middle.SetParam(0.5, cec->GetStartParam(), cec->GetEndParam());
  const KelCrvParam params[3] = {cec->GetStartParam(), cec->GetEndParam(), middle};
  bool sharp = true;
  for (const KelCrvParam& param : params) {
    int convexity = 0;
    double angle = 0.0;
    // All three places must be sharp. The first one that is not ends the loop, so the counter
    // rises once per curve and the later places are not evaluated.
    if (EvalSharpness(SharpAngle, param, cec, pc1, ori1, pc2, ori2, convexity, angle) != 1) {
      IncrementCMCCIC(CMCCIC_INPCMC_DISCARD_GEOM_NOT_SHARP, cec);
      sharp = false;
      break;
    }
  }
  if (_traceLevel) {
    OutObjectLevel("%s : resu_Sharpness : is_cec_sharp : %d\n", title.ConvertToChar(), sharp ? 1 : 0);
    OutMethod2("%s : is_FINA_cec_to_transform_in_cic : %d", title.ConvertToChar(), sharp ? 1 : 0);
  }
  return sharp;
}

// Takes the normal of each surface at the same place of the edge curve, turns it by the
// orientation and measures the angle between the two about the curve's tangent. Both outputs are
// set to zero first, so an early return 2 leaves convexity 0 and angle 0.
int KelM2TuvCellManager::EvalSharpness(double angleTol, const KelCrvParam& param, KelEdgeCurve* cec, KelPCurve* pc1,
                                       int ori1, KelPCurve* pc2, int ori2, int& convexity, double& angle) const {
  convexity = 0;
  angle = 0.0;
  const KelTolerance& tolerance =
      cec->GetContainer() ? cec->GetContainer()->GetTolerance() : KelGetDefaultTolerance();
  KelPCurve* pcurves[2] = {pc1, pc2};
  const int orientations[2] = {ori1, ori2};
  KelMathVector normals[2];
  for (int i = 0; i < 2; ++i) {
    KelCrvParam onPCurve;
    // A p-curve the edge curve does not carry gives no angle to measure.
    if (!cec->ConvertParam(param, pcurves[i], onPCurve)) return 2;
    // A point without normal is answered as smooth, which makes Is_Transfo_CMCCIC_To_Apply refuse
    // the intersection there.
    if (!pcurves[i]->GetSurface()->EvalNormal(pcurves[i]->EvalSurParam(onPCurve), normals[i])) return 2;
    if (orientations[i] == -1) normals[i] = -normals[i];
  }
  KelMathVector tangent;
  cec->Eval(param, nullptr, &tangent);
  // The normals swap places when ori1 is not 1. This changes the sign of the cross product, and so
  // of the angle, but not the dot product.
  const KelMathVector& a = ori1 == 1 ? normals[0] : normals[1];
  const KelMathVector& b = ori1 == 1 ? normals[1] : normals[0];
  const double dot = a * b;
  // Too short a tangent cannot be normalized and gives no side to measure from, so the other
  // branch takes a plain angle without sign.
  const bool tangentUsable = tangent.SquareNorm() >= tolerance.GetSquareNormThreshold();
  if (!tangentUsable) {
    // The clamp keeps acos defined when rounding pushes the dot product just past 1 or -1. The
    // angle lies between 0 and pi, and convexity stays 0 on this path.
    angle = std::acos(std::max(-1.0, std::min(1.0, dot)));
  } else {
    tangent.Normalize();
    const double triple = (a ^ b) * tangent;
    // The triple product gives the sign and the absolute dot product keeps the angle between -pi/2
    // and pi/2. Normals along z and x with a tangent along y give dot 0 and triple 1, hence pi/2;
    // a dot and a triple of 0.7071 give pi/4, about 0.785.
    if (std::fabs(dot) > tolerance.GetZero())
      angle = std::atan2(triple, std::fabs(dot));
    else
      angle = triple > tolerance.GetZero() ? M_PI / 2 : -M_PI / 2;
  }
  // The limit itself counts as smooth. From Is_Transfo_CMCCIC_To_Apply the limit is SharpAngle, so
  // 0.005 is smooth and 0.785 is sharp.
  if (std::fabs(angle) <= angleTol) return 2;
  if (tangentUsable) {
    // The sign moves into convexity: -0.3 is answered as 0.3 with convexity 1, while 0.3 stays 0.3
    // with convexity -1.
    if (angle < -tolerance.GetAngular()) {
      angle = -angle;
      convexity = 1;
    } else if (angle > tolerance.GetAngular()) {
      convexity = -1;
    }
  }
  return 1;
}

// Intersects the two surfaces, guided by the ends of the p-curves, and answers the first curve
// found or null. Limits, initial points and direction must all be set before Run. The new curve is
// not compared with cec here; IsNewCurveKept does that.
KelEdgeCurve* KelM2TuvCellManager::Make_and_Set_SSWI(KelGeoFactory* factory, KelSoftwareConfiguration* config,
                                                     KelEdgeCurve* cec, KelPCurve* pc1, int ori1, KelPCurve* pc2,
                                                     int ori2) {
  // Raised before the checks, so an attempt refused below also uses up a number.
  ++_nSSWI;
  if (!factory || !cec || !IsPCurve(pc1) || !IsPCurve(pc2) || !config) return nullptr;
  KelSurface* s1 = pc1->GetSurface();
  KelSurface* s2 = pc2->GetSurface();
  if (!s1 || !s2) return nullptr;
  KelRef<KelEdgeCurve> heldCec(cec);
  KelRef<KelPCurve> held1(pc1), held2(pc2);
  KelM2TuvOperatorHold<KelIntersectionSurSurWithInits> op(
      KelCreateIntersectionSurSurWithInits(factory, config, s1, s2));
  if (!op) return nullptr;
  op->SetLimits(s1->GetLimits(), s2->GetLimits());

  // The ends of pc2 are paired with those of pc1 by direction. If pc2 runs over [0,5] and the
  // orientations differ, its first point is at 5 and its second at 0.
  const bool sameWay = ori1 == ori2;
  const KelCrvParam first2 = sameWay ? pc2->GetStartParam() : pc2->GetEndParam();
  const KelCrvParam second2 = sameWay ? pc2->GetEndParam() : pc2->GetStartParam();
  const KelSurParam start1 = pc1->EvalSurParam(pc1->GetStartParam());
  const KelSurParam end1 = pc1->EvalSurParam(pc1->GetEndParam());
  const KelSurParam start2 = pc2->EvalSurParam(first2);
  const KelSurParam end2 = pc2->EvalSurParam(second2);
  KelUnicodeString title;
  if (_traceLevel) {
    AddStrCurvesLengthsO1O2(title, pc1, ori1, pc2, ori2, "::Make_and_Set_SSWI : ");
    static bool traced = false;
    if (!traced && _errTrace) {
      traced = true;
      ErrPrintf("%s : _TRAITEMENTS_SETSTAEND_IDENTIQUES_SUR_O1O2_MM_PP_\n", title.ConvertToChar());
    }
  }

  // The march starts along both p-curves, the second taken the way the first runs.
  KelMathVector2D along1, along2;
  // Tangents are taken in the parameter plane of each surface, at the end where the march starts;
  // for the second p-curve that is first2, which may be its own end.
  pc1->Eval2D(pc1->GetStartParam(), nullptr, &along1);
  pc2->Eval2D(first2, nullptr, &along2);
  along1.Normalize();
  along2.Normalize();
  // With orientations 1 and -1 the product is -1 and the tangent is turned round, because pc2 is
  // then run from its end to its start.
  along2 = along2 * static_cast<double>(ori1 * ori2);
  // The points are set once with direction 1 so that the operator can give its initial tangent,
  // and set again below with the direction drawn from it.
  op->SetInitPoints(start1, start2, end1, end2, 1);
  int direction = 1;
  double tangent[4];
  // The first two numbers are compared with the p-curve on the first surface and the last two with
  // the one on the second. With along1 (1,0), along2 (0,1) and tangent (-1,0,0,-1) the sum is -2,
  // so the march is reversed. A sum of zero, or no tangent, keeps direction 1.
  if (op->ComputeInitTangent(tangent) &&
      along1.x * tangent[0] + along1.y * tangent[1] + along2.x * tangent[2] + along2.y * tangent[3] < 0)
    direction = -1;
  op->SetInitPoints(start1, start2, end1, end2, direction);
  if (KelM2TuvVars::CICSICS >= 1) op->SetIgnoreConfusedSurfaces(true);
  IncrementCMCCIC(CMCCIC_NEWCEC_COMPUTED, cec);

  if (IsDebugMode()) {
    // The name joins object, edge, intersection number, both p-curve tags and the orientations, so
    // that replays of different attempts can be told apart. It has to be set before Run.
    KelUnicodeString name("_");
    AddStrObjectKey(_currentMObject, name);
    name.Append("_");
    AddStrObjectKey(_currentMEdge, name);
    name.AppendPrintf("_SSWI_%d", _nSSWI);
    AddStrTag(pc1->GetPersistentTag(), name, "_");
    AddStrTag(pc2->GetPersistentTag(), name, "_");
    AddStrO1O2(name, ori1, ori2, "_");
    op->SetReplayName(name.ConvertToChar());
  }

  KelEdgeCurve* result = nullptr;
  try {
    op->Run();
    if (op->GetNumberOfCurves() >= 1) {
      // Curves are numbered from 1, and only the first is considered. One that is neither CIC nor
      // CMC is answered as null and counted later as a failure.
      KelEdgeCurve* found = op->GetCurve(1);
      if (IsCIC(found) || IsCMC(found)) result = found;
    }
  } catch (KelError* error) {
    // An error in the intersection is dropped without a trace; the null result makes
    // IsNewCurveKept keep the merged curve.
    error->Flush();
    result = nullptr;
  }
  if (KelM2TuvVars::KelM2TuvSAVECEC && result) SaveCMCCIC(factory, cec, result, pc1, ori1, pc2, ori2);
  return result;
}

// Compares the two ends of both curves by distance, within the record's tolerance, and leaves the
// points, distances and verdict in the record. A missing curve gives the unknown result before
// anything is evaluated.
int KelM2TuvCellManager::EvalExtremities(KelM2TuvExtremitiesRecord& record) const {
  record.result = M_EVAL_EXTREMITIES_UNKNOWN;
  if (!record.one.curve || !record.two.curve) return record.result;
  for (KelM2TuvExtremitiesRecord::Curve* curve : {&record.one, &record.two}) {
    curve->start = curve->curve->GetStartParam();
    curve->end = curve->curve->GetEndParam();
    curve->startPoint = curve->curve->EvalPoint(curve->start);
    curve->endPoint = curve->curve->EvalPoint(curve->end);
  }
  record.dss = record.one.startPoint.DistanceTo(record.two.startPoint);
  record.dee = record.one.endPoint.DistanceTo(record.two.endPoint);
  record.dse = record.one.startPoint.DistanceTo(record.two.endPoint);
  record.des = record.one.endPoint.DistanceTo(record.two.startPoint);
  const double tol = record.tolpt;
  // The same direction is tested first. On closed curves with a common end point all four
  // distances are small, and this order makes them a match and not an inversion.
  if (record.dss <= tol && record.dee <= tol) {
    record.result = M_EVAL_EXTREMITIES_OK_CONFUSED;
  } else if (record.dse <= tol && record.des <= tol) {
    record.result = M_EVAL_EXTREMITIES_KO_INVERTED;
  } else {
    record.result = M_EVAL_EXTREMITIES_KO_UNREACHED;
    // An end of the first curve is missed only when it is far from both ends of the second. With
    // tolerance 0.01, dss 0.5, dse 2 and dee 0.001, startMiss becomes 0.5 and endMiss is left
    // alone. If both ends of the first fall on one end of the second, the result is unreached with
    // neither miss set.
    if (record.dss > tol && record.dse > tol) record.startMiss = std::min(record.dss, record.dse);
    if (record.dee > tol && record.des > tol) record.endMiss = std::min(record.dee, record.des);
  }
  if (_errTrace) {
    const KelM2TuvExtremitiesRecord::Curve* curves[2] = {&record.one, &record.two};
    KelUnicodeString texts[2];
    // The first loop finds the widest name and text, so that the lines printed by the second one
    // line up.
    int nameWidth = 0, textWidth = 0;
    for (int i = 0; i < 2; ++i) {
      AddStrTypTag(curves[i]->curve, texts[i], nullptr);
      nameWidth = std::max(nameWidth, static_cast<int>(std::strlen(curves[i]->name)));
      textWidth = std::max(textWidth, texts[i].GetLengthInChar());
    }
    for (int i = 0; i < 2; ++i) {
      const KelM2TuvExtremitiesRecord::Curve& curve = *curves[i];
      ErrPrintf(" : %*s : %*s : _COMPARE_CEC_CVP_ : cec_cvp_sta %f : cec_cpv_end %f\n", nameWidth, curve.name,
                textWidth, texts[i].ConvertToChar(), curve.start.GetParam(), curve.end.GetParam());
      KelUnicodeString points;
      AddStrPoint(curve.startPoint, points, " : cec_mpt_sta ");
      AddStrPoint(curve.endPoint, points, " : cec_mpt_end ");
      ErrPrintf(" : %*s : %*s : _COMPARE_CEC_PTS_%s\n", nameWidth, curve.name, textWidth, texts[i].ConvertToChar(),
                points.ConvertToChar());
    }
    KelUnicodeString line;
    line.AppendPrintf(" : %*s : %*s : _tolpt_used : %f : ", nameWidth, record.two.name, textWidth,
                      texts[1].ConvertToChar(), tol);
    if (record.result == M_EVAL_EXTREMITIES_KO_UNREACHED)
      line.AppendPrintf("len_1 %f len_2 %f : ", KelM2TuvLengthGeomTool::GetCurveLengthForTraces(record.one.curve),
                        KelM2TuvLengthGeomTool::GetCurveLengthForTraces(record.two.curve));
    line.Append(GetStrExtremitiesResult(record.result));
    // A miss is shown only when it is zero or more, so an end without a recorded miss adds nothing
    // to the line.
    if (record.startMiss >= 0) line.AppendPrintf(" : _dist_KO_sta : %f", record.startMiss);
    if (record.endMiss >= 0) line.AppendPrintf(" : _dist_KO_end : %f", record.endMiss);
    line.Append("\n");
    ErrPrintUS(line);
  }
  return record.result;
}

// Saves both curves with the end points of the p-curves as a debug model whose name tells the
// inputs and the outcome. The points of pc2 are taken in the same pairing as in Make_and_Set_SSWI,
// so points one and three belong together, as do two and four.
void KelM2TuvCellManager::SaveCMCCIC(KelGeoFactory* factory, KelEdgeCurve* cec, KelEdgeCurve* newCec,
                                     KelPCurve* pc1, int ori1, KelPCurve* pc2, int ori2) const {
  if (!factory || !cec || !newCec || !pc1 || !pc2 || !pc1->GetSurface() || !pc2->GetSurface()) return;
  const bool sameWay = ori1 == ori2;
  KelGeometry* points[4] = {
      factory->CreateCartesianPoint(pc1->EvalPoint(pc1->GetStartParam())),
      factory->CreateCartesianPoint(pc1->EvalPoint(pc1->GetEndParam())),
      factory->CreateCartesianPoint(pc2->EvalPoint(sameWay ? pc2->GetStartParam() : pc2->GetEndParam())),
      factory->CreateCartesianPoint(pc2->EvalPoint(sameWay ? pc2->GetEndParam() : pc2->GetStartParam()))};
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  collector->Append(cec);
  collector->Append(newCec);
  for (KelGeometry* point : points) collector->Append(point);
  KelUnicodeString name("SAVE");
  AddStrTag(cec->GetPersistentTag(), name, "_", "_INPCMC");
  // The suffix tells the type of the new curve, with NEWCXC for one that is neither CIC nor CMC.
  AddStrTag(newCec->GetPersistentTag(), name, "_",
            IsCIC(newCec) ? "_NEWCIC" : (IsCMC(newCec) ? "_NEWCMC" : "_NEWCXC"));
  AddStrTag(pc1->GetPersistentTag(), name, "_");
  AddStrTag(pc2->GetPersistentTag(), name, "_");
  AddStrO1O2(name, ori1, ori2, "_");
  name.AppendPrintf("_CMCCIC_%d", _modeCIC);
  SaveDebugModel(name.ConvertToChar());
  // The points exist only for the saved model. They are removed after the save, so the factory is
  // not left with them.
  for (KelGeometry* point : points) factory->Remove(point);
}

// Writes one line for each code gathered during the choice, all under the same title, then empties
// the shared slot.
void KelM2TuvCellManager::DumpCICHistory() const {
  std::unique_ptr<KelM2TuvCICHistory>& history = KelM2TuvCICHistory::Current();
  if (_traceLevel && history && !history->codes.empty() && _CMCCICStats) {
    KelUnicodeString title("::M3_CreateKelEdgeCurve : ");
    AddStrObjectKey(_currentMObject, title);
    title.Append("_");
    AddStrObjectKey(_currentMEdge, title);
    title.AppendPrintf("_SSWI_%d", _nSSWI);
    // Built apart from the title because AddStrCurvesLengthsO1O2 clears the text it is given;
    // writing straight into title would lose the object, edge and number.
    KelUnicodeString inputs;
    AddStrCurvesLengthsO1O2(inputs, history->pc1, history->ori1, history->pc2, history->ori2, " : ");
    title.Append(inputs);
    for (int code : history->codes)
      OutPrintf("%s : _CIC_history_ : %s\n", title.ConvertToChar(), KelM2TuvCMCCICStatistics::GetCounterName(code));
  }
  // Done whether or not anything was printed, so that the record and what it refers to do not
  // outlast the choice.
  history.reset();
}
