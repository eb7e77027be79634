#include "KelTopExport.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Status.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Extrema_LocateExtPC.hxx>
#include <Extrema_POnCurv.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Precision.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopAbs.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_TShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KelBody.h"
#include "KelCacheSwitch.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelPoint.h"
#include "KelSurface.h"
#include "KelShell.h"
#include "KelSurParam.h"
#include "GevTkCompatCtx.h"
#include "KelTopError.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"

namespace {

// The tolerances of the face's edges and vertices, in the order they are met.
std::vector<double> TolerancesIn(const TopoDS_Shape& face) {
  std::vector<double> tolerances;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
    tolerances.push_back(BRep_Tool::Tolerance(TopoDS::Edge(it.Current())));
  for (TopExp_Explorer it(face, TopAbs_VERTEX); it.More(); it.Next())
    tolerances.push_back(BRep_Tool::Tolerance(TopoDS::Vertex(it.Current())));
  return tolerances;
}

// The kernel's verdict on one face with its wires, edges and vertices, and what it was made
// on.
struct FaceVerdict {
  TopoDS_Shape face;
  std::vector<double> tolerances;
  bool valid = false;
  // The verdict, made now.
  static FaceVerdict Of(const TopoDS_Shape& face) {
    return {face, TolerancesIn(face), BRepCheck_Analyzer(face).IsValid()};
  }
  bool StillHolds(const TopoDS_Shape& checked) const {
    return face.IsEqual(checked) && TolerancesIn(face) == tolerances;
  }
};

// The verdicts of faces, by face.
using FaceVerdicts = std::unordered_map<const TopoDS_TShape*, FaceVerdict>;

}  // namespace

struct KelTopExport::Shape {
  TopoDS_Shape shape;
  std::unordered_map<const KelCell*, TopoDS_Shape> cells;
  // The edges whose p-curves lie farther from their 3D curves than any tolerance they may take.
  std::vector<std::string> faults;
  // OCCT's check of the shape, made at the first question about its validity and asked again
  // by the later ones (the verdict, the faults' texts, the faulty cells): the shape is never
  // changed once built, so only the end of the export drops it. Not kept while the caches
  // are off (KelCacheSwitch): each question then checks the shape anew.
  std::unique_ptr<BRepCheck_Analyzer> analyzer;
  // The verdicts of the shells' faces, each made as the face was built (KelTopExport's
  // checkFaces), by face. The check of one face reads its own shapes and the tolerances of
  // its edges and vertices; a later face adds its p-curves to the edges they share, which the
  // later face's own check reads. A verdict stands while the face is the one checked, in the
  // same orientation, and its edges and vertices keep the tolerances they had then: the
  // building of a later face, or the raise that waits for the whole shape, may raise them.
  FaceVerdicts faceVerdicts;

  // The check of the shape, kept or made for one question (held by the caller then).
  const BRepCheck_Analyzer& Analyzer(std::unique_ptr<BRepCheck_Analyzer>& own) {
    if (analyzer) return *analyzer;
    std::unique_ptr<BRepCheck_Analyzer>& made = KelCacheSwitch::IsOn() ? analyzer : own;
    made = std::make_unique<BRepCheck_Analyzer>(shape);
    return *made;
  }
};

namespace {


// What an Open CASCADE failure says: its message, or the kind of failure where it has none.
std::string FailureText(const Standard_Failure& failure) {
  const char* message = failure.GetMessageString();
  if (message && *message) return message;
  return failure.DynamicType()->Name();
}

[[noreturn]] void Refuse(const KelGeometry* object, const std::string& why) {
  KEL_TOP_THROW(KelTopError::InvalidBodyId, "cannot export " + KelTopNamed(object) + " : " + why);
}

TopAbs_Orientation Orientation(int orientation) { return orientation > 0 ? TopAbs_FORWARD : TopAbs_REVERSED; }

// Builds the shapes of one export; cells shared by several owners become one shape each.
class Builder {
 public:
  // Where the shells' faces are checked as they are made (none: they are not).
  explicit Builder(FaceVerdicts* faceVerdicts = nullptr) : _faceVerdicts(faceVerdicts) {}
  TopoDS_Shape Body(const KelBody* body);
  TopoDS_Solid Volume(const KelVolume* volume);
  TopoDS_Shell Shell(const KelShell* shell);
  TopoDS_Face Face(const KelFace* face);
  TopoDS_Wire Wire(const KelWire* wire);
  TopoDS_Shape LoneVertices(const KelWire* wire);
  // The shapes made of the vertices, edges and faces.
  void CollectCells(std::unordered_map<const KelCell*, TopoDS_Shape>& cells) const;
  const std::vector<std::string>& GetFaults() const { return _faults; }

 private:
  TopoDS_Vertex Vertex(const KelVertex* vertex);
  struct EdgeShape {
    TopoDS_Edge edge;
    Handle(Geom_Curve) curve;  // the edge's 3D curve, in the edge's direction
    double first, last;
    // The edge curve's parameter at a parameter of the 3D curve.
    std::function<double(double)> toEdgeCurve;
    bool degenerated = false;  // no 3D curve: first and last are the edge curve's own
    // The 3D curve's points at n equal intervals of [first, last], by n: every p-curve of the
    // edge is measured against them (its tolerance's deviations), each point evaluated once
    // for all of them. The curve and the range never change once the edge is made; the
    // points are dropped once every p-curve of the edge is measured (or with the builder).
    mutable std::map<int, std::vector<gp_Pnt>> points;
    mutable int measured = 0;  // the edge's p-curves measured
    // The largest deviation from the 3D curve of the edge's p-curves, at 4 x 23 equal
    // intervals of its range (see CoverDeviations); negative while none is measured.
    mutable double denseDeviation = -1;
    const std::vector<gp_Pnt>& PointsAt(int n) const;
  };
  const EdgeShape& DegeneratedEdge(const KelEdge* edge, const KelCrvParam& ts, const KelCrvParam& te);
  Handle(Geom2d_Curve) Reparametrized(const KelEdge* edge, const EdgeShape& e, const KelPCurve* pcurve,
                                      const Handle(Geom_Surface)& surface, Handle(Geom2d_Curve) ranged);
  const EdgeShape& Edge(const KelEdge* edge);
  TopoDS_Edge PolePassage(const KelLoop* loop, int position, const TopoDS_Face& shape);
  void AddPCurves(const KelEdge* edge, const KelFace* face, const TopoDS_Face& shape);
  void CoverDeviation(const KelEdge* edge, const EdgeShape& e, const KelFace* face, const Handle(Geom2d_Curve)& pcurve,
                      const Handle(Geom_Surface)& surface);
  void CheckAsMade(const TopoDS_Shape& face);

