// The junctions of each p-curve list (its cutting points), the chord and largest turn of its
// chain, and the removal of the junctions that all lists share.
#include <cmath>
#include <vector>

#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvTracePrint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Walks each p-curve list as a chain of pieces and builds a point at the junctions between
// neighbours, plus one where the chain closes on itself. GetCuttingLPNTall runs GetCuttingLPNTone
// per list, which gets the points from EvaCuttingPNTOScc and adds up the chain's length and turns;
// the sharpest turn over the lists goes back through in-out arguments. The points are made in the
// factory, so the two Suppress methods, which expect filled lists, take a matched point out of its
// list and then out of the factory. On the way _closedLPCV is set, which the pairing code reads.
// Lists are counted from 0, the pieces and points in them from 1.
double AngleBetween(const KelMathVector& a, const KelMathVector& b) { return std::atan2((a ^ b).Norm(), a * b); }

// The orientation of p-curve i of a list of orientations; +1 beyond its end.
int OriAt(const KelRawCollint& oris, int i) { return i >= 1 && i <= oris.Size() ? oris[i] : 1; }

}  // namespace

// An ori other than 1 selects the end of the p-curve, so a caller that wants the far end of a
// piece passes its orientation negated.
void KelM2TuvMergerNYI::GetMptOfPcrvExtremity(KelGeoFactory*, KelPCurve* pcurve, int ori, KelMathPoint& out) {
  KEL_NULLTRAP(pcurve);
  out = pcurve->EvalPoint(ori == 1 ? pcurve->GetStartParam() : pcurve->GetEndParam());
}

// T_LPNT needs _N_T_pLPCV entries; entry i receives the points of list i, and a null or empty list
// leaves its entry as it was. The other four arguments are in-out: nothing resets them here, so
// the incoming MaxCorde and MaxMaxAngle are the marks to beat, and iPC and iLPCV keep their values
// when no list beats them.
void KelM2TuvMergerNYI::GetCuttingLPNTall(KelListPtrKelPoint* T_LPNT, double& MaxCorde, double& MaxMaxAngle, int& iPC,
                                          int& iLPCV) {
  // A thin loop of two edges runs both edges the same way: every p-curve in its own direction.
  const bool allPositive = _med && _med->GetIncidentThinLoop(1) && ThinLoop1NbEdges() == 2;
  for (int i = 0; i < _N_T_pLPCV; ++i) {
    KelListPtrKelPCurve* list = _T_pLPCV[i];
    if (!list) continue;
    KelRawCollint oris;
    if (_T_oriLPCV) oris = _T_oriLPCV[i];
    if (allPositive)
      for (int k = 1; k <= oris.Size(); ++k) oris.Set(k, 1);
    double corde = 0.0;
    double maxAngle = 0.0;
    int ixL = 0;
    if (list->Size() > 0) GetCuttingLPNTone(*list, oris, T_LPNT[i], corde, maxAngle, ixL, i);
    if (corde > MaxCorde) MaxCorde = corde;
    // A chain no longer than _tolCVIN cannot set the largest turn, since directions between almost
    // coincident points mean little. The strict comparison keeps the earlier list on a tie.
    if (corde > _tolCVIN && maxAngle > MaxMaxAngle) {
      if (_traceLevel) {
        KelUnicodeString head;
        StrObjectLevel(head, "::GetCuttingLPNTall : iT %d : MAJ_MaxMaxAngle : (CurrentAngle = %g > ioMaxMaxAngle = %g) => ",
                       i, maxAngle, MaxMaxAngle);
        const char* h = head.ConvertToChar();
        OutStr("%s          ioMaxMaxAngle %g -> %g\n", h, MaxMaxAngle, maxAngle);
        OutStr("%s   ioMaxMaxAngle_PC_ixL %d -> %d\n", h, iPC, ixL);
        OutStr("%s ioMaxMaxAngle_LPCV_ixT %d -> %d\n", h, iLPCV, i);
      }
      MaxMaxAngle = maxAngle;
      // The piece index counts from 1 within its list, whereas the list index below counts from 0.
      iPC = ixL;
      iLPCV = i;
    }
  }
}

