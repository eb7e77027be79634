// The factory's side of a stream's factory section: each geometry kind written field by
// field through the math stream, and rebuilt through the factory's own creators, which
// refuse a definition the geometry cannot take. A recorded stream is outside input: the
// kernel's own readers, which size their arrays from counts they do not check, are never
// given its bytes, and every count is checked against what the stream holds before use.
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelNurbsSurface.h"
#include "KelOcctHandles.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

// Supplies the wording for RefuseKind. The exact codes are tried first and the families after
// them, so a code without a name of its own still gets that of its family.
const char* KindName(unsigned int code) {
  switch (code) {
    case KelCartesianPointTypeCode: return "cartesian point";
    case KelPointOnCurveTypeCode: return "point on curve";
    case KelPointOnEdgeCurveTypeCode: return "point on edge curve";
    case KelMacroPointTypeCode: return "macro point";
    case KelEdgeCurveTypeCode: return "edge curve";
    case KelMergedCurveTypeCode: return "merged curve";
    case KelSimCurveTypeCode: return "similar curve";
    case KelIntersectionCurveTypeCode: return "intersection curve";
    case KelPCurveTypeCode: return "p-curve of no listed kind";
    case KelOtherCurveTypeCode: return "kernel curve of no listed kind";
    case KelExtrusionSurfaceTypeCode: return "surface of linear extrusion";
    case KelOtherSurfaceTypeCode: return "kernel surface of no listed kind";
    case KelGenericFilletTypeCode: return "generic fillet";
    case KelBodyTypeCode: return "body";
    case KelEdgeTypeCode: return "edge";
    case KelFaceTypeCode: return "face";
    default: break;
  }
  if (KelIsTypeCodeOf(code, KelPointTypeCode)) return "point";
  if (KelIsTypeCodeOf(code, KelEdgeCurveTypeCode)) return "edge curve";
  if (KelIsTypeCodeOf(code, KelBodyTypeCode)) return "cell";
  return "object of no geometry kind";
}

// The text of why is appended with no separator, so callers pass either an empty string or one
// that starts with a colon. It does not return, which lets it close a switch that must yield a
// value.
[[noreturn]] void RefuseKind(unsigned int code, const char* why) {
  char hex[16];
  // The format pads to seven hex digits. A 32-bit code needs at most eight, so with the prefix and
  // the terminator 11 of the 16 characters are used.
  std::snprintf(hex, sizeof hex, "0x%07x", code);
  KEL_GEOMETRIC_REQUEST_ERROR(std::string("no stream definition for a ") + KindName(code) + " (type " + hex + ")" + why);
}

// The kinds a stream carries, each rebuilt as the same kind.
bool IsStreamedKind(unsigned int code) {
  // GetLinkPrerequisite asks this before writing and ReadLinkDefinition before rebuilding. A kind
  // added here also needs its branch in WriteLinkDefinition and in ReadLinkDefinition, with the
  // same fields in the same order.
  switch (code) {
    case KelLineTypeCode:
    case KelCircleTypeCode:
    case KelEllipseTypeCode:
    case KelNurbsCurveTypeCode:
    case KelPLineTypeCode:
    case KelPNurbsTypeCode:
    case KelPlaneTypeCode:
    case KelCylinderTypeCode:
    case KelConeTypeCode:
    case KelSphereTypeCode:
    case KelTorusTypeCode:
    case KelRevolutionSurfaceTypeCode:
    case KelNurbsSurfaceTypeCode: return true;
    default: return false;
  }
}

// For values read from the stream that no definition can hold. It raises a stream error, where
// RefuseKind raises a geometric request error for an object that cannot be written.
[[noreturn]] void FailValue(const std::string& what, const char* label) {
  KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue, what + " reading \"" + label + "\""));
}

