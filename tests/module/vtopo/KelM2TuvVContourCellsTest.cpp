#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelPLine.h"
#include "KelSimCurve.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurLimits.h"
#include "KelTopExport.h"
#include "KelXlatorTextBuilders.h"

namespace {

const std::vector<KelSurParam> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
// Clockwise, as the inner loop of a face of orientation +1 runs in its parameter plane.
const std::vector<KelSurParam> kHole = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}, {0.25, 0.25}};

KelSurface* Limited(KelSurface* plane) {
  plane->SetLimits(KelSurLimits(0, 1, 0, 1));
  return plane;
}

// One M face on one patch of the plane [0,1] x [0,1], after an idle transfer (the engine has
// its working body and its table of degenerate statuses), with contours of its virtual face.
struct ContourCells {
  KelM2TuvHostCellsBench b;
  KelSurface* square = Limited(b.plane);
  KelM2TuvFace* face = b.Face();
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, square, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* vface = nullptr;
  KelM2TuvObjects* contours = new KelM2TuvObjects;

  explicit ContourCells(int faceOri = 1) {
    face->SetSurface(nullptr, faceOri);
    vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
    vface->SetContours(contours);
  }
  ~ContourCells() { delete vface; }

  KelM2TuvVContour* Contour() {
    auto* contour = new KelM2TuvVContour(vface, nullptr);
    contours->Append(contour);
    return contour;
  }
  // A record of the v-edge on the patch, with its own p-line, inside the patch (side 4), off
  // the seam.
  void Record(KelM2TuvVEdge* vedge) {
    KelM2TuvPatchSideRecord& record = vedge->GetLink(0)->records[0];
    const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
    record.SetPP0(KelM2TuvPatchParam(patch.get(), {0, 0}, inside), 4);
    record.SetPP1(KelM2TuvPatchParam(patch.get(), {0, 0}, inside), 4);
    record.SetPCurve(KelM2TuvHostCellsBench::PLineOf(vedge));
    const unsigned char off = 0;
    vedge->SetUVSeamStatus(face, &off);
  }
  // A closed loop of the face: one M edge of one v-edge per segment of the polyline (its last
  // point its first), chained, in a new contour; each v-edge's ends get host vertices through
  // SetKelVertexAt.
  KelM2TuvVContour* Loop(const std::vector<KelSurParam>& points, KelM2TuvLoop* loop = nullptr) {
    if (!loop) loop = b.Loop(face);
    KelM2TuvEdge* edge = b.Edge(points);
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    const int n = edge->GetVEdgesSize();
    KelM2TuvVEdgeBench::VEdge(edge, n)->SetChainNext(KelM2TuvVEdgeBench::VEdge(edge, 1), face);
    KelM2TuvVEdgeBench::VEdge(edge, 1)->SetChainPrev(KelM2TuvVEdgeBench::VEdge(edge, n), face);
    std::vector<KelVertex*> vertices;
    for (int i = 0; i < n; ++i) vertices.push_back(b.Vertex(points[i].GetParamU(), points[i].GetParamV()));
    KelM2TuvVContour* contour = Contour();
    for (int i = 1; i <= n; ++i) {
      KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, i);
      contour->InsertVEdge(vedge, 0);
      Record(vedge);
      short count = 0;
      vedge->SetKelVertexAt(vertices[i - 1], 0, count);
      vedge->SetKelVertexAt(vertices[i % n], 1, count);
    }
    return contour;
  }
  // The border of a contour without v-edges round the whole patch, each couple with its own
  // v-edge along its side (as a neighbouring virtual face would make it) and host vertices at
  // the corners.
  void BorderVEdges(KelM2TuvVContour* contour) {
    KelM2TuvBorder* border = contour->MakeBorder();
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->GetCount(), 4);
    KelVertex* corners[2][2] = {{b.Vertex(0, 0), b.Vertex(0, 1)}, {b.Vertex(1, 0), b.Vertex(1, 1)}};
    for (int slot = 0; slot < 4; ++slot) {
      KelM2TuvCouple* couple = border->GetCouple(slot);
      KelPLine* line = couple->MakePLine(1);
      couple->SetPCurve(line);
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      curves.Append(line);
      orientations.Append(1);
      auto* vedge = new KelM2TuvVEdge(
          b.engine, b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6), 1, nullptr);
      const KelM2TuvPatchSideRecord* records[2] = {&couple->GetSideRecord(), nullptr};
      vedge->SetUVData(face, records, nullptr);
      couple->SetEdge(vedge);
      const auto corner = [&](const KelMathPoint* p) {
        return corners[std::lround(p->x)][std::lround(p->y)];
      };
      vedge->AssignV0(corner(vedge->GetStartMPt()));
      vedge->AssignV1(corner(vedge->GetEndMPt()));
    }
  }
};

