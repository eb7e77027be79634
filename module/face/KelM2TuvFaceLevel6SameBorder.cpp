// Level 6 of a face: a boundary running along a patch side and straight back (a spike) lays
// two groups of v-edges on top of each other, matter on either side; they must not be handed
// to the neighbouring patch one by one.
#include <cmath>
#include <vector>

#include "KelEdgeCurve.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelUnicodeString.h"

namespace {

KelM2TuvVEdge* VEdgeAt(const KelM2TuvObjects& list, int i) { return static_cast<KelM2TuvVEdge*>(list[i]); }

bool AnyOnSeam(const KelM2TuvObjects& list, KelM2TuvFace* face) {
  for (int n = 1; n <= list.Size(); ++n)
    if (VEdgeAt(list, n) && VEdgeAt(list, n)->GetUVSeamStatus(face)) return true;
  return false;
}

// Groups of M edges that bound another face too are not this face's own spike: they stay.
M2Tuvkpconfpc_t More(int switchValue, const KelM2TuvObjects& la, const KelM2TuvObjects& lb) {
  // A switch value of 0 or more answers without looking at the M edges; only with a negative one
  // does an M edge shared with another face turn the answer to none.
  if (switchValue >= 0) return M2TuvkpconfpcMore;
  for (const KelM2TuvObjects* group : {&la, &lb})
    for (int n = 1; n <= group->Size(); ++n) {
      const KelM2TuvEdge* medge = VEdgeAt(*group, n) ? VEdgeAt(*group, n)->GetMEdge() : nullptr;
      if (medge && medge->GetNbIncidentFace() > 1) return M2TuvkpconfpcNone;
    }
  return M2TuvkpconfpcMore;
}

// The first letter is the end of group la, the last one the end of group lb: s2e runs from the
// first point of la to the last point of lb. GroupGaps fills the fields by position, so their
// order must not change.
struct Gaps {
  double s2e, s2s, e2s, e2e;
};

// The four distances between the groups' extremity points; false when a point is missing.
bool GroupGaps(const KelM2TuvObjects& la, const KelM2TuvObjects& lb, Gaps& g) {
  KelMathPoint a0, a1, b0, b1;
  if (!KelM2TuvFace::AreNVEOnSameBorder_GetExtMpt(la, a0, a1) || !KelM2TuvFace::AreNVEOnSameBorder_GetExtMpt(lb, b0, b1))
    return false;
  g = {a0.DistanceTo(b1), a0.DistanceTo(b0), a1.DistanceTo(b0), a1.DistanceTo(b1)};
  return true;
}

void TraceGaps(KelM2TuvFace* face, const char* head, int iz, int jz, double t, const Gaps& g) {
  if (GetTraceLevel() < 100) return;
  KelUnicodeString text(head);
  face->TraceThis(text, nullptr, nullptr);
  text.AppendPrintf(" iz,jz [%d,%d],tolcvin = %f,d1s2e = %f,d1s2s = %f,d1e2s = %f,d1e2e = %f \n", iz, jz, t, g.s2e,
                    g.s2s, g.e2s, g.e2e);
  face->OutObjectLevelNoData(text);
}

double TolCVIN(const KelM2TuvFace* face) { return face->GetContext().confusion; }

}  // namespace

int KelM2TuvFace::SplitLVEByCommonSide(KelM2TuvFace* face, const KelM2TuvObjects& list, KelM2TuvPatch* patch,
                                       KelM2TuvObjects& sideList, KelM2TuvObjects& insideList) {
  // The first v-edge found on a border sets the common side. Sides 1, 1, 4 give two side v-edges,
  // one inside and the answer 1; sides 1, 2 empty both lists and still answer 1. Callers must
  // therefore test the size of sideList, not the returned side.
  sideList.RemoveAll();
  insideList.RemoveAll();
  int common = 5;
  for (int n = 1; n <= list.Size(); ++n) {
    KelM2TuvVEdge* v = VEdgeAt(list, n);
    if (!v) continue;
    const int side = v->GetUVSide(face, patch);
    if (side >= 4) {
      insideList.Append(v);
      continue;
    }
    if (common == 5) common = side;
    if (side != common) {
      sideList.RemoveAll();
      insideList.RemoveAll();
      return common;
    }
    sideList.Append(v);
  }
  return common;
}

