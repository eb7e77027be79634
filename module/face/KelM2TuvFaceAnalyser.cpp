/*
 * Answers from the status fixed at construction whether the finding is reported, and prints the
 * sub-objects stored with it, none when the shorter constructor was used.
 */
#include "KelM2TuvFaceAnalyser.h"

KEL_IMPLEMENT_CLASS(KelM2TuvFaceAnalyser, KelM2TuvObjectAnalyser)

KelM2TuvFaceAnalyser::KelM2TuvFaceAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* face, int level, int status)
    : KelM2TuvObjectAnalyser(engine, face, level, status) {}

KelM2TuvFaceAnalyser::KelM2TuvFaceAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* face, int level,
                                           const KelM2TuvObjects& subObjects, int status)
    : KelM2TuvObjectAnalyser(engine, face, level, status), _subObjects(subObjects) {}

int KelM2TuvFaceAnalyser::Evaluate() {
  switch (GetStatus()) {
    case M2TuvAnalyserStatus_MFTHIN:
    case M2TuvAnalyserStatus_MFTHIN1:
    case M2TuvAnalyserStatus_MSHMULTISH:
    case M2TuvAnalyserStatus_MFGeometryOnly:
      return 1;
    // A new status stays unreported until it is listed above.
    default:
      return 0;
  }
}

void KelM2TuvFaceAnalyser::DumpSubObjects() const {
  // Indices run from 1 to Size() inclusive.
  for (int i = 1; i <= _subObjects.Size(); ++i) {
    KelUnicodeString line("  SubObject :  ");
    // A null entry still prints its prefix, keeping one line per index.
    if (_subObjects[i]) _subObjects[i]->TraceData(line);
    line.Append("\n");
    OutStr(line);
  }
}
