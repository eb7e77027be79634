// The loop's face half (its class stands in loops/): closed MEDs of a loop split by their own
// v-edges, each through a short-lived exotic manager of the face's floor, and the loops that own
// them updated with the children.
#include <memory>

#include "KelM2TuvEdge.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelUnicodeString.h"

namespace {

// The trace switch is read on the first call only; the static keeps that answer, so switching the
// trace later has no effect here.
bool IsMethodTraced() {
  static const bool traced = IsMethodTraceActive();
  return traced;
}

bool IsTraceLevel2Once() {
  static const bool traced = GetTraceLevel() >= 2;
  return traced;
}

KelUnicodeString Identity(const KelM2TuvObject* object) {
  KelUnicodeString text;
  if (object) object->TraceThis(text, nullptr, nullptr);
  return text;
}

}  // namespace

// Hands each non-null candidate to a manager of its own and lists in splitEdges the parent MEDs
// that were really split. IsClosed feeds only the trace: the manager decides through done. Answers
// 1 when no split failed, an empty list included, else 0. Since splitEdges is emptied first, it
// must not be the list passed as candidates.
int KelM2TuvLoop::SplitClosedEdges_NEW(const KelM2TuvObjects& candidates, double sqTolerance,
                                       KelM2TuvObjects& splitEdges) {
  splitEdges.RemoveAll();
  if (candidates.Size() == 0) return 1;
  const bool methods = IsMethodTraced();
  if (methods) OutMethod1("::SplitClosedEdges_NEW");
  int result = 1;
  for (int i = 1; i <= candidates.Size(); ++i) {
    // The cast is unchecked, so the candidates may hold nothing but MEDs and nulls.
    auto* med = static_cast<KelM2TuvEdge*>(candidates[i]);
    if (!med) continue;
    const int closed = med->IsClosed(this, sqTolerance);
    KelUnicodeString text("::SplitClosedEdges_NEW : ");
    text.Append(Identity(med).ConvertToChar());
    text.Append(closed ? " to_split : IsClosed_1" : " to_split : IsClosed_0");
    if (methods) OutMethod1("%s", text.ConvertToChar());
    std::unique_ptr<KelM2TuvExoticManager> manager(CreateM2TuvExoticManager(med));
    if (!manager) {
      ErrObjectLevel(" KelM2TuvLoop::SplitClosedEdges_NEW : allocation_failed : exoticManager : error\n");
      if (methods) {
        OutMethod2("%s", text.ConvertToChar());
        OutMethod2("::SplitClosedEdges_NEW");
      }
      // Without a manager the walk stops at once; MEDs split before this one stay in splitEdges.
      return 0;
    }
    bool done = false;
    manager->SplitEdge_NEW(done);
    const bool ok = manager->GetResult() != 0;
    // Success and split are separate answers: when the manager succeeds with done false, the MED
    // needed no split, so it is not listed and result is left as it was.
    if (ok && done) splitEdges.Append(med);
    // One failure settles the answer, yet the remaining candidates are still tried.
    if (!ok) result = 0;
    if (methods) {
      text.Append(!ok ? " : SplitEdge__KO : error" : done ? " : has_been_split__OK" : " : no_need_to_split__OK");
      OutMethod2("%s", text.ConvertToChar());
    }
  }
  if (methods) OutMethod2("::SplitClosedEdges_NEW");
  return result;
}

// Walks the loop's own MEDs instead of a given list and splits those that IsClosed accepts. The
// answer tells whether a closed MED was met, not whether splitting worked: with two closed MEDs of
// which one fails, it is true and splitEdges holds one entry.
bool KelM2TuvLoop::SplitClosedEdges_OLD(KelM2TuvFace*, double sqTolerance, KelM2TuvObjects& splitEdges,
                                        const char* callerText) {
  splitEdges.RemoveAll();
  if (!_fatherFace || !_edges) return false;
  const bool methods = IsMethodTraced() && callerText;
  KelUnicodeString opening;
  if (methods) {
    opening.Append(callerText);
    opening.Append(" : traiter_closed_MED");
    opening.Append(Identity(this).ConvertToChar());
    opening.Append(" : SplitClosedEdges_OLD");
  }
  bool closedMet = false;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med || !med->IsClosed(this, sqTolerance)) continue;
    // Opened at the first closed MED only, so a loop without one leaves no trace; the pair after
    // the walk is written under the same condition.
    if (!closedMet && methods) {
      OutMethod1("%s", opening.ConvertToChar());
      OutMethod1("%s_treatment", opening.ConvertToChar());
    }
    closedMet = true;
    KelUnicodeString text("::SplitClosedEdges_OLD : ");
    text.Append(Identity(med).ConvertToChar());
    if (IsTraceLevel2Once()) OutMethod1("%s is_closed_to_split", text.ConvertToChar());
    std::unique_ptr<KelM2TuvExoticManager> manager(CreateM2TuvExoticManager(med));
    if (!manager) continue;
    manager->SplitEdge_OLD();
    const bool ok = manager->GetResult() != 0;
    if (ok) splitEdges.Append(med);
    if (IsTraceLevel2Once())
      OutMethod2("%s%s", text.ConvertToChar(), ok ? " is closed_split_OK" : " is_closed_to_split_KO");
  }
  if (closedMet && methods) {
    OutMethod2("%s_treatment", opening.ConvertToChar());
    OutMethod2("%s", opening.ConvertToChar());
  }
  return closedMet;
}

