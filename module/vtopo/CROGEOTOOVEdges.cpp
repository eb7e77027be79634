#include <limits>

#include "CROGEOTOO.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelSurface.h"

// The v-edge half of the geometric tools (declared with them, in CROGEOTOO.h): it reads the
// v-edges, their virtual face and the face, so it stands on the v-edges' floor.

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
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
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
    closedU = faces.IsSurfaceClosedOn(face, KelIsoParamV);
    closedV = faces.IsSurfaceClosedOn(face, KelIsoParamU);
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
  return AreAcrossSeamDegen(faces.AsObject(face), closedU, closedV, a, b, nullptr, nullptr, nullptr, nullptr);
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
