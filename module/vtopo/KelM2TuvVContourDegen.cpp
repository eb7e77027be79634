/*
 * Decides whether a contour is degenerate, that is a thin strip or a border without extent, and of
 * which kind. ComputeDegenStatus tries the statuses of the engine's table in order.
 * GetVCTVEdgesDegenStatus checks the make-up of the contour for each and gives the two v-edges
 * that face each other, and DetectThinLoop then confirms or refuses by geometry. The answer is
 * kept in _degenStatus: GetDegenStatus computes it on first demand, and RecomputeDegenStatus must
 * be called once the v-edges or the border have changed.
 */
#include "KelGeoFactory.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

namespace {

// NotComputed is refused here along with unknown values; CheckComputedStatus tests it beforehand
// so that it gets a message of its own.
bool IsListedStatus(M2TuvVCDegenStatus_t status) {
  switch (status) {
    case M2TuvVCDegenStatus_NotDegen:
    case M2TuvVCDegenStatus_Degen2VE:
    case M2TuvVCDegenStatus_Degen2CO:
    case M2TuvVCDegenStatus_DegenVECO:
    case M2TuvVCDegenStatus_DegenNOVE:
    case M2TuvVCDegenStatus_Degen3VE:
      return true;
    default:
      return false;
  }
}

// The faults of a status that should have been computed.
void CheckComputedStatus(M2TuvVCDegenStatus_t status) {
  if (status == M2TuvVCDegenStatus_NotComputed)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetDegenStatus : M2TuvVCDegenStatus_NotComputed");
  if (!IsListedStatus(status)) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetDegenStatus : default");
}

KelUnicodeString StatusName(M2TuvVCDegenStatus_t status) {
  KelUnicodeString name;
  GetStrM2TuvVCDegenStatus(status, name);
  return name;
}

}  // namespace

void KelM2TuvVContour::VCSetDegenerated(M2TuvVCDegenStatus_t status) {
  _degenStatus = status;
  if (GetTraceLevel() && status >= 1)
    OutObjectLevel(" : VCSetDegenerated : degenerated_VCO_status : %s\n", StatusName(status).ConvertToChar());
}

bool KelM2TuvVContour::GetDegenStatus(M2TuvVCDegenStatus_t& status) {
  // The stored status is reused as it is, so a change of the contour shows here only after
  // RecomputeDegenStatus or a reset to NotComputed.
  if (_degenStatus == M2TuvVCDegenStatus_NotComputed) ComputeDegenStatus();
  status = _degenStatus;
  CheckComputedStatus(status);
  return status != M2TuvVCDegenStatus_NotDegen;
}

void KelM2TuvVContour::RecomputeDegenStatus() {
  // The value -1 marks the closure as unknown. It is dropped and asked for again before the
  // status, so that no answer from the former v-edges is carried over.
  _closed = -1;
  IsClosed();
  _degenStatus = M2TuvVCDegenStatus_NotComputed;
  ComputeDegenStatus();
  CheckComputedStatus(_degenStatus);
}

bool KelM2TuvVContour::EnclosesItsPatchAcrossTheSeam(KelM2TuvVEdge* first, KelM2TuvVEdge* second) const {
  // Two v-edges on the two sides of the face's seam run along the same place of space, yet
  // the contour they close through the degenerated sides of the patch goes round the whole
  // patch: it encloses the face, it is no strip running back and forth. Their pairing is the
  // seam merge's, which runs on the face once made.
  if (!first || !second || !_vface) return false;
  KelM2TuvFace* face = _vface->GetMFace();
  const KelM2TuvPatch* patch = _vface->GetPatch();
  if (!face || !patch) return false;
  // A face on a surface that closes along neither parameter has no seam to ask about.
  KelM2TuvSurface* surface = KelM2TuvFaceServices::Get().GetM2TuvSurface(face);
  if (!surface || !(surface->IsPeriodicAlong(1) || surface->IsPeriodicAlong(2))) return false;
  if (!first->GetUVSeamStatus(face) || !second->GetUVSeamStatus(face)) return false;
  const int side1 = first->GetUVSide(face, patch);
  const int side2 = second->GetUVSide(face, patch);
  // Values up to 3 are sides of the patch; a v-edge on none of them cannot face the other across
  // it. Two v-edges on the same side, or on neighbouring sides, do not enclose the patch either.
  return side1 <= 3 && side2 <= 3 && side1 == KelM2TuvSurfUtility::Opposite(side2);
}

