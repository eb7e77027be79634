#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelFrFNurbsMultiForm.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The factory holds one reference on what it makes; Remove drops it and empties the
// container query, and whoever still holds the object keeps it alive.
TEST(KelGeoFactory, RemoveDropsTheFactoryReferenceOnly) {
  KelGeoFactory* factory = new KelGeoFactory(0.01);
  EXPECT_DOUBLE_EQ(factory->GetResolution(), 0.01);
  EXPECT_DOUBLE_EQ(factory->GetTolerance().GetResolution(), 0.01);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* line = factory->CreatePLine(plane, {0, 0}, {1, 0});
  const unsigned int tag = plane->GetPersistentTag();
  EXPECT_EQ(factory->FindObjectFromTag(tag), plane);
  EXPECT_EQ(plane->GetContainer(), factory);
  EXPECT_EQ(plane->GetRefCount(), 2);  // the factory's and the p-line's

  EXPECT_EQ(factory->Remove(plane), 1);
  EXPECT_EQ(plane->GetContainer(), nullptr);
  EXPECT_EQ(factory->FindObjectFromTag(tag), nullptr);
  EXPECT_EQ(factory->Remove(plane), 0);
  // The p-line still holds its surface and evaluates on it.
  EXPECT_EQ(line->GetSurface(), plane);
  ExpectNearPoint(line->EvalPoint(KelCrvParam(0.5)), {0.5, 0, 0}, "p-line on a removed plane");
  factory->Release();
}

TEST(KelGeoFactory, DefaultResolutionAndOneTagPerObject) {
  KelGeoFactory* factory = new KelGeoFactory(-1);
  EXPECT_DOUBLE_EQ(factory->GetResolution(), 0.001);
  KelCartesianPoint* a = factory->CreateCartesianPoint({1, 2, 3});
  KelCartesianPoint* b = factory->CreateCartesianPoint({1, 2, 3});
  EXPECT_NE(a->GetPersistentTag(), b->GetPersistentTag());
  EXPECT_EQ(factory->GetObjectCount(), 2);
  factory->Release();
}

