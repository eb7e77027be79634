// Cutting one p-curve list at the junctions of another, so that the pieces of the lists
// correspond one to one; and the geometric progression test that finds chains doubling back
// against each other.
#include <cmath>

#include "GevTkCompatCtx.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelGeoFactory.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathDebug.h"
#include "KelMathTransformation.h"
#include "KelNearestRatio.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPoint.h"
#include "KelProjectionPtCrv.h"
#include "KelSurface.h"
#include "KelTransfoManager.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorCreateBody.h"

namespace {

// The host's import option that turns the sliding of pieces off. This host has no option
// manager, so the option is never set.
bool Get_DeactivateSlidingMode() { return false; }

// The manager type of the identity copy of a p-curve.
constexpr int CloneManagerType = 10;

// The length of the curve within the limits: its two-chord estimate when estimate is set,
// else 0; below minimum, the exact length.
double PieceLength(const KelCurve* curve, const KelCrvLimits& limits, bool estimate, double minimum) {
  // A sum of chords cannot exceed the arc it spans, so an estimate at or above the minimum already
  // proves the piece long enough. The exact length is computed only near or under the threshold;
  // without an estimate the 0 forces it for a positive minimum.
  double length = estimate ? KelM2TuvLengthGeomTool::GetChordLength(curve, &limits) : 0.0;
  if (length < minimum) length = KelXlatorLengthGeomTool::GetCurveLength(curve, &limits);
  return length;
}

// The piece of the list nearest to the point by a scan of each, its parameter there and the
// distance: for where the distance operator found no foot near the point.
int ScanClosestPCurve(const KelListPtrKelPCurve& list, const KelMathPoint& point, KelCrvParam& param, double& distance) {
  // Each entry is searched over its own parameter range and the best one so far is kept. An empty
  // list gives index 0 and an infinite distance, which the caller's tolerance test then turns
  // down.
  int found = 0;
  distance = KelMathInfinite;
  for (int i = 1; i <= list.Size(); ++i) {
    const KelPCurve* pc = list[i];
    if (!pc) continue;
    const KelCrvParam low = pc->GetStartParam(), high = pc->GetEndParam();
    auto at = [&](double ratio) {
      KelCrvParam t;
      t.SetParam(ratio, low, high);
      return t;
    };
    double d = 0;
    const double ratio = KelNearestRatio([&](double r) { return pc->EvalPoint(at(r)); }, point, d);
    // An equal distance does not replace the earlier find, so a point on the joint of two pieces
    // goes to the lower index. The parameter is written only together with a new best, so index,
    // distance and parameter belong together.
    if (d >= distance) continue;
    found = i;
    distance = d;
    param = at(ratio);
  }
  return found;
}

}  // namespace

