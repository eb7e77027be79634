/*
 * Runs the host's face checker on a body and turns its diagnoses into trace lines and debug files.
 * The whole run sits in a lambda under GevTkCompatCtx, which hands back an error object if
 * something was thrown. Inside it, each diagnosis of an invalid face is classified into a text, an
 * error count and a warning flag. The texts pile up per face, and the files are saved anew at each
 * faulty diagnosis.
 */
#include "KelM2TuvCheckResultTopology.h"

#include "GevTkCompatCtx.h"
#include "KelFace.h"
#include "KelFaceChecker.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"
#include "KelXlatorSaveTuvCollector.h"

namespace {

enum { Broken = 2, LoopSense = 3, NoPCurve = 4, NullArea = 5, ShellUse = 6, Gap = 8, OcctRefused = 9, Other = 16 };
constexpr const char* ErrorName = "CheckTopoError_";
constexpr const char* WarningName = "CheckTopoWarning_";
constexpr int CollectorSlots = 20;

struct Verdict {
  KelUnicodeString text;
  int errors = 0;
  bool warning = false;
};

// A diagnosis is asked for each kind in turn, so one that answers to several kinds adds a text and
// an error for each. A result without error or warning means that no kind matched, and the caller
// skips it.
Verdict Classify(const KelFaceCheckDiagnosis& diagnosis, double confusion) {
  Verdict verdict;
  if (diagnosis.IsOfKind(Broken)) {
    verdict.text.AppendPrintf("%s\t%s", diagnosis.GetName(), diagnosis.GetDescription());
    verdict.errors = 1;
  }
  if (diagnosis.IsOfKind(Gap)) {
    const double distance = diagnosis.GetGapDistance();
    KelUnicodeString gap;
    gap.AppendPrintf("%s\t", diagnosis.GetName());
    // A gap equal to the confusion is not beyond it. With a confusion of 0.01, a gap of 0.05 gives
    // one error and the warning, and a gap of 0.01 the warning alone.
    const bool beyond = distance > confusion;
    gap.AppendPrintf(beyond ? "%s : %f mm > iConfusion :%f mm" : "%s : %f mm <= iConfusion :%f mm",
                     beyond ? " Maximum Gap reached" : " Gap", distance, confusion);
    if (beyond) {
      verdict.text.Append(gap);
      ++verdict.errors;
      verdict.text.Append(" ");
    }
    // A gap is a warning whatever its size; beyond the confusion its text repeats the error's.
    verdict.warning = true;
    verdict.text.Append(gap);
  }
  for (int kind : {LoopSense, NoPCurve, Other, ShellUse, OcctRefused, NullArea}) {
    if (!diagnosis.IsOfKind(kind)) continue;
    verdict.text.Append(diagnosis.GetName());
    ++verdict.errors;
  }
  return verdict;
}

void Save(const char* name, const KelXlatorSaveTuvCollector& collector, const KelUnicodeString& faceText,
          bool textFirst) {
  if (textFirst) SaveText(name, faceText.c_str());
  SaveNGev(name, &collector);
  if (!textFirst) SaveText(name, faceText.c_str());
}

}  // namespace

int CheckResultTopology(KelGeoFactory* factory, KelBody* body, KelTopData* topData, double confusion) {
  if (KelM2TuvVars::MMM_CHECK_GEOMETRY == 0) return 9999;
  // Declared outside the lambda so that the checker can be released after a throw as well.
  KelFaceChecker* checker = nullptr;
  int answer = 1;
  KelError* error = GevTkCompatCtx([&] {
    checker = KelCreateFaceChecker(factory, topData, body);
    if (!checker) {
      answer = 2;
      return;
    }
    checker->Run();
    // A run without diagnoses leaves the answer at 1, the same as a run whose diagnoses were
    // reported.
    if (checker->GetNbDiagnoses() == 0) return;
    KelCheckDiagnosisList* list = checker->GetCheckDiagnosisList();
    KEL_NULLTRAP(list);
    // The diagnosis number runs on across faces and counts reported diagnoses only. The face
    // number counts the invalid faces met, so it is not a position in the body.
    int idiag = 1;
    int iface = 0;
    while (KelFace* face = list->NextInvalidFace()) {
      ++iface;
      KelUnicodeString faceText;
      KelXlatorSaveTuvCollector errors(CollectorSlots), warnings(CollectorSlots);
      for (const KelFaceCheckDiagnosis* d = list->CurrentDiagnosis(); d; d = list->NextFaceDiagnosis()) {
        const Verdict verdict = Classify(*d, confusion);
        if (verdict.errors == 0 && !verdict.warning) continue;
        OutPrintf("CHECK_TOPO (iface %d, idiag %d) %s\n", iface, idiag, verdict.text.c_str());
        ++idiag;
        // The text gathers errors and warnings alike, so an error file also shows the warnings
        // that came before it on the same face.
        faceText.Append(verdict.text);
        faceText.Append("\n");
        if (verdict.errors > 0) {
          // The face goes into its collector once, however many of its diagnoses are errors; later
          // saves differ by their longer text.
          if (errors.GetSize() == 0) errors.Append(face);
          Save(ErrorName, errors, faceText, true);
        }
        if (verdict.warning) {
          if (warnings.GetSize() == 0) warnings.Append(face);
          Save(WarningName, warnings, faceText, false);
        }
      }
    }
  });
  if (checker) checker->Release();
  if (!error) return answer;
  // The answer may still be 1 when the run was cut short, so this path returns 0 instead of it.
  SaveText(ErrorName, "Throw au CheckTopoRun");
  error->Flush();
  return 0;
}