 public:
  void CoverDeviations();

 private:

  BRep_Builder _builder;
  FaceVerdicts* _faceVerdicts;
  std::vector<std::string> _faults;
  // Hashed: a body of 10,000 faces has some 40,000 cells, whose search trees would cost a
  // dozen scattered reads per search. Elements stay in place as others are added.
  std::unordered_map<const KelVertex*, TopoDS_Vertex> _vertices;
  std::unordered_map<const KelEdge*, EdgeShape> _edges;
  std::unordered_map<const KelFace*, TopoDS_Face> _faces;
  std::unordered_set<const Geom_Surface*> _surfaces;
};

// An edge's tolerance: the gap between the members of its edge curve, never below the
// factory's resolution.
double EdgeTolerance(const KelEdge* edge) {
  return std::max(KelCell::ResolutionOf(edge), edge->GetCurve() ? edge->GetCurve()->GetMaxGap() : 0.0);
}

const std::vector<gp_Pnt>& Builder::EdgeShape::PointsAt(int n) const {
  std::vector<gp_Pnt>& at = points[n];
  if (at.empty()) {
    const GeomAdaptor_Curve view(curve);
    at.reserve(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) at.push_back(view.Value(k == n ? last : first + (last - first) * k / n));
  }
  return at;
}

// The measure of CoverDeviations: 4 x 23 equal intervals of the edge's range.
constexpr int DenseIntervals = 4 * 23;

// The largest distance from the 3D curve's points at n equal intervals of the edge's range
// to the images of the p-curve's points at the same parameters (the p-curve runs over the
// edge's range).
double DeviationAt(const std::vector<gp_Pnt>& points, double first, double last, const Handle(Geom2d_Curve)& pcurve,
                   const Handle(Geom_Surface)& surface) {
  const int n = static_cast<int>(points.size()) - 1;
  // The kernel's views keep the polynomial of the B-spline span last met, as its check does.
  const Geom2dAdaptor_Curve onPlane(pcurve);
  const GeomAdaptor_Surface onSurface(surface);
  double deviation = 0;
  for (int k = 0; k <= n; ++k) {
    const gp_Pnt2d uv = onPlane.Value(k == n ? last : first + (last - first) * k / n);
    deviation = std::max(deviation, points[static_cast<size_t>(k)].Distance(onSurface.Value(uv.X(), uv.Y())));
  }
  return deviation;
}

TopoDS_Vertex Builder::Vertex(const KelVertex* vertex) {
  auto it = _vertices.find(vertex);
  if (it != _vertices.end()) return it->second;
  KelMathPoint p;
  if (!vertex->GetCoord(p)) Refuse(vertex, "no point");
  // OCCT wants a vertex no tighter than the edges it bounds.
  double tolerance = vertex->GetTolerance();
  for (int i = 1; i <= vertex->GetNbEdges(); ++i) tolerance = std::max(tolerance, EdgeTolerance(vertex->GetEdge(i)));
  TopoDS_Vertex shape;
  _builder.MakeVertex(shape, gp_Pnt(p.x, p.y, p.z), tolerance);
  return _vertices[vertex] = shape;
}

const Builder::EdgeShape& Builder::DegeneratedEdge(const KelEdge* edge, const KelCrvParam& ts, const KelCrvParam& te) {
  EdgeShape& shape = _edges[edge];
  shape.first = std::min(ts.GetParam(), te.GetParam());
  shape.last = std::max(ts.GetParam(), te.GetParam());
  shape.toEdgeCurve = [](double k) { return k; };
  shape.degenerated = true;
  _builder.MakeEdge(shape.edge);
  _builder.Degenerated(shape.edge, true);
  TopoDS_Vertex v = Vertex(edge->GetVertex(KelEdge::StartSide));
  _builder.Add(shape.edge, v.Oriented(TopAbs_FORWARD));
  _builder.Add(shape.edge, v.Oriented(TopAbs_REVERSED));
  _builder.UpdateEdge(shape.edge, EdgeTolerance(edge));
  return shape;
}

const Builder::EdgeShape& Builder::Edge(const KelEdge* edge) {
  auto it = _edges.find(edge);
  if (it != _edges.end()) return it->second;
  const KelEdgeCurve* curve = edge->GetCurve();
  if (!curve) Refuse(edge, "no curve");
  const KelVertex* start = edge->GetVertex(KelEdge::StartSide);
  const KelVertex* end = edge->GetVertex(KelEdge::EndSide);
  if (!start || !end) Refuse(edge, "a vertex is missing");
  KelCrvParam ts, te;
  edge->GetSpan(ts, te);
  // A pole of a sphere is OCCT's degenerated edge: no 3D curve, its p-curve alone.
  if (edge->IsDegenerated()) return DegeneratedEdge(edge, ts, te);
  double f = 0, l = 0;
  Handle(Geom_Curve) c3d = KelOcctEdgeCurve3d(curve, f, l);
  if (c3d.IsNull()) Refuse(edge, "its edge curve has no 3D curve");
  // The kernel parameter of an edge-curve parameter, by the affine map of the edge curve's
  // limits onto the kernel range.
  const double low = curve->GetStartParam().GetParam(), high = curve->GetEndParam().GetParam();
  auto kernel = [&](double t) { return high - low == 0 ? f : f + (t - low) / (high - low) * (l - f); };
  double a = kernel(ts.GetParam()), b = kernel(te.GetParam());
  const bool reversed = a > b;
  if (reversed) {
    c3d = c3d->Reversed();
    a = c3d->ReversedParameter(a);
    b = c3d->ReversedParameter(b);
  }
  const double tolerance = EdgeTolerance(edge);
  EdgeShape& shape = _edges[edge];
  shape.curve = c3d;
  shape.toEdgeCurve = [c3d, reversed, low, high, f, l](double k) {
    const double unreversed = reversed ? c3d->ReversedParameter(k) : k;
    return l - f == 0 ? low : low + (unreversed - f) / (l - f) * (high - low);
  };
  _builder.MakeEdge(shape.edge, c3d, tolerance);
  TopoDS_Vertex vs = Vertex(start), ve = Vertex(end);
  _builder.Add(shape.edge, vs.Oriented(TopAbs_FORWARD));
  _builder.Add(shape.edge, ve.Oriented(TopAbs_REVERSED));
  _builder.Range(shape.edge, a, b);
  shape.first = a;
  shape.last = b;
  return shape;
}

// Our loop passes a pole from one edge to the next through the vertex alone; OCCT wants the
// wire closed in the parameter plane too, by a degenerated edge along the side shrunk to the
// pole: its p-curve the straight run between the two p-curves' ends, the pole vertex at both
// ends, no 3D curve. Made anew by each export: our topology keeps its vertex-only passage.
TopoDS_Edge Builder::PolePassage(const KelLoop* loop, int position, const TopoDS_Face& shape) {
  KelSurParam end, start;
  double covered = 0;
  loop->MeasurePassage(position, end, start, covered);
  int orientation = 0;
  const KelVertex* pole = loop->GetEdge(position, &orientation)->GetOrientedEnd(orientation);
  if (!pole) Refuse(loop, "a pole passage without vertex");
  const gp_Pnt2d from(end.GetParamU(), end.GetParamV()), to(start.GetParamU(), start.GetParamV());
  const double length = from.Distance(to);
  TopoDS_Edge edge;
  _builder.MakeEdge(edge);
  _builder.Degenerated(edge, true);
  TopoDS_Vertex v = Vertex(pole);
  _builder.Add(edge, v.Oriented(TopAbs_FORWARD));
  _builder.Add(edge, v.Oriented(TopAbs_REVERSED));
  Handle(Geom2d_Line) line = new Geom2d_Line(from, gp_Dir2d(to.X() - from.X(), to.Y() - from.Y()));
  _builder.UpdateEdge(edge, line, shape, BRep_Tool::Tolerance(v));
  _builder.Range(edge, shape, 0, length);
  return edge;
}

void Builder::AddPCurves(const KelEdge* edge, const KelFace* face, const TopoDS_Face& shape) {
  const EdgeShape& e = Edge(edge);
  const double tolerance = BRep_Tool::Tolerance(e.edge);
  // The p-curves of the edge on the face, indexed by the sense of their use in the FORWARD
  // face: the use's orientation in the loop times the face's orientation on its surface.
  Handle(Geom2d_Curve) bySense[2];
  int count = 0;
  for (int i = 1; i <= edge->GetNbPCurves(); ++i) {
    KelFace* on = nullptr;
    int orientation = 0;
    const KelPCurve* pcurve = edge->GetPCurve(i, &on, &orientation);
    if (on != face) continue;
    Handle(Geom2d_Curve) c2d = KelOcctPCurve2d(pcurve);
    double p0 = pcurve->GetStartParam().GetParam(), p1 = pcurve->GetEndParam().GetParam();
    const int sense = edge->GetPCurveSense(pcurve);
    if (!sense) Refuse(edge, "cannot tell the direction of its p-curve on " + KelTopNamed(face));
    if (sense < 0) {
      c2d = c2d->Reversed();
      const double r0 = c2d->ReversedParameter(p1), r1 = c2d->ReversedParameter(p0);
      p0 = r0;
      p1 = r1;
    }
    Handle(Geom2d_Curve) ranged;
    GeomLib::SameRange(Precision::PConfusion(), c2d, p0, p1, e.first, e.last, ranged);
    ranged = Reparametrized(edge, e, pcurve, BRep_Tool::Surface(shape), ranged);
    bySense[orientation * face->GetSurfaceOrientation() > 0 ? 0 : 1] = ranged;
    ++count;
  }
  if (!count) Refuse(edge, "no p-curve on " + KelTopNamed(face));
  for (const Handle(Geom2d_Curve)& pcurve : bySense)
    if (!pcurve.IsNull() && !e.degenerated) CoverDeviation(edge, e, face, pcurve, BRep_Tool::Surface(shape));
  e.measured += count;
  if (e.measured >= edge->GetNbPCurves()) e.points.clear();
  if (count == 1) {
    _builder.UpdateEdge(e.edge, bySense[0].IsNull() ? bySense[1] : bySense[0], shape, tolerance);
  } else {
    if (bySense[0].IsNull() || bySense[1].IsNull()) Refuse(edge, "two p-curves for one use on " + KelTopNamed(face));
    _builder.UpdateEdge(e.edge, bySense[0], bySense[1], shape, tolerance);
  }
  // Without a 3D curve to take it from, the p-curve's range is set on its own.
  if (e.degenerated) _builder.Range(e.edge, shape, e.first, e.last);
}

namespace {

// The number of spans of a B-spline (or of the B-spline a trimmed curve is cut from) that the
// range [first, last] meets; 1 for any other curve.
template <class BSpline, class Trimmed, class Curve>
int SpansIn(opencascade::handle<Curve> curve, double first, double last) {
  while (auto trimmed = opencascade::handle<Trimmed>::DownCast(curve)) curve = trimmed->BasisCurve();
  auto spline = opencascade::handle<BSpline>::DownCast(curve);
  if (spline.IsNull()) return 1;
  int spans = 1;
  for (int i = 1; i <= spline->NbKnots(); ++i)
    if (spline->Knot(i) > first && spline->Knot(i) < last) ++spans;
  return spans;
}

}  // namespace

// The edge's tolerance covers how far the p-curve's image lies from its 3D curve, measured as
// OCCT's check measures it, at the same parameter of both, but more densely: the check's 22
// equal intervals of the edge's range, each cut again into as many as the B-spline spans the
// p-curve or the 3D curve has in the range (at most 64), so that every point the check samples
// is one of these. The tolerance takes the largest deviation with a margin of 2 % (within the
// bound below), and its vertices follow. It never takes more than the edge may carry: the ten resolutions within
// which curves are one, or the gap its edge curve measured when that is more; an edge whose
// p-curve lies farther is left at that bound and named among the export's faults.
void Builder::CoverDeviation(const KelEdge* edge, const EdgeShape& e, const KelFace* face,
                             const Handle(Geom2d_Curve)& pcurve, const Handle(Geom_Surface)& surface) {
  const int spans =
      std::max(SpansIn<Geom2d_BSplineCurve, Geom2d_TrimmedCurve>(pcurve, e.first, e.last),
               SpansIn<Geom_BSplineCurve, Geom_TrimmedCurve>(e.curve, e.first, e.last));
  const int intervals = 22 * std::min(spans, 64);
  const double deviation = DeviationAt(e.PointsAt(intervals), e.first, e.last, pcurve, surface);
  // The denser measure of every p-curve of the edge, which CoverDeviations takes once the
  // whole shape is made.
  if (e.last - e.first > 0)
    e.denseDeviation = std::max(e.denseDeviation, DeviationAt(e.PointsAt(DenseIntervals), e.first, e.last, pcurve, surface));
  const double needed = 1.02 * deviation;
  const double tolerance = BRep_Tool::Tolerance(e.edge);
  if (needed <= tolerance) return;
  const double limit = std::max(10 * KelCell::ResolutionOf(edge), EdgeTolerance(edge));
  if (deviation > limit) {
    std::ostringstream fault;
    fault << KelTopNamed(edge) << " : its p-curve on " << KelTopNamed(face) << " lies " << deviation
          << " off its 3D curve, above the largest tolerance it may take, " << limit << "\n";
    _faults.push_back(fault.str());
  }
  const double raised = std::min(needed, std::max(limit, tolerance));
  _builder.UpdateEdge(e.edge, raised);
  TopoDS_Vertex first, last;
  TopExp::Vertices(e.edge, first, last);
  for (const TopoDS_Vertex& v : {first, last})
    if (!v.IsNull() && BRep_Tool::Tolerance(v) < raised) _builder.UpdateVertex(v, raised);
}

// A p-curve brought to the edge's range by an affine map runs beside the 3D curve at equal
// parameters only when its parameter is proportional to the edge curve's. When it is not, the
// p-curve is drawn again at samples of the edge's range through the point it gives the 3D
// curve's point there, and interpolated: for a member, the edge curve's own correspondence
// (ConvertToMember), the host's correspondence written in OCCT's terms; for any other p-curve
// (a piece of a member cut by a split, which keeps the member's parameter but not its span),
// the point of the p-curve nearest the 3D curve's, found from the affine guess. Either way the
// p-curve keeps its geometry and its ends; only its parameter follows the 3D curve's. The
// interpolant follows the geometry only where it is sampled densely enough: eight samples a
// span of the p-curve or of the 3D curve, whichever has more (a p-curve of 88 spans drawn again
// through 33 points left its own course by 1.7e-3 and its edge refused), 33 at least.
Handle(Geom2d_Curve) Builder::Reparametrized(const KelEdge* edge, const EdgeShape& e, const KelPCurve* pcurve,
                                             const Handle(Geom_Surface)& surface, Handle(Geom2d_Curve) ranged) {
  if (e.degenerated || e.last - e.first <= 0) return ranged;
  const double tolerance = BRep_Tool::Tolerance(e.edge);
  const int spans = std::max(SpansIn<Geom2d_BSplineCurve, Geom2d_TrimmedCurve>(ranged, e.first, e.last),
                             SpansIn<Geom_BSplineCurve, Geom_TrimmedCurve>(e.curve, e.first, e.last));
  const int samples = std::max(33, 8 * std::min(spans, 256) + 1);
  if (DeviationAt(e.PointsAt(samples - 1), e.first, e.last, ranged, surface) <= tolerance / 2) return ranged;
  const KelEdgeCurve* curve = edge->GetCurve();
  const int member = curve->Locate(pcurve);
  Handle(Adaptor3d_CurveOnSurface) onSurface =
      new Adaptor3d_CurveOnSurface(new Geom2dAdaptor_Curve(ranged, e.first, e.last), new GeomAdaptor_Surface(surface));
  auto at = [&](int k) {
    if (k == 0) return ranged->Value(e.first);
    if (k == samples - 1) return ranged->Value(e.last);
    const double t = e.first + (e.last - e.first) * k / (samples - 1);
    if (member) {
      const KelSurParam uv = pcurve->EvalSurParam(curve->ConvertToMember(KelCrvParam(e.toEdgeCurve(t)), member));
      return gp_Pnt2d(uv.GetParamU(), uv.GetParamV());
    }
    Extrema_LocateExtPC nearest(e.curve->Value(t), *onSurface, t, Precision::PConfusion());
    return ranged->Value(nearest.IsDone() ? nearest.Point().Parameter() : t);
  };
  // Near a pole the nearest points of neighbouring samples may be one point of the parameter
  // plane, which no interpolant passes through at two parameters: such a sample is left out,
  // the ends kept.
  std::vector<gp_Pnt2d> kept;
  std::vector<double> keptParams;
  for (int k = 0; k < samples; ++k) {
    const gp_Pnt2d uv = at(k);
    const double t = e.first + (e.last - e.first) * k / (samples - 1);
    if (!kept.empty() && kept.back().Distance(uv) <= 10 * Precision::PConfusion()) {
      if (k < samples - 1) continue;
      kept.pop_back();
      keptParams.pop_back();
      if (kept.empty()) return ranged;
    }
    kept.push_back(uv);
    keptParams.push_back(t);
  }
  if (kept.size() < 2) return ranged;
  const int n = static_cast<int>(kept.size());
  Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, n);
  for (int k = 0; k < n; ++k) {
    points->SetValue(k + 1, kept[static_cast<size_t>(k)]);
    params->SetValue(k + 1, keptParams[static_cast<size_t>(k)]);
  }
  Geom2dAPI_Interpolate interpolate(points, params, false, Precision::PConfusion());
  interpolate.Perform();
  return interpolate.IsDone() ? Handle(Geom2d_Curve)(interpolate.Curve()) : ranged;
}