bool KelM2TuvFace::GetLVEOppoMatter(KelM2TuvFace* face, const KelM2TuvObjects& list, KelM2TuvPatch* const* patches,
                                    KelM2TuvObjects& same, KelM2TuvObjects& opposite) {
  // The patches array runs parallel to the list, one entry per v-edge, so that v-edges of two
  // neighbouring patches can be judged together. Results are appended, and the first entry must
  // not be null as it sets the reference.
  if (list.Size() == 0 || !patches) return false;
  KelMathVector reference;
  for (int n = 1; n <= list.Size(); ++n) {
    KelM2TuvVEdge* v = VEdgeAt(list, n);
    if (!v) continue;
    KelMathVector matter;
    KelM2TuvPatchParam pp;
    v->EvalOnPatch(face, patches[n - 1], matter, pp, nullptr, nullptr, 0.5);
    if (n == 1) {
      reference = matter;
      same.Append(v);
    } else if (matter * reference > 0) {
      same.Append(v);
    } else {
      opposite.Append(v);
    }
  }
  return true;
}

bool KelM2TuvFace::AreNVEOnSameBorder_GetExtMpt(const KelM2TuvObjects& list, KelMathPoint& first, KelMathPoint& last) {
  if (list.Size() == 0) return false;
  const KelM2TuvVEdge* f = VEdgeAt(list, 1);
  const KelM2TuvVEdge* l = VEdgeAt(list, list.Size());
  if (!f || !l || !f->GetCurveBuilder() || !l->GetCurveBuilder()) return false;
  const KelMathPoint* fs = f->GetStartMPt();
  const KelMathPoint* fe = f->GetEndMPt();
  const KelMathPoint* ls = l->GetStartMPt();
  const KelMathPoint* le = l->GetEndMPt();
  if (!fs || !fe || !ls || !le) return false;
  // Takes the outer ends whatever the direction of the v-edges: with the first from 0 to 1 and the
  // last from 2 to 1, the points are 0 and 2. Only these two v-edges are read, so the list must be
  // ordered along the border. A single v-edge gives its end as first and its start as last.
  const KelMathPoint& a = fe->DistanceTo(*ls) > fs->DistanceTo(*ls) ? *fe : *fs;
  const KelMathPoint& z = le->DistanceTo(a) > ls->DistanceTo(a) ? *le : *ls;
  first = a;
  last = z;
  return true;
}

bool KelM2TuvFace::AreNVEOnSameBorder_IsToTrim(KelM2TuvVEdge* vedge, const KelM2TuvObjects& list,
                                               KelM2TuvVEdge*& longer) {
  if (!vedge || list.Size() == 0 || !vedge->GetCurveBuilder()) return false;
  if (!vedge->GetEngine()) return false;
  const KelM2TuvTransferContext& context = vedge->GetContext();
  const double length = KelM2TuvLengthGeomTool::GetCurveLengthForTraces(vedge->GetEdgeCurve());
  for (int n = 1; n <= list.Size(); ++n) {
    KelM2TuvVEdge* w = VEdgeAt(list, n);
    if (!w || !w->GetCurveBuilder()) continue;
    const short code =
        KelM2TuvConfusionGeomTool::TryConfusion(context, vedge->GetEdgeCurve(), w->GetEdgeCurve(), context.confusion);
    if (code < 1 || code > 3) continue;
    // The test is strict: two v-edges of equal length never trim each other, and a v-edge that
    // meets itself in the list is passed over.
    if (!(length < KelM2TuvLengthGeomTool::GetCurveLengthForTraces(w->GetEdgeCurve()))) continue;
    longer = w;
    return true;
  }
  return false;
}

M2Tuvkpconfpc_t KelM2TuvFace::AreNVEOnSameBorder1(KelM2TuvFace* face, const KelM2TuvObjects& list,
                                                  KelM2TuvPatch* patch, int iz, int jz, KelM2TuvObjects& la,
                                                  KelM2TuvObjects& lb) {
  static const int switchValue = KelM2TuvVars::KelM2Tuvkpconfpc;
  if (!face || list.Size() < 2) return M2TuvkpconfpcNone;
  KelM2TuvObjects sides, insides;
  SplitLVEByCommonSide(face, list, patch, sides, insides);
  // One inside v-edge is let through for now, since a tiny one may sit between the two runs; its
  // length is checked against the tolerance after the gaps.
  if (insides.Size() >= 2 || sides.Size() < 2 || AnyOnSeam(sides, face)) return M2TuvkpconfpcNone;
  // From here on la and lb may be filled even if a later test answers none, so they mean something
  // only with another answer.
  GetLVEOppoMatter(list, patch, face, la, lb);
  if (la.Size() == 0 || lb.Size() == 0) return M2TuvkpconfpcNone;
  Gaps g{};
  // Without the groups' ends there is no evidence of a spike.
  if (!GroupGaps(la, lb, g)) return M2TuvkpconfpcNone;
  const double t = TolCVIN(face);
  TraceGaps(face, "KelM2TuvFace::AreNVEOnSameBorder1 ", iz, jz, t, g);
  // The groups may be ordered the same way or in reverse, so start on start with end on end counts
  // as well as the crossed pairing. One meeting end is not enough.
  bool match = (g.s2s < t && g.e2e < t) || (g.s2e < t && g.e2s < t);
  if (match && insides.Size() == 1) match = VEdgeAt(insides, 1)->GetLength() <= t;
  if (!match) return M2TuvkpconfpcNone;
  return list.Size() == 2 ? M2TuvkpconfpcTwo : More(switchValue, la, lb);
}

