/*
 * Checks a collector that takes ownership of analyser objects and hands out selections of them by
 * status. A selection appends to the caller's list in the order of collection, and the pending one
 * also filters by the analysed object and leaves out corrected analysers. The remaining tests read
 * the traces of the dump and of the destructor, which deletes what was collected. The lists count
 * from 1, unlike the arrays of expected indices.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvAnalyserTestObjects.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"

namespace {

TEST(KelM2TuvObjectAnalyserCollector, SelectionByStatusKeepsTheCollectionOrder) {
  KelM2TuvEngine engine;
  KelM2TuvObjectAnalyserCollector collector;
  const int statuses[] = {2, 9, 2, 7, 2, 9};
  KelM2TuvObject* made[6];
  for (int i = 0; i < 6; ++i) {
    made[i] = new KelM2TuvTestAnalyser(&engine, nullptr, statuses[i]);
    collector.Add(made[i]);  // owned from here: the leak check sees any it would not delete
  }
  // A null is not collected, so the count stays at 6.
  collector.Add(nullptr);
  EXPECT_EQ(collector.GetNbCollected(), 6);

  const struct { int status; std::vector<int> expected; } cases[] = {
      {2, {0, 2, 4}}, {9, {1, 5}}, {7, {3}}, {1, {}}, {-1, {}}};
  for (const auto& c : cases) {
    KelM2TuvObjects list;
    list.Append(made[3]);  // Select appends behind what the list holds
    collector.Select(list, c.status);
    // The entry put in beforehand counts too: status 2 picks the objects 0, 2 and 4, so the list
    // holds 1 + 3 = 4, with the picked ones from position 2 on.
    ASSERT_EQ(list.Size(), 1 + static_cast<int>(c.expected.size())) << c.status;
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(list[2 + static_cast<int>(k)], made[c.expected[k]]);
  }
}

TEST(KelM2TuvObjectAnalyserCollector, PendingSelectionTakesOnlyTheGivenObjectsNotCorrectedYet) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject face1(&engine, nullptr, KelM2TuvTypeMFA, 0);
  KelM2TuvTestMigrObject face2(&engine, nullptr, KelM2TuvTypeMFA, 0);
  KelM2TuvTestMigrObject face3(&engine, nullptr, KelM2TuvTypeMFA, 0);
  KelM2TuvObjectAnalyserCollector collector;
  // Each analyser tests one ground for being picked or left out: on2Other has another status, on3
  // analyses a face outside the shell, none analyses nothing, and on1Again is a second analyser of
  // face1.
  auto* on1 = new KelM2TuvTestAnalyser(&engine, &face1, 2);
  auto* on2 = new KelM2TuvTestAnalyser(&engine, &face2, 2);
  auto* on2Other = new KelM2TuvTestAnalyser(&engine, &face2, 7);
  auto* on3 = new KelM2TuvTestAnalyser(&engine, &face3, 2);
  auto* on1Again = new KelM2TuvTestAnalyser(&engine, &face1, 2);
  auto* none = new KelM2TuvTestAnalyser(&engine, nullptr, 2);
  for (KelM2TuvObject* a : {static_cast<KelM2TuvObject*>(on1), static_cast<KelM2TuvObject*>(on2),
                            static_cast<KelM2TuvObject*>(on2Other), static_cast<KelM2TuvObject*>(on3),
                            static_cast<KelM2TuvObject*>(on1Again), static_cast<KelM2TuvObject*>(none)})
    collector.Add(a);

  KelM2TuvObjects shell;
  // The faces are listed in the reverse order of their analysers, which shows that the result
  // follows the collection and not this list.
  shell.Append(&face2);
  shell.Append(&face1);
  KelM2TuvObjects list;
  collector.SelectPendingOf(list, 2, shell);
  ASSERT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], on1);
  EXPECT_EQ(list[2], on2);
  EXPECT_EQ(list[3], on1Again);

  // Corrected status belongs to the analyser and not to the face, so on1Again, on the same face1,
  // is still selected below.
  on1->SetCorrected();
  // Another object at face2's address: its id is not the one face2 had when analysed.
  face2.SetID(face3.GetM2TuvObjectId() + 100);
  list.RemoveAll();
  collector.SelectPendingOf(list, 2, shell);
  ASSERT_EQ(list.Size(), 1);
  EXPECT_EQ(list[1], on1Again);

  list.RemoveAll();
  // With no objects given nothing can be pending, even though the collector still holds
  // uncorrected analysers of that status.
  collector.SelectPendingOf(list, 2, KelM2TuvObjects());
  EXPECT_EQ(list.Size(), 0);
}

TEST(KelM2TuvObjectAnalyserCollector, DumpFramesTheCollectedObjectsFromTraceLevel100) {
  KelM2TuvTraceCapture capture;
  KelM2TuvObjectAnalyserCollector collector;
  collector.Add(new KelM2TuvTestAnalyser(nullptr, nullptr, 2));
  collector.Add(new KelM2TuvTestAnalyser(nullptr, nullptr, 9));
  // The threshold is tested on both sides: level 99 prints nothing, level 100 the two rulers with
  // the count between them.
  const struct { int level; std::string out; } cases[] = {
      {1, ""},
      {99, ""},
      {100,
       "___OBJECT_COLLECTOR________________________________________________[\n"
       "KelM2TuvObjectCollector (nbCollected=2) : \n"
       "___OBJECT_COLLECTOR________________________________________________]\n"},
  };
  for (const auto& c : cases) {
    capture.Clear();
    KelM2TuvVars::KelM2TuvTracesActive = c.level;
    collector.Dump();
    EXPECT_EQ(capture.out, c.out) << c.level;
  }
}

// Under the tree mode each collected object draws its tree between the rulers.
TEST(KelM2TuvObjectAnalyserCollector, DumpDrawsTheTreeOfEachCollectedObjectUnderTheTreeMode) {
  KelM2TuvTraceCapture capture;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true);
  KelM2TuvObjectAnalyserCollector collector;
  collector.Add(new KelM2TuvTestAnalyser(nullptr, nullptr, 2));
  collector.Add(new KelM2TuvTestAnalyser(nullptr, nullptr, 9));
  KelM2TuvVars::KelM2TuvTracesActive = 100;
  collector.Dump();
  const std::string dumped = "M2TuvDUMPER : OAN";
  const size_t first = capture.out.find(dumped);
  // Stops here if no tree was drawn, since the next search starts from first + 1.
  ASSERT_NE(first, std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find(dumped, first + 1), std::string::npos) << capture.out;
  // The heading with the count has to come before the first tree.
  EXPECT_LT(capture.out.find("(nbCollected=2)"), first);
}

TEST(KelM2TuvObjectAnalyserCollector, DestructorCountsTheAnalysersItDeletes) {
  KelM2TuvTraceCapture capture;
  // Made with new so that the test can delete it while the capture is still alive and then read
  // what the destructor traced.
  auto* collector = new KelM2TuvObjectAnalyserCollector;
  for (int i = 0; i < 3; ++i) collector->Add(new KelM2TuvTestAnalyser(nullptr, nullptr, 1));
  delete collector;
  EXPECT_EQ(capture.out, "KelM2TuvObjectAnalyserCollector_destructor : n_LObjects 3\n");
}

}  // namespace