// Checks the make-up of the contour for one status, without measuring anything. True does not
// promise a pair: NotDegen and DegenNOVE answer with both pointers null, so the caller must test
// them.
bool KelM2TuvVContour::GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_t status, KelM2TuvVEdge** pair) {
  if (!pair) return false;
  pair[0] = pair[1] = nullptr;
  if (GetTraceLevel() > 100) OutObjectLevel(" : GetVCTVEdgesDegenStatus\n");
  const int n = _vedges ? _vedges->Size() : 0;
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  // A contour without a border counts as fully degenerate, since no couple of the border adds any
  // extent to it.
  const bool fullyDegenerate = !border || border->AreAllCouplesDegenerate();
  const auto vedgeAt = [&](int position) { return static_cast<KelM2TuvVEdge*>((*_vedges)[position]); };
  switch (status) {
    case M2TuvVCDegenStatus_NotComputed:
      return false;
    case M2TuvVCDegenStatus_NotDegen:
      return true;
    case M2TuvVCDegenStatus_Degen2VE: {
      if (!fullyDegenerate || n != 2) return false;
      const int hole = KelM2TuvVars::KelM2TuvVCDegenHole;
      KelM2TuvEngine* engine = GetEngine();
      // At 2 the hole test is made each time; at 1 it also takes an M edge on the first v-edge and
      // the engine's consent; at other values it is left out.
      const bool check = hole == 2 || (hole == 1 && vedgeAt(1)->GetMEdge() && engine &&
                                        KelM2TuvEngineServices::Get().IsOnSpecMPC(engine));
      KelM2TuvLoop* loop = nullptr;
      if (check && IsOnInternalLoop(loop) && loop) {
        // A whole inner loop of two v-edges is a hole, not a strip.
        int count = 0;
        for (int i = 1; i <= loop->GetNbEdges(); ++i)
          if (KelM2TuvEdge* edge = loop->GetMED_ind(i)) count += edge->GetVEdgesSize();
        // The v-edges are counted over the whole loop: two M edges of one v-edge each, or one M
        // edge cut in two, both give 2 and are refused. A count of 3 means the contour takes only
        // a part of the loop, so it may still be a strip.
        if (count == 2) return false;
      }
      if (EnclosesItsPatchAcrossTheSeam(vedgeAt(1), vedgeAt(2))) return false;
      pair[0] = vedgeAt(1);
      pair[1] = vedgeAt(2);
      return true;
    }
    case M2TuvVCDegenStatus_Degen2CO: {
      if (n != 0 || !border || border->GetCount() < 2) return false;
      KelM2TuvCouple* found[2] = {nullptr, nullptr};
      int k = 0;
      // The search ends at the second couple that is not degenerate. If these two lie on
      // neighbouring sides, as they can on a full patch border, the case is refused below.
      for (int slot = 0; slot < border->GetCount() && k < 2; ++slot) {
        KelM2TuvCouple* couple = border->GetCouple(slot);
        if (couple && !couple->IsDegenerate()) found[k++] = couple;
      }
      if (k < 2) return false;
      if (found[0]->GetSide() != KelM2TuvSurfUtility::Opposite(found[1]->GetSide())) return false;
      pair[0] = found[0]->GetEdge();
      pair[1] = found[1]->GetEdge();
      return true;
    }
    case M2TuvVCDegenStatus_DegenVECO: {
      // One v-edge faces one couple. As the border holds a single couple and is not fully
      // degenerate, slot 0 is the couple wanted.
      if (fullyDegenerate || n != 1 || border->GetCount() != 1) return false;
      KelM2TuvVEdge* vedge = vedgeAt(1);
      KEL_NULLTRAP(_vface);
      // The value 5 stands for no side and is used when there is no v-edge. With
      // KelM2TuvIncidentDegen above 1 the v-edge must lie on one of the sides 0 to 3.
      const int side = vedge ? vedge->GetUVSide(_vface->GetMFace(), _vface->GetPatch()) : 5;
      if (KelM2TuvVars::KelM2TuvIncidentDegen > 1 && side > 3) return false;
      KelM2TuvCouple* couple = border->GetCouple(0);
      pair[0] = vedge;
      pair[1] = couple ? couple->GetEdge() : nullptr;
      return true;
    }
    // No v-edge can be given here, so ComputeDegenStatus accepts this case without the geometric
    // test.
    case M2TuvVCDegenStatus_DegenNOVE:
      return border && fullyDegenerate && n == 0;
    case M2TuvVCDegenStatus_Degen3VE:
      return false;
    default:
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetVCTVEdgesDegenStatus : default");
  }
}