bool KelM2TuvFace::GetLVEOnCommonBorderSide_STLVED(KelM2TuvFace* face, STLVED_t* table, int k, KelM2TuvPatch* patch,
                                                   KelM2TuvObjects& sideList, KelM2TuvObjects& insideList,
                                                   KelM2TuvPatch*& adjacent, KelM2TuvObjects& adjacentSideList,
                                                   KelM2TuvObjects& adjacentInsideList) {
  adjacent = nullptr;
  const KelM2TuvObjects* own = table ? table->List(k) : nullptr;
  if (!face || !own || !patch) return false;
  const KelM2TuvObjects copy(*own);
  const int common = SplitLVEByCommonSide(face, copy, patch, sideList, insideList);
  if (insideList.Size() >= 2 || sideList.Size() == 0) return false;
  int i = patch->GetRow(), j = patch->GetColumn();
  const KelM2TuvPatchService* service = face->GetPatchService();
  if (service && face->GetAdjCoord(common, i, j)) adjacent = service->GetPatchFromCoord(i, j);
  // With no neighbour across the side, this patch alone must hold both runs, hence at least two
  // v-edges.
  if (!adjacent) return sideList.Size() >= 2;
  const KelM2TuvObjects* other = table->List(service->GetPatchIndex(adjacent));
  // The shared border carries opposite side numbers in the two patches: side 1 here is side 3 in
  // the neighbour. The neighbour's v-edges on its other sides are passed over.
  const int opposite = KelM2TuvSurfUtility::Opposite(common);
  for (int n = 1; other && n <= other->Size(); ++n) {
    KelM2TuvVEdge* w = VEdgeAt(*other, n);
    if (!w) continue;
    const int side = w->GetUVSide(face, adjacent);
    if (side == 4)
      adjacentInsideList.Append(w);
    else if (side == opposite)
      adjacentSideList.Append(w);
  }
  return adjacentSideList.Size() > 0 || (sideList.Size() >= 2 && adjacentInsideList.Size() > 0);
}

