#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KelBody.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelHealing.h"
#include "KelPLine.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelTopBodyHealerOperator.h"
#include "KelTopCubeFixture.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelTopLooseFaces.h"

namespace {

void OpenAGap(KelTopCube& cube) { cube.OpenGapAtVertex7(10 * cube.factory->GetResolution()); }
void ReverseAFace(KelTopCube& cube) { cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1); }
// Face y=0 has nothing to draw its loop with.
void DropLoopGeometry(KelTopCube& cube) { cube.DropPCurves(2); }

struct Case {
  const char* name;
  std::function<void(KelTopCube&)> damage;
  bool healed;
  bool newBody;
};

const Case kCases[] = {
    {"Valid", [](KelTopCube&) {}, true, false},
    {"Gap", OpenAGap, true, true},
    {"ReversedFace", ReverseAFace, true, true},
    {"NoLoopGeometry", DropLoopGeometry, false, false},
};

// Both healers heal what shape healing can make valid into a new valid body, answer the body
// itself when it is valid, and leave no trace of a healing that fails; the body given stays
// as it was.
TEST(KelTopHealing, HealersAnswerAValidBodyOrNone) {
  for (const bool healer : {true, false}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (healer ? " body healer" : " healing"));
      KelTopCube cube;
      c.damage(cube);
      const int objects = cube.factory->GetObjectCount();
      const int checked = cube.body->Check();
      KelGevJournalList journal;
      const KelTopData topData(nullptr, &journal);
      KelBody* result = nullptr;
      int status = -1;
      double deviation = 0;
      if (healer) {
        KelTopBodyHealerOperator* op = KelCreateBodyHealerOperator(cube.factory, &topData, cube.body);
        status = op->Run();
        KelListPtrKelBody bodies;
        op->GetResultBodies(bodies);
        EXPECT_EQ(bodies.Size(), c.healed ? 1 : 0);
        if (bodies.Size()) result = bodies[1];
        op->Remove();
      } else {
        KelHealing* op = KelCreateHealing(cube.factory, &topData, cube.body);
        op->SetOption(0);
        status = op->Run();
        result = op->GetResult();
        deviation = op->GetG0MaxDeviation();
        op->Remove();
      }
      EXPECT_EQ(status, c.healed ? 0 : 1);
      EXPECT_EQ(result != nullptr, c.healed);
      EXPECT_EQ(result != nullptr && result != cube.body, c.newBody);
      EXPECT_EQ(cube.body->Check(), checked);
      EXPECT_EQ(cube.body->GetContainer(), cube.factory);
      if (!c.newBody) {
        EXPECT_EQ(cube.factory->GetObjectCount(), objects);
      }
      if (!result) continue;
      EXPECT_EQ(result->GetContainer(), cube.factory);
      EXPECT_EQ(result->Check(), 0);
      KelTopExport exported(result);
      EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
      EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-6);
      EXPECT_EQ(exported.GetNbFaces(), 6);
      if (!c.newBody) continue;
      // Every face of the body given has its image among the new body's faces.
      for (KelFace* face : cube.faces) {
        KelListPtrKelGeometry lasts;
        journal.FindLasts(face, lasts);
        ASSERT_EQ(lasts.Size(), 1);
        EXPECT_TRUE(result->HasCell(static_cast<KelCell*>(lasts[1])));
      }
      if (!healer && std::string(c.name) == "Gap") {
        EXPECT_GE(deviation, 10 * cube.factory->GetResolution() / 2);
      }
    }
  }
}

}  // namespace

// The yardsticks of the benchmark: two unit squares of the plane z = 0 side by side, each with
// edges of its own, make a shell that the kernel's healing accepts, loose or sewn first; a loop
// that does not close (its last side missing) is not accepted.
TEST(KelTopLooseFaces, TwoSquaresHealIntoAValidShellAndAnOpenLoopDoesNot) {
  for (const bool open : {false, true}) {
    auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1.0e-3));
    KelTopLooseFaces loose(1.0e-3);
    for (int k = 0; k < 2; ++k) {
      const KelSurLimits limits(k, k + 1, 0, 1);
      KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
      const KelSurParam corners[4] = {{double(k), 0}, {k + 1.0, 0}, {k + 1.0, 1}, {double(k), 1}};
      std::vector<const KelPCurve*> loop;
      for (int c = 0; c < (open && k == 1 ? 3 : 4); ++c)
        loop.push_back(factory->CreatePLine(plane, corners[c], corners[(c + 1) % 4]));
      loose.AddFace(plane, {loop});
    }
    EXPECT_EQ(loose.Build(), 2);
    EXPECT_EQ(loose.HealAndCheck(), !open) << (open ? "open loop" : "closed loops");
    EXPECT_EQ(loose.SewHealAndCheck(), !open) << (open ? "open loop, sewn" : "closed loops, sewn");
  }
}