TopoDS_Face Builder::Face(const KelFace* face) {
  auto it = _faces.find(face);
  if (it != _faces.end()) return it->second;
  if (!face->GetSurface()) Refuse(face, "no surface");
  Handle(Geom_Surface) surface = KelOcctSurface(face->GetSurface());
  // OCCT files an edge's p-curves by surface: faces that share one surface get a copy each,
  // so that the p-curve of an edge on one face never replaces its p-curve on another.
  if (!_surfaces.insert(surface.get()).second) surface = Handle(Geom_Surface)::DownCast(surface->Copy());
  TopoDS_Face shape;
  _builder.MakeFace(shape, surface, KelCell::ResolutionOf(face));
  for (int l = 1; l <= face->GetNbLoops(); ++l) {
    const KelLoop* loop = face->GetLoop(l);
    TopoDS_Wire wire;
    _builder.MakeWire(wire);
    for (int i = 1; i <= loop->GetNbEdges(); ++i) {
      int orientation = 0;
      const KelEdge* edge = loop->GetEdge(i, &orientation);
      _builder.Add(wire, Edge(edge).edge.Oriented(Orientation(orientation)));
      if (loop->IsPolePassage(i)) _builder.Add(wire, PolePassage(loop, i, shape));
    }
    for (int i = 1; i <= loop->GetNbEdges(); ++i) {
      const KelEdge* edge = loop->GetEdge(i);
      if (loop->FindCell(edge) == i) AddPCurves(edge, face, shape);
    }
    wire.Closed(BRep_Tool::IsClosed(wire));
    _builder.Add(shape, face->GetSurfaceOrientation() > 0 ? wire : TopoDS::Wire(wire.Reversed()));
  }
  return _faces[face] = shape;
}

