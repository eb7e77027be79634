#include <gtest/gtest.h>

#include <memory>

#include "KelEdgeCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVEdgePatchBench.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"

namespace {

// The counter-clockwise unit square (0,0) (1,0) (1,1) (0,1) of the plane z = 0, one M edge per
// side, on patch [0,1]x[0,1]; the face lies on its M surface with the given orientation.
struct Square {
  KelM2TuvVEdgePatchBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  std::unique_ptr<KelM2TuvSurface> msurface{new KelM2TuvSurface(b.engine, static_cast<KelMMMSurface*>(nullptr), 0)};
  KelM2TuvEdge* edges[4] = {b.Edge({{0, 0}, {1, 0}}), b.Edge({{1, 0}, {1, 1}}), b.Edge({{1, 1}, {0, 1}}),
                            b.Edge({{0, 1}, {0, 0}})};
  KelM2TuvPatch* patch = b.first.get();

  explicit Square(short edgeSide = 1) {
    face->SetSurface(msurface.get(), 1);
    for (KelM2TuvEdge* edge : edges) loop->AddEdge(edge, edgeSide);
  }
  ~Square() { face->SetSurface(nullptr, 0); }

  KelM2TuvVEdge* V(int i) const { return KelM2TuvVEdgeBench::VEdge(edges[i], 1); }
  // The p-curve the v-edge's edge curve is made of.
  static KelPCurve* Member(KelM2TuvVEdge* v) { return static_cast<KelPCurve*>(v->GetEdgeCurve()->GetCurve(1)); }
  // A record of the v-edge's own p-curve on the patch, along the given side.
  KelM2TuvPatchSideRecord OwnRecord(KelM2TuvVEdge* v, int side) {
    KelM2TuvPatchSideRecord record = b.Record(patch, {0, 0}, {1, 0}, side);
    record.SetPCurve(Member(v));
    return record;
  }
};

void ExpectVector(const KelMathVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

}  // namespace

// Normal x tangent points into the face along each side of a counter-clockwise outer loop.
TEST(KelM2TuvVEdgeLocalGeometry, MatterVectorPointsIntoTheSquare) {
  struct Case {
    int edge;
    double ratio;
    double u, v;      // surface parameter at the ratio
    double mx, my;    // matter vector
  };
  const Case cases[] = {
      {0, 0.25, 0.25, 0.0, 0, 1},
      {1, 0.5, 1.0, 0.5, -1, 0},
      {2, 0.75, 0.25, 1.0, 0, -1},
      {3, 0.0, 0.0, 1.0, 1, 0},
  };
  Square s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    KelM2TuvVEdge* v = s.V(c.edge);
    KelMathVector matter, tangent, normal;
    KelM2TuvPatchParam pp;
    v->EvalOnPCurve(Square::Member(v), s.face, s.patch, matter, pp, &tangent, &normal, c.ratio);
    ExpectVector(matter, c.mx, c.my, 0);
    ExpectVector(normal, 0, 0, 1);
    ExpectVector(tangent, c.my, -c.mx, 0);  // the loop's direction, unit speed on a p-line
    EXPECT_EQ(pp.GetPatch(), s.patch);
    EXPECT_NEAR(pp.GetSurParamRaw().GetParamU(), c.u, 1e-12);
    EXPECT_NEAR(pp.GetSurParamRaw().GetParamV(), c.v, 1e-12);
  }
}

// The face running its M edge backwards turns the tangent and the matter side.
TEST(KelM2TuvVEdgeLocalGeometry, FaceRunningTheEdgeBackwardsTurnsTheMatterSide) {
  for (short edgeSide : {1, -1}) {
    SCOPED_TRACE(edgeSide);
    Square s(edgeSide);
    KelM2TuvVEdge* v = s.V(0);
    KelMathVector matter, tangent;
    KelM2TuvPatchParam pp;
    v->EvalOnPCurve(Square::Member(v), s.face, s.patch, matter, pp, &tangent, nullptr, 0.5);
    ExpectVector(tangent, edgeSide, 0, 0);
    ExpectVector(matter, 0, edgeSide, 0);
  }
}

// Without M surface the face has no side on its surface: the normal falls back to (1,0,0).
TEST(KelM2TuvVEdgeLocalGeometry, FaceWithoutSurfaceFallsBackToAFixedNormal) {
  Square s;
  s.face->SetSurface(nullptr, 0);
  KelM2TuvVEdge* v = s.V(1);  // tangent +y
  KelMathVector matter, normal;
  KelM2TuvPatchParam pp;
  v->EvalOnPCurve(Square::Member(v), s.face, s.patch, matter, pp, nullptr, &normal, 0.5);
  ExpectVector(normal, 1, 0, 0);
  ExpectVector(matter, 0, 0, 1);
}

