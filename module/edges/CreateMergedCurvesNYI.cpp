/*
 * Turns the p-curve lists of an edge into edge curves by one of three routes. One list gives a sim
 * curve per p-curve that is long enough. Two lists go to the KelLPCMerger operator when the
 * LPCMERGER switch is not zero. The other cases, two lists without the switch or more than two
 * lists, run KelM2TuvMergerNYI directly. Each route runs inside GevTkCompatCtx, which hands a
 * failure back as a KelError, so that the merger can be traced and destroyed before the error is
 * thrown on.
 */
#include "CreateMergedCurvesNYI.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelLPCMerger.h"
#include "KelMathDebug.h"
#include "KelM2TuvCellManager.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

namespace {

// The level is read once, at the first call, and kept for the life of the process: a later change
// of the trace level does not alter the answer.
bool IsTracing() {
  static const bool tracing = GetTraceLevel() >= 4;
  return tracing;
}

void MakeSimCurvesOfOneList(KelM2TuvEngine* engine, KelListPtrKelPCurve& list, const KelRawCollint* oris,
                            KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, unsigned char* shortListsFlag) {
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  const KelM2TuvTransferContext& context = services.GetContext(engine);
  const double tol = context.resolution;
  // The lists count from 1. The first orientation serves for the whole list, and 1 stands in when
  // there is none.
  const int orientation = oris && oris->Size() > 0 ? (*oris)[1] : 1;
  KelM2TuvCellManager* manager = services.GetOrMakeCellManager(engine);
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
    // With a tolerance of 0.001, a p-curve of length 0.0005 is dropped and one of 0.2 gets its
    // curve; a length equal to the tolerance is kept.
    if (length < tol) {
      if (IsTracing())
        OutPrintf("CreateMergedCurvesNYI : i_N_LPC 1 : length pci[%d] = %g < tol = %g : suppressed\n", i, length, tol);
      continue;
    }
    KelEdgeCurve* sim =
        manager->S1_CreateKelSimCurve(context.factoryProtected, pcurve, "CreateMergedCurvesNYI");
    if (!sim) continue;
    if (out) out->Append(sim);
    if (outOris) outOris->Append(orientation);
  }
  // The test looks at the whole of out, so curves the caller had already put there keep the flag
  // at 0.
  if (KelM2TuvVars::KelM2TuvEdgeNoVEdge && (!out || out->Size() == 0) && shortListsFlag) *shortListsFlag = 1;
}

// The operator's record prefix name: the edge's upper-cased name and key, the sizes and first
// orientations of the two lists and the CMC/CIC mode.
KelUnicodeString RecordPrefixName(KelM2TuvEngine* engine, KelListPtrKelPCurve** lists, const KelRawCollint* oris,
                                  KelM2TuvEdge* med) {
  // Without an edge the name starts directly at "_n1n2_".
  KelUnicodeString name;
  if (med) {
    std::string upper = med->TraceNameChar();
    // The cast to unsigned char is needed because toupper is undefined for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name.Append(upper.c_str());
    name.AppendPrintf("%u", static_cast<unsigned>(static_cast<uint32_t>(med->GetId())));
  }
  auto size = [&](int i) { return lists[i] ? lists[i]->Size() : 0; };
  auto first = [&](int i) { return oris && oris[i].Size() > 0 ? oris[i][1] : 0; };
  // Lists of 3 and 2 p-curves with first orientations 1 and -1 in mode 0 give
  // "_n1n2_3_2_1_-1_CIC0"; a null list counts as size 0 and a missing orientation as 0.
  name.AppendPrintf("_n1n2_%d_%d_%d_%d_CIC%d", size(0), size(1), first(0), first(1),
                   KelM2TuvEngineServices::Get().Get_Transfo_CMCCIC_ENG(engine));
  return name;
}

// Sets up the operator, runs it and throws its error on. The operator empties out and outOris
// before it merges, so on this route they end up holding this merge's results alone.
void RunLPCMergerOperator(KelM2TuvEngine* engine, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                          KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, KelM2TuvEdge* med,
                          KelM2TuvObject* callerObject) {
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  const KelM2TuvTransferContext& context = services.GetContext(engine);
  KelGeoFactory* factory = context.factory;
  KEL_NULLTRAP(factory);
  std::unique_ptr<KelLPCMerger> op(new KelLPCMerger(factory, context.SoftwareConfiguration()));
  op->SetInputLPC(2, lists, oris, out, outOris);
  // Mode 1 hands over the engine, from which the operator takes its settings. Mode 2 passes the
  // same settings one by one and leaves the operator without engine, so its merger is built on the
  // factory. With another value the operator keeps the tolerances of its constructor and makes its
  // own cell manager.
  const int mode = KelM2TuvVars::LPCMERGER;
  if (mode == 1) {
    op->SetEngine(engine);
  } else if (mode == 2) {
    op->SetTolerances(context.resolution, context.confusion);
    op->SetModeCIC(services.Get_Transfo_CMCCIC_ENG(engine));
    op->SetSoftwareConfiguration(context.SoftwareConfiguration());
    op->SetCellManager(services.GetOrMakeCellManager(engine));
  }
  op->SetTraceFlag(IsTracing() ? GetTraceLevel() : 0);
  op->SetM2TuvEdge(med);
  op->SetCallerObject(callerObject);
  services.Incr_nb_KelLPCMerger_Run(engine);
  const bool debug = KelMathDebug::IsActive();
  if (debug) op->SetDebugName(RecordPrefixName(engine, lists, oris, med));
  KelError* error = GevTkCompatCtx([&] { op->Run(); });
  // The name is cleared before the error is thrown, so both outcomes leave the operator without
  // it.
  if (debug) op->SetDebugName(KelUnicodeString());
  if (error) throw error;
}

}  // namespace

void CreateMergedCurvesNYI(KelM2TuvEngine* engine, KelListPtrKelPCurve** lists, KelRawCollint* oris, int n,
                           KelListPtrKelEdgeCurve* out, KelRawCollint* outOris, unsigned char* shortListsFlag,
                           KelM2TuvEdge* med, KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins) {
  // Cleared ahead of the early return, so the caller reads 0 even when there is nothing to do.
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
    if (KelM2TuvVars::LPCMERGER != 0) {
      if (n == 2) {
        RunLPCMergerOperator(engine, lists, oris, out, outOris, med, callerObject);
        return;
      }
      // The operator takes two lists only: an edge of more faces merges in the engine form,
      // or it would silently get no edge curve.
      if (IsErrTraceActive())
        ErrPrintf("CreateMergedCurvesNYI : LPCMERGER %d : %d lists : KelM2TuvMergerNYI instead of KelLPCMerger\n",
                  KelM2TuvVars::LPCMERGER, n);
    }
    merger = std::make_unique<KelM2TuvMergerNYI>(engine, n, lists, oris, out, outOris, med, callerObject,
                                                 pieceOrigins);
    if (IsTracing()) merger->Dump_T_pLPCV();
    merger->RunPCM();
  });
  if (merger && !error && IsTracing())
    merger->OutObjectLevel(" : CreateMergedCurvesNYI : nb KelEdgeCurve generees : %d\n", out ? out->Size() : 0);
  if (merger && error && IsErrTraceActive()) merger->ErrObjectLevel(" : CreateMergedCurvesNYI : error : KelM2TuvMergerNYI\n");
  // The merger goes before the throw and after the traces above, which still call it.
  merger.reset();
  if (error) throw error;
}
