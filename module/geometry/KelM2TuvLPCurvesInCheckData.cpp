/*
 * Runs two independent checks on neighbouring p-curves of a list. CheckPCurvesAutoIntersection
 * looks for inner crossings of neighbours on the same surface and keeps them as records.
 * CheckPCurvesWalkingValidity takes neighbours on different surfaces and asks whether one surface
 * covers a point of the other. Its failing pairs stay in two parallel lists, which
 * DumpPCurvesWalkingValidity prints, so the dump has to follow the check it reports on.
 */
#include "KelM2TuvLPCurvesInCheckData.h"

#include <algorithm>
#include <cmath>

#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvProjectionGeomTool.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

KelSurLimits ParamBox(const KelPCurve* pcurve) {
  KelSurLimits box;
  pcurve->GetParamBox(box);
  return box;
}

// True when the value is clear of both bounds. With bounds 0 and 10 and tolerance 0.01, 5 is away,
// while 0.005 and 9.995 are not.
bool IsAway(double value, double low, double high, double tolerance) {
  return std::fabs(value - low) >= tolerance && std::fabs(value - high) >= tolerance;
}

}  // namespace

double KelM2TuvAutoIntersectionSide::GetParamLength() const {
  if (!_pcurve) return 0.0;
  return std::fabs(_pcurve->GetLimits().GetHigh() - _pcurve->GetLimits().GetLow());
}

double KelM2TuvAutoIntersectionSide::GetDistanceToStart() const {
  if (!_pcurve) return 0.0;
  return std::fabs(_param.GetParam() - _pcurve->GetLimits().GetLow());
}

double KelM2TuvAutoIntersectionSide::GetDistanceToEnd() const {
  if (!_pcurve) return 0.0;
  return std::fabs(_pcurve->GetLimits().GetHigh() - _param.GetParam());
}

// Gives the distance to the nearer end as a share of the length: 3 on a range of 0 to 10 gives
// 0.3. No p-curve, no length or a ratio that is not a normal number gives 0.0, which the crossing
// check treats like a point at an end.
double KelM2TuvAutoIntersectionSide::GetRelativeDistanceToEnds() const {
  if (!_pcurve) return 0.0;
  const double length = GetParamLength();
  const double nearest = std::min(GetDistanceToStart(), GetDistanceToEnd());
  if (nearest == 0.0 || length == 0.0) return 0.0;
  const double ratio = nearest / length;
  return std::isnormal(ratio) ? ratio : 0.0;
}

KelM2TuvLPCurvesInCheckData::KelM2TuvLPCurvesInCheckData(const KelM2TuvTransferContext& context)
    : _context(context) {}

KelM2TuvLPCurvesInCheckData::~KelM2TuvLPCurvesInCheckData() = default;

void KelM2TuvLPCurvesInCheckData::AddRecord(const KelM2TuvAutoIntersectionRecord& record) {
  // Doubling gives room for 1, 2, 4, then 8 records. The old array is freed on growth, so a
  // pointer obtained earlier from GetAutoIntersections is no longer valid.
  if (_count == _capacity) {
    const int capacity = std::max(_count + 1, 2 * _capacity);
    std::unique_ptr<KelM2TuvAutoIntersectionRecord[]> grown(new KelM2TuvAutoIntersectionRecord[capacity]);
    std::copy(_records.get(), _records.get() + _count, grown.get());
    _records = std::move(grown);
    _capacity = capacity;
  }
  _records[_count++] = record;
}

// The array stays owned by this object. It is handed out for a list of exactly two p-curves;
// another size gives null and 0, even if crossings were kept.
int KelM2TuvLPCurvesInCheckData::GetAutoIntersections(KelM2TuvAutoIntersectionRecord*& records) const {
  if (_pcurves.Size() != 2) {
    records = nullptr;
    return 0;
  }
  records = _records.get();
  return _count;
}