M2Tuvkpconfpc_t KelM2TuvFace::AreNVEOnSameBorder2_STLVED(KelM2TuvFace* face, STLVED_t* table, int k,
                                                         KelM2TuvPatch* patch, KelM2TuvObjects& la,
                                                         KelM2TuvObjects& lb) {
  static const int switchValue = KelM2TuvVars::KelM2Tuvkpconfpc;
  const KelM2TuvObjects* own = table ? table->List(k) : nullptr;
  if (!face || !patch || !own || own->Size() < 2) return M2TuvkpconfpcNone;
  const int count = own->Size();
  KelM2TuvObjects sides, insides, adjacentSides, adjacentInsides;
  KelM2TuvPatch* adjacent = nullptr;
  if (!GetLVEOnCommonBorderSide_STLVED(face, table, k, patch, sides, insides, adjacent, adjacentSides, adjacentInsides) ||
      AnyOnSeam(sides, face))
    return M2TuvkpconfpcNone;
  // One run of the spike may be listed on this patch and the other on the neighbour, so both lists
  // are judged together. With 2 v-edges here and 1 there, patches holds patch, patch, adjacent.
  KelM2TuvObjects both(sides);
  both.Append(adjacentSides);
  std::vector<KelM2TuvPatch*> patches(static_cast<size_t>(both.Size()), patch);
  for (int n = sides.Size() + 1; n <= both.Size(); ++n) patches[static_cast<size_t>(n - 1)] = adjacent;
  if (!GetLVEOppoMatter(face, both, patches.data(), la, lb) || la.Size() == 0 || lb.Size() == 0)
    return M2TuvkpconfpcNone;
  Gaps g{};
  // Without the groups' ends there is no evidence of a spike.
  if (!GroupGaps(la, lb, g)) return M2TuvkpconfpcNone;
  const double t = TolCVIN(face);
  TraceGaps(face, "KelM2TuvFace::AreNVEOnSameBorder ", patch->GetRow(), patch->GetColumn(), t, g);
  const int n = insides.Size() + adjacentInsides.Size();
  // The limit of two inside v-edges binds only the pairing of start on start; the crossed pairing
  // is taken with more. Either way, one inside v-edge longer than the tolerance undoes the match.
  bool match = (n <= 2 && g.s2s < t && g.e2e < t) || (g.s2e < t && g.e2s < t);
  if (match && n >= 1)
    for (const KelM2TuvObjects* group : {&insides, &adjacentInsides})
      for (int m = 1; m <= group->Size(); ++m)
        if (VEdgeAt(*group, m)->GetLength() > t) match = false;
  KelM2TuvVEdge* toDelete = nullptr;
  KelM2TuvVEdge* longer = nullptr;
  // When at least one pair of ends meets, one run may be a shorter copy of part of the other. Only
  // a group of a single v-edge is tried, la first.
  if (!match && (g.s2e < t || g.s2s < t || g.e2s < t || g.e2e < t)) {
    bool tried = false;
    if (la.Size() == 1) {
      tried = true;
      if (AreNVEOnSameBorder_IsToTrim(VEdgeAt(la, 1), lb, longer)) toDelete = VEdgeAt(la, 1);
    }
    if (!toDelete && lb.Size() == 1) {
      // Once la has been tried, the v-edge of lb is compared with both groups; its own entry
      // cannot win, being no longer than itself.
      KelM2TuvObjects candidates(tried ? lb : la);
      if (tried) candidates.Append(la);
      if (AreNVEOnSameBorder_IsToTrim(VEdgeAt(lb, 1), candidates, longer)) toDelete = VEdgeAt(lb, 1);
    }
    match = toDelete != nullptr;
  }
  if (!match) return M2TuvkpconfpcNone;
  // The count is that of this patch's own list; v-edges of the neighbour do not enter it.
  if (!toDelete) return count == 2 ? M2TuvkpconfpcTwo : More(switchValue, la, lb);

  if (GetTraceLevel() >= 100) {
    KelUnicodeString text("KelM2TuvFace::AreNVEOnSameBorder ");
    face->TraceThis(text, nullptr, nullptr);
    text.AppendPrintf(" iz,jz [%d,%d] : Traitement incomplet de la pointe (Trim NYI)\n", patch->GetRow(),
                      patch->GetColumn());
    toDelete->TraceThis(text, "KelM2TuvFace::AreNVEOnSameBorder VedgeToDel : ", nullptr);
    longer->TraceThis(text, " VedgeToTrim : ", "\n");
    face->OutObjectLevelNoData(text);
  }
  // The shorter v-edge lies wholly on the longer one: it leaves the groups, every list of the
  // table and its M edge, and is deleted. The longer one is not cut back.
  la.RemoveEvery(toDelete);
  lb.RemoveEvery(toDelete);
  // The pointer must leave the lists before the M edge deletes the v-edge, otherwise they would
  // keep a dangling entry.
  for (int m = 0; m < table->size; ++m) table->lists[m].RemoveEvery(toDelete);
  if (KelM2TuvEdge* medge = toDelete->GetMEdge()) medge->SuppressAndDeleteVEdge(toDelete);
  // The answer is none although the table has changed, so a caller must not go on with a list size
  // or a v-edge pointer read before the call.
  return M2TuvkpconfpcNone;
}

void KelM2TuvFace::GetVEPatchLink(KelM2TuvFace* face, KelM2TuvVEdge* inside, KelM2TuvVEdge* outside,
                                  M2TuvVEPatchLink_t& link) {
  if (!face || !outside) return;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  // Only an outside v-edge lying on exactly one patch, excluded ones left out, makes a link;
  // otherwise link keeps what it held, which is why GetVEPatchLinks resets both first.
  if (outside->GetUVPatchesWithoutEXC(face, patches) != 1) return;
  const KelM2TuvPatchService* service = face->GetPatchService();
  link.patchIndex = service ? service->GetPatchIndex(patches[0]) : -1;
  link.outside = outside;
  link.inside = inside;
}

