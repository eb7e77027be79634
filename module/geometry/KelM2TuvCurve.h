#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"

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

  void Save() override;
  // A curve outside any wire becomes a wire body of the target.
  void Migrate(KelBody* target) override;
  void GetResultingCells(KelListPtrKelCell& cells) override;
  // The C2 curves and their orientation; asks the M curve only while none is kept.
  virtual void MakeC2(KelListPtrKelCurve& curves, short& orientation);

  // Debug check of a curve list under "MMM_CHECK_GEOMETRY".
  void CheckQuality(KelListPtrKelCurve& curves);
  // 1-based; null out of range.
  KelCurve* GetKelCurve(int i) const;
  void GetNbCurves(int& count) const { count = _LCurves.Size(); }
  void SetClosureOn() { _closure = 1; }
  unsigned char GetClosure() const { return _closure; }
  void SetM2TuvWire(KelM2TuvWire*& wire) { _m2tuvWire = wire; }

 protected:
  KelM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, uint64_t key);

  KelListPtrKelCurve _LCurves;  // not owned
  short _ori = 0;

 private:
  KelWire* _wire = nullptr;             // not owned; made by Migrate for a lone curve
  unsigned char _closure = 0;
  KelM2TuvWire* _m2tuvWire = nullptr;   // not owned
};