namespace {

// The tolerance of the case, traced with its label.
double CaseTolerance(const KelM2TuvVContour& contour, M2TuvVCDegenStatus_t status,
                     const KelM2TuvTransferContext& context) {
  const bool confcrv = KelM2TuvVars::KelM2TuvCONFCRVGevTOL != 0;
  double tolerance = context.confusion;
  const char* label = "cas_DegenNOVE_ou_NotComputed_ou_default : TolCVIN";
  switch (status) {
    case M2TuvVCDegenStatus_Degen2VE:
      tolerance = confcrv ? context.curveResolutionTuv : context.confusion;
      label = confcrv ? "cas_VEin_VEin : TolCVTuv : due_to_KelM2TuvCONFCRVGevTOL" : "cas_VEin_VEin : TolCVIN";
      break;
    case M2TuvVCDegenStatus_Degen2CO:
      tolerance = context.curveResolutionTuv;
      label = "cas_VEco_VEco : TolCVTuv";
      break;
    case M2TuvVCDegenStatus_DegenVECO:
      tolerance = context.curveResolutionTuv;
      label = "cas_VEin_VEco : TolCVTuv";
      break;
    case M2TuvVCDegenStatus_Degen3VE:
      label = "cas_VEin_VEin_VEin : TolCVIN";
      break;
    default:
      break;
  }
  if (GetTraceLevel()) contour.OutObjectLevel(" : GetVCTolForDegenStatus : %s = %f\n", label, tolerance);
  // The trace above shows the tolerance of the case; it is kept only when one of the two settings
  // asks for it, and otherwise gives way to the plain confusion tolerance.
  if (KelM2TuvVars::KelM2TuvCorrectTolForStatus != 1 && !confcrv) tolerance = context.confusion;
  return tolerance;
}

// An inner-loop contour keeps twice the resolution only when all its v-edges run between
// its M face and one same other M face.
double InnerLoopFactor(KelM2TuvVFace* vface, KelM2TuvObjects* vedges) {
  if (!vface || !vedges) return 1.0;
  KelM2TuvFace* face = vface->GetMFace();
  KelM2TuvFace* shared = nullptr;
  for (int i = 1; i <= vedges->Size(); ++i) {
    auto* vedge = static_cast<KelM2TuvVEdge*>((*vedges)[i]);
    if (vedge->GetNbFaces() != 2) return 1.0;
    KelM2TuvFace* f0 = vedge->GetMFace(0);
    KelM2TuvFace* f1 = vedge->GetMFace(1);
    // Takes the face across the v-edge, in whichever place it is stored. For a contour on A, the
    // pairs (A, B) and (B, A) both give B; a following pair (A, C) gives C, which differs from B
    // and brings the factor down to 1.
    KelM2TuvFace* otherFace = f0 == face ? f1 : f1 == face ? f0 : nullptr;
    if (!otherFace || otherFace == face) return 1.0;
    if (shared && otherFace != shared) return 1.0;
    shared = otherFace;
  }
  return 2.0;
}

}  // namespace