// An open chain of n pieces gives n - 1 points in chain order; a closed one gives n, with the
// closure point first. oCorde is the length of the polyline from the start through the junctions
// to the end, not the straight distance. For two pieces with start (0,0,0), junction (3,0,0) and
// end (3,4,0), oCorde is 3 + 4 = 7 and oMaxAngle is atan2(12, 0), about 1.57 radians.
void KelM2TuvMergerNYI::GetCuttingLPNTone(KelListPtrKelPCurve& list, KelRawCollint oris, KelListPtrKelPoint& points,
                                          double& oCorde, double& oMaxAngle, int& oMaxAngle_PC_ixL, int iT) {
  oCorde = 0.0;
  oMaxAngle = 0.0;
  oMaxAngle_PC_ixL = 0;
  // Emptied before the size test, so an empty list yields no points instead of those from an
  // earlier call.
  points.RemoveAll();
  const int n = list.Size();
  if (n == 0) return;
  KelUnicodeString head;
  if (_traceLevel) {
    StrObjectLevel(head, "::GetCuttingLPNTone : iT %d : iOrientLPCV_iT_ALWAYS_POSITIVE %d", iT, 1);
    OutStr("%s\n", head.ConvertToChar());
    OutStr("%s : compute_cutting_points_from_nPCV %d : n_oLPNT_INP %d : oCorde %g\n", head.ConvertToChar(), n,
           points.Size(), oCorde);
    for (int i = 1; i <= n; ++i) {
      KelUnicodeString line;
      line.AppendPrintf("%s : pc[%d/%d] ", head.ConvertToChar(), i, n);
      AddStrGeometryOrPCurve(line, list[i], _med);
      OutStr("%s\n", line.ConvertToChar());
    }
  }
  const char* h = head.ConvertToChar();

  // The ends take the orientations of the list only along a thin loop of three edges or more;
  // the junctions take them along any thin loop; an ordinary edge runs every p-curve in its
  // own direction.
  const bool thin = IsThin();
  const bool endsOriented = _med && _med->GetIncidentThinLoop(1) && ThinLoop1NbEdges() >= 3;
  // A missing orientation counts as +1. The last piece is stricter than the first: its orientation
  // is read only if there is exactly one entry per piece.
  const int oriSta = endsOriented ? (oris.Size() > 0 ? oris[1] : 1) : 1;
  const int oriEnd = endsOriented ? (oris.Size() == n ? oris[n] : 1) : 1;
  auto junctionOri = [&](int i) { return thin ? OriAt(oris, i) : 1; };

  KEL_NULLTRAP(_factory);
  KEL_NULLTRAP(list[1]);
  KelMathPoint mptSta, mptEnd;
  GetMptOfPcrvExtremity(_factory, list[1], oriSta, mptSta);
  KEL_NULLTRAP(list[n]);
  // The sign is turned because the far end is wanted: oriEnd +1 becomes -1 and selects the end
  // parameter, oriEnd -1 becomes +1 and selects the start parameter.
  GetMptOfPcrvExtremity(_factory, list[n], -oriEnd, mptEnd);

  const double distStaEnd = mptSta.DistanceTo(mptEnd);
  if (distStaEnd < _tolPTIN) {
    // One closed list is enough to set this, and an open list that follows does not clear it.
    // Merge2Lists then looks for the piece at which the second list has to start.
    _closedLPCV = 1;
    // The closure is the junction from the last piece back to the first. With a single closed
    // p-curve both arguments are that same curve, and its end is joined to its own start.
    KelPoint* closure = EvaCuttingPNTOScc(list[n], list[1], junctionOri(n), junctionOri(1), n, 1, iT, n);
    if (closure) points.Append(closure);
    if (_traceLevel) {
      OutStr("%s : closed_curves at _tolPTIN %g : distStaEndLPCV %g : closure_point\n", h, _tolPTIN, distStaEnd);
      OutStr("%s : add_cutting_point_A oLPNT[%d]\n", h, points.Size());
    }
  } else if (_traceLevel) {
    OutStr("%s : opened_curves at _tolPTIN %g : distStaEndLPCV %g\n", h, _tolPTIN, distStaEnd);
  }

  if (n == 1) {
    if (_traceLevel) {
      KelUnicodeString line(head);
      AddStrPoint(mptSta, line, " : single_PC : sta ");
      AddStrPoint(mptEnd, line, " : single_PC : end ");
      OutStr("%s\n", line.ConvertToChar());
    }
    // A single piece leaves with oCorde and oMaxAngle at 0, so it cannot win the largest turn in
    // GetCuttingLPNTall.
    return;
  }

  KelMathPoint prev = mptSta;
  KelMathVector prevDir;
  bool hasPrevDir = false;
  for (int i = 1; i <= n - 1; ++i) {
    if (_traceLevel) {
      KelUnicodeString line(head);
      line.AppendPrintf(" : indexA %d : ", i);
      AddStrGeometryOrPCurve(line, list[i], _med);
      line.AppendPrintf(" : indexB %d : ", i + 1);
      AddStrGeometryOrPCurve(line, list[i + 1], _med);
      OutStr("%s\n", line.ConvertToChar());
    }
    KelPoint* point = EvaCuttingPNTOScc(list[i], list[i + 1], junctionOri(i), junctionOri(i + 1), i, i + 1, iT, n);
    // Without a point prev stays where it was, so the next segment spans both pieces.
    if (!point) continue;
    points.Append(point);
    if (_traceLevel) OutStr("%s : add_cutting_point_B oLPNT[%d]\n", h, points.Size());
    const KelMathPoint cur = point->GetCoord();
    const double d = prev.DistanceTo(cur);
    // Short segments count towards the length too, although they are ignored for the angle below.
    oCorde += d;
    // A segment shorter than this is noise: it neither gives an angle nor sets the reference.
    if (d > 100.0 * _tolPTIN) {
      const KelMathVector dir = cur - prev;
      if (hasPrevDir) {
        // The angle is the turn between two successive long segments, from 0 for straight on to pi
        // for doubling back. With _tolPTIN at 0.001 a segment must exceed 0.1 to take part, so one
        // of 0.05 is passed over and the next long segment is compared with the one before it.
        const double angle = AngleBetween(dir, prevDir);
        if (angle > oMaxAngle) {
          if (_traceLevel) {
            OutStr("%s : MAJ_MaxMaxAngle_A : (LocalAngle = %g > oMaxAngle = %g) =>        oMaxAngle %g -> %g\n", h,
                   angle, oMaxAngle, oMaxAngle, angle);
            OutStr("%s : MAJ_MaxMaxAngle_A : (LocalAngle = %g > oMaxAngle = %g) => oMaxAngle_PC_ixL %d -> %d\n", h,
                   angle, oMaxAngle, oMaxAngle_PC_ixL, i + 1);
          }
          oMaxAngle = angle;
          oMaxAngle_PC_ixL = i + 1;
        }
      }
      prevDir = dir;
      hasPrevDir = true;
    }
    // The position advances even after a short segment, while prevDir does not; the next direction
    // is therefore measured from the latest junction.
    prev = cur;
  }
  const double d = prev.DistanceTo(mptEnd);
  // The closing segment from the last junction to the chain's end is held against _tolCVIN, not
  // against 100 times _tolPTIN as inside the loop.
  if (d > _tolCVIN && hasPrevDir) {
    const double angle = AngleBetween(mptEnd - prev, prevDir);
    if (angle > oMaxAngle) {
      if (_traceLevel)
        OutStr("%s : MAJ_MaxMaxAngle_B : (LocalAngle = %g > oMaxAngle = %g) => oMaxAngle %g -> %g\n", h, angle,
               oMaxAngle, oMaxAngle, angle);
      oMaxAngle = angle;
    }
  }
  oCorde += d;
  if (_traceLevel)
    OutStr("%s : compute_cutting_points_from_nPCV %d : n_oLPNT_OUT %d : oCorde %g\n", h, n, points.Size(), oCorde);
}

