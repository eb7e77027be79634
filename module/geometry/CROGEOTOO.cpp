#include "CROGEOTOO.h"

#include <cmath>
#include <limits>

#include "KelIsoParameter.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvVEdge.h"
#include "KelMathPoint.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

bool OnDegeneratedSide(const KelM2TuvPatchParam& p) {
  return p.GetPosition().IsOnAnySide(p.GetPatch()->GetDegenSides());
}

int SeamDirections(const KelM2TuvPatchParam& p) {
  return (p.GetPosition().IsOnSeam(1) ? 1 : 0) + (p.GetPosition().IsOnSeam(2) ? 1 : 0);
}

// The span of both patches together along U and V; a direction not tested takes the span of
// the first patch with its sign reversed.
void Spans(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b, bool checkU, bool checkV, double& wU, double& wV) {
  KelM2TuvPatchParam min1, max1, min2, max2;
  a.GetPatch()->GetPPMin(min1);
  a.GetPatch()->GetPPMax(max1);
  b.GetPatch()->GetPPMin(min2);
  b.GetPatch()->GetPPMax(max2);
  const KelSurParam &lo1 = min1.GetSurParamRaw(), &hi1 = max1.GetSurParamRaw();
  const KelSurParam &lo2 = min2.GetSurParamRaw(), &hi2 = max2.GetSurParamRaw();
  wU = lo2.GetParamU() > lo1.GetParamU() ? hi2.GetParamU() - lo1.GetParamU() : hi1.GetParamU() - lo2.GetParamU();
  wV = lo2.GetParamV() > lo1.GetParamV() ? hi2.GetParamV() - lo1.GetParamV() : hi1.GetParamV() - lo2.GetParamV();
  if (!checkU) wU = lo1.GetParamU() - hi1.GetParamU();
  if (!checkV) wV = lo1.GetParamV() - hi1.GetParamV();
}

}  // namespace

bool CROGEOTOO::AreAcrossSeamDegen(KelM2TuvObject* object, bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                   const KelM2TuvPatchParam& b, const char* prefix, const int* iso, double* gap,
                                   bool* onDegenerated, bool forceU, bool forceV) {
  if (onDegenerated) *onDegenerated = false;
  if (gap) *gap = 0;
  if (!checkU && !checkV) return false;
  KEL_NULLTRAP(a.GetPatch());
  KEL_NULLTRAP(b.GetPatch());
  double wU = 0, wV = 0;
  Spans(a, b, checkU, checkV, wU, wV);
  bool across = false;
  if (KelM2TuvVars::KelM2TuvAreCrossingSeamPP != 0) {
    if (OnDegeneratedSide(a) || OnDegeneratedSide(b)) {
      if (onDegenerated) *onDegenerated = true;
    } else {
      across = AreAcrossSeamByPositions(checkU, checkV, a, b);
      if (across && iso && gap) *gap = *iso == 1 ? wU : (*iso == 2 ? wV : 0);
    }
  } else {
    const KelSurParam& pa = a.GetSurParam();
    const KelSurParam& pb = b.GetSurParam();
    const double dU = pb.GetParamU() - pa.GetParamU(), dV = pb.GetParamV() - pa.GetParamV();
    if ((checkU && std::fabs(dU) > std::fabs(0.9 * wU)) || forceU) {
      across = true;
      if (iso && gap && *iso == 1) *gap = wU;
    }
    if ((checkV && std::fabs(dV) > std::fabs(0.9 * wV)) || forceV) {
      across = true;
      if (iso && gap && *iso == 2) *gap = wV;
    }
    const auto degenerate = [](const KelM2TuvPatchParam& p) { return !p.GetPosition().IsInside() && OnDegeneratedSide(p); };
    if (across && (degenerate(a) || degenerate(b))) {
      across = false;
      if (onDegenerated) *onDegenerated = true;
      if (gap) *gap = 0;
    }
  }
  if (object && GetTraceLevel() != 0) {
    KelUnicodeString text;
    if (prefix) text.AppendPrintf("%s : ", prefix);
    text.Append("CROGEOTOO::AreAcrossSeamDegen :");
    a.AddStrParam(text, " ", nullptr);
    b.AddStrParam(text, " ", nullptr);
    text.AppendPrintf(" : crossing = %d\n", across ? 1 : 0);
    object->OutObjectLevel("%s", text.ConvertToChar());
  }
  return across;
}

bool CROGEOTOO::AreAcrossSeamByPositions(bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                         const KelM2TuvPatchParam& b) {
  KEL_NULLTRAP(a.GetPatch());
  KEL_NULLTRAP(b.GetPatch());
  const KelM2TuvPatchPosition pa = a.GetPosition(), pb = b.GetPosition();
  const int nU = (pa.IsOnSeam(1) ? 1 : 0) + (pb.IsOnSeam(1) ? 1 : 0);
  const int nV = (pa.IsOnSeam(2) ? 1 : 0) + (pb.IsOnSeam(2) ? 1 : 0);
  int direction = 0;
  const bool opposite = (nU == 2 || nV == 2) && KelM2TuvPatchPosition::AreOnOppositeSides(pa, pb, direction);
  if (nU != 1 && nV != 1) {
    if (!opposite) return false;
  } else if (!opposite) {
    const int seamsA = SeamDirections(a), seamsB = SeamDirections(b);
    if (seamsA == seamsB) return false;
    const KelM2TuvPatchParam& fewer = seamsA < seamsB ? a : b;
    const KelM2TuvPatchParam& more = seamsA < seamsB ? b : a;
    int sides[2];
    more.GetPosition().GetSides(sides[0], sides[1]);
    int found = -1;
    for (int s : sides) {
      if (s >= 4) continue;
      if (fewer.GetPatch()->IsSideOnSeam(KelM2TuvSurfUtility::Opposite(s))) {
        found = s;
        break;
      }
    }
    if (found < 0) return false;
    direction = (found == 0 || found == 2) ? 2 : 1;
    if (fewer.GetPatch() == more.GetPatch() && !IsNearFarEndOfSide(fewer, found)) return false;
  }
  return (direction == 1 && checkU) || (direction == 2 && checkV);
}

