#include <gtest/gtest.h>

#include <string>

#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelM2TuvTraceCapture.h"

namespace {

// The host's healers cannot heal: every active mode runs its failure path, and the body given
// comes back unchanged, still in its factory and still open to the driver's completion.
TEST(KelM2TuvEngineHeal, LeavesTheBodyGivenUsableWhateverTheMode) {
  struct Case {
    const char* name;
    int mode;
    bool looseShell;  // the cube's faces in one loose shell, for the healing of mode 2
    bool report;      // a healing report is made
    const char* trace;
  };
  const Case cases[] = {
      {"Off", 0, false, false, "pas de Healing actif"},
      {"Unknown", 3, false, false, "pas de Healing actif"},
      {"BodyHealer", 1, false, true, "healing KelTopBodyHealerOperator KO"},
      {"HealingOfAShell", 2, true, true, " 6 KelFace"},
      // The first domain is the lump, which holds no face: no operator is made.
      {"HealingOfALump", 2, false, true, " 0 KelFace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvCubeBench bench;
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvHeal = c.mode;
    KelBody* body = bench.cube.body;
    if (c.looseShell) {
      body = KelBody::Create(bench.cube.factory);
      KelShell* shell = body->CreateShell(3);
      for (KelFace* face : bench.cube.faces) shell->AddFace(face, 1);
      body->AddDomain(shell, 3);
    }
    KelBody* io = body;
    EXPECT_EQ(bench.engine->HealBody(io), body);
    EXPECT_EQ(io, body);
    EXPECT_EQ(body->GetContainer(), bench.cube.factory);
    EXPECT_EQ(bench.engine->GetHealingReport() != nullptr, c.report);
    EXPECT_NE((capture.out + capture.err).find(c.trace), std::string::npos) << capture.out << capture.err;
    KelM2TuvVars::KelM2TuvFreezeBody = -1;
    bench.engine->F_CompleteBodyControlFreeze(nullptr, body, bench.engine->GetTopData());
    EXPECT_TRUE(body->IsFrozen());
  }
}

TEST(KelM2TuvEngineHeal, NullBodyGivesNull) {
  KelM2TuvCubeBench bench;
  KelBody* io = nullptr;
  EXPECT_EQ(bench.engine->HealBody(io), nullptr);
}

}  // namespace
