#pragma once
#include <memory>
#include <vector>

#include "KelCrvParam.h"
#include "KelGeometry.h"
#include "KelGevStreamLinks.h"
#include "KelMathPoint.h"
#include "KelMathPoint2D.h"
#include "KelMathVector.h"
#include "KelSurParam.h"
#include "KelTolerance.h"

class KelBasicCurve;
class KelCartesianPoint;
class KelCurve;
class KelEdgeCurve;
class KelGeoFactoryProtected;
class KelMacroPoint;
class KelNurbsSurface;
class KelPLine;
class KelPNurbs;
class KelPointOnEdgeCurve;
class KelSurface;
class KelSurLimits;

// The host's geometric factory: the container of the geometry and cells it makes, with the
// resolution it was made with (0.001 when none is given) and the tolerance object of that
// resolution. The factory's destruction drops its references on what it still contains.
// A stream's factory section carries the factory's geometry in itself (KelGevStream): line,
// circle, ellipse, NURBS curve, p-line, p-NURBS, plane, cylinder, cone, sphere, torus,
// surface of revolution and NURBS surface, each rebuilt as the same kind with its limits
// and geometry mode; any other kind is refused at writing, naming the kind.
class KelGeoFactory : public KelBaseUnknown, public KelGevStreamLinks {
  KEL_DECLARE_CLASS(KelGeoFactory)
 public:
  explicit KelGeoFactory(double resolution = 0.001);

  // The resolution; the argument is the host's query kind (0: the model resolution).
  double GetResolution(int kind = 0) const;
  const KelTolerance& GetTolerance() const { return _tolerance; }
  // The size of the model space: unbounded directions of curves and surfaces are cut there.
  double GetModelSize() const { return 1.0e8 * _tolerance.GetResolution(); }
  // A length beyond any distance between two points of the model (not the resolution): where
  // a search for the nearest of several objects starts.
  double GetBoundingDistance() const { return GetModelSize(); }
  // The protected interface (edge-curve makers); it lives with the factory.
  KelGeoFactoryProtected* GetProtectedInterface() const { return _protected.get(); }

  // Creation for a caller. Each new object is adopted (the pointer answered is borrowed from
  // the factory); a definition the geometry cannot take (a null direction, a radius not
  // above the resolution, NURBS data that do not fit together) is refused with a host error,
  // and so is a failure of the geometric kernel. Surface limits default to the maximal
  // limits; directions need not be unit vectors.
  KelCartesianPoint* CreateCartesianPoint(const KelMathPoint& point);
  KelMacroPoint* CreateMacroPoint();
  KelPointOnEdgeCurve* CreatePointOnEdgeCurve(KelEdgeCurve* edgeCurve, const KelCrvParam& param);
  // The point on edge curve at the parameter of one of its member curves.
  KelPointOnEdgeCurve* CreatePointOnEdgeCurve(KelCurve* member, const KelCrvParam& memberParam,
                                              KelEdgeCurve* edgeCurve);

  // The plane through origin with U along dirU and V along the part of dirV square to dirU.
  KelSurface* CreatePlane(const KelMathPoint& origin, const KelMathVector& dirU, const KelMathVector& dirV,
                          const KelSurLimits* limits = nullptr);
  // Elementary surfaces about an axis (origin, axis), with U the angle from xDir (radians,
  // made square to the axis) and V along the axis (the latitude for the sphere, the angle
  // of the tube for the torus).
  KelSurface* CreateCylinder(const KelMathPoint& origin, const KelMathVector& axis, const KelMathVector& xDir,
                             double radius, const KelSurLimits* limits = nullptr);
  // radius at the origin, semiAngle in radians in ]-pi/2, pi/2[ and not 0; V is the length
  // along the cone's generatrix.
  KelSurface* CreateCone(const KelMathPoint& origin, const KelMathVector& axis, const KelMathVector& xDir,
                         double radius, double semiAngle, const KelSurLimits* limits = nullptr);
  KelSurface* CreateSphere(const KelMathPoint& center, const KelMathVector& axis, const KelMathVector& xDir,
                           double radius, const KelSurLimits* limits = nullptr);
  KelSurface* CreateTorus(const KelMathPoint& center, const KelMathVector& axis, const KelMathVector& xDir,
                          double majorRadius, double minorRadius, const KelSurLimits* limits = nullptr);
  // The surface swept by the profile's current limits about the axis: U the angle, V the
  // profile's parameter.
  KelSurface* CreateRevolutionSurface(KelCurve* profile, const KelMathPoint& origin, const KelMathVector& axis,
                                      const KelSurLimits* limits = nullptr);
  // The surface swept by the profile's current limits along the direction: U the profile's
  // parameter, V the distance along the direction.
  KelSurface* CreateExtrusionSurface(KelCurve* profile, const KelMathVector& direction,
                                     const KelSurLimits* limits = nullptr);
  // poles: nbPolesU x nbPolesV, U outer (pole (i, j) at i * nbPolesV + j); weights empty for
  // a non-rational surface; knots with their multiplicities along each direction.
  KelNurbsSurface* CreateNurbsSurface(int degreeU, int degreeV, int nbPolesU, int nbPolesV,
                                      const std::vector<KelMathPoint>& poles, const std::vector<double>& weights,
                                      const std::vector<double>& knotsU, const std::vector<int>& multsU,
                                      const std::vector<double>& knotsV, const std::vector<int>& multsV,
                                      const KelSurLimits* limits = nullptr);

