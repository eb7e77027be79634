#pragma once
#include "KelM2TuvObjects.h"

class KelM2TuvObjectAnalyser;
class KelM2TuvObjectAnalyserCollector;

// Applies one status's correction to a list of collected analysers: thin faces (MFTHIN,
// MFTHIN1) become the warning "ThinFaceERR_2003" or the unsuccessful face with
// "ThinFaceERR_414", doubling-back p-curve chains (MEZEDGE) are corrected, p-curve lists
// (MESMILE) refilled with their repair, moved v-edge ends (GOBP) relimited and extrapolated.
// Made on the stack for one status.
class KelM2TuvObjectAnalyserCorrector {
 public:
  // The list is copied; it does not own the analysers.
  KelM2TuvObjectAnalyserCorrector(const KelM2TuvObjects& analysers, int status);

  // 1 when a correction was applied (MEZEDGE: at least one chain; GOBP: always), else 0.
  // Errors of the MEZEDGE and GOBP corrections go to the caller; the thin-face decision never
  // throws. A thin face is reported once: an analyser already corrected is passed over.
  int RunCorrector();

  // What a shell runs once its faces have passed every level: the collector's dump, then the
  // thin faces and the faces confused across shells found on the shell's faces and not
  // reported yet, so that a later shell neither reports them again nor reads faces deleted
  // since. A face taken out of the shell has been reported with its own error already and is
  // not in faces. Answers 0 when an MFTHIN1 or MSHMULTISH finding is left, as the shell is
  // then not made, else 1 (also without collector).
  static int CorrectShellFaces(const KelM2TuvObjectAnalyserCollector* collector, const KelM2TuvObjects& faces);

 private:
  int CorrectThinFaces(bool traced);
  int CorrectZEdges();
  int ReplacePCurveLists();
  int CorrectGOBP();
  static void ReportThinFace(KelM2TuvObjectAnalyser& analyser);

  KelM2TuvObjects _analysers;
  int _status;
};
