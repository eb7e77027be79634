#pragma once
#include "KelM2TuvObject.h"

// What an analyser found.
enum M2TuvAnalyserStatus {
  M2TuvAnalyserStatus_UNDEF = -1,
  M2TuvAnalyserStatus_OK = 0,
  M2TuvAnalyserStatus_MFTHIN = 1,   // thin face
  M2TuvAnalyserStatus_MFTHIN1 = 2,  // thin face whose contours have v-edges without host face
  M2TuvAnalyserStatus_INVFACES = 3,
  M2TuvAnalyserStatus_MEZEDGE = 4,  // p-curve chain of an M edge that doubles back
  M2TuvAnalyserStatus_MESMILE = 5,  // p-curve list to replace by its repair
  M2TuvAnalyserStatus_MESIMPLIF = 6,
  M2TuvAnalyserStatus_MSHMULTISH = 7,
  M2TuvAnalyserStatus_MFGeometryOnly = 8,
  M2TuvAnalyserStatus_GOBP = 9  // v-edge end moved onto a patch border
};

// "M2TuvAnalyserStatus_" and the value's name, or "M2TuvAnalyserStatus_???".
const char* AnalyserStatusName(int status);

// A finding made while one object migrates that can be judged only once a whole shell or edge
// has been seen. The analyser names the analysed object (not owned) with a status; Analyse
// evaluates it and hands it to the engine's analyser collector when it reports something,
// and the corrector later applies the status's correction to the collected ones.
class KelM2TuvObjectAnalyser : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvObjectAnalyser)

 public:
  ~KelM2TuvObjectAnalyser() override = default;
  KelM2TuvObjectAnalyser(const KelM2TuvObjectAnalyser&) = delete;
  KelM2TuvObjectAnalyser& operator=(const KelM2TuvObjectAnalyser&) = delete;

  // Evaluates; on a non-zero answer the engine's collector (made when missing) takes the
  // analyser over, otherwise it stays with its maker, who deletes it. Answers the evaluation.
  int Analyse();

  // After the object base's virtual operations: performs or evaluates the analysis and
  // answers non-zero when there is something to report.
  virtual int Evaluate() = 0;
  virtual void DumpSubObjects() const = 0;

  // "KelM2TuvObjectAnalyser ", the level, the status, the analysed object and the text on the
  // main channel, then the sub-objects.
  void TraceAnalyser(const char* text) const;

  KelM2TuvObject* GetAnalysedObject() const { return _analysedObject; }
  // The analysed object's id when the analyser was made (-1 without object); an object found
  // later at the same address but with another id is not the one analysed.
  int GetAnalysedObjectId() const { return _analysedObjectId; }
  int GetLevel() const { return _level; }
  int GetStatus() const { return _status; }
  unsigned char IsValid() const { return _valid; }
  void SetValid(unsigned char valid) { _valid = valid; }
  // Set by the corrector once the finding has reached the caller, so that it never does twice.
  bool IsCorrected() const { return _corrected; }
  void SetCorrected() { _corrected = true; }

 protected:
  KelM2TuvObjectAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level, int status);

 private:
  KelM2TuvObject* _analysedObject;  // not owned
  int _analysedObjectId;
  int _level;
  unsigned char _valid = 0;
  int _status;
  bool _corrected = false;
};
