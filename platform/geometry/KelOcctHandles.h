#pragma once
// The way from our geometry to the geometric kernel's objects behind it, and back, for the
// platform's own .cpp files (the topology export, the geometric operators). No kernel header
// comes in here: the kernel's classes are only named, and only .cpp files that include the
// kernel's headers can call these functions.
class Geom_Curve;
class Geom2d_Curve;
class Geom_Surface;
namespace opencascade {
template <class T>
class handle;
}

class KelBasicCurve;
class KelCurve;
class KelEdgeCurve;
class KelGeoFactory;
class KelPCurve;
class KelSurface;

// The kernel's 3D curve of a curve of any kind, over its full range: a basic curve's own,
// the curve that a p-curve draws on its surface, an edge curve's (see KelOcctEdgeCurve3d).
// first and last receive the range that matches the curve's current limits, in the same
// direction; the kernel curve's parameter is the curve's own for basic curves only.
// A kernel failure becomes a host error.
opencascade::handle<Geom_Curve> KelOcctCurve(const KelCurve* curve, double& first, double& last);
// The kernel's 2D curve of a p-curve, whose parameter is the p-curve's.
opencascade::handle<Geom2d_Curve> KelOcctPCurve2d(const KelPCurve* pcurve);
// The kernel's surface of a surface, whose parameters are the surface's.
opencascade::handle<Geom_Surface> KelOcctSurface(const KelSurface* surface);
// The 3D curve of an edge curve: that of its first basic member, else the one drawn by its
// first p-curve (null without either); first and last match the edge curve's current
// limits in its direction.
opencascade::handle<Geom_Curve> KelOcctEdgeCurve3d(const KelEdgeCurve* edgeCurve, double& first,
                                                   double& last);

// The reverse makers: a kernel object wrapped as our geometry, adopted by the factory (the
// pointer answered is borrowed from it). Limits are the kernel curve's range [first, last],
// or the surface's bounds cut at the factory's model size. The type code follows the
// kernel's kind (a B-spline surface makes a KelNurbsSurface, a 2D line on a surface a
// general p-curve, since a p-line is made from its two surface parameters).
KelBasicCurve* KelOcctMakeCurve(KelGeoFactory* factory, const opencascade::handle<Geom_Curve>& curve,
                                double first, double last);
KelPCurve* KelOcctMakePCurve(KelGeoFactory* factory, KelSurface* surface,
                             const opencascade::handle<Geom2d_Curve>& curve, double first, double last);
KelSurface* KelOcctMakeSurface(KelGeoFactory* factory, const opencascade::handle<Geom_Surface>& surface);

// Turns a kernel failure caught by the caller into a host error (KelGeometricError,
// KernelFailureId) naming what failed and the kernel's message. Use through the macro,
// after a try block in a .cpp file that includes Standard_Failure.hxx:
//   try { ... } KEL_OCCT_CATCH("making the cylinder")
[[noreturn]] void KelOcctFailure(const char* what, const char* message, const char* file, int line);
#define KEL_OCCT_CATCH(what)                                                  \
  catch (const Standard_Failure& kelOcctFailure) {                            \
    KelOcctFailure((what), kelOcctFailure.GetMessageString(), __FILE__, __LINE__); \
  }
// Keeps the kernel's message printers silent; every entry of this layer that reaches the
// kernel has called it once.
void KelOcctSilence();

// The basic accessors behind KelOcctCurve and KelOcctSurface.
opencascade::handle<Geom_Curve> KelOcctBasicCurve(const KelBasicCurve* curve);

// Coordinates between our values and the kernel's (gp_Pnt, gp_Vec, gp_Dir, gp_Pnt2d, ...):
// templates, so that this header names no kernel class.
template <class OcctXYZ, class KelXYZ>
OcctXYZ KelToOcct3d(const KelXYZ& v) { return OcctXYZ(v.x, v.y, v.z); }
template <class OcctXY, class KelXY>
OcctXY KelToOcct2d(const KelXY& v) { return OcctXY(v.x, v.y); }
template <class KelXYZ, class OcctXYZ>
KelXYZ KelFromOcct3d(const OcctXYZ& v) { return KelXYZ(v.X(), v.Y(), v.Z()); }
template <class KelXY, class OcctXY>
KelXY KelFromOcct2d(const OcctXY& v) { return KelXY(v.X(), v.Y()); }