// Each junction of list j is projected on the nearest piece of list i, which is then split there.
// List i grows during the loop, so indexes refer to its present state, and the orientation, tag
// and origin lists must receive an entry at the same position with each cut.
void KelM2TuvMergerNYI::CutListWithClosestPoints(KelListPtrKelPCurve& listI, KelRawCollint& orisI,
                                                 KelListPtrKelPoint& pointsJ, KelListPtrKelPCurve& listJ,
                                                 KelRawCollint& orisJ) {
  const int count = pointsJ.Size();
  if (count == 0) return;
  if (_traceLevel) OutMethod1("::CutListWithClosestPoints : nb_points_coupants : %d", count);

  // Position p of localList names the p-curve, as list i held it at the start, from which
  // piece p comes; tagList holds their tags, so that pieces of one p-curve form a group.
  KelListPtrKelPCurve localList(listI);
  KelRawCollint tagList;
  for (int p = 1; p <= localList.Size(); ++p)
    tagList.Append(localList[p] ? static_cast<int>(localList[p]->GetPersistentTag()) : 0);
  const bool thin = IsThin();
  const bool thinOriented = thin && ThinLoop1NbEdges() >= 3;
  // The first entry alone stands for the direction of the whole list, and a missing one counts as
  // +1. When the directions differ, the junctions of j come in falling order along i, and sameOri
  // 0 makes the search run from the end towards the front.
  const int firstI = orisI.Size() > 0 ? orisI[1] : 1;
  const int firstJ = orisJ.Size() > 0 ? orisJ[1] : 1;
  const int sameOri = (firstI == firstJ || thinOriented) ? 1 : 0;
  const bool sliding = Get_DeactivateSlidingMode();
  const bool grouping = !sliding && KelM2TuvVars::KelM2TuvGEOOptimForCurveMerger >= 1;
  // This is the length under which a piece counts as small. With a point tolerance of 0.001 it is
  // 0.01 for an ordinary edge, and 0.001 for a thin one, whose pieces may be short by nature.
  const double tolSmall = thin ? _tolPTIN : 10.0 * _tolPTIN;
  int prevIdx = 0;
  double lastParam = 0.0;
  int dir = 0;

  for (int k = 1; k <= count; ++k) {
    KelPoint* point = pointsJ[k];
    if (!point) continue;
    const KelMathPoint mpt = point->GetCoord();
    int idx = 0;
    KelCrvParam crvParam;
    GetClosestPCurve(grouping ? &tagList : nullptr, &localList, listI, point, prevIdx, sameOri, idx, crvParam);
    // A junction with no piece near it is passed over and leaves the progress state as it was, so
    // the next one is still compared with the last accepted position.
    if (idx < 1) continue;
    const double param = crvParam.GetParam();

    if (prevIdx != 0) {
      // Successive feet on one piece must keep moving the same way. The first change of parameter
      // fixes dir; after feet at 1.0 and 2.0 dir is 1, and a foot at 1.5 is a step back of 0.5,
      // which throws when it reaches the parameter tolerance. Smaller steps back are taken as
      // noise.
      if (idx == prevIdx) {
        if (dir == 0) {
          if (param > lastParam) dir = 1;
          if (param < lastParam) dir = -1;
        } else if ((dir == 1 && param < lastParam) || (dir == -1 && param > lastParam)) {
          if (std::fabs(lastParam - param) >= ParamTolerance()) ThrowGeometricProgression(listI, pointsJ, k, listJ);
        }
      } else {
        if (dir == 0) {
          // Multiplying both indexes by dir lets one comparison serve both directions: with dir
          // -1, going from piece 3 to piece 4 compares -4 with -3 and counts as backwards.
          dir = idx > prevIdx ? 1 : -1;
        } else if (idx * dir < prevIdx * dir && _closedLPCV == 0) {
          KelM2TuvThrowError_InputErrorZEdge_LOO(nullptr, "KelM2TuvMergerNYI::CutListWithClosestPoints : index order");
        }
      }
    }

    KelPCurve* pc = listI[idx];
    KEL_NULLTRAP(pc);
    KelPCurve* clone = nullptr;
    // The clone is made before it is known whether the cut will stand. Neither p-curve has its
    // limits changed until InsertCut, so a refused cut needs no more undoing than removing the
    // clone.
    ClonePcrv(pc, clone);
    KEL_NULLTRAP(clone);
    KelCrvLimits lims1, lims2;
    const int o = idx <= orisI.Size() ? orisI[idx] : 1;
    // A p-curve without an orientation entry is treated as +1. The high part is put first only for
    // a reversed p-curve in a thin loop of at least three edges; in other cases the low part comes
    // first.
    CutLimits(pc, crvParam, o < 0 && thinOriented, lims1, lims2);
    if (_traceLevel) {
      KelUnicodeString line;
      AddStrPoint(mpt, line, "::CutListWithClosestPoints : cutting_point ");
      const KelMathPoint onClone = clone->EvalPoint(crvParam);
      AddStrPoint(onClone, line, " : result_point ");
      line.AppendPrintf(" : Pcurve_tocut_ixl [%d] : dist(cutting_point/result_point) %g", idx, mpt.DistanceTo(onClone));
      OutObjectLevel("%s\n", line.ConvertToChar());
      OutCrvLimits(" : pcrv1 lims1 A ", &lims1, "\n");
      OutCrvLimits(" : pcrv2 lims2 A ", &lims2, "\n");
    }
    // The 1.1 leaves a margin above the small length, so that an estimate just over the limit is
    // still replaced by the exact length before the tests below.
    const double Len1 = PieceLength(pc, lims1, grouping, 1.1 * tolSmall);
    const double Len2 = PieceLength(clone, lims2, grouping, 1.1 * tolSmall);
    if (_traceLevel) {
      OutCrvLimits(" : pcrv1 lims1 B ", &lims1, "\n");
      OutCrvLimits(" : pcrv2 lims2 B ", &lims2, "\n");
      OutStr(" : Len1 %f Len2 %f _tol %f\n", Len1, Len2, tolSmall);
      OutStr(" : Linp %f  Lout = Len1+Len2 %f\n", KelM2TuvLengthGeomTool::GetCurveLengthForTraces(pc), Len1 + Len2);
    }

    unsigned char keepCut = 1;
    if (Len1 < tolSmall || Len2 < tolSmall) {
      if (_traceLevel)
        OutMethod1("::CutListWithClosestPoints : small_PC1_OR_small_PC2 : ((lenght1 %f OR length2 %f) < "
                   "length_max_smallitude) %f",
                   Len1, Len2, tolSmall);
      // With exactly two lists, a tiny piece may mean that list j holds a tiny p-curve with no
      // partner in i. LengthTest may then drop that p-curve, which makes this cut needless. With
      // more lists, a removal in one would have to suit all the others, and only the lengths
      // decide.
      if (_N_T_pLPCV == 2) LengthTest(listJ, &orisJ, point, keepCut, Len1, Len2);
      if (_traceLevel) OutMethod2("::CutListWithClosestPoints : small_PC1_OR_small_PC2");
    }

    // A small piece can still be cut off: with a point tolerance of 0.001 and a small length of
    // 0.01, a piece of 0.005 passes if keepCut is still 1, while one of 0.0008 is refused in every
    // case.
    if (keepCut == 1 && Len1 > _tolPTIN && Len2 > _tolPTIN) {
      tagList.InsertAt(idx + 1, tagList[idx]);
      KelPCurve* origin = localList[idx];
      localList.InsertAt(idx + 1, origin);
      InsertCut(listI, orisI, idx, clone, lims1, lims2, origin);
      // The position stays on the first piece, not the new one after it. An upward search starting
      // here still meets the second piece, and a downward search meets the first and those before
      // it.
      prevIdx = idx;
      lastParam = param;
    } else {
      if (_factory) _factory->Remove(clone);
      if (_traceLevel)
        OutObjectLevel("::CutListWithClosestPoints : impossible_tocut_pcrv2  at position %d/%d of ioLPCV_tocut "
                       "DELETE_PCURVE\n",
                       idx + 1, listI.Size());
      // A refused cut serves as a starting position only while there is none yet. Later refusals
      // do not move it, so the progress test goes on comparing with the last cut or with that
      // first position.
      if (prevIdx == 0) {
        prevIdx = idx;
        lastParam = param;
      }
    }
  }
  if (_traceLevel) OutMethod2("::CutListWithClosestPoints : nb_points_coupants : %d", count);
}

