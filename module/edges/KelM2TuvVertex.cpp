#include "KelM2TuvVertex.h"

#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelVertex.h"
#include "KelMMMVertex.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVertex, KelM2TuvMigrObject)

KelM2TuvVertex::KelM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, uint64_t key)
    : KelM2TuvMigrObject(engine, mvertex, KelM2TuvTypeMVX, key) {}

KelM2TuvVertex::~KelM2TuvVertex() {
  if (_shared) {
    std::vector<KelM2TuvVertex*>& members = _shared->members;
    for (auto it = members.begin(); it != members.end(); ++it)
      if (*it == this) {
        members.erase(it);
        break;
      }
    _shared.reset();
  }
  _vertex = nullptr;
  _tolerance = 0.0;
  _hasTolerance = 0;
}

// The host vertex is made in the engine's working body, which the transfer makes, at the
// point the caller gave for the M vertex; it keeps that point only until it bounds an edge,
// then it stands where its edges end (KelM2TuvVEdge::MakeEdge).
KelVertex* KelM2TuvVertex::GetVertex() {
  KelVertex*& held = HostVertex();
  if (held) return held;
  KelM2TuvEngine* engine = GetEngine();
  KelBody* workingBody = engine ? KelM2TuvEngineServices::Get().GetWorkingBody(engine) : nullptr;
  KelGeoFactory* factory = workingBody ? workingBody->GetContainer() : nullptr;
  if (!factory) return nullptr;
  KelCartesianPoint* point = factory->CreateCartesianPoint(_point);
  if (!point) return nullptr;
  held = workingBody->CreateVertex();
  if (!held) return nullptr;
  held->SetPoint(point, 1);
  // The host hands the memory of a vertex that a merge removed to the next one it makes: the
  // new vertex must not pass for the dead one.
  KelM2TuvCellMerger* merger = GetCellMerger();
  if (merger && KelM2TuvVars::KelM2Tuvidicead >= 1) merger->DropReincarnatedVertex(held);
  return held;
}

void KelM2TuvVertex::CheckVertex(KelVertex* vertex) {
  KelVertex*& held = HostVertex();
  if (!held) {
    held = vertex;
    return;
  }
  if (vertex == held) return;
  ErrObjectLevelNoData("KelM2TuvVertex::CheckVertex : cannot accept vertex\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVertex::CheckVertex : cannot accept vertex");
}

bool KelM2TuvVertex::ShareHostVertexWith(KelM2TuvVertex* other) {
  if (!other || SharesHostVertexWith(other)) return true;
  KelVertex* mine = GetVertexIfAny();
  KelVertex* theirs = other->GetVertexIfAny();
  if (mine && theirs && mine != theirs) return false;
  if (!_shared) {
    _shared = std::make_shared<SharedHostVertex>();
    _shared->vertex = _vertex;
    _shared->members.push_back(this);
    _vertex = nullptr;
  }
  _shared->vertex = mine ? mine : theirs;
  // The other's whole group joins, so that every vertex brought together holds one slot.
  std::vector<KelM2TuvVertex*> joining;
  if (other->_shared)
    joining = other->_shared->members;
  else
    joining.push_back(other);
  for (KelM2TuvVertex* member : joining) {
    member->_shared = _shared;
    member->_vertex = nullptr;
    _shared->members.push_back(member);
  }
  return true;
}

// After healing, the last images of the host vertex in the healing report.
void KelM2TuvVertex::GetResultingCells(KelListPtrKelCell& cells) {
  KelVertex* vertex = GetVertexIfAny();
  if (!vertex) return;
  KelM2TuvEngine* engine = GetEngine();
  AppendLastImages(vertex, engine ? KelM2TuvEngineServices::Get().GetHealingReport(engine) : nullptr, cells);
}

void KelM2TuvVertex::AppendLastImages(KelCell* cell, const KelGevJournalList* report, KelListPtrKelCell& cells) {
  if (!report) {
    cells.Append(cell);
    return;
  }
  KelListPtrKelGeometry lasts;
  report->FindLasts(cell, lasts);
  bool lost = lasts.Size() == 0;
  for (int i = 1; i <= lasts.Size(); ++i) {
    if (!lasts[i]) {
      lost = true;
      continue;
    }
    cells.Append(static_cast<KelCell*>(lasts[i]));
  }
  if (!lost) return;
  cells.Append(cell);
  KelGevnull(__FILE__, __LINE__);
}