// OCCT's check compares each p-curve's image with the 3D curve at equal parameters of the
// edge's range. The tolerance an edge is made with is its edge curve's gap, sampled through
// the host's own correspondence of the members; the p-curve the export draws may lie a little
// farther at equal parameters (a denser sample finds a larger maximum, a reparametrised
// p-curve follows the correspondence only at its samples). Each edge is measured as the check
// measures it, more densely, and its tolerance (and its vertices') raised to cover what it
// finds with a margin, never above twice the tolerance it was made with: a deviation beyond
// is a fault of the geometry, which the check must still see. Each p-curve is measured in the
// pass of CoverDeviation, as it is made, against points of the 3D curve evaluated once for
// all the edge's p-curves; only the raise waits for the whole shape.
void Builder::CoverDeviations() {
  constexpr double margin = 1.02, largestRaise = 2.0;
  for (const auto& [edge, e] : _edges) {
    (void)edge;
    if (e.degenerated || e.denseDeviation < 0) continue;
    const double tolerance = BRep_Tool::Tolerance(e.edge);
    const double needed = margin * e.denseDeviation;
    if (needed <= tolerance || needed > largestRaise * tolerance) continue;
    _builder.UpdateEdge(e.edge, needed);
    TopoDS_Vertex first, last;
    TopExp::Vertices(e.edge, first, last);
    for (const TopoDS_Vertex& v : {first, last})
      if (!v.IsNull() && BRep_Tool::Tolerance(v) < needed) _builder.UpdateVertex(v, needed);
  }
}