void KelM2TuvFace::GetVEPatchLinks(KelM2TuvFace* face, KelM2TuvPatch* patch, const KelM2TuvObjects& group,
                                   M2TuvVEPatchLink_t& first, M2TuvVEPatchLink_t& last) {
  if (!face || !patch || group.Size() == 0) return;
  first = M2TuvVEPatchLink_t();
  last = M2TuvVEPatchLink_t();
  KelM2TuvVEdge* a = VEdgeAt(group, 1);
  KelM2TuvVEdge* z = VEdgeAt(group, group.Size());
  if (group.Size() == 1) {
    GetVEPatchLink(face, a, a->GetChainNext(face), first);
    GetVEPatchLink(face, a, a->GetChainPrev(face), last);
    return;
  }
  // The neighbour outside the group is wanted. In a chain e0, e1, e2, e3 with the group e1, e2,
  // the call for e1 finds its next in the group and gives e0, and the call for e2 gives e3.
  const auto outsideOf = [&](KelM2TuvVEdge* v) {
    KelM2TuvVEdge* next = v->GetChainNext(face);
    return next && group.Locate(next) == 0 ? next : v->GetChainPrev(face);
  };
  GetVEPatchLink(face, a, outsideOf(a), first);
  GetVEPatchLink(face, z, outsideOf(z), last);
}

namespace {

// The outside v-edge's slot that holds the group's v-edge takes the other outside v-edge.
void Rechain(KelM2TuvFace* face, KelM2TuvVEdge* v, KelM2TuvVEdge* old, KelM2TuvVEdge* replacement) {
  // At most one slot is rewritten, the previous one being looked at first. When neither holds old,
  // or a pointer is null, the chain stays as it is.
  if (!v || !old || !replacement) return;
  if (v->GetChainPrev(face) == old) {
    v->ResetChainPrev(face);
    v->SetChainPrev(replacement, face);
  } else if (v->GetChainNext(face) == old) {
    v->ResetChainNext(face);
    v->SetChainNext(replacement, face);
  }
}

}  // namespace

void KelM2TuvFace::SetVEPatchLinks(KelM2TuvFace* face, const M2TuvVEPatchLink_t& x, const M2TuvVEPatchLink_t& y) {
  // The two outside v-edges become direct neighbours, which bypasses the groups. If p had a as
  // next and s had b as previous, p now has s as next and s has p as previous; the slots of a and
  // b are not touched.
  Rechain(face, x.outside, x.inside, y.outside);
  Rechain(face, y.outside, y.inside, x.outside);
}

void KelM2TuvFace::SetVEPatchLink(KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvVEdge* oldVEdge,
                                  KelM2TuvVEdge* newVEdge) {
  if (!face) return;
  Rechain(face, vedge, oldVEdge, newVEdge);
}

void KelM2TuvFace::UpdateVEPatchLinks(KelM2TuvFace* face, const M2TuvVEPatchLink_t links[4]) {
  // Links 0 and 1 are the ends of one group, 2 and 3 those of the other. Patch indices 4, 7, 7, 4
  // join 0 with 3 and 1 with 2. The second pair follows from the first without a test of its own,
  // and no match leaves the chain unchanged.
  if (links[0].patchIndex == links[2].patchIndex) {
    SetVEPatchLinks(face, links[0], links[2]);
    SetVEPatchLinks(face, links[1], links[3]);
  } else if (links[0].patchIndex == links[3].patchIndex) {
    SetVEPatchLinks(face, links[0], links[3]);
    SetVEPatchLinks(face, links[1], links[2]);
  }
}

void KelM2TuvFace::AreNVEOnSameBorderUpdateLinks(KelM2TuvFace* face, KelM2TuvPatch* patch, const KelM2TuvObjects& la,
                                                 const KelM2TuvObjects& lb) {
  // All four links are read before the first is changed, because SetVEPatchLinks rewrites the
  // chain neighbours that GetVEPatchLinks looks up. The patch of a1 then decides the pairing, as
  // in UpdateVEPatchLinks.
  M2TuvVEPatchLink_t a1, a2, b1, b2;
  GetVEPatchLinks(face, patch, la, a1, a2);
  GetVEPatchLinks(face, patch, lb, b1, b2);
  if (a1.patchIndex == b1.patchIndex) {
    SetVEPatchLinks(face, a1, b1);
    SetVEPatchLinks(face, a2, b2);
  } else if (a1.patchIndex == b2.patchIndex) {
    SetVEPatchLinks(face, a1, b2);
    SetVEPatchLinks(face, a2, b1);
  }
}
