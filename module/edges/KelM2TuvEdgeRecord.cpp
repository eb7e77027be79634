#include "KelGevStream.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"

void KelM2TuvEdge::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Edge");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null pCurvesOrient", _MPCLori.Size() == 0 ? 1 : 0);
  if (_MPCLori.Size() != 0) KelM2TuvRecordIO::WriteValues(stream, "Number of pCurvesOrient", "pCurvesOrient", _MPCLori);
  m->WriteBoolean("Null pCurves", _MPCList ? 0 : 1);
  if (!_MPCList) return;
  m->WriteLong("Number of pCurves", _MPCList->Size());
  for (int i = 1; i <= _MPCList->Size(); ++i)
    KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_MPCList)[i]), "PCurve streamed", "PCurve ID");
}

// A p-curve beyond the orientations read is linked without one: the orientation list holds
// what was recorded, and the p-curve's orientation in the edge is 0.
void KelM2TuvEdge::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Edge");
  if (!engine) {
    KelM2TuvRecordIO::TraceUnexpected("KelM2TuvEdge", "Engine as parameter not found");
    return;
  }
  KelRawCollint orientations;
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null pCurvesOrient"))
    KelM2TuvRecordIO::ReadValues(stream, "Number of pCurvesOrient", "pCurvesOrient", orientations);
  if (KelM2TuvRecordIO::ReadBool(stream, "Null pCurves")) return;
  const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of pCurves", 2);
  for (int i = 1; i <= count; ++i) {
    KelM2TuvMigrObject* child =
        KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMED, "PCurve streamed", "PCurve ID", KelMMMPCurveType,
                                     KelM2TuvTypeMPC, "KelM2TuvEdge", "PCurve");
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
  if (!_MPCList) return;
  for (int i = 1; i <= _MPCList->Size(); ++i)
    if ((*_MPCList)[i]) KelM2TuvRecordIO::AsRecord((*_MPCList)[i])->ResetStreamBooleanFlag();
}

int KelM2TuvEdge::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Edge");
  const int pcurves = KelM2TuvReplayCheck::CheckAll(_MPCList);
  const bool empty = KelM2TuvReplayCheck::Count(_MPCList) == 0;
  const int valid = !empty && pcurves;
  KelM2TuvReplayCheck::Verdict(*this, "isValidEdge", valid, empty ? "MEdgeEmptyPCurves" : "MEdge");
  KelM2TuvReplayCheck::KindVerdict("isValidPCurve", pcurves);
  return valid;
}

void KelM2TuvEdge::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Edge");
  KelM2TuvReplayCheck::AppendGeometry(_MPCList, geometries);
}
