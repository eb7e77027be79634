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
  using KelExtGeoOperator::CheckInputExt;
  using KelExtGeoOperator::CheckOutputExt;
  virtual int CheckInputExt(KelGevOutput& output);
  virtual int CheckOutputExt(KelGevOutput& output);
  // Declares the operator's inputs; the base marks them fully defined.
  virtual void RequireDefinitionOfInputAndOutputObjects() { _fullyDefined = true; }
  void SetFullyDefinedForInputAndOutputObjects(bool defined) { _fullyDefined = defined; }
  bool IsFullyDefinedForInputAndOutputObjects() const { return _fullyDefined; }
  // The host's own part of the input stream (the operator's freeze mode and inputs).
  void WriteInputExt(KelGevStream& stream) override;

 private:
  bool _fullyDefined = false;
};