TEST(KelM2TuvVContourCells, TheUnitSquareBecomesAValidHostFaceOfArea1) {
  for (int faceOri : {1, -1}) {
    SCOPED_TRACE(faceOri);
    ContourCells t(faceOri);
    KelM2TuvVContour* contour = t.Loop(kSquare);
    contour->MakeEdges();
    for (int i = 1; i <= 4; ++i) ASSERT_NE(static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[i])->GetEdge(), nullptr);
    contour->MakeFace();
    KelFace* face = contour->GetKelFace();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetSurface(), t.square);
    EXPECT_EQ(face->GetSurfaceOrientation(), faceOri);
    ASSERT_EQ(face->GetNbLoops(), 1);
    KelLoop* loop = face->GetLoop(1);
    EXPECT_EQ(loop->GetLocation(), 1);
    ASSERT_EQ(loop->GetNbEdges(), 4);
    // A face turned against its surface runs its contour backwards, every edge reversed.
    for (int k = 1; k <= 4; ++k) {
      int orientation = 0;
      KelEdge* edge = loop->GetEdge(k, &orientation);
      const int position = faceOri > 0 ? k : 5 - k;
      EXPECT_EQ(edge, static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[position])->GetEdge()) << k;
      EXPECT_EQ(orientation, faceOri) << k;
      EXPECT_NE(edge->GetPCurve(face), nullptr) << k;
    }
    EXPECT_EQ(loop->Done(), 1);
    KelTopExport exported(face);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_NEAR(exported.GetArea(), 1.0, 1e-9);

    contour->MakeFace();
    EXPECT_EQ(contour->GetKelFace(), face);
    EXPECT_EQ(face->GetNbLoops(), 1);
    EXPECT_EQ(loop->GetNbEdges(), 4);
  }
}

TEST(KelM2TuvVContourCells, ACentredSquareHoleGivesAFaceOfTwoLoops) {
  ContourCells t;
  KelM2TuvVContour* outer = t.Loop(kSquare);
  KelM2TuvVContour* inner = t.Loop(kHole);
  outer->MakeEdges();
  inner->MakeEdges();
  EXPECT_EQ(ThrownKey([&] { inner->MakeDomainIn(outer); }), "MiscErrorERR_300");
  EXPECT_EQ(inner->GetKelFace(), nullptr);
  outer->MakeFace();
  inner->MakeDomainIn(outer);
  KelFace* face = outer->GetKelFace();
  EXPECT_EQ(inner->GetKelFace(), face);
  ASSERT_EQ(face->GetNbLoops(), 2);
  EXPECT_EQ(face->GetLoop(2)->GetLocation(), -1);
  EXPECT_EQ(face->GetLoop(2)->GetNbEdges(), 4);
  KelTopExport exported(face);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), 0.75, 1e-9);
  inner->MakeDomainIn(outer);
  EXPECT_EQ(face->GetNbLoops(), 2);
}

