/*
 * Reads a STEP or BREP file into an Open CASCADE shape and describes that shape as M objects
 * linked under one body, with host geometry made by the factory. Translate creates the body, then
 * a Maker walks the shape down from compounds to vertices and links each object into its owner
 * once it is filled. A face's surface is made before its loops, because the parameter map found
 * with it must also be applied to the p-curves. Refused links clear _built and geometry without a
 * host form is noted and left out; neither stops the walk. The M objects belong to _objects and
 * are deleted by rank, before the engine.
 */
#include "KelShapeTranslator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include <BRepClass3d.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Trsf2d.hxx>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelMMMBody.h"
#include "KelMMMEdge.h"
#include "KelMMMEdgeCurve.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMLump.h"
#include "KelMMMPCurve.h"
#include "KelMMMShell.h"
#include "KelMMMSurface.h"
#include "KelMMMVertex.h"
#include "KelMMMVolume.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelMathPoint2D.h"
#include "KelMathVector.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSimCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// Deletion ranks: the geometry holders first, as a translator drops them once linked, then
// the owners before what they own, the order in which the module's engine deletes the M
// objects still alive.
enum Rank { GeometryRank, BodyRank, LumpRank, VolumeRank, ShellRank, FaceRank, LoopRank, EdgeRank, VertexRank };

KelMathPoint ToKel(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
KelMathVector ToKel(const gp_Dir& d) { return {d.X(), d.Y(), d.Z()}; }

// The map from the parameters of a surface of the shape to those of the host surface made
// for it: the host's elementary surfaces are all right-handed about their axis, so a surface
// on a left-handed frame is made on the reversed axis, its V running the other way; a profile
// whose host curve starts at its first parameter shifts V (or U).
struct UVMap {
  // Together the fields mean u' = u + shiftU and v' = v + shiftV, or -v + shiftV when mirrored.
  bool mirrorV = false;
  double shiftU = 0, shiftV = 0;

  bool IsIdentity() const { return !mirrorV && shiftU == 0 && shiftV == 0; }
  // The map as a transformation for p-curves. It must agree with Apply, which maps the limits, or
  // the curves would lie outside their surface's box. A mirror alone takes (2, 3) to (2, -3).
  gp_Trsf2d Transformation() const {
    gp_Trsf2d mirror;
    if (mirrorV) mirror.SetMirror(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)));
    gp_Trsf2d shift;
    shift.SetTranslation(gp_Vec2d(shiftU, shiftV));
    shift.Multiply(mirror);  // the mirror first
    return shift;
  }
  void Apply(double& u0, double& u1, double& v0, double& v1) const {
    // The bounds are swapped before they change sign, which keeps the lower one first: 1..4
    // becomes -4..-1.
    if (mirrorV) std::swap(v0, v1), v0 = -v0, v1 = -v1;
    u0 += shiftU, u1 += shiftU, v0 += shiftV, v1 += shiftV;
  }
};

// A host surface made for a surface of the shape, or the reason it could not be.
struct SurfaceMade {
  // Null means failure, and failure then holds the reason.
  KelSurface* surface = nullptr;
  UVMap map;
  // -1 where the host surface's normal is the other way round (a left-handed frame).
  int sense = 1;
  std::string failure;
};

std::string FailureText(const Standard_Failure& failure) {
  const char* text = failure.GetMessageString();
  return std::string(failure.DynamicType()->Name()) + (text && *text ? std::string(": ") + text : "");
}

// Consumes the error: its text is copied first, then it is flushed, so the caller must not use the
// pointer again.
std::string ErrorText(KelError* error) {
  std::string text = error && *error->GetMsgId() ? error->GetMsgId() : "host error";
  if (error) error->Flush();
  return text;
}

}  // namespace

// The translation of one shape: the maps of its shared edges and vertices to their M objects.
struct KelShapeTranslator::Maker {
  KelShapeTranslator& t;
  // These maps compare shapes by IsSame, which ignores orientation, so a forward and a reversed
  // use find the same entry. Their indices count from 1 and 0 means absent: index i belongs to
  // element i - 1 of the vector below, so a map and its vector must grow together.
  TopTools_IndexedMapOfShape vertexShapes, edgeShapes, faceShapes;
  std::vector<KelMMMVertex*> vertices;
  std::vector<KelMMMEdge*> edges;
  std::vector<KelMMMFace*> faces;
  TopTools_IndexedMapOfShape facesInShells;

  explicit Maker(KelShapeTranslator& translator) : t(translator) {}

  void Note(const std::string& text) {
    // Only the first 50 notes are kept; the counters of the account go on counting.
    if (t._account.notes.size() < 50) t._account.notes.push_back(text);
  }

