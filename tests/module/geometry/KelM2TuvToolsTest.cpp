#include <cmath>
#include <functional>
#include <vector>

#include "KelBasicCurve.h"
#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"

namespace {

constexpr double Tol = 1e-3;

// The corners of a square of side 10 and a triangle, in the plane z = 0.
const KelMathPoint A{0, 0, 0}, B{10, 0, 0}, C{10, 10, 0}, D{0, 10, 0};

KelCurve* Segment(KelGeoFactory* f, const KelMathPoint& p, const KelMathPoint& q) { return f->CreateLine(p, q); }

// A segment from p in the x direction, of zero length: parameter span 0.
KelCurve* Point(KelGeoFactory* f, const KelMathPoint& p) {
  KelCurve* line = f->CreateLine(p, {p.x + 1, p.y, p.z});
  line->SetLimits(KelCrvLimits(0, 0));
  return line;
}

KelCurve* Arc(KelGeoFactory* f, double radius, double from, double to) {
  return f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, radius, from, to);
}

KelMathPoint Shifted(const KelMathPoint& p, double dy) { return {p.x, p.y + dy, p.z}; }

struct Expected {
  int result;
  int count;
  std::vector<int> order;  // input positions, 0-based; empty: not looked at
  std::vector<int> orientations;
};

struct Case {
  const char* name;
  std::function<std::vector<KelCurve*>(KelGeoFactory*)> curves;
  Expected anchored;  // "KelM2TuvThinLoopNedges" 1
  Expected former;    // "KelM2TuvThinLoopNedges" 0
};

const double Wide50 = 50 * Tol, Wide200 = 200 * Tol;

}  // namespace

