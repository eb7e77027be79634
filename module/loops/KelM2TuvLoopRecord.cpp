#include "KelGevStream.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordIO.h"

void KelM2TuvLoop::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Loop");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null sidesEdges", _sidesEdges ? 0 : 1);
  if (_sidesEdges) KelM2TuvRecordIO::WriteValues(stream, "Number of sidesEdges", "SideEdge", *_sidesEdges);
  m->WriteBoolean("Null edges", _edges ? 0 : 1);
  if (!_edges) return;
  m->WriteLong("Number of edges", _edges->Size());
  for (int i = 1; i <= _edges->Size(); ++i)
    KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_edges)[i]), "Edge streamed", "Edge ID");
}

// An edge beyond the sides read gets the side 0; the side list holds what was recorded.
void KelM2TuvLoop::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Loop");
  if (!engine) return;
  KelRawCollint sides;
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null sidesEdges"))
    KelM2TuvRecordIO::ReadValues(stream, "Number of sidesEdges", "SideEdge", sides);
  if (KelM2TuvRecordIO::ReadBool(stream, "Null edges")) return;
  const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of edges", 2);
  for (int i = 1; i <= count; ++i) {
    KelM2TuvMigrObject* edge = KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMLO, "Edge streamed", "Edge ID",
                                                            KelMMMEdgeType, KelM2TuvTypeMED, "KelM2TuvLoop", "Edge");
    if (edge) AddEdge(static_cast<KelM2TuvEdge*>(edge), static_cast<short>(i <= sides.Size() ? sides[i] : 0));
  }
}

void KelM2TuvLoop::ResetStreamBooleanFlag() {
  if (!_edges) return;
  for (int i = 1; i <= _edges->Size(); ++i) KelM2TuvRecordIO::AsRecord((*_edges)[i])->ResetStreamBooleanFlag();
}