// Writing, field by field.
class Writer {
 public:
  // The stream is borrowed. The methods pair with those of Reader: a change to the fields or their
  // order in one has to be made in the other.
  explicit Writer(KelMathStreamImpl* m) : _m(m) {}
  void Long(const char* label, int v) { _m->WriteLong(label, v); }
  void Double(const char* label, double v) { _m->WriteDouble(label, v); }
  void Bool(const char* label, bool v) { _m->WriteBoolean(label, v ? 1 : 0); }
  void Point(const gp_Pnt& p) { Double("x", p.X()); Double("y", p.Y()); Double("z", p.Z()); }
  void Dir(const gp_Dir& d) { Double("dx", d.X()); Double("dy", d.Y()); Double("dz", d.Z()); }
  void Point2d(const gp_Pnt2d& p) { Double("u", p.X()); Double("v", p.Y()); }
  void Reals(const char* countLabel, const char* label, const TColStd_Array1OfReal& values) {
    Long(countLabel, values.Length());
    for (int i = values.Lower(); i <= values.Upper(); ++i) Double(label, values(i));
  }
  // Knots and multiplicities alternate, two fields per entry, which is the size Reader::Knots
  // gives to Count. A cubic with 4 poles on [0, 1] writes 2, then 0, 4, 1, 4. Both arrays are
  // walked by the bounds of knots, so they must share them.
  void Knots(const char* countLabel, const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults) {
    Long(countLabel, knots.Length());
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) {
      Double("Knot", knots(i));
      Long("Multiplicity", mults(i));
    }
  }

 private:
  KelMathStreamImpl* _m;
};

// Reading, field by field; every value is checked before it is used.
class Reader {
 public:
  explicit Reader(KelMathStreamImpl* m) : _m(m) {}
  // The plain integer, with no range check. Kinds and modes are tested by the caller, counts go
  // through Count, and degrees and multiplicities are handed on to the factory's creators.
  int Long(const char* label) {
    int v = 0;
    _m->ReadLong(label, v);
    return v;
  }
  // A count of entries of fieldsPerEntry fields each, checked against the bytes left.
  int Count(const char* label, int fieldsPerEntry) {
    int v = Long(label);
    // This has to come before the return: callers cast the count to size_t and allocate from it,
    // and a negative one would turn into a huge size.
    _m->CheckCount(label, v, fieldsPerEntry);
    return v;
  }
  double Double(const char* label) {
    double v = 0;
    _m->ReadDouble(label, v);
    // NaN and both infinities stop here, so the comparisons and creators that follow work on
    // finite numbers.
    if (!std::isfinite(v)) FailValue("a value that is not finite", label);
    return v;
  }
  bool Bool(const char* label) {
    unsigned char v = 0;
    _m->ReadBoolean(label, v);
    return v != 0;
  }
  KelMathPoint Point() {
    // x and y are read in a declaration, which runs left to right, and z alone is read inside the
    // call. C++ leaves the order of argument evaluation open, so three reads in one argument list
    // could swap the coordinates.
    double x = Double("x"), y = Double("y");
    return KelMathPoint(x, y, Double("z"));
  }
  KelMathVector Dir() {
    // The components come back as recorded, without being normalised. A zero vector passes here;
    // ReadCurveBody tests for it where it divides by the length.
    double x = Double("dx"), y = Double("dy");
    return KelMathVector(x, y, Double("dz"));
  }
  KelMathPoint2D Point2d() {
    double u = Double("u");
    return KelMathPoint2D(u, Double("v"));
  }
  std::vector<double> Reals(const char* countLabel, const char* label) {
    // A count of 0 gives an empty vector, which is how the weights of a polynomial curve arrive.
    std::vector<double> values(static_cast<size_t>(Count(countLabel, 1)));
    for (double& v : values) v = Double(label);
    return values;
  }
  void Knots(const char* countLabel, std::vector<double>& knots, std::vector<int>& mults) {
    // Two fields per entry, a knot and its multiplicity, so a count of 5 is checked as ten fields.
    const size_t n = static_cast<size_t>(Count(countLabel, 2));
    knots.resize(n);
    mults.resize(n);
    for (size_t i = 0; i < n; ++i) {
      knots[i] = Double("Knot");
      mults[i] = Long("Multiplicity");
    }
  }