// One table under both rules. Each output curve must be one of the input, in the order and
// with the orientation expected, and nothing is written beyond the requested count (the
// arrays are exactly that long, under the address sanitizer).
TEST(KelM2TuvTools, ChainsCurvesUnderBothRules) {
  const Case cases[] = {
      {"closed square in order",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, A, B), Segment(f, B, C), Segment(f, C, D), Segment(f, D, A)}; },
       {2, 4, {0, 1, 2, 3}, {1, 1, 1, 1}},
       {2, 4, {0, 1, 2, 3}, {1, 1, 1, 1}}},
      // Triangle sides 1 = AB, 2 = BD, 3 = DA given as 2, 3, 1: a rotation of the closed chain.
      {"closed triangle given as 2, 3, 1",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, B, D), Segment(f, D, A), Segment(f, A, B)}; },
       {2, 3, {0, 1, 2}, {1, 1, 1}},
       {2, 3, {0, 1, 2}, {1, 1, 1}}},
      // Open chain A B C D whose first curve comes last: one break, at the last curve, which
      // comes first. The former rule cannot attach it to the chain end.
      {"open chain with its first curve last",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, B, C), Segment(f, C, D), Segment(f, A, B)}; },
       {1, 3, {2, 0, 1}, {1, 1, 1}},
       {0, 3, {}, {}}},
      {"second curve reversed",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, A, B), Segment(f, C, B), Segment(f, C, D)}; },
       {1, 3, {0, 1, 2}, {1, -1, 1}},
       {1, 3, {0, 1, 2}, {1, -1, 1}}},
      {"first curve reversed",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, B, A), Segment(f, B, C), Segment(f, C, D)}; },
       {1, 3, {0, 1, 2}, {-1, 1, 1}},
       {1, 3, {0, 1, 2}, {-1, 1, 1}}},
      // Dropped, and the default rule then makes no closing test.
      {"curve of zero length in a closed square",
       [](KelGeoFactory* f) {
         return std::vector<KelCurve*>{Segment(f, A, B), Point(f, B), Segment(f, B, C), Segment(f, C, D), Segment(f, D, A)};
       },
       {-1, 4, {0, 2, 3, 4}, {1, 1, 1, 1}},
       {2, 4, {0, 2, 3, 4}, {1, 1, 1, 1}}},
      {"null curve",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, A, B), nullptr, Segment(f, B, C)}; },
       {-1, 2, {0, 2}, {1, 1}},
       {-1, 2, {0, 2}, {1, 1}}},
      // Parameter span 0.0005, within the tolerance; length 0.005, beyond it.
      {"short arc of a large radius",
       [](KelGeoFactory* f) {
         KelCurve* arc = Arc(f, 10, 0, 0.0005);
         KelMathPoint end;
         arc->GetEndPoint(end);
         return std::vector<KelCurve*>{arc, Segment(f, end, {20, 20, 0})};
       },
       {1, 2, {0, 1}, {1, 1}},
       {1, 2, {0, 1}, {1, 1}}},
      {"gap of 50 tolerances links",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, A, B), Segment(f, Shifted(B, Wide50), C)}; },
       {1, 2, {0, 1}, {1, 1}},
       {1, 2, {0, 1}, {1, 1}}},
      // The break comes first and the rotated chain cannot join its end to A.
      {"gap of 200 tolerances breaks",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Segment(f, A, B), Segment(f, Shifted(B, Wide200), C)}; },
       {0, 2, {}, {}},
       {0, 2, {}, {}}},
      // Two breaks: the outputs hold the curves unordered.
      {"two breaks",
       [](KelGeoFactory* f) {
         return std::vector<KelCurve*>{Segment(f, A, B), Segment(f, {0, 50, 0}, {0, 60, 0}), Segment(f, {0, 90, 0}, {0, 99, 0})};
       },
       {0, 3, {0, 1, 2}, {1, 1, 1}},
       {0, 3, {}, {}}},
      // Two half circles: each end of the first meets an end of the second.
      {"closed pair",
       [](KelGeoFactory* f) { return std::vector<KelCurve*>{Arc(f, 1, 0, KelPI), Arc(f, 1, KelPI, 2 * KelPI)}; },
       {2, 2, {0, 1}, {1, 1}},
       {2, 2, {0, 1}, {1, 1}}},
      // With a third curve the second half circle becomes the anchor, and the third goes on
      // from its end. The former rule lets the third curve choose which end of the second
      // goes on, and reverses the first.
      {"closed pair and a tail",
       [](KelGeoFactory* f) {
         return std::vector<KelCurve*>{Arc(f, 1, 0, KelPI), Arc(f, 1, KelPI, 2 * KelPI), Segment(f, {1, 0, 0}, {2, 0, 0})};
       },
       {1, 3, {0, 1, 2}, {1, 1, 1}},
       {1, 3, {0, 1, 2}, {-1, 1, 1}}},
  };
  for (const int rule : {1, 0}) {
    KelM2TuvVars::KelM2TuvThinLoopNedges = rule;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rule ? " (anchored)" : " (former)"));
      KelTestFactory factory;
      const std::vector<KelCurve*> input = c.curves(factory.factory);
      KelListPtrKelCurve list;
      for (KelCurve* curve : input) list.Append(curve);
      const int nb = list.Size();
      std::vector<KelCurve*> out(static_cast<size_t>(nb), nullptr);
      std::vector<KelCrvLimits> limits(static_cast<size_t>(nb));
      std::vector<short> orientations(static_cast<size_t>(nb), 0);
      int count = -7;
      const int result =
          KelM2TuvTools::GetValidCurvesWithOri(list, nb, Tol, out.data(), count, limits.data(), orientations.data());
      const Expected& e = rule ? c.anchored : c.former;
      EXPECT_EQ(result, e.result);
      EXPECT_EQ(count, e.count);
      for (size_t k = 0; k < e.order.size(); ++k) {
        EXPECT_EQ(out[k], input[static_cast<size_t>(e.order[k])]) << "position " << k;
        EXPECT_EQ(orientations[k], e.orientations[k]) << "position " << k;
        if (out[k]) {
          EXPECT_DOUBLE_EQ(limits[k].GetHigh(), out[k]->GetLimits().GetHigh()) << "position " << k;
        }
      }
    }
  }
}