// Checked while its shapes are at hand: made after the whole shape, the checks of thousands
// of faces find the shapes, and the memory the checks take, long gone from the caches.
void Builder::CheckAsMade(const TopoDS_Shape& face) {
  try {
    (*_faceVerdicts)[face.TShape().get()] = FaceVerdict::Of(face);
  } catch (const Standard_Failure&) {
    _faceVerdicts->erase(face.TShape().get());  // checked after the whole shape, as the others are
  }
}

TopoDS_Shell Builder::Shell(const KelShell* shell) {
  TopoDS_Shell shape;
  _builder.MakeShell(shape);
  for (int i = 1; i <= shell->GetNbFaces(); ++i) {
    int orientation = 0;
    const KelFace* face = shell->GetFace(i, &orientation);
    const TopoDS_Shape made = Face(face).Oriented(Orientation(orientation * face->GetSurfaceOrientation()));
    if (_faceVerdicts) CheckAsMade(made);
    _builder.Add(shape, made);
  }
  shape.Closed(BRep_Tool::IsClosed(shape));
  return shape;
}

TopoDS_Solid Builder::Volume(const KelVolume* volume) {
  TopoDS_Solid shape;
  _builder.MakeSolid(shape);
  for (int i = 1; i <= volume->GetNbShells(); ++i) _builder.Add(shape, Shell(volume->GetShell(i)));
  return shape;
}

TopoDS_Shape Builder::LoneVertices(const KelWire* wire) {
  TopoDS_Compound compound;
  _builder.MakeCompound(compound);
  for (int i = 1; i <= wire->GetNbVertices(); ++i) _builder.Add(compound, Vertex(wire->GetVertex(i)));
  return compound;
}

