#include "CreateMergedCurvesNYI.h"

#include <memory>

#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

namespace {

bool IsTracing() {
  static const bool tracing = GetTraceLevel() >= 4;
  return tracing;
}

void MakeSimCurvesOfOneList(KelM2TuvEngine* engine, KelListPtrKelPCurve& list, const KelRawCollint* oris,
                            KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, unsigned char* shortListsFlag) {
  const double tol = engine->GetTolPTIN();
  const int orientation = oris && oris->Size() > 0 ? (*oris)[1] : 1;
  KelM2TuvCellManager* manager = engine->GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  for (int i = 1; i <= list.Size(); ++i) {
    KelPCurve* pcurve = list[i];
    if (!pcurve) continue;
    short estimated = 1;
    const double length = KelM2TuvLengthGeomTool::GetEstimatedLength(pcurve, tol, estimated);
    if (IsTracing())
      OutPrintf(estimated ? "CreateMergedCurvesNYI : i_N_LPC 1 : approx length = %g\n"
                      : "CreateMergedCurvesNYI : i_N_LPC 1 : exact length = %g\n",
                length);
    if (length < tol) {
      if (IsTracing())
        OutPrintf("CreateMergedCurvesNYI : i_N_LPC 1 : length pci[%d] = %g < tol = %g : suppressed\n", i, length, tol);
      continue;
    }
    KelEdgeCurve* sim =
        manager->S1_CreateKelSimCurve(engine->GetImplicitFactoryProtected(), pcurve, "CreateMergedCurvesNYI");
    if (!sim) continue;
    if (out) out->Append(sim);
    if (outOris) outOris->Append(orientation);
  }
  if (KelM2TuvVars::KelM2TuvEdgeNoVEdge && (!out || out->Size() == 0) && shortListsFlag) *shortListsFlag = 1;
}

}  // namespace

void CreateMergedCurvesNYI(KelM2TuvEngine* engine, KelListPtrKelPCurve** lists, KelRawCollint* oris, int n,
                           KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, unsigned char* shortListsFlag,
                           KelM2TuvEdge* med, KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins) {
  if (shortListsFlag) *shortListsFlag = 0;
  if (!lists || n < 1) return;
  KEL_NULLTRAP(engine);
  // This host has no begin/end-of-use bracket on p-curves: nothing to call around the merge.
  std::unique_ptr<KelM2TuvMergerNYI> merger;
  KelError* error = GevTkCompatCtx([&] {
    if (n == 1) {
      if (lists[0]) MakeSimCurvesOfOneList(engine, *lists[0], oris, out, outOris, shortListsFlag);
      return;
    }
    if (KelM2TuvVars::LPCMERGER != 0) KelM2TuvThrowNotBuilt("CreateMergedCurvesNYI : KelLPCMerger");
    merger = std::make_unique<KelM2TuvMergerNYI>(engine, n, lists, oris, out, outOris, med, callerObject,
                                                 pieceOrigins);
    if (IsTracing()) merger->Dump_T_pLPCV();
    merger->RunPCM();
  });
  if (merger && !error && IsTracing())
    merger->OutObjectLevel(" : CreateMergedCurvesNYI : nb KelEdgeCurve generees : %d\n", out ? out->Size() : 0);
  if (merger && error && IsErrTraceActive()) merger->ErrObjectLevel(" : CreateMergedCurvesNYI : error : KelM2TuvMergerNYI\n");
  merger.reset();
  if (error) throw error;
}
