#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMemorySource.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPCSManager.h"
#include "KelM2TuvVars.h"
#include "KelMMMTransferAccount.h"

namespace {

constexpr int64_t Total = 8000000000LL;

// Enough memory for the first readings, then almost none.
class ShrinkingMemory : public KelM2TuvMemorySource {
 public:
  explicit ShrinkingMemory(int ample) : _ample(ample) {}
  KelM2TuvMemoryFigures Read() const override {
    KelM2TuvMemoryFigures figures;
    figures.total = Total;
    figures.available = _reads++ < _ample ? Total / 2 : Total / 100;
    return figures;
  }

 private:
  int _ample;
  mutable int _reads = 0;
};

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// Memory short when the first face asks: the face is interrupted with "LowMemoryERR_310",
// and the shell, volume, lump and body register themselves on the way up; the transfer call
// fails with that error.
TEST(KelM2TuvMemoryGuardTransfer, ShortMemoryInterruptsTheTransferThroughEveryLevel) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  KelM2TuvVars::KelM2TuvLowMemory = 1;
  ShrinkingMemory memory(1);  // the shell's reading before its first level passes
  KelM2TuvPCSManager::SetMemorySource(&memory);

  KelMMMTransferAccount account(*cube.engine, cube.body.get(), {});
  KelM2TuvPCSManager::SetMemorySource(nullptr);
  EXPECT_FALSE(account.answered);
  ASSERT_NE(cube.engine->GetLastError(), nullptr);
  EXPECT_STREQ(cube.engine->GetLastError()->GetMsgId(), "LowMemoryERR_310");

  KelM2TuvInterruptManager* interrupts = cube.engine->GetImplEngine()->GetInterruptManager();
  ASSERT_NE(interrupts, nullptr);
  const std::vector<KelM2TuvObject*> expected = {
      cube.faces[0]->GetM2Tuv(), cube.shell->GetM2Tuv(), cube.volume->GetM2Tuv(), cube.lump->GetM2Tuv(),
      cube.body->GetM2Tuv()};
  std::vector<KelM2TuvObject*> registered;
  for (int i = 1; i <= interrupts->GetNbObjects(); ++i) {
    registered.push_back(interrupts->GetObject(i));
    ASSERT_NE(interrupts->GetError(i), nullptr);
    EXPECT_STREQ(interrupts->GetError(i)->GetMsgId(), "LowMemoryERR_310");
  }
  EXPECT_EQ(registered, expected);
}

}  // namespace