TopoDS_Wire Builder::Wire(const KelWire* wire) {
  TopoDS_Wire shape;
  _builder.MakeWire(shape);
  for (int i = 1; i <= wire->GetNbEdges(); ++i) {
    int orientation = 0;
    const KelEdge* edge = wire->GetEdge(i, &orientation);
    _builder.Add(shape, Edge(edge).edge.Oriented(Orientation(orientation)));
  }
  shape.Closed(BRep_Tool::IsClosed(shape));
  return shape;
}

TopoDS_Shape Builder::Body(const KelBody* body) {
  TopoDS_Compound compound;
  _builder.MakeCompound(compound);
  int count = 0;
  TopoDS_Shape single;
  auto add = [&](const TopoDS_Shape& s) {
    _builder.Add(compound, s);
    single = s;
    ++count;
  };
  for (int i = 1; i <= body->GetNbDomains(); ++i) {
    const KelDomain* domain = body->GetDomain(i);
    if (domain->IsATypeOf(KelLump::TypeCode)) {
      const auto* lump = static_cast<const KelLump*>(domain);
      for (int v = 1; v <= lump->GetNbCells(); ++v) add(Volume(lump->GetVolume(v)));
    } else if (domain->IsATypeOf(KelShell::TypeCode)) {
      add(Shell(static_cast<const KelShell*>(domain)));
    } else if (domain->IsATypeOf(KelWire::TypeCode)) {
      const auto* wire = static_cast<const KelWire*>(domain);
      if (wire->GetNbEdges()) add(Wire(wire));
      if (wire->GetNbVertices()) add(LoneVertices(wire));
    }
  }
  return count == 1 ? single : TopoDS_Shape(compound);
}

void Builder::CollectCells(std::unordered_map<const KelCell*, TopoDS_Shape>& cells) const {
  cells.reserve(_vertices.size() + _edges.size() + _faces.size());
  for (const auto& [vertex, shape] : _vertices) cells[vertex] = shape;
  for (const auto& [edge, shape] : _edges) cells[edge] = shape.edge;
  for (const auto& [face, shape] : _faces) cells[face] = shape;
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

}  // namespace

namespace {

TopoDS_Shape ExportObject(Builder& builder, const KelGeometry* object) {
  if (!object) KEL_TOP_THROW(KelTopError::InvalidBodyId, "cannot export a null object");
  if (object->IsATypeOf(KelBody::TypeCode)) return builder.Body(static_cast<const KelBody*>(object));
  if (object->IsATypeOf(KelVolume::TypeCode)) return builder.Volume(static_cast<const KelVolume*>(object));
  if (object->IsATypeOf(KelShell::TypeCode)) return builder.Shell(static_cast<const KelShell*>(object));
  if (object->IsATypeOf(KelFace::TypeCode)) return builder.Face(static_cast<const KelFace*>(object));
  if (object->IsATypeOf(KelWire::TypeCode)) return builder.Wire(static_cast<const KelWire*>(object));
  Refuse(object, "not a body, volume, shell, face or wire");
}

TopoDS_Shape ExportOne(Builder& builder, const KelGeometry* object) {
  TopoDS_Shape shape = ExportObject(builder, object);
  builder.CoverDeviations();
  return shape;
}

// A curve, surface or point of a debug save.
TopoDS_Shape ExportGeometry(const KelGeometry* object) {
  BRep_Builder builder;
  const double tolerance = KelCell::ResolutionOf(object);
  if (object->IsATypeOf(KelCurveTypeCode)) {
    double f = 0, l = 0;
    Handle(Geom_Curve) curve = KelOcctCurve(static_cast<const KelCurve*>(object), f, l);
    if (curve.IsNull()) Refuse(object, "no 3D curve");
    if (f > l) {
      curve = curve->Reversed();
      f = curve->ReversedParameter(f);
      l = curve->ReversedParameter(l);
    }
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, tolerance);
    TopoDS_Vertex v0, v1;
    builder.MakeVertex(v0, curve->Value(f), tolerance);
    builder.MakeVertex(v1, curve->Value(l), tolerance);
    builder.Add(edge, v0.Oriented(TopAbs_FORWARD));
    builder.Add(edge, v1.Oriented(TopAbs_REVERSED));
    builder.Range(edge, f, l);
    return edge;
  }
  if (object->IsATypeOf(KelSurfaceTypeCode)) {
    const auto* surface = static_cast<const KelSurface*>(object);
    const KelSurLimits& limits = surface->GetLimits();
    TopoDS_Face face;
    builder.MakeFace(face,
                     new Geom_RectangularTrimmedSurface(KelOcctSurface(surface), limits.GetLowU(), limits.GetHighU(),
                                                        limits.GetLowV(), limits.GetHighV()),
                     tolerance);
    return face;
  }
  if (object->IsATypeOf(KelPointTypeCode)) {
    const KelMathPoint p = static_cast<const KelPoint*>(object)->GetCoord();
    TopoDS_Vertex vertex;
    builder.MakeVertex(vertex, gp_Pnt(p.x, p.y, p.z), tolerance);
    return vertex;
  }
  Refuse(object, "of a kind a save cannot show");
}

}  // namespace

KelTopExport::KelTopExport(const KelListPtrKelGeometry& objects) : _shape(new Shape) {
  KelOcctSilence();
  BRep_Builder compoundBuilder;
  TopoDS_Compound compound;
  compoundBuilder.MakeCompound(compound);
  for (int i = 1; i <= objects.Size(); ++i) {
    const KelGeometry* object = objects[i];
    if (!object) continue;
    TopoDS_Shape shape;
    KelError* error = GevTkCompatCtx([&] {
      try {
        Builder builder;
        const bool topological = object->IsATypeOf(KelBody::TypeCode) || object->IsATypeOf(KelCell::TypeCode) ||
                                 object->IsATypeOf(KelDomain::TypeCode);
        shape = topological ? ExportOne(builder, object) : ExportGeometry(object);
      } catch (const Standard_Failure& failure) {
        KEL_TOP_THROW(KelTopError::OcctFailureId, FailureText(failure));
      }
    });
    if (error) {
      error->Flush();
      ++_leftOut;
      continue;
    }
    compoundBuilder.Add(compound, shape);
  }
  _shape->shape = compound;
}

