#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelExtTopOperator.h"
#include "KelGevOutput.h"
#include "KelShell.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelTopOperator.h"

namespace {
// An operator whose result is the cube's body, turned invalid on request.
class CubeOperator : public KelTopOperator {
 public:
  CubeOperator(KelTopCube& cube, bool broken) : KelTopOperator(cube.factory, nullptr, 1), _cube(cube), _broken(broken) {}
  int RunOperator() override {
    if (_broken) _cube.shell->SetOrientation(1, -1);
    SetResult(_cube.body);
    return 0;
  }

 private:
  KelTopCube& _cube;
  bool _broken;
};
}  // namespace

TEST(KelTopOperatorBase, RunCompletesAndFreezesTheResultUnderTheFreezeMode) {
  for (bool broken : {false, true}) {
    KelTopCube cube;
    CubeOperator op(cube, broken);
    KelError* error = GevTkCompatCtx([&] { op.Run(); });
    EXPECT_EQ(error ? error->GetId() : 0, broken ? KelTopError::InvalidBodyId : 0);
    if (error) error->Flush();
    EXPECT_EQ(cube.body->IsFrozen(), !broken);
    KelGevOutput output;
    EXPECT_EQ(op.CheckOutput(output), broken ? 2 : 0);
  }
}

TEST(KelTopOperatorBase, ExtensionRunsInPlaceOfTheOperator) {
  KelTopCube cube;
  KelTopOperator op(cube.factory, nullptr);
  // Neither the operator nor its default extension has anything to run.
  KelError* error = GevTkCompatCtx([&] { op.Run(); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
  KelExtTopOperator* extension = op.RequireExtensible();
  EXPECT_EQ(op.RequireExtensible(), extension);
  EXPECT_EQ(extension->GetTopOperator(), &op);
  EXPECT_EQ(extension->GetOperatorTopData(), op.GetTopData());
  extension->SetResult(cube.body);
  EXPECT_EQ(op.GetResult(), cube.body);
  EXPECT_STREQ(op.GetOperatorId(), "KelTopOperator");
}
