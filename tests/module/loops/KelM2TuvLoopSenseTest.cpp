#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KelCrvParam.h"
#include "KelM2TuvLoopBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathVector2D.h"

namespace {

using Bench = KelM2TuvLoopBench;
using Orientation = KelM2TuvLoop::KelM2TuvLoopOrientation;

// The last total the weighted sum traced.
double TracedTotal(const std::string& text) {
  const size_t at = text.rfind("-> ");
  return at == std::string::npos ? 0.0 : std::stod(text.substr(at + 3));
}

}  // namespace

// Radius vectors from O = (0, 0) to the ends of the sides of the unit square: two turns of
// pi/4 each weighted 1 + sqrt(2), the last vector (back at O) left out.
TEST(KelM2TuvLoopSense, TheWeightedAngleSum) {
  const double square = KelPI / 2 * (1 + std::sqrt(2.0));
  struct Case {
    const char* name;
    std::vector<KelMathVector2D> radius;  // from entry 1
    double total;
    Orientation answer;
  } cases[] = {
      {"counter-clockwise", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, square, KelM2TuvLoop::KelM2TuvLoopTrigo},
      {"clockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, -square, KelM2TuvLoop::KelM2TuvLoopClockwise},
      {"no turn at all", {{1, 0}, {2, 0}, {0, 0}}, 0.0, KelM2TuvLoop::KelM2TuvLoopClockwise},
      {"too few vectors", {{1, 0}, {0, 0}}, 0.0, KelM2TuvLoop::KelM2TuvLoopClockwise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(Bench::Plane, 1, 1);
    KelM2TuvTraceCapture capture;
    std::vector<KelMathVector2D> radius{{0, 0}};
    radius.insert(radius.end(), c.radius.begin(), c.radius.end());
    const int count = static_cast<int>(c.radius.size());
    EXPECT_EQ(b.Loop()->ComputeOrientationSUA(radius.data(), count, 1), c.answer);
    EXPECT_NEAR(TracedTotal(capture.out), c.total, 1e-3);
  }
}

// The host operator on the p-lines of the unit square: +1 and -1 from the signed area; a loop
// of no area, which it leaves undecided, is taken as counter-clockwise.
TEST(KelM2TuvLoopSense, TheHostOperatorDecidesFromTheArea) {
  struct Case {
    const char* name;
    std::vector<KelSurParam> points;  // closed polygon
    Orientation answer;
  } cases[] = {
      {"counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, KelM2TuvLoop::KelM2TuvLoopTrigo},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, KelM2TuvLoop::KelM2TuvLoopClockwise},
      {"flat", {{0, 0}, {0.5, 0}, {1, 0}}, KelM2TuvLoop::KelM2TuvLoopTrigo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(Bench::Plane, 1, 1);
    std::vector<KelPCurve*> pcurves;
    std::vector<KelCrvParam> starts, ends;
    const size_t n = c.points.size();
    for (size_t i = 0; i < n; ++i) {
      KelPLine* line = b.factory->CreatePLine(b.Patch(0, 0)->GetSurface(), c.points[i], c.points[(i + 1) % n]);
      pcurves.push_back(line);
      starts.push_back(line->GetStartParam());
      ends.push_back(line->GetEndParam());
    }
    EXPECT_EQ(b.Loop()->ComputeOrientationGev(pcurves.data(), starts.data(), ends.data(), static_cast<int>(n), 0),
              c.answer);
  }
}