 private:
  KelMathStreamImpl* _m;
};

// The frame of an elementary surface: ours are made direct, and an indirect one would come
// back with its V turned over.
const gp_Ax3& DirectFrame(const Handle(Geom_Surface)& s, unsigned int code) {
  // The surface must be an elementary one, since the cast is not tested. The reference points into
  // the surface, so it stays valid only while the caller holds s.
  const gp_Ax3& frame = Handle(Geom_ElementarySurface)::DownCast(s)->Position();
  if (!frame.Direct()) RefuseKind(code, ": its frame is indirect");
  return frame;
}

// The Y direction is left out because a direct frame gives it back as the axis crossed with X: (0,
// 0, 1) and (1, 0, 0) give (0, 1, 0). That is why callers pass the frame through DirectFrame
// first.
void WriteFrame(Writer& w, const gp_Ax3& frame) {
  w.Point(frame.Location());
  w.Dir(frame.Direction());
  w.Dir(frame.XDirection());
}

// A 3D curve of the kernel over [first, last], as a basic curve's definition: the kind,
// the limits, then its numbers.
void WriteCurveBody(Writer& w, const Handle(Geom_Curve)& c, unsigned int code) {
  // Writes the numbers alone: the callers have already put out the kind and the limits. It serves
  // both basic curves and the profile of a revolution. The code must agree with the real type of
  // c, as the casts below are not tested.
  switch (code) {
    case KelLineTypeCode: {
      const gp_Ax1& axis = Handle(Geom_Line)::DownCast(c)->Position();
      w.Point(axis.Location());
      w.Dir(axis.Direction());
      return;
    }
    case KelCircleTypeCode: {
      Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(c);
      w.Point(circle->Location());
      w.Dir(circle->Axis().Direction());
      // The X direction fixes where the parameter 0 lies on the circle. Without it the limits,
      // which are angles from that direction, would cut another arc.
      w.Dir(circle->XAxis().Direction());
      w.Double("Radius", circle->Radius());
      return;
    }
    case KelEllipseTypeCode: {
      Handle(Geom_Ellipse) ellipse = Handle(Geom_Ellipse)::DownCast(c);
      w.Point(ellipse->Location());
      w.Dir(ellipse->Axis().Direction());
      w.Dir(ellipse->XAxis().Direction());
      w.Double("Major radius", ellipse->MajorRadius());
      w.Double("Minor radius", ellipse->MinorRadius());
      return;
    }
    case KelNurbsCurveTypeCode: {
      Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
      // The definition has no field for periodicity and the creator called in ReadCurveBody takes
      // none, so a periodic curve could not come back as itself.
      if (b->IsPeriodic()) RefuseKind(code, ": it is periodic");
      w.Long("Degree", b->Degree());
      w.Long("Number of poles", b->NbPoles());
      for (int i = 1; i <= b->NbPoles(); ++i) w.Point(b->Pole(i));
      // The count is 0 for a polynomial curve and the number of poles for a rational one, so no
      // separate flag is needed.
      w.Long("Number of weights", b->IsRational() ? b->NbPoles() : 0);
      if (b->IsRational())
        for (int i = 1; i <= b->NbPoles(); ++i) w.Double("Weight", b->Weight(i));
      // The knots are distinct values with their multiplicities. A cubic with 5 poles and one
      // simple inner knot has multiplicities 4, 1, 4, whose sum 9 is poles + degree + 1.
      w.Knots("Number of knots", b->Knots(), b->Multiplicities());
      return;
    }
    default: RefuseKind(code, "");
  }
}

