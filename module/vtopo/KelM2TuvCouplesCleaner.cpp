/*
 * Finds the border couples that do not fit their surroundings, then treats them in a separate
 * step. CollectCouples walks the face's grid of virtual faces and fills two parallel lists,
 * contour and couple at the same rank, without altering a border. ClearInvalidCouples reads those
 * lists back and either changes the borders or reports a domain error. Both steps depend on the
 * pass number, so the pass must be set before collecting and kept until the clearing is done; with
 * the initial -1 neither does anything.
 */
#include "KelM2TuvCouplesCleaner.h"

#include "KelIsoParameter.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"

namespace {

KelM2TuvBorder* BorderOf(KelM2TuvVContour* contour) {
  return static_cast<KelM2TuvBorder*>(contour->GetBorderObject());
}

// Every couple on the side of the borders of the virtual face, in order of borders and slots.
int CouplesOnSide(KelM2TuvVFace* vface, int side, KelM2TuvObjects& couples) {
  // The borders only serve to reach the couples. The result is what AppendCouplesOnSideOf returns,
  // which HasNoPartner tests for zero.
  KelM2TuvObjects borders;  // not owned
  vface->GetBordersOnSide(side, borders);
  return KelM2TuvBorder::AppendCouplesOnSideOf(borders, side, couples);
}

// A couple without partner across its side: none of the adjacent face's borders has a couple
// on the opposite side, or the two sides count differently and none of those fits it.
bool HasNoPartner(KelM2TuvVContour* contour, KelM2TuvCouple* couple, double tolerance) {
  // A missing virtual face or a missing neighbour counts as having no partner, so couples on the
  // outer limit of the grid are collected too.
  KelM2TuvVFace* own = contour->GetVFace();
  if (!own) return true;
  const int side = couple->GetSide();
  KelM2TuvVFace* adj = own->GetAdjVFace(side);
  if (!adj) return true;
  const int opp = KelM2TuvSurfUtility::Opposite(side);
  KelM2TuvObjects across;  // not owned
  if (CouplesOnSide(adj, opp, across) == 0) return true;
  KelM2TuvObjects here;  // not owned
  // The counts cover the whole side of both faces, not just this contour. With 2 couples here and
  // 3 across, each couple must find a fit of its own; with 2 and 2 the fit is not even tried.
  CouplesOnSide(own, side, here);
  // Equal counts on both sides keep every couple, matching or not.
  if (across.Size() == here.Size()) return false;
  return couple->SelectMatchingCouple(across, tolerance) == nullptr;
}

}  // namespace

// A null face gives open flags and makes CollectCouples return at once. The mode is read here, so
// a later change of the global setting does not reach this object.
KelM2TuvCouplesCleaner::KelM2TuvCouplesCleaner(KelM2TuvFace* face)
    : _face(face),
      _closed1(face && KelM2TuvFaceServices::Get().IsSurfaceClosedOn(face, KelIsoParamU) ? 1 : 0),
      _closed2(face && KelM2TuvFaceServices::Get().IsSurfaceClosedOn(face, KelIsoParamV) ? 1 : 0),
      _mode(KelM2TuvVars::KelM2TuvClearInvalidCouples) {}

KelM2TuvCouplesCleaner::~KelM2TuvCouplesCleaner() { _face = nullptr; }

