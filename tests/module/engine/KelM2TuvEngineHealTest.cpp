#include <gtest/gtest.h>

#include <string>

#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelTopExport.h"
#include "KelGevJournalList.h"
#include "KelM2TuvTraceCapture.h"

namespace {

// A valid body is its own healing: whatever the mode, the body given comes back unchanged,
// still in its factory and still open to the driver's completion.
TEST(KelM2TuvEngineHeal, LeavesAValidBodyUsableWhateverTheMode) {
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
      {"BodyHealer", 1, false, true, "healing KelTopBodyHealerOperator OK"},
      {"HealingOfAShell", 2, true, true, "healing KelHealing OK"},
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

// The cube's faces in one loose shell of a new target body, damaged as the case asks.
KelBody* ShellBody(KelM2TuvCubeBench& bench) {
  KelBody* body = KelBody::Create(bench.cube.factory);
  KelShell* shell = body->CreateShell(3);
  for (KelFace* face : bench.cube.faces) shell->AddFace(face, bench.cube.shell->GetFaceOrientation(face));
  body->AddDomain(shell, 3);
  bench.engine->SetTargetBody(body);
  return body;
}

// The healing of single-shell bodies replaces a target body that shape healing makes valid by
// the healed body, which leaves the factory no more; one it cannot heal stays the target body.
TEST(KelM2TuvEngineHeal, HealedShellBecomesTheTargetBody) {
  struct Case {
    const char* name;
    void (*damage)(KelTopCube&);
    bool healed;
  };
  const Case cases[] = {
      {"Gap", [](KelTopCube& cube) { cube.OpenGapAtVertex7(10 * cube.factory->GetResolution()); }, true},
      {"ReversedFace", [](KelTopCube& cube) { cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1); },
       true},
      {"NoLoopGeometry", [](KelTopCube& cube) { cube.DropPCurves(2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvCubeBench bench;
    KelM2TuvVars::KelM2TuvHeal = 2;
    c.damage(bench.cube);
    KelBody* body = ShellBody(bench);
    const unsigned int tag = body->GetPersistentTag();
    KelBody* io = body;
    KelBody* answered = bench.engine->HealBody(io);
    EXPECT_EQ(answered, io);
    EXPECT_EQ(bench.engine->GetTargetBody(), io);
    EXPECT_EQ(io != body, c.healed);
    EXPECT_EQ(bench.cube.factory->FindObjectFromTag(tag) != nullptr, !c.healed);
    EXPECT_EQ(io->GetContainer(), bench.cube.factory);
    if (!c.healed) continue;
    KelTopExport exported(io);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-6);
    EXPECT_GT(bench.engine->GetHealingReport()->GetNbItems(), 0);
  }
}

// The body healer wants a body the host completes: one the host refuses is left as it was.
TEST(KelM2TuvEngineHeal, BodyHealerLeavesABodyTheHostRefuses) {
  KelM2TuvCubeBench bench;
  KelM2TuvVars::KelM2TuvHeal = 1;
  bench.cube.OpenGapAtVertex7(10 * bench.cube.factory->GetResolution());
  bench.engine->SetTargetBody(bench.cube.body);
  KelBody* io = bench.cube.body;
  EXPECT_EQ(bench.engine->HealBody(io), bench.cube.body);
  EXPECT_EQ(bench.engine->GetTargetBody(), bench.cube.body);
  EXPECT_EQ(bench.cube.body->GetContainer(), bench.cube.factory);
}

TEST(KelM2TuvEngineHeal, NullBodyGivesNull) {
  KelM2TuvCubeBench bench;
  KelBody* io = nullptr;
  EXPECT_EQ(bench.engine->HealBody(io), nullptr);
}

}  // namespace
