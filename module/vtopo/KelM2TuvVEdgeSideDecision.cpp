// Which side of a patch a v-edge's p-curve runs along, decided only when three tests agree
// enough, since a p-curve that nearly follows a side is the usual case at a patch border.
#include <functional>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Sides 0 to 3 are the borders of the patch. The codes 4 (inside, along no side) and 5 (not
// decided yet) both fail the test.
bool IsSide(int side) { return side >= 0 && side <= 3; }

void TraceBoxSide(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, int sTol, int sBox, KelM2TuvPositionType type,
                  const KelM2TuvPatchParam& pp0, const KelM2TuvPatchParam& pp1) {
  KelUnicodeString text("__BBOXTRACE ::IsOnBorderDegen");
  CStrObjectNoData(KelM2TuvFaceServices::Get().AsObject(face), text, " ", "");
  AddStrSideLetter(sTol, text, " Side TOLCVIN/BBOX = ", "/");
  AddStrSideLetter(sBox, text, nullptr, " - Status = ");
  AddStrPositionType(type, text, nullptr, "\n");
  AddStrPatchParamPoint(pp0, text, " PCurve s=[", "]", "(%.6f,%.6f)", 1);
  AddStrPatchParamPoint(pp1, text, " e=[", "]\n", "(%.6f,%.6f)", 1);
  vedge->OutObjectLevelNoData(text);
}

// A null patch is traced as (-1,-1) without surface, so the trace can be called whatever the patch
// is.
void TraceUnstableSide(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatch* patch, bool changed,
                       int sTol, int s) {
  KelUnicodeString text;
  text.AppendPrintf("::IsOnBorderDegen (%d,%d)", patch ? patch->GetRow() : -1, patch ? patch->GetColumn() : -1);
  AddStrTypTag(patch ? patch->GetSurface() : nullptr, text, " on surf ", "");
  CStrObjectNoData(KelM2TuvFaceServices::Get().AsObject(face), text, " of ", " side_is_unstable ");
  if (changed) text.Append("and changed ");
  AddStrSideLetter(sTol, text, nullptr, " -> ");
  AddStrSideLetter(s, text, nullptr, "\n");
  vedge->OutObjectLevelNoData(text);
}

}  // namespace

