/*
 * Builds and serves the two end points of an edge curve, seen along the orientation of a v-edge.
 * BuildPoecs walks the members of the edge curve, and each visited member adds its parameters to
 * the same two points on edge curve; their coordinates are then copied into 3D points of the
 * builder. The start and end queries pick between those two by the sign of the orientation, while
 * the nearest-point queries ignore it. The nearest-point queries and the end points asked for
 * without a curve need BuildPoecs to have run. The edge builder adds storage for a host point and
 * vertex at each end.
 */
#include "KelM2TuvCurveBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "KelCurve.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveIterator.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSurface.h"
#include "KelTolerance.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvCurveBuilder, KelM2TuvObject)
KEL_IMPLEMENT_CLASS(KelM2TuvEdgeBuilder, KelM2TuvCurveBuilder)

namespace {

bool Traced() {
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetTrace();
  return channel && channel->IsActive();
}

// Releases one reference; the pointer is kept only while references remain.
template <class T>
void ReleaseKeep(T*& object) {
  // Once the count reaches 0 the object may be gone, so the pointer is cleared rather than left
  // dangling.
  if (object && object->Release() == 0) object = nullptr;
}

// Clears the caller's pointer through the reference, so a second call does nothing. A point
// without a container is merely forgotten.
void RemoveFromFactory(KelPointOnEdgeCurve*& poec) {
  if (!poec) return;
  if (KelGeoFactory* factory = poec->GetContainer()) factory->Remove(poec);
  poec = nullptr;
}

int AddStrPoec(const KelPointOnEdgeCurve* poec, KelUnicodeString& text, const char* prefix) {
  int added = text.Append(prefix);
  added += AddStrTypTag(poec, text);
  if (poec) added += AddStrPoint(poec->GetCoord(), text, " ");
  return added;
}

}  // namespace

// Stores the edge curve without taking a reference and makes no points yet; those wait for
// BuildPoecs.
KelM2TuvCurveBuilder::KelM2TuvCurveBuilder(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation,
                                           KelM2TuvVEdge* vedge)
    : KelM2TuvObject(engine, KelM2TuvTypeCVB), _ori(orientation), _cec(edgeCurve), _ved(vedge) {
  if (GetTraceLevel() >= 2) OutObjectLevel("::create\n");
}

// The points on edge curve are not removed from their factory here, unlike in ResetPoecs: they
// outlive the builder. The 3D points go with it.
KelM2TuvCurveBuilder::~KelM2TuvCurveBuilder() {
  _mpt0.reset();
  _mpt1.reset();
  _cec = nullptr;
  _poec0 = _poec1 = nullptr;
  _ved = nullptr;
}

void KelM2TuvCurveBuilder::AddRefGeometry() {
  if (_cec) _cec->AddRef();
  if (_poec0) _poec0->AddRef();
  if (_poec1) _poec1->AddRef();
}

// Gives back one reference for whatever the three pointers hold now. It therefore pairs with
// AddRefGeometry only while the edge curve and the points are not exchanged in between.
void KelM2TuvCurveBuilder::ReleaseGeometry() {
  ReleaseKeep(_cec);
  ReleaseKeep(_poec0);
  ReleaseKeep(_poec1);
}

// The old points belong to the old edge curve. If they stayed, a later BuildPoecs without force
// would find them and return at once, leaving the new edge curve with the wrong ends.
void KelM2TuvCurveBuilder::SetEdgeCurve(KelEdgeCurve* edgeCurve, int orientation) {
  ResetPoecs();
  _cec = edgeCurve;
  _ori = orientation;
}

void KelM2TuvCurveBuilder::ResetPoecs() {
  _mpt0.reset();
  _mpt1.reset();
  RemoveFromFactory(_poec0);
  RemoveFromFactory(_poec1);
}

