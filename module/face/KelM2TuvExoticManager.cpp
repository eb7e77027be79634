/*
 * Carries the edge forms of the manager. Each operation builds a short-lived KelM2TuvEdgeSplit on
 * the held edge, lets it do the work and keeps the outcome as 0 or 1 in the result. The result
 * therefore speaks of the latest call only.
 */
#include "KelM2TuvExoticManager.h"

#include <new>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeSplit.h"
#include "KelM2TuvUGData.h"

KEL_IMPLEMENT_CLASS(KelM2TuvExoticManager, KelM2TuvObject)

KelM2TuvExoticManager::KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvEdge* medge)
    : KelM2TuvObject(engine, KelM2TuvTypeEXM), _edge(medge) {}

KelM2TuvExoticManager::KelM2TuvExoticManager(KelM2TuvEngine* engine, KelM2TuvEdge* medge, KelM2TuvObjects* loops)
    : KelM2TuvObject(engine, KelM2TuvTypeEXM), _edge(medge), _loops(loops) {}

// Only the face form, made with the face's UG data, holds a copy of them; the edge forms
// never do.
KelM2TuvExoticManager::~KelM2TuvExoticManager() {
  // Null in the edge forms, for which the delete does nothing. The other pointers are only
  // cleared, since their objects belong elsewhere.
  delete _ugData;
  _ugData = nullptr;
  _face = nullptr;
  _edge = nullptr;
  _loops = nullptr;
}

int KelM2TuvExoticManager::SplitEdge_NEW(bool& splitDone) {
  splitDone = false;
  const int answer = KelM2TuvEdgeSplit(_edge).Split_MED_by_its_own_LVED_NEW(splitDone);
  // The result keeps only whether the answer was nonzero; the caller gets the full value.
  _result = answer != 0 ? 1 : 0;
  return answer;
}

bool KelM2TuvExoticManager::SplitEdge_OLD() {
  const bool answer = KelM2TuvEdgeSplit(_edge).Split_MED_by_its_own_LVED_OLD();
  _result = answer ? 1 : 0;
  return answer;
}

bool KelM2TuvExoticManager::UpdateLoopsOwningSplittedEdge(double sqTolerance) {
  // The loops are those given at construction; a manager made from an edge alone passes null here.
  const bool answer = KelM2TuvEdgeSplit(_edge).UpdateLoops(_loops, sqTolerance);
  _result = answer ? 1 : 0;
  return answer;
}

KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvEdge* medge) {
  if (!medge) return nullptr;
  // The engine comes from the edge, hence the null test before it. A failed allocation of the
  // manager also answers null.
  return new (std::nothrow) KelM2TuvExoticManager(medge->GetEngine(), medge);
}

KelM2TuvExoticManager* CreateM2TuvExoticManager(KelM2TuvEdge* medge, KelM2TuvObjects* loops) {
  if (!medge) return nullptr;
  return new (std::nothrow) KelM2TuvExoticManager(medge->GetEngine(), medge, loops);
}
