#include "KelM2TuvFace.h"
#include "KelM2TuvThrowError.h"

std::string KelM2TuvFace::PositionLoopFaceName() const {
  return "MFAk" + std::to_string(static_cast<int>(static_cast<uint32_t>(GetId())));
}

void KelM2TuvFace::RunPositionLoop() { KelM2TuvThrowNotBuilt("KelM2TuvLoop::GetPositionLoopData"); }
