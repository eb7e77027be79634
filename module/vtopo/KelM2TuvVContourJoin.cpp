// Level-8 repairs of a contour once its host faces exist: a degenerate contour closed up by
// merging its two v-edges, an outer and an inner contour found confused merged v-edge by
// v-edge, and v-edges that run along each other on a seam merged. Every merge goes through
// the merger, whose status tells the caller what happened.
#include <cstdlib>

#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"

namespace {

// The ends of two confused contours must meet within ten times the factory resolution:
// compared as squared distances, the bound is 100 R^2. A merge that changes the topology
// takes the stricter reading of the bound.
constexpr double ConfusedEndsSquaredFactor = 100.0;

KelM2TuvVEdge* VEdgeAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVEdge*>(list[i]); }

// An M edge and its two faces, or a border v-edge of its one face: nothing is missing to
// merge it.
bool IsFullyLinked(KelM2TuvVEdge* vedge) {
  if (!vedge) return false;
  return vedge->GetMEdge() ? vedge->GetNbFaces() == 2 : vedge->GetNbFaces() == 1;
}

// The M face of the v-edge's links that is not the face given; null when none.
KelM2TuvFace* OtherMFace(KelM2TuvVEdge* vedge, KelM2TuvFace* face) {
  for (int i = 0; i < vedge->GetNbFaces(); ++i) {
    KelM2TuvVEdgeFaceLink* link = vedge->GetLink(i);
    if (link && link->face && link->face != face) return link->face;
  }
  return nullptr;
}

bool AreChainNeighbours(KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelM2TuvFace* face) {
  return a->GetChainNext(face) == b || a->GetChainPrev(face) == b;
}

bool HasDegeneratedBound(KelM2TuvFace* face) {
  KelM2TuvSurface* surface = face ? KelM2TuvFaceServices::Get().GetM2TuvSurface(face) : nullptr;
  KelM2TuvPatchService* service = surface ? surface->GetPatchService() : nullptr;
  if (!service) return false;
  for (int side = 0; side < 4; ++side)
    if (service->IsBoundDegenerated(side)) return true;
  return false;
}

// The end index (0 start, 1 end) at which the contour's walk leaves (last) or reaches the
// v-edge.
int WalkEnd(KelM2TuvVContour* contour, KelM2TuvVEdge* vedge, bool last) {
  const bool forwards = contour->GetVEdgeOrientation(vedge) >= 0;
  return forwards == last ? 1 : 0;
}

bool ShareDegeneratedSide(KelM2TuvVContour* ca, KelM2TuvVEdge* a, int endA, KelM2TuvVContour* cb, KelM2TuvVEdge* b,
                          int endB) {
  KelM2TuvVCDegenEnd x;
  x.contour = ca;
  x.vedge = a;
  x.end = endA;
  KelM2TuvVCDegenEnd y;
  y.contour = cb;
  y.vedge = b;
  y.end = endB;
  return KelM2TuvVContour::FindCommonDegeneratedSide(x, y);
}

bool EndsMeet(KelM2TuvVEdge* i, KelM2TuvVEdge* j, double tolerance) {
  KelMathPoint* ends[2] = {j->GetStartMPt(), j->GetEndMPt()};
  for (KelMathPoint* p : {i->GetStartMPt(), i->GetEndMPt()}) {
    if (!p) return false;
    bool met = false;
    for (KelMathPoint* q : ends)
      if (q && p->DistanceTo(*q) <= tolerance) met = true;
    if (!met) return false;
  }
  return true;
}

}  // namespace

bool KelM2TuvVContour::StopsAtFirstMerge() { return KelM2TuvVars::KelM2Tuvidicead < 4; }

bool KelM2TuvVContour::PairGuardAllows(KelM2TuvMerger& merger, KelM2TuvVEdge* a, KelM2TuvVEdge* b,
                                       KelM2TuvFace* face) {
  KelListPtrKelFace facesA, facesB;
  const int na = KelM2TuvMerger::GetIncidentKelFaces(a, face, facesA);
  const int nb = KelM2TuvMerger::GetIncidentKelFaces(b, face, facesB);
  bool allowed = true;
  if (na == 0) {
    merger.SetMergerStatus(M2TuvMergerStatus_VE1WithNoIncidentKelFace);
    allowed = false;
  }
  if (nb == 0) {
    merger.SetMergerStatus(M2TuvMergerStatus_VE2WithNoIncidentKelFace);
    allowed = false;
  }
  if (!allowed) return false;
  if (na == 1 && nb == 1 && KelM2TuvVars::KelM2TuvIncidentDegen != 0 && facesA[1] == facesB[1]) {
    // Both close up the same host face of one other M face, side by side there: merging them
    // would fold that face onto itself.
    KelM2TuvFace* otherA = OtherMFace(a, face);
    KelM2TuvFace* otherB = OtherMFace(b, face);
    if (otherA && otherA == otherB && AreChainNeighbours(a, b, otherA) && !a->GetUVSeamStatus(otherA) &&
        !b->GetUVSeamStatus(otherA)) {
      merger.SetMergerStatus(M2TuvMergerStatus_SameIncidentKelFace);
      return false;
    }
  }
  return true;
}

