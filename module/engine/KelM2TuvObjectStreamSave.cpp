/*
 * Saves the followed object, adds the engine's working body at the first level, and only then
 * writes the debug model, so both must be gathered before SaveDebugModel is called.
 */
#include "KelM2TuvObjectStreamSave.h"

#include "KelBody.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngine.h"
#include "KelXlatorSaveTuvCollector.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObjectStreamSave, KelM2TuvObjectStream)

KelM2TuvObjectStreamSave::KelM2TuvObjectStreamSave(KelM2TuvEngine* engine, KelM2TuvObject* object,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<std::string>& destinations, int number)
    : KelM2TuvObjectStream(M2TuvStream_save, engine, object, names, destinations, nullptr, nullptr, number) {}

void KelM2TuvObjectStreamSave::Output(const char* label, unsigned char) {
  KelM2TuvObject* followed = GetFollowedObject();
  if (!followed) return;
  followed->Save();
  const int level = followed->CurrentLevel();
  KelM2TuvEngine* engine = GetEngine();
  // A null engine or one without a working body only leaves the body out; the debug model is still
  // written.
  if (level == KelM2TuvEngine::FirstLevel() && engine && engine->GetWorkingBody())
    GetSaveCollector()->Append(engine->GetWorkingBody());
  // Base name and label are joined with no separator: base "A", label "cut" and level 2 give
  // "Acut_L2".
  KelUnicodeString name(GetBaseName());
  name.Append(label);
  name.AppendPrintf("_L%d", level);
  SaveDebugModel(name.ConvertToChar());
}