  // The host curve of a 3D curve over [first, last]. With keepParameter the host curve's
  // parameter is the curve's less shift (a profile of a swept surface); without, any
  // parametrisation of the same points does (an edge curve).
  KelCurve* MakeCurve(Handle(Geom_Curve) curve, double first, double last, bool keepParameter, double& shift,
                      std::string& failure) {
    // Peeling off the trims below leaves first and last valid, since a trimmed curve uses its
    // basis curve's parameters.
    shift = 0;
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
    KelGeoFactory* f = t._factory;
    KelCurve* made = nullptr;
    KelError* error = nullptr;
    try {
      if (auto line = Handle(Geom_Line)::DownCast(curve)) {
        // The host line runs from its start point, while the kernel's line may start at any
        // parameter: over 2..5 the shift is 2 and the host's range is 0..3.
        shift = first;
        error = GevTkCompatCtx([&] { made = f->CreateLine(ToKel(line->Value(first)), ToKel(line->Value(last))); });
      } else if (auto circle = Handle(Geom_Circle)::DownCast(curve)) {
        // Circles and ellipses keep their frame and angles, so their parameter is unchanged and
        // shift stays 0.
        const gp_Ax2& a = circle->Position();
        error = GevTkCompatCtx([&] {
          made = f->CreateCircle(ToKel(a.Location()), ToKel(a.Direction()), ToKel(a.XDirection()), circle->Radius(),
                                 first, last);
        });
      } else if (auto ellipse = Handle(Geom_Ellipse)::DownCast(curve)) {
        const gp_Ax2& a = ellipse->Position();
        error = GevTkCompatCtx([&] {
          made = f->CreateEllipse(ToKel(a.Location()), ToKel(a.Direction()), ToKel(a.XDirection()),
                                  ellipse->MajorRadius(), ellipse->MinorRadius(), first, last);
        });
      } else {
        // A given spline is copied, because the steps below change it in place and the original
        // belongs to the shape.
        Handle(Geom_BSplineCurve) spline;
        if (auto given = Handle(Geom_BSplineCurve)::DownCast(curve))
          spline = Handle(Geom_BSplineCurve)::DownCast(given->Copy());
        else if (auto bezier = Handle(Geom_BezierCurve)::DownCast(curve))
          spline = GeomConvert::CurveToBSplineCurve(bezier);
        else if (!keepParameter)
          spline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
        // A profile of another kind ends here: its conversion could change the parameter, on which
        // the swept surface's own parameters depend. An edge curve of such a kind was converted
        // above.
        if (spline.IsNull()) {
          failure = std::string("no host form for a profile curve of kind ") + curve->DynamicType()->Name();
          return nullptr;
        }
        if (spline->IsPeriodic()) {
          // Over one period, clamped at its bounds as a file describes it.
          const double a = spline->FirstParameter(), b = spline->LastParameter();
          spline->SetNotPeriodic();
          spline->Segment(a, b);
        }
        // An edge curve is cut to its range. A profile is cut only where it reaches beyond the
        // range, and a range no longer than the parametric confusion is not cut, as Segment needs
        // two distinct bounds.
        if (!keepParameter || spline->FirstParameter() < first || spline->LastParameter() > last) {
          if (last - first > Precision::PConfusion()) spline->Segment(first, last);
        }
        std::vector<KelMathPoint> poles;
        std::vector<double> weights, knots;
        std::vector<int> mults;
        for (int i = 1; i <= spline->NbPoles(); ++i) {
          poles.push_back(ToKel(spline->Pole(i)));
          // Without weights the vector stays empty, for a curve that is not rational.
          if (spline->IsRational()) weights.push_back(spline->Weight(i));
        }
        // Knots go as distinct values with their multiplicities: a cubic Bezier gives 4 poles,
        // knots 0 and 1, and multiplicities 4 and 4, whose sum 8 is poles + degree + 1.
        for (int i = 1; i <= spline->NbKnots(); ++i) {
          knots.push_back(spline->Knot(i));
          mults.push_back(spline->Multiplicity(i));
        }
        error = GevTkCompatCtx([&] { made = f->CreateNurbsCurve(spline->Degree(), poles, weights, knots, mults); });
      }
    } catch (const Standard_Failure& kernel) {
      failure = "curve not converted: " + FailureText(kernel);
      return nullptr;
    }
    if (error) {
      failure = "curve refused by the factory: " + ErrorText(error);
      return nullptr;
    }
    return made;
  }

