#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KelGeoFactory.h"
#include "KelListValPCurveDataElement.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelThinLoopDetector.h"

namespace {

struct ThinCase {
  const char* name;
  std::vector<KelSurParam> corners;  // a closed polygon of p-lines on a plane
  int result;
  std::vector<int> side1, side2, unused;  // indexes of the p-lines (from 0)
};

// Under the factory resolution 1e-3: a sliver whose far side bows out by 5e-4 is thin, one
// that bows out by 2e-3 is not; a tip shorter than the resolution is unused.
TEST(KelThinLoopDetector, SplitsAThinLoopIntoItsTwoSides) {
  const ThinCase cases[] = {
      {"sliver of three p-lines", {{0, 0}, {10, 0}, {5, 0.0005}}, 2, {0}, {1, 2}, {}},
      {"sliver with a short tip", {{0, 0}, {10, 0}, {10, 0.0004}, {5, 0.0005}}, 2, {0}, {2, 3}, {1}},
      {"wide triangle", {{0, 0}, {10, 0}, {5, 0.002}}, 0, {}, {}, {}},
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0, {}, {}, {}},
  };
  for (const ThinCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<KelPCurve*> plines;
    KelListValPCurveDataElement data;
    for (size_t i = 0; i < c.corners.size(); ++i) {
      KelPLine* pline = factory->CreatePLine(plane, c.corners[i], c.corners[(i + 1) % c.corners.size()]);
      plines.push_back(pline);
      data.Append({pline, pline->GetLimits(), true, static_cast<int>(i) + 1, false});
    }
    KelThinLoopDetector* op = KelCreateThinLoopDetector(factory, nullptr, factory->GetResolution(), data);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Run(), 0);
    EXPECT_EQ(op->GetResult(), c.result) << c.name;
    auto expectList = [&](const KelListPtrKelPCurve& list, const std::vector<int>& expected, const char* what) {
      ASSERT_EQ(list.Size(), static_cast<int>(expected.size())) << c.name << " " << what;
      for (int i = 1; i <= list.Size(); ++i)
        EXPECT_EQ(list[i], plines[static_cast<size_t>(expected[static_cast<size_t>(i - 1)])]) << c.name << " " << what;
    };
    expectList(op->GetSide1PCurves(), c.side1, "side 1");
    expectList(op->GetSide2PCurves(), c.side2, "side 2");
    expectList(op->GetUnusedPCurves(), c.unused, "unused");
    op->Remove();
    factory->Release();
  }
}

// Loops of many p-lines: a sliver whose two sides are each split into 50 p-lines is thin,
// side 1 the whole first side; a polygon of 1,000 sides (each 0.1 long) is not, and is
// judged without measuring each sample against every side.
TEST(KelThinLoopDetector, JudgesLoopsOfManyPCurves) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  auto detect = [&](const std::vector<KelSurParam>& corners, std::vector<KelPCurve*>& plines) {
    KelListValPCurveDataElement data;
    for (size_t i = 0; i < corners.size(); ++i) {
      KelPLine* pline = factory->CreatePLine(plane, corners[i], corners[(i + 1) % corners.size()]);
      plines.push_back(pline);
      data.Append({pline, pline->GetLimits(), true, static_cast<int>(i) + 1, false});
    }
    return KelCreateThinLoopDetector(factory, nullptr, factory->GetResolution(), data);
  };
  std::vector<KelSurParam> sliver;
  for (int i = 0; i <= 50; ++i) sliver.push_back({0.2 * i, 0});  // side 1: 50 p-lines
  sliver.push_back({10, 0.0004});                                  // the tip, shorter than the resolution
  for (int i = 49; i > 0; --i) sliver.push_back({0.2 * i, 0.0005});  // side 2: 50 p-lines
  std::vector<KelPCurve*> plines;
  KelThinLoopDetector* thin = detect(sliver, plines);
  EXPECT_EQ(thin->Run(), 0);
  ASSERT_EQ(thin->GetResult(), 2);
  ASSERT_EQ(thin->GetSide1PCurves().Size(), 50);
  ASSERT_EQ(thin->GetSide2PCurves().Size(), 50);
  ASSERT_EQ(thin->GetUnusedPCurves().Size(), 1);  // the tip at x = 10, 0.0004 long
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(thin->GetSide1PCurves()[i], plines[static_cast<size_t>(i - 1)]);
  EXPECT_EQ(thin->GetUnusedPCurves()[1], plines[50]);
  thin->Remove();

  const int n = 1000;
  const double radius = 0.1 / (2 * std::sin(std::acos(-1.0) / n));
  std::vector<KelSurParam> polygon;
  for (int i = 0; i < n; ++i)
    polygon.push_back({radius * std::cos(2 * std::acos(-1.0) * i / n), radius * std::sin(2 * std::acos(-1.0) * i / n)});
  plines.clear();
  KelThinLoopDetector* wide = detect(polygon, plines);
  EXPECT_EQ(wide->Run(), 0);
  EXPECT_EQ(wide->GetResult(), 0);
  EXPECT_EQ(wide->GetUnusedPCurves().Size(), 0);
  wide->Remove();
  factory->Release();
}

// Two p-curves given alone, as the merger of confused v-edges does: thin when they lie
// along each other; a single usable p-curve leaves the verdict open.
TEST(KelThinLoopDetector, JudgesTwoPCurvesGivenAlone) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* a = factory->CreatePLine(plane, {0, 0}, {4, 0});
  KelPLine* b = factory->CreatePLine(plane, {4, 0.0003}, {0, 0.0003});
  KelListValPCurveDataElement pair, single;
  pair.Append({a, a->GetLimits(), true, 1, false});
  pair.Append({b, b->GetLimits(), true, 2, false});
  single.Append({a, a->GetLimits(), true, 1, false});
  KelThinLoopDetector* thin = KelCreateThinLoopDetector(factory, nullptr, 1e-3, pair);
  thin->Run();
  EXPECT_EQ(thin->GetResult(), 2);
  thin->Remove();
  KelThinLoopDetector* open = KelCreateThinLoopDetector(factory, nullptr, 1e-3, single);
  open->Run();
  EXPECT_EQ(open->GetResult(), 1);
  open->Remove();
  EXPECT_EQ(KelCreateThinLoopDetector(factory, nullptr, 1e-3, KelListValPCurveDataElement()), nullptr);
  factory->Release();
}

}  // namespace
