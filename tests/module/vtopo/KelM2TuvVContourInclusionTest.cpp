#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"

namespace {

// Two contours on patch (0, 0) of a 2 x 1 plane made of one square's v-edges, as an outer and
// an inner loop walk them; and a third, a smaller square inside it.
struct Squares {
  KelM2TuvGridFaceBench g{2, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  unsigned char full = 0;
  std::unique_ptr<KelM2TuvVFace> vface{new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(0, 0), 1, full)};

  Squares() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    vface->SetContours(new KelM2TuvObjects);
  }
  KelM2TuvVContour* Square(double low, double high) {
    const std::vector<KelSurParam> p = {{low, low}, {high, low}, {high, high}, {low, high}, {low, low}};
    std::vector<KelM2TuvVEdge*> v;
    for (size_t i = 0; i + 1 < p.size(); ++i) v.push_back(g.VEdge(0, 0, p[i], p[i + 1]));
    for (size_t i = 0; i < v.size(); ++i) g.Chain(v[i], v[(i + 1) % v.size()]);
    return Contour(v);
  }
  KelM2TuvVContour* Contour(const std::vector<KelM2TuvVEdge*>& v) {
    auto* contour = new KelM2TuvVContour(vface.get(), v.front());
    for (size_t i = 1; i < v.size(); ++i) contour->InsertVEdge(v[i], 0);
    vface->GetContours()->Append(contour);
    return contour;
  }
};

}  // namespace

TEST(KelM2TuvVContourInclusion, ContoursOfTheSameCurvesAreConfused) {
  Squares t;
  KelM2TuvVContour* outer = t.Square(0.2, 0.8);
  std::vector<KelM2TuvVEdge*> same;
  for (int i = outer->GetVEdges()->Size(); i >= 1; --i)
    same.push_back(static_cast<KelM2TuvVEdge*>((*outer->GetVEdges())[i]));
  KelM2TuvVContour* inner = t.Contour(same);
  std::vector<KelMathPoint> points;
  EXPECT_TRUE(outer->SearchConfusedContour(inner, points));
  EXPECT_GE(points.size(), 2u);
  EXPECT_TRUE(outer->IsConfused(inner));
  EXPECT_TRUE(inner->IsConfused());
}

TEST(KelM2TuvVContourInclusion, ASquareInsideAnotherDoesNotCrossIt) {
  Squares t;
  KelM2TuvVContour* big = t.Square(0.1, 0.9);
  KelM2TuvVContour* small = t.Square(0.3, 0.7);
  std::vector<KelMathPoint> points;
  EXPECT_FALSE(small->SearchConfusedContour(big, points));
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(small->IsConfused());
  EXPECT_FALSE(big->IsConfused(small));
}
