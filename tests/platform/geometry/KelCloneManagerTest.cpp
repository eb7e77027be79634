/*
 * Copies p-curves with the transformation manager and with the clone manager, and compares the
 * image with the original. The order is the same throughout: add the objects, fix any image known
 * beforehand, run, then read the images. What differs is the surface under the copy: the original
 * one if only the p-curve was added, its copy if the surface was added too. Transformations other
 * than the identity end in an error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCloneManager.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurface.h"
#include "KelTransfoManager.h"

namespace {

// The p-curve is made by a function because it needs the factory and the surface, which are new
// for each pass.
struct CloneCase {
  const char* name;
  std::function<KelPCurve*(KelGeoFactory*, KelSurface*)> make;
};

// The identity image of a p-curve, with its surface as its own image, and its clone: a new
// p-curve of the same kind, on the same surface, of the same points and current limits.
TEST(KelTransfoManager, CopiesAPCurveOntoItsOwnSurface) {
  const CloneCase cases[] = {
      {"p-line", [](KelGeoFactory* f, KelSurface* s) { return f->CreatePLine(s, {0, 0}, {3, 4}); }},
      {"NURBS p-curve",
       [](KelGeoFactory* f, KelSurface* s) {
         return f->CreatePNurbs(s, 2, {{0, 0}, {1, 2}, {3, 1}}, {}, {0, 1}, {3, 3});
       }},
  };
  for (const CloneCase& c : cases)
    for (bool byCloneManager : {false, true}) {
      KelGeoFactory* factory = new KelGeoFactory();
      KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
      KelPCurve* pcurve = c.make(factory, cylinder);
      const KelCrvLimits& max = pcurve->GetLimits();
      // A quarter is cut off the start, so that a copy which fell back to the full range would
      // fail. The p-line's parameter is its length, 5, so its limits become 1.25 to 5; those of
      // the NURBS p-curve become 0.25 to 1.
      pcurve->SetLimits(KelCrvLimits(max.GetLow() + 0.25 * max.GetLength(), max.GetHigh()));
      KelCloneManager* manager = byCloneManager ? new KelCloneManager(factory)
                                                : new KelTransfoManager(KelMathTransformation(), factory, 10);
      manager->Add(pcurve);
      // This has to come before Run, which places the copy on the surface's image.
      if (!byCloneManager) manager->SetImage(cylinder, cylinder);  // the clone manager keeps it unasked
      EXPECT_EQ(manager->Run(), 0);
      auto copy = dynamic_cast<KelPCurve*>(manager->ReadImage(pcurve));
      ASSERT_NE(copy, nullptr) << c.name;
      EXPECT_NE(copy, pcurve) << c.name;
      EXPECT_EQ(copy->GetTypeId(), pcurve->GetTypeId()) << c.name;
      EXPECT_EQ(copy->GetSurface(), cylinder) << c.name;
      EXPECT_EQ(copy->GetContainer(), factory) << c.name;
      EXPECT_NEAR(copy->GetStartParam().GetParam(), pcurve->GetStartParam().GetParam(), 1e-12) << c.name;
      EXPECT_NEAR(copy->GetEndParam().GetParam(), pcurve->GetEndParam().GetParam(), 1e-12) << c.name;
      // The start, a point inside and the end: for the p-line the parameters 1.25, 2.75 and 5.
      for (double r : {0.0, 0.4, 1.0}) {
        KelCrvParam t;
        t.SetParam(r, pcurve->GetStartParam(), pcurve->GetEndParam());
        EXPECT_NEAR(copy->EvalPoint(t).DistanceTo(pcurve->EvalPoint(t)), 0, 1e-12) << c.name;
      }
      manager->Remove();
      factory->Release();
    }
}

// A surface added with its p-curve is copied, and the p-curve's copy lies on the copy.
TEST(KelCloneManager, CopiesAPCurveOntoTheCopyOfItsSurface) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelPCurve* pline = factory->CreatePLine(plane, {0, 0}, {3, 4});
  KelCloneManager manager(factory);
  // The p-curve is added before its surface on purpose of order: its copy must still find the
  // surface's copy, whichever was added first.
  manager.Add(pline);
  manager.Add(plane);
  EXPECT_EQ(manager.Run(), 0);
  auto surfaceCopy = dynamic_cast<KelSurface*>(manager.ReadImage(plane));
  auto plineCopy = dynamic_cast<KelPCurve*>(manager.ReadImage(pline));
  ASSERT_NE(surfaceCopy, nullptr);
  ASSERT_NE(plineCopy, nullptr);
  EXPECT_NE(surfaceCopy, plane);
  EXPECT_EQ(plineCopy->GetSurface(), surfaceCopy);
  // Parameter 2.5 is half of the length 5, hence the midpoint of (0, 0) and (3, 4).
  EXPECT_NEAR(plineCopy->EvalPoint(KelCrvParam(2.5)).DistanceTo({1.5, 2, 0}), 0, 1e-12);
  factory->Release();
}

// The constructor and Add accept a translation; Run is what raises the fatal error. Afterwards the
// line has no image, so a caller that catches the error finds null and not a half-made copy.
TEST(KelTransfoManager, AnotherTransformationIsNotBuilt) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelTransfoManager manager(KelMathTransformation::Translation({1, 0, 0}), factory, 10);
  manager.Add(line);
  KelError* error = GevTkCompatCtx([&] { manager.Run(); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
  EXPECT_EQ(manager.ReadImage(line), nullptr);
  factory->Release();
}

}  // namespace
