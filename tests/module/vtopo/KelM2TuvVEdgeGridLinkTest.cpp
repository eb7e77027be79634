#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"

namespace {

// An M face on one host cylinder of radius 1 over [0, 2pi] x [0, 1], closed along its angle.
struct CylinderFace {
  KelM2TuvCubeBench bench;
  KelM2TuvEngine* engine = bench.engine.get();
  KelGeoFactory* factory = bench.cube.factory;
  KelSurLimits limits{0, 2 * M_PI, 0, 1};
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
  KelMMMSurface msurface{nullptr, 1};
  std::unique_ptr<KelM2TuvSurface> surface;
  std::unique_ptr<KelM2TuvFace> face;
  KelListPtrKelSurface available;
  CylinderFace() {
    msurface.SetSurface(cylinder);
    surface = std::make_unique<KelM2TuvSurface>(engine, &msurface, 900);
    msurface.SetM2Tuv(surface.get());
    face = std::make_unique<KelM2TuvFace>(engine, nullptr, 800);
    face->SetSurface(surface.get(), 1);
    surface->GetAvailableGeometry(available);
    surface->MakePatch();
    surface->SetSurfacesRevolution();
    face->L0MakeC2Surface();
  }
  ~CylinderFace() {
    for (KelM2TuvVEdge* v : vedges) v->Release();
    face.reset();
    surface.reset();
  }
  KelM2TuvPatch* Patch() const { return surface->GetPatchService()->GetPatchFromCoord(0, 0); }
  // A v-edge along the seam line x = 1, y = 0 from z0 to z1, whose edge curve is made of its
  // p-lines at u = 0 and u = 2pi; linked to the face without given records.
  KelM2TuvVEdge* SeamVEdge(double z0, double z1) {
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(factory->CreatePLine(cylinder, {0, z0}, {0, z1}));
    curves.Append(factory->CreatePLine(cylinder, {2 * M_PI, z0}, {2 * M_PI, z1}));
    orientations.Append(1);
    orientations.Append(1);
    KelSimCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    auto* v = new KelM2TuvVEdge(engine, curve, 1, medge.get());
    vedges.push_back(v);
    v->SetUVData(face.get(), nullptr, nullptr);
    return v;
  }
  // The M edge of the v-edges; it does not hold them.
  std::unique_ptr<KelM2TuvEdge> medge{new KelM2TuvEdge(engine, nullptr, 700)};
  std::vector<KelM2TuvVEdge*> vedges;
};

// A v-edge with p-curves at u = 0 and u = 2pi lies on the seam of the cylinder's one patch:
// one record along each side, status 1. Leaving the patch out takes both records out of the
// lookups, and the status goes.
TEST(KelM2TuvVEdgeGridLink, TwoPCurvesOnTheOnePatchOfACylinderAreOnTheSeam) {
  CylinderFace c;
  KelM2TuvFace* face = c.face.get();
  KelM2TuvVEdge* v = c.SeamVEdge(0.2, 0.8);
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  ASSERT_EQ(v->GetUVPatches(face, patches), 2);
  EXPECT_EQ(patches[0], c.Patch());
  EXPECT_EQ(patches[1], c.Patch());
  EXPECT_EQ(v->GetSideRecord(face, 0)->GetSide(), 3);
  EXPECT_EQ(v->GetSideRecord(face, 1)->GetSide(), 1);
  EXPECT_EQ(v->GetUVSeamStatus(face), 1);
  EXPECT_TRUE(v->SetEXCOnPatch(c.Patch(), face));
  EXPECT_EQ(v->GetUVPatchesWithoutEXC(face, patches), 0);
  EXPECT_EQ(v->GetUVSeamStatus(face), 0);
}

// Of the two records on the seam, the face lies along the one its matter side points away
// from: going up the seam the matter is towards decreasing U, across u = 2pi.
TEST(KelM2TuvVEdgeGridLink, TheSeamRecordIsTheOneOnTheFacesMatterSide) {
  KelM2TuvSwitchSnapshot switches;
  CylinderFace c;
  KelM2TuvFace* face = c.face.get();
  KelM2TuvVEdge* up = c.SeamVEdge(0.2, 0.8);
  KelM2TuvVEdge* down = c.SeamVEdge(0.8, 0.2);
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 11;
  EXPECT_EQ(up->GetSideRecordOnPatch(face, c.Patch())->GetSide(), 1);
  EXPECT_TRUE(Has(capture.out, " ::GetPatchCurveOnSeam() : config IsOnSeam KelPLine")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " trouvee sur bord R\n")) << capture.out;
  EXPECT_EQ(down->GetSideRecordOnPatch(face, c.Patch())->GetSide(), 3);
}