// Returns true when no pair crosses. A crossing counts when it is inside both p-curves and far
// enough from the ends of at least one. One such point fails the whole list, but the remaining
// pairs are still examined and recorded.
bool KelM2TuvLPCurvesInCheckData::CheckPCurvesAutoIntersection(const KelM2TuvTransferContext& context,
                                                               double extremityTol, double confusionTol) {
  // A negative argument leaves the tolerance already held. If that one is negative too, it is not
  // passed to the operator.
  if (extremityTol >= 0.0 && extremityTol != -1.0) _extremityTol = extremityTol;
  if (confusionTol >= 0.0 && confusionTol != -1.0) _confusionTol = confusionTol;
  KelGeoFactory* factory = context.factory;
  const bool traced = GetTraceLevel() != 0;
  bool anyCrossing = false;
  const int n = _pcurves.Size();
  for (int i = 1; i <= n; ++i) {
    // Three p-curves give the pairs 1-2 and 2-3, and 3-1 as well when the list is closed. Zero
    // means that the last one has no partner.
    const int j = i < n ? i + 1 : (_closed ? 1 : 0);
    if (j == 0) break;
    KelPCurve* pc1 = _pcurves[i];
    KelPCurve* pc2 = _pcurves[j];
    // A p-curve paired with itself (a one-curve list closed on itself) is one curve, not a crossing.
    if (!pc1 || !pc2 || pc1 == pc2) continue;
    if (pc1->GetSurface() != pc2->GetSurface()) {
      if (traced) KelM2TuvObject::OutStr("CheckPCurvesAutoIntersection : pair %d %d : sur1 != sur2\n", i, j);
      continue;
    }
    // Parameter boxes that do not meet rule out a crossing without running an intersection
    // operator.
    if (!ParamBox(pc1).IsIntersecting(ParamBox(pc2))) continue;
    KelM2TuvOperatorHold<KelIntersectionPCrvPCrv> op(
        KelCreateIntersection(factory, context.SoftwareConfiguration(), pc1, nullptr, pc2, nullptr));
    if (!op) continue;
    if (_extremityTol >= 0.0) op->SetExtremityTol(_extremityTol);
    if (_confusionTol >= 0.0) op->SetConfusionTol(_confusionTol);
    op->Run();
    const int points = op->GetNumberOfPoints();
    const int confusions = op->GetNumberOfConfusions();
    if (points == 0) {
      for (int z = 1; traced && z <= confusions; ++z) {
        op->SetCurrentConfusion(z);
        KelM2TuvObject::OutStr("CheckPCurvesAutoIntersection : confusion %d : pc1 %d %d : pc2 %d %d\n", z,
                               op->GetConfusionStartPositionOnCurve(pc1), op->GetConfusionEndPositionOnCurve(pc1),
                               op->GetConfusionStartPositionOnCurve(pc2), op->GetConfusionEndPositionOnCurve(pc2));
      }
    }
    bool pairCrosses = false;
    for (int k = 1; k <= points; ++k) {
      KelM2TuvAutoIntersectionRecord record;
      record._side1._position = op->GetPointPositionOnCurve(k, pc1);
      record._side2._position = op->GetPointPositionOnCurve(k, pc2);
      if (record._side1._position != KelPointInside || record._side2._position != KelPointInside) continue;
      record._side1._pcurve = pc1;
      record._side1._tag = static_cast<int>(pc1->GetPersistentTag());
      record._side1._index = i;
      record._side1._param = op->GetPointParam(k, pc1);
      record._side2._pcurve = pc2;
      record._side2._tag = static_cast<int>(pc2->GetPersistentTag());
      record._side2._index = j;
      record._side2._param = op->GetPointParam(k, pc2);
      // One side beyond a tenth of its length is enough: 0.05 on the first and 0.4 on the second
      // is flagged, 0.05 on both is not.
      const bool flagged =
          record._side1.GetRelativeDistanceToEnds() > 0.1 || record._side2.GetRelativeDistanceToEnds() > 0.1;
      if (!flagged) continue;
      AddRecord(record);
      // Any inner crossing fails the pair, whatever the points examined after it.
      pairCrosses = true;
    }
    if (traced)
      KelM2TuvObject::OutStr("CheckPCurvesAutoIntersection : pair %d %d : points %d : confusions %d\n", i, j, points,
                             confusions);
    anyCrossing = anyCrossing || pairCrosses;
  }
  if (traced) KelM2TuvObject::OutStr("CheckPCurvesAutoIntersection : yaautopcpcglobal : %d\n", anyCrossing ? 1 : 0);
  return !anyCrossing;
}

