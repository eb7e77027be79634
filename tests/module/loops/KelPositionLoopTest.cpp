#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KelGeoOpFaultInjection.h"
#include "KelPositionLoopImp.h"
#include "KelPositionPtLoop.h"
#include "KelPositionLoopTestFixtures.h"

namespace {

using Types = std::vector<int>;
constexpr int Unknown = KelPositionLoop::Unknown, External = KelPositionLoop::External,
              Internal = KelPositionLoop::Internal, VSep = KelPositionLoop::V_Separation,
              Invalid = KelPositionLoop::Invalid, Ambiguous = KelPositionLoop::Ambiguous;

// The loop once around the cylinder at height v, one side per column.
void AddRound(KelPositionLoopBench& bench, int nU, double v) {
  std::vector<KelTestSide> sides;
  for (int iu = 0; iu < nU; ++iu)
    sides.push_back({bench.Cell(iu), {2 * KelTestPi * iu / nU, v}, {2 * KelTestPi * (iu + 1) / nU, v}});
  bench.AddLoop(sides);
}

// The square [1, 9]^2 across the four patches of the grid, two sides per patch.
void AddGridSquare(KelPositionLoopBench& bench) {
  bench.AddLoop({{bench.Cell(0, 0), {1, 1}, {5, 1}},
                 {bench.Cell(1, 0), {5, 1}, {9, 1}},
                 {bench.Cell(1, 0), {9, 1}, {9, 5}},
                 {bench.Cell(1, 1), {9, 5}, {9, 9}},
                 {bench.Cell(1, 1), {9, 9}, {5, 9}},
                 {bench.Cell(0, 1), {5, 9}, {1, 9}},
                 {bench.Cell(0, 1), {1, 9}, {1, 5}},
                 {bench.Cell(0, 0), {1, 5}, {1, 1}}});
}

// The square [0, 10]^2 whose last side stops short of its start by the gap.
void AddOpenSquare(KelPositionLoopBench& bench, double gap) {
  KelSurface* s = bench.Cell(0);
  bench.AddLoop({{s, {0, 0}, {10, 0}}, {s, {10, 0}, {10, 10}}, {s, {10, 10}, {0, 10}}, {s, {0, 10}, {0, gap}}});
}

// What the operator gives each loop of a face, and why.
TEST(KelPositionLoop, TypesOfTheLoopsOfAFace) {
  struct Case {
    const char* name;
    std::function<void(KelPositionLoopBench&)> build;
    Types types;
  };
  const double gap = 10 * 0.001;  // ten times the factory's tolerance
  const Case cases[] = {
      {"one square on the plane", [](KelPositionLoopBench& b) { b.MakePlane(); b.AddSquare(b.Cell(0), 2, 8); },
       {External}},
      {"one small loop on the sphere",
       [](KelPositionLoopBench& b) { b.MakeSphere(); b.AddRectangle(b.Cell(0), 1, 1.5, 0, 0.5); }, {Ambiguous}},
      {"a square and the square inside it",
       [](KelPositionLoopBench& b) { b.MakePlane(); b.AddSquare(b.Cell(0), 0, 10); b.AddSquare(b.Cell(0), 4, 6); },
       {External, Internal}},
      {"the inner square first",
       [](KelPositionLoopBench& b) { b.MakePlane(); b.AddSquare(b.Cell(0), 4, 6); b.AddSquare(b.Cell(0), 0, 10); },
       {Internal, External}},
      {"nested squares across the grid",
       [](KelPositionLoopBench& b) { b.MakeGrid(); AddGridSquare(b); b.AddSquare(b.Cell(0, 0), 2, 3); },
       {External, Internal}},
      {"a hole across the grid, given first",
       [](KelPositionLoopBench& b) {
         b.MakeGrid();
         b.AddLoop({{b.Cell(0, 0), {4, 4}, {5, 4}}, {b.Cell(1, 0), {5, 4}, {6, 4}}, {b.Cell(1, 0), {6, 4}, {6, 5}},
                    {b.Cell(1, 1), {6, 5}, {6, 6}}, {b.Cell(1, 1), {6, 6}, {5, 6}}, {b.Cell(0, 1), {5, 6}, {4, 6}},
                    {b.Cell(0, 1), {4, 6}, {4, 5}}, {b.Cell(0, 0), {4, 5}, {4, 4}}});
         AddGridSquare(b);
       },
       {Internal, External}},
      {"two disjoint squares",
       [](KelPositionLoopBench& b) { b.MakePlane(); b.AddSquare(b.Cell(0), 1, 2); b.AddSquare(b.Cell(0), 5, 6); },
       {Invalid, Invalid}},
      {"two disjoint loops on a surface without inside",
       [](KelPositionLoopBench& b) {
         b.MakeSphere();
         b.AddRectangle(b.Cell(0), 1, 1.5, 0, 0.5);
         b.AddRectangle(b.Cell(0), 3, 3.5, 0, 0.5);
       },
       {Internal, Internal}},
      {"once around the cylinder, and a small loop",
       [](KelPositionLoopBench& b) { b.MakeCylinder(3); AddRound(b, 3, 0.2); b.AddRectangle(b.Cell(1), 2.5, 3, 0.5, 0.8); },
       {VSep, Internal}},
      {"a gap in one of two loops",
       [gap](KelPositionLoopBench& b) { b.MakePlane(); AddOpenSquare(b, gap); b.AddSquare(b.Cell(0), 4, 6); },
       {Invalid, Invalid}},
      {"a missing p-curve in one of two loops",
       [](KelPositionLoopBench& b) {
         b.MakePlane();
         b.AddSquare(b.Cell(0), 0, 10);
         b.AddSquare(b.Cell(0), 4, 6);
         (*b.lists[1])[3]._pcurve = nullptr;
       },
       {Invalid, Invalid}},
      {"the same gap in a loop alone", [gap](KelPositionLoopBench& b) { b.MakePlane(); AddOpenSquare(b, gap); },
       {External}},
      // The first containment decides every loop still unclassified: the third loop, outside
      // the outer one, is called a hole.
      {"a third loop outside the outer one",
       [](KelPositionLoopBench& b) {
         b.MakePlane(40, 10);
         b.AddSquare(b.Cell(0), 0, 10);
         b.AddSquare(b.Cell(0), 4, 6);
         b.AddRectangle(b.Cell(0), 20, 30, 0, 10);
       },
       {External, Internal, Internal}},
  };
  for (const Case& c : cases) {
    KelPositionLoopBench bench;
    c.build(bench);
    EXPECT_EQ(bench.Classify(), c.types) << c.name;
    EXPECT_EQ(bench.runResult, 0) << c.name;
    EXPECT_EQ(bench.op->GetLoopType(-1), Unknown) << c.name;
    EXPECT_EQ(bench.op->GetLoopType(static_cast<int>(c.types.size())), Unknown) << c.name;
  }
}

// A run without multi-surface classifies nothing and says so.
TEST(KelPositionLoop, WithoutMultiSurfaceNothingIsClassified) {
  KelPositionLoopBench bench;
  bench.MakePlane();
  bench.AddSquare(bench.Cell(0), 2, 8);
  bench.grid.reset();
  EXPECT_EQ(bench.Classify(), Types{Unknown});
  EXPECT_EQ(bench.runResult, 1);
}

// An error of the point-in-loop operator is an undecided position: every loop stays Unknown.
TEST(KelPositionLoop, AFailingPointInLoopLeavesEveryLoopUnknown) {
  for (KelGeoOpFault fault : {KelGeoOpFault::ThrowOnRun, KelGeoOpFault::NullOperator}) {
    KelPositionLoopBench bench;
    bench.MakePlane();
    bench.AddSquare(bench.Cell(0), 0, 10);
    bench.AddSquare(bench.Cell(0), 4, 6);
    KelGeoOpInjectFault(KelPositionPtLoop::OperatorId, fault);
    EXPECT_EQ(bench.Classify(), (Types{Unknown, Unknown}));
    EXPECT_EQ(bench.runResult, 0);
    KelGeoOpClearFaults();
  }
}

// With two columns, a transition between them is a seam crossing only when the end point of
// the curve before it lies nearer the seam-side limit of its column.
TEST(KelPositionLoop, WithTwoColumnsOnlyTheTransitionAtTheSeamIsACrossing) {
  KelPositionLoopBench bench;
  bench.MakeCylinder(2);
  AddRound(bench, 2, 0.5);
  EXPECT_EQ(bench.Classify(), Types{VSep});
  const auto* imp = static_cast<const KelPositionLoopImp*>(bench.op.get());
  const KelPositionLoopRecord* loop = imp->GetLoopRecord(0);
  ASSERT_EQ(loop->crossings.size(), 1u);  // the middle transition, at U = pi, is not one
  EXPECT_EQ(loop->crossings[0].index, 1);
  EXPECT_EQ(loop->crossings[0].flags, KelPositionLoopCrossing::CrossU);

  // Reversed, the loop runs from column 0 back into column 1 across the seam.
  KelPositionLoopBench back;
  back.MakeCylinder(2);
  back.AddLoop({{back.Cell(0), {KelTestPi, 0.5}, {0, 0.5}}, {back.Cell(1), {2 * KelTestPi, 0.5}, {KelTestPi, 0.5}}});
  EXPECT_EQ(back.Classify(), Types{VSep});
  loop = static_cast<const KelPositionLoopImp*>(back.op.get())->GetLoopRecord(0);
  ASSERT_EQ(loop->crossings.size(), 1u);
  EXPECT_EQ(loop->crossings[0].index, 0);
}

// The scale is the length of space per unit of parameter at the centre: the radius per
// radian on a cylinder, 1 on a plane of parameter the length.
TEST(KelPositionLoop, ScalesAreTheLengthPerParameterAtTheCentre) {
  for (double radius : {1.0, 2.5}) {
    KelPositionLoopBench bench;
    bench.MakeCylinder(3, radius);
    auto* imp = static_cast<KelPositionLoopImp*>(bench.Create());
    ASSERT_EQ(imp->ComputeScales(), 0);
    EXPECT_NEAR(imp->GetScaleU(), radius, 1e-14);
    EXPECT_NEAR(imp->GetScaleV(), 1, 1e-14);
    EXPECT_NEAR(imp->GetRangeU(), 2 * KelTestPi, 1e-14);
    EXPECT_NEAR(imp->GetRangeV(), 1, 1e-14);
  }
  KelPositionLoopBench plane;
  plane.MakeGrid();
  auto* imp = static_cast<KelPositionLoopImp*>(plane.Create());
  ASSERT_EQ(imp->ComputeScales(), 0);
  EXPECT_NEAR(imp->GetScaleU(), 1, 1e-14);
  EXPECT_NEAR(imp->GetScaleV(), 1, 1e-14);
  EXPECT_NEAR(imp->GetRangeU(), 10, 1e-14);
}

// A loop that goes over the seam and back has its curves beyond the seam shifted by one
// period, and its image on the plane is closed.
TEST(KelPositionLoop, SeamShiftsUnwrapALoopAcrossTheSeam) {
  KelPositionLoopBench bench;
  bench.MakeCylinder(3);
  const double p = 2 * KelTestPi;
  // From column 0 across the seam into column 2 and back.
  bench.AddLoop({{bench.Cell(0), {0, 0.2}, {1, 0.2}},
                 {bench.Cell(0), {1, 0.2}, {1, 0.8}},
                 {bench.Cell(0), {1, 0.8}, {0, 0.8}},
                 {bench.Cell(2), {p, 0.8}, {5.5, 0.8}},
                 {bench.Cell(2), {5.5, 0.8}, {5.5, 0.2}},
                 {bench.Cell(2), {5.5, 0.2}, {p, 0.2}}});
  auto* imp = static_cast<KelPositionLoopImp*>(bench.Create());
  EXPECT_EQ(imp->FindSeparationLoops(), 0);
  ASSERT_EQ(imp->ComputeScales() + imp->ComputeSeamShifts(), 0);
  KelPositionLoopRecord& loop = const_cast<KelPositionLoopRecord&>(*imp->GetLoopRecord(0));
  ASSERT_EQ(loop.crossings.size(), 2u);
  EXPECT_EQ(loop.minShiftU, -1);
  EXPECT_EQ(loop.maxShiftU, 0);
  const double shifts[] = {0, 0, 0, -p, -p, -p};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(loop.curves[k]->shiftU, shifts[k], 1e-12) << k;
  ASSERT_EQ(imp->PutLoopOnPlane(loop), 0);
  ASSERT_NE(loop.planeLoop, nullptr);
  EXPECT_EQ(loop.planeLoop->curves.size(), 6u);  // no gap to close
  EXPECT_EQ(imp->CheckLoopC0Closure(*loop.planeLoop, false), 0);
  // A point inside the unwrapped loop, on the plane.
  EXPECT_EQ(imp->PositionPointInLoop(*loop.planeLoop, {0, 0.5}), 1);
  EXPECT_EQ(imp->PositionPointInLoop(*loop.planeLoop, {3, 0.5}), -1);
}

// The p-curves the operator makes leave the factory with it, and so does its plane.
TEST(KelPositionLoop, ItsOwnGeometryLeavesTheFactoryWithIt) {
  KelPositionLoopBench bench;
  bench.MakeGrid();
  AddGridSquare(bench);
  bench.AddSquare(bench.Cell(0, 0), 2, 3);
  const int before = bench.factory->GetObjectCount();
  EXPECT_EQ(bench.Classify(), (Types{External, Internal}));
  const auto* imp = static_cast<const KelPositionLoopImp*>(bench.op.get());
  ASSERT_NE(imp->GetPlane(), nullptr);
  const KelPositionLoopRecord* outer = imp->GetLoopRecord(0);
  ASSERT_NE(outer->planeLoop, nullptr);
  EXPECT_EQ(bench.factory->GetObjectCount(), before + 1 + static_cast<int>(outer->planeLoop->curves.size()));
  bench.op.reset();
  EXPECT_EQ(bench.factory->GetObjectCount(), before);
}

// Closing the gaps of a loop on one surface inserts a line after the curve before each gap,
// at the front for the gap after the last curve.
TEST(KelPositionLoop, ClosingALoopInsertsItsGapLines) {
  KelPositionLoopBench bench;
  bench.MakePlane();
  KelSurface* s = bench.Cell(0);
  bench.AddLoop({{s, {0, 0}, {10, 0}}, {s, {10, 0.5}, {10, 10}}, {s, {10, 10}, {0, 10}}, {s, {0, 10}, {0, 0.5}}});
  auto* imp = static_cast<KelPositionLoopImp*>(bench.Create());
  KelPositionLoopRecord& loop = const_cast<KelPositionLoopRecord&>(*imp->GetLoopRecord(0));
  EXPECT_EQ(imp->CheckLoopC0Closure(loop, false), 1);
  const int before = bench.factory->GetObjectCount();
  EXPECT_EQ(imp->CheckLoopC0Closure(loop, true), 2);
  ASSERT_EQ(loop.curves.size(), 6u);
  const int made[] = {0, 2};
  for (int k : made) {
    EXPECT_EQ(loop.curves[k]->input, 0) << k;
    EXPECT_EQ(loop.curves[k]->orientation, 1) << k;
  }
  EXPECT_EQ(bench.factory->GetObjectCount(), before + 2);
  EXPECT_EQ(imp->CheckLoopC0Closure(loop, false), 0);
}

}  // namespace