namespace {

// The MED's incident loops, slot by slot, nulls included.
void IncidentLoops(const KelM2TuvEdge* med, KelM2TuvObjects& loops) {
  for (int side = 1; side <= med->GetNbIncidentLoop(); ++side) loops.Append(med->GetIncidentLoop(side));
}

}  // namespace

// Takes the parents listed by the split and, for each, has a manager update the loops around it. A
// failed update turns the answer to 0 while the walk goes on; a missing manager ends it there,
// with the later MEDs not updated.
int KelM2TuvLoop::Update_Splitted_MEDs_NEW(double sqTolerance, const KelM2TuvObjects& splitEdges) {
  const bool methods = IsMethodTraced();
  if (methods) OutMethod1("::Update_Splitted_MEDs_NEW");
  int result = 1;
  for (int i = 1; i <= splitEdges.Size(); ++i) {
    auto* med = static_cast<KelM2TuvEdge*>(splitEdges[i]);
    if (!med) continue;
    // Declared before the manager, which receives its address, so the list is destroyed after it.
    KelM2TuvObjects loops;
    IncidentLoops(med, loops);
    std::unique_ptr<KelM2TuvExoticManager> manager(CreateM2TuvExoticManager(med, &loops));
    if (!manager) {
      ErrObjectLevel(" KelM2TuvLoop::Update_Splitted_MEDs_NEW : allocation_failed : exoticManager : error\n");
      return 0;
    }
    manager->UpdateLoopsOwningSplittedEdge(sqTolerance);
    const bool ok = manager->GetResult() != 0;
    if (!ok) result = 0;
    if (IsTraceLevel2Once())
      OutObjectLevel("::Update_Splitted_MEDs_NEW : KelM2TuvExoticManager::UpdateLoopsOwningSplittedEdge%s : for med %s\n",
                     ok ? " : update_OK" : " : update_KO", Identity(med).ConvertToChar());
  }
  if (methods && IsTraceLevel2Once()) OutMethod2("::Update_Splitted_MEDs_NEW");
  return result;
}

// Same walk as Update_Splitted_MEDs_NEW, answering true or false in place of 1 or 0.
bool KelM2TuvLoop::Update_Splitted_MEDs_OLD(double sqTolerance, const KelM2TuvObjects& splitEdges) {
  const bool methods = IsMethodTraced();
  if (methods) OutMethod1("::Update_Splitted_MEDs_OLD");
  bool result = true;
  for (int i = 1; i <= splitEdges.Size(); ++i) {
    auto* med = static_cast<KelM2TuvEdge*>(splitEdges[i]);
    if (!med) continue;
    KelM2TuvObjects loops;
    IncidentLoops(med, loops);
    std::unique_ptr<KelM2TuvExoticManager> manager(CreateM2TuvExoticManager(med, &loops));
    if (!manager) {
      ErrObjectLevel(" KelM2TuvLoop::Update_Splitted_MEDs_OLD : allocation_failed : exoticManager : error\n");
      return false;
    }
    manager->UpdateLoopsOwningSplittedEdge(sqTolerance);
    const bool ok = manager->GetResult() != 0;
    if (!ok) result = false;
    if (IsTraceLevel2Once())
      OutObjectLevel("::Update_Splitted_MEDs_OLD : KelM2TuvExoticManager::UpdateLoopsOwningSplittedEdge%s : for med %s\n",
                     ok ? " : update_OK" : " : update_KO", Identity(med).ConvertToChar());
  }
  if (methods) OutMethod2("::Update_Splitted_MEDs_OLD");
  return result;
}