void KelM2TuvCouplesCleaner::CollectCouples(KelM2TuvObjects& contours, KelM2TuvObjects& couples) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!_face) return;
  int nu = 0, nv = 0;
  KelM2TuvVFace*** grid = faces.GetTVFaces(_face, nu, nv);
  if (!grid) return;
  // Pass 2 costs nothing on a surface open in both directions or with a mode below 5: the grid is
  // still walked, but each contour is left before its v-edges are read.
  const bool overlaps = _pass == 2 && _mode >= 5 && (_closed1 || _closed2);
  const double tolerance = faces.AsObject(_face)->GetContext().resolution;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      KelM2TuvVFace* vface = grid[i][j];
      KelM2TuvObjects* list = vface ? vface->GetContours() : nullptr;
      const int n = list ? list->Size() : 0;
      for (int k = 1; k <= n; ++k) {
        auto* contour = static_cast<KelM2TuvVContour*>((*list)[k]);
        KelM2TuvBorder* border = BorderOf(contour);
        if (!border) continue;
        int count = 0;
        // Slots count from 0 and may be null, while the object lists count from 1.
        KelM2TuvCouple** slots = border->GetCouples(count);
        if (_pass == 1) {
          for (int s = 0; s < count; ++s) {
            // Borders stay untouched during the walk because HasNoPartner compares counts;
            // suppressing a couple here would change the answer for those examined later. One
            // contour can be appended several times, once per couple.
            if (!slots[s] || !HasNoPartner(contour, slots[s], tolerance)) continue;
            contours.Append(contour);
            couples.Append(slots[s]);
          }
          continue;
        }
        if (!overlaps) continue;
        KelM2TuvObjects* vedges = contour->GetVEdges();
        KelM2TuvVFace* own = contour->GetVFace();
        if (!vedges || vedges->Size() < 3 || !own) continue;
        KelM2TuvPatch* patch = own->GetPatch();
        KelM2TuvFace* mface = own->GetMFace();
        bool found = false;
        for (int e = 1; e <= vedges->Size() && !found; ++e) {
          auto* vedge = static_cast<KelM2TuvVEdge*>((*vedges)[e]);
          const int side = vedge->GetUVSide(mface, patch);
          // Only sides 0 to 3 can match a couple here; a v-edge with a higher value is passed
          // over.
          if (side >= 4) continue;
          KelM2TuvPatchParam e0, e1;
          bool ends = false;
          for (int s = 0; s < count && !found; ++s) {
            KelM2TuvCouple* couple = slots[s];
            if (!couple || couple->GetSide() != side || couple->IsDegenerate()) continue;
            // The end parameters are computed at most once per v-edge, and only when a
            // non-degenerate couple shares its side.
            if (!ends) {
              vedge->GetEndPatchParams(mface, patch, e0, e1);
              ends = true;
            }
            // Both ends must lie in the couple, so a partial overlap is not collected. The first
            // hit ends both loops, giving at most one entry per contour.
            if (!couple->ContainsParam(e0) || !couple->ContainsParam(e1)) continue;
            contours.Append(contour);
            couples.Append(couple);
            found = true;
          }
        }
      }
    }
  }
}

void KelM2TuvCouplesCleaner::ClearInvalidCouples(KelM2TuvObjects& contours, KelM2TuvObjects& couples) {
  const int n = contours.Size();
  // Lists of different lengths have lost their pairing by rank, so nothing is treated.
  if (n == 0 || couples.Size() != n) return;
  const bool framed = GetTraceLevel() >= 10;
  if (framed) KelM2TuvObject::OutStr("KelM2TuvCouplesCleaner::ClearInvalidCouples{\n");
  for (int k = 1; k <= n; ++k) {
    auto* contour = static_cast<KelM2TuvVContour*>(contours[k]);
    auto* couple = static_cast<KelM2TuvCouple*>(couples[k]);
    KelM2TuvBorder* border = contour ? BorderOf(contour) : nullptr;
    if (_pass == 2) {
      if (IsErrTraceActive())
        KelM2TuvObject::ErrStr("KelM2TuvCouplesCleaner::ClearInvalidCouples : CO_and_VE_confused\n");
      KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(
          contour, border, "KelM2TuvCouplesCleaner::ClearInvalidCouples : CO_and_VE_confused");
    }
    if (_pass != 1 || !border) continue;
    // The level given is the mode itself, so every merge of this pass is accepted.
    const int count = border->GetCount();
    // An unchanged count means that no couple was merged away, and the couple is made degenerate
    // instead. The count is taken afresh for each entry, since earlier entries may have shortened
    // the same border.
    if (border->SuppressCouple(couple, _mode) == count) border->DegenerateCouple(couple);
  }
  if (framed) KelM2TuvObject::OutStr("KelM2TuvCouplesCleaner::ClearInvalidCouples}\n");
}