void KelM2TuvCurveBuilder::BuildPoecs(KelGeoFactory* factory, bool force, KelPCurve* leader) {
  // The second point is made last, so its presence means that both exist.
  if (_poec1 && !force) return;
  KEL_NULLTRAP(_cec);
  const bool traced = Traced();
  KelUnicodeString who;
  if (traced) {
    TraceThisNoData(who, nullptr, nullptr);
    AddStrTypTag(leader, who, " : iLeaderPC ");
    OutPrintf("::BuildPoecs : %s [\n", who.ConvertToChar());
  }
  if (force) ResetPoecs();
  // The leader's member first, then every other member once: the iterator restarts from the
  // first member when the leader is reached.
  KelEdgeCurveIterator it(_cec);
  // With members A, B, C and leader B, the walk skips A, builds on B and restarts; it then builds
  // on A, skips B and builds on C, giving the order B, A, C. Without a leader the flag starts as
  // true and the order is A, B, C. The leader has to be a member of the edge curve, because no
  // other member is accepted until it has been met.
  bool done = leader == nullptr;
  int orientation = 0;
  while (KelCurve* curve = it.Next(&orientation)) {
    const bool cond1 = curve == leader && !done;
    const bool cond2 = curve != leader && done;
    if (traced) {
      KelUnicodeString line;
      AddStrGeometryOrPCurve(line, curve, nullptr, " : i_crv ");
      line.AppendPrintf(" : cond_1 %d : cond_2 %d\n", cond1 ? 1 : 0, cond2 ? 1 : 0);
      OutPrintUS(line);
    }
    if (!cond1 && !cond2) continue;
    if (traced) CheckCurveMaxLimits(factory, curve);
    BuildPoecs_on_crv_of_cec(factory, curve, orientation);
    if (curve == leader) {
      done = true;
      // Reached at most once for the leader: from then on the flag bars it, so the restart cannot
      // loop.
      it.Reset();
    }
  }
  // The coordinates are copied after the walk, when the members have been added. The copies do not
  // follow later changes of the points on edge curve.
  if (_poec0) _mpt0 = std::make_unique<KelMathPoint>(_poec0->GetCoord());
  if (_poec1) _mpt1 = std::make_unique<KelMathPoint>(_poec1->GetCoord());
  if (traced) {
    KelUnicodeString line;
    if (_mpt0) AddStrPoint(*_mpt0, line, " : _mpt0 ");
    if (_mpt1) AddStrPoint(*_mpt1, line, " : _mpt1 ");
    OutPrintf("::BuildPoecs%s\n", line.ConvertToChar());
    OutPrintf("::BuildPoecs : %s ]\n", who.ConvertToChar());
  }
}

void KelM2TuvCurveBuilder::BuildPoecs_on_crv_of_cec(KelGeoFactory* factory, KelCurve* curve, int orientation) {
  if (!curve) KelFatalErrorSimple("KelM2TuvCurveBuilder::BuildPoecs_on_crv_of_cec : null curve", __FILE__, __LINE__);
  KelCrvParam p0 = curve->GetStartParam();
  KelCrvParam p1 = curve->GetEndParam();
  const bool traced = Traced();
  KelUnicodeString who;
  if (traced) {
    TraceThisNoData(who, nullptr, nullptr);
    KelUnicodeString line;
    AddStrTypTag(curve, line, "iCrv ");
    line.AppendPrintf(" iOri_iCrv_in__cec %+d", orientation);
    OutPrintf("::BuildPoecs_on_crv_of_cec : %s\n", line.ConvertToChar());
  }
  // A member that runs against the edge curve has its parameters exchanged, so that p0 lies at the
  // start of the edge curve. With limits [0, 5] and orientation -1, p0 becomes 5 and p1 becomes 0,
  // and the first point receives 5 on this member.
  if (orientation == -1) {
    std::swap(p0, p1);
    if (traced) OutPrintf("::BuildPoecs_on_crv_of_cec : %s : _inversion_cvp_\n", who.ConvertToChar());
  }
  if (traced && curve->IsATypeOf(KelPCurveTypeCode)) {
    OutPrintf("::BuildPoecs_on_crv_of_cec : %s : _iCrv_NON_orientee_ : CALL_OUTPCURVESCHOICE [\n", who.ConvertToChar());
    KelListPtrKelPCurve single;
    single.Append(static_cast<KelPCurve*>(curve));
    KelUnicodeString list;
    AddStrPCurveListWithGaps(list, single, 5, true, "current_PCurve : ");
    OutPrintUS(list);
    OutPrintf("::BuildPoecs_on_crv_of_cec : %s : _iCrv_NON_orientee_ : CALL_OUTPCURVESCHOICE ]\n", who.ConvertToChar());
  }
  // The first member visited creates the point, and later members only add their own parameter to
  // it. One point thus carries a parameter per member, which EndPointOn looks up later. This is
  // also why the factory may be null once both points exist.
  if (!_poec0) {
    KEL_NULLTRAP(factory);
    _poec0 = factory->CreatePointOnEdgeCurve(curve, p0, _cec);
  } else {
    _poec0->AddParam(curve, p0);
  }
  if (!_poec1) {
    KEL_NULLTRAP(factory);
    _poec1 = factory->CreatePointOnEdgeCurve(curve, p1, _cec);
  } else {
    _poec1->AddParam(curve, p1);
  }
  if (traced) {
    const KelCrvLimits& limits = curve->GetLimits();
    KelUnicodeString line;
    line.AppendPrintf(" : limits [%g,%g] : cvp0_oriented_in__cec %g : cvp1_oriented_in__cec %g", limits.GetLow(),
                      limits.GetHigh(), p0.GetParam(), p1.GetParam());
    AddStrPoint(_poec0->GetCoord(), line, " : MP(_poec0) ");
    AddStrPoint(_poec1->GetCoord(), line, " : MP(_poec1) ");
    OutPrintf("::BuildPoecs_on_crv_of_cec : %s%s\n", who.ConvertToChar(), line.ConvertToChar());
  }
}

