// Where a loop walked on the patch touches the patch border at one point and leaves it again:
// the region the chain bounds is pinched there, and the walk must start a new contour.
#include <algorithm>
#include <cmath>

#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelGeoFactory.h"
#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParamList.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelPCurve.h"
#include "KelRawCollVal.h"

namespace {

// The low four bits of a position word mark the patch sides: 8 is side 0, 4 is side 1, 2 is side 2
// and 1 is side 3. A word with none of them set is off the border.
constexpr uint16_t SideBits = 15;

bool OnBorder(const KelM2TuvPatchParam& p) { return (p.GetPosition().GetWord() & SideBits) != 0; }
// One common side is enough, so a corner shares a side with points on both of its sides: words 12
// and 4 have side 1 in common.
bool ShareSide(const KelM2TuvPatchParam& p, const KelM2TuvPatchParam& q) {
  return (p.GetPosition().GetWord() & q.GetPosition().GetWord() & SideBits) != 0;
}
// Tells a point on one side from a corner: word 4 gives 1, word 12 gives 2.
int SideBitCount(const KelM2TuvPatchParam& p) {
  const uint16_t w = p.GetPosition().GetWord() & SideBits;
  return ((w >> 3) & 1) + ((w >> 2) & 1) + ((w >> 1) & 1) + (w & 1);
}

// A v-edge without an M edge, or whose M edge has no owning loop, counts as not certified.
bool IsCertifiedNonManifold(KelM2TuvFace* face, KelM2TuvVEdge* vedge) {
  KelM2TuvLoop* loop = vedge->GetMEdge() ? KelM2TuvFaceServices::Get().GetLoopOwning(face, vedge->GetMEdge()) : nullptr;
  return loop && loop->Get_NM_STATUS() == LOO_NM_STATUS_YES;
}

KelMathVector Unit(const KelMathVector& v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A null vector comes back unchanged, which avoids a division by zero.
  return n > 0 ? KelMathVector(v.x / n, v.y / n, v.z / n) : v;
}
double Dot(const KelMathVector& a, const KelMathVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
KelMathVector Blend(double s, const KelMathVector& a, double t, const KelMathVector& b) {
  return Unit(KelMathVector(s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z));
}
// The sign is kept, and on equal magnitudes the second value is returned.
double LargerMagnitude(double first, double second) { return std::fabs(first) > std::fabs(second) ? first : second; }

}  // namespace

// The ends of e on the patch: junction with f (its end when f follows it along the chain, else
// its start) and far end. False without record.
bool KelM2TuvVFace::GetJunctionEnds(KelM2TuvVEdge* e, KelM2TuvVEdge* f, KelM2TuvPatchParam& junction,
                                    KelM2TuvPatchParam& far) {
  if (!e || !_mface || !e->GetSideRecordOnPatch(_mface, _patch)) return false;
  KelM2TuvPatchParam start, end;
  e->GetEndPatchParams(_mface, _patch, start, end);
  // Any f other than the chain successor gives the start, so the caller has to know that e and f
  // are chained.
  const bool atEnd = e->GetChainNext(_mface) == f;
  junction = atEnd ? end : start;
  far = atEnd ? start : end;
  return true;
}

// Goes over the pairs of neighbours in A and gathers candidate pinches run by run, a run being a
// stretch without a chain break. S receives the positions in A that start a new contour, and T the
// v-edges to put in the first contour instead. Candidates reach S only when their run ends with at
// least two points, because a single touch separates nothing.
void KelM2TuvVFace::FindPinchSplits(KelM2TuvVEdge* const* A, int n, KelRawCollint& S, KelM2TuvObjects& T) {
  if (n < 1 || !A || !_mface) return;
  KelM2TuvPatchService* service = KelM2TuvFaceServices::Get().GetPatchService(_mface);
  // A surface on a single patch has no pinch splits.
  if (!service || service->GetNu() * service->GetNv() == 1) return;
  KelM2TuvFace* face = _mface;
  auto chained = [face](KelM2TuvVEdge* a, KelM2TuvVEdge* b) {
    return a && b && (a->GetChainNext(face) == b || a->GetChainPrev(face) == b);
  };
  int runStart = 0;
  int k = 0;
  KelRawCollint B;
  KelM2TuvPatchParamList Q;
  // The count, positions and points describe the same run and must be cleared together. T is left
  // alone, since it belongs to the run that starts at A[0].
  auto resetRun = [&]() {
    k = 0;
    B.RemoveAll();
    Q.RemoveAllAndDelete();
  };
  KelM2TuvVEdge* prev = A[0];
  bool nm = IsCertifiedNonManifold(face, prev);
  for (int i = 0; i <= n - 1; ++i) {
    // The last v-edge is paired with A[0]. That pair can end a run but is not tested for a pinch.
    const int j = i == n - 1 ? 0 : i + 1;
    KelM2TuvVEdge* cur = A[j];
    if (!chained(cur, prev) || T.Locate(cur) > 0) {
      // The run ends: a border point where the chain breaks off pairs with a single pinch.
      if (k >= 1 && i > 0) {
        KelM2TuvPatchParam e1, e0;
        if (GetJunctionEnds(prev, A[i - 1], e1, e0) && OnBorder(e0) && !OnBorder(e1) &&
            (Q.Size() == 0 || !ShareSide(e0, *Q.Get(Q.Size())))) {
          // The count grows but B does not: the chain break starts a new contour by itself. One
          // pinch plus this point gives k = 2 and one position in S.
          ++k;
          Q.AppendCopy(e0);
        }
      }
      if (k >= 2) {
        for (int b = 1; b <= B.Size(); ++b) S.Append(B[b]);
        _extraPatchParams.AppendCopies(Q);
      } else if (runStart == 0) {
        // The first run found too little, so its v-edges go back into the ordinary walk. A later
        // failing run leaves T as it is.
        T.RemoveAll();
      }
      resetRun();
      runStart = j;
    } else if (!nm && i != n - 1) {
      KelM2TuvPatchParam a, a2, b, b2;
      if (GetJunctionEnds(prev, cur, a, a2) && GetJunctionEnds(cur, prev, b, b2) && OnBorder(a) && OnBorder(b)) {
        // A v-edge with both ends on one side breaks the sequence of pinches, so whatever the run
        // has gathered is dropped.
        if (ShareSide(a, a2) || ShareSide(b, b2)) {
          resetRun();
        } else if (IsPinchPoint(prev, cur, a, b, A, n)) {
          ++k;
          B.Append(j);
          Q.AppendCopy(a);
          // In a loop of two v-edges the next and the previous are the same, so their far ends are
          // tested as a second point. Position i may be 0, which the walk does not look up because
          // it starts at 1.
          if (cur->GetChainNext(face) == cur->GetChainPrev(face)) {
            int s = 5;
            if (AreOnSameSideLine(a2, b2, s) && !IsOtherVEdgeNear(prev, cur, a2, A, n)) {
              ++k;
              B.Append(i);
              Q.AppendCopy(a2);
            }
          } else if (k == 1 && runStart == 0) {
            WalkBackFromPinch(prev, cur, n, T, Q, resetRun);
          }
        }
      }
    }
    prev = cur;
    nm = IsCertifiedNonManifold(face, cur);
  }
  if (S.Size() == 0) T.RemoveAll();
}

// From the pinch, backwards along the chain away from cur: the v-edges that run along a side or
// leave the pinch's side line are taken out of the walk; they make the first contour.
void KelM2TuvVFace::WalkBackFromPinch(KelM2TuvVEdge* prev, KelM2TuvVEdge* cur, int n, KelM2TuvObjects& T,
                                      KelM2TuvPatchParamList& Q, const std::function<void()>& resetRun) {
  KelM2TuvFace* face = _mface;
  KelM2TuvVEdge* w = prev;
  KelM2TuvVEdge* x = cur;
  bool haveG = false;
  KelM2TuvPatchParam lastG;
  // The guard ends the walk on a closed chain after n steps.
  for (int guard = 0; guard < n; ++guard) {
    KelM2TuvVEdge* y = w->GetChainPrev(face);
    // y is the neighbour of w on the side away from x, so the walk keeps its direction whichever
    // way the chain is oriented.
    if (y == x) y = w->GetChainNext(face);
    if (!y || !y->IsOnUVPatch(_patch, face) || !y->GetSideRecordOnPatch(face, _patch) || T.Locate(y) > 0) break;
    KelM2TuvPatchParam g, gFar, h, h2;
    GetJunctionEnds(w, y, g, gFar);
    GetJunctionEnds(y, w, h, h2);
    haveG = true;
    // Set before the stop test below, so that it holds the last junction examined even when y is
    // not taken.
    lastG = g;
    int s = 5;
    if (!(ShareSide(h, h2) || !AreOnSameSideLine(g, h, s))) break;
    // The pinch's own v-edge is added only once a second one follows, so T is either empty or
    // holds at least two, in backward order.
    if (T.Size() == 0) T.Append(prev);
    T.Append(y);
    x = w;
    w = y;
  }
  if (T.Size() == 0) return;
  if (T.Size() < n) {
    if (haveG && Q.Size() > 0) {
      // Q owns its entries, so the point is copied before it is deleted. The junction where the
      // walk stopped goes in ahead of it: (P) becomes (G, P), and the pinch stays last, where the
      // run-end test compares against it.
      const KelM2TuvPatchParam former = *Q.Get(Q.Size());
      delete Q.Get(Q.Size());
      Q.RemovePosition(Q.Size());
      Q.AppendCopy(lastG);
      Q.AppendCopy(former);
    }
  } else {
    // With the whole loop taken out nothing is left to divide, so the pinch no longer counts.
    resetRun();
  }
}

bool KelM2TuvVFace::IsPinchPoint(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2, const KelM2TuvPatchParam& a,
                                 const KelM2TuvPatchParam& b, KelM2TuvVEdge* const* A, int n) {
  if (!e1 || !e2 || !A) return false;
  // 5 stands for no side. AreOnSameSideLine replaces it with the side found, which
  // AreBothVEdgesLeaving then needs.
  int s = 5;
  if (!AreOnSameSideLine(a, b, s)) return false;
  if (!AreBothVEdgesLeaving(a, b, e1, e2, s)) return false;
  const int c = CountVEdgeIntersections(e1, e2);
  // Chained v-edges meet once at their junction, and the two of a two-edge loop meet twice. More
  // meetings than that rule out a pinch.
  const int limit = e2->GetChainNext(_mface) == e2->GetChainPrev(_mface) ? 2 : 1;
  // A count that failed (negative) verifies nothing: no pinch on an unverified point.
  if (c < 0 || c > limit) return false;
  return !IsOtherVEdgeNear(e1, e2, a, A, n);
}

bool KelM2TuvVFace::AreOnSameSideLine(const KelM2TuvPatchParam& p, const KelM2TuvPatchParam& q, int& s) {
  if (!OnBorder(p) || !OnBorder(q)) return false;
  const uint16_t w = p.GetPosition().GetWord();
  // At a corner the highest bit wins: word 12 gives side 0. If either point is off the border, s
  // keeps the caller's value.
  s = (w & 8) ? 0 : (w & 4) ? 1 : (w & 2) ? 2 : 3;
  if (!_patch || !_mface) return false;
  KelM2TuvPatchParam e1, e2;
  KelM2TuvPatchUtility::GetSideEnds(_patch, s, e1, e2);
  const KelMathVector2D d = e2.GetSurParamRaw() - e1.GetSurParamRaw();
  const KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
  KelM2TuvEngine* engine = GetEngine();
  if (!utility || !engine) return false;
  const KelM2TuvPatchParam* pair[2] = {&p, &q};
  bool flags[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    // A corner point keeps its flag false, so the whole test fails for it.
    if (SideBitCount(*pair[k]) != 1) continue;
    KelM2TuvPatch* patches[1] = {_patch};
    const int one = 1;
    KelM2TuvPatchParam nearest;
    if (utility->ComputeNearestBorderParam(_mface, _patch, *pair[k], pair[1 - k], patches, one, GetContext().resolution,
                                           nearest))
      flags[k] = (nearest.GetSurParamRaw() - e1.GetSurParamRaw()).IsParallel(d);
  }
  return flags[0] && flags[1];
}

// Each v-edge must have its matter, near the junction, turned outwards across side s by more than
// the resolution. One that does not is enough to refuse the pinch.
bool KelM2TuvVFace::AreBothVEdgesLeaving(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam&, KelM2TuvVEdge* e1,
                                         KelM2TuvVEdge* e2, int s) {
  KelM2TuvEngine* engine = GetEngine();
  KelGeoFactory* factory = engine ? GetFactory() : nullptr;
  if (!engine || !factory || !_patch || !_mface || s > 3) return false;
  const double r = factory->GetResolution();
  KelMathVector vout;
  a.GetVectorOut(s, vout);
  KelMathPoint at;
  a.GetPoint(at);
  // The vectors out across the other side of each corner of side s.
  KelM2TuvPatchParam c1, c2;
  KelM2TuvPatchUtility::GetSideEnds(_patch, s, c1, c2);
  KelMathVector o[2];
  const KelM2TuvPatchParam* corners[2] = {&c1, &c2};
  for (int k = 0; k < 2; ++k) {
    int s1 = 4, s2 = 4;
    corners[k]->GetPosition().GetSides(s1, s2);
    // Picks the corner's side that is not s: for s = 0 and corner sides 0 and 2 it is 2. With no
    // such side the result is 5 and no vector is computed.
    const int other = s1 != s && s1 < 4 ? s1 : (s2 != s && s2 < 4 ? s2 : 5);
    if (other < 4) a.GetVectorOut(other, o[k]);
  }
  KelM2TuvVEdge* edges[2] = {e1, e2};
  for (KelM2TuvVEdge* e : edges) {
    KelMathPoint p0, p1;
    KelMathVector d10, d11, d20, d21;
    e->EvalDerivatives(p0, d10, 0.0, &d20);
    e->EvalDerivatives(p1, d11, 1.0, &d21);
    // The parameter end nearer to the junction is used, and a tie takes the end at 1.
    const bool atEnd = at.DistanceTo(p1) <= at.DistanceTo(p0);
    const double ratio = atEnd ? 1.0 : 0.0;
    // The tangent must point from the junction into the v-edge, so it is reversed at the end. The
    // second derivative does not depend on the direction of travel and keeps its sign.
    KelMathVector t = Unit(atEnd ? KelMathVector(-d11.x, -d11.y, -d11.z) : d10);
    KelMathVector second = Unit(atEnd ? d21 : d20);
    KelMathVector matter;
    KelM2TuvPatchParam pp;
    e->EvalOnPatch(_mface, _patch, matter, pp, nullptr, nullptr, ratio);
    matter = Unit(matter);
    const KelMathVector& o1 = o[0];
    const KelMathVector& o2 = o[1];
    const double os = Dot(o1, second);
    // The tangent is bent slightly by the curvature's share along the first corner vector, so that
    // a v-edge starting square to the side still shows which way it turns.
    const KelMathVector wv = Blend(0.9, t, 0.1 * os, o1);
    const double ak = Dot(o1, t), bk = Dot(o2, t), ck = Dot(o1, wv), dk = Dot(o2, wv);
    const double m1 = std::fabs(ck) >= std::fabs(dk) ? ck : dk;
    const double m2 = std::fabs(ak) > std::fabs(bk) ? ak : bk;
    double value = Dot(vout, matter);
    // When the v-edge leans towards neither corner, the plain outward vector is measure enough.
    // Otherwise it is tilted towards the corner leaned to, and the stronger of the two readings
    // decides.
    if (std::max(std::fabs(m1), std::fabs(m2)) > 2 * r) {
      const KelMathVector& toward = std::max(ck, ak) <= std::max(dk, bk) ? o2 : o1;
      const KelMathVector u = Blend(0.7, vout, 0.3, toward);
      value = LargerMagnitude(Dot(vout, matter), Dot(u, matter));
      if (std::fabs(Dot(u, matter)) == std::fabs(Dot(vout, matter))) value = Dot(u, matter);
    }
    if (value <= r) return false;
  }
  return true;
}

bool KelM2TuvVFace::IsOtherVEdgeNear(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2, const KelM2TuvPatchParam& p,
                                     KelM2TuvVEdge* const* A, int n) {
  KelGeoFactory* factory = GetFactory();
  if (!factory || !A || !_mface) return false;
  const double r = factory->GetResolution();
  KelMathPoint x;
  p.GetPoint(x);
  for (int i = 0; i < n; ++i) {
    KelM2TuvVEdge* g = A[i];
    // The two v-edges of the pinch touch the point themselves, and one without a record on this
    // patch has no curve here to measure.
    if (!g || g == e1 || g == e2 || !g->GetSideRecordOnPatch(_mface, _patch)) continue;
    KelM2TuvPatchParam start, end;
    g->GetEndPatchParams(_mface, _patch, start, end);
    if (!KelM2TuvPatchPosition::AreOnSameSide(start.GetPosition(), p.GetPosition()) &&
        !KelM2TuvPatchPosition::AreOnSameSide(end.GetPosition(), p.GetPosition()))
      continue;
    // A distance that could not be measured is near: it blocks the split.
    if (DistanceToVEdge(g, x) < 100 * r) return true;
  }
  return false;
}

// Gives 0 when either v-edge has no record on the patch, and -1 when the operator could not be
// made or failed. IsPinchPoint accepts the first and refuses the second.
int KelM2TuvVFace::CountVEdgeIntersections(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2) {
  KelM2TuvEngine* engine = GetEngine();
  KelM2TuvPatchSideRecord* r1 = e1 && _mface ? e1->GetSideRecordOnPatch(_mface, _patch) : nullptr;
  KelM2TuvPatchSideRecord* r2 = e2 && _mface ? e2->GetSideRecordOnPatch(_mface, _patch) : nullptr;
  if (!engine || !r1 || !r2) return 0;
  int count = -1;
  KelError* error = GevTkCompatCtx([&] {
    KelM2TuvOperatorHold<KelIntersectionPCrvPCrv> op(KelCreateIntersection(
        GetFactory(), GetSoftwareConfiguration(), r1->GetPCurve(), nullptr, r2->GetPCurve(), nullptr, 0));
    if (!op) return;
    KelError* failure = GevTkCompatCtx([&] {
      op->Run();
      count = op->GetNumberOfPoints();
    });
    if (failure) KelThrow(failure, __FILE__, __LINE__);
  });
  if (error) {
    // The error ends here, and the caller learns of it only through the negative count.
    error->Flush();
    return -1;
  }
  return count;
}

// A result of -1 means not measured. IsOtherVEdgeNear relies on its being below any positive
// limit, so a change of this value would change which splits are blocked.
double KelM2TuvVFace::DistanceToVEdge(KelM2TuvVEdge* g, const KelMathPoint& x) {
  KelM2TuvPatchSideRecord* record = g && _mface ? g->GetSideRecordOnPatch(_mface, _patch) : nullptr;
  KelM2TuvEngine* engine = GetEngine();
  KelGeoFactory* factory = GetFactory();
  if (!record || !record->GetPCurve() || !engine || !factory) return -1.0;
  double distance = -1.0;
  KelError* error = GevTkCompatCtx([&] {
    KelCartesianPoint* point = factory->CreateCartesianPoint(x);
    KelM2TuvOperatorHold<KelDistanceMinPtCrv> op(
        KelCreateDistanceMin(factory, GetSoftwareConfiguration(), point, record->GetPCurve(), 0));
    if (!op) return;
    // The distance is assigned only after the run has succeeded, so a failure leaves it at -1.
    KelError* failure = GevTkCompatCtx([&] {
      op->Run();
      distance = op->GetDistance();
    });
    if (failure) KelThrow(failure, __FILE__, __LINE__);
  });
  if (error) {
    error->Flush();
    return -1.0;
  }
  return distance;
}
