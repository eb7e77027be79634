/*
 * Writes a shell to a record stream, reads it back, and gives the checks, geometry and statistics
 * of its faces. Stream and Unstream must keep the same order of values: the orientation flag,
 * count and values, then the face flag, count and faces. A value added to one must be added to the
 * other at the same place.
 */
#include <algorithm>

#include "KelGevStream.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"

void KelM2TuvShell::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Shell");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null orientFaces", 0);
  // One orientation per face of the list, for as many faces as the table holds entries:
  // the count is the number of values that follow, so that a reader stays in step.
  const int faces = GetNbFaces();
  // The smaller of the two sizes: with 5 entries and 4 faces, 4 values are written.
  const int count = std::min(static_cast<int>(_faceOri.size()), faces);
  m->WriteLong("Number of FacesOrient", count);
  for (int i = 1; i <= count; ++i) m->WriteLong("facesOrient", GetFaceOrientation((*_faces)[i]));
  m->WriteBoolean("Null faces", _faces ? 0 : 1);
  if (!_faces) return;
  m->WriteLong("Number of faces", faces);
  for (int i = 1; i <= faces; ++i)
    KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_faces)[i]), "Face streamed", "Face ID");
}

// A face beyond the orientations read gets 0, the orientation of a face not in the table.
void KelM2TuvShell::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Shell");
  const bool nullOrientations = KelM2TuvRecordIO::ReadBool(stream, "Null orientFaces");
  if (!engine) {
    KelM2TuvRecordIO::TraceUnexpected("KelM2TuvShell", "Engine as parameter not found");
    return;
  }
  KelRawCollint orientations;
  // When the flag says there are no orientations, no count is read, and every face below gets 0.
  if (!nullOrientations) KelM2TuvRecordIO::ReadValues(stream, "Number of FacesOrient", "facesOrient", orientations);
  // The faces' flag has always been read under the shells' label.
  if (KelM2TuvRecordIO::ReadBool(stream, "Null shells")) return;
  const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of faces", 2);
  for (int i = 1; i <= count; ++i) {
    KelM2TuvMigrObject* face = KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMSH, "Face streamed", "Face ID",
                                                            KelMMMFaceType, KelM2TuvTypeMFA, "KelM2TuvShell", "Face");
    // An unreadable face is passed over but still uses up its index, so if face 2 of 3 is missing,
    // face 3 still gets the third orientation.
    if (!face) continue;
    KEL_NULLTRAP(_faces);
    AddFace(face, i <= orientations.Size() ? orientations[i] : 0);
    KelM2TuvRecordIO::RecordLink(this, face);
  }
}

void KelM2TuvShell::ResetStreamBooleanFlag() {
  if (!_faces) return;
  for (int i = 1; i <= _faces->Size(); ++i) KelM2TuvRecordIO::AsRecord((*_faces)[i])->ResetStreamBooleanFlag();
}

int KelM2TuvShell::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Shell");
  const int faces = KelM2TuvReplayCheck::CheckAll(_faces);
  const bool empty = GetNbFaces() == 0;
  // An empty shell is invalid whatever the check of its faces says; the faces' own verdict is
  // reported separately below.
  const int valid = !empty && faces;
  KelM2TuvReplayCheck::Verdict(*this, "isValidShell", valid, empty ? "MShell.EmptyFaces" : "MShell");
  KelM2TuvReplayCheck::KindVerdict("isValidFace", faces);
  return valid;
}

void KelM2TuvShell::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Shell");
  KelM2TuvReplayCheck::AppendGeometry(_faces, geometries);
}

void KelM2TuvShell::GetMObjectStatistics(int& faces, int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Shell");
  if (!_faces) return;
  // An entry that is not a KelM2TuvFace adds no edges, yet it is counted among the faces below.
  for (int i = 1; i <= _faces->Size(); ++i)
    if (auto* face = dynamic_cast<KelM2TuvFace*>((*_faces)[i])) face->GetMObjectStatistics(edges);
  // Added to the caller's number, not assigned, so that totals can run over several shells.
  faces += _faces->Size();
}