// Removals in any order keep the others in the order the factory took them, found by index
// and by tag; the way back after a failed construction takes the last ones out, also when
// holes are left before them.
TEST(KelGeoFactory, RemovalsKeepTheOrderOfTheOthers) {
  KelGeoFactory* factory = new KelGeoFactory(0.01);
  constexpr int N = 400;
  std::vector<KelGeometry*> kept;
  std::vector<KelCartesianPoint*> made;
  for (int i = 0; i < N; ++i) made.push_back(factory->CreateCartesianPoint({double(i), 0, 0}));
  const unsigned int removedTag = made[0]->GetPersistentTag();
  for (int i = 0; i < N; ++i) {
    if (i % 3 == 0)
      EXPECT_EQ(factory->Remove(made[i]), 1);
    else
      kept.push_back(made[i]);
  }
  ASSERT_EQ(factory->GetObjectCount(), int(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(factory->GetObject(int(i)), kept[i]) << i;
    ASSERT_EQ(factory->FindObjectFromTag(kept[i]->GetPersistentTag()), kept[i]) << i;
  }
  EXPECT_EQ(factory->FindObjectFromTag(removedTag), nullptr);
  EXPECT_EQ(factory->GetObject(int(kept.size())), nullptr);
  // Holes again, then back to the first ten kept.
  for (size_t i = 20; i < kept.size(); i += 2) EXPECT_EQ(factory->Remove(kept[i]), 1);
  factory->RemoveAllAfter(10);
  ASSERT_EQ(factory->GetObjectCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(factory->GetObject(i), kept[size_t(i)]);
  KelCartesianPoint* last = factory->CreateCartesianPoint({1, 1, 1});
  EXPECT_EQ(factory->GetObject(10), last);
  EXPECT_EQ(factory->FindObjectFromTag(last->GetPersistentTag()), last);
  factory->Release();
}

// A definition the geometry cannot take is a host error, and so is a failure of the kernel;
// neither ends the process, and nothing is left half made in the factory.
TEST(KelGeoFactory, BadDefinitionsAreHostErrors) {
  struct Case {
    const char* name;
    std::function<void(KelGeoFactory*)> make;
    int id;
    int objectsLeft;  // what the case made on purpose before the failure
  };
  const Case cases[] = {
      {"line of coinciding ends", [](KelGeoFactory* f) { f->CreateLine({1, 1, 1}, {1, 1, 1.0001}); },
       KelGeometricError::InvalidRequestId, 0},
      {"null plane direction", [](KelGeoFactory* f) { f->CreatePlane({0, 0, 0}, {0, 0, 0}, {0, 1, 0}); },
       KelGeometricError::InvalidRequestId, 0},
      {"parallel plane directions", [](KelGeoFactory* f) { f->CreatePlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0}); },
       KelGeometricError::InvalidRequestId, 0},
      {"reference direction along the axis",
       [](KelGeoFactory* f) { f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {0, 0, 2}, 1); },
       KelGeometricError::InvalidRequestId, 0},
      {"zero radius", [](KelGeoFactory* f) { f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0); },
       KelGeometricError::InvalidRequestId, 0},
      {"cone of right semi-angle",
       [](KelGeoFactory* f) { f->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, KelPI / 2); },
       KelGeometricError::InvalidRequestId, 0},
      {"arc of decreasing angles",
       [](KelGeoFactory* f) { f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 2, 1); },
       KelGeometricError::InvalidRequestId, 0},
      {"NURBS knots that do not fit the poles",
       [](KelGeoFactory* f) { f->CreateNurbsCurve(2, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {}, {0, 1}, {2, 2}); },
       KelGeometricError::InvalidRequestId, 0},
      {"NURBS degree at the end of int",
       [](KelGeoFactory* f) { f->CreateNurbsCurve(INT_MAX, {{0, 0, 0}, {1, 0, 0}}, {}, {0, 1}, {2, 2}); },
       KelGeometricError::InvalidRequestId, 0},
      {"NURBS multiplicities whose sum is beyond int",
       [](KelGeoFactory* f) {
         f->CreateNurbsCurve(INT_MAX - 1, {{0, 0, 0}, {1, 0, 0}}, {}, {0, 1}, {INT_MAX, INT_MAX});
       },
       KelGeometricError::InvalidRequestId, 0},
      {"NURBS weight not positive",
       [](KelGeoFactory* f) { f->CreateNurbsCurve(1, {{0, 0, 0}, {1, 0, 0}}, {1, 0}, {0, 1}, {2, 2}); },
       KelGeometricError::InvalidRequestId, 0},
      {"p-line of coinciding ends",
       [](KelGeoFactory* f) {
         f->CreatePLine(f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), {1, 1}, {1, 1});
       },
       KelGeometricError::InvalidRequestId, 1},
      {"plane limits beyond the model size",
       [](KelGeoFactory* f) {
         const KelSurLimits limits(0, 1, 0, 2 * f->GetModelSize());
         f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
       },
       KelGeometricError::InvalidRequestId, 0},
      {"p-line on no surface", [](KelGeoFactory* f) { f->CreatePLine(nullptr, {0, 0}, {1, 1}); },
       KelSysFatalError::NullTrapId, 0},
      {"kernel failure: NURBS form of an empty arc",
       [](KelGeoFactory* f) {
         KelBasicCurve* circle = f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 1);
         KelCrvLimits empty(0.5, 0.5);
         KelFrFNurbsMultiForm form(nullptr, circle, &empty, KelGetDefaultTolerance());
       },
       KelGeometricError::KernelFailureId, 1},
      // An axis too long to square: the kernel's unit direction of it is null, and the
      // kernel refuses the frame.
      {"kernel failure: frame of an axis beyond the doubles' range",
       [](KelGeoFactory* f) { f->CreateCylinder({0, 0, 0}, {1e200, 1e200, 0}, {0, 0, 1}, 1); },
       KelGeometricError::KernelFailureId, 0},
  };
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    EXPECT_EQ(ThrownErrorId([&] { c.make(factory); }), c.id) << c.name;
    EXPECT_EQ(factory->GetObjectCount(), c.objectsLeft) << c.name;
    factory->Release();
  }
}

// A kernel failure in a frame comes with the kernel's own message, as those of the kernel's
// constructions do.
TEST(KelGeoFactory, AKernelFailureInAFrameSaysWhatFailed) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelError* error = GevTkCompatCtx([&] { factory->CreateSphere({0, 0, 0}, {1e200, 0, 1e200}, {1, 0, 0}, 1); });
  ASSERT_NE(error, nullptr);
  const std::string text = error->GetText();
  EXPECT_NE(text.find("geometric kernel failure in making an axis frame: "), std::string::npos) << text;
  EXPECT_EQ(text.find("unknown exception"), std::string::npos) << text;
  error->Flush();
  factory->Release();
}

