#pragma once
#include <memory>

#include "KelGeoOperator.h"
#include "KelListPtrs.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

class KelGevStream;
class KelIGevStreamFactory;
class KelM2TuvCellManager;
class KelM2TuvEdge;
class KelM2TuvEngine;
class KelM2TuvObject;

// The replay's loader of a recorded merge: the rebuilt merger runs on the factory of its first
// p-curve, without engine.
extern "C" __attribute__((visibility("default"))) KelGeoOperator* KelLoadKelLPCMerger(KelGevStream& stream);

// The merger of two host p-curve lists into edge curves, run as a host geometric operator
// (identifier and timer "KelLPCMerger"), so that it can be timed, recorded and replayed like
// any other. With an engine it takes the engine's factory, tolerances, CMC/CIC mode and cell
// manager; on a factory alone its tolerances are the resolution and ten times it, and a run
// makes a cell manager of its own.
//
// The lists, their orientation lists and the result lists are the caller's (not owned), except
// those a replay's loader made: the merger it rebuilt owns them and frees them when it goes.
class KelLPCMerger : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelLPCMerger)
 public:
  // A null factory goes to the null trap.
  KelLPCMerger(KelGeoFactory* factory, KelSoftwareConfiguration* softConf);
  ~KelLPCMerger() override;

  const char* GetOperatorId() const override;
  KelGeoOpTimer* GetTimer() const override;

  // 0 when the input is taken: exactly two lists, each orientation list as long as its
  // p-curve list, and both result lists. Otherwise 1, and the operator holds no input.
  int SetInputLPC(int n, KelListPtrKelPCurve** lists, KelRawCollint* oris, KelListPtrKelEdgeCurve* out,
                  KelRawCollint* outOris);
  void SetEngine(KelM2TuvEngine* engine);
  void SetTolerances(double tolPT, double tolCV) {
    _tolPTIN = tolPT;
    _tolCVIN = tolCV;
  }
  void SetM2TuvEdge(KelM2TuvEdge* med) { _med = med; }
  void SetCallerObject(KelM2TuvObject* callerObject) { _callerObject = callerObject; }
  void SetDebugName(const KelUnicodeString& name) { _debugName = name; }
  void SetTraceFlag(int traceFlag) { _traceFlag = traceFlag; }
  // What the engine would hand over, for a caller that gives its tolerances itself.
  void SetModeCIC(int modeCIC) { _modeCIC = modeCIC; }
  void SetCellManager(KelM2TuvCellManager* manager) { _cellManager = manager; }
  void SetSoftwareConfiguration(KelSoftwareConfiguration* softConf) { _softConf = softConf; }

  // A merge of two lists is recorded when each list has one orientation for all its p-curves:
  // only that one orientation per list is written.
  KelIGevStreamFactory* IsRecordable(short& runtimeLevel, short& streamVersion) override;
  void WriteInput(KelGevStream& stream) override;
  void WriteOutput(KelGevStream& stream) override;

  int GetModeCIC() const { return _modeCIC; }
  int GetNbLPC() const { return _nLPC; }
  KelListPtrKelPCurve* GetLPC(int i) const { return _nLPC == 2 && i >= 0 && i < 2 ? _TLPC[i] : nullptr; }
  const KelRawCollint* GetOriLPC(int i) const { return _nLPC == 2 && i >= 0 && i < 2 ? &_TOriLPC[i] : nullptr; }
  KelListPtrKelEdgeCurve* GetOutEdgeCurves() const { return _outEdgeCurves; }
  double GetTolPTIN() const { return _tolPTIN; }
  double GetTolCVIN() const { return _tolCVIN; }
  const KelUnicodeString& GetDebugName() const { return _debugName; }

 protected:
  // 0 after a merge, 1 when the input is refused (nothing changed).
  int RunOperator() override;

 private:
  friend KelGeoOperator* KelLoadKelLPCMerger(KelGevStream& stream);
  // What a replay's loader rebuilt for this merger alone: no other merger touches it.
  struct ReplayInputs {
    KelListPtrKelPCurve lists[2];
    KelListPtrKelPCurve* listArray[2] = {&lists[0], &lists[1]};
    KelRawCollint orientations[2];
    KelListPtrKelEdgeCurve outEdgeCurves;
    KelRawCollint outOris;
  };
  void DeleteReplayInputs();
  std::unique_ptr<ReplayInputs> _replayInputs;

  KelUnicodeString _debugName;
  int _traceFlag = 0;
  KelM2TuvEdge* _med = nullptr;                     // not owned
  KelM2TuvObject* _callerObject = nullptr;          // not owned
  KelGeoFactory* _factory = nullptr;                // not owned
  KelSoftwareConfiguration* _softConf = nullptr;    // not owned
  KelM2TuvEngine* _engine = nullptr;                // not owned
  int _modeCIC = 0;
  KelM2TuvCellManager* _cellManager = nullptr;      // not owned (the engine's)
  double _tolPTIN = 0.0;
  double _tolCVIN = 0.0;
  int _nLPC = 0;
  KelListPtrKelPCurve** _TLPC = nullptr;            // not owned
  KelRawCollint* _TOriLPC = nullptr;                // not owned
  KelListPtrKelEdgeCurve* _outEdgeCurves = nullptr; // not owned
  KelRawCollint* _outOris = nullptr;                // not owned
};
