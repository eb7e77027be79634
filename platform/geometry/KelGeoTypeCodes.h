#pragma once
// The host type codes of geometry, read by the type test (KelGeometry::IsATypeOf).
//
// A code is a path in the tree of kinds: its lowest hexadecimal digit is its depth d, and
// the d - 1 digits from the top of the six above it name the branch taken at each level
// (0x3740004: curve 3, p-curve 7, p-line 4, at depth 4). A kind is of every kind whose code
// is a prefix of its own path, so a p-line passes the tests of p-curves (0x3700003) and of
// curves (0x3000002); 0x0000001 is any geometry.
//
// Kinds that the host answers but whose meaning is this host's own choice:
//   0x3600003  NURBS curve (3D B-spline, rational or not)
//   0x3750004  NURBS p-curve (2D B-spline in the parameter plane of its surface)
//   0x6050004  elementary surfaces of revolution: cylinder 0x6051005, cone 0x6052005,
//              sphere 0x6053005, torus 0x6054005
//   0x6090004  surface of linear extrusion (a generalised cylinder); no stream carries it
//   0x60f0004  generic fillet; not created by this host
//   0x8000004  body, 0x8011005 edge, 0x8012005 face: answered by the topological cells
enum KelGeoTypeCode : unsigned int {
  KelGeometryTypeCode = 0x0000001,

  KelPointTypeCode = 0x2000002,
  KelCartesianPointTypeCode = 0x2100003,
  KelPointOnCurveTypeCode = 0x2200003,
  KelPointOnEdgeCurveTypeCode = 0x2300003,
  KelMacroPointTypeCode = 0x2400003,

  KelCurveTypeCode = 0x3000002,
  KelLineTypeCode = 0x3100003,
  KelConicTypeCode = 0x3300003,
  KelCircleTypeCode = 0x3310004,
  KelEllipseTypeCode = 0x3320004,
  KelEdgeCurveTypeCode = 0x3400003,
  KelMergedCurveTypeCode = 0x3410004,
  KelSimCurveTypeCode = 0x3420004,
  KelIntersectionCurveTypeCode = 0x3430004,
  KelNurbsCurveTypeCode = 0x3600003,
  KelPCurveTypeCode = 0x3700003,
  KelPLineTypeCode = 0x3740004,
  KelPNurbsTypeCode = 0x3750004,
  KelOtherCurveTypeCode = 0x3800003,  // a kernel curve of no kind above (offset, ...)

  KelSurfaceTypeCode = 0x6000002,
  KelOwnSurfaceTypeCode = 0x6000003,  // surfaces of their own geometry
  KelPlaneTypeCode = 0x6010004,
  KelElementaryRevolvedTypeCode = 0x6050004,
  KelCylinderTypeCode = 0x6051005,
  KelConeTypeCode = 0x6052005,
  KelSphereTypeCode = 0x6053005,
  KelTorusTypeCode = 0x6054005,
  KelNurbsSurfaceTypeCode = 0x6070004,
  KelExtrusionSurfaceTypeCode = 0x6090004,
  KelRevolutionSurfaceTypeCode = 0x60a0004,
  KelOtherSurfaceTypeCode = 0x60e0004,  // a kernel surface of no kind above (offset, ...)
  KelGenericFilletTypeCode = 0x60f0004,

  KelBodyTypeCode = 0x8000004,
  KelEdgeTypeCode = 0x8011005,
  KelFaceTypeCode = 0x8012005,
};

// True when a geometry of code `code` passes the type test of `kind` (see above).
bool KelIsTypeCodeOf(unsigned int code, unsigned int kind);