// Both pieces take the same parameter as a limit, so they meet without gap or overlap. For a
// p-curve from 0 to 10 cut at 3, the result is 0 to 3 and 3 to 10, or 3 to 10 and 0 to 3 with
// highFirst. The p-curve itself is not changed.
void KelM2TuvMergerNYI::CutLimits(const KelPCurve* pc, const KelCrvParam& at, bool highFirst, KelCrvLimits& first,
                                  KelCrvLimits& second) {
  const KelCrvLimits whole = pc->GetLimits();
  if (highFirst) {
    // The chain runs against the p-curve: the piece that comes first is the high part.
    first = KelCrvLimits(at, whole.GetEndParam());
    second = KelCrvLimits(whole.GetStartParam(), at);
  } else {
    first = KelCrvLimits(whole.GetStartParam(), at);
    second = KelCrvLimits(at, whole.GetEndParam());
  }
}

void KelM2TuvMergerNYI::InsertCut(KelListPtrKelPCurve& list, KelRawCollint& oris, int idx, KelPCurve* clone,
                                  const KelCrvLimits& first, const KelCrvLimits& second, KelPCurve* origin) {
  // The existing p-curve object is shortened and stays in place, so pointers to it and its own
  // origin entry remain valid. The second piece must be a separate object because each carries its
  // own limits.
  list[idx]->SetLimits(first);
  clone->SetLimits(second);
  list.InsertAt(idx + 1, clone);
  // The orientation is repeated because both pieces run the way the whole did. A list too short to
  // reach idx is left alone, which also lets a caller without orientations pass an empty one.
  if (idx <= oris.Size()) oris.InsertAt(idx + 1, oris[idx]);
  // The origin of a piece is the p-curve of the list as the cutting found it, also for a
  // piece cut from a piece.
  if (_pieceOrigins && !_pieceOrigins->Locate(clone)) _pieceOrigins->Insert(clone, origin);
  if (_traceLevel) {
    KelUnicodeString line("::CutListWithClosestPoints : add_pcrv2 ");
    AddStrGeometryOrPCurve(line, clone, _med);
    line.AppendPrintf(" at position %d/%d of ioLPCV_tocut", idx + 1, list.Size());
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

int KelM2TuvMergerNYI::CutAtJunctionsOfOthers() {
  const int N = _N_T_pLPCV;
  const bool thinOriented = IsThin() && ThinLoop1NbEdges() >= 3;
  int cuts = 0;
  // A junction one list lacks is refined into it: with N lists, N rounds bring each list the
  // junctions every other one gained.
  for (int round = 0; round < N; ++round) {
    int made = 0;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        if (i == j || !_T_pLPCV[i] || !_T_pLPCV[j] || _T_pLPCV[i]->Size() == 0 || _T_pLPCV[j]->Size() == 0) continue;
        KelListPtrKelPCurve& listI = *_T_pLPCV[i];
        KelRawCollint noOris;
        KelRawCollint& orisI = _T_oriLPCV ? _T_oriLPCV[i] : noOris;
        KelListPtrKelPoint own, theirs;
        double corde = 0, angle = 0;
        int at = 0;
        // The junctions are computed anew for each pair because earlier cuts may have changed
        // either list. The chord, the angle and the index are required by the call but not used
        // here.
        GetCuttingLPNTone(listI, orisI, own, corde, angle, at, i);
        GetCuttingLPNTone(*_T_pLPCV[j], _T_oriLPCV ? _T_oriLPCV[j] : noOris, theirs, corde, angle, at, j);
        for (int k = 1; k <= theirs.Size(); ++k) {
          KelPoint* point = theirs[k];
          // Junctions already present are skipped. Each cut made below adds its point to own, so
          // two nearly equal junctions of the other list do not cut this one twice.
          if (FindSimilarPoint(own, point->GetCoord(), _tolPTIN)) continue;
          int idx = 0;
          KelCrvParam param;
          // No previous position and no tags are given: the whole list is searched front to back,
          // and nothing is assumed about the order of the junctions.
          GetClosestPCurve(nullptr, nullptr, listI, point, 0, 1, idx, param);
          // The lists carry one edge: a junction further from this list than the curve
          // tolerance is none of its places, unless the distance operator missed the foot.
          double distance = idx >= 1 ? listI[idx]->EvalPoint(param).DistanceTo(point->GetCoord()) : KelMathInfinite;
          // An index of 0 has been given an infinite distance, so this one test starts the slower
          // scan both when nothing was found and when the find was too far away.
          if (distance > _tolCVIN) idx = ScanClosestPCurve(listI, point->GetCoord(), param, distance);
          if (idx < 1 || distance > _tolCVIN) continue;
          KelPCurve* pc = listI[idx];
          KelCrvLimits first, second;
          const int o = idx <= orisI.Size() ? orisI[idx] : 1;
          CutLimits(pc, param, o < 0 && thinOriented, first, second);
          // The lengths are tested before cloning, so a refusal leaves nothing to remove. A piece
          // exactly as long as the tolerance is refused too.
          if (KelXlatorLengthGeomTool::GetCurveLength(pc, &first) <= _tolPTIN ||
              KelXlatorLengthGeomTool::GetCurveLength(pc, &second) <= _tolPTIN)
            continue;
          KelPCurve* clone = nullptr;
          ClonePcrv(pc, clone);
          KEL_NULLTRAP(clone);
          // The p-curve to cut may itself be a piece. If P was split into P and C, and C is now
          // split into C and D, the table gives P for C, so D is recorded under P as well. With no
          // entry, the p-curve is its own origin.
          auto* origin = _pieceOrigins ? static_cast<KelPCurve*>(_pieceOrigins->LocateAssoc(pc)) : nullptr;
          InsertCut(listI, orisI, idx, clone, first, second, origin ? origin : pc);
          // A new point is made rather than sharing the one in theirs, because both lists are
          // emptied from the factory below and a shared point would be removed twice.
          own.Append(_factory->CreateCartesianPoint(point->GetCoord()));
          ++made;
        }
        for (KelListPtrKelPoint* points : {&own, &theirs})
          for (int k = 1; k <= points->Size(); ++k)
            if (_factory) _factory->Remove((*points)[k]);
      }
    cuts += made;
    if (!made) break;
  }
  if (_traceLevel || _errTrace) ErrObjectLevel("::CutAtJunctionsOfOthers : %d cuts\n", cuts);
  return cuts;
}

void KelM2TuvMergerNYI::ThrowGeometricProgression(KelListPtrKelPCurve& listI, KelListPtrKelPoint& pointsJ, int k,
                                                  KelListPtrKelPCurve& listJ) {
  KEL_NULLTRAP(_factory);
  KelListPtrKelGeometry geometryI, geometryJ;
  for (int p = 1; p <= listI.Size(); ++p)
    if (listI[p]) geometryI.Append(listI[p]);
  for (int p = 1; p <= listJ.Size(); ++p)
    if (listJ[p]) geometryJ.Append(listJ[p]);
  KelListPtrKelBody bodies1, bodies2;
  // The first group shows list i with the failing junction k and the one before it, the two whose
  // feet go backwards; the second shows list j. For k = 1 the loop stops after one point.
  bodies1.Append(XlatorCreateBody(_factory, _topData, geometryI));
  // The cutting points go when the run ends: the bodies show copies of them.
  for (int p = k; p >= 1 && p >= k - 1; --p) {
    if (!pointsJ[p]) continue;
    KelListPtrKelGeometry shown;
    shown.Append(_factory->CreateCartesianPoint(pointsJ[p]->GetCoord()));
    bodies1.Append(XlatorCreateBody(_factory, _topData, shown));
  }
  bodies2.Append(XlatorCreateBody(_factory, _topData, geometryJ));
  if (_errTrace) ErrStr("::GeometricProgressionTest : ZEdge error : Throw\n");
  auto* error = new KelM2TuvInputError(KelM2TuvKeyZEdge400, KelM2TuvCatalogError);
  error->SetDiagnosisOnBodies(KelM2TuvKeyZEdge400, &bodies1, &bodies2);
  KelM2TuvThrowError(error, "KelM2TuvMergerNYI::GeometricProgressionTest", nullptr);
}

void KelM2TuvMergerNYI::GetClosestPCurve(KelRawCollint* tags, KelListPtrKelPCurve*, KelListPtrKelPCurve& list,
                                         KelPoint* point, int prevIdx, int sameOri, int& idx, KelCrvParam& param) {
  idx = 0;
  KEL_NULLTRAP(_factory);
  KEL_NULLTRAP(point);
  // The search starts from the bounding distance, so a p-curve at or beyond it cannot win and idx
  // stays 0.
  double dMin = _factory->GetBoundingDistance();
  const KelMathPoint mpt = point->GetCoord();
  const int n = list.Size();
  // Pieces before the previous position are left out, as the junctions should advance along the
  // chain. On a chain known to be closed the nearest piece may lie past the seam, so there the
  // whole list is searched.
  const bool fromPrev = prevIdx > 1 && _closedLPCV != 1;
  if (sameOri) {
    int i = fromPrev ? prevIdx : 1;
    while (i <= n) {
      int g = i;
      // Neighbours with the same tag are pieces of one p-curve and are handled in a single
      // distance run over their joined limits. With tags 7, 7, 7, 9 the first run covers pieces 1
      // to 3 and the next starts at 4.
      if (tags)
        while (g + 1 <= n && g + 1 <= tags->Size() && (*tags)[g + 1] == (*tags)[i]) ++g;
      KelCrvLimits limits;
      const KelCrvLimits* groupLimits = nullptr;
      if (g > i) {
        limits = list[i]->GetLimits();
        for (int p = i + 1; p <= g; ++p) {
          limits.AddInside(list[p]->GetStartParam());
          limits.AddInside(list[p]->GetEndParam());
        }
        groupLimits = &limits;
      }
      const double before = dMin;
      int found = idx;
      FindClosestDistance(i, list[i], point, mpt, found, param, dMin, groupLimits);
      if (dMin < before) {
        idx = found;
        // The run was made on the first piece's curve, so the parameter must be assigned to the
        // piece that holds it. On a limit shared by two pieces the later one wins; if none
        // contains it, the first of the group is kept.
        for (int p = i; p <= g; ++p)
          if (list[p]->GetLimits().IsContaining(param)) idx = p;
      }
      i = g + 1;
    }
  } else {
    // Going downwards, tags are not used and each piece is measured alone. Since a tie keeps the
    // earlier find, a point on a joint goes to the higher index here and to the lower one in an
    // ungrouped upward search.
    for (int i = fromPrev ? prevIdx : n; i >= 1; --i) FindClosestDistance(i, list[i], point, mpt, idx, param, dMin, nullptr);
  }
  if (_traceLevel) {
    KelUnicodeString line;
    line.AppendPrintf("::GetClosestPCurve : resultat : oPcurve_cuted_ixl %d : pcurve ", idx);
    AddStrGeometryOrPCurve(line, idx >= 1 ? list[idx] : nullptr, _med);
    line.AppendPrintf(" : oPcurve_cuted_Prm %g", param.GetParam());
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

void KelM2TuvMergerNYI::FindClosestDistance(int i, KelPCurve* pc, KelPoint* point, const KelMathPoint& mpt, int& idx,
                                            KelCrvParam& param, double& dMin, const KelCrvLimits* limits) {
  KEL_NULLTRAP(pc);
  if (!point) return;
  double d = KelMathInfinite;
  KelCrvParam found;
  bool hasCandidate = false;
  // With joined limits the first run is started from the low end, which may lead to a poor local
  // minimum. Unless its distance is below 1.0, a second run without that start follows, and its
  // answer is used if it succeeds.
  const int attempts = limits ? 2 : 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    KelM2TuvOperatorHold<KelDistanceMinPtCrv> op;
    KelError* error = GevTkCompatCtx([&] {
      op.reset(KelCreateDistanceMin(_factory, _softConf, point, pc, limits ? 1 : 0));
      if (!op) return;
      if (limits) {
        op->SetLimits(*limits);
        if (attempt == 0) op->SetInitParam(limits->GetStartParam());
      }
      // A failed run gives no candidate: on a model larger than any fixed distance it would
      // otherwise win as the nearest p-curve.
      if (op->Run() != 0) return;
      found = op->GetParam();
      d = op->GetDistance();
      hasCandidate = true;
    });
    if (error) {
      if (_errTrace) ErrStr("::FindClosestDistance : error : bug KelCreateDistanceMin : Throw\n");
      throw error;
    }
    if (hasCandidate && d < 1.0) break;
  }
  // Without a candidate the caller's index, parameter and best distance stay untouched, so one
  // failed p-curve does not end the search over the others.
  if (!hasCandidate) return;

  if (_traceLevel && pc->EvalPoint(found).DistanceTo(mpt) > 2.0 * d) {
    OutStr("::FindClosestDistance : CONVERGENCE RATTRAP PAR PROJECTION\n");
    KelM2TuvOperatorHold<KelProjectionPtCrv> projection;
    KelError* error = GevTkCompatCtx([&] {
      projection.reset(KelCreateProjection(_factory, _softConf, point, pc, nullptr, 0));
      if (!projection || projection->Run() != 0) return;
      for (int s = 1; s <= projection->GetNumberOfSolutions(); ++s) {
        const double ds = projection->GetPoint(s).DistanceTo(mpt);
        if (ds < d) {
          d = ds;
          found = projection->GetParam(s);
          OutStr("::FindClosestDistance : distance obtenue par projection : %f\n", d);
        }
      }
    });
    if (error) {
      OutStr("::FindClosestDistance : mode trace : error : operator KelProjectionPtCrv* (KelCreateProjection) : "
             "ERROR FLUSHED\n");
      error->Flush();
    }
  }
  if (d < dMin) {
    idx = i;
    param = found;
    dMin = d;
  }
}

void KelM2TuvMergerNYI::ClonePcrv(KelPCurve* pc, KelPCurve*& clone) {
  clone = nullptr;
  if (!pc) return;
  KEL_NULLTRAP(_factory);
  KelTransfoManager manager(KelMathTransformation(), _factory, CloneManagerType);
  // The surface is declared to be its own image before the run, so the copy lies on the same
  // surface object. Code comparing surfaces by pointer, as LengthTest does, depends on this.
  manager.SetImage(pc->GetSurface(), pc->GetSurface());
  manager.Add(pc);
  manager.Run();
  KelGeometry* image = manager.ReadImage(pc);
  // Anything other than a p-curve leaves the clone null, which the cutting methods stop at their
  // null trap before using it.
  if (image && image->IsATypeOf(KelPCurveTypeCode)) clone = static_cast<KelPCurve*>(image);
  if (_traceLevel) {
    KelUnicodeString line("::ClonePcrv");
    AddStrTypTag(pc, line, " ");
    AddStrTypTag(clone, line, " cloned into ");
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

void KelM2TuvMergerNYI::LengthTest(KelListPtrKelPCurve& listJ, KelRawCollint* orisJ, KelPoint* point,
                                   unsigned char& keepCut, double Len1, double Len2) {
  int idx = 0;
  KelCrvParam crvParam;
  // A debug way of finding the p-curve: the first whose nearer end lies within the bounding
  // distance, at that end (1); at 2 it is looked for and the closest search decides all the same.
  static const int firstEnd = KelMathDebug::GetInt("M2Tuv_GEO_OptiForCurveMerger3");
  if (firstEnd > 0 && !Get_DeactivateSlidingMode() && point) {
    KEL_NULLTRAP(_factory);
    const KelMathPoint mpt = point->GetCoord();
    for (int p = 1; p <= listJ.Size(); ++p) {
      KelPCurve* pc = listJ[p];
      if (!pc) continue;
      const double toStart = pc->EvalPoint(pc->GetStartParam()).DistanceTo(mpt);
      const double toEnd = pc->EvalPoint(pc->GetEndParam()).DistanceTo(mpt);
      if (std::fmin(toStart, toEnd) >= _factory->GetBoundingDistance()) continue;
      idx = p;
      crvParam = toEnd <= toStart ? pc->GetEndParam() : pc->GetStartParam();
      break;
    }
  }
  if (firstEnd <= 0 || firstEnd == 2 || Get_DeactivateSlidingMode() || !point)
    GetClosestPCurve(nullptr, nullptr, listJ, point, 0, 1, idx, crvParam);
  // No p-curve of list j at the point: nothing to drop, and the cut is refused.
  if (idx < 1) {
    keepCut = 0;
    return;
  }
  const int n = listJ.Size();
  const double param = crvParam.GetParam();
  // The nearer end, measured in parameter, chooses the neighbour. On a p-curve from 0 to 10 with
  // the point at 2, d1 is 2 and d2 is 8, so the previous entry is taken; at 5 the tie goes to the
  // next. With no entry on that side, nothing is dropped and the cut is refused.
  const double d1 = std::fabs(param - listJ[idx]->GetStartParam().GetParam());
  const double d2 = std::fabs(listJ[idx]->GetEndParam().GetParam() - param);
  int neighbour = 0;
  if (d2 > d1 && idx >= 2)
    neighbour = idx - 1;
  else if (d1 >= d2 && idx < n)
    neighbour = idx + 1;
  if (neighbour == 0) {
    keepCut = 0;
    return;
  }
  const double lenIdx = KelXlatorLengthGeomTool::GetCurveLength(listJ[idx]);
  const double lenNeighbour = KelXlatorLengthGeomTool::GetCurveLength(listJ[neighbour]);
  double lenA = lenIdx;
  // Of the two p-curves meeting near the point, the shorter is the candidate for removal, and the
  // neighbour is taken when they are equal.
  if (lenNeighbour <= lenIdx) {
    idx = neighbour;
    lenA = lenNeighbour;
  }
  KelPCurve* candidate = listJ[idx];
  KelSurface* surface = candidate->GetSurface();
  // An end of the list counts as a change of surface.
  const bool differsBefore = idx < 2 || listJ[idx - 1]->GetSurface() != surface;
  const bool differsAfter = idx >= n || listJ[idx + 1]->GetSurface() != surface;
  // With a point tolerance of 0.001 and a curve tolerance of 0.1, a candidate of 0.005 is dropped
  // and one of 0.2 is kept. One of 0.05 stays only if both pieces of the cut reach 0.001 and its
  // surface differs from those on both sides.
  const bool keep = lenA >= 10.0 * _tolPTIN &&
                    (lenA >= _tolCVIN || (Len1 >= _tolPTIN && Len2 >= _tolPTIN && differsBefore && differsAfter));
  if (_traceLevel) {
    KelUnicodeString line("::LengthTest");
    line.AppendPrintf(keep ? " : keep pc[%d] : " : " : remove pc[%d] from PC list : ", idx);
    AddStrGeometryOrPCurve(line, candidate, _med);
    line.AppendPrintf(" : length_pc %f", lenA);
    OutObjectLevel("%s\n", line.ConvertToChar());
  }
  // Keeping the p-curve leaves keepCut as it came in, so the caller's own length test has the last
  // word.
  if (keep) return;
  keepCut = 0;
  listJ.RemovePosition(idx);
  // Every list keeps one orientation per p-curve.
  if (orisJ && idx <= orisJ->Size()) orisJ->RemovePosition(idx);
}
