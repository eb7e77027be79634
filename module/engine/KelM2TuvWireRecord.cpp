/*
 * Writes a wire to a replay record, reads it back, and answers the replay's questions about its
 * curves. Stream and Unstream must handle the same items in the same order: the orientations
 * behind their null flag, the curves behind theirs, then the closure. The validity check, the
 * geometry and the statistics work on the curve list alone.
 */
#include "KelGevStream.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvWire.h"

void KelM2TuvWire::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Wire");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  // A missing list and an empty one are both written as null, so they read back alike.
  const bool noOrientation = !_LOrientations || _LOrientations->Size() == 0;
  m->WriteBoolean("Null curvesOrient", noOrientation ? 1 : 0);
  if (!noOrientation) KelM2TuvRecordIO::WriteValues(stream, "Number of curvesOrient", "curvesOrient", *_LOrientations);
  m->WriteBoolean("Null curves", _curves ? 0 : 1);
  if (_curves) {
    m->WriteLong("Number of curves", _curves->Size());
    for (int i = 1; i <= _curves->Size(); ++i)
      KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_curves)[i]), "Curve streamed", "Curve ID");
  }
  m->WriteBoolean("Wire closed", _closed);
}

void KelM2TuvWire::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Wire");
  // Tested before the first read, so without an engine nothing is taken from the stream.
  if (!engine) {
    KelM2TuvRecordIO::TraceUnexpected("KelM2TuvWire", "Engine as parameter not found");
    return;
  }
  // The orientations come before the curves in the record, so they wait here until it is known
  // which curves could be read.
  KelRawCollint orientations;
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null curvesOrient"))
    KelM2TuvRecordIO::ReadValues(stream, "Number of curvesOrient", "curvesOrient", orientations);
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null curves")) {
    const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of curves", 2);
    for (int i = 1; i <= count; ++i) {
      KelM2TuvMigrObject* curve = KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeWIR, "Curve streamed", "Curve ID",
                                                               KelMMMCurveType, KelM2TuvTypeMCV, "KelM2TuvWire", "Curve");
      // A curve that cannot be read is dropped together with its orientation, which keeps the two
      // lists in step. If the second of three fails, orientations 1 and 3 are appended beside
      // curves 1 and 3.
      if (!curve) continue;
      if (_curves) _curves->Append(curve);
      KelM2TuvRecordIO::RecordLink(this, curve);
      // A record may hold fewer orientations than curves; the curves beyond them get none.
      if (_LOrientations && i <= orientations.Size()) _LOrientations->Append(orientations[i]);
    }
  }
  // Closure is only ever switched on here; a false flag leaves the wire's state as it was.
  if (KelM2TuvRecordIO::ReadBool(stream, "Wire closed")) SetClosureOn();
}

void KelM2TuvWire::ResetStreamBooleanFlag() {
  if (!_curves) return;
  for (int i = 1; i <= _curves->Size(); ++i) KelM2TuvRecordIO::AsRecord((*_curves)[i])->ResetStreamBooleanFlag();
}

int KelM2TuvWire::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Wire");
  const int curves = KelM2TuvReplayCheck::CheckAll(_curves);
  const bool empty = KelM2TuvReplayCheck::Count(_curves) == 0;
  // Emptiness is tested apart from the curves' own check, so a wire without curves is invalid
  // whatever that check answers for an empty list.
  const int valid = !empty && curves;
  KelM2TuvReplayCheck::Verdict(*this, "isValidWire", valid, empty ? "MWire.EmptyCurves" : "MWire.");
  // Reported separately from the wire's verdict, so an empty wire can be told from one with a
  // faulty curve.
  KelM2TuvReplayCheck::KindVerdict("isValidCurve", curves);
  return valid;
}

void KelM2TuvWire::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Wire");
  KelM2TuvReplayCheck::AppendGeometry(_curves, geometries);
}

void KelM2TuvWire::GetMObjectStatistics(int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Wire");
  const int curves = KelM2TuvReplayCheck::Count(_curves);
  // Added to the caller's running total: a total of 5 and a wire of 3 curves give 8. The caller
  // must therefore set it before the first call.
  edges += curves;
  if (GetReplayTraceLevel()) OutPrintf("nbCurves : %d\nioNbEdges : %d\n", curves, edges);
}
