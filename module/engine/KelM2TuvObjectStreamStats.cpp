/*
 * Prepares a success line for each name at construction, then prints the lines from the face's
 * state at the migration points, with the value turned to 0 if the face has failed.
 */
#include "KelM2TuvObjectStreamStats.h"

#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObjectStreamStats, KelM2TuvObjectStream)

KelM2TuvObjectStreamStats::KelM2TuvObjectStreamStats(KelM2TuvEngine* engine, KelM2TuvObject* object,
                                                     const std::vector<std::string>& names,
                                                     const std::vector<std::string>& destinations, int number)
    : KelM2TuvObjectStream(M2TuvStream_stats, engine, object, names, destinations, "M2Tuv", nullptr, number) {
  for (const std::string& name : names) {
    AddKeyValue(name.c_str(), nullptr, name.c_str(), ",");
    AddKeyValue(name.c_str(), object, "MIG=1", ",");
  }
}

void KelM2TuvObjectStreamStats::Output(const char*, unsigned char) {
  // The cast gives null for a missing object too, so that case and an object of another class both
  // print nothing.
  const auto* face = dynamic_cast<const KelM2TuvFace*>(GetFollowedObject());
  if (!face) return;
  if (!face->IsStillOK()) {
    // The stored value must change before PrintTargets, which takes no argument.
    ReplaceValue("MIG=1", "MIG=0");
    PrintTargets();
  } else if (face->CurrentLevel() == KelM2TuvEngine::LastLevel()) {
    PrintTargets();
  }
}
