/*
 * Adds to a text the patches lying on a given surface, as found through the object that owns the
 * geometry: a patch is compared itself, a face is searched through its patch service, an edge
 * through its two incident faces. Results are counts of characters added, so 0 means that nothing
 * was written.
 */
#include "KelGeoTypeCodes.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvObject.h"
#include "KelSurface.h"

namespace {

// The patches of the face's patch service that the key supports, each between prefix and
// suffix; answers the characters added (0 when there are none).
int AddStrPatchesOfFace(KelUnicodeString& text, const KelSurface* key, KelM2TuvFace* face, const char* prefix,
                        const char* suffix) {
  KelM2TuvPatchService* service = face ? face->GetPatchService() : nullptr;
  if (!service) return 0;
  int row = -1, column = -1;
  KelM2TuvPatch* patch = service->GetPatchFromKey(key, row, column);
  return patch ? patch->TraceThisNoData(text, prefix, suffix) : 0;
}

}  // namespace

// geometry and owner are read without a null test, so both must be given. A geometry that is no
// surface adds nothing.
int AddStrPatchesFromOwner(KelUnicodeString& text, KelGeometry* geometry, KelM2TuvObject* owner, const char* prefix,
                           const char* suffix) {
  if (!geometry->IsATypeOf(KelSurfaceTypeCode)) return 0;
  const auto* key = static_cast<const KelSurface*>(geometry);
  switch (owner->GetM2TuvObjectTp()) {
    case KelM2TuvTypePAT: {
      auto* patch = static_cast<KelM2TuvPatch*>(owner);
      return patch->GetSurface() == key ? patch->TraceThisNoData(text, prefix, suffix) : 0;
    }
    case KelM2TuvTypeMFA:
      return AddStrPatchesOfFace(text, key, static_cast<KelM2TuvFace*>(owner), prefix, suffix);
    case KelM2TuvTypeMED: {
      auto* edge = static_cast<KelM2TuvEdge*>(owner);
      int added = 0;
      // Each side is searched on its own and the counts are summed; a side without a face or patch
      // service adds 0.
      for (int side = 1; side <= 2; ++side)
        added += AddStrPatchesOfFace(text, key, edge->GetIncidentFace(side), prefix, suffix);
      return added;
    }
    default:
      return 0;
  }
}
