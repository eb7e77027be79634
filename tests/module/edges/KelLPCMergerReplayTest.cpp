/*
 * Checks that a merge of two p-curve lists can be written to a stream, rebuilt from it and run
 * again with the same result. Bench makes the original merger and its inputs, Input gives the
 * recorded bytes, and Loaded rebuilds a merger from such bytes with a stream factory of its own.
 * Some tests take the bytes straight from WriteInput, others from the host's record mode, and the
 * broken ones from Record, which writes the fields by hand. The record list and the record mode
 * are static state, so the tests that use them clear the list first and switch the mode off after
 * the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoStreamFactory.h"
#include "KelGevDebug.h"
#include "KelGevReplayRecord.h"
#include "KelGevReplayTool.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelLPCMerger.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvStreamFactory.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelGeometryPack.h"
#include "KelExtGevReplay.h"
#include "KelSurface.h"

namespace {

// Two plane faces, z = 0 and y = 0, meeting along the segment from (0,0,0) to (3,0,0): the
// first list cut at every unit, the second at its middle. Both planes take x as u.
struct Bench {
  // Comes first because the members below are initialised in order from its factory, and because
  // it is then destroyed last, after the merger that works on that factory.
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelSurface* planes[2] = {factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
                           factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1})};
  KelListPtrKelPCurve lists[2];
  KelListPtrKelPCurve* pointers[2] = {&lists[0], &lists[1]};
  KelRawCollint oris[2];
  KelListPtrKelEdgeCurve out;
  KelRawCollint outOris;
  std::unique_ptr<KelLPCMerger> op{new KelLPCMerger(factory, nullptr)};

  explicit Bench(const std::vector<double>& first = {0, 1, 2, 3}, const std::vector<double>& second = {0, 1.5, 3}) {
    const std::vector<double>* cuts[2] = {&first, &second};
    // Each pair of neighbouring cuts gives one p-line, so four cuts give three. Comparing i + 1
    // with the size also works for an empty cut list, where size() - 1 would wrap around to a huge
    // number; the list then stays empty.
    for (int l = 0; l < 2; ++l)
      for (size_t i = 0; i + 1 < cuts[l]->size(); ++i) {
        lists[l].Append(factory->CreatePLine(planes[l], KelSurParam((*cuts[l])[i], 0), KelSurParam((*cuts[l])[i + 1], 0)));
        oris[l].Append(1);
      }
    op->SetModeCIC(1);
    op->SetTolerances(2e-6, 3e-5);
  }
  // A failed ASSERT leaves only this function; the calling test goes on.
  void SetInput() { ASSERT_EQ(op->SetInputLPC(2, pointers, oris, &out, &outOris), 0); }
  std::vector<unsigned char> Input() {
    KelGevStream stream;
    op->WriteInput(stream);
    return stream.GetBytes();
  }
};

struct Loaded {
  std::unique_ptr<KelM2TuvStreamFactory> replay{new KelM2TuvStreamFactory()};
  std::unique_ptr<KelGeoOperator> op;
  // The operator must go before the stream factory that served its loading.
  ~Loaded() { op.reset(); }
  KelLPCMerger* Merger() const { return dynamic_cast<KelLPCMerger*>(op.get()); }
  void Load(const std::vector<unsigned char>& bytes) {
    KelGevStream stream(bytes);
    // The stream needs its replay factory before the loader runs. If the loader throws, op keeps
    // what it held.
    stream.GetMathStreamImpl()->SetReplay(replay.get());
    op.reset(KelLoadKelLPCMerger(stream));
  }
};

// The key of the error loading throws; empty when it loads.
std::string LoadError(const std::vector<unsigned char>& bytes) {
  Loaded loaded;
  KelError* error = GevTkCompatCtx([&] { loaded.Load(bytes); });
  if (!error) return "";
  // The key is copied into a string before Flush gives the error up.
  std::string key = error->GetMsgId();
  // An error of another class still gives a non-empty key, so callers must also look for this
  // prefix to tell the two apart.
  if (!error->IsA("KelGevStreamError")) key = "not a stream error: " + key;
  error->Flush();
  return key;
}

void ExpectSamePoints(const KelListPtrKelEdgeCurve& a, const KelListPtrKelEdgeCurve& b) {
  ASSERT_EQ(a.Size(), b.Size());
  for (int i = 1; i <= a.Size(); ++i) {
    const KelCrvLimits& la = a[i]->GetLimits();
    const KelCrvLimits& lb = b[i]->GetLimits();
    // Each curve is evaluated at fractions of its own limits, so the two may have different
    // parameter ranges: at f = 0.5, limits [0,2] give parameter 1 and limits [2,4] give 3. Both
    // points must then agree, and the first must lie on the segment from x = 0 to x = 3.
    for (double f : {0.0, 0.5, 1.0}) {
      const KelMathPoint p = a[i]->EvalPoint(KelCrvParam(la.GetLow() + f * (la.GetHigh() - la.GetLow())));
      const KelMathPoint q = b[i]->EvalPoint(KelCrvParam(lb.GetLow() + f * (lb.GetHigh() - lb.GetLow())));
      EXPECT_NEAR(p.y, 0, 1e-12);
      EXPECT_NEAR(p.z, 0, 1e-12);
      EXPECT_GE(p.x, -1e-12);
      EXPECT_LE(p.x, 3 + 1e-12);
      EXPECT_NEAR(p.x, q.x, 1e-12);
      EXPECT_NEAR(p.y, q.y, 1e-12);
      EXPECT_NEAR(p.z, q.z, 1e-12);
    }
  }
}

TEST(KelLPCMergerReplay, ALoadedMergeHasTheRecordedListsAndSettingsAndMergesAlike) {
  Bench b;
  b.SetInput();
  // The input is taken before the run, as a record for replay has to describe the state the merge
  // starts from.
  const std::vector<unsigned char> input = b.Input();
  ASSERT_EQ(b.op->Run(), 0);
  ASSERT_GT(b.out.Size(), 0);

  Loaded loaded;
  loaded.Load(input);
  KelLPCMerger* merger = loaded.Merger();
  ASSERT_NE(merger, nullptr);
  EXPECT_EQ(merger->GetNbLPC(), 2);
  EXPECT_EQ(merger->GetModeCIC(), 1);
  EXPECT_DOUBLE_EQ(merger->GetTolPTIN(), 2e-6);
  EXPECT_DOUBLE_EQ(merger->GetTolCVIN(), 3e-5);
  // Length of the p-lines in each list: the second p-line of the second list must run from 1.5 * 1
  // = 1.5 to 1.5 * 2 = 3.
  const double lengths[2] = {1, 1.5};
  for (int l = 0; l < 2; ++l) {
    ASSERT_EQ(merger->GetLPC(l)->Size(), b.lists[l].Size());
    ASSERT_EQ(merger->GetOriLPC(l)->Size(), b.lists[l].Size());
    for (int k = 1; k <= b.lists[l].Size(); ++k) {
      KelPCurve* pcurve = (*merger->GetLPC(l))[k];
      // The rebuilt p-curves must not live in the factory of the original ones; otherwise the
      // replay would lean on the first merger's model.
      EXPECT_NE(pcurve->GetContainer(), b.factory);
      EXPECT_EQ((*merger->GetOriLPC(l))[k], 1);
      KelMathPoint start, end;
      pcurve->GetStartPoint(start);
      pcurve->GetEndPoint(end);
      EXPECT_NEAR(start.x, lengths[l] * (k - 1), 1e-12);
      EXPECT_NEAR(end.x, lengths[l] * k, 1e-12);
    }
  }

  // Another merger made and deleted leaves the rebuilt one's inputs alone.
  { Bench other; }
  ASSERT_EQ(merger->Run(), 0);
  ExpectSamePoints(b.out, *merger->GetOutEdgeCurves());
}

TEST(KelLPCMergerReplay, TheHostRecordsAMergeAndReplaysIt) {
  Bench b;
  b.op->SetDebugName(KelUnicodeString("_MED7"));
  b.SetInput();
  short level = 0, version = 0;
  // The caller owns the stream factory answered here; level and version are filled in by the same
  // call.
  std::unique_ptr<KelIGevStreamFactory> streamFactory(b.op->IsRecordable(level, version));
  EXPECT_NE(dynamic_cast<KelGeoStreamFactory*>(streamFactory.get()), nullptr);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(version, 1);
  // Leftovers of earlier tests would upset the counts checked below.
  KelGevReplayRecord::ClearRecords();
  KelGevDebug::ClearRecorded();
  KelGevReplayRecord::SetRecordMode(true);
  EXPECT_EQ(b.op->Run(), 0);
  // Each edge curve written out is shown.
  ASSERT_EQ(KelGevDebug::GetRecorded().size(), static_cast<size_t>(b.out.Size()));
  for (int i = 1; i <= b.out.Size(); ++i) EXPECT_EQ(KelGevDebug::GetRecorded()[i - 1].object, b.out[i]);
  KelGevReplayRecord::SetRecordMode(false);
  KelError* dropped = KelGevReplayRecord::GetLastDroppedError();
  // The streamed text is evaluated only when the assertion fails, which is when dropped is not
  // null.
  ASSERT_EQ(dropped, nullptr) << dropped->GetMsgId() << " " << dropped->GetText();
  ASSERT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
  const KelGevReplayRecord& record = KelGevReplayRecord::GetRecords().front();
  EXPECT_EQ(record.operatorId, "KelLPCMerger");
  EXPECT_EQ(record.prefixName, "_MED7");
  KelGevStream output(record.output);
  // Starts at a value no list can have, so a read that leaves it alone shows up.
  int count = -1;
  output.GetMathStreamImpl()->ReadLong("number_of_LPC", count);
  EXPECT_EQ(count, b.out.Size());

  Loaded loaded;
  loaded.Load(record.input);
  ASSERT_EQ(loaded.op->Run(), 0);
  ExpectSamePoints(b.out, *loaded.Merger()->GetOutEdgeCurves());
  // The host's tool finds the loader and runs the merge; the merger has no comparison of
  // outputs of its own, so the tool gives no verdict of sameness, and no failure either.
  std::string text;
  KelGevReplayTool::Replay(record, text);
  EXPECT_EQ(text.find("failed"), std::string::npos) << text;
  // The prefix name and the records are static and would otherwise outlast this test.
  KelGevReplayRecord::SetPrefixeName(nullptr);
  KelGevReplayRecord::ClearRecords();
}

TEST(KelLPCMergerReplay, AnEmptySecondListIsRecordedWithCountZeroAndOrientationOne) {
  Bench b({0, 1, 2, 3}, {});
  b.SetInput();
  const std::vector<unsigned char> input = b.Input();
  KelGevStream read(input);
  KelMathStreamImpl& impl = *read.GetMathStreamImpl();
  // The configuration stands at the head of the record and has to be read before the counts, even
  // though the test has no use for it but to release it.
  KelSoftwareConfiguration* configuration = KelExtGevReplay::UnStreamConfig(read);
  if (configuration) configuration->Release();
  int values[5] = {};
  const char* labels[5] = {"number_of_LPC", "orientation_of_LPC", "number_of_PC_in_LPC", "orientation_of_LPC",
                           "number_of_PC_in_LPC"};
  // After the number of lists, each list gives its orientation and then its count. Here the three
  // p-lines of the first list make values[2] 3, and the empty second list gives 1 and 0.
  for (int i = 0; i < 5; ++i) impl.ReadLong(labels[i], values[i]);
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(values[2], 3);
  EXPECT_EQ(values[3], 1);
  EXPECT_EQ(values[4], 0);

  Loaded loaded;
  loaded.Load(input);
  EXPECT_EQ(loaded.Merger()->GetLPC(0)->Size(), 3);
  EXPECT_EQ(loaded.Merger()->GetLPC(1)->Size(), 0);
}

TEST(KelLPCMergerReplay, AResultOfNoEdgeCurveWritesOnlyItsCount) {
  Bench b;
  b.SetInput();
  KelGevStream written;
  // The merger has not run, so the output lists are still empty.
  b.op->WriteOutput(written);
  KelGevStream expected;
  expected.GetMathStreamImpl()->WriteLong("number_of_LPC", 0);
  EXPECT_EQ(written.GetBytes(), expected.GetBytes());
}

TEST(KelLPCMergerReplay, AListOfMixedOrientationsIsNotRecorded) {
  Bench b;
  // The first list now reads 1, -1, 1, while the record has room for just one orientation per
  // list.
  b.oris[0].Set(2, -1);
  b.SetInput();
  short level = 0, version = 0;
  EXPECT_EQ(b.op->IsRecordable(level, version), nullptr);
  KelGevReplayRecord::ClearRecords();
  KelGevReplayRecord::SetRecordMode(true);
  // The answer of the run does not matter here, only that it left no record.
  b.op->Run();
  KelGevReplayRecord::SetRecordMode(false);
  EXPECT_TRUE(KelGevReplayRecord::GetRecords().empty());
}

// A record written field by field, with the counts a broken record may carry.
std::vector<unsigned char> Record(Bench& b, int nLPC, int count0, int count1, double tolPT = 1e-6) {
  // The fields must be written in the order the loader reads them. The counts are the caller's,
  // but the pack holds the p-curves really in the bench, so the two can be made to disagree.
  KelGevStream stream;
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  KelExtGevReplay::StreamConfig(stream, nullptr);
  impl.WriteLong("number_of_LPC", nLPC);
  impl.WriteLong("orientation_of_LPC", 1);
  impl.WriteLong("number_of_PC_in_LPC", count0);
  impl.WriteLong("orientation_of_LPC", 1);
  impl.WriteLong("number_of_PC_in_LPC", count1);
  KelGeometryPack pack(nullptr);
  for (int l = 0; l < 2; ++l)
    for (int k = 1; k <= b.lists[l].Size(); ++k) pack.Append(b.lists[l][k]);
  pack.Stream(stream);
  impl.WriteLong("", 0);
  // Of the values after the pack, only this one is up to the caller.
  impl.WriteDouble("", tolPT);
  impl.WriteDouble("", 1e-5);
  return stream.GetBytes();
}

TEST(KelLPCMergerReplay, ABrokenRecordIsAStreamError) {
  Bench b;
  // The correct record must load first; that shows the hand-written layout is right, so that the
  // failures below come from the one value changed.
  EXPECT_EQ(LoadError(Record(b, 2, 3, 2)), "");
  auto expectStreamError = [](const std::vector<unsigned char>& bytes) {
    const std::string key = LoadError(bytes);
    EXPECT_NE(key, "");
    EXPECT_EQ(key.find("not a stream error"), std::string::npos) << key;
  };
  expectStreamError(Record(b, 3, 3, 2));
  // Seven p-curves are announced, but the pack holds 3 + 2 = 5.
  expectStreamError(Record(b, 2, 7, 0));
  expectStreamError(Record(b, 2, -1, 2));
  // The sum 0 + 5 matches the pack, so a check of the total alone would not catch this one.
  expectStreamError(Record(b, 2, 0, 5));  // an empty first list
  for (double tolerance : {0.0, -1e-6, std::nan(""), HUGE_VAL}) expectStreamError(Record(b, 2, 3, 2, tolerance));
  b.SetInput();
  const std::vector<unsigned char> input = b.Input();
  // Tries every proper beginning of a good record, from no bytes at all to one byte short of the
  // whole.
  for (size_t cut = 0; cut < input.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string key = LoadError(std::vector<unsigned char>(input.begin(), input.begin() + cut));
    EXPECT_NE(key, "");
    EXPECT_EQ(key.find("not a stream error"), std::string::npos) << key;
  }
}

}  // namespace
