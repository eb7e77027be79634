#pragma once
#include <string>

#include "KelExtTopOperator.h"
#include "KelListPtr.h"

class KelGMErrorInfo;
class KelM2TuvEngine;
class KelM2TuvObject;
class KelM2TuvObjects;
class KelM2TuvShell;
class KelMMMEngine;
class KelMMMObject;

using KelListPtrKelGMErrorInfo = KelListPtr<KelGMErrorInfo>;

// The engine's replay operator: the extension through which one transfer of the module runs
// as a host topological operator. The engine's creation makes it first and hands it to the
// engine's host base, which owns it, keeps the copy of the top data the engine was made with
// and makes the engine its top operator. It holds the M object to transfer, which stays the
// caller's; running the operator transfers it and makes the body the engine's result.
//
// A recorded transfer is two streams. The input holds the check level, the host's part, then
// in a factory section of the engine's factory the engine's settings and modes and the
// record of the object's tree; the output holds the host's part (the result), then in such a
// section each unsuccessful object of the transfer with its error, the object whole at its
// first occurrence and by id afterwards. The loader KelLoadKelM2TuvEngineOperator rebuilds a
// runnable engine from an input; in a replay the recorded output is read back as the
// reference (a temporary M engine holding the reference objects, with their errors) that the
// replayed output is validated against.
class KelExtTopMEngineOperator : public KelExtTopOperator {
  KEL_DECLARE_CLASS(KelExtTopMEngineOperator)
 public:
  KelExtTopMEngineOperator();
  ~KelExtTopMEngineOperator() override;

  // The host asks for the inputs again after each new object.
  void SetObjectT(KelMMMObject* object);
  KelMMMObject* GetObjectT() const { return _objectT; }
  KelM2TuvEngine* GetEngine() const;

  const char* GetOperatorId() const override;
  // Transfers the object; a missing object, implementation or engine does nothing. The
  // transfer reports its failures through the engine, never through this answer: always 1.
  int RunOperator() override;
  // A new stream factory, after naming the records to come after the object's key
  // ("_M2Tuv_<low 32 bits of the key>_"); runtime level 1, stream version 2.
  KelIGevStreamFactory* IsRecordableExt(short& runtimeLevel, short& streamVersion) override;
  void DumpExt(KelGevOutput& output) const override;
  void DumpOutputExt(KelGevOutput& output) const override;
  void WriteInputExt(KelGevStream& stream) override;
  void WriteTopOutputExt(KelGevStream& stream) override;
  // Reads a recorded output into the reference; the reference journal (the caller's), or null.
  KelTopCheckJournal* ReadTopOutputExt(KelGevStream& stream) override;
  // 1 when the replayed body and the unsuccessful objects with their errors match the reference.
  int ValidateTopOutputExt(KelTopCheckJournal* reference, KelGevOutput& output) override;
  void DumpTopOutputExt(KelTopCheckJournal* journal, KelGevOutput& output) const override;
  // Checks active only when "KelM2TuvCheckInput" / "KelM2TuvCheckOutput" were set at load: 0
  // accepted, 2 refused. An object that has no implementation cannot be transferred, and is
  // refused.
  int CheckInputExt(KelGevOutput& output) override;
  int CheckOutputExt(KelGevOutput& output) override;
  // The inputs of an object are its C2 geometry, without duplicates.
  void RequireDefinitionOfInputAndOutputObjects() override;

  // Under "KelM2Tuv_GevReplay_KeyMFace", the recorded tree of a shell is a new shell (the
  // caller's) holding the face of that key, with its neighbours across the edges of its loops
  // under "KelM2Tuv_GevReplay_KeyMFace_Voisins", each with its orientation in the shell; null
  // when anything it needs is missing.
  KelM2TuvShell* MakeKeyMFaceShell() const;

  // The reference of a replay, read by ReadTopOutputExt: the recorded unsuccessful objects
  // (an entry may be null) and their errors, in the recorded order.
  KelMMMEngine* GetReferenceMEngine() const { return _referenceMEngine; }
  const KelM2TuvObjects& GetReferenceObjects() const { return *_referenceObjects; }
  const KelListPtrKelGMErrorInfo& GetReferenceErrors() const { return *_referenceErrors; }

 private:
  // The record prefix of the object: "_M2Tuv_", the low 32 bits of its key, "_".
  std::string RecordPrefix() const;
  void DumpObject(const KelM2TuvObject* object, KelGevOutput& output) const;
  void ClearReference();

  KelMMMEngine* _referenceMEngine = nullptr;       // owned
  KelMMMObject* _objectT = nullptr;                // not owned
  KelM2TuvObjects* _referenceObjects;              // owned; the list does not own its entries
  KelListPtrKelGMErrorInfo* _referenceErrors;      // owned, with its entries
};

// The replay's loader of a recorded transfer: the engine rebuilt from the input, ready to
// run, or null for a record of an operator without engine (or when no engine could be
// made). The temporary M engine that owns it is among the replay's tools from the moment it
// is made, so that a load that fails half way leaves nothing behind.
extern "C" __attribute__((visibility("default"))) KelGeoOperator* KelLoadKelM2TuvEngineOperator(KelGevStream& stream);