// Compares a first side, found at the confusion tolerance, with a second one from the box or
// resolution test, and calls a third test at another tolerance only when they differ. The answer
// is 0 to 3 for a side and 4 for none, or the caller's own side when one is given.
int KelM2TuvVEdge::IsOnBorderDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve, const int* side,
                                   KelM2TuvPatchParam& pp0, KelM2TuvPatchParam& pp1) {
  // Without a curve builder both flags stay false and the end parameters are left as the caller
  // passed them; the resolution test further down then still runs.
  bool in0 = false, in1 = false;
  if (_crvB) {
    _crvB->GetEndSurParams(pcurve, patch, nullptr, nullptr, &pp0, &pp1);
    in0 = pp0.GetPosition().IsInside();
    in1 = pp1.GetPosition().IsInside();
  }
  // A null side counts as 5, undecided. Any other given value is returned untested, but only after
  // the end parameters were computed, because FillSideRecord stores them in either case.
  const int given = side ? *side : 5;
  if (given != 5) return given;

  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
  KEL_NULLTRAP(utility);
  const int sTol = utility->ComputeConfusedSidePCurveDegen(face, patch, pcurve, GetContext().confusion);
  const int testBox = KelM2TuvVars::KelM2TuvTestBBox;

  int s = 4;
  // With the switch at 0 the resolution test gives the second opinion. At 1 the box test gives it
  // if the first test found a side, otherwise resolution does. With any other value neither runs
  // and s stays 4.
  bool byResolution = testBox == 0 || (testBox == 1 && !IsSide(sTol));
  if (testBox == 1 && IsSide(sTol)) {
    KelM2TuvPositionType type = KelM2TuvPositionUndefined;
    const int sBox = GetSideByBBoxTest(pp0, pp1, pcurve, face, this, type);
    if (GetTraceLevel() > 0 && type != KelM2TuvPositionStandard) TraceBoxSide(this, face, sTol, sBox, type, pp0, pp1);
    if (IsSide(sBox)) {
      s = sBox;
    } else if (type == KelM2TuvPositionUndefined) {
      // No test was made: a fault of the module, not of the model.
      KelM2TuvThrowError_InternalErrorMiscError(
          !pcurve ? "KelM2TuvVEdge::IsOnBorderDegen : no box test without p-curve"
          : !pp0.GetPatch() ? "KelM2TuvVEdge::IsOnBorderDegen : no box test without patch parameter"
                            : "KelM2TuvVEdge::IsOnBorderDegen : no box test without M face");
    } else if (type == 3 || type >= 6) {
      // These position types are reported as an input error on this v-edge, unlike the undefined
      // type above, which is an internal one.
      KelM2TuvThrowError_InputErrorCurveOutsideSupportMaxLimits_VED(this, "KelM2TuvVEdge::IsOnBorderDegen");
    } else {
      // The box test ran but named no side, so the resolution test is asked instead.
      byResolution = true;
    }
  }
  // One end inside the patch is enough to skip this test: s then stays 4, as a curve with an end
  // off the border does not follow a side over its whole length.
  if (byResolution && !in0 && !in1) s = utility->GetSidePCurveConfusionDegen(face, patch, pcurve, -1.0);

  if (s == sTol) return s;

  // Unless the switch selects the curve resolution, the third test is a hundred times tighter than
  // the first: a confusion of 0.01 gives 0.0001.
  const double tol2 =
      KelM2TuvVars::KelM2TuvIsOnBorderTol ? GetContext().curveResolutionTuv : 0.01 * GetContext().confusion;
  const int sTol2 = utility->ComputeConfusedSidePCurveDegen(face, patch, pcurve, tol2);
  // The second opinion wins only if the third test confirms it. With sTol 2 and s 4, a third
  // answer of 4 gives 4, while 2 or 1 gives 2.
  int result = sTol2 == s ? s : sTol;

  // Both later tests say inside, so the result would be 4. With exactly one end inside and the
  // previous seam v-edge lying on this one, the first test's answer is kept and the v-edge is
  // marked as forced.
  if (KelM2TuvEngineServices::Get().IsSpecificSelfIntersectionProcessInactiv() == 0 && sTol2 == 4 && s == 4 &&
      in0 != in1 && IsConfusedWithPreviousSeamVEdge(face)) {
    KelGevOutput::GetOut() << "KelM2TuvVEdge::IsOnBorderDegen : v-edge confused with the seam v-edge before it\n";
    _forcedSeamConfusion = 1;
    result = sTol;
  }
  if (GetTraceLevel() > 0) TraceUnstableSide(this, face, patch, sTol2 == s, sTol, s);
  return result;
}

// The one-loop face whose previous M edge is a single seam v-edge lying on this one: the side
// test alone would leave this v-edge off the seam and open the face there.
bool KelM2TuvVEdge::IsConfusedWithPreviousSeamVEdge(KelM2TuvFace* face) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelM2TuvEngine* engine = GetEngine();
  if (!face || !engine || faces.GetNbLoop(face) != 1) return false;
  KelEdgeCurve* edgeCurve = _crvB ? _crvB->GetEdgeCurve() : nullptr;
  KelM2TuvLoop* loop = faces.GetLoop(face, 1);
  // With two edges the previous M edge would also be the next one, so only longer loops are
  // considered.
  if (!edgeCurve || !_medge || !loop || loop->GetNbEdges() <= 2) return false;
  const int position = loop->Contains_med(_medge);
  if (!position) return false;
  // Positions count from 1 and the loop is cyclic: in a loop of 5 edges, position 1 looks back to
  // 5 and position 3 to 2.
  KelM2TuvEdge* previous = loop->GetMED_ind(position == 1 ? loop->GetNbEdges() : position - 1);
  if (!previous || faces.IsMEdgeOnBothCylindricalSurfaces(face, _medge)) return false;
  if (previous->GetVEdgesSize() != 1) return false;
  KelM2TuvVEdge* seam = static_cast<KelM2TuvVEdge*>((*previous->GetLVE())[1]);
  if (!seam || !seam->GetUVSeamStatus(face)) return false;
  KelEdgeCurve* seamCurve = seam->GetCurveBuilder() ? seam->GetCurveBuilder()->GetEdgeCurve() : nullptr;
  if (!seamCurve) return false;
  const double confusion = GetContext().confusion;
  KelGeoFactory* factory = GetFactory();
  // A confusion above ten times the factory's resolution is refused: with a resolution of 0.001,
  // 0.01 passes and 0.02 does not.
  if (!factory || factory->GetResolution() * 10 < confusion) return false;
  const short code = KelM2TuvConfusionGeomTool::TryConfusion(GetContext(), edgeCurve, seamCurve, confusion);
  return code >= 1 && code <= 3;
}