// Makes a new factory point where pcA, run along oriA, hands over to pcB, run along oriB. On a
// shared surface the two ends are averaged in parameter space, so the point still lies on the
// surface. On different surfaces the parameters cannot be compared, and the end of pcA alone
// decides. iA, iB, iT and n serve the trace.
KelPoint* KelM2TuvMergerNYI::EvaCuttingPNTOScc(KelPCurve* pcA, KelPCurve* pcB, int oriA, int oriB, int iA, int iB,
                                               int iT, int n) {
  KEL_NULLTRAP(pcA);
  KEL_NULLTRAP(pcB);
  KelSurface* surfaceA = pcA->GetSurface();
  KelSurface* surfaceB = pcB->GetSurface();
  KEL_NULLTRAP(surfaceA);
  KEL_NULLTRAP(surfaceB);
  KEL_NULLTRAP(_factory);
  // This is the end at which pcA is left; for pcB below it is the end at which it is entered,
  // hence the opposite choice of parameters.
  const KelSurParam uvA = pcA->EvalSurParam(oriA == 1 ? pcA->GetEndParam() : pcA->GetStartParam());
  KelSurParam uv = uvA;
  int type = 3;
  double du = 0, dv = 0;
  if (surfaceA == surfaceB) {
    const KelSurParam uvB = pcB->EvalSurParam(oriB == 1 ? pcB->GetStartParam() : pcB->GetEndParam());
    du = uvB.GetParamU() - uvA.GetParamU();
    dv = uvB.GetParamV() - uvA.GetParamV();
    const KelSurLimits& limits = surfaceA->GetLimits();
    const double U = limits.GetHighU() - limits.GetLowU();
    const double V = limits.GetHighV() - limits.GetLowV();
    // Take a U range of 0 to 10. Ends at 9.9 and 0.1 give du = -9.8, beyond 5, so uvA is kept,
    // because the average of 5 would lie half a turn away. Ends at 2.0 and 2.2 give du = 0.2 and
    // the middle 2.1.
    if (std::fabs(du) > 0.5 * U || std::fabs(dv) > 0.5 * V) {
      // The two ends lie on either side of a period: their middle is on the far side.
      type = 1;
    } else {
      type = 2;
      uv = KelSurParam(uvA.GetParamU() + 0.5 * du, uvA.GetParamV() + 0.5 * dv);
    }
  }
  KelPoint* point = _factory->CreateCartesianPoint(surfaceA->EvalPoint(uv));
  if (_traceLevel) {
    KelUnicodeString line;
    StrObjectLevel(line, "::EvaCuttingPNTOScc : iT %d : type_cutting_point_%d", iT, type);
    if (type == 1)
      line.AppendPrintf(" : sp_PCRV1 : same_surface : distance_PC1_PC2_GREATER_THAN_HALF_U_OR_V %g : "
                        "abs_dx_v_sp2_sp1 %g : abs_dy_v_sp2_sp1 %g",
                        std::hypot(du, dv), std::fabs(du), std::fabs(dv));
    else if (type == 2)
      line.AppendPrintf(" : new_spar : same_surface : milieu_sp_PCRV1_sp_PCRV2 : distance_sp_PCRV1_sp_PCRV2 %g",
                        std::hypot(du, dv));
    else
      line.Append(" : sp_PCRV1 : diff_surface");
    line.AppendPrintf(" : pc1[%d/%d]", iA, n);
    line.AppendPrintf(" : pc2[%d/%d]", iB, n);
    AddStrPoint(point->GetCoord(), line, " : result_point : ");
    OutStr("%s\n", line.ConvertToChar());
  }
  return point;
}

