/*
 * Exercises an iterator that walks a KelM2TuvObjects list by 1-based positions, forwards or
 * backwards, from an origin that can be moved. Chain supplies a short list, and Walk turns a run
 * of steps into one string of type names, so that order and length are compared together. The
 * iterator works from a snapshot of the list: after the list changes, Update has to be called
 * before position and size agree with it again. A lookup that fails shows as position 0 with a
 * null current object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvTestObjects.h"
#include "KelNullTrap.h"

namespace {

// Four members a, b, c, d, each known by its type text.
struct Chain {
  KelM2TuvTestObject a{nullptr, KelM2TuvTypeMBO}, b{nullptr, KelM2TuvTypeMLU}, c{nullptr, KelM2TuvTypeMVO},
      d{nullptr, KelM2TuvTypeMSH};
  // Keeps the addresses of the members above, so a Chain must not be copied while its list is in
  // use.
  KelM2TuvObjects list;
  explicit Chain(int size) {
    KelM2TuvObject* all[] = {&a, &b, &c, &d};
    for (int i = 0; i < size; ++i) list.Append(all[i]);
  }
};

std::string Name(const KelM2TuvObject* o) { return o ? o->TraceNameChar() : "null"; }

// The members a walk gives until it answers null, the first step included.
std::string Walk(KelM2TuvObjectsIter& iter, KelM2TuvObject* first, KelM2TuvObject* (KelM2TuvObjectsIter::*step)()) {
  std::string names;
  // The caller has already taken the first step, so a null first gives an empty string and step is
  // called from the second member on.
  for (KelM2TuvObject* o = first; o; o = (iter.*step)()) names += Name(o) + " ";
  return names;
}

TEST(KelM2TuvObjectsIter, AnEmptyListGivesNothing) {
  KelM2TuvObjects empty;
  KelM2TuvObjectsIter iter(empty);
  EXPECT_EQ(iter.First(), nullptr);
  EXPECT_EQ(iter.Last(), nullptr);
  EXPECT_EQ(iter.Next(), nullptr);
  EXPECT_EQ(iter.RealPosition(), 0);
}

TEST(KelM2TuvObjectsIter, WalksAClosedChainFromAnyMember) {
  Chain chain(4);
  KelM2TuvObjectsIter iter(chain.list);
  // Origin 3 puts c at position 1: the walk is c, d, a, b and then null, without going round
  // again.
  iter.SetOriginTo(3);
  EXPECT_EQ(iter.First(), &chain.c);
  EXPECT_EQ(iter.Next(), &chain.d);
  EXPECT_EQ(iter.RealPosition(), 4);
  EXPECT_EQ(Walk(iter, iter.Next(), &KelM2TuvObjectsIter::Next), "MBO MLU ");
  EXPECT_EQ(iter.Next(), nullptr);
  // Backwards from beyond the end: the member before the origin first.
  iter.End();
  EXPECT_EQ(Walk(iter, iter.Prev(), &KelM2TuvObjectsIter::Prev), "MLU MBO MSH MVO ");

  // An origin outside the list is its start.
  for (int origin : {0, 5, -1}) {
    iter.SetOriginTo(origin);
    EXPECT_EQ(iter.First(), &chain.a) << origin;
  }
}

TEST(KelM2TuvObjectsIter, EndThenPrevWalksBackwards) {
  Chain chain(3);
  KelM2TuvObjectsIter iter(chain.list);
  iter.End();
  EXPECT_EQ(iter.Current(), nullptr);
  EXPECT_EQ(Walk(iter, iter.Prev(), &KelM2TuvObjectsIter::Prev), "MVO MLU MBO ");
  // Either direction through the same loop body.
  for (int direction : {1, -1}) {
    // No reset is needed between the rounds: the backward walk above ended before the first
    // member, so Next starts at a, and the forward walk ends beyond the last, so Prev starts at c.
    KelM2TuvObjectsIter::IterFct step = iter.GetIterFct(direction);
    EXPECT_EQ(Walk(iter, (iter.*step)(), step), direction > 0 ? "MBO MLU MVO " : "MVO MLU MBO ");
  }
  EXPECT_EQ(iter.HeadOriented(1, 1), &chain.a);
  // With direction -1, index 1 counts from the end, hence c in a list of three.
  EXPECT_EQ(iter.HeadOriented(-1, 1), &chain.c);
}

TEST(KelM2TuvObjectsIter, SetToTakesTheListIndex) {
  Chain chain(3);
  KelM2TuvObjectsIter iter(chain.list);
  iter.SetOriginTo(3);
  // Counted from origin c, b would be position 3, but SetTo stores its index in the list, 2.
  iter.SetTo(&chain.b);
  EXPECT_EQ(iter.Position(), 2);
  EXPECT_EQ(iter.Current(), &chain.b);
  // Position 3 from the origin c is b again.
  EXPECT_EQ(iter.Next(), &chain.b);
  // d was not appended to this list of three, so the search finds nothing and the iterator loses
  // its place.
  iter.SetTo(&chain.d);
  EXPECT_EQ(iter.Position(), 0);
  EXPECT_EQ(iter.Current(), nullptr);
}

TEST(KelM2TuvObjectsIter, UpdateAfterARemoval) {
  Chain chain(4);
  KelM2TuvObjectsIter iter(chain.list);
  iter.GetValue(3);
  EXPECT_EQ(iter.Current(), &chain.c);
  // Removing a shifts c from index 3 to 2; Update follows the object, not the number.
  chain.list.RemoveValue(&chain.a);
  iter.Update();
  EXPECT_EQ(iter.Position(), 2);
  EXPECT_EQ(iter.Current(), &chain.c);
  EXPECT_EQ(iter.Size(), 3);

  chain.list.RemoveValue(&chain.c);
  iter.Update();
  EXPECT_EQ(iter.Position(), 0);
  EXPECT_EQ(iter.Current(), nullptr);
}

TEST(KelM2TuvObjectsIter, AStepBeyondAShrunkListGivesNull) {
  Chain chain(3);
  KelM2TuvObjectsIter iter(chain.list);
  iter.First();
  iter.Next();
  // The iterator was made over three members, so the step to position 3 has to be checked against
  // the list as it is now, with two.
  chain.list.RemoveValue(&chain.c);
  EXPECT_EQ(iter.Next(), nullptr);
  EXPECT_EQ(iter.Current(), nullptr);
  EXPECT_EQ(iter.GetValueConst(3), nullptr);
  // Members appended after an empty snapshot are not reached without a new snapshot.
  KelM2TuvObjects late;
  KelM2TuvObjectsIter early(late);
  late.Append(&chain.a);
  EXPECT_EQ(early.GetValue(1), nullptr);
  EXPECT_EQ(early.GetValueConst(1), nullptr);
  EXPECT_EQ(early.RealPosition(), 0);
}

TEST(KelM2TuvObjectsIter, NoDirectionIsABrokenInvariant) {
  Chain chain(2);
  KelM2TuvObjectsIter iter(chain.list);
  const std::vector<std::function<void()>> calls = {[&] { iter.GetIterFct(0); }, [&] { iter.HeadOriented(0, 1); }};
  for (const auto& call : calls) {
    KelError* error = GevTkCompatCtx(call);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
    error->Flush();
  }
}

}  // namespace