// The p-curves of the edge curve found on the face's patches are traced from level 2.
TEST(KelM2TuvVEdgeGridLink, PatchesOfTheEdgeCurveAreTraced) {
  CylinderFace c;
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 2;
  c.SeamVEdge(0.2, 0.8);
  EXPECT_TRUE(Has(capture.out, "::GetPatchFromEdgeCurve KelSimCurve")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : npatch 2\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : 1/2 : patch ")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : 2/2 : pcurv KelPLine")) << capture.out;
}

// A face of one loop on a flat grid: its M edges, each of v-edges along the polyline of its
// points on patch (0, 0), the first edge's v-edge running along u = 1.
struct LoopFace {
  KelM2TuvGridFaceBench b;
  std::unique_ptr<KelM2TuvLoop> loop;
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  LoopFace(int nu, int nv) : b(nu, nv) {}
  ~LoopFace() {
    edges.clear();
    loop.reset();
  }
  KelEdgeCurve* Line(const KelSurParam& a, const KelSurParam& z) {
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(b.factory->CreatePLine(b.Piece(0, 0), a, z));
    orientations.Append(1);
    return b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
  }
  KelM2TuvEdge* Edge(const std::vector<KelSurParam>& points) {
    if (!loop) {
      loop = std::make_unique<KelM2TuvLoop>(b.engine, b.face.get(), nullptr, 0);
      b.face->AddLoop(loop.get(), 0);
    }
    edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      vedges->Append(new KelM2TuvVEdge(b.engine, Line(points[i], points[i + 1]), 1, edges.back().get()));
    edges.back()->SetVEdges(vedges);
    loop->AddEdge(edges.back().get(), 1);
    return edges.back().get();
  }
};

