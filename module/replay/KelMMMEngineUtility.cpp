#include "KelMMMEngineUtility.h"

#include "KelM2TuvThrowError.h"

// The temporary M classes come with the replay of recorded trees.
KelMMMObject* KelMMMEngineUtility::KelCreateMMMObjectTMP(KelMMMEngine*, KelM2TuvGenericHeader&, KelMMMObject*) {
  KelM2TuvThrowNotBuilt("KelMMMEngineUtility::KelCreateMMMObjectTMP");
}