// Without v-edges a contour still makes its face from its border's v-edges; without border
// either, it makes none and has no area.
TEST(KelM2TuvVContourCells, AContourWithoutVEdges) {
  ContourCells t;
  KelM2TuvVContour* bordered = t.Contour();
  t.BorderVEdges(bordered);
  bordered->MakeEdges();
  bordered->MakeFace();
  KelFace* face = bordered->GetKelFace();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetLoop(1)->GetNbEdges(), 4);
  KelTopExport exported(face);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), 1.0, 1e-9);

  KelM2TuvVContour* empty = t.Contour();
  empty->MakeFace();
  EXPECT_EQ(empty->GetKelFace(), nullptr);
  EXPECT_EQ(empty->GetDegenStatus(), M2TuvVCDegenStatus_DegenNOVE);
}

// A border couple without its v-edge, before the last one, leaves the border incomplete.
TEST(KelM2TuvVContourCells, AnIncompleteBorderIsAFaultOfTheModule) {
  ContourCells t;
  KelM2TuvVContour* contour = t.Contour();
  t.BorderVEdges(contour);
  auto* border = static_cast<KelM2TuvBorder*>(contour->GetBorderObject());
  border->GetCouple(1)->GetEdge()->AddRef();
  KelM2TuvVEdge* taken = border->GetCouple(1)->GetEdge();
  border->GetCouple(1)->SetEdge(nullptr);
  EXPECT_EQ(ThrownKey([&] { contour->MakeEdges(); }), "MiscErrorERR_300");
  taken->Release();
  taken->Release();
}

TEST(KelM2TuvVContourCells, SuppressingAVEdge) {
  KelM2TuvSwitchSnapshot switches;
  for (int lprddn : {0, 1, 2}) {
    SCOPED_TRACE(lprddn);
    KelM2TuvVars::CreateVars();
    KelM2TuvVars::KelM2Tuvlprddn = lprddn;
    ContourCells t;
    KelM2TuvVContour* contour = t.Loop(kSquare);
    KelM2TuvVContour* other = t.Loop(kHole);
    contour->MakeEdges();
    contour->MakeFace();
    KelFace* face = contour->GetKelFace();
    auto* foreign = static_cast<KelM2TuvVEdge*>((*other->GetVEdges())[1]);
    EXPECT_FALSE(contour->VCSuppressVE(foreign, nullptr, nullptr));
    EXPECT_EQ(contour->GetVEdges()->Size(), 4);
    EXPECT_EQ(face->GetLoop(1)->GetNbEdges(), 4);
    EXPECT_TRUE(contour->VCSuppressVE(nullptr, nullptr, nullptr));

    auto* gone = static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[2]);
    KelEdge* edge = gone->GetEdge();
    EXPECT_TRUE(contour->VCSuppressVE(gone, nullptr, nullptr));
    EXPECT_EQ(contour->GetVEdges()->Size(), 3);
    EXPECT_EQ(contour->GetVEdges()->Locate(gone), 0);
    // The host edge leaves the face whatever the mode; only the loop's completion differs.
    EXPECT_EQ(face->GetLoop(1)->GetNbEdges(), 3);
    EXPECT_EQ(face->GetLoop(1)->FindCell(edge), 0);
    EXPECT_EQ(edge->GetPCurve(face), nullptr);
    EXPECT_EQ(contour->RetrieveKelLoopOfKelEdgeInKelFace2(edge, face), nullptr);
    KelEdge* kept = static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[1])->GetEdge();
    EXPECT_EQ(contour->RetrieveKelLoopOfKelEdgeInKelFace2(kept, face), face->GetLoop(1));
    EXPECT_EQ(contour->RetrieveKelLoopOfKelEdgeInKelFace2(nullptr, face), nullptr);

    // The virtual face asks its contours in turn, until one holds the v-edge.
    KelM2TuvVEdge* held = nullptr;
    EXPECT_EQ(t.vface->SuppressVEdgeInContours(t.b.Side({0, 0}, {1, 0}, nullptr, nullptr, false), held, held), 0);
    EXPECT_EQ(t.vface->SuppressVEdgeInContours(foreign, held, held), 1);
    EXPECT_EQ(other->GetVEdges()->Size(), 3);
    EXPECT_EQ(contour->GetVEdges()->Size(), 3);
  }
}