  // The segment from start to end, of parameter the distance from start.
  KelBasicCurve* CreateLine(const KelMathPoint& start, const KelMathPoint& end);
  // The arc from startAngle to endAngle (radians, counterclockwise about normal, from xDir).
  KelBasicCurve* CreateCircle(const KelMathPoint& center, const KelMathVector& normal, const KelMathVector& xDir,
                              double radius, double startAngle, double endAngle);
  KelBasicCurve* CreateEllipse(const KelMathPoint& center, const KelMathVector& normal, const KelMathVector& majorDir,
                               double majorRadius, double minorRadius, double startAngle, double endAngle);
  KelBasicCurve* CreateNurbsCurve(int degree, const std::vector<KelMathPoint>& poles, const std::vector<double>& weights,
                                  const std::vector<double>& knots, const std::vector<int>& mults);
  // The p-line from start to end on the surface.
  KelPLine* CreatePLine(KelSurface* surface, const KelSurParam& start, const KelSurParam& end);
  KelPNurbs* CreatePNurbs(KelSurface* surface, int degree, const std::vector<KelMathPoint2D>& poles,
                          const std::vector<double>& weights, const std::vector<double>& knots,
                          const std::vector<int>& mults);

  // Takes the new object into the factory: gives it its tag and container. The factory
  // takes over the maker's reference; the returned pointer is borrowed.
  template <class T>
  T* Adopt(T* object) { AdoptObject(object); return object; }
  // Takes the object out of the factory and drops the factory's reference. mode is the
  // host's removal mode: 0 the object alone, 1 the object with its removal dependents
  // (a body with the cells and domains that are its alone). Answers 1 when the object was
  // contained.
  int Remove(KelGeometry* object, int mode = 0);
  // Takes out every object adopted after the first count ones, the last first, as Remove with
  // mode 0 does: the way back from a construction that failed half-way.
  void RemoveAllAfter(int count);
  // The object of a persistent tag, or null.
  KelGeometry* FindObjectFromTag(unsigned int tag) const;
  int GetObjectCount() const { return _live; }
  // 0-based, in the order the factory took them; null out of range.
  KelGeometry* GetObject(int index) const;

  // The mark of the geometric debug facility asking the factory for C1 continuity
  // (KelGevC1Debug); the factory only keeps it.
  void SetC1ContinuityMark(bool marked) { _c1ContinuityMark = marked; }
  bool HasC1ContinuityMark() const { return _c1ContinuityMark; }

  // The factory's side of a stream's factory section (KelGeoFactoryStream.cpp).
  double GetLinkResolution() const override;
  const KelBaseUnknown* GetLinkPrerequisite(const KelBaseUnknown* object) override;
  void WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) override;
  KelBaseUnknown* ReadLinkDefinition(KelGevStream& stream) override;

 protected:
  ~KelGeoFactory() override;

 private:
  void AdoptObject(KelGeometry* object);
  // Closes the holes that removals left in the list, keeping the order.
  void Pack() const;
  KelTolerance _tolerance;
  std::unique_ptr<KelGeoFactoryProtected> _protected;
  // One reference each, in the order the factory took them; a removed object leaves a null
  // place until the list is packed, so that a removal costs the same in a large factory.
  mutable std::vector<KelGeometry*> _objects;
  int _live = 0;
  mutable int _holes = 0;
  unsigned int _nextTag = 1;
  bool _c1ContinuityMark = false;
};
