#include <gtest/gtest.h>

#include <memory>

#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"

namespace {

// Two virtual faces of one M face on the plane, each with contours that hold no v-edge.
struct Joins {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* first = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvVFace* second = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  Joins() {
    for (KelM2TuvVFace* vface : {first, second}) {
      auto* contours = new KelM2TuvObjects;
      for (int i = 0; i < 2; ++i) contours->Append(new KelM2TuvVContour(vface, nullptr));
      vface->SetContours(contours);
    }
  }
  ~Joins() {
    delete first;
    delete second;
  }
  KelM2TuvVContour* Contour(KelM2TuvVFace* vface, int i) {
    return static_cast<KelM2TuvVContour*>((*vface->GetContours())[i]);
  }
};

TEST(KelM2TuvVContourJoin, TheSearchesOfContoursWithoutVEdgesFindNothingAndFailNothing) {
  Joins t;
  KelM2TuvVContour* out = t.Contour(t.second, 1);
  EXPECT_EQ(t.first->SearchForConfusedVEdgeWithVFace(t.second, out), nullptr);
  EXPECT_EQ(out, t.Contour(t.second, 1));
  EXPECT_EQ(t.first->SearchForConfusedVEdge(t.face, out), nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdge(t.face), nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdgeInVCS(t.Contour(t.second, 2)), nullptr);
  EXPECT_EQ(t.Contour(t.first, 1)->VCSearchForConfusedVEdgeInVCS(nullptr), nullptr);
}

TEST(KelM2TuvVContourJoin, ContoursNotBothConfusedAreNotMerged) {
  Joins t;
  int status = 99;
  EXPECT_FALSE(t.Contour(t.first, 1)->MergeWithConfusedContour(status, t.Contour(t.first, 2)));
  EXPECT_FALSE(t.Contour(t.first, 1)->MergeWithConfusedContour(status, nullptr));
  EXPECT_EQ(status, 99);
}

TEST(KelM2TuvVContourJoin, OnlyTheOldModesStopAtTheFirstMerge) {
  const struct {
    int mode;
    bool stops;
  } rows[] = {{0, true}, {3, true}, {4, false}, {7, false}};
  for (const auto& row : rows) {
    KelM2TuvVars::KelM2Tuvidicead = row.mode;
    EXPECT_EQ(KelM2TuvVContour::StopsAtFirstMerge(), row.stops) << row.mode;
  }
  KelM2TuvVars::KelM2Tuvidicead = 7;
}

}  // namespace
