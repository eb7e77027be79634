// The loop positions of a face at level 4: the loop position operator classifies all the
// face's loops at once on the grid of its surface's patches, and each loop keeps its type.
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGevReplayRecord.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVars.h"
#include "KelMultiSurface.h"
#include "KelPositionLoop.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

// The replay records made while it lives carry the face's name; whatever way the step ends,
// the records that follow carry none.
struct ReplayPrefixScope {
  explicit ReplayPrefixScope(const std::string& prefix) { KelGevReplayRecord::SetPrefixeName(prefix.c_str()); }
  ~ReplayPrefixScope() { KelGevReplayRecord::SetPrefixeName(""); }
  ReplayPrefixScope(const ReplayPrefixScope&) = delete;
  ReplayPrefixScope& operator=(const ReplayPrefixScope&) = delete;
};

}  // namespace

std::string KelM2TuvFace::PositionLoopFaceName() const {
  return "MFAk" + std::to_string(static_cast<int>(static_cast<uint32_t>(GetId())));
}

// Not run yet: a face whose edges keep v-edge records made on a surface since deleted would
// have them walked.
void KelM2TuvFace::RunPositionLoop() { KelM2TuvThrowNotBuilt("KelM2TuvFace::RunPositionLoop"); }
