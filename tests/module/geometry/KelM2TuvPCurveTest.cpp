#include <cmath>

#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurve.h"
#include "KelMMMError.h"
#include "KelMMMPCurve.h"
#include "KelMathPoint.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// An M p-curve that gives the list it is told, null entries included, and may then fail.
struct ScriptedPCurve : KelMMMPCurve {
  ScriptedPCurve() : KelMMMPCurve(nullptr, 1) {}
  KelListPtrKelPCurve given;
  bool fail = false;
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    pcurves.Append(given);
    orientation = -1;
    if (fail) throw new KelMMMError(KelMMMError::NoImplementation, "conversion failed");
  }
};

// Two p-lines on the plane z = 0, from (0, 0) to (1, 0) and on to (1, 1).
struct Chain {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* first = factory->CreatePLine(plane, {0, 0}, {1, 0});
  KelPLine* second = factory->CreatePLine(plane, {1, 0}, {1, 1});
  ScriptedPCurve mpcurve;
  KelTestBinder binder;
  KelM2TuvPCurve* pcurve = binder.Bind<KelM2TuvPCurve>(mpcurve, 1);

  void Convert() {
    KelListPtrKelPCurve pcurves;
    int orientation = 0;
    pcurve->MakeC2(pcurves, orientation);
  }
};

double Distance(const KelMathPoint& a, const KelMathPoint& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

// The consistent ends follow the edge: reversed in the edge, the start is the end of the last
// p-curve. The plain ends follow the list.
TEST(KelM2TuvPCurve, EndPointsFollowTheOrientationInTheEdge) {
  struct Case {
    short orientationInEdge;
    KelMathPoint consistentStart, consistentEnd;
  };
  const Case cases[] = {{1, {0, 0, 0}, {1, 1, 0}}, {-1, {1, 1, 0}, {0, 0, 0}}, {0, {1, 1, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    Chain chain;
    chain.mpcurve.given.Append(chain.first);
    chain.mpcurve.given.Append(chain.second);
    chain.Convert();
    chain.pcurve->SetOrientationInMED(c.orientationInEdge);
    KelMathPoint start{9, 9, 9}, end{9, 9, 9}, plainStart{9, 9, 9}, plainEnd{9, 9, 9};
    chain.pcurve->GetConsistentStartPoint(start);
    chain.pcurve->GetConsistentEndPoint(end);
    chain.pcurve->GetStartPoint(plainStart);
    chain.pcurve->GetEndPoint(plainEnd);
    EXPECT_NEAR(Distance(start, c.consistentStart), 0, 1e-12) << c.orientationInEdge;
    EXPECT_NEAR(Distance(end, c.consistentEnd), 0, 1e-12) << c.orientationInEdge;
    EXPECT_NEAR(Distance(plainStart, {0, 0, 0}), 0, 1e-12) << c.orientationInEdge;
    EXPECT_NEAR(Distance(plainEnd, {1, 1, 0}), 0, 1e-12) << c.orientationInEdge;
  }
}

TEST(KelM2TuvPCurve, EndPointsWithoutAPCurveLeaveThePoint) {
  Chain chain;
  chain.mpcurve.given.Append(nullptr);
  chain.Convert();
  chain.pcurve->SetOrientationInMED(1);
  KelMathPoint point{9, 9, 9};
  chain.pcurve->GetConsistentStartPoint(point);
  chain.pcurve->GetConsistentEndPoint(point);
  chain.pcurve->GetStartPoint(point);
  chain.pcurve->GetEndPoint(point);
  EXPECT_NEAR(Distance(point, {9, 9, 9}), 0, 1e-12);
}

// Null entries count in the size but are not handed out.
TEST(KelM2TuvPCurve, TuvPCurvesSkipNullEntries) {
  Chain chain;
  chain.mpcurve.given.Append(chain.first);
  chain.mpcurve.given.Append(nullptr);
  chain.mpcurve.given.Append(chain.second);
  chain.Convert();
  KelListPtrKelPCurve pcurves;
  pcurves.Append(chain.second);
  KelRawCollint orientations;
  orientations.Append(5);
  EXPECT_EQ(chain.pcurve->GetTuvPCurves(pcurves, orientations), 3);
  ASSERT_EQ(pcurves.Size(), 2);
  EXPECT_EQ(pcurves[1], chain.first);
  EXPECT_EQ(pcurves[2], chain.second);
  ASSERT_EQ(orientations.Size(), 2);
  EXPECT_EQ(orientations[1], -1);
  EXPECT_EQ(orientations[2], -1);
}

// A failing M p-curve: its error reaches the caller, but what it gave before failing is kept
// and served from then on without asking again.
TEST(KelM2TuvPCurve, TheMPCurveErrorComesAfterItsPCurvesAreKept) {
  Chain chain;
  chain.mpcurve.given.Append(chain.first);
  chain.mpcurve.fail = true;
  KelListPtrKelPCurve pcurves;
  int orientation = 0;
  EXPECT_NE(ThrownKey([&] { chain.pcurve->MakeC2(pcurves, orientation); }), "");
  ASSERT_EQ(pcurves.Size(), 1);
  EXPECT_EQ(orientation, -1);
  EXPECT_TRUE(chain.first->IsExplicit());
  KelListPtrKelPCurve again;
  EXPECT_EQ(ThrownKey([&] { chain.pcurve->MakeC2(again, orientation); }), "");
  ASSERT_EQ(again.Size(), 1);
  EXPECT_EQ(again[1], chain.first);
}

// The p-curve belongs to the loop that was being migrated when it was first met, and hands
// its p-curves out only while that loop is migrated.
TEST(KelM2TuvPCurve, AvailableOnlyInTheLoopItWasFoundIn) {
  Chain chain;
  KelM2TuvEngine engine(chain.factory.factory, 1e-3, 1e-2);
  ScriptedPCurve mpcurve;
  mpcurve.given.Append(chain.first);
  KelTestBinder binder(&engine);
  auto* pcurve = binder.Bind<KelM2TuvPCurve>(mpcurve, 7);
  KelListPtrKelPCurve pcurves;
  int orientation = 0;
  pcurve->MakeC2(pcurves, orientation);
  // Loops are only compared by address here.
  int loopA = 0, loopB = 0;
  const auto* a = reinterpret_cast<const KelM2TuvLoop*>(&loopA);
  const auto* b = reinterpret_cast<const KelM2TuvLoop*>(&loopB);
  pcurve->SetCurrentLoop();  // no loop migrated yet: nothing to remember
  engine.SetCurrentMLoop(a);
  pcurve->SetCurrentLoop();
  engine.SetCurrentMLoop(b);
  pcurve->SetCurrentLoop();  // the first loop stays
  KelListPtrKelPCurve available;
  KelRawCollint orientations;
  pcurve->GetAvailableLPC_MPC(available, orientations);
  EXPECT_EQ(available.Size(), 0);
  engine.SetCurrentMLoop(a);
  pcurve->GetAvailableLPC_MPC(available, orientations);
  ASSERT_EQ(available.Size(), 1);
  EXPECT_EQ(available[1], chain.first);
  ASSERT_EQ(orientations.Size(), 1);
  EXPECT_EQ(orientations[1], -1);
}