  // The host surface of a face's surface, with limits from the face's parameter box.
  SurfaceMade MakeSurface(Handle(Geom_Surface) surface, double u0, double u1, double v0, double v1, int depth = 0) {
    SurfaceMade result;
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
    KelGeoFactory* f = t._factory;
    // A period taken whole is given as exactly one period.
    auto wholePeriods = [&](double& low, double& high, bool periodic, double period) {
      // A box within 1e-7 of the period, or longer than it, becomes exactly one period: for a
      // period of 2 pi, both 0..6.2831853 and 0..7 give 0..2 pi. A half turn is left as it is.
      if (periodic && high - low > period - 1.0e-7) high = low + period;
    };
    // The period is asked for only on a periodic surface, since the kernel throws otherwise.
    wholePeriods(u0, u1, surface->IsUPeriodic(), surface->IsUPeriodic() ? surface->UPeriod() : 0);
    wholePeriods(v0, v1, surface->IsVPeriodic(), surface->IsVPeriodic() ? surface->VPeriod() : 0);
    KelError* error = nullptr;
    // The frame of an elementary surface: right-handed as given, or with the axis reversed.
    auto frame = [&](const gp_Ax3& a, KelMathPoint& origin, KelMathVector& axis, KelMathVector& xDir) {
      origin = ToKel(a.Location());
      axis = ToKel(a.Direction());
      xDir = ToKel(a.XDirection());
      // With X kept and the axis Z reversed, a right-handed frame has the same Y as the
      // left-handed one, so U does not change. The height v along Z is -v along -Z, hence the
      // mirror, and the normal turns round, hence the sense.
      if (!a.Direct()) {
        axis = ToKel(a.Direction().Reversed());
        result.map.mirrorV = true;
        result.sense = -1;
      }
    };
    try {
      KelMathPoint origin;
      KelMathVector axis, xDir;
      if (auto plane = Handle(Geom_Plane)::DownCast(surface)) {
        // A plane is given by its two directions in the plane instead of its axis, so a
        // left-handed frame keeps its U, V and normal and needs no map.
        const gp_Ax3& a = plane->Position();
        const KelSurLimits limits(u0, u1, v0, v1);
        error = GevTkCompatCtx([&] {
          result.surface = f->CreatePlane(ToKel(a.Location()), ToKel(a.XDirection()), ToKel(a.YDirection()), &limits);
        });
      } else if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
        frame(cylinder->Position(), origin, axis, xDir);
        // Must follow frame(), which decides the mirror. The limits are in the host's parameters:
        // a height of 0..10 on a left-handed frame becomes -10..0.
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        error = GevTkCompatCtx(
            [&] { result.surface = f->CreateCylinder(origin, axis, xDir, cylinder->Radius(), &limits); });
      } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(surface)) {
        frame(cone->Position(), origin, axis, xDir);
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        // The angle changes sign with V so that the radius at a point stays the same: radius 5 and
        // 30 degrees give 5 + 2 * 0.5 = 6 at v = 2, and mirrored 5 + (-2) * (-0.5) = 6.
        const double angle = result.map.mirrorV ? -cone->SemiAngle() : cone->SemiAngle();
        error = GevTkCompatCtx(
            [&] { result.surface = f->CreateCone(origin, axis, xDir, cone->RefRadius(), angle, &limits); });
      } else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(surface)) {
        frame(sphere->Position(), origin, axis, xDir);
        // The latitude is held between the poles, so that a box reaching slightly past one, such
        // as to 1.6, ends at pi / 2.
        v0 = std::max(v0, -KelPI / 2), v1 = std::min(v1, KelPI / 2);
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        error = GevTkCompatCtx([&] { result.surface = f->CreateSphere(origin, axis, xDir, sphere->Radius(), &limits); });
      } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
        // The mirror suits the torus too: cos v is the same for -v, and sin v along Z equals
        // sin(-v) along -Z. The sphere above follows the same rule.
        frame(torus->Position(), origin, axis, xDir);
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        error = GevTkCompatCtx([&] {
          result.surface =
              f->CreateTorus(origin, axis, xDir, torus->MajorRadius(), torus->MinorRadius(), &limits);
        });
      } else if (auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface)) {
        // V of a revolution is its profile's parameter, so the profile must keep it up to the
        // shift. A line used over 2..5 gives shiftV = -2 and host limits 0..3.
        double shift = 0;
        KelCurve* profile = MakeCurve(revolution->BasisCurve(), v0, v1, true, shift, result.failure);
        // MakeCurve has already written the reason into result.failure, and the surface is still
        // null.
        if (!profile) return result;
        result.map.shiftV = -shift;
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        const gp_Ax1& a = revolution->Axis();
        error = GevTkCompatCtx([&] {
          result.surface = f->CreateRevolutionSurface(profile, ToKel(a.Location()), ToKel(a.Direction()), &limits);
        });
      } else if (auto extrusion = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
        // Here the profile runs along U and V is the distance along the direction, so the shift
        // goes to U.
        double shift = 0;
        KelCurve* profile = MakeCurve(extrusion->BasisCurve(), u0, u1, true, shift, result.failure);
        if (!profile) return result;
        result.map.shiftU = -shift;
        result.map.Apply(u0, u1, v0, v1);
        const KelSurLimits limits(u0, u1, v0, v1);
        error = GevTkCompatCtx(
            [&] { result.surface = f->CreateExtrusionSurface(profile, ToKel(extrusion->Direction()), &limits); });
      } else if (auto offset = Handle(Geom_OffsetSurface)::DownCast(surface)) {
        // An offset of an elementary surface is one of the same parameters; any other is
        // approximated over the face's box, to within the resolution.
        Handle(Geom_Surface) same = offset->Surface();
        // The recursion starts from the unmapped box and its result is returned whole, so the map
        // and sense are those of the surface finally made. The depth ends a chain of offsets: from
        // the fourth level on, the surface is approximated.
        if (!same.IsNull() && depth < 4) return MakeSurface(same, u0, u1, v0, v1, depth + 1);
        GeomConvert_ApproxSurface approximation(new Geom_RectangularTrimmedSurface(offset, u0, u1, v0, v1),
                                                t._resolution, GeomAbs_C2, GeomAbs_C2, 9, 9, 30, 0);
        if (!approximation.HasResult()) {
          result.failure = "offset surface not approximated";
          return result;
        }
        // The approximation is a B-spline surface, so this second call ends in the branch below.
        return MakeSurface(approximation.Surface(), u0, u1, v0, v1, depth + 1);
      } else {
        // A spline surface goes to the host whole, without limits from the face's box and with the
        // identity map. As with curves, a given one is copied before it is changed.
        Handle(Geom_BSplineSurface) spline;
        if (auto given = Handle(Geom_BSplineSurface)::DownCast(surface))
          spline = Handle(Geom_BSplineSurface)::DownCast(given->Copy());
        else if (auto bezier = Handle(Geom_BezierSurface)::DownCast(surface))
          spline = GeomConvert::SurfaceToBSplineSurface(bezier);
        if (spline.IsNull()) {
          result.failure = std::string("no host form for a surface of kind ") + surface->DynamicType()->Name();
          return result;
        }
        // A periodic surface is given over one period as the file describes it, clamped at
        // its bounds: made non-periodic, its knots run past them.
        if (spline->IsUPeriodic() || spline->IsVPeriodic()) {
          double a = 0, b = 0, c = 0, d = 0;
          spline->Bounds(a, b, c, d);
          if (spline->IsUPeriodic()) spline->SetUNotPeriodic();
          if (spline->IsVPeriodic()) spline->SetVNotPeriodic();
          spline->Segment(a, b, c, d);
        }
        const int nu = spline->NbUPoles(), nv = spline->NbVPoles();
        std::vector<KelMathPoint> poles;
        std::vector<double> weights, knotsU, knotsV;
        std::vector<int> multsU, multsV;
        // One rational direction is enough to need a weight for each pole.
        const bool rational = spline->IsURational() || spline->IsVRational();
        // V runs fastest: with 3 by 2 poles the order is (1,1), (1,2), (2,1), (2,2), (3,1), (3,2),
        // and the weights follow the same order.
        for (int i = 1; i <= nu; ++i)
          for (int j = 1; j <= nv; ++j) {
            poles.push_back(ToKel(spline->Pole(i, j)));
            if (rational) weights.push_back(spline->Weight(i, j));
          }
        for (int i = 1; i <= spline->NbUKnots(); ++i) knotsU.push_back(spline->UKnot(i)), multsU.push_back(spline->UMultiplicity(i));
        for (int j = 1; j <= spline->NbVKnots(); ++j) knotsV.push_back(spline->VKnot(j)), multsV.push_back(spline->VMultiplicity(j));
        error = GevTkCompatCtx([&] {
          result.surface = f->CreateNurbsSurface(spline->UDegree(), spline->VDegree(), nu, nv, poles, weights, knotsU,
                                                 multsU, knotsV, multsV);
        });
      }
    } catch (const Standard_Failure& kernel) {
      result.failure = "surface not converted: " + FailureText(kernel);
      // Callers test the surface and not the text, so it must be null after a failure.
      result.surface = nullptr;
      return result;
    }
    if (error) {
      result.failure = "surface refused by the factory: " + ErrorText(error);
      result.surface = nullptr;
    }
    return result;
  }

  // The host p-curve of a use of an edge on a face, in the edge's sense.
  KelPCurve* MakePCurve(KelSurface* surface, const UVMap& map, Handle(Geom2d_Curve) curve, double first, double last,
                        std::string& failure) {
    KelGeoFactory* f = t._factory;
    KelPCurve* made = nullptr;
    KelError* error = nullptr;
    try {
      while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
      // Transformed makes a new curve, which leaves the shape's own p-curve as it was. The map is
      // only a mirror and a shift, so lengths and the range first..last still hold.
      if (!map.IsIdentity()) curve = Handle(Geom2d_Curve)::DownCast(curve->Transformed(map.Transformation()));
      if (auto line = Handle(Geom2d_Line)::DownCast(curve)) {
        // The two ends define the line in the edge's forward sense. On a cylinder with mirrored V,
        // a line from (0, 0) to (0, 10) is given as (0, 0) to (0, -10).
        const gp_Pnt2d a = line->Value(first), b = line->Value(last);
        error = GevTkCompatCtx([&] { made = f->CreatePLine(surface, {a.X(), a.Y()}, {b.X(), b.Y()}); });
      } else {
        Handle(Geom2d_BSplineCurve) spline;
        if (auto given = Handle(Geom2d_BSplineCurve)::DownCast(curve)) {
          spline = Handle(Geom2d_BSplineCurve)::DownCast(given->Copy());
          // The spline is cut only when it passes the edge's range by more than the parametric
          // confusion; differences below that are left alone.
          if (spline->FirstParameter() < first - Precision::PConfusion() ||
              spline->LastParameter() > last + Precision::PConfusion())
            spline->Segment(first, last);
        } else if (auto bezier = Handle(Geom2d_BezierCurve)::DownCast(curve)) {
          spline = Geom2dConvert::CurveToBSplineCurve(bezier);
          // A Bezier curve is defined over 0..1, of which the edge may use only a part.
          spline->Segment(first, last);
        } else {
          // Other kinds, such as a circle in the parameter plane, are trimmed before conversion
          // and need no cut after it.
          spline = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(curve, first, last));
        }
        if (spline->IsPeriodic()) {
          const double a = spline->FirstParameter(), b = spline->LastParameter();
          spline->SetNotPeriodic();
          spline->Segment(a, b);
        }
        std::vector<KelMathPoint2D> poles;
        std::vector<double> weights, knots;
        std::vector<int> mults;
        for (int i = 1; i <= spline->NbPoles(); ++i) {
          const gp_Pnt2d p = spline->Pole(i);
          poles.emplace_back(p.X(), p.Y());
          if (spline->IsRational()) weights.push_back(spline->Weight(i));
        }
        for (int i = 1; i <= spline->NbKnots(); ++i) {
          knots.push_back(spline->Knot(i));
          mults.push_back(spline->Multiplicity(i));
        }
        error = GevTkCompatCtx([&] { made = f->CreatePNurbs(surface, spline->Degree(), poles, weights, knots, mults); });
      }
    } catch (const Standard_Failure& kernel) {
      failure = "p-curve not converted: " + FailureText(kernel);
      return nullptr;
    }
    if (error) {
      failure = "p-curve refused by the factory: " + ErrorText(error);
      return nullptr;
    }
    return made;
  }

  KelMMMVertex* Vertex(const TopoDS_Vertex& vertex) {
    const int index = vertexShapes.FindIndex(vertex);
    if (index > 0) return vertices[static_cast<std::size_t>(index - 1)];
    vertexShapes.Add(vertex);
    KelMMMVertex* made = t.Make<KelMMMVertex>(VertexRank, t._key++);
    // The call stands before "&& t._built", here and at the other links, so that it still runs
    // after an earlier link was refused. In the reverse order one refusal would skip the links
    // that follow.
    t._built = made->SetPoint(ToKel(BRep_Tool::Pnt(vertex))) && t._built;
    const double tolerance = BRep_Tool::Tolerance(vertex);
    // Only a tolerance above the resolution is passed on; a tighter vertex is left with the M
    // vertex's own setting.
    if (tolerance > t._resolution) t._built = made->SetTolerance(tolerance) && t._built;
    vertices.push_back(made);
    ++t._account.vertices;
    return made;
  }

  // A new M edge of the edge: its vertices and its 3D curve, if it has one.
  KelMMMEdge* NewEdge(const TopoDS_Edge& edge) {
    // The M edge is built in the edge's forward sense, whatever use is met first. The sense of
    // each use is given to its loop, so two neighbouring faces can share one M edge with 1 and -1.
    const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    TopoDS_Vertex first, last;
    TopExp::Vertices(forward, first, last);
    KelMMMEdge* made = t.Make<KelMMMEdge>(EdgeRank, t._key++);
    ++t._account.edges;
    // Such an edge stays without vertices and curve, but it is still returned, because the loop
    // needs an entry for it.
    if (first.IsNull() || last.IsNull()) {
      Note("an edge without its two vertices");
      return made;
    }
    // On a closed edge, such as a full circle, both ends find the same M vertex.
    t._built = made->SetVertices(Vertex(first), Vertex(last)) && t._built;
    // A degenerated edge, such as the one at a cone's apex, has no 3D curve; its p-curve on the
    // face is added by Loop.
    if (BRep_Tool::Degenerated(forward)) return made;
    double f = 0, l = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(forward, f, l);
    if (curve.IsNull()) return made;
    double shift = 0;
    std::string failure;
    // An edge curve may take any parametrisation, so the shift is not used afterwards.
    KelCurve* host = MakeCurve(curve, f, l, false, shift, failure);
    if (!host) {
      Note("edge curve left out: " + failure);
      return made;
    }
    KelSimCurve* simCurve = nullptr;
    if (KelError* error = GevTkCompatCtx([&] { simCurve = t._factory->GetProtectedInterface()->CreateSimCurve(host); })) {
      Note("edge curve left out: " + ErrorText(error));
      return made;
    }
    KelMMMEdgeCurve* edgeCurve = t.Make<KelMMMEdgeCurve>(GeometryRank, t._key++);
    edgeCurve->AddEdgeCurve(simCurve);
    // The sense is 1 because the host curve was made from f to l, the edge's forward sense.
    t._built = made->AddEdgeCurve(edgeCurve, 1) && t._built;
    return made;
  }

  KelMMMEdge* SharedEdge(const TopoDS_Edge& edge) {
    const int index = edgeShapes.FindIndex(edge);
    if (index > 0) return edges[static_cast<std::size_t>(index - 1)];
    // The edge is entered in the map and its M edge in the vector within the same call, and
    // NewEdge adds no other edge between them, so the indices stay in step.
    edgeShapes.Add(edge);
    edges.push_back(NewEdge(edge));
    return edges.back();
  }

  // The wire's edges in the order in which they connect on the face; the stored order where
  // they do not connect.
  std::vector<TopoDS_Edge> EdgesInOrder(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    std::vector<TopoDS_Edge> stored, connected;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
      // Internal and external edges bound nothing in the loop, so they are counted and left out of
      // both lists.
      if (edge.Orientation() == TopAbs_FORWARD || edge.Orientation() == TopAbs_REVERSED)
        stored.push_back(edge);
      else
        ++t._account.internalEdges;
    }
    try {
      for (BRepTools_WireExplorer explorer(wire, face); explorer.More(); explorer.Next()) {
        const TopoDS_Edge& edge = explorer.Current();
        if (edge.Orientation() == TopAbs_FORWARD || edge.Orientation() == TopAbs_REVERSED) connected.push_back(edge);
      }
    } catch (const Standard_Failure&) {
      // Emptying the list makes the sizes differ, so that a partial order from a failed walk is
      // not used.
      connected.clear();
    }
    // The explorer stops where the edges no longer connect, so a shorter list means a broken
    // order: 2 edges connected out of 4 gives the stored 4. A seam is met twice in both lists and
    // does not upset the comparison.
    if (connected.size() == stored.size()) return connected;
    Note("a wire whose edges do not connect, given in its stored order");
    return stored;
  }

  KelMMMFace* Face(const TopoDS_Face& face) {
    const int index = faceShapes.FindIndex(face);
    // A face that was left out is remembered as null, so meeting it again neither counts nor notes
    // it twice.
    if (index > 0) return faces[static_cast<std::size_t>(index - 1)];
    faceShapes.Add(face);
    faces.push_back(NewFace(face));
    return faces.back();
  }

  KelMMMFace* NewFace(const TopoDS_Face& face) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    SurfaceMade surface;
    try {
      BRepTools::UVBounds(face, u0, u1, v0, v1);
      Handle(Geom_Surface) geometry = BRep_Tool::Surface(face);
      if (geometry.IsNull())
        surface.failure = "a face without surface";
      else
        surface = MakeSurface(geometry, u0, u1, v0, v1);
    } catch (const Standard_Failure& kernel) {
      surface.failure = "surface not read: " + FailureText(kernel);
    }
    // This return comes before any M object of the face is made, so a face without a host surface
    // leaves nothing half linked in the engine.
    if (!surface.surface) {
      ++t._account.facesLeftOut;
      Note("face left out: " + surface.failure);
      return nullptr;
    }
    KelMMMFace* made = t.Make<KelMMMFace>(FaceRank, t._key++);
    KelMMMSurface* msurface = t.Make<KelMMMSurface>(GeometryRank, t._key++);
    msurface->SetSurface(surface.surface);
    // Two reversals cancel: a reversed face on a left-handed cylinder gets -1 * -1 = 1.
    const int orientation = (face.Orientation() == TopAbs_REVERSED ? -1 : 1) * surface.sense;
    t._built = made->SetSurface(msurface, orientation) && t._built;
    t._faces.push_back(made);
    ++t._account.faces;

    // The outer wire goes first, and the loop below skips it when the face's wires are gone
    // through, so the holes follow it and no wire is given twice.
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    std::vector<TopoDS_Wire> wires;
    if (!outer.IsNull()) wires.push_back(outer);
    for (TopoDS_Iterator it(face); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_WIRE && !it.Value().IsSame(outer)) wires.push_back(TopoDS::Wire(it.Value()));
    if (wires.empty()) Note("a face without wire");
    for (const TopoDS_Wire& wire : wires) Loop(made, face, surface, wire);
    return made;
  }

  void Loop(KelMMMFace* face, const TopoDS_Face& shape, const SurfaceMade& surface, const TopoDS_Wire& wire) {
    KelMMMLoop* loop = t.Make<KelMMMLoop>(LoopRank, face, t._key++);
    ++t._account.loops;
    // The seams met in this loop, with the rank of their first use, in the couple form.
    std::vector<std::pair<TopoDS_Edge, int>> seamsMet;
    std::vector<std::pair<int, int>> couples;
    int rank = 0;
    for (const TopoDS_Edge& edge : EdgesInOrder(wire, shape)) {
      // The rank counts from 1 and each pass adds exactly one edge to the loop, so it is the
      // edge's place there.
      ++rank;
      // An edge is closed on a face when it has two p-curves on it, as the seam of a full cylinder
      // has.
      const bool seam = BRep_Tool::IsClosed(edge, shape);
      KelMMMEdge* medge = nullptr;
      if (seam && t._options.seamCouples) {
        auto met = std::find_if(seamsMet.begin(), seamsMet.end(), [&](const auto& s) { return s.first.IsSame(edge); });
        if (met == seamsMet.end()) {
          seamsMet.emplace_back(edge, rank);
          medge = SharedEdge(edge);
        } else {
          // For a cylinder's wire of circle, seam, circle, seam, the second use at rank 4 finds
          // the first at rank 2 and records the couple (2, 4).
          couples.emplace_back(met->second, rank);
          // NewEdge is called directly so that the second use gets an M edge of its own, outside
          // the shared map. Its vertices still come from the shared map, so both edges meet at the
          // same M vertices.
          medge = NewEdge(edge);
          ++t._account.seams;
        }
      } else {
        medge = SharedEdge(edge);
        // In this form both uses share one M edge, and counting only the reversed one counts the
        // seam once.
        if (seam && edge.Orientation() == TopAbs_REVERSED) ++t._account.seams;
      }
      double first = 0, last = 0;
      std::string failure;
      KelPCurve* piece = nullptr;
      try {
        // The edge is passed with the orientation of this use, since on a seam that selects which
        // of the two p-curves is returned. The range is the edge's own.
        Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, shape, first, last);
        if (curve.IsNull())
          failure = "an edge without p-curve on its face";
        else
          piece = MakePCurve(surface.surface, surface.map, curve, first, last, failure);
      } catch (const Standard_Failure& kernel) {
        failure = "p-curve not read: " + FailureText(kernel);
      }
      if (piece) {
        KelMMMPCurve* pcurve = t.Make<KelMMMPCurve>(GeometryRank, t._key++);
        pcurve->AddPCurve(piece);
        // A seam used twice collects both of its p-curves on one M edge; in the couple form each M
        // edge gets one.
        t._built = medge->AddPCurve(pcurve, 1) && t._built;
      } else {
        // The edge is still added to the loop below, since leaving it out would open the loop and
        // shift the ranks of the edges after it.
        Note(failure);
      }
      t._built = loop->AddEdge(medge, edge.Orientation() == TopAbs_REVERSED ? -1 : 1) && t._built;
    }
    // Couples name edges by rank, so they are declared once the loop holds all its edges.
    for (const auto& [r1, r2] : couples) t._built = loop->AddDupEdCouple(r1, r2) && t._built;
    t._built = face->AddLoop(loop) && t._built;
  }

  KelMMMShell* Shell(const TopoDS_Shape& shell) {
    KelMMMShell* made = t.Make<KelMMMShell>(ShellRank, t._key++);
    ++t._account.shells;
    for (TopExp_Explorer it(shell, TopAbs_FACE); it.More(); it.Next()) {
      facesInShells.Add(it.Current());
      // A face that was left out is skipped and the shell goes on without it. The sense is 1
      // because the face's orientation was already given with its surface.
      if (KelMMMFace* face = Face(TopoDS::Face(it.Current()))) t._built = made->AddFace(face, 1) && t._built;
    }
    return made;
  }

  // Valid only after Translate has made the body, which it does before the walk.
  KelMMMBody* Body() { return static_cast<KelMMMBody*>(t._body); }

  void Solid(const TopoDS_Solid& solid) {
    KelMMMLump* lump = t.Make<KelMMMLump>(LumpRank, t._key++);
    KelMMMVolume* volume = t.Make<KelMMMVolume>(VolumeRank, t._key++);
    ++t._account.solids;
    TopoDS_Shell outer;
    try {
      outer = BRepClass3d::OuterShell(solid);
    } catch (const Standard_Failure&) {
      outer.Nullify();
    }
    std::vector<TopoDS_Shape> shells;
    // The outer shell goes first and the cavities after it. When it cannot be found, the shells
    // are taken in their stored order.
    if (!outer.IsNull()) shells.push_back(outer);
    for (TopoDS_Iterator it(solid); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_SHELL && !it.Value().IsSame(outer)) shells.push_back(it.Value());
    for (const TopoDS_Shape& shell : shells) t._built = volume->AddShell(Shell(shell)) && t._built;
    t._built = lump->AddVolume(volume) && t._built;
    t._built = Body()->AddLump(lump) && t._built;
  }

  void FreeShell(const TopoDS_Shape& shell) {
    bool closed = false;
    try {
      closed = BRep_Tool::IsClosed(shell);
    } catch (const Standard_Failure&) {
      closed = false;
    }
    KelMMMShell* made = Shell(shell);
    // An open shell hangs directly under the body. A closed one bounds a volume, so it gets a lump
    // and a volume as a solid would, but it does not count in the account's solids.
    if (!closed) {
      t._built = Body()->AddShell(made) && t._built;
      return;
    }
    KelMMMLump* lump = t.Make<KelMMMLump>(LumpRank, t._key++);
    KelMMMVolume* volume = t.Make<KelMMMVolume>(VolumeRank, t._key++);
    t._built = volume->AddShell(made) && t._built;
    t._built = lump->AddVolume(volume) && t._built;
    t._built = Body()->AddLump(lump) && t._built;
  }

  // Walks a compound's parts one after another; loose faces gather in looseFaces.
  void Part(const TopoDS_Shape& shape, std::vector<TopoDS_Face>& looseFaces) {
    switch (shape.ShapeType()) {
      case TopAbs_COMPOUND:
      case TopAbs_COMPSOLID:
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) Part(it.Value(), looseFaces);
        break;
      case TopAbs_SOLID:
        Solid(TopoDS::Solid(shape));
        break;
      case TopAbs_SHELL:
        FreeShell(shape);
        break;
      case TopAbs_FACE:
        // Loose faces are only gathered here; Translate puts them together in one shell after the
        // walk, so that neighbours among them are not split into a shell each.
        looseFaces.push_back(TopoDS::Face(shape));
        break;
      default:
        // Wires, edges and vertices outside any face are counted over the whole shape.
        break;
    }
  }
};

