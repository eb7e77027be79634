#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"
#include "KelRawCollVal.h"

class KelCurve;
class KelM2TuvCurve;
class KelM2TuvObjects;
class KelMMMWire;
class KelWire;

// The implementation object of an M wire: its M curves in the caller's order, each with the
// orientation in which the caller says the wire runs along it, and a closed flag. Migrating
// it makes one host wire of the curves' C2 host curves, in three levels: 0 the host curves
// (a curve whose conversion fails is left out and reported unsuccessful), 1 the orientation
// and order repairs (by default the wire checker, "KelM2TuvWireV2" 1; the pairwise former
// method at 0) and, under "KelM2TuvCheckWiresInternalGap", the refusal of a hole larger than
// the curve tolerance ("InvalidWireGapERR_420"), 2 the host wire. A wire that fails is in the
// engine's unsuccessful objects with its error and a diagnosis that shows it.
//
// A made wire records its host wire and tells its curves they belong to it, whether it was
// migrated on its own or through its body, so that the curves answer their cells.
class KelM2TuvWire : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvWire)
 public:
  KelM2TuvWire(KelM2TuvEngine* engine, KelMMMWire* mwire, uint64_t key);
  ~KelM2TuvWire() override;

  void AddCurve(KelM2TuvObject* curve, int orientation);
  void SetClosureOn() { _closed = 1; }
  unsigned char IsClosed() const { return _closed; }
  KelM2TuvObjects* GetCurves() const { return _curves; }
  const KelRawCollint* GetOrientations() const { return _LOrientations; }
  KelWire* GetHostWire() const { return _hostWire; }

  // 1 with the host wire (made in the engine's working body), or 0 with a null wire when it
  // failed.
  int Make(KelWire*& wire);
  // Make, then the host wire goes into the target body as a loose domain.
  void Migrate(KelBody* target) override;
  // A deleted curve leaves the wire with its orientation.
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  // Appends the edges of the host wire made from the curve's host curves; nothing for a
  // curve that is not in the wire or before the wire is made.
  void GetCells(const KelM2TuvCurve* curve, KelListPtrKelCell& cells) const;
  void Save() override;
  int CurrentLevel() const override { return _level; }

  // The wire's record and its checks belong to record and replay. The record
  // (KelM2TuvWireRecord.cpp) ends with the closed flag, "Wire closed", so that a replayed
  // wire keeps its closure. A curve read beyond the orientations recorded is linked without
  // one, the orientation list left as recorded.
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  int CheckMObject() override;
  void ResetStreamBooleanFlag() override;
  // Its curves added to the edge counter.
  void GetMObjectStatistics(int& edges);

 private:
  void L0MakeWireGeometry(KelListPtrKelCurve& curves, KelRawCollint& orientations);
  void L1CheckAndCorrectCurvesConnexity3D(KelListPtrKelCurve& curves, KelRawCollint& orientations, double tolerance);
  void L1CheckAndCorrectCurvesConnexity3DV2(KelListPtrKelCurve& curves, KelRawCollint& orientations, double tolerance);
  // 1 when curve1 (its orientation corrected when needed) goes on from curve0.
  int L1CheckAndCorrectCurvesConnexity3D(KelCurve* curve0, int orientation0, KelCurve* curve1, int& orientation1,
                                         double tolerance);
  // 1 when the oriented end of curve0 is within the tolerance of the oriented start of curve1.
  int L1CheckCurvesConnexity3D(KelCurve* curve0, int orientation0, KelCurve* curve1, int orientation1,
                               double tolerance);
  // 0 at the first hole (every end of a curve farther than the tolerance from every end of the
  // previous one), with the positions of both curves; else 1.
  unsigned char L1CheckWiresInternalGap(const KelListPtrKelCurve& curves, double tolerance, KelRawCollint& gaps);
  void ManageDiagnosis(KelError* error, const KelListPtrKelCurve& curves, const KelRawCollint& gaps);
  void TraceCurveIdent(const KelCurve* curve, KelUnicodeString& text) const;

  KelM2TuvObjects* _curves;       // owned list; the curves are not
  KelRawCollint* _LOrientations;  // owned
  unsigned char _closed = 0;
  KelWire* _hostWire = nullptr;  // not owned; in the target body
  int _level;
};
