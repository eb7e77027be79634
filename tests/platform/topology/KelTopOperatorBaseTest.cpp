/*
 * Checks how an operator hands over its result body: the checking and freezing at the end of a
 * run, the extension that can stand in for the operator, and the output part written to a stream
 * and read back. A cube serves as the result throughout, built afresh for each case because a run
 * freezes it or the case spoils it. Errors thrown by a guarded call come back from GevTkCompatCtx
 * as a pointer, null when nothing was thrown, and are flushed after use.
 */
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelExtTopOperator.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelShell.h"
#include "KelTopCheckJournal.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelTopOperator.h"

namespace {
// An operator whose result is the cube's body, turned invalid on request.
class CubeOperator : public KelTopOperator {
 public:
  CubeOperator(KelTopCube& cube, bool broken) : KelTopOperator(cube.factory, nullptr, 1), _cube(cube), _broken(broken) {}
  int RunOperator() override {
    // One face turned against its neighbours breaks the sense of their shared edges, so the result
    // exists but is invalid.
    if (_broken) _cube.shell->SetOrientation(1, -1);
    SetResult(_cube.body);
    return 0;
  }

 private:
  // Held by reference, so the cube has to outlive the operator.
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
  // A second request answers the same extension, not a new one.
  EXPECT_EQ(op.RequireExtensible(), extension);
  EXPECT_EQ(extension->GetTopOperator(), &op);
  EXPECT_EQ(extension->GetOperatorTopData(), op.GetTopData());
  extension->SetResult(cube.body);
  EXPECT_EQ(op.GetResult(), cube.body);
  EXPECT_STREQ(op.GetOperatorId(), "KelTopOperator");
}

// The host's output part is the result: read back, it validates the same result and names
// each count of another; a count below 0 is a stream error naming it.
TEST(KelTopOperatorBase, TheOutputPartIsTheResultAndValidatesIt) {
  KelTopCube cube;
  KelTopOperator op(cube.factory, nullptr, 0);
  KelExtTopOperator* extension = op.RequireExtensible();
  op.SetResult(cube.body);
  KelGevStream stream;
  extension->WriteTopOutputExt(stream);
  KelGevStream recorded(stream.GetBytes());
  KelTopCheckJournal* journal = extension->ReadTopOutputExt(recorded);
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->GetFactory(), cube.factory);
  KelGevOutput dump;
  extension->DumpTopOutputExt(journal, dump);
  EXPECT_EQ(dump.GetText(),
            "HasResultBody : 1\nNbLumps : 1\nNbShells : 1\nNbFaces : 6\nNbLoops : 6\nNbEdges : 12\nNbVertices : 8\n"
            "CheckVerdict : 0\n");
  KelGevOutput output;
  EXPECT_EQ(extension->ValidateTopOutputExt(journal, output), 1);
  EXPECT_EQ(output.GetText(), "");
  // Without a body the comparison stops at HasResultBody: the counts, which differ too, get no
  // lines of their own.
  op.SetResult(nullptr);
  EXPECT_EQ(extension->ValidateTopOutputExt(journal, output), 0);
  EXPECT_EQ(output.GetText(), "KelExtTopOperator::ValidateTopOutputExt : HasResultBody : reference 1, replayed 0\n");
  EXPECT_EQ(extension->ValidateTopOutputExt(nullptr, output), 0);
  // The caller gives up the journal that ReadTopOutputExt returned.
  journal->Release();

  KelGevStream negative;
  // The 1 is read as HasResultBody, so the reader goes on to the counts and meets -1 at the first
  // of them, NbLumps.
  negative.GetMathStreamImpl()->WriteBoolean("", 1);
  negative.GetMathStreamImpl()->WriteLong("", -1);
  KelGevStream broken(negative.GetBytes());
  KelError* error = GevTkCompatCtx([&] { extension->ReadTopOutputExt(broken); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "StreamBadValue");
  EXPECT_NE(std::string(error->GetText()).find("NbLumps"), std::string::npos);
  error->Flush();
}
