/*
 * Runs the z-operator on small planar p-curve chains with known turn-backs and checks counts,
 * results and traces. Most tests build a bench from a level text such as "t2" or "c3", add lines
 * or a hairpin to its chain, then make an operator on the bench's owner and call ProcessFctLzLarg
 * for the Tangent or Curvature pass. That call returns a count, and the pairs, roots and result
 * lists are read from the operator afterwards. The later tests check the pieces below the passes:
 * tree nodes, ids, status texts, fusion of two pieces and confusion records. Switches are globals,
 * so each test sets them before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSBVEConfusion.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvZBench.h"
#include "KelM2Tuvzoper.h"

namespace {

constexpr double TolPoint = KelM2TuvZBench::TolPoint, TolCurve = KelM2TuvZBench::TolCurve,
                 TolAngle = KelM2TuvZBench::TolAngle;

// The Z (0,0) -> (1,0) -> (0.3,0) -> (2,0): two junction turn-backs.
void BuildZ(KelPlaneChain& c) {
  // The legs are 1, 0.7 and 1.7 long and the middle one runs backwards, so the stretch from x =
  // 0.3 to x = 1 is covered three times.
  c.Line(0, 0, 1, 0);
  c.Line(1, 0, 0.3, 0);
  c.Line(0.3, 0, 2, 0);
}

// A degree-2 p-curve whose tangent reverses sharply at its parameter 0.5, at (5, 0.005).
KelPCurve* Hairpin(KelPlaneChain& c) { return c.Bezier({0, 0}, {10, 0}, {0, 0.02}); }

// The limits are copied by value. A copy of the list would share the p-curves, and a change made
// to one in place would then show on both sides and go unnoticed.
std::vector<KelCrvLimits> LimitsOf(const KelListPtrKelPCurve& chain) {
  std::vector<KelCrvLimits> limits;
  // Kel lists count from 1, so the loop includes Size().
  for (int i = 1; i <= chain.Size(); ++i) limits.push_back(chain[i]->GetLimits());
  return limits;
}

void ExpectSameLimits(const std::vector<KelCrvLimits>& a, const std::vector<KelCrvLimits>& b) {
  // A fatal failure leaves only this helper, not the calling test. It is needed here because the
  // loop indexes b by the size of a.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_DOUBLE_EQ(a[i].GetLow(), b[i].GetLow()) << i;
    EXPECT_DOUBLE_EQ(a[i].GetHigh(), b[i].GetHigh()) << i;
  }
}

TEST(KelM2Tuvzoper, UnsetLevelsMakeNoPass) {
  KelM2TuvZBench bench(nullptr);
  EXPECT_FALSE(KelM2TuvZEdgeManager::DecodeZConfSwitch(nullptr));
  BuildZ(bench.c);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  // With no level set, both passes return 0 and leave neither pairs nor roots behind, even though
  // this chain has two turn-backs.
  for (auto pass : {KelM2Tuvzoper::Tangent, KelM2Tuvzoper::Curvature})
    EXPECT_EQ(op.ProcessFctLzLarg(&bench.c.chain, 1, pass), 0);
  EXPECT_TRUE(op.GetPairs().empty());
  EXPECT_TRUE(op.GetRoots().empty());
}

// Level 1 counts the junction turn-backs, with no angle tolerance, and builds no result.
TEST(KelM2Tuvzoper, Level1CountsTurnBacksOnly) {
  KelM2TuvZBench bench("t1");
  // The first line arrives at the origin along +x and the ray leaves it at the given angle. The
  // cosine is about -0.017 at 91 degrees and +0.017 at 89, so one degree either side of square
  // decides between 1 and 0.
  const struct { double degrees; int count; } cases[] = {{180, 1}, {91, 1}, {89, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    KelPlaneChain chain;
    chain.Line(-1, 0, 0, 0);
    chain.Ray(0, 0, c.degrees);
    // Each case has its own chain, so it also needs an engine and an owner working on that chain's
    // factory.
    KelM2TuvEngine engine(chain.factory, 1e-3, 1e-2);
    KelM2TuvZEdgeManager owner(&engine, nullptr, nullptr);
    KelM2Tuvzoper op(&owner, TolPoint, TolCurve, TolAngle);
    EXPECT_EQ(op.ProcessFctLzLarg(&chain.chain, 1, KelM2Tuvzoper::Tangent), c.count);
  }
  BuildZ(bench.c);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  KelListPtrKelPCurve output;
  // LzcceLarg returns a status and leaves the number of turn-backs in shot._count, whereas
  // ProcessFctLzLarg returns the number itself.
  ZShot shot{&bench.c.chain, &output, 1, 1, 0, " shoot1", "", 0};
  EXPECT_EQ(op.LzcceLarg(shot), ZoperOK);
  EXPECT_EQ(shot._count, 2);
  EXPECT_EQ(output.Size(), 0);
  // One pair per junction, the last slot empty.
  ASSERT_EQ(op.GetPairs().size(), 3u);
  // Three p-curves have two junctions, at x = 1 and x = 0.3. Slots 0 and 1 hold their pairs, and
  // the slot of the last p-curve, which has no successor, is null.
  EXPECT_EQ(op.GetPairs()[2], nullptr);
  EXPECT_EQ(op.GetPairs()[0]->_cut->_turnBack, 1);
}

// Level 2 fuses each pair across its turn-back on copies: the chain and the limits of its
// p-curves stay as they were.
TEST(KelM2Tuvzoper, Level2FillsTheResultWithoutTouchingTheChain) {
  KelM2TuvZBench bench("t2");
  BuildZ(bench.c);
  // This list shares the p-curves with the chain and shows whether an entry was swapped. The
  // limits saved next show whether a p-curve was altered in place.
  const KelListPtrKelPCurve built = bench.c.chain;
  const auto limits = LimitsOf(built);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  EXPECT_EQ(op.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Tangent), 2);
  EXPECT_EQ(bench.c.chain.Size(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(bench.c.chain[i], built[i]);
  ExpectSameLimits(LimitsOf(bench.c.chain), limits);
  KelListPtrKelPCurve result;
  op.GetLzcceResult(result);
  ASSERT_EQ(result.Size(), 2);
  // The first trimmed to the part before the back leg, the last from the turn-back on.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(built.Locate(result[i]), 0);
  // The first result ends at x = 0.3 and the second starts at x = 1, so neighbouring results need
  // not meet. They cannot be used as a chain.
  EXPECT_LT(result[1]->EvalPoint(result[1]->GetEndParam()).DistanceTo(KelMathPoint(0.3, 0, 0)), 1e-6);
  EXPECT_LT(result[2]->EvalPoint(result[2]->GetStartParam()).DistanceTo(KelMathPoint(1, 0, 0)), 1e-6);

  // Without turn-back every inner p-curve comes twice.
  KelPlaneChain straight;
  // Three p-curves make two pairs, and a pair without turn-back gives both of its p-curves: 1, 2,
  // then 2, 3, which is four entries with the second p-curve in slots 2 and 3.
  straight.Line(0, 0, 1, 0);
  straight.Line(1, 0, 2, 0);
  straight.Line(2, 0, 3, 0);
  KelM2TuvEngine engine(straight.factory, 1e-3, 1e-2);
  KelM2TuvZEdgeManager owner(&engine, nullptr, nullptr);
  KelM2Tuvzoper plain(&owner, TolPoint, TolCurve, TolAngle);
  EXPECT_EQ(plain.ProcessFctLzLarg(&straight.chain, 1, KelM2Tuvzoper::Tangent), 0);
  // The list still holds the two entries of the Z. Finding the straight chain's p-curve in slot 2
  // shows that the call replaces the content instead of adding to it.
  plain.GetLzcceResult(result);
  EXPECT_EQ(result.Size(), 4);
  EXPECT_EQ(result[2], straight.chain[2]);
  EXPECT_EQ(result[3], straight.chain[2]);
}

// The tangent pass's result is no chain: level 3 keeps the chain, with or without turn-back.
TEST(KelM2Tuvzoper, TangentLevel3LeavesTheChain) {
  KelM2TuvZBench bench("t3");
  BuildZ(bench.c);
  const KelListPtrKelPCurve built = bench.c.chain;
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  EXPECT_EQ(op.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Tangent), 2);
  ASSERT_EQ(bench.c.chain.Size(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(bench.c.chain[i], built[i]);
  // Line also appends to the bench's own chain, as BuildZ relies on, so the straight pair is
  // gathered in a list of its own.
  KelListPtrKelPCurve straight;
  straight.Append(built[1]);
  straight.Append(bench.c.Line(1, 0, 2, 0));
  EXPECT_EQ(op.ProcessFctLzLarg(&straight, 1, KelM2Tuvzoper::Tangent), 0);
  EXPECT_EQ(straight.Size(), 2);
}

TEST(KelM2Tuvzoper, TangentPassOnlyWithItsSwitchAt1) {
  KelM2TuvZBench bench("t2");
  // The level text is the one that finds two turn-backs in the same Z above. This switch alone
  // makes the pass return 0 and store no pairs.
  KelM2TuvVars::KelM2Tuvztf = 0;
  BuildZ(bench.c);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  EXPECT_EQ(op.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Tangent), 0);
  EXPECT_TRUE(op.GetPairs().empty());
}

// At level 2 the hairpin is cut at its maximum curvature into two children, which turn back
// no more; the depth switch bounds the splitting.
TEST(KelM2Tuvzoper, CurvatureSplitsAHairpinAtItsMaximumCurvature) {
  KelM2TuvZBench bench("c2");
  KelPCurve* hairpin = Hairpin(bench.c);
  const auto limits = LimitsOf(bench.c.chain);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  EXPECT_EQ(op.GetMaxSplitDepth(), 3);
  EXPECT_GE(op.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Curvature), 1);
  // The curvature pass makes one root per p-curve of the chain, here a single one.
  ASSERT_EQ(op.GetRoots().size(), 1u);
  const ZTreeNode* root = op.GetRoots()[0];
  EXPECT_EQ(root->_state, ZStateSPLT);
  ASSERT_NE(root->_child1, nullptr);
  ASSERT_NE(root->_child2, nullptr);
  // The child works on another p-curve than the hairpin, which is why its narrower limits leave
  // the chain's limits unchanged.
  EXPECT_NE(root->_child1->_pieceA._pcurve, hairpin);
  // The derivative of the hairpin is (20, 0) at its start but only (0, 0.02) at 0.5, where the x
  // parts +10 and -10 cancel. The curve almost stops and turns there. The cut is searched
  // numerically, hence the wide tolerance.
  EXPECT_NEAR(root->_cut->_param1.GetParam(), 0.5, 1e-3);
  // The children share the cut exactly: the first ends where the second starts, with no gap or
  // overlap. This is compared far more tightly than the position of the cut itself.
  EXPECT_NEAR(root->_child1->_pieceA._limits.GetHigh(), root->_cut->_param1.GetParam(), 1e-12);
  EXPECT_NEAR(root->_child2->_pieceA._limits.GetLow(), root->_cut->_param1.GetParam(), 1e-12);
  EXPECT_EQ(bench.c.chain[1], hairpin);
  ExpectSameLimits(LimitsOf(bench.c.chain), limits);
  KelListPtrKelPCurve result;
  op.GetLzcvtResult(result);
  EXPECT_EQ(result.Size(), 1);

  // "0" and "8" are taken as they are. "99", "x" and "-1" all give the default of 3: a number out
  // of range is not moved to the nearest bound.
  const struct { const char* depth; int expected; } depths[] = {{"0", 0}, {"8", 8}, {"99", 3}, {"x", 3}, {"-1", 3}};
  for (const auto& d : depths) {
    KelM2TuvVars::KelM2Tuvzncvt = d.depth;
    // A new operator is made after each change of the depth text, so that it starts with that
    // text.
    KelM2Tuvzoper bounded(&bench.owner, TolPoint, TolCurve, TolAngle);
    EXPECT_EQ(bounded.GetMaxSplitDepth(), d.expected) << d.depth;
    if (d.expected != 0) continue;
    EXPECT_EQ(bounded.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Curvature), 0);
    // At depth 0 the turn-back is still found and recorded in _cut, but the root stays whole and
    // the pass returns 0.
    EXPECT_EQ(bounded.GetRoots()[0]->_state, ZStateKEEP);
    EXPECT_EQ(bounded.GetRoots()[0]->_cut->_turnBack, 1);
  }
}

TEST(KelM2Tuvzoper, CurvatureLevel3PutsEachRootsResultInPlace) {
  KelM2TuvZBench bench("c3");
  Hairpin(bench.c);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  EXPECT_GE(op.ProcessFctLzLarg(&bench.c.chain, 1, KelM2Tuvzoper::Curvature), 1);
  ASSERT_EQ(bench.c.chain.Size(), 1);
  KelListPtrKelPCurve result;
  op.GetLzcvtResult(result);
  ASSERT_EQ(result.Size(), 1);
  // The chain receives the very p-curve that the result list gives, not another copy of it.
  EXPECT_EQ(bench.c.chain[1], result[1]);
}

// The manager's pre-pass makes its z-operator, which reports the face to isolate; the repair
// that follows still works on copies.
TEST(KelM2Tuvzoper, ManagerPrePassUnderTheSwitch) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  KelM2TuvZBench bench("t1");
  BuildZ(bench.c);
  // The cast gives the null a pointer type, so that the constructor taking a KelMMMPCurve is the
  // one selected.
  KelM2TuvPCurve mpcurve(bench.engine, static_cast<KelMMMPCurve*>(nullptr), 5);
  KelM2TuvZEdgeManager manager(bench.engine, &mpcurve, nullptr);
  int status = 2;
  // Drops whatever was traced during the set-up, so the search below sees only the output of ZEQ.
  capture.Clear();
  EXPECT_EQ(manager.ZEQ(bench.c.chain, 1, TolPoint, TolCurve, TolAngle, status, 2), 1);
  ASSERT_NE(manager.GetZoper(), nullptr);
  EXPECT_EQ(manager.GetZoper()->GetOwner(), &manager);
  EXPECT_NE(capture.out.find("\nzconf face k0 a isoler\n\n"), std::string::npos);
  // At level 1 the z-operator builds no result, so the drop from three p-curves to two is the work
  // of the repair after it.
  EXPECT_EQ(bench.c.chain.Size(), 2);
}

TEST(KelM2Tuvzoper, TreeNodesAndPieces) {
  KelM2TuvZBench bench("c2");
  KelPCurve* line = bench.c.Line(0, 0, 1, 0);
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  // The tiny range is half of TolPoint long. That is below the point tolerance, so its node starts
  // as SKIP with an unusable piece.
  const KelCrvLimits whole = line->GetLimits(), tiny(0.5, 0.5 + TolPoint / 2);
  ZTreeNode* root = ZTreeNode::MakeTreeNode(&op, line, 1, whole, whole, nullptr);
  ZTreeNode* child = ZTreeNode::MakeTreeNode(&op, line, 1, tiny, tiny, root);
  // Giving the parent to MakeTreeNode sets the child's level and the root's deepest level, but the
  // link is made by hand here. Only the root is deleted at the end.
  root->_child1 = child;
  EXPECT_EQ(root->_state, ZStateKEEP);
  EXPECT_EQ(child->_state, ZStateSKIP);
  EXPECT_FALSE(child->_pieceA.IsUsable());
  EXPECT_EQ(child->_level, 1);
  EXPECT_EQ(root->_deepest, 1);
  EXPECT_EQ(op.GetDeepestLevel(), 1);
  EXPECT_EQ(child->Run(), ZoperOK);
  EXPECT_EQ(ZTreeNode::MakeTreeNode(&op, nullptr, 1, whole, whole, nullptr), nullptr);
  // A straight root has no turn-back: it gives its p-curve back with its own limits.
  EXPECT_EQ(root->Run(), ZoperOK);
  EXPECT_EQ(root->_cut->_turnBack, 0);
  KelListPtrKelPCurve result;
  root->GetResult(result);
  ASSERT_EQ(result.Size(), 1);
  EXPECT_EQ(result[1], line);
  // A skipped node adds nothing, and it also leaves in place what the list already holds, unlike
  // GetLzcceResult.
  child->GetResult(result);
  EXPECT_EQ(result.Size(), 1);
  delete root;
}

TEST(KelM2Tuvzoper, IdsAreSharedUntilAnEngineStarts) {
  KelM2TuvZBench bench("t1");
  KelPCurve* line = bench.c.Line(0, 0, 1, 0);
  KelM2Tuvzoper first(&bench.owner, TolPoint, TolCurve, TolAngle);
  ZTreeNode* a = ZTreeNode::MakeTreeNode(&first, line, 1, line->GetLimits(), line->GetLimits(), nullptr);
  KelM2Tuvzoper second(&bench.owner, TolPoint, TolCurve, TolAngle);
  ZTreeNode* b = ZTreeNode::MakeTreeNode(&second, line, 1, line->GetLimits(), line->GetLimits(), nullptr);
  // The second operator goes on from the first one's ids. Only the engine made further down sets
  // the counter back to 0.
  EXPECT_GT(b->_id, a->_id);
  EXPECT_GT(KelM2Tuvzoper::GetIdCounter(), 0);
  KelUnicodeString id;
  KelM2Tuvzoper::AddStrId(id, 3);
  // The padding follows the counter, not the number printed: 3 becomes "id03" once the counter has
  // reached 10 and "id3" before that. The expected text is therefore chosen from the counter's
  // present value.
  EXPECT_EQ(id.Str(), std::string(KelM2Tuvzoper::GetIdCounter() >= 10 ? "id03" : "id3"));
  KelM2TuvEngine engine;
  EXPECT_EQ(KelM2Tuvzoper::GetIdCounter(), 0);
  delete a;
  delete b;
}

TEST(KelM2Tuvzoper, StatusTexts) {
  const struct { int status; const char* text; } cases[] = {
      {0, "OK"}, {1, "KO"}, {-2, "UNDF"}, {-4, "TNGT"}, {-5, "OPER"}, {7, "????"}};
  for (const auto& c : cases) {
    KelUnicodeString text;
    AddStrZoperStatus(text, c.status);
    EXPECT_EQ(text.Str(), c.text);
  }
}

// Two pieces and what their fusion makes: the p-curve, limits and the piece's own p-curve.
TEST(KelM2Tuvzoper, FusionOfTwoPieces) {
  KelM2TuvZBench bench("t2");
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  KelM2Tuvzoper op(&bench.owner, TolPoint, TolCurve, TolAngle);
  KelPlaneChain& c = bench.c;
  KelPCurve* longLine = c.Line(0, 0, 2, 0);
  KelPCurve* copy = nullptr;
  // The copy is another object with the same geometry, so the first case can fuse only if the
  // geometry, not the pointer, is compared.
  ASSERT_EQ(KelM2TuvZEdgeManager::ClonePCurve(c.factory, longLine, copy), 0);
  KelPCurve* forward = c.Line(0, 0, 1, 0);
  KelPCurve* backOver = c.Line(1, 0, 0.6, 0);
  KelPCurve* crossing = c.Line(1, -1, 1, 1);
  KelPCurve* up = c.Line(1, 0, 1, 1);
  // In the first case 0 to 1 and 1 to 2 join into 0 to 2 on the long line. In the second the next
  // line runs back from x = 1 to x = 0.6, which takes 0.4 off the forward line and leaves 0 to
  // 0.6. The last two cases share just the point (1, 0), which is not enough to fuse.
  const struct {
    const char* name;
    KelPCurve *pcurve1, *pcurve2;
    KelCrvLimits limits1, limits2;
    bool fused;
    KelPCurve* on;
    double low, high;
  } cases[] = {
      {"touching copies of one p-curve", longLine, copy, {0, 1}, {1, 2}, true, longLine, 0, 2},
      {"end part over the whole next", forward, backOver, {0, 1}, {0, 0.4}, true, forward, 0, 0.6},
      {"crossing", longLine, crossing, {0, 2}, {0, 2}, false, nullptr, 0, 0},
      {"two p-curves that touch", forward, up, {0, 1}, {0, 1}, false, nullptr, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ZPCurvePiece piece1(&op), piece2(&op);
    piece1.Set(k.pcurve1, k.limits1);
    piece2.Set(k.pcurve2, k.limits2);
    ZPCurvePiece* result = nullptr;
    // The status is OK even when nothing fuses. Only a null result tells the caller so, and a
    // result that is made belongs to the caller, who deletes it.
    EXPECT_EQ(KelM2Tuvzoper::Interszpczpc(&op, piece1, piece2, result), ZoperOK);
    ASSERT_EQ(result != nullptr, k.fused);
    if (!result) continue;
    EXPECT_EQ(result->_pcurve, k.on);
    EXPECT_NEAR(result->_limits.GetLow(), k.low, 1e-6);
    EXPECT_NEAR(result->_limits.GetHigh(), k.high, 1e-6);
    delete result;
  }

  // A trimmed piece whose confusion is centred on it.
  KelM2TuvSBVEConfusionPair pair;
  pair.Reset();
  pair._slots[0]._decision = SBVEconfusionVETrim;
  // On the range 0 to 2 this confusion leaves 0.5 before it and 0.5 after it, so the two
  // remainders are equal. The call then gives a null result with status OK.
  pair._slots[0]._confusion._limits = KelCrvLimits(0.5, 1.5);
  pair._slots[1]._decision = SBVEconfusionVEDelete;
  const KelCrvLimits whole(0, 2), part(0, 0.4);
  ZPCurvePiece* result = nullptr;
  capture.Clear();
  EXPECT_EQ(KelM2Tuvzoper::Fusegeom(&op, longLine, &whole, backOver, &part, pair, result), ZoperOK);
  EXPECT_EQ(result, nullptr);
  EXPECT_NE(capture.out.find("KelM2Tuvzoper::FuseIntersectiontrim : (lenLL == lenHH) NYI\n"), std::string::npos);
  // Two trims make nothing and say so.
  pair._slots[1]._decision = SBVEconfusionVETrim;
  EXPECT_EQ(KelM2Tuvzoper::Fusegeom(&op, longLine, &whole, backOver, &part, pair, result), ZoperKO);
  EXPECT_EQ(result, nullptr);
}

TEST(KelM2Tuvzoper, ConfusionRecords) {
  KelM2TuvSBVEConfusion endPart, whole, startPart, fresh;
  // The positions tell where the confusion starts and ends on each curve. The whole curve is run
  // from its end to its start, against the other. The order of the arguments matters, as the
  // swapped checks show, and unset positions match nothing.
  endPart._startPosition = KelPointInside;
  endPart._endPosition = KelPointAtEnd;
  whole._startPosition = KelPointAtEnd;
  whole._endPosition = KelPointAtStart;
  startPart._startPosition = KelPointInside;
  startPart._endPosition = KelPointAtStart;
  EXPECT_TRUE(SBVEConfusionIsEndPartAgainstWhole(endPart, whole));
  EXPECT_FALSE(SBVEConfusionIsWholeAgainstStartPart(endPart, whole));
  EXPECT_TRUE(SBVEConfusionIsWholeAgainstStartPart(whole, startPart));
  EXPECT_FALSE(SBVEConfusionIsEndPartAgainstWhole(whole, startPart));
  EXPECT_FALSE(SBVEConfusionIsEndPartAgainstWhole(endPart, fresh));

  endPart.Reset();
  EXPECT_EQ(endPart._startPosition, KelPointPositionUnset);
  EXPECT_EQ(endPart._endPosition, KelPointPositionUnset);
  EXPECT_EQ(endPart._pcurve, nullptr);

  KelPlaneChain c;
  KelPCurve* a = c.Line(0, 0, 2, 0);
  KelPCurve* b = c.Line(1, 0, 3, 0);
  // Without an intersection Fill returns 1, yet it still records the p-curve.
  EXPECT_EQ(fresh.Fill(a, nullptr), 1);
  EXPECT_EQ(fresh._pcurve, a);
  KelIntersectionPCrvPCrv* intersection = KelCreateIntersection(c.factory, nullptr, a, nullptr, b, nullptr);
  ASSERT_NE(intersection, nullptr);
  // The intersection must have run before its confusions are read. The lines overlap from x = 1 to
  // x = 2, which is 1 to 2 on a but 0 to 1 on b, since b starts at x = 1.
  intersection->Run();
  ASSERT_EQ(intersection->GetNumberOfConfusions(), 1);
  KelM2TuvSBVEConfusion onA, onB;
  EXPECT_EQ(onA.Fill(a, intersection), 0);
  EXPECT_EQ(onB.Fill(b, intersection), 0);
  EXPECT_NEAR(onA._limits.GetLow(), 1, 1e-6);
  EXPECT_NEAR(onA._limits.GetHigh(), 2, 1e-6);
  EXPECT_NEAR(onB._limits.GetLow(), 0, 1e-6);
  EXPECT_NEAR(onB._limits.GetHigh(), 1, 1e-6);
  EXPECT_EQ(onA._startPosition, KelPointInside);
  EXPECT_EQ(onA._endPosition, KelPointAtEnd);
  EXPECT_EQ(onB._startPosition, KelPointAtStart);
  EXPECT_EQ(onB._endPosition, KelPointInside);
  intersection->Remove();

  const char* names[] = {"SBVEconfusionVEUnknown", "SBVEconfusionVETrim", "SBVEconfusionVEDelete",
                         "SBVEconfusionVEKeep", ""};
  // The last round passes -1, which is no decision, and expects the text to stay empty.
  for (int d = 0; d <= 4; ++d) {
    KelUnicodeString text;
    SBVEConfusionDecisionName(text, d == 4 ? -1 : d);
    EXPECT_EQ(text.Str(), names[d]);
  }
  KelM2TuvSBVEConfusionPair pair;
  // Different fields are dirtied in the two slots, so the loop after Reset shows that owner,
  // decision and positions are cleared.
  pair._slots[1]._decision = SBVEconfusionVEKeep;
  pair._slots[1]._confusion._startPosition = KelPointInside;
  pair._slots[0]._owner = &pair;
  pair.Reset();
  for (const auto& slot : pair._slots) {
    EXPECT_EQ(slot._owner, nullptr);
    EXPECT_EQ(slot._decision, SBVEconfusionVEUnknown);
    EXPECT_EQ(slot._confusion._startPosition, KelPointPositionUnset);
  }
}

}  // namespace