// Returns the position, counted from 1, of the nearest point closer than 10 times tol, or 0 if
// there is none. Distances stay squared: tol 0.001 gives a bound of 0.0001, which is a distance of
// 0.01. Both comparisons are strict, so the first of two equally near points wins and a tol of 0
// matches nothing.
int KelM2TuvMergerNYI::FindSimilarPoint(const KelListPtrKelPoint& points, const KelMathPoint& mpt, double tol) {
  const double bound = 100.0 * tol * tol;
  int best = 0;
  // Starting above the bound lets the first point that passes the bound test become the best.
  double bestD = bound + 1.0;
  for (int j = 1; j <= points.Size(); ++j) {
    KEL_NULLTRAP(points[j]);
    const double d2 = points[j]->GetCoord().SquareDistanceTo(mpt);
    if (d2 < bound && d2 < bestD) {
      best = j;
      bestD = d2;
    }
  }
  return best;
}

// Takes the first list as the reference and removes a point when each other list has a similar
// one. With positions 0, 5 and 9 in the first list and 5 and 9 in the second, 5 and 9 go from both
// and 0 stays.
void KelM2TuvMergerNYI::SuppressMatchedPoints(KelListPtrKelPoint* T_LPNT) {
  const int N = _N_T_pLPCV;
  // A lone list would have nothing to disagree with it and would lose all its points.
  if (N <= 1) return;
  if (_traceLevel) {
    OutObjectLevel("::SuppressMatchedPoints\n");
    TracePointLists(T_LPNT, "::SuppressMatchedPoints : lists_of_points_INI : ioT_LPNT");
  }
  if (T_LPNT[0].Size() == 0) {
    if (_traceLevel) OutObjectLevel("::SuppressMatchedPoints : no_point_on_first_LPCV : nothing_to_do\n");
    return;
  }
  std::vector<int> found(static_cast<size_t>(N), 0);
  for (int k = 1; k <= T_LPNT[0].Size(); ++k) {
    KelPoint* point = T_LPNT[0][k];
    KEL_NULLTRAP(point);
    const KelMathPoint mpt = point->GetCoord();
    found[0] = k;
    bool all = true;
    for (int t = 1; t < N; ++t) {
      found[static_cast<size_t>(t)] = FindSimilarPoint(T_LPNT[t], mpt, _tolPTIN);
      if (found[static_cast<size_t>(t)] == 0) {
        if (_traceLevel) OutObjectLevel("::SuppressMatchedPoints : [liste%d] : no_similar_point_found\n", t);
        all = false;
        // Entries of found after this list may be left from an earlier point; they are not read,
        // because the point is skipped.
        break;
      }
    }
    if (!all) continue;
    // Removal waits until a match is known in every list, so a partial match changes nothing. One
    // position per list is removed, so the positions found in the others stay valid.
    for (int t = 0; t < N; ++t) {
      const int at = found[static_cast<size_t>(t)];
      const int before = T_LPNT[t].Size();
      // The pointer is fetched first, since after the removal this position holds the next point
      // or none.
      KelPoint* gone = T_LPNT[t][at];
      T_LPNT[t].RemovePosition(at);
      if (_factory) _factory->Remove(gone);
      if (_traceLevel)
        OutObjectLevel("::SuppressMatchedPoints : suppression_point_ifound %d : from_list_iTtl %d : "
                       "LPNT_iTtl_npoint : %d -> %d\n",
                       at, t, before, T_LPNT[t].Size());
    }
    --k;  // the point that moved into position k comes next
  }
  TracePointLists(T_LPNT, "::SuppressMatchedPoints : lists_of_points_END : ioT_LPNT");
}

