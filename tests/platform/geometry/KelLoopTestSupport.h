#pragma once
// A loop of p-lines through given corners of a surface's parameter plane, for the tests of
// the loop operators.
#include <vector>

#include "KelCrvParam.h"
#include "KelGeoFactory.h"
#include "KelPLine.h"
#include "KelSurParam.h"

struct PLineLoop {
  std::vector<KelPCurve*> pcurves;
  std::vector<KelCrvParam> starts, ends;
  int Count() const { return static_cast<int>(pcurves.size()); }
};

// The closed polygon of the corners, each side a p-line from one corner to the next. With
// reversed p-lines, each side is the p-line from the next corner back to this one, run
// against its parameter.
inline PLineLoop MakePLineLoop(KelGeoFactory* factory, KelSurface* surface, const std::vector<KelSurParam>& corners,
                               bool reversedPLines = false) {
  PLineLoop loop;
  for (size_t i = 0; i < corners.size(); ++i) {
    const KelSurParam& a = corners[i];
    const KelSurParam& b = corners[(i + 1) % corners.size()];
    KelPLine* pline = reversedPLines ? factory->CreatePLine(surface, b, a) : factory->CreatePLine(surface, a, b);
    const double length = pline->GetEndParam().GetParam();
    loop.pcurves.push_back(pline);
    loop.starts.emplace_back(reversedPLines ? length : 0.0);
    loop.ends.emplace_back(reversedPLines ? 0.0 : length);
  }
  return loop;
}
