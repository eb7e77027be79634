#include <gtest/gtest.h>

#include <string>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLPCurvesInCheck.h"
#include "KelM2TuvLPCurvesInCheckData.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Segment {
  double u0, v0, u1, v1;
};

// Straight p-lines of one plane, in the order given, checked for crossings.
struct Crossings {
  KelM2TuvCubeBench bench;
  KelSurface* plane = bench.cube.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelM2TuvLPCurvesInCheckData data{bench.engine->GetContext()};

  bool Check(std::initializer_list<Segment> segments) {
    KelListPtrKelPCurve pcurves;
    for (const Segment& s : segments)
      pcurves.Append(bench.cube.factory->CreatePLine(plane, {s.u0, s.v0}, {s.u1, s.v1}));
    data.SetPCurves(pcurves);
    return data.CheckPCurvesAutoIntersection(bench.engine->GetContext(), 0.0, 0.0);
  }
};

double Ratio(const KelM2TuvAutoIntersectionSide& side) {
  const KelCrvLimits& limits = side._pcurve->GetLimits();
  return (side._param.GetParam() - limits.GetLow()) / limits.GetLength();
}

TEST(KelM2TuvLPCurvesInCheck, ConsecutivePCurvesCrossingInsideFailWithOneRecordPerPair) {
  struct Case {
    const char* name;
    std::initializer_list<Segment> segments;
    bool passes;
    int records;
  };
  const Case cases[] = {
      // The closed pairing of two p-curves walks the pair both ways.
      {"two crossing at their middles", {{0, 0, 1, 1}, {0, 1, 1, 0}}, false, 2},
      {"crossing then two far away", {{0, 0, 1, 1}, {0, 1, 1, 0}, {5, 5, 6, 6}}, false, 1},
      {"crossing at 5 % from an end of both", {{0, 0, 1, 0}, {0.05, -0.05, 0.05, 0.95}}, true, 0},
      {"sharing an end", {{0, 0, 1, 0}, {1, 0, 1, 1}}, true, 0},
      {"no p-curve", {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crossings x;
    EXPECT_EQ(x.Check(c.segments), c.passes);
    ASSERT_EQ(x.data.GetRecordCount(), c.records);
    for (int r = 0; r < c.records; ++r) {
      const KelM2TuvAutoIntersectionRecord& record = x.data.GetRecord(r);
      EXPECT_NEAR(Ratio(record._side1), 0.5, 1e-6);
      EXPECT_NEAR(Ratio(record._side2), 0.5, 1e-6);
      EXPECT_NEAR(record._side1.GetRelativeDistanceToEnds(), 0.5, 1e-6);
      EXPECT_EQ(record._side1._position, KelPointInside);
    }
    KelM2TuvAutoIntersectionRecord* records = nullptr;
    const int count = x.data.GetAutoIntersections(records);
    EXPECT_EQ(count, c.segments.size() == 2 ? c.records : 0);
    EXPECT_EQ(records != nullptr, c.segments.size() == 2 && c.records > 0);
  }
}

// A pair crossing once inside both p-curves and meeting again where one of them ends fails:
// the crossing examined first decides, not the one examined last.
TEST(KelM2TuvLPCurvesInCheck, AnInnerCrossingFailsThePairWhateverPointComesAfterIt) {
  Crossings x;
  KelGeoFactory* factory = x.bench.cube.factory;
  KelListPtrKelPCurve pcurves;
  pcurves.Append(factory->CreatePLine(x.plane, {0, 0.5}, {1, 0.5}));
  // Crosses v = 0.5 at t = 0.185 (u = 0.413) and ends on it at (0.97, 0.5).
  pcurves.Append(factory->CreatePNurbs(x.plane, 2, {{0.3, 0.0}, {0.6, 1.6}, {0.97, 0.5}}, {1, 1, 1}, {0, 1}, {3, 3}));
  x.data.SetPCurves(pcurves);
  EXPECT_FALSE(x.data.CheckPCurvesAutoIntersection(x.bench.engine->GetContext(), -1.0, -1.0));
  ASSERT_EQ(x.data.GetRecordCount(), 2);
  EXPECT_NEAR(x.data.GetRecord(0)._side1.GetRelativeDistanceToEnds(), 0.413, 0.01);
}

TEST(KelM2TuvLPCurvesInCheck, TheRelativeDistanceToTheEndsIsZeroWhereItCannotBeMeasured) {
  KelM2TuvCubeBench bench;
  KelSurface* plane = bench.cube.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelM2TuvAutoIntersectionSide side;
  EXPECT_EQ(side.GetRelativeDistanceToEnds(), 0.0);  // no p-curve
  side._pcurve = bench.cube.factory->CreatePLine(plane, {0, 0}, {2, 0});
  const KelCrvLimits& limits = side._pcurve->GetLimits();
  side._param = limits.GetStartParam();
  EXPECT_EQ(side.GetRelativeDistanceToEnds(), 0.0);  // at an end
  side._param.SetParam(0.25, limits.GetStartParam(), limits.GetEndParam());
  EXPECT_NEAR(side.GetRelativeDistanceToEnds(), 0.25, 1e-12);
  side._param.SetParam(0.75, limits.GetStartParam(), limits.GetEndParam());
  EXPECT_NEAR(side.GetRelativeDistanceToEnds(), 0.25, 1e-12);
}

// Two p-curves of two planes: where they pass from one to the other along the planes'
// common border the boundary is valid; a p-curve ending inside its plane over the other
// plane fails the pair, once per check.
struct Walking {
  KelM2TuvCubeBench bench;
  KelGeoFactory* factory = bench.cube.factory;
  KelM2TuvLPCurvesInCheckData data{bench.engine->GetContext()};
  KelSurface* Plane(double u0, double u1) {
    const KelSurLimits limits(u0, u1, 0, 1);
    return factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  }
  bool Check(KelSurface* a, Segment onA, KelSurface* b, Segment onB) {
    KelListPtrKelPCurve pcurves;
    pcurves.Append(factory->CreatePLine(a, {onA.u0, onA.v0}, {onA.u1, onA.v1}));
    pcurves.Append(factory->CreatePLine(b, {onB.u0, onB.v0}, {onB.u1, onB.v1}));
    data.SetPCurves(pcurves);
    return data.CheckPCurvesWalkingValidity(1e-3, 1e-2);
  }
};

TEST(KelM2TuvLPCurvesInCheck, WalkingAlongTheCommonBorderIsValid) {
  Walking w;
  EXPECT_TRUE(w.Check(w.Plane(0, 1), {1, 0, 1, 1}, w.Plane(1, 2), {1, 1, 1, 0}));
  EXPECT_EQ(w.data.GetPairsA().Size(), 0);
}

TEST(KelM2TuvLPCurvesInCheck, WalkingOverAnOverlapFailsOncePerCheck) {
  Walking w;
  KelSurface* a = w.Plane(0, 1);
  KelSurface* b = w.Plane(0.5, 1.5);
  // The p-curve of b runs over a: its middle projects onto a at distance 0 and fails the
  // pair (b, a); the middle of a's p-curve lies off b, so (a, b) passes.
  KelPCurve* onB = nullptr;
  EXPECT_FALSE(w.Check(a, {0.2, 0.2, 0.7, 0.5}, b, {0.7, 0.5, 1.2, 0.2}));
  ASSERT_EQ(w.data.GetPairsA().Size(), 1);
  onB = w.data.GetPairsA()[1];
  EXPECT_EQ(onB->GetSurface(), b);
  // A second check reports the same pair, once.
  EXPECT_FALSE(w.data.CheckPCurvesWalkingValidity(1e-3, 1e-2));
  ASSERT_EQ(w.data.GetPairsA().Size(), 1);
  EXPECT_EQ(w.data.GetPairsA()[1], onB);
  EXPECT_EQ(w.data.GetPairsB().Size(), 1);
}

TEST(KelM2TuvLPCurvesInCheck, EveryWalkingPairIsValidUnderTheSwitch) {
  KelM2TuvVars::KelM2TuvCOVERIGC3 = 1;
  Walking w;
  EXPECT_TRUE(w.Check(w.Plane(0, 1), {0.2, 0.2, 0.7, 0.5}, w.Plane(0.5, 1.5), {0.7, 0.5, 1.2, 0.2}));
}

TEST(KelM2TuvLPCurvesInCheck, ThePLineIsoKindDecidesTheBorderTest) {
  struct Case {
    const char* name;
    Segment segment;
    bool onBorder;
    int kind;
  };
  const Case cases[] = {{"u = 1 border", {1, 0, 1, 1}, true, 1},
                        {"v = 0 border", {0, 0, 1, 0}, true, 2},
                        {"u = 0.5 inside", {0.5, 0, 0.5, 1}, false, 1},
                        {"diagonal", {0, 0, 1, 1}, false, 0}};
  Walking w;
  KelSurface* plane = w.Plane(0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int kind = -1;
    KelSurParam off;
    KelPCurve* line = w.factory->CreatePLine(plane, {c.segment.u0, c.segment.v0}, {c.segment.u1, c.segment.v1});
    EXPECT_EQ(KelM2TuvLPCurvesInCheckData::IsPCurveOnSurfaceBorder(line, 1e-3, kind, off), c.onBorder);
    EXPECT_EQ(kind, c.kind);
  }
}

// The cube's face checked on its own: a loop of one edge used twice is thin, the cube's loop
// is not, and a crossing reported without tolerances says so.
TEST(KelM2TuvLPCurvesInCheck, OneEdgeUsedTwiceIsAThinFace) {
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    auto* face = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv());
    for (int level = 0; level <= 1; ++level)
      ASSERT_EQ(GevTkCompatCtx([&] { face->Make(level, nullptr, nullptr); }), nullptr);
    KelM2TuvLPCurvesInCheck cubeFace(face, 1e-3, 1e-2);
    EXPECT_TRUE(cubeFace.CheckThinFace());
    EXPECT_TRUE(cubeFace.CheckPCurvesAutoIntersection(-1.0, -1.0));
    EXPECT_TRUE(cubeFace.CheckPCurvesWalkingValidity());

    KelM2TuvEngine* engine = face->GetEngine();
    KelM2TuvFace twice(engine, nullptr, 900);
    twice.SetSurface(face->GetM2TuvSurface(), 1);
    KelM2TuvLoop loop(engine, &twice, nullptr, 901);
    auto* edge = dynamic_cast<KelM2TuvEdge*>(cube.edges[0]->GetM2Tuv());
    loop.AddEdge(edge, 1);
    loop.AddEdge(edge, -1);
    twice.AddLoop(&loop, 0);
    KelM2TuvLPCurvesInCheck thin(&twice, 1e-3, 1e-2);
    EXPECT_FALSE(thin.CheckThinFace());
    loop.Unlink();
  }
  factory->Release();
}

