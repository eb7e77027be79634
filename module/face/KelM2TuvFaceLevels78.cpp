// Levels 7 and 8: the host faces of the virtual faces into the target shell, then the end of
// the face's migration.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "GevTkCompatCtx.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvFaceJoin.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelShell.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelVertex.h"

namespace {

template <class Step>
void WalkGridRowsFirst(KelM2TuvVFace*** grid, int nu, int nv, Step step) {
  for (int i = 0; grid && i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      if (grid[i][j]) step(grid[i][j]);
}

}  // namespace

void KelM2TuvFace::L7MigrateVFaces(KelShell* targetShell, KelM2TuvShell* mShell) {
  const int traceLevel = GetTraceLevelAtCreation();
  if (traceLevel) OutMethod1("::L7MigrateVFaces");
  if (!IsStillOK()) {
    if (traceLevel) OutMethod2("::L7MigrateVFaces__NOT_StillOK");
    return;
  }
  _targetShell = targetShell;
  KelError* error = GevTkCompatCtx([&] {
    if (!IsVFMigrated()) {
      if (KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0)
        WalkGridRowsFirst(_vFaces, _nu, _nv, [](KelM2TuvVFace* vface) { vface->SplitAdjacentCouples(); });
      L7ClearInvalidCouples();
      WalkGridRowsFirst(_vFaces, _nu, _nv, [](KelM2TuvVFace* vface) { vface->MakeVEdges(); });
      WalkGridRowsFirst(_vFaces, _nu, _nv, [&](KelM2TuvVFace* vface) {
        vface->Make();
        vface->AddFacesIn(targetShell, mShell);
      });
      unsigned char migrated = 1;
      SetVFMigrated(migrated);
    } else {
      L7AddFacesInShell(targetShell, mShell);
    }
  });
  if (error && IsErrTraceActiveAtCreation())
    ErrObjectLevel("::L7MigrateVFaces : catched error identifier = %d : KelThrow\n", error->GetId());
  if (traceLevel) OutMethod2("::L7MigrateVFaces");
  if (error) throw error;
}

void KelM2TuvFace::L7AddFacesInShell(KelShell* targetShell, KelM2TuvShell* mShell) {
  WalkGridRowsFirst(_vFaces, _nu, _nv, [&](KelM2TuvVFace* vface) { vface->AddFacesIn(targetShell, mShell); });
}

// No handler here: an error of the join or of the confused v-edge search goes to the level
// driver, which diagnoses the face.
void KelM2TuvFace::L8EndMigration(KelShell* targetShell, KelM2TuvShell* mShell) {
  // A one-patch face whose v-edges made no virtual face stopped at level 6 without error and
  // without host face: reported thin, it is not lost from the result unnoticed. A face that
  // threw has left its shell and gets here no more.
  const bool madeNoVFace = _vFaces && _nu * _nv == 1 && !_vFaces[0][0];
  if (!IsStillOK() && madeNoVFace && mShell) AnalyseAsThin(nullptr, M2TuvAnalyserStatus_MFTHIN);
  if (!IsStillOK() || !_vFaces) return;
  KelM2TuvFaceJoin join(this, targetShell, mShell);
  join.RunOnVCDegenerated();
  SetSharpness();
  KelM2TuvEngine* engine = GetEngine();
  if (engine && KelM2TuvEngineServices::Get().GetExoticTopologyManagement(engine))
    MFSearchForConfusedVEdges(targetShell, mShell);
  L8CloseLoopGaps();
}

void KelM2TuvFace::CollectKelFaces(KelListPtrKelFace& hosts) const {
  if (!_vFaces) return;
  WalkGridRowsFirst(_vFaces, _nu, _nv, [&](KelM2TuvVFace* vface) {
    KelM2TuvObjects* contours = vface->GetContours();
    for (int c = 1; contours && c <= contours->Size(); ++c) {
      auto* contour = static_cast<KelM2TuvVContour*>((*contours)[c]);
      // A face cut at level 8 is held by its pieces; the contour gives them in a list of its own.
      KelListPtrKelFace pieces;
      contour->GetSplitFaces(pieces);
      for (int p = 1; p <= pieces.Size(); ++p) hosts.Append(pieces[p]);
      if (KelFace* host = contour->GetKelFace()) hosts.Append(host);
    }
  });
}

void KelM2TuvFace::WithdrawKelFaces(KelShell* targetShell) {
  if (!targetShell) return;
  KelListPtrKelFace hosts;
  CollectKelFaces(hosts);
  for (int h = 1; h <= hosts.Size(); ++h)
    if (targetShell->GetFaceOrientation(hosts[h]) != 0) targetShell->RemoveFace(hosts[h]);
}

// The links of the loops measured no gap where two v-edges share their vertex, yet the p-curves
// that end there may stop short of one another in the parameter plane (a p-curve slid along
// its edge, an end placed with a loose tolerance), and the host's loop check refuses a loop
// whose p-curves meet no nearer than their vertex covers. Such a gap within the confusion
// distance is one a loop may carry: its vertex takes a tolerance that covers it, in space as in
// the parameter plane. A wider gap is the input's fault; the face fails with it, before the
// completion of the body would refuse every face of the body for it.
void KelM2TuvFace::L8CloseLoopGaps() {
  KelM2TuvEngine* engine = GetEngine();
  if (!engine || !IsStillOK()) return;
  const double confusion = GetContext().confusion;
  KelListPtrKelFace hosts;
  CollectKelFaces(hosts);
  for (int h = 1; h <= hosts.Size(); ++h) {
    const KelSurface* surface = hosts[h]->GetSurface();
    for (int l = 1; surface && l <= hosts[h]->GetNbLoops(); ++l) {
      const KelLoop* loop = hosts[h]->GetLoop(l);
      for (int i = 1; i <= loop->GetNbEdges(); ++i) {
        KelSurParam end, start;
        double covered = 0;
        if (!loop->MeasurePassage(i, end, start, covered)) continue;
        const double gap = std::sqrt(end.SquareDistanceTo(start));
        if (gap <= covered || loop->IsPolePassage(i)) continue;
        int orientation = 0;
        KelVertex* vertex = loop->GetEdge(i, &orientation)->GetOrientedEnd(orientation);
        KelMathVector du, dv;
        surface->EvalFirstDerivatives(end, du, dv);
        // The host covers a gap in the parameter plane by the vertex's tolerance over the
        // surface's speed there; the tolerance also covers both ends in space.
        double needed = gap * std::max({du.Norm(), dv.Norm(), 1e-12});
        KelMathPoint at;
        if (vertex && vertex->GetCoord(at))
          needed = std::max({needed, surface->EvalPoint(end).DistanceTo(at), surface->EvalPoint(start).DistanceTo(at)});
        if (vertex && needed <= confusion) {
          ErrObjectLevel("::L8CloseLoopGaps : gap %g in the parameter plane closed by a vertex tolerance of %g\n", gap,
                         needed);
          vertex->SetTolerance(std::max(vertex->GetTolerance(), std::min(confusion, 1.02 * needed)));
          continue;
        }
        ErrObjectLevel("::L8CloseLoopGaps : error : gap %g in the parameter plane, %g in space > TolCVIN %g\n", gap,
                       needed, confusion);
        KelM2TuvInputError* warning = new (std::nothrow)
            KelM2TuvInputError(KelM2TuvKeyEdgeGapInLoop2001, needed, nullptr, nullptr, nullptr, nullptr);
        KelM2TuvEngineServices::Get().AddWarning(engine, this, warning);
        KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::L8CloseLoopGaps : (gap > TolCVIN)");
      }
    }
  }
}

void KelM2TuvFace::AnalyseAsThin(const KelM2TuvObjects* contours, int status) {
  std::unique_ptr<KelM2TuvFaceAnalyser> analyser(
      contours ? new KelM2TuvFaceAnalyser(GetEngine(), this, CurrentLevel(), *contours, status)
               : new KelM2TuvFaceAnalyser(GetEngine(), this, CurrentLevel(), status));
  if (analyser->Analyse()) analyser.release();
}

void KelM2TuvFace::SetSharpness() {
  if (!IsStillOK() || !_vFaces) return;
  WalkGridRowsFirst(_vFaces, _nu, _nv, [](KelM2TuvVFace* vface) { vface->SetContoursSharpness(); });
}
