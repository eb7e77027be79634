#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"
#include "KelRawCollVal.h"

class KelMMMCurve;
class KelMMMCurveConverter;
class KelM2TuvWire;

// The implementation object of an M curve: the host curves that stand for it, asked of the M
// curve once, kept with their common orientation and handed out as copies. The curves live in
// the host factory; the list does not own them.
class KelM2TuvCurve : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvCurve)

 public:
  KelM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, uint64_t key);
  ~KelM2TuvCurve() override;

  // Object record (KelM2TuvGeometryRecord.cpp); converters keep it.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  // Replay checks: valid when it holds host curves; its geometry is its C2 curves.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;

  void Save() override;
  // A curve outside any wire becomes a wire of the target body; a failure makes the curve
  // unsuccessful and adds nothing.
  void Migrate(KelBody* target) override;
  // The edges of its own wire (their last images after healing), or those its M wire made
  // from it.
  void GetResultingCells(KelListPtrKelCell& cells) override;
  // The C2 curves and their orientation; asks the M curve only while none is kept.
  virtual void MakeC2(KelListPtrKelCurve& curves, short& orientation);

  // Debug check of a curve list under "MMM_CHECK_GEOMETRY".
  void CheckQuality(KelListPtrKelCurve& curves);
  // The check itself, shared with the edge curves: every curve goes to a save collector, the
  // host curve checker runs on each, its counts go to the error channel and the faulty
  // curves' texts to an error text; the collector is saved as "CheckCurveError_" and the
  // text as "CheckPCurveError_" whenever it holds a curve.
  static void CheckCurveList(const KelM2TuvTransferContext& context, const KelListPtrKelCurve& curves);
  // 1-based; null out of range.
  KelCurve* GetKelCurve(int i) const;
  void GetNbCurves(int& count) const { count = _LCurves.Size(); }
  void SetClosureOn() { _closure = 1; }
  unsigned char GetClosure() const { return _closure; }
  void SetM2TuvWire(KelM2TuvWire*& wire) { _m2tuvWire = wire; }
  KelWire* GetWire() const { return _wire; }
  // The orientation of its C2 curves, 0 before the conversion.
  short GetOrientation() const { return _ori; }

  // One host wire of the curves, added to the target body, and answered (it lives there).
  // Unless "KelM2Tuv_UnforceValidCurves" is set, the curves are first chained at the engine's
  // point tolerance; a list that does not chain keeps the caller's order and orientations. A
  // closure other than 0 asks for a closed wire. No curve to make a wire of is an internal
  // error; host errors are passed on after the operator and its result body are cleaned up.
  static KelWire* CreateWireGev(KelM2TuvEngine* engine, const KelListPtrKelCurve& curves, const KelRawCollint& orientations,
                                unsigned char closure, KelBody* target);

 protected:
  // The replay members under the class word of the trace lines; a converter's refusal
  // gives no words.
  int CheckCurves(const char* what, const char* words);
  void AppendC2Curves(const char* what, KelListPtrKelGeometry& geometries);

  KelM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, uint64_t key);

  KelListPtrKelCurve _LCurves;  // not owned
  short _ori = 0;

 private:
  KelWire* _wire = nullptr;             // not owned; made by Migrate for a lone curve
  unsigned char _closure = 0;
  KelM2TuvWire* _m2tuvWire = nullptr;   // not owned
};
