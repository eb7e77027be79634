#include "KelM2TuvVertex.h"

#include "KelM2TuvThrowError.h"
#include "KelMMMVertex.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVertex, KelM2TuvMigrObject)

KelM2TuvVertex::KelM2TuvVertex(KelM2TuvEngine* engine, KelMMMVertex* mvertex, uint64_t key)
    : KelM2TuvMigrObject(engine, mvertex, KelM2TuvTypeMVX, key) {}

KelM2TuvVertex::~KelM2TuvVertex() {
  _vertex = nullptr;
  _tolerance = 0.0;
  _hasTolerance = 0;
}

// A host vertex made in the working body comes with the result checks.
KelVertex* KelM2TuvVertex::GetVertex() {
  if (_vertex) return _vertex;
  KelM2TuvThrowNotBuilt("KelM2TuvVertex::GetVertex");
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

// The images of the host vertex after healing come with the result checks.
void KelM2TuvVertex::GetResultingCells(KelListPtrKelCell&) {
  KelM2TuvThrowNotBuilt("KelM2TuvVertex::GetResultingCells");
}