KelShapeTranslator::KelShapeTranslator(KelGeoFactory* factory, double resolution, double confusion,
                                       KelTopData* topData, Options options)
    : _factory(factory),
      _resolution(resolution),
      _confusion(confusion),
      _options(options),
      _engine(std::make_unique<KelMMMEngine>(factory, resolution, confusion, -1.0, topData)) {}

KelShapeTranslator::~KelShapeTranslator() {
  // Sorting by rank puts holders of geometry first and vertices last; the stable sort keeps
  // objects of equal rank in the order they were made.
  std::stable_sort(_objects.begin(), _objects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each object is deleted by hand in this order, which the destruction of a vector does not
  // promise. The engine goes last because each object was made with a pointer to it.
  for (auto& object : _objects) object.second.reset();
  _engine.reset();
}

template <class T, class... Args>
T* KelShapeTranslator::Make(int rank, Args&&... args) {
  auto object = std::make_unique<T>(_engine.get(), std::forward<Args>(args)...);
  // The pointer returned is borrowed and stays good until the translator is destroyed: when the
  // vector grows it moves the owners, not the objects.
  T* made = object.get();
  _objects.emplace_back(rank, std::move(object));
  return made;
}

bool KelShapeTranslator::ReadShapeFile(const std::string& path, TopoDS_Shape& shape, std::string& message) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    message = "cannot open " + path;
    return false;
  }
  char head[64] = {};
  // At most 63 bytes are read, and a shorter file is no failure: gcount gives the length really
  // read, so the string holds no padding.
  file.read(head, sizeof head - 1);
  const std::string start(head, static_cast<std::size_t>(file.gcount()));
  file.close();
  // The kernel's readers report on its messenger, which prints on the standard output: the
  // caller's report is the translator's account.
  static const bool quiet = [] {
    // This runs once, on the first call, and silences the default messenger for the whole process,
    // not just for this read.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)quiet;
  try {
    // The STEP heading may stand anywhere in the bytes read, for instance after blanks, while a
    // BREP heading must open the file.
    if (start.find("ISO-10303-21") != std::string::npos) {
      STEPControl_Reader reader;
      if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        message = "not a readable STEP file: " + path;
        return false;
      }
      reader.TransferRoots();
      // OneShape joins several roots into one compound, and is null when nothing was transferred,
      // which the check at the end reports.
      shape = reader.OneShape();
    } else {
      // A BREP text file opens with its drawable's name or with the topology's heading; the
      // reader prints its complaints on the standard output, so nothing else is handed to it.
      if (start.rfind("DBRep_DrawableShape", 0) != 0 && start.rfind("CASCADE Topology", 0) != 0) {
        message = "neither a STEP nor a BREP file: " + path;
        return false;
      }
      BRep_Builder builder;
      if (!BRepTools::Read(shape, path.c_str(), builder)) {
        message = "neither a STEP nor a readable BREP file: " + path;
        return false;
      }
    }
  } catch (const Standard_Failure& kernel) {
    message = "reading " + path + " failed: " + FailureText(kernel);
    return false;
  }
  if (shape.IsNull()) {
    message = "no shape in " + path;
    return false;
  }
  return true;
}

