/*
 * Checks the builder that gives an edge curve its start and end points, for an edge curve of three
 * members of which one runs backwards. BuildPoecs makes the two points, and the getters for
 * points, parameters and patch positions answer from them, so it has to come first; asking earlier
 * raises an error whose id the tests compare. Orientation decides which end of the edge curve
 * counts as the start. Further tests cover the choice of the nearest end, reference counting, the
 * debug save and the small edge builder that stores a point and a vertex per end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelSurLimits.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvTraceCapture.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRawCollVal.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelXlatorSaveTuvCollector.h"

namespace {

// Runs the work and turns its outcome into a number: 0 when no error came back, otherwise the id
// of the error. The id is read before Flush, after which the error is no longer used.
int ErrorIdOf(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return 0;
  const int id = error->GetId();
  error->Flush();
  return id;
}

// An edge curve from (0, 0, 0) to (2, 0, 0) on the plane z = 0, of three p-lines: the first
// and the third along it, the second against it.
struct ThreeMembers {
  // Members are initialised in the order they are declared: the factory makes the plane, the plane
  // carries the p-lines, and MakeEdgeCurve reads the three p-lines, so edgeCurve has to stay last.
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* along = factory->CreatePLine(plane, {0, 0}, {2, 0});
  KelPLine* against = factory->CreatePLine(plane, {2, 0}, {0, 0});
  KelPLine* third = factory->CreatePLine(plane, {0, 0}, {2, 0});
  KelEdgeCurve* edgeCurve = MakeEdgeCurve();

  KelEdgeCurve* MakeEdgeCurve() {
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    // The first entry spells out the pair type, and the braced entries after it take that type on,
    // turning the p-lines into KelCurve pointers. Curves and orientations are filled in step, so
    // that entry i of one belongs to entry i of the other.
    for (auto [curve, ori] : {std::pair<KelCurve*, int>{along, 1}, {against, -1}, {third, 1}}) {
      curves.Append(curve);
      orientations.Append(ori);
    }
    return factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
  }
};

TEST(KelM2TuvCurveBuilder, BuildsItsPointsOnceUnlessForced) {
  ThreeMembers m;
  KelM2TuvCurveBuilder builder(nullptr, m.edgeCurve, 1, nullptr);
  builder.BuildPoecs(m.factory.factory, false, nullptr);
  // The first build is made without force: with no points yet, they are made anyway.
  KelPointOnEdgeCurve* first = builder.GetStartPoec();
  KelPointOnEdgeCurve* second = builder.GetEndPoec();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(builder.GetStartMPt()->DistanceTo({0, 0, 0}), 0, 1e-12);
  EXPECT_NEAR(builder.GetEndMPt()->DistanceTo({2, 0, 0}), 0, 1e-12);
  // Each member carries its parameter at the point: the one against the edge curve its end
  // parameter at the start.
  KelCrvParam param;
  ASSERT_TRUE(first->GetParam(m.against, param));
  // The member against the edge curve runs from (2, 0) to (0, 0), so the edge curve's start (0, 0,
  // 0) is where this member ends.
  EXPECT_NEAR(param.GetParam(), m.against->GetEndParam().GetParam(), 1e-12);
  ASSERT_TRUE(second->GetParam(m.against, param));
  EXPECT_NEAR(param.GetParam(), m.against->GetStartParam().GetParam(), 1e-12);

  // Asked again without force, the builder keeps the very same point objects, which callers may
  // already hold.
  builder.BuildPoecs(m.factory.factory, false, nullptr);
  EXPECT_EQ(builder.GetStartPoec(), first);
  EXPECT_EQ(builder.GetEndPoec(), second);

  // With force the old points leave the factory.
  first->AddRef();
  // The reference just taken keeps the old start point alive through the forced rebuild, so that
  // its container can still be read afterwards; the Release at the end gives it back.
  builder.BuildPoecs(m.factory.factory, true, nullptr);
  EXPECT_EQ(first->GetContainer(), nullptr);
  EXPECT_NE(builder.GetStartPoec(), first);
  EXPECT_NE(builder.GetStartPoec()->GetContainer(), nullptr);
  first->Release();
}

TEST(KelM2TuvCurveBuilder, TheLeaderIsHandledFirst) {
  KelM2TuvTraceCapture capture;
  ThreeMembers m;
  KelM2TuvCurveBuilder builder(nullptr, m.edgeCurve, 1, nullptr);
  builder.BuildPoecs(m.factory.factory, false, m.against);
  std::vector<unsigned int> handled;
  // The order of work shows in the trace alone: this text comes before the tag of the member being
  // handled.
  const std::string marker = "::BuildPoecs_on_crv_of_cec : iCrv KelPLine #";
  // Searching on from at + 1 steps past the match just read; starting at the same place would find
  // it again without end.
  for (size_t at = capture.out.find(marker); at != std::string::npos; at = capture.out.find(marker, at + 1))
    handled.push_back(std::stoul(capture.out.substr(at + marker.size())));
  // The leader moves to the front and the other two keep their order in the edge curve: second,
  // first, third.
  EXPECT_EQ(handled, (std::vector<unsigned int>{m.against->GetPersistentTag(), m.along->GetPersistentTag(),
                                                m.third->GetPersistentTag()}))
      << capture.out;
  // Made from the leader, the start point is its end.
  KelCrvParam param;
  ASSERT_TRUE(builder.GetStartPoec()->GetParam(m.third, param));
  EXPECT_NEAR(param.GetParam(), 0, 1e-9);
}

TEST(KelM2TuvCurveBuilder, OrientedEnds) {
  ThreeMembers m;
  KelTestSurfUtility utility;
  const KelSurLimits limits(0, 2, 0, 1);
  // Set before the patch is made. The patch then spans u from 0 to 2 and v from 0 to 1, and the
  // edge curve lies on its border v = 0.
  m.plane->SetLimits(limits);
  KelM2TuvPatch patch(nullptr, m.plane, 0, 0, nullptr);
  KelM2TuvCurveBuilder builder(nullptr, m.edgeCurve, 1, nullptr);
  builder.BuildPoecs(m.factory.factory, false, nullptr);
  KelPointOnEdgeCurve* poec0 = builder.GetStartPoec();
  KelPointOnEdgeCurve* poec1 = builder.GetEndPoec();
  // Orientation 1 keeps the ends, -1 swaps them, and 0 gives the end point twice, hence the
  // parameters 2 and 2.
  struct Case {
    int ori;
    KelPointOnEdgeCurve *start, *end;
    double startParam, endParam;
  } cases[] = {{1, poec0, poec1, 0, 2}, {-1, poec1, poec0, 2, 0}, {0, poec1, poec1, 2, 2}};
  for (const Case& c : cases) {
    KelM2TuvCurveBuilder oriented(nullptr, m.edgeCurve, c.ori, nullptr);
    oriented.BuildPoecs(m.factory.factory, false, nullptr);
    // Each builder makes its own points: compare them by their place.
    EXPECT_NEAR(oriented.GetStartPoec()->GetCoord().DistanceTo(c.start->GetCoord()), 0, 1e-12) << c.ori;
    EXPECT_NEAR(oriented.GetEndPoec()->GetCoord().DistanceTo(c.end->GetCoord()), 0, 1e-12) << c.ori;
    // The edge curve runs along x from 0 to 2 at unit speed, so the x of a point and its parameter
    // on the edge curve are the same number.
    EXPECT_EQ(oriented.GetStartMPt()->x, c.startParam) << c.ori;
    EXPECT_EQ(oriented.GetEndMPt()->x, c.endParam) << c.ori;
    KelCrvParam start, end;
    oriented.GetStartCrvParam(start);
    oriented.GetEndCrvParam(end);
    EXPECT_NEAR(start.GetParam(), c.startParam, 1e-12) << c.ori;
    EXPECT_NEAR(end.GetParam(), c.endParam, 1e-12) << c.ori;
    // Evaluated on the member against the edge curve, or copied without a curve.
    KelMathPoint onMember, stored;
    oriented.GetStartPoint(onMember, m.against);
    oriented.GetStartPoint(stored, nullptr);
    EXPECT_NEAR(onMember.DistanceTo({c.startParam, 0, 0}), 0, 1e-9) << c.ori;
    EXPECT_NEAR(stored.DistanceTo({c.startParam, 0, 0}), 0, 1e-12) << c.ori;
    KelCrvParam q0, q1;
    KelM2TuvPatchParam pp0, pp1;
    oriented.GetEndSurParams(m.against, &patch, &q0, &q1, &pp0, &pp1);
    // On the reversed member the parameter at x is 2 - x: the start of the orientation 1 case, at
    // x = 0, has parameter 2 there.
    EXPECT_NEAR(q0.GetParam(), 2 - c.startParam, 1e-9) << c.ori;
    EXPECT_NEAR(q1.GetParam(), 2 - c.endParam, 1e-9) << c.ori;
    // On the plane's patch, at the corners (0, 0) and (2, 0) of its side 0.
    EXPECT_EQ(pp0.GetPatch(), &patch) << c.ori;
    EXPECT_NEAR(pp0.GetSurParam().GetParamU(), c.startParam, 1e-9) << c.ori;
    EXPECT_NEAR(pp1.GetSurParam().GetParamU(), c.endParam, 1e-9) << c.ori;
    EXPECT_TRUE(pp0.GetPosition().IsOnSide(0)) << c.ori;
  }
}

TEST(KelM2TuvCurveBuilder, NearestEnds) {
  ThreeMembers m;
  KelM2TuvCurveBuilder builder(nullptr, m.edgeCurve, 1, nullptr);
  // There are no points to choose from before BuildPoecs, and this is a fatal error rather than a
  // null answer.
  EXPECT_EQ(ErrorIdOf([&] { builder.GetPoecNearestTo({0, 0, 0}); }), KelSysFatalError::FatalId);
  builder.BuildPoecs(m.factory.factory, false, nullptr);
  // Both ends are at the square root of 26 from (1, 5, 0); a tie goes to the end point.
  EXPECT_EQ(builder.GetPoecNearestTo({1, 5, 0}), builder.GetEndPoec());  // equidistant
  EXPECT_EQ(builder.GetPoecNearestTo({0.9, 0, 0}), builder.GetStartPoec());

  // Another builder on the segment from (2, 1, 0) to (5, 1, 0): this one's end (2, 0, 0) is
  // the nearer.
  KelSurface* plane = m.factory->CreatePlane({0, 1, 0}, {1, 0, 0}, {0, 1, 0});
  // The plane's origin is (0, 1, 0), so the plane parameters (2, 0) and (5, 0) lie at y = 1 in
  // space.
  KelPLine* next = m.factory->CreatePLine(plane, {2, 0}, {5, 0});
  KelM2TuvCurveBuilder other(nullptr, m.factory->GetProtectedInterface()->CreateSimCurve(next), 1, nullptr);
  other.BuildPoecs(m.factory.factory, false, nullptr);
  // The closest pair of ends is (2, 0, 0) and (2, 1, 0), at distance 1: the end of this builder
  // and the start of the other, whichever of the two is asked.
  EXPECT_EQ(builder.GetEndPointNearestTo(&other), builder.GetEndMPt());
  EXPECT_EQ(other.GetEndPointNearestTo(&builder), other.GetStartMPt());
  // Without another builder to measure against, the start point is the answer.
  EXPECT_EQ(builder.GetEndPointNearestTo(nullptr), builder.GetStartMPt());
}

TEST(KelM2TuvCurveBuilder, MissingPointsAreBrokenPreconditions) {
  ThreeMembers m;
  KelM2TuvCurveBuilder fresh(nullptr, m.edgeCurve, 1, nullptr);
  KelMathPoint point(7, 7, 7);
  EXPECT_EQ(ErrorIdOf([&] { fresh.GetStartPoint(point, m.along); }), KelSysFatalError::NullTrapId);
  EXPECT_EQ(ErrorIdOf([&] { fresh.GetEndPoint(point, nullptr); }), KelSysFatalError::NullTrapId);
  // The calls raise before writing, so the caller's point still holds its 7.
  EXPECT_EQ(point.x, 7);
  // Without factory no point can be made.
  EXPECT_EQ(ErrorIdOf([&] { fresh.BuildPoecs(nullptr, false, nullptr); }), KelSysFatalError::NullTrapId);
  // A fresh builder takes a new edge curve, and builds with force.
  KelEdgeCurve* single = m.factory->GetProtectedInterface()->CreateSimCurve(m.along);
  fresh.SetEdgeCurve(single, -1);
  fresh.BuildPoecs(m.factory.factory, true, nullptr);
  EXPECT_EQ(fresh.GetEdgeCurve(), single);
  // Orientation -1 puts the start at the far end of the single p-line, (2, 0, 0).
  EXPECT_NEAR(fresh.GetStartMPt()->DistanceTo({2, 0, 0}), 0, 1e-12);
  // And drops its points when it takes another.
  fresh.SetEdgeCurve(m.edgeCurve, 1);
  // The old points belong to the previous edge curve; until the next BuildPoecs the getters give
  // null.
  EXPECT_EQ(fresh.GetStartPoec(), nullptr);
  EXPECT_EQ(fresh.GetStartMPt(), nullptr);
}

TEST(KelM2TuvCurveBuilder, CurvesReferencesAndLevel) {
  ThreeMembers m;
  KelM2TuvCurveBuilder builder(nullptr, m.edgeCurve, 1, nullptr);
  KelListPtrKelCurve curves;
  curves.Append(m.third);  // emptied first
  builder.GetCurves(curves);
  ASSERT_EQ(curves.Size(), 3);
  // The curves come in the order of the edge curve's members, whatever their orientation.
  EXPECT_EQ(curves[1], m.along);
  EXPECT_EQ(curves[2], m.against);
  EXPECT_EQ(curves[3], m.third);
  EXPECT_EQ(builder.CurrentLevel(), KelM2TuvObject::NoLevel);
  EXPECT_EQ(builder.GetM2TuvObjectTp(), KelM2TuvTypeCVB);

  builder.BuildPoecs(m.factory.factory, false, nullptr);
  // AddRefGeometry and ReleaseGeometry form a pair: the count goes up by one and back again. The
  // count is compared with its earlier value because others hold references to the edge curve too.
  const int before = m.edgeCurve->GetRefCount();
  builder.AddRefGeometry();
  EXPECT_EQ(m.edgeCurve->GetRefCount(), before + 1);
  builder.ReleaseGeometry();
  EXPECT_EQ(m.edgeCurve->GetRefCount(), before);
  EXPECT_EQ(builder.GetEdgeCurve(), m.edgeCurve);  // references remain: kept

  // The debug save: the edge curve and both points, each with its notes.
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  // The collector is shared, so new entries are counted from its present size. They follow in the
  // order edge curve, start point, end point, and the last one notes x = 2.
  const int size = collector->GetSize();
  builder.Save(nullptr);
  ASSERT_EQ(collector->GetSize(), size + 3);
  EXPECT_EQ(collector->GetGeometry(size + 1), m.edgeCurve);
  EXPECT_NE(std::string(collector->GetText(size + 1)).find("Type : KelEdgeCurve"), std::string::npos);
  EXPECT_EQ(collector->GetGeometry(size + 2), builder.GetStartPoec());
  EXPECT_NE(std::string(collector->GetText(size + 3)).find("poecX : 2"), std::string::npos);
  // Empties the shared collector, so that what was saved here does not stay in it for later users.
  ResetSaveCollector();
}

TEST(KelM2TuvEdgeBuilder, KeepsAPointAndAVertexPerEnd) {
  ThreeMembers m;
  KelM2TuvEdgeBuilder builder(nullptr, m.edgeCurve, 1);
  EXPECT_EQ(builder.GetVEdge(), nullptr);
  auto* point = reinterpret_cast<KelPoint*>(0x10);    // never read
  auto* vertex = reinterpret_cast<KelVertex*>(0x20);  // never read
  // The ends are numbered 0 and 1. The call after this one, with 2, has to leave both alone, which
  // is why end 0 still reads null and end 1 still gives this pair.
  builder.SetEnd(point, vertex, 1);
  builder.SetEnd(point, vertex, 2);  // no such end
  KelPoint* p = nullptr;
  KelVertex* v = nullptr;
  builder.GetEnd(p, v, 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(v, nullptr);
  builder.GetEnd(p, v, 1);
  EXPECT_EQ(p, point);
  EXPECT_EQ(v, vertex);
}

}  // namespace
