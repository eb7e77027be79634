#pragma once
#include <vector>

#include "KelCrvLimits.h"
#include "KelTopOperator.h"

class KelBody;
class KelCurve;
class KelWire;

// The host's wire operator: a new body holding one wire made of curves, each over the given
// limits and run along (+1) or against (-1) its direction, in order. Each curve becomes an edge
// on an edge curve of its own (the curve itself when it is one, else a sim curve of it) and
// consecutive edges share a vertex, whose macro point gathers both ends (their spread, the gap
// between the curves, is its tolerance); a closed wire's last edge ends at its first vertex.
// Null curves are left out.
class KelTopWireOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopWireOperator)
 public:
  KelTopWireOperator(KelGeoFactory* factory, const KelTopData* topData, int count, KelCurve* const* curves,
                     const KelCrvLimits* limits, const short* orientations);
  // Asks for a closed wire.
  void SetClosed(bool closed) { _closed = closed; }
  int RunOperator() override;
  KelWire* GetWire() const { return _wire; }

  // Makes such a wire in the body (placed in it as a domain) and answers it.
  static KelWire* MakeWire(KelBody* body, const std::vector<KelCurve*>& curves, const std::vector<KelCrvLimits>& limits,
                           const std::vector<int>& orientations, bool closed);

 private:
  std::vector<KelCurve*> _curves;  // the caller's
  std::vector<KelCrvLimits> _limits;
  std::vector<int> _orientations;
  bool _closed = false;
  KelWire* _wire = nullptr;  // in the result body
};

// A new operator, of freeze mode 1 (its result is completed and frozen by Run), removed by the
// caller (Remove).
KelTopWireOperator* KelCreateTopWire(KelGeoFactory* factory, const KelTopData* topData, int count, KelCurve* const* curves,
                                     const KelCrvLimits* limits, const short* orientations);