bool KelShapeTranslator::Translate(const TopoDS_Shape& shape, std::string& message) {
  if (_translated) {
    message = "the translator has described its shape already";
    return false;
  }
  // Set before the shape is checked, so even a null shape uses up the translator. The keys, faces
  // and account are never reset, so a second shape would be mixed with the first.
  _translated = true;
  if (shape.IsNull()) {
    message = "no shape to translate";
    return false;
  }
  Maker maker(*this);
  // The body must exist before the walk, as solids and free shells are linked to it when they are
  // met.
  _body = Make<KelMMMBody>(BodyRank, _key++);
  std::vector<TopoDS_Face> looseFaces;
  maker.Part(shape, looseFaces);
  if (!looseFaces.empty()) {
    // This shell goes directly under the body whether or not its faces close.
    KelMMMShell* shell = Make<KelMMMShell>(ShellRank, _key++);
    ++_account.shells;
    for (const TopoDS_Face& face : looseFaces)
      if (KelMMMFace* made = maker.Face(face)) _built = shell->AddFace(made, 1) && _built;
    _built = maker.Body()->AddShell(shell) && _built;
  }
  // Vertices no edge holds, and edges no face holds, in the shape as a whole.
  TopTools_IndexedMapOfShape edgesInFaces, verticesInEdges;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) TopExp::MapShapes(it.Current(), TopAbs_EDGE, edgesInFaces);
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) TopExp::MapShapes(it.Current(), TopAbs_VERTEX, verticesInEdges);
  TopTools_IndexedMapOfShape allEdges, allVertices;
  TopExp::MapShapes(shape, TopAbs_EDGE, allEdges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, allVertices);
  // The difference of the two maps gives the free ones. A box with one separate edge has 13 edges,
  // 12 of them in faces, so 1 is free; its two vertices belong to an edge and are not counted
  // below.
  for (int i = 1; i <= allEdges.Extent(); ++i)
    if (!edgesInFaces.Contains(allEdges(i))) ++_account.freeEdges;
  for (int i = 1; i <= allVertices.Extent(); ++i)
    if (!verticesInEdges.Contains(allVertices(i))) ++_account.freeVertices;
  if (_account.freeEdges) maker.Note(std::to_string(_account.freeEdges) + " edges outside any face, not transferred");
  if (_account.freeVertices)
    maker.Note(std::to_string(_account.freeVertices) + " vertices outside any edge, not transferred");
  // One described face is enough for success. Refused links do not change the result, so a caller
  // who cares must also ask IsBuilt().
  if (_faces.empty()) {
    message = _account.facesLeftOut ? "no face of the shape could be described" : "the shape has no face to transfer";
    return false;
  }
  return true;
}