bool CROGEOTOO::IsNearFarEndOfSide(const KelM2TuvPatchParam& p, int side) {
  if (side < 0 || side > 3) return false;
  KelM2TuvPatchParam e1, e2;
  KelM2TuvPatchUtility::GetSideEnds(p.GetPatch(), (side + 1) % 4, e1, e2);
  const KelSurParam &q = p.GetSurParamRaw(), &f = e1.GetSurParamRaw(), &s = e2.GetSurParamRaw();
  double width = 0, delta = 0;
  switch (side) {
    case 0:
      width = std::fabs(f.GetParamV() - s.GetParamV());
      delta = std::fabs(q.GetParamV() - s.GetParamV());
      break;
    case 1:
      width = std::fabs(f.GetParamU() - s.GetParamU());
      delta = std::fabs(f.GetParamU() - q.GetParamU());
      break;
    case 2:
      width = std::fabs(f.GetParamV() - s.GetParamV());
      delta = std::fabs(q.GetParamV() - f.GetParamV());
      break;
    default:
      width = std::fabs(f.GetParamU() - s.GetParamU());
      delta = std::fabs(s.GetParamU() - q.GetParamU());
      break;
  }
  return delta > 0.9 * width;
}

namespace {

// The patch of the v-edge for the test: the virtual face's when it lies on it, else its only
// patch in the face without the EXC flag; null when it has none or two.
KelM2TuvPatch* PatchOfVEdge(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch* vfacePatch) {
  if (vfacePatch && vedge->IsOnUVPatch(vfacePatch, face)) return vfacePatch;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  return vedge->GetUVPatchesWithoutEXC(face, patches) == 1 ? patches[0] : nullptr;
}

}  // namespace

bool CROGEOTOO::AreAcrossSeamDegenOnFace(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelM2TuvFace* face,
                                         KelM2TuvVFace* vface, KelM2TuvExtremityPair* pair, bool* usePatchSurface) {
  if (!vedge1 || !vedge2) return false;
  // The pair names the junction whatever the answer; its parameters only once they are known.
  if (pair) {
    pair->SetEdges(vedge1->GetMEdge(), vedge2->GetMEdge());
    pair->SetVEdges(vedge1, vedge2);
  }
  if (!face) return false;
  if (vface && vface->GetMFace() != face) return false;
  KelM2TuvPatch* vfacePatch = vface ? vface->GetPatch() : nullptr;
  bool closedU = false, closedV = false;
  if (usePatchSurface && *usePatchSurface && vfacePatch) {
    KelSurface* surface = vfacePatch->GetSurface();
    closedU = surface && surface->IsClosedU();
    closedV = surface && surface->IsClosedV();
  } else {
    closedU = face->IsSurfaceClosedOn(KelIsoParamV);
    closedV = face->IsSurfaceClosedOn(KelIsoParamU);
  }
  if (!closedU && !closedV) return false;
  KelM2TuvPatch* patch1 = PatchOfVEdge(vedge1, face, vfacePatch);
  KelM2TuvPatch* patch2 = PatchOfVEdge(vedge2, face, vfacePatch);
  if (!patch1 || !patch2) return false;
  KelM2TuvPatchParam start1, end1, start2, end2;
  vedge1->GetEndPatchParams(face, patch1, start1, end1);
  vedge2->GetEndPatchParams(face, patch2, start2, end2);
  const KelM2TuvPatchParam& a = vedge1->GetChainNext(face) == vedge2 ? end1 : start1;
  const KelM2TuvPatchParam& b = vedge2->GetChainPrev(face) == vedge1 ? start2 : end2;
  if (pair) pair->SetPatchParams(a, b);
  return AreAcrossSeamDegen(face, closedU, closedV, a, b, nullptr, nullptr, nullptr, nullptr);
}

double VEdgeEndsSquareDistance(KelM2TuvFace* face, KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelMathPoint* p,
                               KelMathPoint* q) {
  KEL_NULLTRAP(vedge1);
  KEL_NULLTRAP(vedge2);
  const bool oneAfterTwo = vedge2->GetChainNext(face) == vedge1;
  const bool twoBeforeOne = vedge1->GetChainPrev(face) == vedge2;
  if (oneAfterTwo && vedge2->GetChainPrev(face) == vedge1 && twoBeforeOne && vedge1->GetChainNext(face) == vedge2)
    return 0.0;
  const KelMathPoint* end2 = oneAfterTwo ? vedge2->GetEndMPt() : vedge2->GetStartMPt();
  const KelMathPoint* end1 = twoBeforeOne ? vedge1->GetStartMPt() : vedge1->GetEndMPt();
  if (p && end2) *p = *end2;
  if (q && end1) *q = *end1;
  if (!end2 || !end1) return std::numeric_limits<double>::infinity();
  return end2->SquareDistanceTo(*end1);
}
