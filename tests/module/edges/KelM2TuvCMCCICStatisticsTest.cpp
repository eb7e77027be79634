/*
 * Checks how a cell manager counts the decisions of the CMC/CIC choice and when it dumps them,
 * with migration objects that raise counters themselves instead of building geometry. A test hands
 * such an object to the bench engine's MakeTransfer, then reads the manager's records and searches
 * the captured err text. Tests that want counting set the KelM2TuvCMCCIC variable before they
 * build the bench. Destroying the engine makes the manager write a second set of dumps with the
 * sums, so the engine has to go while the capture is still alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelM2TuvCMCCICStatistics.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// An object whose migration counts decisions of the CMC/CIC choice, as the edges would.
class CountingObject : public KelM2TuvMigrObject {
 public:
  // The callback is taken by value and moved into the member, so a lambda passed by a test need
  // not outlive this call.
  CountingObject(KelM2TuvEngine* engine, int type, std::function<void(KelM2TuvCellManager&)> count)
      : KelM2TuvMigrObject(engine, nullptr, type, 0), _count(std::move(count)) {}
  // Runs inside MakeTransfer. Whatever the callback throws passes straight on to the engine, which
  // is how a test breaks off a transfer after it has counted.
  void Migrate(KelBody*) override { _count(*GetOrMakeCellManager()); }

 private:
  std::function<void(KelM2TuvCellManager&)> _count;
};

// Raises two counters by one each. The expected dumps follow from this: one transfer shows 1 for
// each counter, three transfers add up to 3.
void EvaluatedAndFlat(KelM2TuvCellManager& manager) {
  manager.IncrementCMCCIC(CMCCIC_INPCMC_EVALUATED, nullptr);
  manager.IncrementCMCCIC(CMCCIC_INPCMC_DISCARD_GEOM_NOT_SHARP, nullptr);
}

TEST(KelM2TuvCMCCICStatistics, WithoutAModeAboveZeroNothingIsCountedNorDumped) {
  KelM2TuvTraceCapture capture;
  KelM2TuvCubeBench bench;
  {
    // The inner scope ends the object's life before the engine it points to is reset.
    CountingObject object(bench.engine.get(), KelM2TuvTypeMBO, EvaluatedAndFlat);
    bench.engine->MakeTransfer(&object);
  }
  KelM2TuvCellManager* manager = bench.engine->GetCellManager();
  EXPECT_EQ(manager->GetCMCCICStatistics(), nullptr);
  EXPECT_EQ(manager->GetCMCCICCount(), nullptr);
  // An explicit request and the engine's destruction are both tried, since each is an occasion on
  // which a manager with statistics would write.
  manager->DumpCMCCICCount("_Migrate_");
  bench.engine.reset();
  EXPECT_EQ(capture.err.find("DUMP_CMCCIC"), std::string::npos) << capture.err;
}

TEST(KelM2TuvCMCCICStatistics, EachTransferIsDumpedAndTheManagerSumsThemWhenItGoes) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvCMCCIC = 1;
  KelM2TuvCubeBench bench;
  // Held by pointer so that both objects can be released before the engine is reset at the end.
  auto object = std::make_unique<CountingObject>(bench.engine.get(), KelM2TuvTypeMBO, EvaluatedAndFlat);
  // The second migration breaks off after counting: its record is dumped all the same.
  auto failing = std::make_unique<CountingObject>(bench.engine.get(), KelM2TuvTypeMBO, [](KelM2TuvCellManager& manager) {
    EvaluatedAndFlat(manager);
    // The error is thrown as a pointer. GevTkCompatCtx catches it and returns it below, so the
    // test can go on to a third transfer.
    throw new KelError("Stop");
  });
  bench.engine->MakeTransfer(object.get());
  KelError* error = GevTkCompatCtx([&] { bench.engine->MakeTransfer(failing.get()); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  bench.engine->MakeTransfer(object.get());
  KelM2TuvCellManager* manager = bench.engine->GetCellManager();
  ASSERT_NE(manager->GetCMCCICStatistics(), nullptr);
  // One record per transfer, not per object: the first object is transferred twice and the failing
  // one once.
  ASSERT_EQ(manager->GetCMCCICStatistics()->Size(), 3);
  // The static_cast is not checked at run time; the expectation on _kind below is what confirms
  // that the record belongs to a transfer.
  const auto* last = static_cast<const KelM2TuvCMCCICTransferCounters*>(manager->GetCMCCICCount());
  EXPECT_EQ(last->_rank, 3);
  EXPECT_EQ(last->_kind, KelM2TuvCMCCICCounters::Transfer);

  KelUnicodeString name;
  CStrObjectTrace(object.get(), name, nullptr, nullptr);
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix
  // and leaves open what follows the #.
  EXPECT_EQ(last->_name.Str().rfind(name.Str() + "_KelBody #", 0), 0u) << last->_name.Str();
  const std::string head = "DUMP_CMCCIC_recap_body : _Migrate_ : ";
  EXPECT_EQ(Occurrences(capture.err, head), 3) << capture.err;
  // The value is 1 although this is the third transfer, which shows that each record starts from
  // zero.
  EXPECT_NE(capture.err.find(head + last->_name.Str() + " : __________________________________________CMCCIC_N_EVAL @CIC@ 1\n"),
            std::string::npos)
      << capture.err;
  EXPECT_NE(capture.err.find("DUMP_CMCCIC_count_body : _Migrate_ : " + last->_name.Str() +
                             " :           _n_INPCMC_DISCARD_GEOM_NOT_SHARP @CIC@ 1\n"),
            std::string::npos)
      << capture.err;

  const std::string lastName = last->_name.Str();
  object.reset();
  failing.reset();
  // Drops the _Migrate_ dumps, so that what is found from here on was written by the destruction.
  capture.Clear();
  bench.engine.reset();
  EXPECT_EQ(Occurrences(capture.err, "DUMP_CMCCIC_recap_body : _destructor_ : "), 3) << capture.err;
  // The summary adds up the three records: 1 + 1 + 1 = 3.
  EXPECT_NE(capture.err.find("DUMP_CMCCIC_recap_summ : _destructor_ : _N_KelM2TuvEngine_MakeTransfer_3 : "
                             "__________________________________________CMCCIC_N_EVAL @CIC@ 3\n"),
            std::string::npos)
      << capture.err;
  EXPECT_NE(capture.err.find("DUMP_CMCCIC_count_summ : _destructor_ : _N_KelM2TuvEngine_MakeTransfer_3 : "
                             "                       _n_INPCMC_EVALUATED @CIC@ 3\n"),
            std::string::npos)
      << capture.err;
  // Counters at zero, among them those no step counts, have no line.
  for (const char* none : {"_n_NEWCEC_KO", "_n_INPCMC_DISCARD_GEOM_NOT_ISO_CONCAVITY",
                           "_n_NEWCEC_CMC_KEPT_WITHOUT_CANOCICITY_TEST", "_n_NEWCEC_CIC_REJECTED_MULTI_RESULT"})
    EXPECT_EQ(capture.err.find(none), std::string::npos) << none;
}

TEST(KelM2TuvCMCCICStatistics, TheTransferOfAFaceIsNeverDumped) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvCMCCIC = 1;
  KelM2TuvCubeBench bench;
  {
    CountingObject face(bench.engine.get(), KelM2TuvTypeMFA, EvaluatedAndFlat);
    bench.engine->MakeTransfer(&face);
  }
  // The count of 1 shows that counting was on, so the missing dump comes from the object's type.
  // The engine is still alive here: the check covers the transfer, not the manager's destruction.
  EXPECT_EQ(bench.engine->GetCellManager()->GetCMCCICCount()->_count[CMCCIC_INPCMC_EVALUATED], 1);
  EXPECT_EQ(capture.err.find("DUMP_CMCCIC"), std::string::npos) << capture.err;
}

TEST(KelM2TuvCMCCICStatistics, TheLongestNameIsFortyTwoCharacters) {
  KelM2TuvCMCCICStatistics statistics(nullptr);
  // The dumps checked above pad counter names on the left to this width:
  // _n_INPCMC_DISCARD_GEOM_NOT_SHARP has 32 characters and gets 10 spaces.
  EXPECT_EQ(statistics.GetMaxNameLength(), 42);
  EXPECT_STREQ(KelM2TuvCMCCICStatistics::GetCounterName(CMCCIC_NEWCEC_REJECTED_EXTRA_CAUSE),
               "_n_NEWCEC_REJECTED_EXTRA_CAUSE");
}

}  // namespace
