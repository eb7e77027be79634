/*
 * Turns the type code of a record header into a newly allocated temporary M object, handing the
 * header's key and id to its constructor, and forwards the counting of faces and edges to a free
 * function.
 */
#include "KelMMMEngineUtility.h"

#include "KelM2TuvGenericHeader.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvRecordStatistics.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMObjectTMP.h"

KelMMMObject* KelMMMEngineUtility::KelCreateMMMObjectTMP(KelMMMEngine* engine, KelM2TuvGenericHeader& header,
                                                         KelMMMObject* parent) {
  const int id = header.GetID();
  const std::uint64_t key = header.GetKey();
  // Vertices have no case here, so a header of type KelM2TuvTypeMVX ends in the default branch and
  // gives null.
  switch (header.GetType()) {
    case KelM2TuvTypeMBO: return new KelMMMBodyTMP(engine, key, id);
    case KelM2TuvTypeMLU: return new KelMMMLumpTMP(engine, key, id);
    case KelM2TuvTypeMVO: return new KelMMMVolumeTMP(engine, key, id);
    case KelM2TuvTypeMSH: return new KelMMMShellTMP(engine, key, id);
    case KelM2TuvTypeMFA: return new KelMMMFaceTMP(engine, key, id);
    case KelM2TuvTypeMSU: return new KelMMMSurfaceTMP(engine, key, id);
    case KelM2TuvTypeMLO: {
      // A loop exists only on its M face.
      auto* face = dynamic_cast<KelMMMFace*>(parent);
      // The cast gives null for a null parent as well as for one that is not a face; both return
      // null without the trace line of an unknown type.
      return face ? new KelMMMLoopTMP(engine, face, key, id) : nullptr;
    }
    case KelM2TuvTypeWIR: return new KelMMMWireTMP(engine, key, id);
    case KelM2TuvTypeMED: return new KelMMMEdgeTMP(engine, key, id);
    case KelM2TuvTypeMCV: return new KelMMMCurveTMP(engine, key, id);
    case KelM2TuvTypeMPC: return new KelMMMPCurveTMP(engine, key, id);
    default:
      if (GetReplayTraceLevel()) OutPrintCStr("KelMMMEngineUtility::KelCreateMMMObjectTMP ERROR : Type not found\n");
      return nullptr;
  }
}

void KelMMMEngineUtility::GetMObjectStatistics(KelM2TuvMigrObject* object, int& faces, int& edges) {
  KelM2TuvAddRecordStatistics(object, faces, edges);
}
