/*
 * Drives the repair of Z shapes in chains of p-curves on one plane: a chain that runs forward,
 * doubles back and goes forward again loses its back leg. The chain tests build their curves
 * through KelPlaneChain, run ZEQ and read back the return value, the status and the chain, which
 * the static form edits in place. The member form works on copies and changes the caller's chain
 * only when a repair succeeds. Whether a Z beyond repair raises an error depends on the owner
 * passed in and on its engine's on-spec flag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelPlaneChainFixture.h"

namespace {

// TolAngle is in radians, about 5.73 degrees, and bounds how far a junction may be from a full
// reversal: a turn of 175 degrees misses it by 5 and counts, one of 174 misses it by 6 and does
// not. A back leg within TolCurve, such as 1 to 0.995, is no turn-back.
constexpr double TolPoint = 0.001, TolCurve = 0.01, TolAngle = 0.1;

// Fixes the orientation at 1 and the tolerances, so that calls differ only in chain, mode and
// owner. By default there is no owner, hence nobody to report an unrepairable Z to.
int RunZEQ(KelPlaneChain& c, int& status, int mode, KelM2TuvPCurve* owner = nullptr) {
  return KelM2TuvZEdgeManager::ZEQ(0, c.factory, nullptr, owner, c.chain, 1, TolPoint, TolCurve, TolAngle, status,
                                   mode);
}

// The positions in the chain as it was built of the p-curves now in it (0 for a new one).
std::vector<int> Positions(const KelListPtrKelPCurve& now, const KelListPtrKelPCurve& built) {
  // The lookup goes by pointer, so a copy reads as 0 even where its geometry is the same. Dropping
  // the middle one of three p-curves gives {1, 3}.
  std::vector<int> positions;
  for (int i = 1; i <= now.Size(); ++i) positions.push_back(built.Locate(now[i]));
  return positions;
}

TEST(KelM2TuvZEdgeManager, DetectionAndRepairOfChains) {
  using Build = std::function<void(KelPlaneChain&)>;
  const struct {
    const char* name;
    Build build;
    // The status follows the turn-backs found and stops at the two that make a Z; count is what
    // ZEQ returns. With three turn-backs the status is still 2 and one leg goes, while the last
    // turn, from 2 back to 1.5, stays. A chain of two p-curves or a closed one gives 0 although it
    // doubles back.
    int mode, status, count;
    std::vector<int> kept;
  } cases[] = {
      {"two p-curves turning back", [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.2, 0); }, 2, 0, 0,
       {1, 2}},
      {"175 degrees", [](KelPlaneChain& c) { c.Line(-1, 0, 0, 0); c.Ray(0, 0, 175); c.Ray(c.End(2).x, c.End(2).y, 175); },
       0, 1, 0, {1, 2, 3}},
      {"174 degrees", [](KelPlaneChain& c) { c.Line(-1, 0, 0, 0); c.Ray(0, 0, 174); c.Ray(c.End(2).x, c.End(2).y, 174); },
       0, 0, 0, {1, 2, 3}},
      {"90 degrees", [](KelPlaneChain& c) { c.Line(-1, 0, 0, 0); c.Ray(0, 0, 90); c.Ray(0, 1, 90); }, 0, 0, 0,
       {1, 2, 3}},
      {"back leg not longer than the curve tolerance",
       [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.995, 0); c.Line(0.995, 0, 2, 0); }, 2, 0, 0,
       {1, 2, 3}},
      {"turn-back points coincide",
       [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.3, 0); c.Line(1, 0, 2, 0); }, 2, 2, 1, {1, 3}},
      {"closed chain",
       [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.3, 0); c.Line(1, 0, 2, 0); c.Line(2, 0, 0, 0); }, 2,
       0, 0, {1, 2, 3, 4}},
      {"three turn-backs",
       [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.3, 0); c.Line(1, 0, 2, 0); c.Line(2, 0, 1.5, 0); },
       2, 2, 1, {1, 3, 4}},
      {"lone junction turn-back outside mode 2",
       [](KelPlaneChain& c) { c.Line(0, 0, 1, 0); c.Line(1, 0, 0.5, 0); c.Bezier({0.5, 0}, {-0.5, 0}, {2, 0.005}); },
       0, 1, 0, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelPlaneChain chain;
    c.build(chain);
    // ZEQ takes p-curves out of the chain itself, so the list is copied first and the survivors
    // are looked up in the copy.
    const KelListPtrKelPCurve built = chain.chain;
    // Starts at a value that no case expects, so a status left unwritten shows up.
    int status = -1;
    EXPECT_EQ(RunZEQ(chain, status, c.mode), c.count);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Positions(chain.chain, built), c.kept);
  }
}

// Against the parameters the junctions are the start of a p-curve and the end of the next.
TEST(KelM2TuvZEdgeManager, ChainRunningAgainstItsParameters) {
  KelPlaneChain c;
  // Read against their parameters the lines run 0 to 1, 1 to 0.3 and 1 to 2, the same Z as the
  // table's case with coinciding turn-back points, so again the middle one goes.
  KelPCurve* first = c.Line(1, 0, 0, 0);
  c.Line(0.3, 0, 1, 0);
  KelPCurve* last = c.Line(2, 0, 1, 0);
  int status = -1;
  EXPECT_EQ(KelM2TuvZEdgeManager::ZEQ(0, c.factory, nullptr, nullptr, c.chain, -1, TolPoint, TolCurve, TolAngle,
                                      status, 2),
            1);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(c.chain.Size(), 2);
  EXPECT_EQ(c.chain[1], first);
  EXPECT_EQ(c.chain[2], last);
}

TEST(KelM2TuvZEdgeManager, ZWhoseTurnBackPointsLieApartIsReconnected) {
  KelPlaneChain c;
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 0.4, 0);
  // The turns lie at x = 1 and x = 0.4, so without the back leg this line would still overlap the
  // first by 0.6. The repair moves its start to x = 1 and keeps the object, which is why both the
  // pointer and the start point are checked.
  KelPCurve* last = c.Line(0.4, 0, 2, 0);
  int status = -1;
  EXPECT_EQ(RunZEQ(c, status, 2), 1);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(c.chain.Size(), 2);
  EXPECT_EQ(c.chain[2], last);
  EXPECT_LT(c.Start(2).DistanceTo(KelMathPoint(1, 0, 0)), 1e-9);
}

// In mode 2 the second turn-back is sought where a p-curve's own tangent reverses: the
// hairpin is split there and the Z repaired across it.
TEST(KelM2TuvZEdgeManager, Mode2SplitsAHairpinAtItsReversal) {
  KelPlaneChain c;
  KelPCurve* first = c.Line(0, 0, 1, 0);
  c.Line(1, 0, 0.5, 0);
  // Along x this curve goes from 0.5 back to about 0.21, at parameter 2/7, and then on to 2, so
  // the reversal lies inside the p-curve and not at a junction. Mode 0 finds just one turn-back in
  // the same chain. At x = 1 the forward part is about 0.003 off the axis, within TolCurve, so it
  // can still be joined to the first line.
  KelPCurve* hairpin = c.Bezier({0.5, 0}, {-0.5, 0}, {2, 0.005});
  const int before = c.factory->GetObjectCount();
  int status = -1;
  EXPECT_GE(RunZEQ(c, status, 2), 2);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(c.chain.Size(), 2);
  EXPECT_EQ(c.chain[1], first);
  // The forward part of the hairpin is a new p-curve that starts just after the reversal.
  EXPECT_NE(c.chain[2], hairpin);
  EXPECT_EQ(c.factory->GetObjectCount(), before + 1);
  EXPECT_NEAR(c.End(2).x, 2.0, 1e-9);
  EXPECT_LT(c.End(1).DistanceTo(c.Start(2)), TolCurve);
}

// The reversal lies in a p-curve before the junction turn-back: the whole back leg goes,
// the copy of the hairpin's back part and the p-curve after it alike.
TEST(KelM2TuvZEdgeManager, ReversalBeforeTheJunctionTurnBackLosesTheWholeBackLeg) {
  KelPlaneChain c;
  // The height keeps the legs close enough to rejoin. The hairpin reverses at x of about 1.64 with
  // y near 0.001, where the last line has y near 0.007; the difference of 0.006 is below TolCurve.
  const double h = 0.004;
  KelPCurve* hairpin = c.Bezier({0, 0}, {3, 0}, {0.5, h});
  KelPCurve* back = c.Line(0.5, h, 0.3, h);
  KelPCurve* forward = c.Line(0.3, h, 2, 2 * h);
  int status = -1;
  EXPECT_GT(RunZEQ(c, status, 2), 0);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(c.chain.Size(), 2);
  // A split leaves the original object with the part before the reversal and makes a new p-curve
  // for the part after it. Here the part before is the forward one, so the hairpin itself
  // survives; in the previous test it was the back part and went.
  EXPECT_EQ(c.chain[1], hairpin);
  EXPECT_EQ(c.chain[2], forward);
  EXPECT_EQ(c.chain.Locate(back), 0);
  EXPECT_LT(c.End(1).DistanceTo(c.Start(2)), TolCurve);
}

TEST(KelM2TuvZEdgeManager, WithoutFactoryNothingHappens) {
  KelPlaneChain c;
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 0.3, 0);
  // With a factory this chain loses its second line; without one all three must remain.
  c.Line(1, 0, 2, 0);
  int status = -1;
  EXPECT_EQ(KelM2TuvZEdgeManager::ZEQ(0, nullptr, nullptr, nullptr, c.chain, 1, TolPoint, TolCurve, TolAngle, status, 2),
            0);
  EXPECT_EQ(c.chain.Size(), 3);
}

// The Z (1,0) -> (0.4,0) then (0.4,0.5) -> (2,0.5) is 0.5 away from any reconnection.
void BuildUnrepairable(KelPlaneChain& c) {
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 0.4, 0);
  c.Line(0.4, 0.5, 2, 0.5);
}

// The order of the members matters: the engine is built on the chain's factory and the M p-curve
// on the engine, and they are destroyed in reverse.
struct OwnedMPCurve {
  KelPlaneChain c;
  KelM2TuvEngine engine{c.factory, 1e-3, 1e-2};
  KelM2TuvPCurve mpcurve{&engine, static_cast<KelMMMPCurve*>(nullptr), 7};
};

TEST(KelM2TuvZEdgeManager, UnrepairableZIsAnInputErrorWithItsDiagnosis) {
  OwnedMPCurve o;
  BuildUnrepairable(o.c);
  int status = -1;
  KelError* error = GevTkCompatCtx([&] { RunZEQ(o.c, status, 2, &o.mpcurve); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ZEdgeERR_405");
  EXPECT_TRUE(error->IsAKindOf("KelXlatorInputError"));
  ASSERT_EQ(error->GetNLSDiagnosticParamCount(), 1);
  // The two points are the end of the first line and the start of the last, the ends that would
  // have to meet: the square root of 0.6 squared plus 0.5 squared is 0.781025.
  EXPECT_STREQ(error->GetNLSDiagnosticParam(0), "(1,0,0) (0.4,0.5,0) Distance =0.781025");
  auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_STREQ(diagnosis->GetMsgId(), "ZEdgeERR_400");
  EXPECT_EQ(diagnosis->GetLocationBodies1().Size(), 2);
  EXPECT_EQ(diagnosis->GetLocationBodies2().Size(), 1);
  // Flushed last, because the parameters and the diagnosis are read through the error.
  error->Flush();
}

// In the on-spec mode, or without an owner to report for, the chain comes back as it was.
TEST(KelM2TuvZEdgeManager, UnrepairableZIsKeptOnSpecOrWithoutOwner) {
  for (bool onSpec : {true, false}) {
    OwnedMPCurve o;
    o.engine.SetOnSpecMPC(1);
    BuildUnrepairable(o.c);
    const KelListPtrKelPCurve built = o.c.chain;
    int status = -1;
    EXPECT_EQ(RunZEQ(o.c, status, 2, onSpec ? &o.mpcurve : nullptr), 0);
    // A status of 2 with a return value of 0 means that the Z was found but not repaired.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(Positions(o.c.chain, built), (std::vector<int>{1, 2, 3}));
  }
}

TEST(KelM2TuvZEdgeManager, MemberFormLeavesTheCallersChainAndNoCopyAfterAnError) {
  OwnedMPCurve o;
  BuildUnrepairable(o.c);
  const KelListPtrKelPCurve built = o.c.chain;
  const int objects = o.c.factory->GetObjectCount();
  KelM2TuvZEdgeManager manager(&o.engine, &o.mpcurve, nullptr);
  int status = 2;
  KelError* error = GevTkCompatCtx([&] { manager.ZEQ(o.c.chain, 1, TolPoint, TolCurve, TolAngle, status, 2); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ZEdgeERR_405");
  error->Flush();
  EXPECT_EQ(Positions(o.c.chain, built), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(manager.GetZoper(), nullptr);
  // The error's diagnosis made its bodies and points; the copies of the chain are gone.
  int pcurves = 0;
  // Counting by type tells leftover copies from the objects of the diagnosis, which the total
  // cannot: three lines were built, so a fourth p-curve would be a copy. The factory's indexes
  // start at 0, those of the lists at 1.
  for (int i = 0; i < o.c.factory->GetObjectCount(); ++i)
    if (o.c.factory->GetObject(i)->IsATypeOf(KelPCurveTypeCode)) ++pcurves;
  EXPECT_EQ(pcurves, 3);
  EXPECT_GE(o.c.factory->GetObjectCount(), objects);
}

TEST(KelM2TuvZEdgeManager, MemberFormPutsRepairedCopiesInPlaceOrKeepsTheChain) {
  for (bool z : {true, false}) {
    OwnedMPCurve o;
    o.c.Line(0, 0, 1, 0);
    // The first pass runs 0 to 1, 1 to 0.3 and 1 to 2, a Z; the second runs straight on through
    // 1.5 and has nothing to repair.
    o.c.Line(1, 0, z ? 0.3 : 1.5, 0);
    o.c.Line(z ? 1 : 1.5, 0, 2, 0);
    const KelListPtrKelPCurve built = o.c.chain;
    const int objects = o.c.factory->GetObjectCount();
    KelM2TuvZEdgeManager manager(&o.engine, &o.mpcurve, nullptr);
    int status = 2;
    EXPECT_EQ(manager.ZEQ(o.c.chain, 1, TolPoint, TolCurve, TolAngle, status, 2), z ? 1 : 0);
    if (z) {
      // Both survivors are copies, so neither is found in the chain as built; the originals stay
      // in the factory.
      EXPECT_EQ(Positions(o.c.chain, built), (std::vector<int>{0, 0}));
      EXPECT_EQ(o.c.factory->GetObjectCount(), objects + 3);  // the back leg's copy stays unused
    } else {
      EXPECT_EQ(Positions(o.c.chain, built), (std::vector<int>{1, 2, 3}));
      // With nothing repaired no copy may remain in the factory.
      EXPECT_EQ(o.c.factory->GetObjectCount(), objects);
    }
  }
}

TEST(KelM2TuvZEdgeManager, CopiesLieOnTheSameSurfaceWithTheSameLimits) {
  KelPlaneChain c;
  KelPCurve* arc = c.Bezier({0, 0}, {1, 1}, {2, 0});
  // Limits narrower than the full curve show that the copy takes over the trimming as well as the
  // shape; the point compared at 0.5 lies inside them.
  arc->SetLimits(KelCrvLimits(0.25, 0.75));
  KelPCurve* copy = nullptr;
  EXPECT_EQ(KelM2TuvZEdgeManager::ClonePCurve(c.factory, arc, copy), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, arc);
  EXPECT_EQ(copy->GetSurface(), arc->GetSurface());
  EXPECT_DOUBLE_EQ(copy->GetLimits().GetLow(), 0.25);
  EXPECT_LT(copy->EvalPoint(KelCrvParam(0.5)).DistanceTo(arc->EvalPoint(KelCrvParam(0.5))), 1e-12);
  // The variable still holds the earlier copy, so the null found afterwards shows that a failed
  // call clears its result.
  EXPECT_EQ(KelM2TuvZEdgeManager::ClonePCurve(nullptr, arc, copy), -3);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(KelM2TuvZEdgeManager::ClonePCurve(c.factory, nullptr, copy), -3);
  KelListPtrKelPCurve input, output;
  input.Append(arc);
  input.Append(nullptr);
  // The null entry stops the copying with the error code, but the copy made before it stays in the
  // output, so a failing call can return a partly filled list.
  EXPECT_EQ(KelM2TuvZEdgeManager::ClonePCurveList(c.factory, input, output), -3);
  EXPECT_EQ(output.Size(), 1);
}

TEST(KelM2TuvZEdgeManager, ObjectTraceAndLevel) {
  // With null pointers throughout, the type, the level and the trace data must be answered without
  // an engine or an owner.
  KelM2TuvZEdgeManager manager(nullptr, nullptr, nullptr);
  EXPECT_EQ(manager.GetM2TuvObjectTp(), KelM2TuvTypeZEM);
  EXPECT_EQ(manager.CurrentLevel(), KelM2TuvObject::NoLevel);
  KelUnicodeString text;
  manager.TraceData(text);
  EXPECT_EQ(text.Str(), "");
}

// The levels are decoded once; starting them again shows each text's reading.
TEST(KelM2TuvZEdgeManager, ZLevelsOfTheSwitchText) {
  // A letter without digits or with a number too large to hold gives level 0 and does not spoil
  // the other: "t99999999999.c2" still yields curvature 2. The result is true when at least one
  // level is above 0, so "t0.c0" gives false.
  const struct { const char* text; int tangent, curvature; bool any; } cases[] = {
      {nullptr, 0, 0, false}, {"t3.c2", 3, 2, true}, {"c1", 0, 1, true},     {"t", 0, 0, false},
      {"x", 0, 0, false},     {"t0.c0", 0, 0, false}, {"t99999999999.c2", 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    // The levels are static and outlive a case; -1 marks them as not yet decoded, and without this
    // reset the later texts would be ignored.
    KelM2TuvZEdgeManager::SetZTangentLevel(-1);
    KelM2TuvZEdgeManager::SetZCurvatureLevel(-1);
    EXPECT_EQ(KelM2TuvZEdgeManager::DecodeZConfSwitch(c.text), c.any);
    EXPECT_EQ(KelM2TuvZEdgeManager::GetZTangentLevel(), c.tangent);
    EXPECT_EQ(KelM2TuvZEdgeManager::GetZCurvatureLevel(), c.curvature);
    // Decoded: another text changes nothing.
    EXPECT_EQ(KelM2TuvZEdgeManager::DecodeZConfSwitch("t5"), c.any);
  }
}

TEST(KelM2TuvZEdgeManager, WithoutZSwitchTheMemberFormMakesNoZOperator) {
  OwnedMPCurve o;
  o.c.Line(0, 0, 1, 0);
  o.c.Line(1, 0, 0.3, 0);
  o.c.Line(1, 0, 2, 0);
  KelM2TuvZEdgeManager manager(&o.engine, &o.mpcurve, nullptr);
  int status = 2;
  // The chain is a repairable Z, so the missing operator is not due to a lack of work.
  manager.ZEQ(o.c.chain, 1, TolPoint, TolCurve, TolAngle, status, 2);
  EXPECT_EQ(manager.GetZoper(), nullptr);
  EXPECT_EQ(KelM2TuvZEdgeManager::GetZTangentLevel(), 0);
  EXPECT_EQ(KelM2TuvZEdgeManager::GetZCurvatureLevel(), 0);
}

// Without an owner nobody is told; with "MMM_CHECK_GEOMETRY" the Z is saved under the debug
// directory for investigation.
TEST(KelM2TuvZEdgeManager, UnrepairableZIsSavedUnderTheDebugDirectory) {
  namespace fs = std::filesystem;
  // A directory named after the test, emptied beforehand, lets the whole list of files be compared
  // without leftovers from another run.
  const fs::path dir = fs::current_path() / "zedge" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  KelPlaneChain c;
  BuildUnrepairable(c);
  int status = -1;
  EXPECT_EQ(RunZEQ(c, status, 2), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"M2Tuv_ZInputPCurveError_.brep", "M2Tuv_ZInputPCurveError_.txt"}));
  std::ifstream text(dir / "M2Tuv_ZInputPCurveError_.txt");
  std::stringstream read;
  read << text.rdbuf();
  // The size is the same distance between the two ends that the error reports when there is an
  // owner.
  EXPECT_EQ(read.str(), "ZinputPCurveError size:\t0.781025");
  fs::remove_all(dir);
}

TEST(KelM2TuvZEdgeManager, EdgeCasesOfTheHelpers) {
  // A lone p-curve shorter than a factory resolution above the point tolerance goes.
  KelGeoFactory* coarse = new KelGeoFactory(0.01);
  KelSurface* plane = coarse->CreatePlane(KelMathPoint(0, 0, 0), KelMathVector(1, 0, 0), KelMathVector(0, 1, 0));
  KelListPtrKelPCurve lone;
  // At 0.005 the line is longer than TolPoint alone but shorter than 0.001 + 0.01 = 0.011, so it
  // is the coarse resolution that makes it go.
  lone.Append(coarse->CreatePLine(plane, KelSurParam(0, 0), KelSurParam(0.005, 0)));
  int status = -1;
  EXPECT_EQ(KelM2TuvZEdgeManager::ZEQ(0, coarse, nullptr, nullptr, lone, 1, TolPoint, TolCurve, TolAngle, status, 2),
            1);
  EXPECT_EQ(lone.Size(), 0);
  coarse->Release();

  // Nothing to split: no candidate, no change.
  KelPlaneChain c;
  KelListPtrKelPCurve empty;
  int staZ = 1, endZ = 0;
  KelMathPoint staZPoint(1, 2, 3), endZPoint;
  EXPECT_EQ(KelM2TuvZEdgeManager::CheckMaxCurvature(0, c.factory, nullptr, nullptr, staZ, staZPoint, empty, 1,
                                                    TolPoint, TolCurve, TolAngle, endZ, endZPoint),
            0);
  EXPECT_EQ(staZ, 1);
  EXPECT_EQ(endZ, 0);

  // Free ends within the point tolerance close the chain; against the parameters the free
  // ends are the end of the first p-curve (1,0) and the start of the last (1,1).
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 1, 1);
  c.Line(1, 1, 0, 0.0005);
  // The free ends (0,0) and (0,0.0005) are 0.0005 apart: closed for a tolerance of 0.001, open for
  // the 0.0001 tried last.
  EXPECT_TRUE(KelM2TuvZEdgeManager::CheckClosedChain(nullptr, c.chain, 1, TolPoint, 1, 3, 0, 0));
  EXPECT_FALSE(KelM2TuvZEdgeManager::CheckClosedChain(nullptr, c.chain, -1, TolPoint, 1, 3, 0, 0));
  EXPECT_FALSE(KelM2TuvZEdgeManager::CheckClosedChain(nullptr, c.chain, 1, 0.0001, 1, 3, 0, 0));
}

TEST(KelM2TuvZEdgeManager, TracedChains) {
  KelM2TuvTraceCapture capture;
  // Tracing has to be on before the manager is made, since its constructor's own trace is checked
  // too.
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  KelPlaneChain c;
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 2, 0);
  KelM2TuvZEdgeManager manager(nullptr, nullptr, nullptr);
  EXPECT_NE(capture.out.find("ZEM"), std::string::npos);
  EXPECT_NE(capture.out.find("::create on \n"), std::string::npos);
  for (int mode : {0, 1, 2, 3}) {
    // Emptied for each mode, so that a tag printed by an earlier one cannot satisfy the check.
    capture.Clear();
    KelM2TuvZEdgeManager::TraceZEdgeList(mode, &manager, c.chain, "::Label");
    const char* tags[] = {"::Label [2]", "::Label INP [2]", "::Label OUT [2]", nullptr};
    if (!tags[mode]) {
      EXPECT_EQ(capture.out, "") << mode;
      continue;
    }
    EXPECT_NE(capture.out.find(tags[mode]), std::string::npos) << mode << capture.out;
    EXPECT_NE(capture.out.find(" : dist #"), std::string::npos) << mode;
  }
  capture.Clear();
  // Tracing is still active here; without an object to name the trace, nothing is printed.
  KelM2TuvZEdgeManager::TraceZEdgeList(0, nullptr, c.chain, "::Label");
  EXPECT_EQ(capture.out, "");
}

}  // namespace
