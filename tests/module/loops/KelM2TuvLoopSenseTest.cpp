#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "KelCrvParam.h"
#include "KelM2TuvLoopBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathVector2D.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvVars.h"
#include "KelPositionLoop.h"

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

namespace {

using Line = KelM2TuvLoopBench::Line;

// A loop of one M edge per p-line, each side +1, on patch (0, 0) unless said otherwise.
KelM2TuvLoop* PolygonLoop(Bench& b, const std::vector<Line>& lines) {
  KelM2TuvLoop* loop = b.Loop();
  for (const Line& line : lines) b.Add(loop, b.Polyline({line}), 1);
  return loop;
}

std::vector<Line> Polygon(const std::vector<KelSurParam>& points, bool closed = true) {
  std::vector<Line> lines;
  const size_t n = points.size();
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) lines.push_back({0, 0, points[i], points[(i + 1) % n]});
  return lines;
}

struct SenseTrace {
  KelM2TuvTraceCapture capture;
  SenseTrace() { KelM2TuvVars::KelM2TuvTracesActive = 102; }
};

}  // namespace

// Loops that stay in one period of the plane: one v-edge is counter-clockwise without any
// geometry read; three or more are the host operator's, whose undecided answer is taken as
// counter-clockwise; a gap above the point tolerance adds one radius vector, and with the gap
// check on, a gap longer than the step it leads to leaves the sense undetermined.
TEST(KelM2TuvLoopSense, LoopsWithinOnePeriod) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    unsigned char checks;
    Orientation answer;
    int virtualSegments;
  } cases[] = {
      {"one v-edge", {{0, 0, {0.2, 0.2}, {0.8, 0.8}}}, 1, KelM2TuvLoop::KelM2TuvLoopTrigo, 0},
      {"counter-clockwise triangle", Polygon({{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}}), 1,
       KelM2TuvLoop::KelM2TuvLoopTrigo, 0},
      {"clockwise triangle", Polygon({{0.2, 0.2}, {0.5, 0.8}, {0.8, 0.2}}), 1, KelM2TuvLoop::KelM2TuvLoopClockwise, 0},
      {"flat triangle", Polygon({{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}}), 1, KelM2TuvLoop::KelM2TuvLoopTrigo, 0},
      {"a gap", {{0, 0, {0.2, 0.2}, {0.8, 0.2}}, {0, 0, {0.8, 0.25}, {0.5, 0.8}}, {0, 0, {0.5, 0.8}, {0.2, 0.2}}}, 1,
       KelM2TuvLoop::KelM2TuvLoopTrigo, 1},
      {"a gap longer than its step, checks on",
       {{0, 0, {0.2, 0.2}, {0.8, 0.2}}, {0, 0, {0.8, 0.5}, {0.8, 0.3}}, {0, 0, {0.8, 0.3}, {0.2, 0.2}}}, 1,
       KelM2TuvLoop::KelM2TuvLoopUndetermined, 1},
      {"a gap longer than its step, checks off",
       {{0, 0, {0.2, 0.2}, {0.8, 0.2}}, {0, 0, {0.8, 0.5}, {0.8, 0.3}}, {0, 0, {0.8, 0.3}, {0.2, 0.2}}}, 0,
       KelM2TuvLoop::KelM2TuvLoopTrigo, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(Bench::Plane, 1, 1);
    KelM2TuvLoop* loop = PolygonLoop(b, c.lines);
    SenseTrace trace;
    EXPECT_EQ(loop->IsLoopTrigoSUA(c.checks), c.answer);
    size_t found = 0;
    for (size_t at = trace.capture.out.find("ADD VIRTUAL PC"); at != std::string::npos;
         at = trace.capture.out.find("ADD VIRTUAL PC", at + 1))
      ++found;
    EXPECT_EQ(found, static_cast<size_t>(c.virtualSegments));
  }
}