// What the caller promises and what the list holds bound every read and write.
TEST(KelM2TuvTools, TheRequestedCountBoundsReadsAndWrites) {
  KelTestFactory factory;
  KelListPtrKelCurve square;
  for (auto [p, q] : {std::pair{A, B}, {B, C}, {C, D}, {D, A}}) square.Append(factory->CreateLine(p, q));
  for (const int rule : {1, 0}) {
    KelM2TuvVars::KelM2TuvThinLoopNedges = rule;
    KelCurve* out[2] = {nullptr, nullptr};
    KelCrvLimits limits[2];
    short orientations[2] = {0, 0};
    for (const int nb : {0, -3}) {
      int count = 99;
      EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(square, nb, Tol, out, count, limits, orientations), 0);
      EXPECT_EQ(count, 99);
      EXPECT_EQ(out[0], nullptr);
    }
    // Two of the four: an open chain, written within the two entries.
    int count = 0;
    EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(square, 2, Tol, out, count, limits, orientations), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[1], square[2]);
    int none = 5;
    EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(KelListPtrKelCurve(), 2, Tol, out, none, limits, orientations), 0);
    EXPECT_EQ(none, 5);
    EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(square, 2, Tol, nullptr, none, limits, orientations), 0);
  }
  // More curves asked for than the list holds: the default rule refuses, the former chains
  // what there is.
  KelListPtrKelCurve two;
  two.Append(square[1]);
  two.Append(square[2]);
  KelCurve* wide[4];
  KelCrvLimits wideLimits[4];
  short wideOrientations[4];
  int count = 0;
  KelM2TuvVars::KelM2TuvThinLoopNedges = 1;
  EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(two, 4, Tol, wide, count, wideLimits, wideOrientations), 0);
  KelM2TuvVars::KelM2TuvThinLoopNedges = 0;
  EXPECT_EQ(KelM2TuvTools::GetValidCurvesWithOri(two, 4, Tol, wide, count, wideLimits, wideOrientations), 1);
  EXPECT_EQ(count, 2);
}

TEST(KelM2TuvTools, EndMatchingAndPointLinking) {
  struct Case {
    KelMathPoint p0, p1, q0, q1;
    int met;
    int flags[4];
  };
  // Q1 wins over Q0 only when strictly nearer; a distance equal to the tolerance meets.
  const Case cases[] = {
      {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {5, 0, 0}, 2, {1, 0, 0, 1}},
      {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {0.5, 0, 0}, 2, {0, 1, 1, 0}},
      {{0, 0, 0}, {9, 9, 9}, {0.5, 0, 0}, {-0.5, 0, 0}, 1, {1, 0, 0, 0}},
      {{0, 0, 0}, {9, 9, 9}, {0.6, 0, 0}, {-0.4, 0, 0}, 1, {0, 1, 0, 0}},
      {{0, 0, 0}, {9, 9, 9}, {3, 0, 0}, {4, 0, 0}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    KelMathPoint p0 = c.p0, p1 = c.p1, q0 = c.q0, q1 = c.q1;
    int flags[4] = {0, 0, 0, 0};
    EXPECT_EQ(KelM2TuvTools::InitValidCurvesWithOri(p0, p1, q0, q1, 0.5, flags), c.met);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flags[i], c.flags[i]) << "flag " << i;
  }
  KelMathPoint a{0, 0, 0}, b{1, 0, 0};
  KelMathPoint p{0.5, 0, 0};
  EXPECT_EQ(KelM2TuvTools::LinkPtWithCurve(a, b, 0.5, p), 1);
  EXPECT_EQ(p.x, 0.0);
  KelMathPoint q{0.9, 0, 0};
  EXPECT_EQ(KelM2TuvTools::LinkPtWithCurve(a, b, 0.5, q), 2);
  EXPECT_EQ(q.x, 1.0);
  KelMathPoint far{0.5, 3, 0};
  EXPECT_EQ(KelM2TuvTools::LinkPtWithCurve(a, b, 0.5, far), 0);
  EXPECT_EQ(far.y, 3.0);
}
