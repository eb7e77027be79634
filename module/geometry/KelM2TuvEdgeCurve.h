#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"

class KelMMMEdgeCurve;

// The implementation object of an M edge curve: the host edge curves the caller gives for an
// M edge, asked of the M edge curve once, kept with their orientation and handed out as
// copies. It makes no cells. The edge curves live in the host factory; the list does not own
// them.
class KelM2TuvEdgeCurve : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvEdgeCurve)

 public:
  KelM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve, uint64_t key);
  ~KelM2TuvEdgeCurve() override;

  void Save() override;
  // Empties the list: an edge curve has no cells of its own.
  void GetResultingCells(KelListPtrKelCell& cells) override { cells.RemoveAll(); }
  virtual void MakeC2(KelListPtrKelEdgeCurve& edgeCurves, short& orientation);

  // Debug check of an edge-curve list under "MMM_CHECK_GEOMETRY".
  void CheckQuality(KelListPtrKelEdgeCurve& edgeCurves);
  // 1-based; null out of range.
  KelEdgeCurve* GetKelEdgeCurve(int i) const;
  void GetNbCurves(int& count) const { count = _LEdgeCurves.Size(); }
  void SetClosureOn() { _closure = 1; }
  unsigned char GetClosure() const { return _closure; }

 private:
  KelListPtrKelEdgeCurve _LEdgeCurves;  // not owned
  short _ori = 0;
  unsigned char _closure = 0;
};