namespace {

// A loop on the band (closed in U, seam at U = 0), one M edge per p-line with side +1.
KelM2TuvLoop* BandLoop(Bench& b, const std::vector<Line>& lines) { return PolygonLoop(b, lines); }

const double Pi2 = 2 * KelPI;

// Around the band at V = 0.2, in three v-edges: across the seam once.
std::vector<Line> AroundTheBand() {
  return {{0, 0, {0.5, 0.2}, {KelPI, 0.2}}, {1, 0, {KelPI, 0.2}, {Pi2, 0.2}}, {0, 0, {0, 0.2}, {0.5, 0.2}}};
}
// A square [-0.5, 0.5] x [0.2, 0.8] about the seam, counter-clockwise: across it twice.
std::vector<Line> SquareAcrossTheSeam() {
  return {{1, 0, {Pi2 - 0.5, 0.2}, {Pi2, 0.2}}, {0, 0, {0, 0.2}, {0.5, 0.2}}, {0, 0, {0.5, 0.2}, {0.5, 0.8}},
          {0, 0, {0.5, 0.8}, {0, 0.8}},         {1, 0, {Pi2, 0.8}, {Pi2 - 0.5, 0.8}}, {1, 0, {Pi2 - 0.5, 0.8}, {Pi2 - 0.5, 0.2}}};
}

}  // namespace

