/*
 * Writes an edge to a replay stream, rebuilds it from there, then checks it and gathers its
 * geometry. Stream puts out the orientations, the p-curves, the two sharpness values and the
 * vertices, and Unstream takes them back in that same order, so a change to one side needs the
 * same change to the other. Shared children carry a streamed mark that decides between a whole
 * record and a bare id; ResetStreamBooleanFlag goes through the edge and its children to prepare
 * them for another write.
 */
#include <string>

#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvVertex.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvRecordServices.h"
#include "KelM2TuvReplayCheck.h"

namespace {

// The edge's vertices follow its p-curves. A vertex is shared by the edges that meet there,
// so it is written whole at its first end, then by its id, like a p-curve: a replay without
// them would migrate edges the caller had closed on vertices as free ones, and come to
// another body.
void WriteVertex(KelGevStream& stream, KelM2TuvVertex* vertex) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null vertex", vertex ? 0 : 1);
  if (!vertex) return;
  // The mark is read here before it is set below, so a closed edge with one vertex at both ends
  // writes it whole on the first call, and as a flag and an id on the second.
  m->WriteBoolean("Vertex streamed", vertex->IsStreamed());
  m->WriteLong("Vertex ID", vertex->GetM2TuvObjectId());
  if (vertex->IsStreamed()) return;
  m->WriteULONG64("Vertex key", vertex->GetId());
  const KelMathPoint& point = vertex->GetPoint();
  m->WriteDouble("Vertex x", point.x);
  m->WriteDouble("Vertex y", point.y);
  m->WriteDouble("Vertex z", point.z);
  m->WriteBoolean("Vertex tolerance given", vertex->HasVertexTolerance() ? 1 : 0);
  if (vertex->HasVertexTolerance()) m->WriteDouble("Vertex tolerance", vertex->GetVertexTolerance());
  vertex->SetStreamed();
}

KelM2TuvVertex* ReadVertex(KelGevStream& stream, KelMMMEngine* engine) {
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  if (KelM2TuvRecordIO::ReadBool(stream, "Null vertex")) return nullptr;
  const bool streamed = KelM2TuvRecordIO::ReadBool(stream, "Vertex streamed");
  // The id is read before the branch because the writer puts it out in both forms.
  const int id = KelM2TuvObject::ReadObjectId(stream, "Vertex ID");
  if (streamed)
    return static_cast<KelM2TuvVertex*>(KelM2TuvRecordIO::FindChild(engine, id, KelM2TuvTypeMVX, "KelM2TuvEdge", "Vertex"));
  std::uint64_t key = 0;
  double x = 0, y = 0, z = 0;
  m->ReadULONG64("Vertex key", key);
  m->ReadDouble("Vertex x", x);
  m->ReadDouble("Vertex y", y);
  m->ReadDouble("Vertex z", z);
  const bool hasTolerance = KelM2TuvRecordIO::ReadBool(stream, "Vertex tolerance given");
  double tolerance = 0;
  if (hasTolerance) m->ReadDouble("Vertex tolerance", tolerance);
  // The writer writes each vertex whole once.
  KelM2TuvEngine* implementation = engine->GetImplEngine();
  // An id the engine already knows would end up naming two objects, so reading stops with an
  // error. Without an implementation engine there is nothing to search and the test is skipped.
  if (implementation && KelM2TuvEngineServices::Get().FindMObjectByID(implementation, id))
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                    "a second object under the id " + std::to_string(id) + " reading \"Vertex ID\""));
  auto* vertex =
      dynamic_cast<KelM2TuvVertex*>(KelM2TuvRecordServices::Get().MakeTemporaryVertex(engine, key, id)->GetM2Tuv());
  // The vertex's fields have been read by now, so a null return here leaves the stream at the next
  // entry.
  if (!vertex) return nullptr;
  vertex->SetPoint(KelMathPoint(x, y, z));
  if (hasTolerance) vertex->SetVertexTolerance(tolerance);
  return vertex;
}

}  // namespace

void KelM2TuvEdge::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Edge");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null pCurvesOrient", _MPCLori.Size() == 0 ? 1 : 0);
  if (_MPCLori.Size() != 0) KelM2TuvRecordIO::WriteValues(stream, "Number of pCurvesOrient", "pCurvesOrient", _MPCLori);
  m->WriteBoolean("Null pCurves", _MPCList ? 0 : 1);
  if (_MPCList) {
    m->WriteLong("Number of pCurves", _MPCList->Size());
    for (int i = 1; i <= _MPCList->Size(); ++i)
      KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_MPCList)[i]), "PCurve streamed", "PCurve ID");
  }
  // The sharpness the caller gave goes to the host edges the replay makes, as in the record.
  m->WriteShort("Sharpness 1", _sharpness1);
  m->WriteShort("Sharpness 2", _sharpness2);
  m->WriteBoolean("Null vertices", _vertex1 || _vertex2 ? 0 : 1);
  // One vertex is enough to have both entries written, the missing one as a null flag, so that the
  // reader can tell a start from an end.
  if (!_vertex1 && !_vertex2) return;
  WriteVertex(stream, _vertex1);
  WriteVertex(stream, _vertex2);
}

