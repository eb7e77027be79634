#pragma once
#include "KelSurParam.h"
#include "KelTopOperator.h"

class KelFace;

// The position of a point of a face's parameter plane against the face: -1 inside, 1 outside,
// 0 on its boundary (within the factory's resolution brought to the parameter plane by the
// surface's first derivatives at the point). Inside means inside the outer loop and outside
// every inner loop; the loops are read as polygons through points of their p-curves.
class KelPositionPtFaceOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelPositionPtFaceOperator)
 public:
  enum { Inside = -1, OnBoundary = 0, Outside = 1 };
  KelPositionPtFaceOperator(KelGeoFactory* factory, const KelSurParam& point, const KelFace* face);
  int RunOperator() override;
  int GetPosition() const { return _position; }

 private:
  KelSurParam _point;
  const KelFace* _face;
  int _position = Outside;
};

// A new operator, removed by the caller (Remove); Run before GetPosition.
KelPositionPtFaceOperator* KelCreatePositionPtFaceOperator(KelGeoFactory* factory, const KelSurParam& point,
                                                           const KelFace* face);
