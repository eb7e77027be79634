// The twin of a seam used twice by one loop: a MED of the migration's own for the second use,
// so that no MED stands twice in a loop and each use chains its own v-edges in the face.
#include <new>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVertex.h"

KelM2TuvEdge* KelM2TuvEdge::MakeSeamTwin(KelM2TuvPCurve* pcurve) {
  if (!pcurve || !_MPCList || _seamTwin || _seamTwinOf || _TLtuvpc || _vEdges || _childrenSplit) return nullptr;
  const int rank = _MPCList->Locate(pcurve);
  if (rank == 0) return nullptr;
  KelM2TuvEngine* engine = GetEngine();
  auto* twin = new (std::nothrow) KelM2TuvEdge(engine, nullptr, 0);
  if (!twin) return nullptr;
  const int orientation = rank <= _MPCLori.Size() ? _MPCLori[rank] : 1;
  _MPCList->RemovePosition(rank);
  if (rank <= _MPCLori.Size()) _MPCLori.RemovePosition(rank);
  twin->AddPCurve(pcurve, orientation);
  for (int k = 1; _LEDC && k <= _LEDC->Size(); ++k)
    twin->AddEdgeCurve(static_cast<KelM2TuvEdgeCurve*>((*_LEDC)[k]), k <= _LEDCori.Size() ? _LEDCori[k] : 1);
  twin->SetVertices(_vertex1, _vertex2);
  twin->SetSharpness(_sharpness1, _sharpness2);
  twin->_seamTwinOf = this;
  _seamTwin = twin;
  // The caller deletes the objects the twin shares with this edge: the twin must forget them.
  if (engine) {
    KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
    services.RecordLink(engine, pcurve, twin);
    for (int k = 1; _LEDC && k <= _LEDC->Size(); ++k)
      services.RecordLink(engine, static_cast<KelM2TuvMigrObject*>((*_LEDC)[k]), twin);
    services.RecordLink(engine, _vertex1, twin);
    if (_vertex2 != _vertex1) services.RecordLink(engine, _vertex2, twin);
  }
  if (GetTraceLevelAtCreation()) {
    KelUnicodeString text;
    TraceThis(text, nullptr, "::MakeSeamTwin : ");
    twin->TraceThis(text, nullptr, " takes ");
    pcurve->TraceThis(text, nullptr, "\n");
    OutStr(text);
  }
  return twin;
}

void KelM2TuvEdge::ReleaseSeamTwin() {
  delete _seamTwin;
  _seamTwin = nullptr;
  if (!_seamTwinOf) return;
  _seamTwinOf->_seamTwin = nullptr;
  _seamTwinOf = nullptr;
  if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().UnlinkDeleted(engine, this);
}