// Reads back what WriteCurveBody wrote, in the same order. The curve answered belongs to the
// factory. Limits are used here for circles and ellipses; a line or a NURBS curve gets its own
// from the caller afterwards, so callers set the limits in every case.
KelBasicCurve* ReadCurveBody(KelGeoFactory* factory, Reader& r, unsigned int code, const KelCrvLimits& limits) {
  switch (code) {
    case KelLineTypeCode: {
      KelMathPoint origin = r.Point();
      KelMathVector dir = r.Dir();
      const double norm = dir.Norm();
      // The length is a divisor below, so a zero direction is refused first.
      if (!(norm > 0)) KEL_GEOMETRIC_REQUEST_ERROR("null direction: line");
      // A unit step along the direction keeps the recorded parametrisation, the distance
      // from the origin; the limits are set afterwards.
      const double step = 1.0 + 1.0e3 * factory->GetResolution();
      // The two points lie step apart whatever the recorded length. With a resolution of 0.001 the
      // step is 2, and a direction (0, 0, 2) is scaled by 2 / 2. As the step exceeds a thousand
      // resolutions, the points stay distinct in a coarse factory too.
      return factory->CreateLine(origin, origin + dir * (step / norm));
    }
    case KelCircleTypeCode: {
      KelMathPoint center = r.Point();
      KelMathVector normal = r.Dir();
      KelMathVector xDir = r.Dir();
      double radius = r.Double("Radius");
      return factory->CreateCircle(center, normal, xDir, radius, limits.GetLow(), limits.GetHigh());
    }
    case KelEllipseTypeCode: {
      KelMathPoint center = r.Point();
      KelMathVector normal = r.Dir();
      KelMathVector xDir = r.Dir();
      double major = r.Double("Major radius");
      double minor = r.Double("Minor radius");
      return factory->CreateEllipse(center, normal, xDir, major, minor, limits.GetLow(), limits.GetHigh());
    }
    case KelNurbsCurveTypeCode: {
      int degree = r.Long("Degree");
      // Three fields per pole, x, y and z; the p-curve branch of ReadLinkDefinition counts two, u
      // and v.
      std::vector<KelMathPoint> poles(static_cast<size_t>(r.Count("Number of poles", 3)));
      for (KelMathPoint& p : poles) p = r.Point();
      std::vector<double> weights = r.Reals("Number of weights", "Weight");
      std::vector<double> knots;
      std::vector<int> mults;
      r.Knots("Number of knots", knots, mults);
      return factory->CreateNurbsCurve(degree, poles, weights, knots, mults);
    }
    default: FailValue("a curve kind that a definition cannot hold", "Geometry kind");
  }
}

void WriteCrvLimits(Writer& w, double low, double high) {
  w.Double("Low limit", low);
  w.Double("High limit", high);
}

KelCrvLimits ReadCrvLimits(Reader& r) {
  // Low is read in its own statement so that it is taken from the stream before high.
  double low = r.Double("Low limit");
  return KelCrvLimits(low, r.Double("High limit"));
}

// Limits and mode are given to a rebuilt object; limits it refuses are the factory's error.
template <class G, class L>
G* Finish(G* object, const L& limits, int mode) {
  // Used for curves and p-curves. Surfaces do not come through here: their creators take the
  // limits, and ReadLinkDefinition sets their mode at its end.
  object->SetLimits(limits);
  object->SetGeometryMode(mode);
  return object;
}

}  // namespace

double KelGeoFactory::GetLinkResolution() const { return GetResolution(); }

// Decides whether an object can be written to this factory's section, and answers what its
// definition refers to. That is the surface for a p-curve, which must exist before the p-curve can
// be rebuilt on it, and null for the other kinds.
const KelBaseUnknown* KelGeoFactory::GetLinkPrerequisite(const KelBaseUnknown* object) {
  KEL_NULLTRAP(object);
  auto geometry = dynamic_cast<const KelGeometry*>(object);
  if (!geometry) KEL_GEOMETRIC_REQUEST_ERROR("no stream definition for an object that is not geometry");
  if (!IsStreamedKind(geometry->GetTypeId())) RefuseKind(geometry->GetTypeId(), "");
  // Reading rebuilds the objects of a section in a single factory, so one that lives elsewhere
  // would change its container.
  if (geometry->GetContainer() != this)
    KEL_GEOMETRIC_REQUEST_ERROR(std::string("a linked ") + "object of another factory than the section's");
  if (auto pcurve = dynamic_cast<const KelPCurve*>(geometry)) return pcurve->GetSurface();
  return nullptr;
}

