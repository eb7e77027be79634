#pragma once
#include "KelIsoParameter.h"
#include "KelPCurve.h"

// A p-line: the straight segment of the parameter plane from one surface parameter to
// another. Its parameter is the arc length in the parameter plane, from 0 at the start.
class KelPLine : public KelPCurve {
  KEL_DECLARE_CLASS(KelPLine)
 public:
  // start and end must be apart by more than the parametric epsilon (else a host error).
  KelPLine(KelSurface* surface, const KelSurParam& start, const KelSurParam& end);

  unsigned int GetTypeId() const override { return KelPLineTypeCode; }
  // 1 when U is constant along the line, 2 when V is, else 0 (within the parametric epsilon).
  KelIsoParameter GetIsoParameter() const;
  const KelSurParam& GetStartSurParam() const { return _start; }
  const KelSurParam& GetEndSurParam() const { return _end; }
  // Moves the ends: the p-line becomes the segment from start to end, over its whole length
  // (ends closer than the parametric epsilon: host error, and nothing changes).
  void SetEnds(const KelSurParam& start, const KelSurParam& end);

 protected:
  ~KelPLine() override;

 private:
  KelSurParam _start, _end;
};
