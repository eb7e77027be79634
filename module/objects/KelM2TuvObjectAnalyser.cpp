/*
 * Runs the steps common to every analysis: evaluate, then pass on an analyser that has something
 * to report. Derived classes supply Evaluate and DumpSubObjects; Analyse goes by Evaluate's answer
 * alone and does not look at the status. After a non-zero answer the collector will delete the
 * analyser, so it must have been made with new and its maker must not delete it.
 */
#include "KelM2TuvObjectAnalyser.h"

#include "KelM2TuvEngineServices.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObjectAnalyser, KelM2TuvObject)

const char* AnalyserStatusName(int status) {
  switch (status) {
    case M2TuvAnalyserStatus_UNDEF: return "M2TuvAnalyserStatus_UNDEF";
    case M2TuvAnalyserStatus_OK: return "M2TuvAnalyserStatus_OK";
    case M2TuvAnalyserStatus_MFTHIN: return "M2TuvAnalyserStatus_MFTHIN";
    case M2TuvAnalyserStatus_MFTHIN1: return "M2TuvAnalyserStatus_MFTHIN1";
    case M2TuvAnalyserStatus_INVFACES: return "M2TuvAnalyserStatus_INVFACES";
    case M2TuvAnalyserStatus_MEZEDGE: return "M2TuvAnalyserStatus_MEZEDGE";
    case M2TuvAnalyserStatus_MESMILE: return "M2TuvAnalyserStatus_MESMILE";
    case M2TuvAnalyserStatus_MESIMPLIF: return "M2TuvAnalyserStatus_MESIMPLIF";
    case M2TuvAnalyserStatus_MSHMULTISH: return "M2TuvAnalyserStatus_MSHMULTISH";
    case M2TuvAnalyserStatus_MFGeometryOnly: return "M2TuvAnalyserStatus_MFGeometryOnly";
    case M2TuvAnalyserStatus_GOBP: return "M2TuvAnalyserStatus_GOBP";
    default: return "M2TuvAnalyserStatus_???";
  }
}

// The id is copied here, while the object exists, so that a later comparison need not read through
// the pointer.
KelM2TuvObjectAnalyser::KelM2TuvObjectAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level,
                                               int status)
    : KelM2TuvObject(engine, KelM2TuvTypeOAN),
      _analysedObject(analysedObject),
      _analysedObjectId(analysedObject ? analysedObject->GetM2TuvObjectId() : -1),
      _level(level),
      _status(status) {}

int KelM2TuvObjectAnalyser::Analyse() {
  const int result = Evaluate();
  // Leaving before the engine is fetched lets an analyser without engine be evaluated, as long as
  // it finds nothing.
  if (result == 0) return 0;
  // Only the engine can take the finding over.
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvEngineServices::Get().GetOrMakeAnalyserCollector(engine)->Add(this);
  return result;
}

void KelM2TuvObjectAnalyser::TraceAnalyser(const char* text) const {
  KelUnicodeString line("KelM2TuvObjectAnalyser ");
  AddStrLevel(_level, line);
  line.AppendPrintf(" status=%d", _status);
  if (_analysedObject) _analysedObject->TraceThis(line, " : ", nullptr);
  line.Append(text);
  line.Append("\n");
  // The line is printed before the sub-objects are dumped, so that their output follows it.
  OutStr(line);
  DumpSubObjects();
}