// Curve limits stay within the maximal limits, except within one period on a circle.
TEST(KelCurve, LimitsStayWithinTheCurve) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelBasicCurve* line = factory->CreateLine({0, 0, 0}, {0, 0, 10});
  KelBasicCurve* circle = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, KelPI);
  EXPECT_EQ(ThrownErrorId([&] { line->SetLimits({2, 5}); }), 0);
  EXPECT_EQ(ThrownErrorId([&] { line->SetLimits({-1, 5}); }), 0);  // a line runs on
  EXPECT_EQ(ThrownErrorId([&] { line->SetLimits({5, 2}); }), KelGeometricError::InvalidRequestId);
  EXPECT_NEAR(line->GetStartParam().GetParam(), -1, 1e-15);
  EXPECT_EQ(ThrownErrorId([&] { circle->SetLimits({KelPI, 3 * KelPI}); }), 0);
  EXPECT_TRUE(circle->IsClosed());
  EXPECT_EQ(ThrownErrorId([&] { circle->SetLimits({0, 7}); }), KelGeometricError::InvalidRequestId);
  KelBasicCurve* nurbs = factory->CreateNurbsCurve(1, {{0, 0, 0}, {1, 0, 0}}, {}, {0, 1}, {2, 2});
  EXPECT_EQ(ThrownErrorId([&] { nurbs->SetLimits({0.5, 1.5}); }), KelGeometricError::InvalidRequestId);
  factory->Release();
}

TEST(KelPLine, IsoParameterOfTheSegment) {
  struct Case {
    KelSurParam start, end;
    KelIsoParameter iso;
  };
  const Case cases[] = {
      {{1, 0}, {1, 3}, KelIsoParamU}, {{0, 2}, {-4, 2}, KelIsoParamV}, {{0, 0}, {1, 1}, KelNoIsoParameter}};
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  for (const Case& c : cases) {
    KelPLine* line = factory->CreatePLine(plane, c.start, c.end);
    EXPECT_EQ(line->GetIsoParameter(), c.iso);
    EXPECT_NEAR(line->GetEndParam().GetParam(), std::sqrt(c.start.SquareDistanceTo(c.end)), 1e-15);
    EXPECT_LT(line->EvalSurParam(line->GetEndParam()).SquareDistanceTo(c.end), 1e-24);
  }
  factory->Release();
}

TEST(KelPLine, MovingTheEndsMakesTheNewSegment) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPLine* line = factory->CreatePLine(plane, {0, 0}, {1, 0});
  line->SetEnds({0, 0}, {0, 2});
  EXPECT_EQ(line->GetIsoParameter(), KelIsoParamU);
  EXPECT_NEAR(line->GetEndParam().GetParam(), 2, 1e-15);
  ExpectNearPoint(line->EvalPoint(KelCrvParam(1.5)), {0, 1.5, 0}, "moved p-line");
  EXPECT_EQ(ThrownErrorId([&] { line->SetEnds({3, 3}, {3, 3}); }), KelGeometricError::InvalidRequestId);
  ExpectNearPoint(line->EvalPoint(KelCrvParam(1.5)), {0, 1.5, 0}, "p-line kept on a refusal");
  factory->Release();
}

}  // namespace

// A half circle swept along its normal: U the circle's angle, V the distance swept.
TEST(KelGeoFactory, AnExtrusionSurfaceSweepsItsProfileAlongTheDirection) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* arc = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, KelPI);
  const KelSurLimits limits(0, KelPI, 0, 2);
  KelSurface* swept = factory->CreateExtrusionSurface(arc, {0, 0, 3}, &limits);
  EXPECT_TRUE(swept->IsATypeOf(0x6090004));
  EXPECT_FALSE(swept->IsATypeOf(0x6051005));
  EXPECT_LT(swept->EvalPoint({KelPI / 2, 1.5}).SquareDistanceTo({0, 1, 1.5}), 1e-20);
  EXPECT_FALSE(swept->IsPeriodicU());
  factory->Release();
}
