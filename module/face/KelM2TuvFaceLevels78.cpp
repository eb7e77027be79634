// Levels 7 and 8: the host faces of the virtual faces into the target shell, then the end of
// the face's migration.
#include <memory>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvFaceJoin.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"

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
  if (engine && engine->GetExoticTopologyManagement()) MFSearchForConfusedVEdges(targetShell, mShell);
}

void KelM2TuvFace::WithdrawKelFaces(KelShell* targetShell) {
  if (!_vFaces || !targetShell) return;
  WalkGridRowsFirst(_vFaces, _nu, _nv, [&](KelM2TuvVFace* vface) {
    KelM2TuvObjects* contours = vface->GetContours();
    for (int c = 1; contours && c <= contours->Size(); ++c) {
      auto* contour = static_cast<KelM2TuvVContour*>((*contours)[c]);
      // A face cut at level 8 is held by its pieces.
      KelListPtrKelFace hosts;
      contour->GetSplitFaces(hosts);
      if (KelFace* host = contour->GetKelFace()) hosts.Append(host);
      for (int h = 1; h <= hosts.Size(); ++h)
        if (targetShell->GetFaceOrientation(hosts[h]) != 0) targetShell->RemoveFace(hosts[h]);
    }
  });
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
