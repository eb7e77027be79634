#pragma once
#include "KelExtGeoOperator.h"

class KelBody;
class KelGevOutput;
class KelGevStream;
class KelTopData;
class KelTopOperator;

// The extension of a topological operator (a geometric operator's extension): what lets the
// record/replay tool treat it as a recordable operator, and what runs it when it is attached.
// Made without operator; the operator that takes it (KelTopOperator's constructor or
// RequireExtensible) attaches itself and owns it.
//
// The host's part of a recorded input adds to the geometric part (resolution, configuration)
// the operator's freeze mode and its input geometries, so that a replay rebuilds them without
// the recording process (KelTopOperator::LoadInOutput). The host's part of the output is the
// result (KelTopCheckJournal::Result), which a replay reads back as its reference journal
// and validates the replayed result against.
class KelExtTopOperator : public KelExtGeoOperator {
  KEL_DECLARE_CLASS(KelExtTopOperator)
 public:
  KelExtTopOperator() = default;
  ~KelExtTopOperator() override;

  KelTopOperator* GetTopOperator() const;
  // The top data of the operator; null without operator.
  KelTopData* GetOperatorTopData() const;
  const char* GetOperatorId() const override { return "KelTopOperator"; }

  // The run of the operator; without an override of its own an extension has nothing to run
  // and fails loudly.
  int RunOperator() override;
  // The result held by the operator.
  virtual KelBody* GetResult() const;
  virtual void SetResult(KelBody* body);
  // The host check diagnostics of input and output: 0 accepted, 2 refused.
  int CheckInputExt(KelGevOutput& output) override;
  int CheckOutputExt(KelGevOutput& output) override;
  // Declares the operator's inputs; the base marks them fully defined.
  virtual void RequireDefinitionOfInputAndOutputObjects() { _fullyDefined = true; }
  void SetFullyDefinedForInputAndOutputObjects(bool defined) { _fullyDefined = defined; }
  bool IsFullyDefinedForInputAndOutputObjects() const { return _fullyDefined; }
  void WriteInputExt(KelGevStream& stream) override;
  void WriteTopOutputExt(KelGevStream& stream) override;
  // The journal holds the operator's factory (the replay's).
  KelTopCheckJournal* ReadTopOutputExt(KelGevStream& stream) override;
  int ValidateTopOutputExt(KelTopCheckJournal* reference, KelGevOutput& output) override;
  void DumpTopOutputExt(KelTopCheckJournal* journal, KelGevOutput& output) const override;

 private:
  bool _fullyDefined = false;
};