KelTopExport::KelTopExport(const KelGeometry* object, bool checkFaces) : _shape(new Shape) {
  if (!object) KEL_TOP_THROW(KelTopError::InvalidBodyId, "cannot export a null object");
  KelOcctSilence();
  try {
    Builder builder(checkFaces ? &_shape->faceVerdicts : nullptr);
    _shape->shape = ExportOne(builder, object);
    builder.CollectCells(_shape->cells);
    _shape->faults = builder.GetFaults();
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, "export of " + KelTopNamed(object) + " : " + FailureText(failure));
  }
}

KelTopExport::~KelTopExport() = default;

const TopoDS_Shape& KelTopExport::GetShape() const { return _shape->shape; }

const TopoDS_Shape* KelTopExport::FindShape(const KelCell* cell) const {
  auto it = _shape->cells.find(cell);
  return it == _shape->cells.end() ? nullptr : &it->second;
}

bool KelTopExport::IsValid() const {
  if (!_shape->faults.empty()) return false;
  try {
    std::unique_ptr<BRepCheck_Analyzer> own;
    return _shape->Analyzer(own).IsValid();
  } catch (const Standard_Failure&) {
    return false;
  }
}

namespace {

// The kernel's verdict on a shape, part by part. BRepCheck_Analyzer checks every sub-shape
// (each in its orientation) on its own and in the context of each shape that holds it: a
// vertex in its edges and faces, an edge and a wire in their face, a shell in its solid. It
// reads back, for a face, its own results and those of its wires, edges and vertices in its
// context, and for a solid, its shells' in its context. The analyzer of one face makes those
// very checks of the face and reads them back alike; a shell's and a solid's own checks
// stand on their shapes alone. Made whole, the analyzer holds the results of every sub-shape
// at once, spread over memory: on a body of thousands of faces, reading them back and freeing
// them costs more than the checks. Made part by part, each face's results are made, read and
// freed while at hand.
class PartVerdict {
 public:
  explicit PartVerdict(const FaceVerdicts& faces) : _faces(faces) {}

  bool Valid(const TopoDS_Shape& shape) {
    switch (shape.ShapeType()) {
      case TopAbs_COMPOUND:
      case TopAbs_COMPSOLID:
        return ChildrenValid(shape);
      case TopAbs_SOLID:
        return SolidValid(shape);
      case TopAbs_SHELL: {
        // A loose shell has no context: its check serves once.
        const Handle(BRepCheck_Shell) check = _solid ? ShellCheck(shape) : new BRepCheck_Shell(TopoDS::Shell(shape));
        return FirstIsNoError(check->Status()) && ChildrenValid(shape);
      }
      case TopAbs_FACE: {
        const auto made = _faces.find(shape.TShape().get());
        if (made != _faces.end() && made->second.StillHolds(shape)) return made->second.valid;
        return BRepCheck_Analyzer(shape).IsValid();
      }
      default:
        // A wire, edge or vertex that no face holds.
        return BRepCheck_Analyzer(shape).IsValid();
    }
  }

 private:
  // As the analyzer reads a shape's own result: by its first status.
  static bool FirstIsNoError(const BRepCheck_ListOfStatus& statuses) {
    return statuses.IsEmpty() || statuses.First() == BRepCheck_NoError;
  }

  bool ChildrenValid(const TopoDS_Shape& shape) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
      if (!Valid(it.Value())) return false;
    return true;
  }

  // The check of a shell in the orientation given, made once per solid.
  Handle(BRepCheck_Shell) ShellCheck(const TopoDS_Shape& shell) {
    for (const auto& [shape, check] : _shells)
      if (shape.IsEqual(shell)) return check;
    _shells.emplace_back(shell, new BRepCheck_Shell(TopoDS::Shell(shell)));
    return _shells.back().second;
  }

  bool SolidValid(const TopoDS_Shape& solid) {
    _shells.clear();
    Handle(BRepCheck_Solid) check = new BRepCheck_Solid(TopoDS::Solid(solid));
    if (!FirstIsNoError(check->Status())) return false;
    _solid = true;
    const bool children = ChildrenValid(solid);
    _solid = false;
    if (!children) return false;
    // Each shell in the context of the solid (closed, its faces oriented alike), every status.
    for (TopExp_Explorer shells(solid, TopAbs_SHELL); shells.More(); shells.Next()) {
      const Handle(BRepCheck_Shell) shell = ShellCheck(shells.Current());
      shell->InContext(solid);
      for (const BRepCheck_Status status : shell->StatusOnShape(solid))
        if (status != BRepCheck_NoError) return false;
    }
    return true;
  }

  const FaceVerdicts& _faces;
  // The checks of the shells of the solid being judged.
  std::vector<std::pair<TopoDS_Shape, Handle(BRepCheck_Shell)>> _shells;
  bool _solid = false;
};

}  // namespace

bool KelTopExport::IsValidByParts() const {
  if (!_shape->faults.empty()) return false;
  if (_shape->analyzer) return _shape->analyzer->IsValid();
  try {
    return PartVerdict(_shape->faceVerdicts).Valid(_shape->shape);
  } catch (const Standard_Failure&) {
    return false;
  }
}

std::string KelTopExport::GetFaults() const {
  std::ostringstream faults;
  for (const std::string& fault : _shape->faults) faults << fault;
  try {
    std::unique_ptr<BRepCheck_Analyzer> own;
    const BRepCheck_Analyzer& analyzer = _shape->Analyzer(own);
    if (analyzer.IsValid()) return faults.str();
    const TopAbs_ShapeEnum kinds[] = {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_WIRE, TopAbs_FACE, TopAbs_SHELL, TopAbs_SOLID};
    for (TopAbs_ShapeEnum kind : kinds) {
      TopTools_IndexedMapOfShape map;
      TopExp::MapShapes(_shape->shape, kind, map);
      for (int i = 1; i <= map.Extent(); ++i) {
        const Handle(BRepCheck_Result)& result = analyzer.Result(map(i));
        if (result.IsNull()) continue;
        auto print = [&](const BRepCheck_ListOfStatus& statuses) {
          for (const BRepCheck_Status status : statuses)
            if (status != BRepCheck_NoError) {
              faults << TopAbs::ShapeTypeToString(kind) << " " << i << " : ";
              BRepCheck::Print(status, faults);
            }
        };
        print(result->Status());
        for (result->InitContextIterator(); result->MoreShapeInContext(); result->NextShapeInContext())
          print(result->StatusOnShape());
      }
    }
  } catch (const Standard_Failure& failure) {
    faults << FailureText(failure) << "\n";
  }
  return faults.str();
}