void KelM2TuvCurveBuilder::CheckCurveMaxLimits(KelGeoFactory* factory, const KelCurve* curve) const {
  KelCrvLimits max;
  curve->GetMaxLimits(max);
  // Without a factory the default tolerance supplies the small length. The check only reports to
  // the error channel and does not stop the build.
  const double small = factory ? factory->GetTolerance().GetSmallLength() : KelGetDefaultTolerance().GetSmallLength();
  if (std::fabs(max.GetLow() - max.GetHigh()) >= small) return;
  ErrPrintf("\nError : EC(T%u) CC(T%u) : KelM2TuvCurveBuilder::BuildPoecs::maxp0 %g ::maxp1 %g ::maxlimits [%g,%g]\n",
            _cec ? _cec->GetPersistentTag() : 0u, curve->GetPersistentTag(), max.GetLow(), max.GetHigh(), max.GetLow(),
            max.GetHigh());
}

// Has two sources for the point: the stored 3D copy when no curve is given, otherwise an
// evaluation on the given member. The second answers with a point of that very member, not with
// the coordinates shared by the edge curve.
void KelM2TuvCurveBuilder::EndPointOn(const KelPointOnEdgeCurve* poec, const KelMathPoint* stored, KelMathPoint& point,
                                      const KelCurve* curve) const {
  if (!curve) {
    KEL_NULLTRAP(stored);
    point = *stored;
    return;
  }
  // A missing point is a broken precondition, not the origin.
  KEL_NULLTRAP(poec);
  KelCrvParam param;
  if (!poec->GetParam(curve, param))
    KelFatalErrorSimple("KelM2TuvCurveBuilder : the curve is no member of the edge curve", __FILE__, __LINE__);
  point = curve->EvalPoint(param);
}

void KelM2TuvCurveBuilder::GetStartPoint(KelMathPoint& point, const KelCurve* curve) const {
  EndPointOn(GetStartPoec(), GetStartMPt(), point, curve);
}

void KelM2TuvCurveBuilder::GetEndPoint(KelMathPoint& point, const KelCurve* curve) const {
  EndPointOn(GetEndPoec(), GetEndMPt(), point, curve);
}

void KelM2TuvCurveBuilder::GetStartCrvParam(KelCrvParam& param) const {
  KEL_NULLTRAP(_cec);
  // For an edge curve running from 2 to 7, orientation 1 gives start 2 and end 7, and orientation
  // -1 gives start 7 and end 2. The end query uses >= where this one uses >, so orientation 0
  // gives 7 for both.
  param = _ori > 0 ? _cec->GetStartParam() : _cec->GetEndParam();
}

