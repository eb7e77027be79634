#pragma once
#include <fstream>
#include <memory>

#include "KelListPtrs.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"
#include "KelM2TuvWireCurve.h"
#include "KelM2TuvWireNode.h"

class KelM2TuvObjects;
class KelM2TuvWire;

// Decides how the M curves of a wire must be walked for the wire to be continuous: one wire
// curve per M curve that has host curves, one node per junction (the last node of a closed
// wire joins the last curve to the first). The analysis checks every node and groups the
// curves by their KO nodes and their senses; the corrections invert the curves walked against
// the majority (or, for data of the older product edition in the mode "KelM2TuvModeImportPim",
// move a curve into a hole and force the walk forward); GetLists hands back the host curves
// in walking order with their orientations.
//
// Every answer is a return code, 0 done and 1 failed or nothing to work on; nothing throws.
// The checker also writes the wire trace: one line of tags on the main trace and, with
// "KelM2TuvWireOfstream" 1, "KelM2TuvWireFile" and "TSU_LOG_NAME" set, appended to that file,
// whose name is cleaned of separators and ".." and placed in the debug directory.
class KelM2TuvWireChecker {
 public:
  explicit KelM2TuvWireChecker(KelM2TuvWire* wire);
  ~KelM2TuvWireChecker();
  KelM2TuvWireChecker(const KelM2TuvWireChecker&) = delete;
  KelM2TuvWireChecker& operator=(const KelM2TuvWireChecker&) = delete;

  void Clear();
  int IniChecker(const KelM2TuvObjects* curves, unsigned char closed);
  int AnaChecker(double tolerance);
  int RunChecker();
  void GetLists(KelListPtrKelCurve& curves, KelRawCollint& orientations) const;

  void DumpChecker(const char* title, const char* prefix);
  void DumpNodes() const;
  void GetTraceTags(KelListValKelUnicodeString& tags) const;
  void WireTrace(const char* prefix, const KelListValKelUnicodeString& tags);
  void FilePrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  int GetNbCurves() const { return _nbCurves; }
  int GetNbNodes() const { return _nbNodes; }
  int GetDirection() const { return _direction; }
  unsigned char IsCorrected() const { return _corrected; }
  // 0-based; null out of range.
  KelM2TuvWireCurve* GetWireCurve(int index) const;
  KelM2TuvWireNode* GetWireNode(int index) const;

 private:
  void Initialise();
  int CheckNodes();
  void GroupWireCurves();
  int CorrectWireCurves();
  int CorrectWireCurvesFromPim();
  int Correct2WireCurvesFromPim();
  int CorrectNWireCurvesFromPim();
  int InvertAllWireCurves();
  int FillGapsWhenPossible();
  int ForceForwardOrientation();
  // The wire's migration key as the traces print it.
  int TraceKey() const;
  const char* OrientationTag() const;
  static bool IsPim();
  // Checks node k again after curves moved, with its announcement.
  void RecheckNode(int k);

  std::unique_ptr<KelM2TuvWireCurve[]> _TCurvs;
  std::unique_ptr<KelM2TuvWireNode[]> _TNodes;
  KelM2TuvWire* _wire;  // not owned
  int _nbCurves;
  int _nbNodes;
  int _direction;
  double _tolerance;
  unsigned char _closed;
  unsigned char _corrected;
  unsigned char _C0;
  unsigned char _geoWarning;
  unsigned char _AllOriOK;
  unsigned char _AllOriREVERSE;
  unsigned char _AllOriKO;
  std::unique_ptr<KelListOfKelM2TuvWireCurve> _ko0, _ko1, _ko2;
  std::unique_ptr<KelListOfKelM2TuvWireCurve> _backward, _forward;
  std::unique_ptr<std::ofstream> _ofstream;
};