// A p-curve beyond the orientations read is linked without one: the orientation list holds
// what was recorded, and the p-curve's orientation in the edge is 0.
void KelM2TuvEdge::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Edge");
  // Returning here takes nothing from the stream: its position stays before the edge's data.
  if (!engine) {
    KelM2TuvRecordIO::TraceUnexpected("KelM2TuvEdge", "Engine as parameter not found");
    return;
  }
  KelRawCollint orientations;
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null pCurvesOrient"))
    KelM2TuvRecordIO::ReadValues(stream, "Number of pCurvesOrient", "pCurvesOrient", orientations);
  // The orientations have to be read first, since each p-curve is paired with the one of its own
  // rank.
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null pCurves")) UnstreamPCurves(stream, engine, orientations);
  short sharpness1 = 0, sharpness2 = 0;
  stream.GetMathStreamImpl()->ReadShort("Sharpness 1", sharpness1);
  stream.GetMathStreamImpl()->ReadShort("Sharpness 2", sharpness2);
  SetSharpness(sharpness1, sharpness2);
  if (KelM2TuvRecordIO::ReadBool(stream, "Null vertices")) return;
  // Start before end: on a closed edge the first call makes the vertex and the second finds it by
  // its id.
  KelM2TuvVertex* start = ReadVertex(stream, engine);
  KelM2TuvVertex* end = ReadVertex(stream, engine);
  for (KelM2TuvVertex* vertex : {start, end})
    if (vertex) KelM2TuvRecordIO::RecordLink(this, vertex);
  SetVertices(start, end);
}

void KelM2TuvEdge::UnstreamPCurves(KelGevStream& stream, KelMMMEngine* engine, const KelRawCollint& orientations) {
  const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of pCurves", 2);
  for (int i = 1; i <= count; ++i) {
    KelM2TuvMigrObject* child =
        KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMED, "PCurve streamed", "PCurve ID", KelMMMPCurveType,
                                     KelM2TuvTypeMPC, "KelM2TuvEdge", "PCurve");
    // A p-curve that cannot be had is passed over but keeps its rank: with orientations 1, -1, 1
    // and no second child, the third p-curve still takes the third orientation.
    if (!child || !_MPCList) continue;
    auto pcurve = static_cast<KelM2TuvPCurve*>(child);
    KelM2TuvRecordIO::RecordLink(this, pcurve);
    if (i <= orientations.Size()) {
      AddPCurve(pcurve, orientations[i]);
      continue;
    }
    _MPCList->Append(pcurve);
    pcurve->SetOrientationInMED(0);
    pcurve->SetCurrentLoop();
  }
}

void KelM2TuvEdge::ResetStreamBooleanFlag() {
  KelM2TuvMigrObject::ResetStreamBooleanFlag();
  // A mark left from an earlier write would make WriteVertex put out a bare id in a record that
  // holds no full copy of the vertex.
  if (_vertex1) _vertex1->ResetStreamBooleanFlag();
  if (_vertex2) _vertex2->ResetStreamBooleanFlag();
  if (!_MPCList) return;
  for (int i = 1; i <= _MPCList->Size(); ++i)
    if ((*_MPCList)[i]) KelM2TuvRecordIO::AsRecord((*_MPCList)[i])->ResetStreamBooleanFlag();
}

int KelM2TuvEdge::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Edge");
  const int pcurves = KelM2TuvReplayCheck::CheckAll(_MPCList);
  const bool empty = KelM2TuvReplayCheck::Count(_MPCList) == 0;
  // An edge without p-curves is invalid whatever CheckAll returned, and its verdict then carries a
  // label of its own.
  const int valid = !empty && pcurves;
  KelM2TuvReplayCheck::Verdict(*this, "isValidEdge", valid, empty ? "MEdgeEmptyPCurves" : "MEdge");
  KelM2TuvReplayCheck::KindVerdict("isValidPCurve", pcurves);
  return valid;
}

void KelM2TuvEdge::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Edge");
  KelM2TuvReplayCheck::AppendGeometry(_MPCList, geometries);
}
