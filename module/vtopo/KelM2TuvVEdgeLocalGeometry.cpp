// The local geometry of a v-edge on a patch: point, tangent, normal and the vector towards the
// face's matter side at a ratio of its length, and the derivatives of its edge curve.
#include "KelCrvParam.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVEdge.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"

// The tangent follows the face's loop, so that normal x tangent points into the matter: the
// p-curve's direction in the edge curve, the M edge's direction in the face and the builder's
// orientation on the edge curve all turn it.
void KelM2TuvVEdge::EvalOnPCurve(KelPCurve* pcurve, KelM2TuvFace* face, KelM2TuvPatch* patch, KelMathVector& matter,
                                 KelM2TuvPatchParam& pp, KelMathVector* tangent, KelMathVector* normal,
                                 double ratio) const {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KEL_NULLTRAP(pcurve);
  KEL_NULLTRAP(_crvB);
  KEL_NULLTRAP(patch);
  KEL_NULLTRAP(face);
  KelEdgeCurve* edgeCurve = _crvB->GetEdgeCurve();
  KEL_NULLTRAP(edgeCurve);

  KelCrvParam c0, c1, c;
  _crvB->GetEndSurParams(pcurve, patch, &c0, &c1, nullptr, nullptr);
  c.SetParam(ratio, c0, c1);
  const KelSurParam param = pcurve->EvalSurParam(c);
  KelMathPoint point;
  KelMathVector t;
  pcurve->Eval(c, &point, &t);
  // An M edge whose side in the face is unknown (2) keeps its own direction: only the sign
  // may turn the tangent, never its length.
  const int faceSense = _medge && faces.GetMEDOrientation(face, _medge) == -1 ? -1 : 1;
  t = t * static_cast<double>(edgeCurve->GetRelativeOrientation(pcurve) * faceSense * _crvB->GetOrientation());

  KelMathVector n;
  KelSurface* surface = patch->GetSurface();
  KEL_NULLTRAP(surface);
  surface->EvalNormal(param, n);
  const KelM2TuvSurface* msurface = faces.GetM2TuvSurface(face);
  n = n * static_cast<double>(msurface ? msurface->GetOrientation() : 0);
  if (n.Normalize() <= 0) n = KelMathVector(1, 0, 0);

  matter = n ^ t;
  pp.Set(patch, param, KelM2TuvPatchPosition::GivenSides);
  if (tangent) *tangent = t;
  if (normal) *normal = n;
}

KelM2TuvPatchSideRecord* KelM2TuvVEdge::EvalOnPatch(KelM2TuvFace* face, KelM2TuvPatch* patch, KelMathVector& matter,
                                                    KelM2TuvPatchParam& pp, KelMathVector* tangent,
                                                    KelMathVector* normal, double ratio) {
  KelM2TuvPatchSideRecord* record = FirstRecordWithoutEXC(face, patch);
  EvalOnPCurve(record->GetPCurve(), face, patch, matter, pp, tangent, normal, ratio);
  return record;
}

double KelM2TuvVEdge::ComputeTangentDotVectorOut(KelM2TuvFace* face, KelM2TuvPatch* patch) {
  KelMathVector matter, out;
  KelM2TuvPatchParam pp;
  KelM2TuvPatchSideRecord* record = EvalOnPatch(face, patch, matter, pp, nullptr, nullptr, 0.5);
  pp.GetVectorOut(record->GetSide(), out);
  return matter * out;
}

void KelM2TuvVEdge::EvalDerivatives(KelMathPoint& point, KelMathVector& d1, double ratio, KelMathVector* d2) const {
  KEL_NULLTRAP(_crvB);
  KelEdgeCurve* edgeCurve = _crvB->GetEdgeCurve();
  KEL_NULLTRAP(edgeCurve);
  KelCrvParam t0, t1, t;
  _crvB->GetStartCrvParam(t0);
  _crvB->GetEndCrvParam(t1);
  t.SetParam(ratio, t0, t1);
  edgeCurve->Eval(t, &point, &d1, d2);
  d1 = d1 * static_cast<double>(_crvB->GetOrientation());
}

// A patch without a record that the face may use is a broken invariant: the face fails.
KelM2TuvPatchSideRecord* KelM2TuvVEdge::FirstRecordWithoutEXC(KelM2TuvFace* face, KelM2TuvPatch* patch) {
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int n = GetSideRecordsOnPatch(face, patch, records);
  for (int k = 0; k < n; ++k)
    if (records[k] && !records[k]->IsEXC() && records[k]->GetPCurve()) return records[k];
  KelGevnull(__FILE__, __LINE__);
}