void KelMeasureVolume(const TopoDS_Shape& shape, GProp_GProps& props) {
  BRepGProp::VolumePropertiesGK(shape, props, 1.0e-9, Standard_False, Standard_True);
}

void KelMeasureArea(const TopoDS_Shape& shape, GProp_GProps& props) {
  BRepGProp::SurfaceProperties(shape, props, 1.0e-9);
}

std::vector<std::pair<const KelCell*, std::string>> KelTopExport::GetFaultyCells() const {
  std::vector<std::pair<const KelCell*, std::string>> faulty;
  try {
    std::unique_ptr<BRepCheck_Analyzer> own;
    const BRepCheck_Analyzer& analyzer = _shape->Analyzer(own);
    if (analyzer.IsValid()) return faulty;
    for (const auto& [cell, shape] : _shape->cells) {
      std::string names;
      auto add = [&](const BRepCheck_ListOfStatus& statuses) {
        for (const BRepCheck_Status status : statuses) {
          if (status == BRepCheck_NoError) continue;
          std::ostringstream printed;
          BRepCheck::Print(status, printed);
          std::string name = printed.str();
          while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
          if (name.empty() || names.find(name) != std::string::npos) continue;
          names += (names.empty() ? "" : ", ") + name;
        }
      };
      try {
        const Handle(BRepCheck_Result)& result = analyzer.Result(shape);
        if (result.IsNull()) continue;
        add(result->Status());
        for (result->InitContextIterator(); result->MoreShapeInContext(); result->NextShapeInContext())
          add(result->StatusOnShape());
      } catch (const Standard_Failure&) {
        continue;  // a sub-shape the check did not reach
      }
      if (!names.empty()) faulty.emplace_back(cell, names);
    }
  } catch (const Standard_Failure&) {
    return faulty;
  }
  std::sort(faulty.begin(), faulty.end(), [](const auto& a, const auto& b) {
    return a.first->GetPersistentTag() < b.first->GetPersistentTag();
  });
  return faulty;
}

double KelTopExport::GetVolume() const {
  try {
    GProp_GProps props;
    KelMeasureVolume(_shape->shape, props);
    return props.Mass();
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, "volume : " + FailureText(failure));
  }
}

double KelTopExport::GetArea() const {
  try {
    GProp_GProps props;
    KelMeasureArea(_shape->shape, props);
    return props.Mass();
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, "area : " + FailureText(failure));
  }
}

bool KelTopExport::GetArea(const KelCell* face, double& oArea) const {
  const TopoDS_Shape* shape = FindShape(face);
  if (!shape || shape->ShapeType() != TopAbs_FACE) return false;
  try {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(*shape, props);
    oArea = props.Mass();
    return true;
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, std::string("area : ") + failure.GetMessageString());
  }
}

KelMathBox KelTopExport::GetBoundingBox() const {
  Bnd_Box box;
  try {
    BRepBndLib::AddOptimal(_shape->shape, box, false, false);
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, "bounding box : " + FailureText(failure));
  }
  if (box.IsVoid()) return KelMathBox();
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return KelMathBox(KelMathPoint(x0, y0, z0), KelMathPoint(x1, y1, z1));
}

int KelTopExport::GetNbSolids() const { return Count(_shape->shape, TopAbs_SOLID); }
int KelTopExport::GetNbFaces() const { return Count(_shape->shape, TopAbs_FACE); }
int KelTopExport::GetNbEdges() const { return Count(_shape->shape, TopAbs_EDGE); }
int KelTopExport::GetNbVertices() const { return Count(_shape->shape, TopAbs_VERTEX); }

double KelTopExport::GetMaxTolerance() const {
  double tolerance = 0;
  for (TopExp_Explorer e(_shape->shape, TopAbs_EDGE); e.More(); e.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(e.Current())));
  for (TopExp_Explorer v(_shape->shape, TopAbs_VERTEX); v.More(); v.Next())
    tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(v.Current())));
  return tolerance;
}

void KelTopExport::WriteBrep(const std::string& path) const {
  bool written = false;
  try {
    written = BRepTools::Write(_shape->shape, path.c_str());
  } catch (const Standard_Failure&) {
    written = false;
  }
  if (!written) KEL_TOP_THROW(KelTopError::FileId, "cannot write " + path);
}

void KelTopExport::WriteStep(const std::string& path) const {
  IFSelect_ReturnStatus status = IFSelect_RetFail;
  try {
    STEPControl_Writer writer;
    if (writer.Transfer(_shape->shape, STEPControl_AsIs) == IFSelect_RetDone) status = writer.Write(path.c_str());
  } catch (const Standard_Failure&) {
    status = IFSelect_RetFail;
  }
  if (status != IFSelect_RetDone) KEL_TOP_THROW(KelTopError::FileId, "cannot write " + path);
}

KelStepReadBack KelReadBackStep(const std::string& path) {
  KelStepReadBack back;
  try {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.TransferRoots() < 1) return back;
    const TopoDS_Shape shape = reader.OneShape();
    if (shape.IsNull()) return back;
    back.read = true;
    back.solids = Count(shape, TopAbs_SOLID);
    back.valid = BRepCheck_Analyzer(shape).IsValid();
  } catch (const Standard_Failure&) {
    back = KelStepReadBack();
  }
  return back;
}
