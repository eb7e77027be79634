// What a face must be to be taken for thin: its area in space small against its tolerance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "KelCrvParam.h"
#include "KelGeoFactory.h"
#include "KelListValPCurveDataElement.h"
#include "KelLoopGeometry.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelMathPoint.h"
#include "KelPCurve.h"
#include "KelM2TuvTraceLevel.h"
#include "KelUnicodeString.h"

namespace {

// A thin face's two sides lie within the tolerance of each other, so its area is at most the
// tolerance times half its perimeter. Three times the tolerance times the whole perimeter
// leaves room for where the detectors' samples and the measure's closing segments differ.
constexpr double ThinAreaFactor = 3.0;

// The loop's p-curves, as the thin-loop detector reads them, in order and in the loop's way;
// false when they do not run one after the other in space (a gap above the larger of ten
// times the tolerance and a hundredth of the loop's length: the measure would not be the
// loop's).
bool ChainOfLoop(KelM2TuvLoop& loop, double tolerance, std::vector<KelPCurve*>& pcurves,
                 std::vector<KelCrvParam>& starts, std::vector<KelCrvParam>& ends) {
  KelListValPCurveDataElement data;
  loop.GetPCurveData_Arrange(data, tolerance);
  auto at = [](const KelPCurve* pcurve, const KelCrvParam& t) {
    KelMathPoint p;
    pcurve->Eval(t, &p);
    return p;
  };
  for (int i = 1; i <= data.Size(); ++i) {
    const PCurveDataElement& element = data[i];
    if (!element._pcurve) return false;
    KelCrvParam start(element._limits.GetLow()), end(element._limits.GetHigh());
    if (!element._sameDirection) std::swap(start, end);
    // The detector's chain may leave a p-curve run the wrong way where several meet at one
    // point (a pole, a closed circle's ends): it runs on from where the one before ended.
    if (!pcurves.empty()) {
      const KelMathPoint previous = at(pcurves.back(), ends.back());
      if (at(element._pcurve, end).DistanceTo(previous) < at(element._pcurve, start).DistanceTo(previous))
        std::swap(start, end);
    }
    pcurves.push_back(element._pcurve);
    starts.push_back(start);
    ends.push_back(end);
  }
  return !pcurves.empty();
}

bool Chained(const KelLoopGeometry& geometry, double tolerance, double length) {
  const std::vector<KelLoopPiece>& pieces = geometry.GetPieces();
  const double allowed = std::max(10 * tolerance, 0.01 * length);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const KelLoopPiece& piece = pieces[i];
    const KelLoopPiece& next = pieces[(i + 1) % pieces.size()];
    KelMathPoint end, start;
    piece.pcurve->Eval(KelCrvParam(piece.end), &end);
    next.pcurve->Eval(KelCrvParam(next.start), &start);
    if (end.DistanceTo(start) > allowed) return false;
  }
  return true;
}

}  // namespace

bool KelM2TuvFace::MeasureInSpace(double& area, double& perimeter) {
  area = perimeter = 0;
  KelGeoFactory* factory = GetFactory();
  KelM2TuvObjects* loops = GetLoops();
  if (!factory || !loops || loops->Size() == 0) return false;
  const double tolerance = factory->GetResolution(0);
  double largest = 0, total = 0;
  for (int k = 1; k <= loops->Size(); ++k) {
    auto* loop = static_cast<KelM2TuvLoop*>((*loops)[k]);
    std::vector<KelPCurve*> pcurves;
    std::vector<KelCrvParam> starts, ends;
    if (!loop || !ChainOfLoop(*loop, tolerance, pcurves, starts, ends)) return false;
    const KelLoopGeometry geometry(static_cast<int>(pcurves.size()), pcurves.data(), starts.data(), ends.data());
    const double length = geometry.LengthInSpace();
    double bounded = 0;
    if (!Chained(geometry, tolerance, length) || !geometry.AreaInSpace(tolerance, true, bounded)) return false;
    bounded = std::fabs(bounded);
    largest = std::max(largest, bounded);
    total += bounded;
    perimeter += length;
  }
  area = largest - (total - largest);
  return true;
}

bool KelM2TuvFace::IsTooWideToBeThin() {
  double area = 0, perimeter = 0;
  if (!MeasureInSpace(area, perimeter)) return false;
  const double bound = ThinAreaFactor * GetFactory()->GetResolution(0) * perimeter;
  const bool wide = area > bound;
  if (wide && IsErrTraceActive()) {
    KelUnicodeString text;
    TraceThis(text, nullptr, nullptr);
    ErrObjectLevel("%s : IsTooWideToBeThin : area %g above %g (3 x resolution x perimeter %g) : not thin\n",
                   text.ConvertToChar(), area, bound, perimeter);
  }
  return wide;
}