// Writes the kind, then the limits and mode, then the numbers, in one of three branches: p-curve,
// basic curve or surface. ReadLinkDefinition takes the fields in this same order. A refusal can
// come after the first fields have been written, so the caller must not take the stream as
// untouched on an error.
void KelGeoFactory::WriteLinkDefinition(KelGevStream& stream, const KelBaseUnknown* object) {
  auto geometry = dynamic_cast<const KelGeometry*>(object);
  KEL_NULLTRAP(geometry);
  const unsigned int code = geometry->GetTypeId();
  Writer w(stream.GetMathStreamImpl());
  // The code travels as a signed integer, and the reader casts it back to unsigned to get the same
  // value.
  w.Long("Geometry kind", static_cast<int>(code));
  try {
    if (auto pcurve = dynamic_cast<const KelPCurve*>(geometry)) {
      WriteCrvLimits(w, pcurve->GetLimits().GetLow(), pcurve->GetLimits().GetHigh());
      w.Long("Geometry mode", pcurve->GetGeometryMode());
      // The surface goes in as a reference, not as a copy of its numbers, so p-curves on one
      // surface find the same surface again when read.
      stream.WriteLinkReference("PCurve surface", pcurve->GetSurface());
      if (auto pline = dynamic_cast<const KelPLine*>(pcurve)) {
        // Two points of the parameter plane define the line. Its limits are a separate field,
        // already written, and are set again after the line is made.
        w.Point2d(KelToOcct2d<gp_Pnt2d>(pline->GetStartSurParam().GetPoint2D()));
        w.Point2d(KelToOcct2d<gp_Pnt2d>(pline->GetEndSurParam().GetPoint2D()));
        return;
      }
      Handle(Geom2d_BSplineCurve) b = Handle(Geom2d_BSplineCurve)::DownCast(KelOcctPCurve2d(pcurve));
      // What is not a p-line must be a 2D B-spline here; another kernel curve leaves the cast
      // null.
      if (b.IsNull()) RefuseKind(code, "");
      if (b->IsPeriodic()) RefuseKind(code, ": it is periodic");
      w.Long("Degree", b->Degree());
      w.Long("Number of poles", b->NbPoles());
      for (int i = 1; i <= b->NbPoles(); ++i) w.Point2d(b->Pole(i));
      w.Long("Number of weights", b->IsRational() ? b->NbPoles() : 0);
      if (b->IsRational())
        for (int i = 1; i <= b->NbPoles(); ++i) w.Double("Weight", b->Weight(i));
      w.Knots("Number of knots", b->Knots(), b->Multiplicities());
      return;
    }
    if (auto curve = dynamic_cast<const KelBasicCurve*>(geometry)) {
      // The limits go before the numbers because the creators of circles and ellipses need them at
      // the moment of the call.
      WriteCrvLimits(w, curve->GetLimits().GetLow(), curve->GetLimits().GetHigh());
      w.Long("Geometry mode", curve->GetGeometryMode());
      WriteCurveBody(w, KelOcctBasicCurve(curve), code);
      return;
    }
    auto surface = dynamic_cast<const KelSurface*>(geometry);
    if (!surface) RefuseKind(code, "");
    const KelSurLimits& limits = surface->GetLimits();
    w.Double("Low U", limits.GetLowU());
    w.Double("High U", limits.GetHighU());
    w.Double("Low V", limits.GetLowV());
    w.Double("High V", limits.GetHighV());
    w.Long("Geometry mode", surface->GetGeometryMode());
    Handle(Geom_Surface) s = KelOcctSurface(surface);
    if (s.IsNull()) RefuseKind(code, "");
    switch (code) {
      case KelPlaneTypeCode: {
        const gp_Ax3& frame = Handle(Geom_Plane)::DownCast(s)->Position();
        // A plane records both of its in-plane directions, so the sense of V is explicit and the
        // DirectFrame test is not needed.
        w.Point(frame.Location());
        w.Dir(frame.XDirection());
        w.Dir(frame.YDirection());
        return;
      }
      case KelCylinderTypeCode:
        WriteFrame(w, DirectFrame(s, code));
        w.Double("Radius", Handle(Geom_CylindricalSurface)::DownCast(s)->Radius());
        return;
      case KelConeTypeCode: {
        WriteFrame(w, DirectFrame(s, code));
        Handle(Geom_ConicalSurface) cone = Handle(Geom_ConicalSurface)::DownCast(s);
        // The reference radius is the one in the plane through the frame's origin, so it belongs
        // with that origin and with the semi-angle.
        w.Double("Radius", cone->RefRadius());
        w.Double("Semi-angle", cone->SemiAngle());
        return;
      }
      case KelSphereTypeCode:
        WriteFrame(w, DirectFrame(s, code));
        w.Double("Radius", Handle(Geom_SphericalSurface)::DownCast(s)->Radius());
        return;
      case KelTorusTypeCode: {
        WriteFrame(w, DirectFrame(s, code));
        Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(s);
        w.Double("Major radius", torus->MajorRadius());
        w.Double("Minor radius", torus->MinorRadius());
        return;
      }
      case KelRevolutionSurfaceTypeCode: {
        Handle(Geom_SurfaceOfRevolution) rev = Handle(Geom_SurfaceOfRevolution)::DownCast(s);
        const gp_Ax1 axis = rev->Axis();
        w.Point(axis.Location());
        w.Dir(axis.Direction());
        // The profile goes before the surface that sweeps it, as a curve definition of its
        // own: the kernel's trimmed basis, with its trimming as limits.
        Handle(Geom_Curve) profile = rev->BasisCurve();
        // The range must be taken before the trimming is peeled off. For a quarter arc it is 0 to
        // pi/2, whereas the circle beneath answers 0 to 2 pi and the sweep would come back whole.
        double first = profile->FirstParameter(), last = profile->LastParameter();
        // A trimmed curve keeps the parameter of its basis, so first and last still hold on the
        // curve reached.
        while (profile->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
          profile = Handle(Geom_TrimmedCurve)::DownCast(profile)->BasisCurve();
        unsigned int profileCode = 0;
        // The profile is a bare kernel curve with no type code, so the code is found from its
        // class. It also selects the casts in WriteCurveBody.
        if (profile->IsKind(STANDARD_TYPE(Geom_Line))) profileCode = KelLineTypeCode;
        else if (profile->IsKind(STANDARD_TYPE(Geom_Circle))) profileCode = KelCircleTypeCode;
        else if (profile->IsKind(STANDARD_TYPE(Geom_Ellipse))) profileCode = KelEllipseTypeCode;
        else if (profile->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) profileCode = KelNurbsCurveTypeCode;
        else RefuseKind(code, ": its profile is of no listed kind");
        w.Long("Profile kind", static_cast<int>(profileCode));
        WriteCrvLimits(w, first, last);
        WriteCurveBody(w, profile, profileCode);
        return;
      }
      case KelNurbsSurfaceTypeCode: {
        Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
        if (b->IsUPeriodic() || b->IsVPeriodic()) RefuseKind(code, ": it is periodic");
        // Rational in one direction is enough: a weight is then written for every pole.
        const bool rational = b->IsURational() || b->IsVRational();
        w.Long("Degree U", b->UDegree());
        w.Long("Degree V", b->VDegree());
        w.Long("Number of poles U", b->NbUPoles());
        w.Long("Number of poles V", b->NbVPoles());
        // V runs fastest. With 3 poles in U and 2 in V the order is 11, 12, 21, 22, 31, 32, and
        // the weights follow the same order. The reader keeps this as one flat array.
        for (int i = 1; i <= b->NbUPoles(); ++i)
          for (int j = 1; j <= b->NbVPoles(); ++j) w.Point(b->Pole(i, j));
        w.Bool("Rational", rational);
        if (rational)
          for (int i = 1; i <= b->NbUPoles(); ++i)
            for (int j = 1; j <= b->NbVPoles(); ++j) w.Double("Weight", b->Weight(i, j));
        w.Knots("Number of knots U", b->UKnots(), b->UMultiplicities());
        w.Knots("Number of knots V", b->VKnots(), b->VMultiplicities());
        return;
      }
      default: RefuseKind(code, "");
    }
  }
  KEL_OCCT_CATCH("writing a geometry definition")
}

// Checks the kind, then rebuilds the object in this factory through its creators, which keeps it;
// the pointer answered is borrowed. Each branch must consume the fields in the order
// WriteLinkDefinition wrote them, since one read too many or too few shifts those that follow.
KelBaseUnknown* KelGeoFactory::ReadLinkDefinition(KelGevStream& stream) {
  KelOcctSilence();
  Reader r(stream.GetMathStreamImpl());
  const unsigned int code = static_cast<unsigned int>(r.Long("Geometry kind"));
  if (!IsStreamedKind(code)) FailValue("a geometry kind that a definition cannot hold", "Geometry kind");
  auto readMode = [&r] {
    int mode = r.Long("Geometry mode");
    // Two modes exist for a definition. Any other number is refused before an object is made.
    if (mode != KelGeometry::ImplicitMode && mode != KelGeometry::ExplicitMode)
      FailValue("a geometry mode " + std::to_string(mode), "Geometry mode");
    return mode;
  };
  if (code == KelPLineTypeCode || code == KelPNurbsTypeCode) {
    KelCrvLimits limits = ReadCrvLimits(r);
    int mode = readMode();
    auto surface = dynamic_cast<KelSurface*>(stream.ReadLinkReference("PCurve surface"));
    // The cast answers null both for a null reference and for an object of another type, so this
    // one test covers the two.
    if (!surface) FailValue("a p-curve surface that is not a surface", "PCurve surface");
    if (code == KelPLineTypeCode) {
      KelMathPoint2D start = r.Point2d();
      KelMathPoint2D end = r.Point2d();
      return Finish(CreatePLine(surface, KelSurParam(start.x, start.y), KelSurParam(end.x, end.y)), limits, mode);
    }
    int degree = r.Long("Degree");
    std::vector<KelMathPoint2D> poles(static_cast<size_t>(r.Count("Number of poles", 2)));
    for (KelMathPoint2D& p : poles) p = r.Point2d();
    std::vector<double> weights = r.Reals("Number of weights", "Weight");
    std::vector<double> knots;
    std::vector<int> mults;
    r.Knots("Number of knots", knots, mults);
    return Finish(CreatePNurbs(surface, degree, poles, weights, knots, mults), limits, mode);
  }
  // The p-curves have returned above and IsStreamedKind has dropped unknown codes, so what is not
  // a surface is handled as a basic curve.
  if (!KelIsTypeCodeOf(code, KelSurfaceTypeCode)) {
    KelCrvLimits limits = ReadCrvLimits(r);
    int mode = readMode();
    return Finish(ReadCurveBody(this, r, code, limits), limits, mode);
  }
  // Initialisers in one declaration run left to right, so low is read before high.
  double lowU = r.Double("Low U"), highU = r.Double("High U");
  double lowV = r.Double("Low V"), highV = r.Double("High V");
  KelSurLimits limits(lowU, highU, lowV, highV);
  int mode = readMode();
  KelSurface* surface = nullptr;
  switch (code) {
    case KelPlaneTypeCode: {
      KelMathPoint origin = r.Point();
      KelMathVector u = r.Dir();
      KelMathVector v = r.Dir();
      surface = CreatePlane(origin, u, v, &limits);
      break;
    }
    case KelCylinderTypeCode:
    case KelConeTypeCode:
    case KelSphereTypeCode:
    case KelTorusTypeCode: {
      // These four kinds share the frame written by WriteFrame and differ in the numbers after it.
      KelMathPoint origin = r.Point();
      KelMathVector axis = r.Dir();
      KelMathVector xDir = r.Dir();
      if (code == KelCylinderTypeCode) {
        surface = CreateCylinder(origin, axis, xDir, r.Double("Radius"), &limits);
      } else if (code == KelConeTypeCode) {
        // The radius is read ahead of the call, because two reads in one argument list would have
        // no fixed order. The torus does the same with its major radius.
        double radius = r.Double("Radius");
        surface = CreateCone(origin, axis, xDir, radius, r.Double("Semi-angle"), &limits);
      } else if (code == KelSphereTypeCode) {
        surface = CreateSphere(origin, axis, xDir, r.Double("Radius"), &limits);
      } else {
        double major = r.Double("Major radius");
        surface = CreateTorus(origin, axis, xDir, major, r.Double("Minor radius"), &limits);
      }
      break;
    }
    case KelRevolutionSurfaceTypeCode: {
      KelMathPoint origin = r.Point();
      KelMathVector axis = r.Dir();
      const unsigned int profileCode = static_cast<unsigned int>(r.Long("Profile kind"));
      // The profile admits fewer kinds than a definition does: the four 3D curves that
      // ReadCurveBody can make.
      if (profileCode != KelLineTypeCode && profileCode != KelCircleTypeCode && profileCode != KelEllipseTypeCode &&
          profileCode != KelNurbsCurveTypeCode)
        FailValue("a profile kind that a definition cannot hold", "Profile kind");
      KelCrvLimits profileLimits = ReadCrvLimits(r);
      KelBasicCurve* profile = ReadCurveBody(this, r, profileCode, profileLimits);
      // The swept surface keeps the kernel's curve; the profile itself leaves the factory
      // whatever the sweep answers.
      KelError* error = GevTkCompatCtx([&] {
        // Set inside the guarded call, so that limits the profile refuses also lead to its removal
        // below.
        profile->SetLimits(profileLimits);
        surface = CreateRevolutionSurface(profile, origin, axis, &limits);
      });
      Remove(profile);
      // The error is held until the profile has been removed and then thrown on.
      if (error) throw error;
      break;
    }
    case KelNurbsSurfaceTypeCode: {
      int degreeU = r.Long("Degree U"), degreeV = r.Long("Degree V");
      int nbU = r.Count("Number of poles U", 3);
      int nbV = r.Count("Number of poles V", 3);
      // Each count was checked alone, but the array holds their product. It is formed as a long
      // long because 60000 by 60000 is 3600000000, beyond an int. With a zero count the product is
      // 0 and nothing is allocated.
      if (nbU > 0 && nbV > 0) stream.GetMathStreamImpl()->CheckCount("Number of poles V", static_cast<long long>(nbU) * nbV, 3);
      std::vector<KelMathPoint> poles(static_cast<size_t>(nbU) * static_cast<size_t>(nbV));
      for (KelMathPoint& p : poles) p = r.Point();
      std::vector<double> weights;
      if (r.Bool("Rational")) {
        // The weights take their size from the pole count already checked; when the flag is false
        // the vector stays empty.
        weights.resize(poles.size());
        for (double& w : weights) w = r.Double("Weight");
      }
      std::vector<double> knotsU, knotsV;
      std::vector<int> multsU, multsV;
      r.Knots("Number of knots U", knotsU, multsU);
      r.Knots("Number of knots V", knotsV, multsV);
      // The two pole counts tell the creator how to cut the flat array into rows of nbV poles.
      surface = CreateNurbsSurface(degreeU, degreeV, nbU, nbV, poles, weights, knotsU, multsU, knotsV, multsV, &limits);
      break;
    }
    default: FailValue("a surface kind that a definition cannot hold", "Geometry kind");
  }
  // The default case above does not return, so a creator has given the surface by now, with its
  // limits; the mode is what remains to set.
  surface->SetGeometryMode(mode);
  return surface;
}