void KelM2TuvCurveBuilder::GetEndCrvParam(KelCrvParam& param) const {
  KEL_NULLTRAP(_cec);
  param = _ori >= 0 ? _cec->GetEndParam() : _cec->GetStartParam();
}

void KelM2TuvCurveBuilder::GetEndSurParams(KelPCurve* pcurve, KelM2TuvPatch* patch, KelCrvParam* curveParam0,
                                           KelCrvParam* curveParam1, KelM2TuvPatchParam* patchParam0,
                                           KelM2TuvPatchParam* patchParam1) const {
  KEL_NULLTRAP(_cec);
  KEL_NULLTRAP(pcurve);
  KelCrvParam t0, t1, c0, c1;
  GetStartCrvParam(t0);
  GetEndCrvParam(t1);
  // Carries the parameters from the edge curve over to the p-curve. This runs whichever outputs
  // are wanted, so a p-curve that is no member ends in the fatal routine even when no output was
  // given.
  if (!_cec->ConvertParam(t0, pcurve, c0) || !_cec->ConvertParam(t1, pcurve, c1))
    KelFatalErrorSimple("KelM2TuvCurveBuilder::GetEndSurParams : the p-curve is no member of the edge curve", __FILE__,
                        __LINE__);
  // Outputs are written in pairs: when just one of the two pointers is given, neither value is
  // set.
  if (curveParam0 && curveParam1) {
    *curveParam0 = c0;
    *curveParam1 = c1;
  }
  if (patchParam0 && patchParam1) {
    KEL_NULLTRAP(patch);
    // Only the surface parameters are evaluated here; where they lie with respect to the patch is
    // left marked as not computed.
    patchParam0->Set(patch, pcurve->EvalSurParam(c0), KelM2TuvPatchPosition::NotComputed);
    patchParam1->Set(patch, pcurve->EvalSurParam(c1), KelM2TuvPatchPosition::NotComputed);
  }
}

KelPointOnEdgeCurve* KelM2TuvCurveBuilder::GetPoecNearestTo(const KelMathPoint& point) const {
  if (!_mpt0 || !_mpt1)
    KelFatalErrorSimple("KelM2TuvCurveBuilder::GetPoecNearestTo : end points not built", __FILE__, __LINE__);
  // Squared distances order points as the distances do and spare the roots. The choice is between
  // the raw ends of the edge curve, whatever the orientation.
  return point.SquareDistanceTo(*_mpt0) < point.SquareDistanceTo(*_mpt1) ? _poec0 : _poec1;
}

// The answer points into this builder and is valid until the points are reset or rebuilt. Without
// another builder it may be null, since that path does not ask for built points.
KelMathPoint* KelM2TuvCurveBuilder::GetEndPointNearestTo(const KelM2TuvCurveBuilder* other) const {
  if (!other) return _mpt0.get();
  if (!_mpt0 || !_mpt1 || !other->_mpt0 || !other->_mpt1)
    KelFatalErrorSimple("KelM2TuvCurveBuilder::GetEndPointNearestTo : end points not built", __FILE__, __LINE__);
  // With own ends at 0 and 10 on a line and the other builder's at 12 and 30, from0 is min(144,
  // 900) = 144 and from1 is min(4, 400) = 4, so the end at 10 is returned.
  const double from0 = std::min(_mpt0->SquareDistanceTo(*other->_mpt0), _mpt0->SquareDistanceTo(*other->_mpt1));
  const double from1 = std::min(_mpt1->SquareDistanceTo(*other->_mpt0), _mpt1->SquareDistanceTo(*other->_mpt1));
  return from0 <= from1 ? _mpt0.get() : _mpt1.get();
}

void KelM2TuvCurveBuilder::GetCurves(KelListPtrKelCurve& curves) const {
  // Emptied before the edge curve is tested, so a builder without one gives an empty list and not
  // the caller's old content.
  curves.RemoveAll();
  if (!_cec) return;
  KelEdgeCurveIterator it(_cec);
  while (KelCurve* curve = it.Next()) curves.Append(curve);
}