// Tells whether the p-curve runs along a border of its surface. On true, kind names the parameter
// that stays at the border. On false, param holds a point clear of the borders in U and in V; the
// two values can come from different samples, so the point need not lie on the p-curve.
bool KelM2TuvLPCurvesInCheckData::IsPCurveOnSurfaceBorder(KelPCurve* pcurve, double tolerance, int& kind,
                                                         KelSurParam& param) {
  kind = 0;
  KelSurface* surface = pcurve ? pcurve->GetSurface() : nullptr;
  if (!surface) return false;
  const KelSurLimits& limits = surface->GetLimits();
  const KelCrvLimits& range = pcurve->GetLimits();
  auto* pline = dynamic_cast<KelPLine*>(pcurve);
  if (pline && KelM2TuvVars::KelM2TuvCOVERIGC2 < 1) {
    const KelIsoParameter iso = pline->GetIsoParameter();
    if (iso == KelIsoParamU || iso == KelIsoParamV) {
      kind = iso;
      // Along an iso line this parameter is constant, so the start point stands for the whole
      // p-line. If it is clear of the border, only the other parameter is left to sample below.
      const KelSurParam start = pcurve->EvalSurParam(range.GetStartParam());
      if (kind == KelIsoParamU) {
        if (!IsAway(start.GetParamU(), limits.GetLowU(), limits.GetHighU(), tolerance)) return true;
        param.SetParamU(start.GetParamU());
      } else {
        if (!IsAway(start.GetParamV(), limits.GetLowV(), limits.GetHighV(), tolerance)) return true;
        param.SetParamV(start.GetParamV());
      }
    }
  }
  // The order matters: the first sample found away from the borders supplies param, so the middle
  // is preferred to the ends.
  const double ratios[5] = {0.5, 0.2, 0.8, 0.0, 1.0};
  KelSurParam samples[5];
  for (int s = 0; s < 5; ++s) {
    KelCrvParam t;
    t.SetParam(ratios[s], range.GetStartParam(), range.GetEndParam());
    samples[s] = pcurve->EvalSurParam(t);
  }
  if (kind != KelIsoParamU) {
    int s = 0;
    while (s < 5 && !IsAway(samples[s].GetParamU(), limits.GetLowU(), limits.GetHighU(), tolerance)) ++s;
    if (s == 5) {
      kind = KelIsoParamU;
      return true;
    }
    param.SetParamU(samples[s].GetParamU());
  }
  if (kind != KelIsoParamV) {
    int s = 0;
    while (s < 5 && !IsAway(samples[s].GetParamV(), limits.GetLowV(), limits.GetHighV(), tolerance)) ++s;
    if (s == 5) {
      kind = KelIsoParamV;
      return true;
    }
    param.SetParamV(samples[s].GetParamV());
  }
  return false;
}

// Evaluates the point on one surface, projects it on the other and looks for a projection nearer
// than pointTol. Squares are compared: with 0.01, a distance of 0.005 gives 0.000025 against
// 0.0001. No factory or no projection gives false, which the walking check reads as no overlap.
bool KelM2TuvLPCurvesInCheckData::IsOnOtherSurface(KelSurface* from, const KelSurParam& param, KelSurface* onto,
                                                  double pointTol) const {
  KelGeoFactory* factory = _context.factory;
  if (!factory || KelM2TuvVars::KelM2TuvCOVERIGC3 >= 1) return false;
  KelMathPoint location;
  from->Eval(param, &location);
  KelCartesianPoint* point = factory->CreateCartesianPoint(location);
  int count = 0;
  KelMathPoint* projections = nullptr;
  KelM2TuvProjectionGeomTool::ProjectPointOnSurface(factory, _context.topData, point, onto, count, projections);
  bool on = false;
  for (int k = 0; k < count && !on; ++k) on = location.SquareDistanceTo(projections[k]) < pointTol * pointTol;
  delete[] projections;
  // The point is only the question's: the factory does not keep it.
  factory->Remove(point);
  return on;
}

