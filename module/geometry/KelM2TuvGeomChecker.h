#pragma once
#include "KelListPtrs.h"

class KelM2TuvEngine;

// A debug check of converted geometry with the host's curve and surface checkers, active
// only when "MMM_CHECK_GEOMETRY" was set when the checker was made. Failing geometry is
// reported on the host's standard output and saved, with the checkers' texts, as debug
// files. It changes no geometry and reports nothing to the engine; host errors of the
// checkers go to the caller, who runs it in a guarded block.
class KelM2TuvGeomChecker {
 public:
  // number: put in the names of the p-curve files ("MPC" and the number).
  KelM2TuvGeomChecker(KelM2TuvEngine* engine, int number);
  ~KelM2TuvGeomChecker();
  KelM2TuvGeomChecker(const KelM2TuvGeomChecker&) = delete;
  KelM2TuvGeomChecker& operator=(const KelM2TuvGeomChecker&) = delete;

  // With findings, every p-curve of the list is saved with the texts of the faulty ones as
  // "_CheckPCurveError_MPC<number>" (errors) and "_CheckPCurveWarning_MPC<number>"
  // (warnings). The second argument is not used.
  void CheckPCurveList(const KelListPtrKelPCurve& pcurves, int);
  // With errors, every surface of the list is saved with the texts as "CheckSurfaceError_".
  void CheckSurfaceList(const KelListPtrKelSurface& surfaces);

 private:
  bool IsRunnable() const;

  KelM2TuvEngine* _engine;  // not owned
  int _number;
  int _active;
};
