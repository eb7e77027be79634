// The extremities of an open contour, the border it shares with a neighbour patch, and the
// inclusion, gap and confusion queries between contours.
#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvContourPositionOperator.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvExtremityPair.h"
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
#include "KelGeoOpFaultInjection.h"
#include "KelPositionPtFaceOperator.h"

#include <memory>
#include <vector>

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
  // Null v-edges tell the caller that there are no ends, as for an empty or closed contour; the
  // two parameters are then left untouched.
  last = first = nullptr;
  if (!_vedges || _vedges->Size() == 0 || IsClosed()) return;
  MakeExtremities();
  if (!_extremities) return;
  _extremities->GetVEdges(last, first);
  _extremities->GetPatchParams(end, start);
}

// MakeExtremities returns at once while a pair exists, so the pair must be dropped here before new
// ends can be computed.
void KelM2TuvVContour::ResetExtremities() {
  delete _extremities;
  _extremities = nullptr;
}

// Answers 1 when the ends are usable and 0 when they are not. A closed contour has no ends to
// place and passes.
int KelM2TuvVContour::CheckExtremities() {
  if (IsClosed()) return 1;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  GetExtremities(last, end, first, start);
  if (!last || !first) return 0;
  // An end has to lie on the border of the patch; a position inside it cannot be placed among the
  // couples.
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
  // The answer is true when nothing was replaced and false when an end was changed, and this holds
  // for the early returns too.
  if (!_extremities || !vedge) return true;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  _extremities->GetVEdges(last, first);
  if (!last || !first) return true;
  KelM2TuvPatchParam end, start;
  _extremities->GetPatchParams(end, start);
  bool replaced = false;
  // At most one end changes in a call. For a contour of one v-edge whose two ends both equal the
  // old parameter, the end is replaced and the start keeps its value until a second call.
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
  // The two parameters were read into local copies, so the pair takes the change only when both
  // are written back.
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
  KelM2TuvFaceServices::Get().GetAdjPatches(face, patch, adjacent);
  // The value 5 stands for no common side and remains when none of the four neighbours is the
  // target. If the target faces sides 1 and 3, the answer is 3.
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

// The test goes both ways: the ends of this contour must fall within the other's border, and those
// of the other within this one's. Closed contours have no ends on the border and are refused at
// once.
bool KelM2TuvVContour::IsIncludingVCO(KelM2TuvVContour* other) {
  if (!other || IsClosed() || other->IsClosed()) return false;
  // With the option on, contours recorded as siblings are never taken as including each other,
  // wherever their ends lie.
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
  // A contour that has no border yet includes nothing, so the other's border must have been made
  // before this call.
  if (!otherBorder || !otherBorder->IsIncludingParams(end, start)) return false;
  KelM2TuvVEdge* otherLast = nullptr;
  KelM2TuvVEdge* otherFirst = nullptr;
  KelM2TuvPatchParam otherEnd, otherStart;
  other->GetExtremities(otherLast, otherEnd, otherFirst, otherStart);
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  // Without a border of its own this contour cannot be asked the reverse question, and the first
  // half of the test decides alone.
  return border ? border->IsIncludingParams(otherEnd, otherStart) : true;
}

// With another contour given, both must carry the mark. It does not tell which contour each was
// confused with, so two contours marked in separate calls also answer true.
bool KelM2TuvVContour::IsConfused(const KelM2TuvVContour* other) const {
  if (!other) return _confused != 0;
  return _confused != 0 && other->_confused != 0;
}

void KelM2TuvVContour::SetConfused(unsigned char confused, KelM2TuvVContour* other) {
  _confused = confused;
  if (other) other->_confused = confused;
}

// The crossings of the two contours' p-curves, and whether they are the same curves walked by
// an outer and an inner loop (every v-edge of this one confused with a curve of the other).
bool KelM2TuvVContour::SearchConfusedContour(KelM2TuvVContour* other, std::vector<KelMathPoint>& points) {
  // The p-curves are compared in the parameters of one surface patch, so contours on different
  // patches have nothing to compare.
  if (!other || !_vface || !other->GetVFace() || other->GetVFace()->GetPatch() != _vface->GetPatch()) return false;
  if (!_vedges || _vedges->Size() == 0) return false;
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(GetEngine());
  KEL_NULLTRAP(factory);
  KelSoftwareConfiguration* configuration = GetSoftwareConfiguration();
  // The other contour's p-curves are gathered once, as each v-edge of this contour is tried
  // against all of them. V-edges without a p-curve are passed over.
  std::vector<KelPCurve*> others;
  {
    KelM2TuvVEdgeIterator it(other);
    while (KelM2TuvVEdge* vedge = it.Next()) {
      KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(other);
      if (record && record->GetPCurve()) others.push_back(record->GetPCurve());
    }
  }
  const double resolution = factory->GetResolution();
  int confusedPairs = 0;
  int total = 0;
  int count = 0;
  bool answer = false;
  KelM2TuvVEdgeIterator it(this);
  while (KelM2TuvVEdge* vedge = it.Next()) {
    // Counted before the p-curve is looked for: a v-edge without one raises the count but adds no
    // confused pair.
    ++count;
    KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(this);
    KelPCurve* mine = record ? record->GetPCurve() : nullptr;
    if (!mine) continue;
    for (KelPCurve* theirs : others) {
      const bool confused = KelM2TuvConfusionGeomTool::TryConfusion(GetContext(), mine, theirs, resolution) != 0;
      if (confused) ++confusedPairs;
      KelM2TuvOperatorHold<KelIntersectionPCrvPCrv> op(
          KelCreateIntersection(factory, configuration, mine, nullptr, theirs, nullptr, 0));
      if (op) {
        KelError* failure = GevTkCompatCtx([&] {
          op->Run();
          const int n = op->GetNumberOfPoints();
          // The points are taken on this contour's p-curve and added to what the caller's list
          // already holds; the list is not cleared here.
          for (int i = 1; i <= n; ++i) points.push_back(mine->EvalPoint(op->GetPointParam(i, mine)));
          total += n;
        });
        if (failure) KelThrow(failure, __FILE__, __LINE__);
      }
      // This leaves the inner loop alone. The next v-edge is still tried, since its confusion
      // counts for the comparison at the end.
      if (total > 1 && confused) {
        answer = true;
        break;
      }
    }
  }
  // A single crossing may be a mere touch and is not enough; from two on, over all the pairs
  // together, the contours are taken to meet.
  if (total > 1) answer = true;
  // The mark needs both conditions. With four v-edges, four confused pairs and at least two
  // crossings, both contours are marked; with three confused pairs the answer is still true but
  // the marks stay as they were.
  if (answer && confusedPairs == count) SetConfused(1, other);
  return answer;
}

namespace {

// The test point of a contour on one of its v-edges: off the middle of its p-curve, so that a
// contour drawn symmetrically round another one does not put it on a crossing.
KelSurParam TestPointOn(KelPCurve* pcurve) {
  // For limits 0 and 10 the parameter is about 4.142, which stays within the limits and away from
  // both ends.
  const KelCrvLimits& limits = pcurve->GetLimits();
  const double ratio = 0.414213562;
  return pcurve->EvalSurParam(KelCrvParam(limits.GetLow() + ratio * (limits.GetHigh() - limits.GetLow())));
}

// The other contour's loop as the host's point-in-loop operator takes it: p-curves walked from
// start to end parameter.
struct LoopArrays {
  // The three lists run in step: entry i of each describes the same p-curve. Their storage is
  // handed to the operator as plain arrays, so they must not grow while it is in use.
  std::vector<KelPCurve*> pcurves;
  std::vector<KelCrvParam> starts, ends;
};

}  // namespace

// Whether this closed contour lies inside the other one: one point of it is placed against the
// other contour's host face when it has one, else against its loop of p-curves. A point found
// on the other loop says nothing, so a second point is tried on the next v-edge.
bool KelM2TuvVContour::IsInsideVCO(KelM2TuvVContour* other) {
  KEL_NULLTRAP(other);
  KEL_NULLTRAP(_vface);
  KEL_NULLTRAP(other->GetVFace());
  if (_vface->GetPatch() != other->GetVFace()->GetPatch()) return false;
  KEL_NULLTRAP(_vedges);
  const int n = _vedges->Size();
  if (n == 0) return false;
  // Rounds up on a list that counts from 1: one v-edge gives 1, four give 2, five give 3. From two
  // v-edges on there is always a next one for the second try.
  const int middle = (n + 1) / 2;
  auto* vedge = static_cast<KelM2TuvVEdge*>((*_vedges)[middle]);
  KEL_NULLTRAP(vedge);
  KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(this);
  KEL_NULLTRAP(record);
  KEL_NULLTRAP(record->GetPCurve());
  KelSurParam point = TestPointOn(record->GetPCurve());
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);

  if (KelFace* face = other->GetKelFace()) {
    KelM2TuvOperatorHold<KelPositionPtFaceOperator> op(KelCreatePositionPtFaceOperator(factory, point, face));
    KEL_NULLTRAP(op.get());
    KelError* failure = GevTkCompatCtx([&] { op->Run(); });
    // A failed run is not asked for its position; the value set here merely fills the variable
    // until the throw on the next line.
    const int position = failure ? KelPositionPtFaceOperator::Outside : op->GetPosition();
    if (failure) KelThrow(failure, __FILE__, __LINE__);
    // A point on the boundary of the face counts as inside, since Outside alone is refused.
    return position != KelPositionPtFaceOperator::Outside;
  }

  LoopArrays loop;
  {
    KelM2TuvVFace* otherVFace = other->GetVFace();
    KelM2TuvFace* mface = otherVFace->GetMFace();
    KEL_NULLTRAP(mface);
    // The loop is walked on the surface: the virtual face's orientation carries the M face's.
    const int onSurface = otherVFace->GetOrientation() * KelM2TuvFaceServices::Get().GetFaceOri(mface) > 0 ? 1 : -1;
    KelM2TuvVEdgeIterator it(other);
    while (KelM2TuvVEdge* otherVEdge = it.Next()) {
      KelM2TuvPatchSideRecord* otherRecord = otherVEdge->GetSideRecordInVContour(other);
      KEL_NULLTRAP(otherRecord);
      KelPCurve* pcurve = otherRecord->GetPCurve();
      KEL_NULLTRAP(pcurve);
      const KelCrvLimits& limits = pcurve->GetLimits();
      // The limits are swapped when the walk runs against the p-curve: a v-edge of orientation 1
      // on a loop with onSurface -1 goes from its end parameter to its start parameter.
      const bool forward = other->GetVEdgeOrientation(otherVEdge) * onSurface > 0;
      loop.pcurves.push_back(pcurve);
      loop.starts.push_back(forward ? limits.GetStartParam() : limits.GetEndParam());
      loop.ends.push_back(forward ? limits.GetEndParam() : limits.GetStartParam());
    }
  }
  // A contour without v-edges bounds nothing, so nothing can lie inside it.
  if (loop.pcurves.empty()) return false;

  KEL_NULLTRAP(GetEngine());
  KelSoftwareConfiguration* configuration = GetSoftwareConfiguration();
  const int count = static_cast<int>(loop.pcurves.size());
  // The point is fixed when the operator is made, so each point tried gets a new operator over the
  // same arrays. A failure is traced and thrown, and no position is returned for it.
  auto positionOf = [&](const KelSurParam& at) {
    std::unique_ptr<KelM2TuvContourPositionOperator> op(KelGeoOpNew<KelM2TuvContourPositionOperator>(
        factory, configuration, at, count, loop.pcurves.data(), loop.starts.data(), loop.ends.data(),
        GetContext().resolution, 1));
    if (!op) {
      ErrObjectLevel("::IsInsideVCO : PosPtLoopError NULL : error : Throw M2TuvInputErrorInvalidDomain\n");
      KelM2TuvThrowError_InputErrorInvalidDomain_VCO(this, "KelM2TuvVContour::IsInsideVCO : (NULL == poperPosPtLoop)");
    }
    int position = 0;
    KelError* failure = GevTkCompatCtx([&] {
      op->Run();
      position = op->GetPosition();
    });
    if (failure) {
      ErrObjectLevel("::IsInsideVCO : KelPositionPtLoop::Run|GetPosition : catched error identifier = %d : Throw\n",
                     failure->GetId());
      KelThrow(failure, __FILE__, __LINE__);
    }
    return position;
  };

  int position = positionOf(point);
  // The position 0 means on the loop. The second try needs another v-edge, so a contour of a
  // single v-edge whose point falls on the loop ends in an error.
  if (position == 0) {
    if (middle + 1 > n) {
      ErrObjectLevel("::IsInsideVCO : error : NULLvedThis : Throw M2TuvInputErrorInvalidDomain : %d\n", middle);
      KelM2TuvThrowError_InputErrorInvalidDomain_VCO(this, "KelM2TuvVContour::IsInsideVCO : NULLvedThis");
    }
    auto* next = static_cast<KelM2TuvVEdge*>((*_vedges)[middle + 1]);
    KEL_NULLTRAP(next);
    KelM2TuvPatchSideRecord* nextRecord = next->GetSideRecordInVContour(this);
    KelPCurve* pcurve = nextRecord ? nextRecord->GetPCurve() : nullptr;
    if (!pcurve) {
      ErrObjectLevel("::IsInsideVCO : NULL == pcrv : error : Throw\n");
      KEL_NULLTRAP(pcurve);
    }
    position = positionOf(TestPointOn(pcurve));
    // If both points lie on the other loop, the contour is taken as inside, and a trace is the one
    // sign of the doubt.
    if (position == 0) {
      position = 1;
      if (GetTraceLevel() != 0) OutObjectLevel(" : WARNING : vc position unclear => position = %d\n", position);
    }
  }
  // By now 0 has been turned into 1, so any position other than -1 counts as inside.
  return position != -1;
}
