#pragma once
#include "KelMMMObject.h"

class KelMMMCurve;

// An M wire: curves in order, each with its orientation in the wire, closed on request.
class KelMMMWire : public KelMMMObject {
 public:
  KelMMMWire(KelMMMEngine* engine, std::uint64_t key);

  bool AddCurve(KelMMMCurve* curve, int orientation);
  bool SetClosureOn();
  bool GetCurves(KelMMMObjects& curves) const;
};