// Linked without given records, a v-edge along u = 1 gets side 1 where sides are computed, and 4
// without any test on an open one-patch face whose loop has enough v-edges.
TEST(KelM2TuvVEdgeGridLink, StartingSideRules) {
  struct Case {
    const char* name;
    int nu;
    std::vector<int> vedgesPerEdge;  // the loop's M edges; the first v-edge runs along u = 1
    int force;                       // "KelM2Tuvforceuvside"
    int side;
  };
  const Case cases[] = {
      {"one patch, three M edges", 1, {1, 1, 1}, 0, 4},
      {"one patch, three M edges, forced", 1, {1, 1, 1}, 1, 1},
      {"one patch, two M edges of three v-edges", 1, {2, 1}, 0, 4},
      {"one patch, two M edges of two v-edges", 1, {1, 1}, 0, 1},
      {"one patch, one M edge of two v-edges", 1, {2}, 0, 1},
      {"two patches", 2, {1, 1, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopFace f(c.nu, 1);
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2Tuvforceuvside = c.force;
    KelM2TuvEdge* first = nullptr;
    for (size_t e = 0; e < c.vedgesPerEdge.size(); ++e) {
      std::vector<KelSurParam> points;
      for (int k = 0; k <= c.vedgesPerEdge[e]; ++k)
        points.push_back(e == 0 ? KelSurParam(1, 0.2 + 0.6 * k / c.vedgesPerEdge[e])
                                : KelSurParam(0.2 + 0.1 * k, 0.5 + 0.1 * static_cast<double>(e)));
      KelM2TuvEdge* edge = f.Edge(points);
      if (!first) first = edge;
    }
    KelM2TuvVEdge* v = KelM2TuvVEdgeBench::VEdge(first, 1);
    v->SetUVData(f.b.face.get(), nullptr, nullptr);
    const KelM2TuvPatchSideRecord* record = v->GetSideRecord(f.b.face.get(), 0);
    EXPECT_EQ(record->GetPP0().GetPatch(), f.b.Patch(0, 0));
    EXPECT_EQ(record->GetSide(), c.side);
    EXPECT_EQ(record->GetPCurve(), v->GetEdgeCurve()->GetCurve(1));
    EXPECT_NEAR(record->GetPP1().GetSurParamRaw().GetParamU(), 1, 1e-9);
    EXPECT_EQ(v->GetUVPatches(f.b.face.get()), 1);
  }
}

// The one-loop face whose M edge before this one carries a single seam v-edge lying on this
// one: a p-curve just inside side 2 that the box and the resolution leave off every side is
// put on the seam's side, and marked.
TEST(KelM2TuvVEdgeGridLink, ConfusionWithThePreviousSeamVEdgeForcesTheSide) {
  for (bool seamBefore : {false, true}) {
    SCOPED_TRACE(seamBefore);
    LoopFace f(1, 1);
    KelM2TuvFace* face = f.b.face.get();
    KelM2TuvEdge* previous = f.Edge({{0.8, 0.999}, {0, 0.999}});
    KelM2TuvEdge* edge = f.Edge({{0, 0.9988}, {0.8, 0.9988}});
    f.Edge({{0.8, 0.9988}, {0.8, 0.999}});
    KelM2TuvVEdge* seam = KelM2TuvVEdgeBench::VEdge(previous, 1);
    seam->AllocateAChain(face);
    const unsigned char status = seamBefore ? 1 : 0;
    seam->SetUVSeamStatus(face, &status);
    KelM2TuvVEdge* v = KelM2TuvVEdgeBench::VEdge(edge, 1);
    const int compute = 5;
    KelM2TuvPatchParam pp0, pp1;
    const int side = v->IsOnBorderDegen(face, f.b.Patch(0, 0), static_cast<KelPCurve*>(v->GetEdgeCurve()->GetCurve(1)),
                                        &compute, pp0, pp1);
    EXPECT_FALSE(pp0.GetPosition().IsInside());
    EXPECT_TRUE(pp1.GetPosition().IsInside());
    EXPECT_EQ(side, seamBefore ? 2 : 4);
    EXPECT_EQ(v->GetForcedSeamConfusion(), seamBefore ? 1 : 0);
  }
}

// The end equal to the given parameter takes the given position; the other end stays.
TEST(KelM2TuvVEdgeGridLink, ReplaceEndPatchParamRebuildsTheEndAtThePosition) {
  KelM2TuvGridFaceBench b(2, 1);
  KelM2TuvFace* face = b.face.get();
  KelM2TuvVEdge* v = b.VEdge(0, 0, {1, 0.2}, {1, 0.8}, 1);
  const KelM2TuvPatchParam start = v->GetSideRecord(face, 0)->GetPP0();
  const KelM2TuvPatchParam end = v->GetSideRecord(face, 0)->GetPP1();
  const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
  v->ReplaceEndPatchParam(face, end, &inside);
  EXPECT_TRUE(v->GetSideRecord(face, 0)->GetPP1().GetPosition().IsInside());
  EXPECT_NEAR(v->GetSideRecord(face, 0)->GetPP1().GetSurParamRaw().GetParamV(), 0.8, 1e-12);
  EXPECT_EQ(v->GetSideRecord(face, 0)->GetPP0().GetPosition().GetWord(), start.GetPosition().GetWord());
  // A parameter without patch, or on a patch without record, is the host's null trap.
  for (const KelM2TuvPatchParam& pp : {KelM2TuvPatchParam(), b.At(1, 0, 1.5, 0.5)}) {
    KelError* error = GevTkCompatCtx([&] { v->ReplaceEndPatchParam(face, pp, &inside); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
    error->Flush();
  }
}

// With its p-curve at u = 0 alone, the v-edge finds the seam by moving across side 3, which on
// the cylinder's one patch wraps onto the same patch: a warning, and a second record along side 1.
TEST(KelM2TuvVEdgeGridLink, OnePCurveOnTheCylinderFindsTheSeamOnItsOwnPatch) {
  CylinderFace c;
  KelM2TuvFace* face = c.face.get();
  KelListPtrKelCurve curves;
  KelRawCollint orientations;
  curves.Append(c.factory->CreatePLine(c.cylinder, {0, 0.2}, {0, 0.8}));
  orientations.Append(1);
  KelSimCurve* curve = c.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
  auto* v = new KelM2TuvVEdge(c.engine, curve, 1, c.medge.get());
  c.vedges.push_back(v);
  KelM2TuvTraceCapture capture;
  v->SetUVData(face, nullptr, nullptr);
  EXPECT_EQ(v->GetUVSeamStatus(face), 1);
  EXPECT_EQ(v->GetSideRecord(face, 0)->GetSide(), 3);
  const KelM2TuvPatchSideRecord* moved = v->GetSideRecord(face, 1);
  EXPECT_EQ(moved->GetPP0().GetPatch(), c.Patch());
  EXPECT_EQ(moved->GetSide(), 1);
  EXPECT_TRUE(moved->IsMOP());
  EXPECT_TRUE(Has(capture.err, "::MigrOnPatch : warning,OldSurf == NewSurf. \n")) << capture.err;
}

}  // namespace