// Unlike SuppressMatchedPoints, this tries the points of each list as the reference, because
// similarity does not carry over from one pair to the next. With _tolPTIN 0.001 and points at 0,
// 0.009 and 0.018 in three lists, the first misses the third by 0.018, beyond 0.01; seen from the
// second, both others are 0.009 away and the three are removed.
void KelM2TuvMergerNYI::SuppressSimilarPoints(KelListPtrKelPoint* T_LPNT, int n) {
  const int N = _N_T_pLPCV;
  if (n != N) {
    if (_traceLevel)
      OutObjectLevel("::SuppressSimilarPoints : internal error : iN_T_LPNT != _N_T_pLPCV : %d != %d  : return\n", n,
                     N);
    return;
  }
  int total = 0;
  for (int t = 0; t < N; ++t) total += T_LPNT[t].Size();
  if (total == 0) {
    if (_traceLevel) OutObjectLevel("::SuppressSimilarPoints : no_KelPoint_in_all_LPNT : return\n");
    return;
  }
  std::vector<int> found(static_cast<size_t>(N), 0);
  for (int t = 0; t < N; ++t) {
    for (int k = 1; k <= T_LPNT[t].Size(); ++k) {
      KelPoint* point = T_LPNT[t][k];
      KEL_NULLTRAP(point);
      const KelMathPoint mpt = point->GetCoord();
      int missing = 0;
      for (int s = 0; s < N; ++s) {
        if (s == t) {
          // The point's own position is used without a search, which could return an earlier
          // duplicate at the same place and upset the step back of k.
          found[static_cast<size_t>(s)] = k;
          continue;
        }
        const int at = T_LPNT[s].Size() > 0 ? FindSimilarPoint(T_LPNT[s], mpt, _tolPTIN) : 0;
        found[static_cast<size_t>(s)] = at;
        if (at == 0) ++missing;
      }
      if (_traceLevel)
        OutObjectLevel("::SuppressSimilarPoints : ipntL0_%d_nLppnt0_%d : test_suppress_mpt0 %d = "
                       "(nb_LAQ0_without_POCO_with_mpt0 == 0) = (%d == 0)\n",
                       k, T_LPNT[t].Size(), missing == 0, missing);
      if (missing != 0) continue;
      for (int s = 0; s < N; ++s) {
        const int at = found[static_cast<size_t>(s)];
        const int before = T_LPNT[s].Size();
        KelPoint* gone = T_LPNT[s][at];
        T_LPNT[s].RemovePosition(at);
        if (_factory) _factory->Remove(gone);
        if (_traceLevel)
          OutObjectLevel("::SuppressSimilarPoints : suppress_point_ifound %d : from_LPNT_iTtl %d : "
                         "LPNT_iTtl_npoint : %d -> %d\n",
                         at, s, before, T_LPNT[s].Size());
      }
      if (_traceLevel) OutObjectLevel("::SuppressSimilarPoints : OK : suppressed_from_Lppnt0\n");
      // The list being walked has lost its entry k, so the same position is looked at again.
      --k;
    }
  }
}
