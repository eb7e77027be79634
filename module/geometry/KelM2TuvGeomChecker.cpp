/*
 * Runs the host checkers over a list of p-curves or surfaces and writes files only when something
 * is found. Both checks follow one path: leave if the checker cannot run, check the entries one by
 * one while adding them to a collector, then save the whole collector with the gathered texts. One
 * output object serves all entries, so it is emptied before each run.
 */
#include "KelM2TuvGeomChecker.h"

#include <memory>

#include "KelCheckCurve.h"
#include "KelCheckSurface.h"
#include "KelError.h"
#include "KelGevOutput.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"
#include "KelXlatorSaveTuvCollector.h"

KelM2TuvGeomChecker::KelM2TuvGeomChecker(KelM2TuvEngine* engine, int number)
    : _engine(engine), _number(number), _active(KelM2TuvVars::MMM_CHECK_GEOMETRY) {}

KelM2TuvGeomChecker::~KelM2TuvGeomChecker() { _engine = nullptr; }

// The engine is tested before the services are asked for its factory, so a null engine ends here
// and both checks return without doing anything.
bool KelM2TuvGeomChecker::IsRunnable() const {
  return _active != 0 && _engine && KelM2TuvEngineServices::Get().GetFactory(_engine);
}

void KelM2TuvGeomChecker::CheckPCurveList(const KelListPtrKelPCurve& pcurves, int) {
  if (!IsRunnable()) return;
  KelGeoFactory* factory = KelM2TuvEngineServices::Get().GetFactory(_engine);
  KelSoftwareConfiguration* configuration = KelM2TuvEngineServices::Get().GetSoftwareConfigurationMMM(_engine);
  KelXlatorSaveTuvCollector collector(20);
  KelGevOutput output;
  KelUnicodeString errorText, warningText;
  long errors = 0, warnings = 0;
  for (int i = 1; i <= pcurves.Size(); ++i) {
    KelPCurve* pcurve = pcurves[i];
    if (!pcurve) continue;
    const unsigned int tag = pcurve->GetPersistentTag();
    // Collected before the check, so that a saved file also shows the p-curves that passed.
    collector.Append(pcurve);
    output.Clear();
    KelCheckCurve checker(factory, configuration, pcurve, &output);
    checker.Run();
    const long e = checker.GetNumberOfErrors();
    const long w = checker.GetNumberOfWarnings();
    errors += e;
    warnings += w;
    // A p-curve with both errors and warnings puts the same output text into both reports.
    if (e) {
      KelGevOutput::GetOut() << "CheckPCurveError:" << e << '\n';
      errorText.AppendPrintf("PCurve  Tag :(%u) ", tag);
      errorText.Append(output.GetText().c_str());
    }
    if (w) {
      KelGevOutput::GetOut() << "CheckPCurveWarning:" << w << '\n';
      warningText.AppendPrintf("PCurve  Tag :(%u) ", tag);
      warningText.Append(output.GetText().c_str());
    }
  }
  if (errors == 0 && warnings == 0) return;
  KelUnicodeString name;
  name.AppendPrintf("MPC%d", _number);
  // With number 7 the errors go to "_CheckPCurveError_MPC7". Warnings get a file of their own, so
  // one run can write both.
  if (errors) {
    KelUnicodeString file("_CheckPCurveError_");
    file += name;
    SaveNGev(file.ConvertToChar(), &collector);
    SaveText(file.ConvertToChar(), errorText.ConvertToChar());
  }
  if (warnings) {
    KelUnicodeString file("_CheckPCurveWarning_");
    file += name;
    SaveNGev(file.ConvertToChar(), &collector);
    SaveText(file.ConvertToChar(), warningText.ConvertToChar());
  }
}

void KelM2TuvGeomChecker::CheckSurfaceList(const KelListPtrKelSurface& surfaces) {
  if (!IsRunnable()) return;
  KelGeoFactory* factory = KelM2TuvEngineServices::Get().GetFactory(_engine);
  KelSoftwareConfiguration* configuration = KelM2TuvEngineServices::Get().GetSoftwareConfigurationMMM(_engine);
  KelXlatorSaveTuvCollector collector(20);
  KelGevOutput output;
  KelUnicodeString text;
  int total = 0;
  for (int i = 1; i <= surfaces.Size(); ++i) {
    KelSurface* surface = surfaces[i];
    collector.Append(surface);
    std::unique_ptr<KelCheckSurface> checker(KelCreateCheckSurface(factory, configuration, surface));
    // A surface for which no checker is made goes unchecked but stays in the collector.
    if (!checker) continue;
    output.Clear();
    checker->SetOutput(&output);
    checker->SetAdvancedMode(true);
    checker->Run();
    KelError** errors = nullptr;
    int count = 0;
    checker->GetCheckResult(errors, count);
    total += count;
    if (count) KelGevOutput::GetOut() << "CheckSurfaceError_" << count << '\n';
    for (int k = 0; k < count; ++k) {
      text.AppendPrintf("Surface Tag :(%u)\t", surface->GetPersistentTag());
      text.Append(output.GetText().c_str());
      errors[k]->Flush();
    }
    delete[] errors;
  }
  // Surfaces are reported on errors alone, and the file name carries no number.
  if (total < 1) return;
  SaveNGev("CheckSurfaceError_", &collector);
  SaveText("CheckSurfaceError_", text.ConvertToChar());
}