bool KelM2TuvVContour::Join(int& status) {
  status = M2TuvMergerStatus_TuvMergeNotComputed;
  M2TuvVCDegenStatus_t degen = M2TuvVCDegenStatus_NotComputed;
  if (!GetDegenStatus(degen)) return true;
  if (GetTraceLevelAtCreation() > 0) OutObjectLevel("::Join : oMergerStatus %d\n", status);
  KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
  if (!GetVCTVEdgesDegenStatus(degen, pair) || !pair[0] || !pair[1]) return true;
  if (!IsFullyLinked(pair[0]) && !IsFullyLinked(pair[1])) return true;
  KelM2TuvMerger merger(GetEngine());
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  bool result = false;
  if (PairGuardAllows(merger, pair[0], pair[1], face)) result = merger.MergeVEdgesIn(face, pair[0], pair[1]);
  status = merger.GetMergerStatus();
  return result;
}

bool KelM2TuvVContour::MergeWithConfusedContour(int& status, KelM2TuvVContour* other) {
  if (!other || !IsConfused() || !other->IsConfused()) return false;
  KEL_NULLTRAP(_vedges);
  KEL_NULLTRAP(other->GetVEdges());
  if (_vedges->Size() == 0) return false;
  KEL_NULLTRAP(GetEngine());
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  status = M2TuvMergerStatus_TuvMergeNotComputed;
  int merged = 0, sum = 0;
  const double resolution = GetFactory() ? GetFactory()->GetTolerance().GetResolution() : 0.0;
  const double tolerance = ConfusedEndsSquaredFactor * resolution * resolution;

  KelM2TuvVEdgeIterator mine(this);
  bool first = true;
  for (KelM2TuvVEdge* a = mine.Next(); a; a = mine.Next()) {
    if (!first && merged == 0) break;
    first = false;
    KelM2TuvVEdgeIterator theirs(other);
    for (KelM2TuvVEdge* b = theirs.Next(); b; b = theirs.Next()) {
      if (!IsFullyLinked(a) && !IsFullyLinked(b)) continue;
      KelM2TuvMerger merger(GetEngine());
      const bool allowed = PairGuardAllows(merger, a, b, face);
      const double d1 = SquareDistanceBetween(a, b, other);
      const double d2 = other->SquareDistanceBetween(b, a, this);
      if (d1 >= tolerance || d2 >= tolerance || !allowed) continue;
      const bool done = merger.MergeVEdgesIn(face, a, b);
      status = merger.GetMergerStatus();
      if (!done) continue;
      ++merged;
      sum += std::abs(status);
      break;
    }
  }
  status = sum != 0 ? M2TuvMergerStatus_TuvMergeThrow : M2TuvMergerStatus_TuvMergeOK;
  if (merged == _vedges->Size()) return true;
  KelM2TuvThrowError_InputErrorInvalidFace_MFA(
      face, "KelM2TuvVContour::MergeWithConfusedContour : L8 end of face migration : inner and outer loops crossed "
            "but not confused");
}

KelM2TuvVEdge* KelM2TuvVContour::VCSearchForConfusedVEdge(KelM2TuvFace* face) {
  if (!_vedges) return nullptr;
  const bool follow = KelM2TuvVars::KelM2Tuvidicead > 3;
  const int fixed = _vedges->Size();
  const double tolcvin = GetContext().confusion;
  const bool traced = GetTraceLevelAtCreation() > 0;
  // A seam that the boundary crosses (a notch or a groove over it) comes in several pieces,
  // each a pair of v-edges of the contour: every pair is merged, else the pieces after the
  // first stay two host edges of one face each and the shell is open. The answer is the
  // first v-edge merged.
  KelM2TuvVEdge* answer = nullptr;
  for (int i = 1; i <= (follow ? _vedges->Size() : fixed) && i <= _vedges->Size(); ++i) {
    KelM2TuvVEdge* a = VEdgeAt(*_vedges, i);
    if (!a || !a->GetUVSeamStatus(face)) continue;
    for (int j = i + 1; j <= (follow ? _vedges->Size() : fixed) && j <= _vedges->Size(); ++j) {
      KelM2TuvVEdge* b = VEdgeAt(*_vedges, j);
      if (!b || !b->GetUVSeamStatus(face)) continue;
      // A pair already merged into one host edge has nothing left to merge: a second search
      // on the face goes on to the other seam.
      if (a->GetEdge() && a->GetEdge() == b->GetEdge()) continue;
      if (KelM2TuvMerger::DetectThinLoop(tolcvin, b, this, a, nullptr) == 0) continue;
      // Two arcs of nothing between them make a strip running back and forth, unless the two
      // lie on opposite sides of the patch: then the arcs pass the degenerated sides, and the
      // contour goes round the whole patch (a sphere's meridian, up and down the seam).
      if (GetLengthBetween(i, j) <= tolcvin && GetLengthBetween(j, i) <= tolcvin &&
          !EnclosesItsPatchAcrossTheSeam(a, b))
        continue;
      KEL_NULLTRAP(_kelFace);
      if (_kelFace->IsAreaAtMost(a->GetLength() * tolcvin)) continue;
      KelM2TuvMerger merger(GetEngine());
      if (traced) OutObjectLevel("::VCSearchForConfusedVEdge : input : vedge2 %d vedge1 %d\n", j, i);
      const bool done = merger.MergeVEdgesIn(face, b, a);
      if (traced) OutObjectLevel("::VCSearchForConfusedVEdge : result : %d\n", done ? 1 : 0);
      if (StopsAtFirstMerge()) return a;
      if (!done) continue;
      if (!answer) answer = a;
      break;
    }
  }
  return answer;
}