// Both ends get the same side, since the decision is made for the whole p-curve. The parameters
// must be computed first, as the setters take them filled.
void KelM2TuvVEdge::FillSideRecord(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve, const int* side,
                                   KelM2TuvPatchSideRecord& record) {
  KelM2TuvPatchParam pp0, pp1;
  const int decided = IsOnBorderDegen(face, patch, pcurve, side, pp0, pp1);
  record.SetPP0(pp0, decided);
  record.SetPP1(pp1, decided);
  record.SetPCurve(pcurve);
}

// Both arrays need room for two entries. Those beyond the returned count are not written, so
// callers must not read them.
int KelM2TuvVEdge::GetPatchFromEdgeCurve(KelM2TuvFace* face, KelM2TuvPatch** patches, KelPCurve** pcurves) const {
  KelEdgeCurve* edgeCurve = _crvB ? _crvB->GetEdgeCurve() : nullptr;
  const KelM2TuvPatchService* service = face ? KelM2TuvFaceServices::Get().GetPatchService(face) : nullptr;
  if (!edgeCurve || !service) return 0;
  int n = 0;
  // The p-curve lists of an edge of three faces or more are merged two by two, the result of
  // the first ones with the next list: the p-curves of the first faces are then curves of a
  // member that is itself an edge curve, and they lie on this face as much as a member does.
  std::function<void(const KelEdgeCurve*)> walk = [&](const KelEdgeCurve* curves) {
    // The count is shared with the nested walks, so two finds inside a member also end the outer
    // loops.
    for (int i = 1; i <= curves->GetNumberOfCurves() && n < 2; ++i) {
      KelCurve* curve = curves->GetCurve(i);
      if (!curve) continue;
      if (curve->IsATypeOf(KelEdgeCurveTypeCode)) {
        // A curve listing itself as a member would otherwise recurse without end.
        if (curve != curves) walk(static_cast<const KelEdgeCurve*>(curve));
        continue;
      }
      if (!curve->IsATypeOf(KelPCurveTypeCode)) continue;
      auto* pcurve = static_cast<KelPCurve*>(curve);
      int row = 0, column = 0;
      // The p-curve's surface is the key. One that leads to no patch of this face is passed over,
      // while two p-curves on the same patch give two entries.
      KelM2TuvPatch* patch = service->GetPatchFromKey(pcurve->GetSurface(), row, column);
      if (!patch) continue;
      patches[n] = patch;
      pcurves[n] = pcurve;
      ++n;
    }
  };
  walk(edgeCurve);
  if (IsTraceLevel2()) {
    KelUnicodeString text("::GetPatchFromEdgeCurve");
    AddStrTypTag(edgeCurve, text, " ", "");
    text.AppendPrintf(" : npatch %d\n", n);
    for (int k = 0; k < n; ++k) {
      text.AppendPrintf(" : %d/%d : patch ", k + 1, n);
      CStrObjectNoData(patches[k], text, nullptr, "\n");
      text.AppendPrintf(" : %d/%d : pcurv ", k + 1, n);
      AddStrTypTag(pcurves[k], text, nullptr, "\n");
    }
    OutObjectLevelNoData(text);
  }
  return n;
}
