/*
 * Tests what surrounds an operator's own computation: the timed Run that calls a subclass's
 * RunOperator, faults armed by operator identifier, and the input that an extension writes for the
 * operator it is attached to. Small subclasses let a test choose whether a run succeeds or throws,
 * and whether the operator has a factory. Errors come back from GevTkCompatCtx as a KelError,
 * which the test inspects and then flushes. An armed fault outlives the call that arms it, so one
 * that is still pending has to be cleared.
 */
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelExtGeoOperator.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpTimer.h"
#include "KelGeoOperator.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"

namespace {

// The timer is borrowed and must outlive the operator. It may be null for an operator that is
// never run, as in the extension test.
class TimedOperator : public KelGeoOperator {
 public:
  explicit TimedOperator(KelGeoOpTimer* timer) : KelGeoOperator(nullptr, nullptr), _timer(timer) {}
  const char* GetOperatorId() const override { return "TimedOperator"; }
  KelGeoOpTimer* GetTimer() const override { return _timer; }
  bool fail = false;

 protected:
  int RunOperator() override {
    if (fail) KEL_THROW(new KelError("", "", 1));
    // Not zero, so that a Run answering a fixed success code could not pass for one that forwards
    // this value.
    return 7;
  }

 private:
  KelGeoOpTimer* _timer;
};

// Run answers RunOperator's code and counts every run on the timer, a failed one included.
TEST(KelGeoOperator, RunIsTimedAndAnswersTheOperatorsCode) {
  KelGeoOpTimer timer("TimedOperator");
  TimedOperator op(&timer);
  EXPECT_EQ(op.Run(), 7);
  op.fail = true;
  KelError* error = GevTkCompatCtx([&] { op.Run(); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), 1);
  error->Flush();
  // One run that returned and one that threw: the count has to be kept on the exceptional path
  // too.
  EXPECT_EQ(timer.GetNumberOfRuns(), 2);
  EXPECT_GE(timer.GetSeconds(), 0);
  short level = 0, version = 0;
  EXPECT_EQ(op.IsRecordable(level, version), nullptr);
}

// An armed fault hits the next operator of its kind once: a null creation, a run that throws
// a host error, or a run that fails.
TEST(KelGeoOpFaultInjection, HitsTheNextOperatorOfItsKindOnce) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelPoint* point = factory->CreateCartesianPoint({0, 1, 0});
  // No operator created here bears this identifier, so this fault must stay pending without
  // touching the distance operator.
  KelGeoOpInjectFault("SomeOtherOperator", KelGeoOpFault::NullOperator);
  KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::NullOperator);
  EXPECT_EQ(KelCreateDistanceMin(factory, nullptr, point, line), nullptr);
  KelDistanceMinPtCrv* op = KelCreateDistanceMin(factory, nullptr, point, line);
  ASSERT_NE(op, nullptr);

  KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::ThrowOnRun);
  KelError* error = GevTkCompatCtx([&] { op->Run(); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  // The throw used the fault up and left the operator usable: the same object now measures 1, from
  // (0, 1, 0) to the line's point at the origin.
  EXPECT_EQ(op->Run(), 0);
  EXPECT_NEAR(op->GetDistance(), 1, 1e-12);
  KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::FailOnRun);
  // This kind of fault is reported by the return code, with no error thrown.
  EXPECT_EQ(op->Run(), 1);
  EXPECT_EQ(op->Run(), 0);
  op->Remove();

  KelGeoOpInjectFault(KelDistanceMinPtCrv::OperatorId, KelGeoOpFault::NullOperator);
  // Drops the fault just armed as well as the one still pending for the other identifier.
  KelGeoOpClearFaults();
  op = KelCreateDistanceMin(factory, nullptr, point, line);
  EXPECT_NE(op, nullptr);
  op->Remove();
  factory->Release();
}

class SomeExtension : public KelExtGeoOperator {
 public:
  const char* GetOperatorId() const override { return "SomeExtension"; }
  int RunOperator() override { return 0; }
};

class FactoryOperator : public KelGeoOperator {
 public:
  explicit FactoryOperator(KelGeoFactory* factory) : KelGeoOperator(factory, nullptr) {}
  const char* GetOperatorId() const override { return "FactoryOperator"; }

 protected:
  int RunOperator() override { return 0; }
};

// The host's part of an extension's input is its operator's resolution and configuration,
// which only a replay reads back; a geometric extension has no top output of its own.
TEST(KelExtGeoOperator, TheHostsInputPartIsTheOperatorsResolutionAndConfiguration) {
  SomeExtension extension;
  TimedOperator noFactory(nullptr);
  // This host has no factory, hence no resolution to write.
  extension.Attach(&noFactory);
  KelGevStream refused;
  KelError* error = GevTkCompatCtx([&] { extension.WriteInputExt(refused); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();

  KelGeoFactory* factory = new KelGeoFactory(0.01);
  FactoryOperator host(factory);
  extension.Attach(&host);
  KelGevStream stream;
  extension.WriteInputExt(stream);
  KelGevStream recorded(stream.GetBytes());
  double resolution = 0;
  // Starts at 1 so that the 0 expected below can only come from the stream.
  unsigned char configuration = 1;
  recorded.GetMathStreamImpl()->ReadDouble("", resolution);
  recorded.GetMathStreamImpl()->ReadBoolean("", configuration);
  EXPECT_EQ(resolution, 0.01);
  EXPECT_EQ(configuration, 0);
  // The resolution, then one flag, make up the whole input; a field added to it would show here.
  EXPECT_TRUE(recorded.GetMathStreamImpl()->AtEnd());

  // Read outside a replay, the input has no replay to give its factory to.
  KelGevStream outside(stream.GetBytes());
  KelSoftwareConfiguration* read = nullptr;
  error = GevTkCompatCtx([&] { KelExtGeoOperator::LoadInputExt(outside, read); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();

  KelGevStream output;
  extension.WriteTopOutputExt(output);
  EXPECT_TRUE(output.GetBytes().empty());
  EXPECT_EQ(extension.ReadTopOutputExt(output), nullptr);
  KelGevOutput text;
  EXPECT_EQ(extension.ValidateTopOutputExt(nullptr, text), 0);
  factory->Release();
}

}  // namespace