// On the record of the patch: the matter vector against the vector out across the record's side,
// and on a seam the record along which the face lies.
TEST(KelM2TuvVEdgeLocalGeometry, RecordOnPatchAndTheSeamChoice) {
  Square s;
  KelM2TuvVEdge* v = s.V(0);
  const KelM2TuvPatchSideRecord below = s.OwnRecord(v, 0);  // out of the patch: -v
  const KelM2TuvPatchSideRecord above = s.OwnRecord(v, 2);  // out of the patch: +v
  const KelM2TuvPatchSideRecord* given[2] = {&below, &above};
  const unsigned char seam = 1;
  v->SetUVData(s.face, given, &seam);
  KelM2TuvPatchSideRecord* r0 = v->GetSideRecord(s.face, 0);
  KelM2TuvPatchSideRecord* r1 = v->GetSideRecord(s.face, 1);

  KelMathVector matter;
  KelM2TuvPatchParam pp;
  EXPECT_EQ(v->EvalOnPatch(s.face, s.patch, matter, pp, nullptr, nullptr, 0.5), r0);
  ExpectVector(matter, 0, 1, 0);
  EXPECT_NEAR(v->ComputeTangentDotVectorOut(s.face, s.patch), -1.0, 1e-12);
  EXPECT_EQ(v->GetPatchCurveOnSeam(r0, r1, s.face), r0);

  // With the first record along side 2 the matter leaves the patch across it: the other one.
  Square t;
  KelM2TuvVEdge* w = t.V(0);
  const KelM2TuvPatchSideRecord top = t.OwnRecord(w, 2);
  const KelM2TuvPatchSideRecord bottom = t.OwnRecord(w, 0);
  const KelM2TuvPatchSideRecord* swapped[2] = {&top, &bottom};
  w->SetUVData(t.face, swapped, &seam);
  EXPECT_NEAR(w->ComputeTangentDotVectorOut(t.face, t.patch), 1.0, 1e-12);
  EXPECT_EQ(w->GetPatchCurveOnSeam(w->GetSideRecord(t.face, 0), w->GetSideRecord(t.face, 1), t.face),
            w->GetSideRecord(t.face, 1));
}

// A patch without usable record fails the face with a host error; the process goes on.
TEST(KelM2TuvVEdgeLocalGeometry, NoRecordOnThePatchFailsTheFace) {
  Square s;
  KelM2TuvVEdge* v = s.V(0);
  const KelM2TuvPatchSideRecord own = s.OwnRecord(v, 0);
  const KelM2TuvPatchSideRecord* given[2] = {&own, nullptr};
  const unsigned char off = 0;
  v->SetUVData(s.face, given, &off);
  EXPECT_NE(ThrownKey([&] { v->ComputeTangentDotVectorOut(s.face, s.b.second.get()); }), "");
  EXPECT_NE(ThrownKey([&] {
              KelMathVector matter;
              KelM2TuvPatchParam pp;
              v->EvalOnPCurve(nullptr, s.face, s.patch, matter, pp, nullptr, nullptr, 0.5);
            }),
            "");
}

// The edge curve between the v-edge's oriented ends: a v-edge against its edge curve runs from
// the curve's end, and its first derivative is turned with it.
TEST(KelM2TuvVEdgeLocalGeometry, DerivativesFollowTheVEdgeOrientation) {
  for (int orientation : {1, -1}) {
    SCOPED_TRACE(orientation);
    KelM2TuvVEdgeBench b;
    KelM2TuvEdge* edge = b.Edge({});
    auto* vedge = new KelM2TuvVEdge(b.engine, b.Line({0, 0}, {2, 0}), orientation, edge);
    auto* vedges = new KelM2TuvObjects;
    vedges->Append(vedge);
    edge->SetVEdges(vedges);
    KelMathPoint point;
    KelMathVector d1, d2;
    vedge->EvalDerivatives(point, d1, 0.25, &d2);
    EXPECT_NEAR(point.x, orientation > 0 ? 0.5 : 1.5, 1e-12);
    EXPECT_NEAR(point.y, 0, 1e-12);
    ExpectVector(d1, orientation, 0, 0);
    ExpectVector(d2, 0, 0, 0);
  }
}
