#include "KelM2TuvVertex.h"

#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvThrowError.h"
#include "KelNullTrap.h"
#include "KelVertex.h"
#include "KelMMMVertex.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVertex, KelM2TuvMigrObject)

KelM2TuvVertex::KelM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, uint64_t key)
    : KelM2TuvMigrObject(engine, mvertex, KelM2TuvTypeMVX, key) {}

KelM2TuvVertex::~KelM2TuvVertex() {
  _vertex = nullptr;
  _tolerance = 0.0;
  _hasTolerance = 0;
}

// The host vertex is made in the engine's working body, which the transfer makes, at the
// point the caller gave for the M vertex; it keeps that point only until it bounds an edge,
// then it stands where its edges end (KelM2TuvVEdge::MakeEdge).
KelVertex* KelM2TuvVertex::GetVertex() {
  if (_vertex) return _vertex;
  KelM2TuvEngine* engine = GetEngine();
  KelBody* workingBody = engine ? engine->GetWorkingBody() : nullptr;
  KelGeoFactory* factory = workingBody ? workingBody->GetContainer() : nullptr;
  if (!factory) return nullptr;
  KelCartesianPoint* point = factory->CreateCartesianPoint(_point);
  if (!point) return nullptr;
  _vertex = workingBody->CreateVertex();
  if (_vertex) _vertex->SetPoint(point, 1);
  return _vertex;
}

void KelM2TuvVertex::CheckVertex(KelVertex* vertex) {
  if (!_vertex) {
    _vertex = vertex;
    return;
  }
  if (vertex == _vertex) return;
  ErrObjectLevelNoData("KelM2TuvVertex::CheckVertex : cannot accept vertex\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVertex::CheckVertex : cannot accept vertex");
}

// After healing, the last images of the host vertex in the healing report.
void KelM2TuvVertex::GetResultingCells(KelListPtrKelCell& cells) {
  if (!_vertex) return;
  KelM2TuvEngine* engine = GetEngine();
  AppendLastImages(_vertex, engine ? engine->GetHealingReport() : nullptr, cells);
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
