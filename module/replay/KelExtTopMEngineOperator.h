#pragma once
#include "KelExtTopOperator.h"

class KelM2TuvEngine;
class KelMMMObject;

// The engine's replay operator: the extension through which one transfer of the module runs
// as a host topological operator. The engine's creation makes it first and hands it to the
// engine's host base, which owns it, keeps the copy of the top data the engine was made with
// and makes the engine its top operator. It holds the M object to transfer, which stays the
// caller's; running the operator transfers it and makes the body the engine's result.
class KelExtTopMEngineOperator : public KelExtTopOperator {
  KEL_DECLARE_CLASS(KelExtTopMEngineOperator)
 public:
  KelExtTopMEngineOperator() = default;
  ~KelExtTopMEngineOperator() override;

  // The host asks for the inputs again after each new object.
  void SetObjectT(KelMMMObject* object);
  KelMMMObject* GetObjectT() const { return _objectT; }
  KelM2TuvEngine* GetEngine() const;

  const char* GetOperatorId() const override { return "KelM2TuvEngineOperator"; }
  // Transfers the object; a missing object, implementation or engine does nothing. The
  // transfer reports its failures through the engine, never through this answer: always 1.
  int RunOperator() override;
  // The inputs of an object are its C2 geometry.
  void RequireDefinitionOfInputAndOutputObjects() override;

 private:
  KelMMMObject* _objectT = nullptr;  // not owned
};
