// The host vertices and edges of a cylinder band converted from two loops into one: its two
// circles are v-edges that close on themselves on a one-patch surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCylinderBandModel.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMMMTransferAccount.h"
#include "KelMathConstants.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

// The switches as they were, and the conversion's environment switch gone, when a case ends.
struct Switches {
  KelM2TuvSwitchSnapshot snapshot;
  ~Switches() { unsetenv("KelM2TuvExoticManagerUG"); }
};

std::string RunLevels(KelM2TuvFace* face, int first, int last) {
  for (int level = first; level <= last; ++level) {
    KelError* error = GevTkCompatCtx([&] { face->Make(level, nullptr, nullptr); });
    if (!error) continue;
    std::string key = error->GetMsgId() ? error->GetMsgId() : "?";
    error->Flush();
    return key + " at level " + std::to_string(level);
  }
  return "";
}

// The merged loop's contour on the one patch gets a vertex at the bottom and one at the top of
// the seam, each circle's host edge starting and ending on its own, and each seam edge running
// from the bottom vertex to the top one: two vertices, four edges.
TEST(KelM2TuvUGBandCells, TheCirclesOfTheConvertedBandCloseOnTheirOneVertex) {
  Switches switches;
  auto* factory = new KelGeoFactory();
  {
    KelCylinderBandModel band(factory);
    ASSERT_TRUE(band.built);
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    auto* face = dynamic_cast<KelM2TuvFace*>(band.face->GetM2Tuv());
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(RunLevels(face, 0, 6), "");
    KelM2TuvEngine* engine = face->GetEngine();
    KelBody* working = KelBody::Create(factory);
    engine->SetWorkingBody(working);

    int nu = 0, nv = 0;
    KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
    ASSERT_EQ(nu * nv, 1);
    KelM2TuvObjects* contours = grid[0][0]->GetContours();
    ASSERT_NE(contours, nullptr);
    ASSERT_EQ(contours->Size(), 1);
    auto* contour = static_cast<KelM2TuvVContour*>((*contours)[1]);
    KelError* error = GevTkCompatCtx([&] {
      const int count = contour->GetVEdges()->Size();
      KelM2TuvVFace::RunUntilSettled(count, [contour](unsigned short& redo) { contour->MakeVertices(redo); });
      contour->MakeEdges();
    });
    ASSERT_EQ(error, nullptr) << (error->GetMsgId() ? error->GetMsgId() : "?");

    KelM2TuvObjects* vedges = contour->GetVEdges();
    ASSERT_EQ(vedges->Size(), 4);
    std::set<KelVertex*> vertices;
    int closed = 0;
    for (int i = 1; i <= vedges->Size(); ++i) {
      auto* vedge = static_cast<KelM2TuvVEdge*>((*vedges)[i]);
      KelEdge* edge = vedge->GetEdge();
      ASSERT_NE(edge, nullptr) << i;
      KelVertex* start = edge->GetVertex(KelEdge::StartSide);
      KelVertex* end = edge->GetVertex(KelEdge::EndSide);
      EXPECT_EQ(start, vedge->GetStartKelVertex()) << i;
      EXPECT_EQ(end, vedge->GetEndKelVertex()) << i;
      vertices.insert(start);
      vertices.insert(end);
      if (vedge->IsClosedOnItself()) {
        ++closed;
        EXPECT_EQ(start, end) << i;
      } else {
        EXPECT_NE(start, end) << i;
      }
    }
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(vertices.size(), 2u);
    engine->SetWorkingBody(nullptr);
  }
  factory->Release();
}

// The whole transfer of the band with its two loops converted: one face whose circles are
// closed edges and whose two seam edges came out of the merge as one, valid for the kernel's
// check, of area 2 pi (radius 1, height 1).
TEST(KelM2TuvUGBandCells, TheConvertedBandTransfersIntoOneValidFace) {
  Switches switches;
  auto* factory = new KelGeoFactory();
  // Read from the environment when the engine is made: the conversion is on for its whole
  // transfer (each case runs in its own process).
  setenv("KelM2TuvExoticManagerUG", "1", 1);
  {
    KelCylinderBandModel band(factory);
    ASSERT_TRUE(band.built);
    const KelMMMTransferAccount account(*band.engine, band.shell.get(), {band.face.get()});
    EXPECT_TRUE(account.unsuccessful.empty());
    KelBody* result = account.body;
    ASSERT_NE(result, nullptr);
    KelTopExport shape(result);
    EXPECT_TRUE(shape.IsValid()) << shape.GetFaults();
    EXPECT_EQ(shape.GetNbFaces(), 1);
    EXPECT_EQ(shape.GetNbEdges(), 3);
    EXPECT_EQ(shape.GetNbVertices(), 2);
    EXPECT_NEAR(shape.GetArea(), 2 * KelPI, 1e-6);
  }
  factory->Release();
}

}  // namespace
