/*
 * Makes one edge curve from one or two p-curves. A single p-curve goes straight to the cell
 * manager's sim curve. Two p-curves first get a sim curve, which is kept when its greatest gap is
 * below 100 times the factory's resolution. Otherwise CreateMergedCurvesNYI is tried, and its
 * result replaces the sim curve only when it is exactly one curve. The curves that lose this
 * choice are removed from the factory.
 */
#include "CreateM2TuvSimCurve.h"

#include "CreateMergedCurvesNYI.h"
#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSimCurve.h"
#include "KelUnicodeString.h"

KelEdgeCurve* CreateM2TuvSimCurve(KelM2TuvEngine* engine, KelGeoFactory* factory, KelPCurve* pcurve1,
                                  int orientation1, KelPCurve* pcurve2, int orientation2, KelM2TuvObject* caller) {
  if (!factory) return nullptr;
  KelGeoFactoryProtected* protectedFactory = KelGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  if (!protectedFactory) KelFatalErrorSimple("pFactoryProtectedItf != NULL", __FILE__, __LINE__);
  // A null engine yields no manager and so ends in the fatal error below, whereas a null factory
  // has already returned null.
  KelM2TuvCellManager* manager = engine ? KelM2TuvEngineServices::Get().GetOrMakeCellManager(engine) : nullptr;
  if (!manager) KelFatalErrorSimple("cellmanager != NULL", __FILE__, __LINE__);

  const bool tracing = GetTraceLevel() != 0 && caller;
  KelUnicodeString prefix;
  if (tracing) caller->StrObjectLevel(prefix, " : CreateM2TuvSimCurve");
  const char* head = prefix.ConvertToChar();
  const double res = factory->GetResolution();

  if (!pcurve2) {
    if (tracing) OutPrintf("%s : _CreateSimCurve_pcrv1_pcrv2_NULL_\n", head);
    return manager->S1_CreateKelSimCurve(protectedFactory, pcurve1, "CreateM2TuvSimCurve");
  }
  if (tracing) OutPrintf("%s : _CreateSimCurve_pcrv1_pcrv2_\n", head);
  KelListPtrKelCurve curves;
  curves.Append(pcurve1);
  curves.Append(pcurve2);
  KelRawCollint orientations;
  orientations.Append(orientation1);
  orientations.Append(orientation2);
  KelSimCurve* sim = manager->S2_CreateKelSimCurve(protectedFactory, curves, orientations, 0.0, "CreateM2TuvSimCurve");
  if (!sim) return nullptr;

  const double gap = sim->GetMaxGap();
  // With a resolution of 0.001, a gap of 0.05 is under the limit of 0.1 and the sim curve is
  // returned; a gap of 0.2 goes on to the merge.
  if (gap < 100.0 * res) {
    if (tracing) {
      if (gap >= 10.0 * res)
        OutPrintf("%s : _csc_MaxGap_Sup10Res_ = %f\n", head, gap);
      else if (gap >= res)
        OutPrintf("%s : _csc_MaxGap_SupRes___ = %f\n", head, gap);
      else
        OutPrintf("%s : _csc_MaxGap_InfRes___ = %f\n", head, gap);
    }
    return sim;
  }

  if (tracing) OutPrintf("%s : _csc_MaxGap_Sup100Res_ = %f : _CreateMergedCurve_instead_of_SimCurve_\n", head, gap);
  KelListPtrKelPCurve list1, list2;
  list1.Append(pcurve1);
  list2.Append(pcurve2);
  // The merge takes one p-curve list and one orientation list per side, so each p-curve becomes a
  // list of one.
  KelListPtrKelPCurve* lists[2] = {&list1, &list2};
  KelRawCollint oris[2];
  oris[0].Append(orientation1);
  oris[1].Append(orientation2);
  KelListPtrKelEdgeCurve merged;
  KelRawCollint mergedOris;
  unsigned char shortLists = 0;
  KelError* error = GevTkCompatCtx([&] {
    CreateMergedCurvesNYI(engine, lists, oris, 2, &merged, &mergedOris, &shortLists, nullptr, caller, nullptr);
  });
  if (error) {
    // The sim curve was made for this call only: it does not outlive a failed one.
    factory->Remove(sim);
    throw error;
  }
  if (merged.Size() == 1) {
    factory->Remove(sim);
    return merged[1];
  }
  // No curve, or several pieces, cannot stand for the single curve returned here: the pieces are
  // removed and the sim curve serves in spite of its gap.
  for (int i = 1; i <= merged.Size(); ++i)
    if (merged[i]) factory->Remove(merged[i]);
  return sim;
}