// With "KelM2TuvHIDDENSEAM", the loop's v-edges on the face's seam are recorded with status 2;
// at 2 or more every v-edge is.
TEST(KelM2TuvVContourCells, HiddenSeamVEdgesAreRecordedWithTheirLoop) {
  KelM2TuvSwitchSnapshot switches;
  for (int hidden : {0, 1, 2}) {
    SCOPED_TRACE(hidden);
    KelM2TuvVars::CreateVars();
    KelM2TuvVars::KelM2TuvHIDDENSEAM = hidden;
    ContourCells t;
    KelM2TuvVContour* contour = t.Loop(kSquare);
    // The side at x = 0 stands for the seam.
    auto* seam = static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[4]);
    const unsigned char on = 1;
    seam->SetUVSeamStatus(t.face, &on);
    contour->MakeEdges();
    contour->MakeFace();
    KelM2TuvHiddenSeamManager* manager = t.b.engine->GetHiddenSeamManager();
    const int expected = hidden == 0 ? 0 : hidden == 1 ? 1 : 4;
    EXPECT_EQ(manager ? manager->GetNbInfos() : 0, expected);
    if (hidden != 1) continue;
    manager->BuildEdgesFromInfos();
    KelM2TuvHiddenSeamEdge* found = manager->FindHiddenSeamEdge(seam->GetEdge());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetInfos().Size(), 1);
    auto* info = static_cast<KelM2TuvHiddenSeamEdgeInfo*>(found->GetInfos()[1]);
    EXPECT_EQ(info->GetType(), KelM2TuvHiddenSeamInfo::VEdgeKind);
    EXPECT_EQ(info->GetVEdge(), seam);
    EXPECT_EQ(info->GetContour(), contour);
    EXPECT_EQ(info->GetFace(), contour->GetKelFace());
    EXPECT_EQ(info->GetStatus(), 2);
  }
}

}  // namespace

namespace {

// In the host's debug mode a contour's face carries a name made of its virtual face's text
// and the contour's id. A level of the software configuration for the module resets the fast
// box of generic fillets only: a plane keeps it.
TEST(KelM2TuvVContourCells, TheFaceNameAndTheFastBoxReset) {
  ContourCells t;
  KelSoftwareConfiguration* configuration = t.b.engine->GetSoftwareConfigurationMMM();
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->GetGevLevel("M2Tuv"), 0);
  configuration->SetGevLevel("M2Tuv", KelGevVersionLevel_GenericFillet_Box_GeoOptiForVExtentedSur_ClearedInM2Tuv);
  EXPECT_EQ(configuration->GetGevLevel("M2Tuv"), KelGevVersionLevel_GenericFillet_Box_GeoOptiForVExtentedSur_ClearedInM2Tuv);
  EXPECT_EQ(configuration->GetGevLevel("other"), 0);
  KelM2TuvVContour* contour = t.Loop(kSquare);
  contour->MakeEdges();
  KelMathDebug::SetActive(true);
  contour->MakeFace();
  KelMathDebug::SetActive(false);
  EXPECT_EQ(t.square->GetFastBoxResets(), 0);
  const char* name = KelIGevObjectGetName(contour->GetKelFace());
  ASSERT_NE(name, nullptr);
  const std::string text(name);
  EXPECT_EQ(text.rfind("M2Tuv_", 0), 0u) << text;
  const std::string id = "__m2tuvid=" + std::to_string(contour->GetM2TuvObjectId());
  EXPECT_EQ(text.substr(text.size() - id.size()), id) << text;
  KelUnicodeString shown;
  AddStrCell(contour->GetKelFace(), shown);
  EXPECT_NE(shown.Str().find(text), std::string::npos) << shown.Str();
}

}  // namespace
