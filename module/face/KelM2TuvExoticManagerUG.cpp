// The face form of the exotic topology manager: the recognition of a face whose loops run
// around its closed surface, and the conversion of its two-loop form through its UG data.
#include <new>

#include "KelIsoParameter.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVars.h"
#include "KelUnicodeString.h"

namespace {

constexpr const char* Find = "KelM2TuvExoticManager::FindExoticUGTopology";

}  // namespace

// The UG data are copied, so the manager works on its own record and the caller's may change or go
// away.
KelM2TuvExoticManager::KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvFace* face, const KelM2TuvUGData& ugData)
    : KelM2TuvObject(engine, KelM2TuvTypeEXM), _face(face), _ugData(new KelM2TuvUGData(ugData)) {}

KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvFace* face, const KelM2TuvUGData& ugData) {
  // Having UG data is not enough: they must already describe the two-loop configuration, so they
  // have to be filled before this call.
  if (!face || !ugData.IsUGConfig()) return nullptr;
  return new (std::nothrow) KelM2TuvExoticManager(face->GetEngine(), face, ugData);
}

// The tests run from the cheapest to the loop walk, and the UG data are filled along the way. A
// refused face can thus leave a closure, a loop count and open loops behind; only a true answer
// makes them a complete description.
bool KelM2TuvExoticManager::FindExoticUGTopology(KelM2TuvFace* face, KelM2TuvUGData& ugData) {
  KelM2TuvEngine* engine = face ? face->GetEngine() : nullptr;
  if (!engine) return false;
  if (!KelM2TuvEngineServices::Get().GetExoticTopologyManagement(engine)) {
    OutStr("%s : ExoticTopologyManagement_not_activated\n", Find);
    return false;
  }
  const bool closed1 = face->IsSurfaceClosedOn(KelIsoParamU);
  const bool closed2 = face->IsSurfaceClosedOn(KelIsoParamV);
  if (!closed1 && !closed2) {
    OutStr("%s : face_built_on_not_closed_surface\n", Find);
    return false;
  }
  // 1 stands for closed on the U iso only, 2 for the V iso only and 3 for both.
  ugData.SetClosure(closed1 && closed2 ? 3 : closed1 ? 1 : 2);

  if (!face->GetLoops()) return false;
  const int n = face->GetNbLoop();
  ugData.SetNbLoops(n);
  if (n < 1) {
    ErrStr("%s : error : empty_MFA_MLO\n", Find);
    return false;
  }
  int open = 0;
  for (int i = 1; i <= n; ++i) {
    KelM2TuvLoop* loop = face->GetLoop(i);
    // One missing or empty loop refuses the whole face, even if two open loops were already found.
    if (!loop || loop->GetNbEdges() == 0) {
      ErrStr("%s : error : empty_loop\n", Find);
      return false;
    }
    if (loop->IsClosedInUV(Find)) continue;
    // A third open loop refuses the face before anything is stored for it, so the recorded count
    // stays at 2 with loops 1 and 2 in place.
    if (++open > 2) {
      ErrStr("%s : error : too_many_loops_not_closed_in_UV\n", Find);
      return false;
    }
    ugData.SetNbLoopsNotClosedInUV(open);
    if (open == 1)
      ugData.SetUGLoop1(loop);
    else
      ugData.SetUGLoop2(loop);
  }

  // A one-loop face, or one open loop among others, is exotic only for the split-surface
  // translators, whose faces may run once around their surface.
  const bool split = KelM2TuvVars::GetDXSplitSurf() != 0;
  // Three cases show the outcome. With the split on, one loop that is open is accepted. With it
  // off, three loops of which two are open are accepted, and three loops of which one is open are
  // refused.
  if (n == 1) {
    if (IsMethodTraceActive()) OutStr("%s : only_one_loop\n", Find);
    if (!split) return false;
  }
  // With the split on, a single open loop is enough; only a face whose loops all close in UV is
  // refused here.
  if (split && open == 0) {
    OutStr("%s : all_loops_are_closed_in_UV\n", Find);
    return false;
  }
  // Without the split both loops of the pair are needed. More than two were refused in the walk,
  // so exactly two are open past this point.
  if (!split && open < 2) {
    OutStr("%s : one_loop_is_not_closed_in_UV\n", Find);
    return false;
  }
  if (GetTraceLevel()) {
    KelUnicodeString text("KelM2TuvExoticManager::FindExoticUGTopology: found UG face ");
    face->TraceThis(text, nullptr, "\n");
    OutStr(text);
  }
  return true;
}

void KelM2TuvExoticManager::Run() {
  // Cleared first, so that a manager without UG data reports no conversion and not the result of
  // an earlier call.
  _result = 0;
  OutStr("KelM2TuvExoticManager::Run()\n");
  if (!_ugData) return;
  if (KelM2TuvVars::KelM2TuvTracesActive != 0)
    OutStr(_ugData->IsStandard() ? "KelM2TuvExoticManager : UG_Standard_Config\n"
                                 : "KelM2TuvExoticManager : UG_Advanced_Config\n");
  // The standard and the advanced configurations are converted alike.
  _result = _ugData->Run() ? 1 : 0;
}

int KelM2TuvExoticManager::MergeUGEdgesOnSeam() {
  if (!_ugData) return 0;
  return _ugData->MergeUGEdgesOnSeam() ? 1 : 0;
}