// Walks that cross the seam: with checks, an odd count of seam points leaves the sense
// undetermined and an even one is the turning of the unwrapped polygon; without checks the
// weighted angle sum decides.
TEST(KelM2TuvLoopSense, WalksAcrossTheSeam) {
  struct Case {
    const char* name;
    std::vector<Line> (*lines)();
    unsigned char checks;
    Orientation answer;
    const char* chosen;
  } cases[] = {
      {"around the band, checks on", AroundTheBand, 1, KelM2TuvLoop::KelM2TuvLoopUndetermined, "chosen : angtot"},
      {"around the band, checks off", AroundTheBand, 0, KelM2TuvLoop::KelM2TuvLoopClockwise, "chosen : angtot"},
      {"square across the seam, checks on", SquareAcrossTheSeam, 1, KelM2TuvLoop::KelM2TuvLoopTrigo,
       "chosen : angtot"},
      {"square across the seam, checks off", SquareAcrossTheSeam, 0, KelM2TuvLoop::KelM2TuvLoopTrigo,
       "chosen : angtot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(Bench::Band, 2, 1);
    KelM2TuvLoop* loop = BandLoop(b, c.lines());
    SenseTrace trace;
    EXPECT_EQ(loop->IsLoopTrigoSUA(c.checks), c.answer);
    EXPECT_NE(trace.capture.out.find("  crossing seam,"), std::string::npos);
    EXPECT_NE(trace.capture.out.find(c.chosen), std::string::npos);
  }
}

// Loops of two v-edges. On one patch the host decides (the gaps between them closed by
// straight segments); undecided there, the checks leave the sense undetermined, and without
// them the 3D test decides: the middle of the second v-edge to the left of the first, seen
// from the normal's side (on the sphere's northern latitude, run eastwards: 1).
TEST(KelM2TuvLoopSense, LoopsOfTwoVEdges) {
  struct Case {
    const char* name;
    Bench::Pieces pieces;
    int nu;
    std::vector<Line> lines;
    unsigned char checks;
    Orientation answer;
  } cases[] = {
      {"apart on one patch", Bench::Plane, 1, {{0, 0, {0.2, 0.2}, {0.8, 0.2}}, {0, 0, {0.8, 0.8}, {0.2, 0.8}}}, 1,
       KelM2TuvLoop::KelM2TuvLoopTrigo},
      {"apart on one patch, the other way", Bench::Plane, 1,
       {{0, 0, {0.2, 0.8}, {0.8, 0.8}}, {0, 0, {0.8, 0.2}, {0.2, 0.2}}}, 1, KelM2TuvLoop::KelM2TuvLoopClockwise},
      {"crossing each other on one patch, checks on", Bench::Plane, 1,
       {{0, 0, {0.8, 0.8}, {0.2, 0.8}}, {0, 0, {0.8, 0.2}, {0.2, 0.2}}}, 1, KelM2TuvLoop::KelM2TuvLoopUndetermined},
      {"out and back on one patch, checks on", Bench::Plane, 1,
       {{0, 0, {0.2, 0.5}, {0.8, 0.5}}, {0, 0, {0.8, 0.5}, {0.2, 0.5}}}, 1, KelM2TuvLoop::KelM2TuvLoopUndetermined},
      {"out and back on one patch, checks off", Bench::Plane, 1,
       {{0, 0, {0.2, 0.5}, {0.8, 0.5}}, {0, 0, {0.8, 0.5}, {0.2, 0.5}}}, 0, KelM2TuvLoop::KelM2TuvLoopClockwise},
      {"a latitude across two patches, checks off", Bench::Sphere, 2,
       {{0, 0, {0, 0.3}, {KelPI, 0.3}}, {1, 0, {KelPI, 0.3}, {Pi2, 0.3}}}, 0, KelM2TuvLoop::KelM2TuvLoopTrigo},
      {"the latitude the other way", Bench::Sphere, 2,
       {{1, 0, {Pi2, 0.3}, {KelPI, 0.3}}, {0, 0, {KelPI, 0.3}, {0, 0.3}}}, 0, KelM2TuvLoop::KelM2TuvLoopClockwise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(c.pieces, c.nu, 1);
    KelM2TuvLoop* loop = PolygonLoop(b, c.lines);
    EXPECT_EQ(loop->IsLoopTrigoSUA(c.checks), c.answer);
  }
}

namespace {

// The unit square of the plane, its edges each given counter-clockwise, in a face standing in
// an M shell with orientation 1: as the face's outer loop, or as the hole of a larger outer
// loop [0, 1]^2 when hole is set ([0.25, 0.75]^2 then), run counter-clockwise or clockwise.
struct Oriented {
  Bench b;
  KelM2TuvShell shell{b.engine, nullptr, 0};
  KelM2TuvLoop* outer = nullptr;
  KelM2TuvLoop* loop = nullptr;
  KelM2TuvEdge* first = nullptr;
  Oriented(bool hole, bool counterClockwise, short surfaceOrientation = 1, Bench::Pieces pieces = Bench::Plane)
      : b(pieces, 1, 1, surfaceOrientation) {
    // The face knows its shell from its first level on; a face without loops stops there.
    b.face.Make(0, nullptr, &shell);
    shell.AddFace(&b.face, 1);
    if (hole) outer = Make(0, 1, true);
    loop = hole ? Make(0.25, 0.75, counterClockwise) : Make(0, 1, counterClockwise);
  }
  KelM2TuvLoop* Make(double lo, double hi, bool counterClockwise) {
    std::vector<KelSurParam> corners = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    if (!counterClockwise) std::swap(corners[1], corners[3]);
    KelM2TuvLoop* made = PolygonLoop(b, Polygon(corners));
    if (!first) first = made->GetMED_ind(1);
    return made;
  }
};

}  // namespace

// The role against the sense, turned by the orientation of the surface: an outer loop found
// clockwise is inverted and its face turned in its shell; a hole found counter-clockwise is
// inverted alone; a surface of orientation -1 reverses what is expected.
TEST(KelM2TuvLoopOrientationCheck, TheRoleAgainstTheSense) {
  struct Case {
    const char* name;
    bool hole;
    bool counterClockwise;
    short surface;
    unsigned char inverted;
    bool faceTurned;
  } cases[] = {
      {"outer, counter-clockwise", false, true, 1, 0, false},
      {"outer, clockwise", false, false, 1, 1, true},
      {"hole, counter-clockwise", true, true, 1, 1, false},
      {"hole, clockwise", true, false, 1, 0, false},
      {"outer, counter-clockwise, surface reversed", false, true, -1, 1, true},
      {"outer, clockwise, surface reversed", false, false, -1, 0, false},
      {"hole, clockwise, surface reversed", true, false, -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Oriented o(c.hole, c.counterClockwise, c.surface);
    o.loop->SetLoopType(c.hole ? KelPositionLoop::Internal : KelPositionLoop::External);
    ASSERT_EQ(o.b.surface.GetOrientation(), c.surface);
    KelM2TuvEdge* firstBefore = o.loop->GetMED_ind(1);
    EXPECT_EQ(o.loop->CheckAndFixLoopOrientation(), c.inverted);
    // An inversion reverses the edges and their sides.
    EXPECT_EQ(o.loop->GetMED_ind(4) == firstBefore, c.inverted == 1);
    if (c.inverted) {
      EXPECT_EQ(o.loop->GetMEDside_ind(4), -1);
    }
    EXPECT_EQ(o.b.face.IsMLoopInverted() != 0, c.faceTurned);
    EXPECT_EQ(o.shell.GetFaceOrientation(&o.b.face), c.faceTurned ? -1 : 1);
  }
}

// Loops that are left unchecked or untouched.
TEST(KelM2TuvLoopOrientationCheck, LoopsLeftAsTheyAre) {
  // The position operator did not classify the loop.
  {
    Oriented o(false, false);
    EXPECT_EQ(o.loop->CheckAndFixLoopOrientation(), 0);
    EXPECT_EQ(o.loop->GetMED_ind(1), o.first);
  }
  // Without the position operator, a single loop on a surface closed in U whose two other
  // sides are poles.
  {
    Bench b(Bench::Sphere, 2, 1);
    KelM2TuvLoop* loop =
        PolygonLoop(b, {{0, 0, {0.2, 0.2}, {0.2, 0.8}}, {0, 0, {0.2, 0.8}, {0.8, 0.8}}, {0, 0, {0.8, 0.8}, {0.2, 0.2}}});
    ASSERT_TRUE(b.face.IsSurfaceClosedOn(KelIsoParamV));
    KelM2TuvEdge* before = loop->GetMED_ind(1);
    KelM2TuvVars::KelM2TuvPositionLoop = 0;
    EXPECT_EQ(loop->CheckAndFixLoopOrientation(), 0);
    EXPECT_EQ(loop->GetMED_ind(1), before);
    // Below 0 the exclusion does not hold: the clockwise triangle is inverted.
    KelM2TuvVars::KelM2TuvPositionLoop = -1;
    EXPECT_EQ(loop->CheckAndFixLoopOrientation(), 1);
  }
  // The same loop on the plane is checked and inverted.
  {
    Oriented o(false, false);
    KelM2TuvVars::KelM2TuvPositionLoop = 0;
    EXPECT_EQ(o.loop->CheckAndFixLoopOrientation(), 1);
  }
  // A hole of a face whose loops are all internal: its type is reset instead.
  {
    KelM2TuvVars::KelM2TuvPositionLoop = 1;
    Oriented o(true, true);
    o.loop->SetLoopType(KelPositionLoop::Internal);
    o.b.face.SetHasOnlyInternalLoops(1);
    KelM2TuvEdge* before = o.loop->GetMED_ind(1);
    EXPECT_EQ(o.loop->CheckAndFixLoopOrientation(), 0);
    EXPECT_EQ(o.loop->GetLoopType(), KelPositionLoop::Unknown);
    EXPECT_EQ(o.loop->GetMED_ind(1), before);
  }
}

// An undetermined sense, or a sense that could not be computed, changes nothing but the type.
TEST(KelM2TuvLoopOrientationCheck, AnUndeterminedSenseResetsTheType) {
  // Around the band: an odd count of seam points.
  Bench b(Bench::Band, 2, 1);
  KelM2TuvLoop* around = PolygonLoop(b, AroundTheBand());
  around->SetLoopType(KelPositionLoop::External);
  EXPECT_EQ(around->CheckAndFixLoopOrientation(), 0);
  EXPECT_EQ(around->GetLoopType(), KelPositionLoop::Unknown);
  // A loop without v-edge: the walker's error is dropped.
  KelM2TuvLoop* empty = b.Loop();
  b.Add(empty, b.Edge({}), 1);
  b.Add(empty, b.Edge({}), 1);
  empty->SetLoopType(KelPositionLoop::Internal);
  EXPECT_EQ(empty->CheckAndFixLoopOrientation(), 0);
  EXPECT_EQ(empty->GetLoopType(), KelPositionLoop::Unknown);
}

// The forced inversion: selected by its key, the loop is inverted once more after the
// decision, even when the decision inverted it already.
TEST(KelM2TuvLoopSides, TheForcedInversionComesAfterTheDecision) {
  for (bool counterClockwise : {true, false}) {
    Oriented o(false, counterClockwise);
    KelM2TuvVars::KelM2TuvInvertLoop = "MLO(k700)";
    for (int i = 1; i <= 4; ++i) o.loop->SetEdgeSide(i, 2);
    o.loop->Compute_MED_Side_Private();
    // The geometry gives a counter-clockwise loop; the switch turns it clockwise.
    EXPECT_FALSE(o.loop->IsLoopTrigoOnSurfacePublic());
  }
}

// The position operator's records of the square whose second and fourth edges run against
// the loop: their p-lines are read from end to start, limits low to high, direction byte 0.
TEST(KelM2TuvLoopPositionData, OneRecordPerVEdgeInWalkingOrder) {
  Bench b(Bench::Plane, 1, 1);
  KelM2TuvLoop* loop = b.Loop();
  KelM2TuvEdge* e[4] = {b.Polyline({{0, 0, {0, 0}, {1, 0}}}), b.Polyline({{0, 0, {1, 1}, {1, 0}}}),
                        b.Polyline({{0, 0, {1, 1}, {0, 1}}}), b.Polyline({{0, 0, {0, 0}, {0, 1}}})};
  for (KelM2TuvEdge* edge : e) b.Add(loop, edge, 2);
  std::unique_ptr<KelListValPCurveDataElement> data(loop->GetPositionLoopData());
  ASSERT_TRUE(data);
  ASSERT_EQ(data->Size(), 4);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const PCurveDataElement& element = (*data)[i];
    const bool against = i % 2 == 0;
    EXPECT_EQ(element._pcurve, Bench::VEdge(e[i - 1], 1)->GetEdgeCurve()->GetCurve(1));
    EXPECT_EQ(element._sameDirection, !against);
    EXPECT_LE(element._limits.GetStartParam().GetParam(), element._limits.GetEndParam().GetParam());
    EXPECT_FALSE(element._flag);
  }
  EXPECT_EQ(b.Loop()->GetPositionLoopData(), nullptr);
}

namespace {

// Around the band at height v, eastwards (increasing U) or westwards.
std::vector<Line> AroundTheBandAt(double v, bool east) {
  if (east) return {{0, 0, {0.5, v}, {KelPI, v}}, {1, 0, {KelPI, v}, {Pi2, v}}, {0, 0, {0, v}, {0.5, v}}};
  return {{0, 0, {0.5, v}, {0, v}}, {1, 0, {Pi2, v}, {KelPI, v}}, {0, 0, {KelPI, v}, {0.5, v}}};
}

}  // namespace

// The two separation loops of the band, both run eastwards: the upper one must be inverted.
TEST(KelM2TuvLoopOrientationCheck, TheSeparationLoopsOfAnExoticFace) {
  struct Case {
    const char* name;
    double v1, v2;
    int type1, type2;
    unsigned char first, second;
  } cases[] = {
      {"lower and upper", 0.2, 0.8, KelPositionLoop::U_Separation, KelPositionLoop::U_Separation, 0, 1},
      {"V separations", 0.2, 0.8, KelPositionLoop::V_Separation, KelPositionLoop::V_Separation, 0, 1},
      {"types that differ", 0.2, 0.8, KelPositionLoop::U_Separation, KelPositionLoop::V_Separation, 0, 0},
      {"not separations", 0.2, 0.8, KelPositionLoop::External, KelPositionLoop::External, 0, 0},
      {"one loop twice", 0.2, 0.2, KelPositionLoop::U_Separation, KelPositionLoop::U_Separation, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(Bench::Band, 2, 1);
    KelM2TuvLoop* one = PolygonLoop(b, AroundTheBandAt(c.v1, true));
    KelM2TuvLoop* two = PolygonLoop(b, AroundTheBandAt(c.v2, true));
    one->SetLoopType(c.type1);
    two->SetLoopType(c.type2);
    EXPECT_EQ(one->CheckOrientationForExoticLoop(two), c.first);
    EXPECT_EQ(two->CheckOrientationForExoticLoop(one), c.second);
    EXPECT_EQ(one->CheckOrientationForExoticLoop(nullptr), 0);
  }
}
