#pragma once
class KelMathPoint2D;

// Tools on polygons of the parameter plane.
class KelSurfacicTopoPolyUtilities {
 public:
  // The sense of the closed polygon of the points (the last joined back to the first), by
  // its signed area: 1 counterclockwise, -1 clockwise, 0 when the area is nil against the
  // square of the polygon's size or there are fewer than three points.
  static int ArePointsTurningCCW(int count, const KelMathPoint2D* points);
};