// True means that an entry of the table matched, not that the contour is degenerate: the geometric
// test may still have turned the status into NotDegen.
bool KelM2TuvVContour::ComputeDegenStatus() {
  // Written first, so that the early returns below leave a computed status and GetDegenStatus does
  // not find NotComputed.
  _degenStatus = M2TuvVCDegenStatus_NotDegen;
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  int count = 0;
  const int* table = KelM2TuvEngineServices::Get().GetDegenStatusT(engine, count);
  if (!table || count == 0) return false;

  M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotDegen;
  KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
  bool matched = false;
  // The first match wins, so the order of the table matters. A NotDegen entry matches without
  // condition, and entries placed after it are not reached.
  for (int k = 0; k < count && !matched; ++k) {
    status = static_cast<M2TuvVCDegenStatus_t>(table[k]);
    matched = GetVCTVEdgesDegenStatus(status, pair);
  }
  if (!matched) return false;
  if (GetTraceLevel())
    OutObjectLevel(" : ComputeDegenStatus : precond_degenerated_VCO_found : statut degen : %s\n",
                   StatusName(status).ConvertToChar());

  // Two v-edges are needed to measure a thickness; a status matched without a pair is kept as it
  // stands.
  if (pair[0] && pair[1]) {
    double tolerance = CaseTolerance(*this, status, GetContext());
    if (!KelM2TuvEngineServices::Get().IsPimImport(engine)) {
      KelM2TuvLoop* loop = nullptr;
      const bool inner = IsOnInternalLoop(loop);
      // Outside a Pim import this replaces the tolerance of the case. With a resolution of 0.001
      // the thin loop is sought within 0.002, or within 0.001 for an inner loop whose v-edges lead
      // to different faces. A pair made of two couples has no v-edge in the list, so it never
      // counts as inner.
      const double factor = KelM2TuvModule::OldInternalContourDegen || !inner ? 2.0 : InnerLoopFactor(_vface, _vedges);
      KelGeoFactory* factory = GetFactory();
      KEL_NULLTRAP(factory);
      tolerance = factor * factory->GetResolution(0);
    }
    if (KelM2TuvMerger::DetectThinLoop(tolerance, pair[1], this, pair[0], nullptr) == 0) {
      status = M2TuvVCDegenStatus_NotDegen;
    } else if (IsErrTraceActive()) {
      KelUnicodeString text;
      KelM2TuvFaceServices::Get().AsObject(face)->TraceThis(text, nullptr, nullptr);
      ErrObjectLevel(" : ComputeDegenStatus : degenerated_VCO_found : %s\n", text.ConvertToChar());
    }
  }
  VCSetDegenerated(status);

  // Applied last, so it overrides the status found, while the trace still shows the computed one.
  if (KelM2TuvVars::KelM2TuvVCDegenNotDegen == 1) {
    _degenStatus = M2TuvVCDegenStatus_NotDegen;
    if (GetTraceLevel()) OutStr("RZTVCDEGEN ComputeDegenStatus : VCO_set_to_NotDegen\n");
  }
  return true;
}

bool KelM2TuvVContour::IsOnInternalLoop(KelM2TuvLoop*& loop) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  loop = nullptr;
  KEL_NULLTRAP(_vedges);
  if (_vedges->Size() == 0) return false;
  KEL_NULLTRAP(_vface);
  auto* first = static_cast<KelM2TuvVEdge*>((*_vedges)[1]);
  KelM2TuvFace* face = _vface->GetMFace();
  // The first v-edge stands for the whole contour. A face with a single loop has no inner one, so
  // at least two are required.
  if (!first || !first->GetMEdge() || !face || faces.GetNbLoop(face) < 2) return false;
  // The loop is handed back even when the answer is false; callers must use the returned value,
  // not the pointer, to know whether it is internal.
  loop = faces.GetLoopOwning(face, first->GetMEdge());
  if (!loop) return false;
  const int type = loop->GetLoopType();
  // With the option on, the recorded type decides, and 2 alone means internal. Types 0, 6 and 7
  // settle nothing and go on to the tests below.
  if (KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus > 0 && type != 0 && type != 6 && type != 7)
    return type == 2;
  if (KelM2TuvVars::GetExoticManager()) return loop->IsInternal();
  return faces.IsLoopInternal(face, loop);
}
