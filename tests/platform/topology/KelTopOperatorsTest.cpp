/*
 * Runs the topology operators on small shapes whose cell counts, areas and positions can be worked
 * out by hand. The usual path is that a factory makes the geometry, a create function makes the
 * operator, Run does the work, the test reads the result, and Remove drops the operator while its
 * factory is still alive. Where a new body is built, KelTopExport gives a second opinion on its
 * validity and counts beside the body's own cells. The top data is null throughout, so nothing is
 * journalled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelHealing.h"
#include "KelTopBodyHealerOperator.h"
#include "KelLoop.h"
#include "KelMathConstants.h"
#include "KelPositionPtFaceOperator.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopBooleanOperator.h"
#include "KelTopCubeFixture.h"
#include "KelTopExport.h"
#include "KelTopHiddenSeamCellDecorator.h"
#include "KelTopHiddenSeamCellQuery.h"
#include "KelTopSkinOperator.h"
#include "KelTopWireOperator.h"
#include "KelWire.h"
#include "XlatorCreateBody.h"

namespace {
// Releases the factory on leaving the test, also when a failed ASSERT returns early.
struct Factory {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  ~Factory() { factory->Release(); }
};
}  // namespace

// The skin of a surface over its box: four sides, a seam where the box closes on itself, and
// no edge on a side shrunk to a point (the poles of a whole sphere, the apex of a cone), which
// the loop passes through the pole vertex alone; the export adds a degenerated edge there.
TEST(KelTopOperators, SkinOfAPlaneAFullCylinderAWholeSphereAndACone) {
  Factory f;
  const KelSurLimits square(0, 2, 0, 3);
  KelSurface* plane = f.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelSurface* cylinder = f.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
  const KelSurLimits band(0, 2 * M_PI, 0, 1);
  // The cone's V runs along its slanted side, not its axis: with r = 2 and h = 3 the box ends at
  // sqrt(13), about 3.606, and the lateral area is pi * 2 * 3.606, about 22.65.
  const double r = 2.0, h = 3.0, slant = std::hypot(r, h);
  KelSurface* sphere = f.factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r);
  const KelSurLimits whole(0, 2 * M_PI, -M_PI / 2, M_PI / 2);
  // Apex at the origin, radius r at height h.
  KelSurface* cone = f.factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, std::atan2(r, h));
  const KelSurLimits lateral(0, 2 * M_PI, 0, slant);
  struct Case {
    const char* name;
    KelSurface* surface;
    const KelSurLimits* limits;
    // Edges are counted once in the body, uses once per passage of the loop, so a seam is one edge
    // and two uses. Uses and poles add up to the four sides of the box: 4 + 0 for the cylinder
    // band, 2 + 2 for the sphere, 3 + 1 for the cone.
    int edges, uses, vertices, poles;
    double area;
  };
  const Case cases[] = {{"plane", plane, &square, 4, 4, 4, 0, 6.0},
                        {"cylinder band", cylinder, &band, 3, 4, 2, 0, 2 * M_PI},
                        {"whole sphere", sphere, &whole, 1, 2, 2, 2, 4 * M_PI * r * r},
                        {"cone with its apex", cone, &lateral, 2, 3, 2, 1, M_PI * r * slant}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelTopSkinOperator* skin = KelCreateTopSkin(f.factory, nullptr, c.surface, c.limits);
    skin->Run();
    KelBody* body = skin->GetResult();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsFrozen());
    EXPECT_EQ(body->Check(), 0);
    ASSERT_NE(skin->GetShell(), nullptr);
    EXPECT_EQ(skin->GetShell()->GetNbFaces(), 1);
    KelListPtrKelCell edges, vertices;
    body->GetCells(1, edges);
    body->GetCells(0, vertices);
    EXPECT_EQ(edges.Size(), c.edges);
    EXPECT_EQ(vertices.Size(), c.vertices);
    KelFace* face = skin->GetShell()->GetFace(1);
    const KelLoop* loop = face->GetLoop(1);
    EXPECT_EQ(loop->GetNbEdges(), c.uses);
    int poles = 0;
    for (int i = 1; i <= loop->GetNbEdges(); ++i) poles += loop->IsPolePassage(i);
    EXPECT_EQ(poles, c.poles);
    KelTopExport exported(body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    // The sphere's single seam becomes 1 + 2 = 3 exported edges, while the vertices stay at 2
    // because a degenerated edge reuses the pole's vertex.
    EXPECT_EQ(exported.GetNbEdges(), c.edges + c.poles);
    EXPECT_EQ(exported.GetNbVertices(), c.vertices);
    EXPECT_NEAR(exported.GetArea(), c.area, 1e-6);
    const KelSurLimits& box = *c.limits;
    // This area is measured in the parameter plane, and its positive sign fixes the loop's sense.
    // The whole sphere gives 2 pi * pi, about 19.74, which comes out only if the sides shrunk to
    // poles still count with their full length in U.
    EXPECT_NEAR(loop->GetSignedArea(), (box.GetHighU() - box.GetLowU()) * (box.GetHighV() - box.GetLowV()), 1e-9);
    skin->Remove();
  }
}

TEST(KelTopOperators, WireOfCurvesChainsAndCloses) {
  Factory f;
  // A triangle given with its middle side the wrong way round.
  KelCurve* curves[3] = {f.factory->CreateLine({0, 0, 0}, {1, 0, 0}), f.factory->CreateLine({0, 1, 0}, {1, 0, 0}),
                         f.factory->CreateLine({0, 1, 0}, {0, 0, 0})};
  // The second line runs from (0,1,0) to (1,0,0); taken with -1 it leads from the end of the first
  // to the start of the third.
  const short orientations[3] = {1, -1, 1};
  for (bool closed : {false, true}) {
    KelTopWireOperator* op = KelCreateTopWire(f.factory, nullptr, 3, curves, nullptr, orientations);
    op->SetClosed(closed);
    op->Run();
    KelWire* wire = op->GetWire();
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->GetNbEdges(), 3);
    EXPECT_EQ(wire->IsClosed(), closed);
    KelListPtrKelCell vertices;
    op->GetResult()->GetCells(0, vertices);
    // The chain returns to the origin either way, but only a closed wire shares one vertex there;
    // the open one keeps separate first and last vertices, hence 4.
    EXPECT_EQ(vertices.Size(), closed ? 3 : 4);
    KelTopExport exported(op->GetResult());
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    op->Remove();
  }
}

TEST(KelTopOperators, DiagnosisBodyOfCurvesAndPoints) {
  Factory f;
  KelListPtrKelGeometry geometry;
  geometry.Append(f.factory->CreateLine({0, 0, 0}, {1, 0, 0}));
  geometry.Append(f.factory->CreateLine({0, 0, 1}, {1, 0, 1}));
  geometry.Append(f.factory->CreateCartesianPoint({5, 5, 5}));
  KelBody* body = XlatorCreateBody(f.factory, nullptr, geometry);
  EXPECT_EQ(body->GetNbDomains(), 3);
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbEdges(), 2);
  // Nothing is shared between the three domains: two ends for each of the two lines, plus the lone
  // point, make 5.
  EXPECT_EQ(exported.GetNbVertices(), 5);
  EXPECT_EQ(body->Check(), 0);
}

TEST(KelTopOperators, LoopOfAnEdgeAndPositionOfAPointOnAFace) {
  KelTopCube cube;
  KelTopBooleanOperator* boolean = KelCreateTopBooleanOperator(cube.factory, nullptr, cube.body);
  EXPECT_EQ(boolean->RetrieveLoop(cube.EdgeBetween(0, 1), cube.faces[2]), cube.faces[2]->GetLoop(1));
  // An edge that the face does not use answers null rather than an error.
  EXPECT_EQ(boolean->RetrieveLoop(cube.EdgeBetween(6, 7), cube.faces[2]), nullptr);
  boolean->Remove();

  struct Case {
    KelSurParam point;
    int position;
  };
  // The face covers the unit square in its parameters, so the third point lies on a side and the
  // last on a corner; both count as boundary.
  const Case cases[] = {{{0.5, 0.5}, KelPositionPtFaceOperator::Inside},
                        {{1.5, 0.5}, KelPositionPtFaceOperator::Outside},
                        {{1.0, 0.5}, KelPositionPtFaceOperator::OnBoundary},
                        {{0.0, 0.0}, KelPositionPtFaceOperator::OnBoundary}};
  for (const Case& c : cases) {
    KelPositionPtFaceOperator* op = KelCreatePositionPtFaceOperator(cube.factory, c.point, cube.faces[2]);
    op->Run();
    EXPECT_EQ(op->GetPosition(), c.position) << c.point.GetParamU() << " " << c.point.GetParamV();
    op->Remove();
  }
}

TEST(KelTopOperators, HiddenSeamOfACylinderBand) {
  Factory f;
  KelSurface* cylinder = f.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
  const KelSurLimits band(0, 2 * M_PI, 0, 1);
  KelTopSkinOperator* skin = KelCreateTopSkin(f.factory, nullptr, cylinder, &band);
  // Set before Run, so that the body is still unfrozen when its seam is marked below.
  skin->SetFreezeMode(0);
  skin->Run();
  KelFace* face = skin->GetShell()->GetFace(1);
  // The loop goes round the box from the bottom circle, so its second edge is the seam and its
  // first an ordinary edge.
  KelEdge* seam = face->GetLoop(1)->GetEdge(2);
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsActive(f.factory));
  // A seam needs a face on both sides: one face alone is refused, and the same face given twice is
  // accepted, since the band meets itself there.
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(seam, face, nullptr, nullptr));
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(seam, face, face, nullptr));
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(seam));
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(face->GetLoop(1)->GetEdge(1)));
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsActive(f.factory));
  // The query has an active state of its own, which marking a cell through the decorator does not
  // switch on.
  EXPECT_FALSE(KelTopHiddenSeamCellQuery::IsActive(f.factory));
  EXPECT_FALSE(skin->GetResult()->IsFrozen());
  skin->Remove();
}

// Without a top data there is no journal to report to; a valid body is its own healing.
TEST(KelTopOperators, HealersAnswerAValidBodyItselfWithoutTopData) {
  KelTopCube cube;
  // Taken before any healer exists, to show at the end that both leave no object behind in the
  // factory once removed.
  const int objects = cube.factory->GetObjectCount();
  KelTopBodyHealerOperator* healer = KelCreateBodyHealerOperator(cube.factory, nullptr, cube.body);
  EXPECT_EQ(healer->Run(), KelTopBodyHealerOperator::Healed);
  KelListPtrKelBody bodies;
  healer->GetResultBodies(bodies);
  ASSERT_EQ(bodies.Size(), 1);
  // The lists count from 1, and the body answered is the very one given, not a copy.
  EXPECT_EQ(bodies[1], cube.body);
  healer->Remove();
  KelHealing* healing = KelCreateHealing(cube.factory, nullptr, cube.body);
  healing->SetOption(0);
  EXPECT_EQ(healing->Run(), KelHealing::Healed);
  EXPECT_EQ(healing->GetResult(), cube.body);
  healing->Remove();
  EXPECT_EQ(cube.factory->GetObjectCount(), objects);
}