bool KelM2TuvLPCurvesInCheckData::CheckPCurvesWalkingValidity(double pointTol, double curveTol) {
  // Each check reports its own failing pairs: a second check must not walk the first one's again.
  _pairsA.RemoveAll();
  _pairsB.RemoveAll();
  const int n = _pcurves.Size();
  for (int i = 1; i <= n; ++i) {
    KelPCurve* pA = _pcurves[i];
    // The last p-curve is paired with the first whether or not the list is closed. A single one
    // meets itself, has one surface and is not listed.
    KelPCurve* pB = _pcurves[i < n ? i + 1 : 1];
    if (pA && pB && pA->GetSurface() != pB->GetSurface()) {
      _pairsA.Append(pA);
      _pairsB.Append(pB);
    }
  }
  int p = 1;
  while (p <= _pairsA.Size()) {
    KelPCurve* pA = _pairsA[p];
    KelPCurve* pB = _pairsB[p];
    KelSurface* sA = pA ? pA->GetSurface() : nullptr;
    KelSurface* sB = pB ? pB->GetSurface() : nullptr;
    // A pair lacking a surface ends the walk; it and the pairs after it stay listed, so the check
    // fails.
    if (!sA || !sB) break;
    int kind = 0;
    KelSurParam qA, qB;
    const bool bA = IsPCurveOnSurfaceBorder(pA, curveTol, kind, qA);
    bool valid = false;
    // With both switches below 1, two p-curves on borders are accepted as they are. Otherwise a
    // point from one that is not on a border is projected on the other's surface, and landing
    // there fails the pair.
    if (KelM2TuvVars::KelM2TuvCOVERIGC2 < 1 && bA) {
      const bool bB = IsPCurveOnSurfaceBorder(pB, curveTol, kind, qB);
      if (bB && KelM2TuvVars::KelM2TuvCOVERIGC3 < 1)
        valid = true;
      else
        valid = !IsOnOtherSurface(sB, qB, sA, pointTol);
    } else {
      valid = !IsOnOtherSurface(sA, qA, sB, pointTol);
    }
    // Both lists shrink together to stay parallel. After a removal the next pair has moved to
    // position p, so p advances only past a pair that stays.
    if (valid) {
      _pairsA.RemovePosition(p);
      _pairsB.RemovePosition(p);
    } else {
      ++p;
    }
  }
  return _pairsA.Size() == 0;
}

// Reads the lists left by the walking check and writes nothing unless error tracing is on. With
// KelM2TuvCOVERIGC2 at 1 or more, the first p-curve is added as a pair with itself, so the dump
// shows at least one pair.
void KelM2TuvLPCurvesInCheckData::DumpPCurvesWalkingValidity(const char* title, KelM2TuvObject* face) {
  if (!IsErrTraceActive()) return;
  if (KelM2TuvVars::KelM2TuvCOVERIGC2 >= 1 && _pcurves.Size() > 0) {
    _pairsA.Append(_pcurves[1]);
    _pairsB.Append(_pcurves[1]);
  }
  const char* banner = "+ KelM2TuvLPCurvesInCheck::DumpPCurvesWalkingValidity____________________________________________+\n";
  KelM2TuvObject::ErrStr("%s", banner);
  KelUnicodeString head(title ? title : "");
  if (face) face->TraceThis(head, " ", nullptr);
  KelM2TuvObject::ErrStr("%s : nb error : %d\n", head.ConvertToChar(), _pairsA.Size());
  for (int p = 1; p <= _pairsA.Size(); ++p) {
    KelUnicodeString line;
    AddStrGeometryOrPCurve(line, _pairsA[p], face);
    AddStrGeometryOrPCurve(line, _pairsA[p] ? _pairsA[p]->GetSurface() : nullptr, nullptr, " on ");
    AddStrGeometryOrPCurve(line, _pairsB[p], face, " to ");
    AddStrGeometryOrPCurve(line, _pairsB[p] ? _pairsB[p]->GetSurface() : nullptr, nullptr, " on ");
    line.Append(" : surfaces are confused : error\n");
    KelM2TuvObject::ErrStr(line);
  }
  KelM2TuvObject::ErrStr("%s", banner);
}
