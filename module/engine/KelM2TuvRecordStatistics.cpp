/*
 * Hands the counting to the object's own class and passes the caller's counters on. A branch is
 * taken only when the type code and the dynamic class agree, so a code that doesn't fit the class
 * can't lead to a call on the wrong type. An object that matches no branch changes no counter, and
 * this is reported only when the replay trace level is set.
 */
#include "KelM2TuvRecordStatistics.h"

#include "KelM2TuvBody.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWire.h"

void KelM2TuvAddRecordStatistics(KelM2TuvMigrObject* object, int& faces, int& edges) {
  if (!object) {
    if (GetReplayTraceLevel())
      OutPrintCStr("KelMMMEngineUtility::GetMObjectStatistics ERROR : KelM2TuvMigrObject not found\n");
    return;
  }
  // By the type code, each kind checked on its class as well.
  const int type = object->GetM2TuvObjectTp();
  if (auto* body = dynamic_cast<KelM2TuvBody*>(object); body && type == KelM2TuvTypeMBO) {
    body->GetMObjectStatistics(faces, edges);
  } else if (auto* lump = dynamic_cast<KelM2TuvLump*>(object); lump && type == KelM2TuvTypeMLU) {
    lump->GetMObjectStatistics(faces, edges);
  } else if (auto* volume = dynamic_cast<KelM2TuvVolume*>(object); volume && type == KelM2TuvTypeMVO) {
    volume->GetMObjectStatistics(faces, edges);
  } else if (auto* shell = dynamic_cast<KelM2TuvShell*>(object); shell && type == KelM2TuvTypeMSH) {
    shell->GetMObjectStatistics(faces, edges);
  } else if (auto* face = dynamic_cast<KelM2TuvFace*>(object); face && type == KelM2TuvTypeMFA) {
    face->GetMObjectStatistics(edges);
    // Assigned, not added: a face counter that comes in as 5 leaves as 1.
    faces = 1;
  } else if (auto* loop = dynamic_cast<KelM2TuvLoop*>(object); loop && type == KelM2TuvTypeMLO) {
    loop->GetMObjectStatistics(edges);
  } else if (auto* wire = dynamic_cast<KelM2TuvWire*>(object); wire && type == KelM2TuvTypeWIR) {
    wire->GetMObjectStatistics(edges);
  } else if (GetReplayTraceLevel()) {
    OutPrintCStr("KelMMMEngineUtility::GetMObjectStatistics ERROR : Type not found\n");
  }
}
