#pragma once
#include "KelCrvLimits.h"
#include "KelRawCollVal.h"

class KelPCurve;

// One p-curve of a loop, as the loop operators take it: the p-curve (not owned), the part
// of it in use, whether the loop runs along its parameter (true) or against it, the 1-based
// position of its edge in the loop, and a flag of the caller's that the operators do not
// read.
struct PCurveDataElement {
  KelPCurve* _pcurve = nullptr;
  KelCrvLimits _limits;
  bool _sameDirection = true;
  int _position = 0;
  bool _flag = false;
};

// The host's list of p-curve data elements, from 1.
class KelListValPCurveDataElement : public KelRawCollVal<PCurveDataElement> {};