// Without surface grid the face's p-curves cannot be gathered: an internal error, not the
// end of the process.
TEST(KelM2TuvLPCurvesInCheck, AFaceWithoutGridIsRefusedWithAnInternalError) {
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    auto* face = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv());
    KelM2TuvLPCurvesInCheck checker(face, 1e-3, 1e-2);
    KelError* error = GevTkCompatCtx([&] { checker.CheckThinFace(); });
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
    error->Flush();
  }
  factory->Release();
}

}  // namespace

namespace {

// A crossing found with both tolerances left to the host is reported so.
TEST(KelM2TuvLPCurvesInCheck, TheReportSaysWhichTolerancesWereLeftToTheHost) {
  KelM2TuvTraceCapture capture;
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    auto* face = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv());
    KelM2TuvLPCurvesInCheck checker(face, 1e-3, 1e-2);
    KelListPtrKelPCurve crossing;
    crossing.Append(factory->CreatePLine(geometry.planes[0], {0.1, 0.1}, {0.9, 0.9}));
    crossing.Append(factory->CreatePLine(geometry.planes[0], {0.1, 0.9}, {0.9, 0.1}));
    checker.GetData()->SetPCurves(crossing);
    EXPECT_FALSE(checker.GetData()->CheckPCurvesAutoIntersection(face->GetContext(), -1.0, -1.0));
    capture.Clear();
    checker.DumpPCurvesAutoIntersection("CheckPCurvesAutoIntersection");
    EXPECT_TRUE(Has(capture.err, "interPCPC : ExtremityTol not defined")) << capture.err;
    EXPECT_TRUE(Has(capture.err, "interPCPC : ConfusionTol not defined")) << capture.err;
    EXPECT_TRUE(Has(capture.err, " : tols e0c0 : nb autointersection : 2")) << capture.err;
    EXPECT_TRUE(Has(capture.err, "+ KelM2TuvLPCurvesInCheck::DumpPCurvesAutoIntersection")) << capture.err;
  }
  factory->Release();
}

}  // namespace
