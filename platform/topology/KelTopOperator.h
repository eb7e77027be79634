#pragma once
#include "KelGeoOperator.h"
#include "KelListPtrs.h"
#include "KelTopData.h"

class KelExtTopOperator;
class KelGeoFactory;
class KelGevOutput;
class KelGevStream;

// The base of the host's topological operators: a geometric operator (KelGeoOperator: made by
// a creation function, run once, read and removed by its caller) on a factory with a top data
// (copied), answering a result body. The freeze mode says what becomes of the result at the
// end of Run: 0 it stays as it is, anything else completes and freezes it (KelBody::Completed,
// which throws when it is not valid).
//
// An operator may carry an extension (KelExtTopOperator) that does the run for it and answers
// the record/replay tool; it owns it. Without one, RunOperator is the derived class's.
class KelTopOperator : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelTopOperator)
 public:
  KelTopOperator(KelGeoFactory* factory, const KelTopData* topData, int freezeMode = 0,
                 KelExtTopOperator* extension = nullptr);
  ~KelTopOperator() override;

  // The extension's identifier when there is one, else the operator's class name.
  const char* GetOperatorId() const override;
  KelTopData* GetTopData() { return &_topData; }
  void SetFreezeMode(int mode) { _freezeMode = mode; }
  int GetFreezeMode() const { return _freezeMode; }

  KelExtGeoOperator* GetExtension() const override;
  // The work: the extension's when there is one; an operator with neither fails loudly.
  int RunOperator() override;
  virtual KelBody* GetResult() const { return _result; }
  // The operator holds a reference on its result.
  virtual void SetResult(KelBody* body);
  // The host check diagnostic of the result: 0 accepted (a body valid for the host's rule
  // set), 2 refused (no result, or an invalid one); a line on the output says which.
  using KelGeoOperator::CheckOutput;
  virtual int CheckOutput(KelGevOutput& output);
  virtual void RequireDefinitionOfInputAndOutputObjects();
  // The extension, made when the operator has none.
  KelExtTopOperator* RequireExtensible();

  // The operator's input objects, each with the journal type it came with (34 for inputs).
  void AddInputObjects(const KelListPtrKelGeometry& objects, int journalType = 34);
  const KelListPtrKelGeometry& GetInputObjects() const { return _inputs; }
  // The topological part of the host's input (the freeze mode and the input geometries, in
  // a factory section of their own), which the extension writes after the geometric part.
  void WriteHostInput(KelGevStream& stream) const;
  // Reads back the host's part of a recorded input without an operator, as the loaders of
  // recorded operators do: the factory made from the recorded resolution, which belongs to
  // the replay (borrowed), the top data with the recorded configuration, the freeze mode, and
  // the input geometries appended to inputs (borrowed from the factory).
  static void LoadInOutput(KelGevStream& stream, KelGeoFactory*& factory, KelTopData& topData, int& freezeMode,
                           KelListPtrKelGeometry& inputs);

 protected:
  // The geometric operator's run (RunOperator, kernel failures turned into host errors),
  // then the result's completion under the freeze mode.
  int RunWork() override;
  // The host asks the extension for its inputs while they are not fully defined.
  void RequireRecordedInputs() override;

 private:
  KelTopData _topData;
  int _freezeMode;
  KelExtTopOperator* _extension;  // owned
  KelBody* _result = nullptr;     // one reference
  KelListPtrKelGeometry _inputs;  // one reference each
};
