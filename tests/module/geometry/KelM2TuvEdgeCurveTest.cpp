/*
 * Checks that an edge curve object, once MakeC2 has run, counts its curves and hands them out by
 * number, and that it clears the caller's list of resulting cells.
 */
#include "KelBasicCurve.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelMMMEdgeCurve.h"
#include "KelSimCurve.h"

// An edge curve makes no cell: whatever the caller's list held goes.
TEST(KelM2TuvEdgeCurve, HasNoResultingCellsAndAnswersItsCurves) {
  KelTestFactory factory;
  KelEdgeCurve* edgeCurve = factory->GetProtectedInterface()->CreateSimCurve(factory->CreateLine({0, 0, 0}, {1, 0, 0}));
  KelMMMEdgeCurve medgeCurve(nullptr, 1);
  medgeCurve.AddEdgeCurve(edgeCurve);
  KelTestBinder binder;
  auto* object = binder.Bind<KelM2TuvEdgeCurve>(medgeCurve, 1);
  KelListPtrKelEdgeCurve edgeCurves;
  short orientation = 0;
  object->MakeC2(edgeCurves, orientation);
  int count = 0;
  object->GetNbCurves(count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(object->GetKelEdgeCurve(1), edgeCurve);
  // Numbers start at 1, so with one curve both 0 and 2 are out of range and give null.
  EXPECT_EQ(object->GetKelEdgeCurve(0), nullptr);
  EXPECT_EQ(object->GetKelEdgeCurve(2), nullptr);
  KelListPtrKelCell cells;
  // Its address serves as a non-null entry for the list.
  int placeholder = 0;
  cells.Append(reinterpret_cast<KelCell*>(&placeholder));  // never read
  object->GetResultingCells(cells);
  EXPECT_EQ(cells.Size(), 0);
}