KelM2TuvVEdge* KelM2TuvVContour::VCSearchForConfusedVEdgeInVCS(KelM2TuvVContour* other) {
  if (!other || !_vedges || !other->GetVEdges() || _vedges->Size() == 0 || other->GetVEdges()->Size() == 0)
    return nullptr;
  KelM2TuvFace* fa = _vface ? _vface->GetMFace() : nullptr;
  KelM2TuvFace* fb = other->GetVFace() ? other->GetVFace()->GetMFace() : nullptr;
  if (!fa || !fb) return nullptr;
  const int mode = KelM2TuvVars::KelM2Tuvidicead;
  const double tolptin = GetContext().resolution;
  const double tolcvin = GetContext().confusion;
  const bool traced = GetTraceLevelAtCreation() > 0;
  const bool degenerated = HasDegeneratedBound(fa);
  KelM2TuvObjects* theirs = other->GetVEdges();
  int count = theirs->Size();
  KelM2TuvVEdge* answer = nullptr;
  for (int i = 1; i <= _vedges->Size(); ++i) {
    KelM2TuvVEdge* vi = VEdgeAt(*_vedges, i);
    if (mode > 3) count = theirs->Size();
    for (int j = 1; j <= count; ++j) {
      // A list that shrank under a merge is never read past its end.
      if (j > theirs->Size()) break;
      KelM2TuvVEdge* vj = VEdgeAt(*theirs, j);
      if (!vi || !vj || vi == vj || vi->GetNbFaces() != 1 || vj->GetNbFaces() != 1) continue;
      const bool ij = vi->GetChainNext(fa) == vj;
      const bool ji = vi->GetChainPrev(fa) == vj;
      if (ij || ji) {
        // Chained v-edges are examined only where they meet at a degenerated side of one face.
        bool examine = false;
        if (mode > 6 && fa == fb) {
          if (mode > 7) {
            examine = true;
          } else if (degenerated) {
            if (ij && ShareDegeneratedSide(this, vi, WalkEnd(this, vi, true), other, vj, WalkEnd(other, vj, false))) {
              if (traced) OutObjectLevel("::VCSearchForConfusedVEdgeInVCS : chainagedegen : IJ : %d %d\n", i, j);
              examine = true;
            } else if (ji &&
                       ShareDegeneratedSide(this, vi, WalkEnd(this, vi, false), other, vj, WalkEnd(other, vj, true))) {
              if (traced) OutObjectLevel("::VCSearchForConfusedVEdgeInVCS : chainagedegen : JI : %d %d\n", i, j);
              examine = true;
            }
          }
        }
        if (!examine) continue;
      }
      if (!EndsMeet(vi, vj, tolptin)) continue;
      if (KelM2TuvMerger::DetectThinLoop(tolcvin, vi, this, vj, other) == 0) continue;
      KelM2TuvMerger merger(GetEngine());
      if (traced) OutObjectLevel("::VCSearchForConfusedVEdgeInVCS : input : veI %d veJ %d\n", i, j);
      const bool done = merger.MergeVEdgesIn(fb, vi, vj);
      if (traced) OutObjectLevel("::VCSearchForConfusedVEdgeInVCS : result : %d mergedVEdge %d\n", done ? 1 : 0, j);
      if (done) {
        if (KelM2TuvVars::KelM2TuvHIDDENSEAM && GetEngine()) {
          KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
          if (KelM2TuvHiddenSeamManager* manager = services.GetHiddenSeamManager(GetEngine())) {
            services.AddVEdgeInfo(manager, vj, other, other->GetKelFace(), vj->GetEdge(), 1);
            services.AddVEdgeInfo(manager, vi, this, _kelFace, vj->GetEdge(), 1);
          }
        }
        answer = vj;
      }
      if (answer && StopsAtFirstMerge()) return answer;
    }
  }
  return answer;
}
