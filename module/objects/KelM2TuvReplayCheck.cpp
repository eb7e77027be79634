/*
 * Walks lists of child records to check them, gather their geometry or count them, and prints
 * verdicts that the caller has already worked out. No state is kept between calls, and printing a
 * verdict does not change it.
 */
#include "KelM2TuvReplayCheck.h"

#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"

// The result only ever drops from 1 to 0, so a later valid child cannot hide an earlier refusal.
// Indexes run from 1 to Size() inclusive, and a null list skips the loop.
int KelM2TuvReplayCheck::CheckAll(const KelM2TuvObjects* children) {
  int valid = 1;
  for (int i = 1; children && i <= children->Size(); ++i)
    if (!KelM2TuvRecordIO::AsRecord((*children)[i])->CheckMObject()) valid = 0;
  return valid;
}

void KelM2TuvReplayCheck::Verdict(const KelM2TuvMigrObject& object, const char* label, int valid,
                                  const std::string& words) {
  if (!GetReplayTraceLevel()) return;
  if (valid) {
    OutPrintf("%s : TRUE\n", label);
    return;
  }
  // Fetched only for a refusal that is traced; the local keeps the name alive while its characters
  // are printed.
  const KelUnicodeString name = object.GetObjectName("_", false);
  OutPrintf("%s : FALSE\nId : %d, Key : %llu, Type : %d, ObjectName : %s %s\n", label, object.GetM2TuvObjectId(),
            static_cast<unsigned long long>(object.GetId()), object.GetM2TuvObjectTp(), name.ConvertToChar(),
            words.c_str());
}

void KelM2TuvReplayCheck::KindVerdict(const char* label, int valid) {
  if (GetReplayTraceLevel()) OutPrintf("%s : %s\n", label, valid ? "TRUE" : "FALSE");
}

void KelM2TuvReplayCheck::AppendGeometry(const KelM2TuvObjects* children, KelListPtrKelGeometry& geometries) {
  for (int i = 1; children && i <= children->Size(); ++i)
    KelM2TuvRecordIO::AsRecord((*children)[i])->GetGevGeometry(geometries);
}

int KelM2TuvReplayCheck::Count(const KelM2TuvObjects* children) { return children ? children->Size() : 0; }
