/*
 * Writes a face's record to a stream, reads it back, and checks or gathers what hangs below the
 * face. Stream and Unstream must keep the same items in the same order: null-surface flag,
 * orientation, surface, null-loops flag, loop count, loops. A change to one of them needs the same
 * change in the other. The remaining methods work from the two members that reading fills,
 * _surface and _loops, and either may be missing. Loop lists are indexed from 1.
 */
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"

void KelM2TuvFace::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Face");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null surface", _surface ? 0 : 1);
  // The orientation is written even when there is no surface, so the reader must take it off the
  // stream in both cases.
  m->WriteShort("Face orientation", static_cast<short>(_faceOri));
  if (_surface) KelM2TuvRecordIO::WriteShared(stream, _surface, "Surface streamed", "Surface ID");
  KelM2TuvRecordIO::WriteRecords(stream, "Null loops", "Number of loops", _loops);
}

// Without an engine the method returns before it has read anything, so the stream stays where it
// was and the face keeps its state.
void KelM2TuvFace::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Face");
  if (!engine) {
    KelM2TuvRecordIO::TraceUnexpected("KelM2TuvFace", "Engine as parameter not found");
    return;
  }
  const bool nullSurface = KelM2TuvRecordIO::ReadBool(stream, "Null surface");
  // The value waits in a local because it reaches the face only through SetSurface: when the
  // surface is null or cannot be resolved, the orientation read is dropped and the loops are still
  // read.
  short orientation = 0;
  stream.GetMathStreamImpl()->ReadShort("Face orientation", orientation);
  if (!nullSurface) {
    KelM2TuvMigrObject* surface =
        KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMFA, "Surface streamed", "Surface ID", KelMMMSurfaceType,
                                     KelM2TuvTypeMSU, "KelM2TuvFace", "Surface");
    if (surface) {
      SetSurface(static_cast<KelM2TuvSurface*>(surface), orientation);
      KelM2TuvRecordIO::RecordLink(this, surface);
    }
  }
  if (KelM2TuvRecordIO::ReadBool(stream, "Null loops")) return;
  const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of loops", 3);
  for (int i = 0; i < count; ++i) {
    // A loop is made on its M face: without it the loop's record cannot be read at all.
    if (!GetInterface()) {
      KelM2TuvRecordIO::TraceUnexpected("KelM2TuvFace", "Parent Face for Loop not found");
      KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, "a loop record of a face without M face"));
    }
    KelM2TuvMigrObject* loop =
        KelM2TuvRecordIO::ReadChildRecord(stream, engine, GetInterface(), KelM2TuvTypeMFA, KelMMMLoopType, "KelM2TuvFace", "Loop");
    // A loop that comes back null is passed over while the count runs on, so the face may end up
    // with fewer loops than its record announced.
    if (!loop) continue;
    KEL_NULLTRAP(_loops);
    AddLoop(static_cast<KelM2TuvLoop*>(loop), 0);
    KelM2TuvRecordIO::RecordLink(this, loop);
  }
}

void KelM2TuvFace::ResetStreamBooleanFlag() {
  KelM2TuvMigrObject::ResetStreamBooleanFlag();
  if (_surface) _surface->ResetStreamBooleanFlag();
  if (!_loops) return;
  for (int i = 1; i <= _loops->Size(); ++i) KelM2TuvRecordIO::AsRecord((*_loops)[i])->ResetStreamBooleanFlag();
}

// Loops and surface are both checked before the verdict is formed, so a face that already fails
// still has its parts examined. With neither surface nor loops the words become
// "MFace.EmptyLoops.NoSurface" and the result is 0. An empty loop list fails whatever CheckAll
// answers for it.
int KelM2TuvFace::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Face");
  const int loops = KelM2TuvReplayCheck::CheckAll(_loops);
  const int surface = _surface && _surface->CheckMObject();
  const bool empty = KelM2TuvReplayCheck::Count(_loops) == 0;
  const int valid = _surface && !empty && loops && surface;
  std::string words = "MFace";
  if (empty) words += ".EmptyLoops";
  if (!_surface) words += ".NoSurface";
  KelM2TuvReplayCheck::Verdict(*this, "isValidFace", valid, words);
  // The words above name only what the face itself lacks; a bad loop or a bad surface shows in
  // these two verdicts.
  KelM2TuvReplayCheck::KindVerdict("isValidLoop", loops);
  KelM2TuvReplayCheck::KindVerdict("isValidSurface", surface);
  return valid;
}

void KelM2TuvFace::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Face");
  if (_surface) _surface->GetGevGeometry(geometries);
  KelM2TuvReplayCheck::AppendGeometry(_loops, geometries);
}

void KelM2TuvFace::GetMObjectStatistics(int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Face");
  for (int i = 1; _loops && i <= _loops->Size(); ++i)
    if (auto* loop = dynamic_cast<KelM2TuvLoop*>((*_loops)[i])) loop->GetMObjectStatistics(edges);
}
