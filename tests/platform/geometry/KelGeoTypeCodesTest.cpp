#include <gtest/gtest.h>

#include "KelGeoTypeCodes.h"

namespace {

// The type test reads the tree of kinds from the codes: a kind passes the tests of the
// prefixes of its path and of nothing else.
TEST(KelGeoTypeCodes, TypeTestFollowsTheTreeOfKinds) {
  struct Case {
    unsigned int code, kind;
    bool expected;
  };
  const Case cases[] = {
      {KelPLineTypeCode, KelPLineTypeCode, true},
      {KelPLineTypeCode, KelPCurveTypeCode, true},
      {KelPLineTypeCode, KelCurveTypeCode, true},
      {KelPLineTypeCode, KelGeometryTypeCode, true},
      {KelPNurbsTypeCode, KelPCurveTypeCode, true},
      {KelPNurbsTypeCode, KelPLineTypeCode, false},
      {KelPCurveTypeCode, KelPLineTypeCode, false},  // a parent is not of its child's kind
      {KelCircleTypeCode, KelConicTypeCode, true},
      {KelCircleTypeCode, KelEdgeCurveTypeCode, false},
      {KelMergedCurveTypeCode, KelEdgeCurveTypeCode, true},
      {KelIntersectionCurveTypeCode, KelMergedCurveTypeCode, false},
      {KelCylinderTypeCode, KelElementaryRevolvedTypeCode, true},
      {KelTorusTypeCode, KelSurfaceTypeCode, true},
      {KelCylinderTypeCode, KelExtrusionSurfaceTypeCode, false},
      {KelNurbsSurfaceTypeCode, KelCurveTypeCode, false},
      {KelEdgeTypeCode, KelBodyTypeCode, false},
      {KelFaceTypeCode, KelEdgeTypeCode, false},
      {KelPLineTypeCode, 0x3700000u, false},  // depth 0 names no kind
  };
  for (const Case& c : cases)
    EXPECT_EQ(KelIsTypeCodeOf(c.code, c.kind), c.expected) << std::hex << c.code << " of " << c.kind;
}

}  // namespace
