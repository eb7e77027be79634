#include <gtest/gtest.h>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelMMMCurveConverter.h"
#include "KelMMMEngine.h"
#include "KelMMMSurfConverter.h"
#include "KelRecordingBridge.h"
#include "KelRef.h"
#include "KelSurface.h"

TEST(KelMMMGeometry, TheCallersGeometryLivesAsLongAsItsMObject) {
  KelRecordingBridge bridge;
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelMMMEngine engine(factory.Get(), 0.001, 0.01);
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  ASSERT_NE(line, nullptr);
  ASSERT_NE(plane, nullptr);
  KelRef<KelCurve> lineWatch(line);
  KelRef<KelSurface> planeWatch(plane);
  const int lineRefs = line->GetRefCount();
  const int planeRefs = plane->GetRefCount();
  {
    KelMMMCurve curve(&engine, 1);
    curve.AddCurve(line);
    curve.AddCurve(nullptr);
    KelMMMCurveConverter converter(&engine, 2);
    converter.SetCurve(line);
    converter.SetCurve(line);
    KelMMMSurfConverter surface(&engine, 3);
    surface.SetSurface(plane);
    surface.SetSurface(plane);
    EXPECT_EQ(line->GetRefCount(), lineRefs + 2);
    EXPECT_EQ(plane->GetRefCount(), planeRefs + 1);
    EXPECT_EQ(curve.GetCurves().Size(), 2);
    EXPECT_EQ(surface.GetNu() * surface.GetNv(), 1);

    // Taken out of the factory, the geometry stays with the M objects.
    EXPECT_EQ(factory->Remove(line), 1);
    EXPECT_EQ(factory->Remove(plane), 1);
    EXPECT_EQ(line->GetRefCount(), lineRefs + 1);
    EXPECT_EQ(curve.GetCurves()[1], line);
  }
  EXPECT_EQ(line->GetRefCount(), lineRefs - 1);
  EXPECT_EQ(plane->GetRefCount(), planeRefs - 1);
}