void KelM2TuvCurveBuilder::Save(KelM2TuvVEdge* vedge) const {
  if (!_cec) return;
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  auto pointer = [](KelUnicodeString& text, const char* field, const void* address) {
    text.Append(field);
    AddStrAddress(address, text, " : ", "\n");
  };
  KelUnicodeString text("-----Geometry associee\n");
  text.AppendPrintf("Tag : %u\nType : KelEdgeCurve\n", _cec->GetPersistentTag());
  pointer(text, "ptr", _cec);
  text.Append("-Pointeur vers les KelPointOnEdgeCurve extremites :\n");
  pointer(text, "StartPtr", GetStartPoec());
  pointer(text, "EndPtr", GetEndPoec());
  text.Append("\n-----Objets de migration associes :\nVType : KelM2TuvCurveBuilder\n");
  pointer(text, "Vptr", this);
  text.Append("-Pointer vers KelM2TuvVEdge correspondant :\n");
  pointer(text, "VEdgePtr", vedge);
  text.Append("==================Donnees internes==================\n");
  collector->Append(_cec, text.ConvertToChar());
  // Each end becomes a collector element of its own, and an end that was not built is left out.
  // The text of either element names both ends, so the pair can be matched in the saved data.
  for (KelPointOnEdgeCurve* poec : {GetStartPoec(), GetEndPoec()}) {
    if (!poec) continue;
    const KelMathPoint coord = poec->GetCoord();
    KelUnicodeString element("==========Dump d'un poec de KelM2TuvCurveBuilder========\n-----Infos sur geometry :\n");
    element.AppendPrintf("Tag : %u\nType : KelPointOnEdgeCurve\n", poec->GetPersistentTag());
    pointer(element, "ptr", poec);
    element.AppendPrintf("-Coordonnees du poec :\npoecX : %g\npoecY : %g\npoecZ : %g\n", coord.x, coord.y, coord.z);
    element.Append("\n-----Objets de migration associes :\nVType : KelM2TuvCurveBuilder\n");
    pointer(element, "Vptr", this);
    element.Append("-Pointeur vers KelM2TuvVEdge :\n");
    pointer(element, "VEdgePtr", vedge);
    element.Append("================Donnees internes=======================\n");
    pointer(element, "StartPtr", GetStartPoec());
    pointer(element, "EndPtr", GetEndPoec());
    collector->Append(poec, element.ConvertToChar());
  }
}

int KelM2TuvCurveBuilder::AddStrPoecs(KelUnicodeString& text, const char* prefix, const char* suffix) const {
  int added = text.Append(prefix);
  added += AddStrPoec(GetStartPoec(), text, "_poec0 ");
  added += AddStrPoec(GetEndPoec(), text, " _poec1 ");
  return added + text.Append(suffix);
}

int KelM2TuvCurveBuilder::OutPCurves(const KelListPtrKelPCurve& pcurves, KelM2TuvObject* owner, const char* prefix,
                                     const char* suffix) {
  return OutPCurvesLimited(pcurves, owner, "KelM2TuvCurveBuilder::OutPCurves", prefix, suffix);
}

// Passes no v-edge to the base, so GetVEdge answers null for this builder.
KelM2TuvEdgeBuilder::KelM2TuvEdgeBuilder(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation)
    : KelM2TuvCurveBuilder(engine, edgeCurve, orientation, nullptr) {}

KelM2TuvEdgeBuilder::~KelM2TuvEdgeBuilder() {
  _point0 = _point1 = nullptr;
  _vertex0 = _vertex1 = nullptr;
}

// For an end other than 0 or 1 both outputs keep the values they came in with, so a caller that
// may pass one should set them first.
void KelM2TuvEdgeBuilder::GetEnd(KelPoint*& point, KelVertex*& vertex, int end) const {
  if (end == 0) {
    point = _point0;
    vertex = _vertex0;
  } else if (end == 1) {
    point = _point1;
    vertex = _vertex1;
  }
}

// Point and vertex of an end are replaced together: passing null for one of them clears it and
// does not keep the former value.
void KelM2TuvEdgeBuilder::SetEnd(KelPoint* point, KelVertex* vertex, int end) {
  if (end == 0) {
    _point0 = point;
    _vertex0 = vertex;
  } else if (end == 1) {
    _point1 = point;
    _vertex1 = vertex;
  }
}
