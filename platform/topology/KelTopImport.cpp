/*
 * Turns a kernel shape into one new body: the constructors all lead to Import, which runs a
 * Builder over the shape. The Builder goes down from solids and shells to faces, edges and
 * vertices, and binds the faces, edges and vertices it makes in a map owned by the import, so a
 * shared sub-shape leads back to its first cell. Vertex tolerances come last, because a vertex's
 * macro point gathers its points while the edges are made. An error raised on the way empties the
 * map, cuts the factory back to its earlier object count and is thrown on.
 */
#include "KelTopImport.h"

#include <BRepClass3d.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <Precision.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelLoop.h"
#include "KelLump.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelShell.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelVertex.h"
#include "KelVolume.h"
#include "KelWire.h"

// The hasher compares by IsSame, so a sub-shape finds its cell whichever way it is oriented, while
// the same geometry at another location is another key.
struct KelTopImport::Cells {
  NCollection_DataMap<TopoDS_Shape, KelCell*, TopTools_ShapeMapHasher> bySubShape;
};

namespace {

// Leaves by throwing, so callers need no path after it, and Import can undo what was made so far.
[[noreturn]] void Refuse(const std::string& why) {
  KEL_TOP_THROW(KelTopError::InvalidBodyId, "cannot import the shape : " + why);
}

// Plain signs let nested orientations combine by multiplication: -1 in the shell times -1 on the
// surface gives +1.
int Sense(TopAbs_Orientation orientation) {
  if (orientation == TopAbs_FORWARD) return 1;
  if (orientation == TopAbs_REVERSED) return -1;
  Refuse("an internal or external sub-shape has no orientation the host topology can hold");
}

// Builds the cells of one import; a sub-shape met again (an edge of two faces) gives the cell
// made the first time.
class Builder {
 public:
  Builder(KelGeoFactory* factory, KelBody* body, KelTopImport::Cells& cells)
      : _factory(factory), _body(body), _cells(cells.bySubShape) {}
  void Shape(const TopoDS_Shape& shape);
  // The vertices' tolerances, once every edge end is bound.
  void FinishVertices();

 private:
  KelVertex* Vertex(const TopoDS_Vertex& vertex, bool lone);
  // A degenerated edge is drawn by its p-curve on the face (which must be given) that uses it.
  KelEdge* Edge(const TopoDS_Edge& edge, const TopoDS_Face* face = nullptr, KelSurface* surface = nullptr);
  KelFace* Face(const TopoDS_Face& face);
  KelShell* Shell(const TopoDS_Shape& shell, int location);
  void Solid(const TopoDS_Shape& solid);
  void Wire(const TopoDS_Shape& wire);
  struct Use {
    // Keeps the orientation of this use, unlike the shared edge cell: the two uses of a seam edge
    // differ in nothing else, and the p-curve lookup depends on it.
    TopoDS_Edge shape;
    KelEdge* edge;
    int orientation;
  };
  // The uses of a face's wire in their stored order, or in the order they follow one another.
  std::vector<Use> Uses(const TopoDS_Wire& wire, const TopoDS_Face& face, KelSurface* surface, int surfaceSense,
                        bool followed);
  static bool Chained(const std::vector<Use>& uses);
  // The largest distance in the face's parameter plane between a use's end and the next
  // use's start.
  static double GapOnFace(const std::vector<Use>& uses, const TopoDS_Face& face);
  void LooseVertex(const TopoDS_Vertex& vertex);
  template <class T>
  T* Found(const TopoDS_Shape& shape) const {
    // The cast is unchecked: it holds because a vertex, edge or face key is bound to a cell of the
    // matching class. Keep that pairing when binding other kinds.
    KelCell* const* cell = _cells.Seek(shape);
    return cell ? static_cast<T*>(*cell) : nullptr;
  }

  KelGeoFactory* _factory;
  KelBody* _body;
  // Refers to the import's own map, so FindCell still works once the Builder is gone.
  NCollection_DataMap<TopoDS_Shape, KelCell*, TopTools_ShapeMapHasher>& _cells;
  // Filled when a vertex is made, not when it is found again, so a shared vertex appears once.
  std::vector<std::pair<KelVertex*, TopoDS_Vertex>> _vertices;
  KelWire* _looseVertices = nullptr;
  std::map<const KelEdge*, KelPCurve*> _degenerated;  // the p-curve drawing each degenerated edge
};

// A lone vertex gets its position at once; any other starts on an empty macro point, to which Edge
// adds one point per edge end. The first meeting decides: a vertex made as lone is refused if an
// edge later ends there, while one made by an edge can still be added as a loose vertex.
KelVertex* Builder::Vertex(const TopoDS_Vertex& vertex, bool lone) {
  if (KelVertex* found = Found<KelVertex>(vertex)) return found;
  KelVertex* made = _body->CreateVertex();
  if (lone)
    made->SetPoint(_factory->CreateCartesianPoint(KelFromOcct3d<KelMathPoint>(BRep_Tool::Pnt(vertex))), 1);
  else
    made->SetPoint(_factory->CreateMacroPoint(), 1);
  _cells.Bind(vertex, made);
  _vertices.emplace_back(made, vertex);
  return made;
}

KelEdge* Builder::Edge(const TopoDS_Edge& shape, const TopoDS_Face* face, KelSurface* surface) {
  if (KelEdge* found = Found<KelEdge>(shape)) return found;
  // The FORWARD copy makes start and end independent of which use is met first; a use's own
  // direction travels separately, as its orientation.
  const TopoDS_Edge edge = TopoDS::Edge(shape.Oriented(TopAbs_FORWARD));
  TopoDS_Vertex v1, v2;
  TopExp::Vertices(edge, v1, v2);
  // A closed edge passes, with v1 and v2 the same vertex; an edge unbounded at one end does not.
  if (v1.IsNull() || v2.IsNull()) Refuse("an edge lacks a vertex");
  double first = 0, last = 0;
  KelCurve* curve = nullptr;
  KelPCurve* drawing = nullptr;
  if (BRep_Tool::Degenerated(edge)) {
    // A pole: the edge curve is the p-curve, whose image is the vertex.
    if (!face || !surface) Refuse("a degenerated edge outside any face");
    Handle(Geom2d_Curve) c2d = BRep_Tool::CurveOnSurface(edge, *face, first, last);
    if (c2d.IsNull()) Refuse("a degenerated edge has no p-curve on its face");
    curve = drawing = KelOcctMakePCurve(_factory, surface, c2d, first, last);
  } else {
    Handle(Geom_Curve) c3d = BRep_Tool::Curve(edge, first, last);
    if (c3d.IsNull()) Refuse("an edge has no 3D curve");
    curve = KelOcctMakeCurve(_factory, c3d, first, last);
  }
  KelSimCurve* edgeCurve = _factory->GetProtectedInterface()->CreateSimCurve(curve);
  edgeCurve->RaiseMaxGap(BRep_Tool::Tolerance(edge));
  KelEdge* made = _body->CreateEdge();
  _cells.Bind(edge, made);
  // Remembered so that Face can give the edge this very p-curve instead of making a second one on
  // the same surface.
  if (drawing) _degenerated[made] = drawing;
  made->SetCurve(edgeCurve, 1);
  const std::pair<const TopoDS_Vertex*, int> ends[2] = {{&v1, KelEdge::StartSide}, {&v2, KelEdge::EndSide}};
  // On a closed edge such as a full circle, the first pass makes the vertex and the second finds
  // it again, so its macro point receives two points, one at the start parameter and one at the
  // end parameter.
  for (const auto& end : ends) {
    KelVertex* vertex = Vertex(*end.first, false);
    KelMacroPoint* macro = vertex->GetMacroPoint();
    if (!macro) Refuse("a vertex stands alone and bounds an edge");
    KelPointOnEdgeCurve* point = _factory->CreatePointOnEdgeCurve(
        edgeCurve, end.second == KelEdge::StartSide ? edgeCurve->GetStartParam() : edgeCurve->GetEndParam());
    made->SetVertex(vertex, end.second);
    vertex->SetPointOnEdgeCurve(made, point, end.second);
    macro->AddPoint(point);
  }
  return made;
}

KelFace* Builder::Face(const TopoDS_Face& shape) {
  if (KelFace* found = Found<KelFace>(shape)) return found;
  // Read as FORWARD, the face gives wire orientations relative to itself alone; the orientation
  // the face has in a shell is multiplied in later, by the caller.
  const TopoDS_Face face = TopoDS::Face(shape.Oriented(TopAbs_FORWARD));
  Handle(Geom_Surface) s = BRep_Tool::Surface(face);
  if (s.IsNull()) Refuse("a face has no surface");
  std::vector<TopoDS_Wire> wires;
  // Children of the face that are not wires are passed over, not refused.
  for (TopoDS_Iterator it(face); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_WIRE) wires.push_back(TopoDS::Wire(it.Value()));
  if (wires.empty()) Refuse("a face has no wire");
  // The outer wire first, as the host's outer loop.
  if (wires.size() > 1) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (size_t i = 1; i < wires.size(); ++i)
      if (wires[i].IsSame(outer)) std::swap(wires[0], wires[i]);
  }
  // Must follow the swap, since the outer wire decides the sign for the whole face. The sign then
  // cancels the wire's own: an edge stored FORWARD in a REVERSED outer wire comes out of the
  // iterator REVERSED, and -1 times -1 gives a use of +1.
  const int surfaceSense = Sense(wires[0].Orientation());
  KelSurface* surface = KelOcctMakeSurface(_factory, s);
  KelFace* made = _body->CreateFace();
  _cells.Bind(face, made);
  made->SetSurface(surface, surfaceSense);
  for (size_t w = 0; w < wires.size(); ++w) {
    // The stored order is kept when it chains on the face, as our export writes loops; else
    // the order in which the edges follow one another on the face, when it chains better (the
    // edges of a closed surface's seams all chain in space, in any order).
    std::vector<Use> stored = Uses(wires[w], face, surface, surfaceSense, false);
    std::vector<Use> followed = Uses(wires[w], face, surface, surfaceSense, true);
    // An order that does not chain by vertices counts as infinitely bad, so it loses to one that
    // does. On equal gaps the stored order wins.
    const double storedGap = Chained(stored) ? GapOnFace(stored, face) : Precision::Infinite();
    const double followedGap = Chained(followed) ? GapOnFace(followed, face) : Precision::Infinite();
    if (Precision::IsInfinite(storedGap) && Precision::IsInfinite(followedGap)) Refuse("a wire of a face does not chain");
    const std::vector<Use>& uses = storedGap <= followedGap ? stored : followed;
    KelLoop* loop = _body->CreateLoop(w == 0 ? KelDomain::OuterLocation : KelDomain::InnerLocation);
    made->AddDomain(loop, 10);
    for (const Use& use : uses) {
      made->AddBoundingCell(use.edge, use.orientation, loop);
      auto degenerated = _degenerated.find(use.edge);
      KelPCurve* pcurve = nullptr;
      // A degenerated edge met on another surface cannot use the remembered p-curve and takes the
      // one the kernel holds for this face.
      if (degenerated != _degenerated.end() && degenerated->second->GetSurface() == surface) {
        pcurve = degenerated->second;
      } else {
        double first = 0, last = 0;
        // Asked with the oriented use, because a seam edge has two p-curves on its face and the
        // kernel picks between them by orientation.
        Handle(Geom2d_Curve) c2d = BRep_Tool::CurveOnSurface(use.shape, face, first, last);
        if (c2d.IsNull()) Refuse("an edge has no p-curve on its face");
        pcurve = KelOcctMakePCurve(_factory, surface, c2d, first, last);
      }
      // The end points were bound to the vertices by Edge, so this p-curve refers to the same
      // points as the edge curve.
      use.edge->AddPCurve(made, pcurve, use.orientation,
                          use.edge->GetVertex(KelEdge::StartSide)->GetPointOnEdgeCurve(use.edge, KelEdge::StartSide),
                          use.edge->GetVertex(KelEdge::EndSide)->GetPointOnEdgeCurve(use.edge, KelEdge::EndSide));
    }
  }
  return made;
}

std::vector<Builder::Use> Builder::Uses(const TopoDS_Wire& wire, const TopoDS_Face& face, KelSurface* surface,
                                        int surfaceSense, bool followed) {
  std::vector<Use> uses;
  auto use = [&](const TopoDS_Edge& e) {
    uses.push_back({e, Edge(e, &face, surface), Sense(e.Orientation()) * surfaceSense});
  };
  if (followed) {
    for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next()) use(it.Current());
  } else {
    for (TopoDS_Iterator it(wire); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_EDGE) use(TopoDS::Edge(it.Value()));
  }
  return uses;
}

// Compares vertex cells, not coordinates, and wraps from the last use to the first, so the chain
// must close. A single edge is compared with itself and passes if it is closed; an empty list does
// not chain.
bool Builder::Chained(const std::vector<Use>& uses) {
  for (size_t i = 0; i < uses.size(); ++i) {
    const Use& a = uses[i];
    const Use& b = uses[(i + 1) % uses.size()];
    if (a.edge->GetOrientedEnd(a.orientation) != b.edge->GetOrientedStart(b.orientation)) return false;
  }
  return !uses.empty();
}

// Tells apart orders that Chained cannot. On a torus with one vertex all uses chain; running a
// seam and then straight back along its other side jumps a full period, a gap of 2π, while the
// right order leaves about 0. Callers test Chained first, so the list is not empty.
double Builder::GapOnFace(const std::vector<Use>& uses, const TopoDS_Face& face) {
  // Where a use starts (end false) or ends on the face, in the use's direction.
  auto at = [&face](const TopoDS_Edge& edge, bool end) {
    double first = 0, last = 0;
    Handle(Geom2d_Curve) c2d = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (c2d.IsNull()) Refuse("an edge has no p-curve on its face");
    // A REVERSED use runs from last to first: its end gives true != true, which is false, and so
    // takes first.
    return c2d->Value(end != (edge.Orientation() == TopAbs_REVERSED) ? last : first);
  };
  double gap = 0;
  for (size_t i = 0; i < uses.size(); ++i)
    gap = std::max(gap, at(uses[i].shape, true).Distance(at(uses[(i + 1) % uses.size()].shape, false)));
  return gap;
}

KelShell* Builder::Shell(const TopoDS_Shape& shape, int location) {
  KelShell* shell = _body->CreateShell(location);
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_FACE) Refuse("a shell holds something other than faces");
    KelFace* face = Face(TopoDS::Face(it.Value()));
    // The face cell may be shared, so its sign in this shell is worked out here and not kept on
    // the face: REVERSED in the shell on a face of sense +1 gives -1.
    shell->AddFace(face, Sense(it.Value().Orientation()) * face->GetSurfaceOrientation());
  }
  return shell;
}

void Builder::Solid(const TopoDS_Shape& solid) {
  std::vector<TopoDS_Shape> shells;
  for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_SHELL) Refuse("a solid holds something other than shells");
    shells.push_back(it.Value());
  }
  if (shells.empty()) Refuse("a solid has no shell");
  // The outer shell is looked up just when there is a choice; the loop below relies on it standing
  // at index 0.
  if (shells.size() > 1) {
    const TopoDS_Shell outer = BRepClass3d::OuterShell(TopoDS::Solid(solid));
    for (size_t i = 1; i < shells.size(); ++i)
      if (shells[i].IsSame(outer)) std::swap(shells[0], shells[i]);
  }
  KelVolume* volume = _body->CreateVolume();
  for (size_t i = 0; i < shells.size(); ++i)
    volume->AddDomain(Shell(shells[i], i == 0 ? KelDomain::OuterLocation : KelDomain::InnerLocation), 10);
  KelLump* lump = _body->CreateLump();
  lump->AddCell(volume, 1);
  _body->AddDomain(lump, KelDomain::LooseLocation);
}

void Builder::Wire(const TopoDS_Shape& shape) {
  KelWire* wire = _body->CreateWire();
  if (shape.ShapeType() == TopAbs_EDGE) {
    // No face is passed, so a degenerated edge is refused here unless a face imported earlier has
    // already made its cell.
    wire->AddEdge(Edge(TopoDS::Edge(shape)), Sense(shape.Orientation()));
  } else {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_EDGE) Refuse("a wire holds something other than edges");
      wire->AddEdge(Edge(TopoDS::Edge(it.Value())), Sense(it.Value().Orientation()));
    }
  }
  // Without a face there is no second order to try, as Face has. The check needs all edges in the
  // wire, and comes before the wire joins the body.
  if (!KelEdge::AreChained(wire, false)) Refuse("a wire does not chain in its stored order");
  _body->AddDomain(wire, KelDomain::LooseLocation);
}

void Builder::LooseVertex(const TopoDS_Vertex& vertex) {
  // The wire is made at the first loose vertex, so a shape without any gets no empty wire.
  if (!_looseVertices) {
    _looseVertices = _body->CreateWire();
    _body->AddDomain(_looseVertices, KelDomain::LooseLocation);
  }
  _looseVertices->AddVertex(Vertex(vertex, true));
}

void Builder::Shape(const TopoDS_Shape& shape) {
  switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
      // Nesting is flattened into the one body, and the iterator passes the compound's orientation
      // and location down to its children. An empty compound adds nothing and is not refused.
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) Shape(it.Value());
      return;
    case TopAbs_SOLID:
      Solid(shape);
      return;
    case TopAbs_SHELL:
      _body->AddDomain(Shell(shape, KelDomain::LooseLocation), KelDomain::LooseLocation);
      return;
    case TopAbs_FACE: {
      // The body takes a lone face through a loose shell of its own, with the same product of
      // signs as in Shell.
      KelShell* shell = _body->CreateShell(KelDomain::LooseLocation);
      KelFace* face = Face(TopoDS::Face(shape));
      shell->AddFace(face, Sense(shape.Orientation()) * face->GetSurfaceOrientation());
      _body->AddDomain(shell, KelDomain::LooseLocation);
      return;
    }
    case TopAbs_WIRE:
    case TopAbs_EDGE:
      Wire(shape);
      return;
    case TopAbs_VERTEX:
      LooseVertex(TopoDS::Vertex(shape));
      return;
    default:
      Refuse("a shape of no kind the host topology holds");
  }
}

void Builder::FinishVertices() {
  for (const auto& [vertex, shape] : _vertices) {
    // The kernel's tolerance about its point, carried to where the vertex stands.
    KelMathPoint at;
    if (!vertex->GetCoord(at)) Refuse("a vertex has no point");
    const gp_Pnt p = BRep_Tool::Pnt(shape);
    // Adding the distance keeps the kernel's tolerance sphere inside the new one: a tolerance of
    // 1e-7 and a point moved by 3e-7 give 4e-7.
    vertex->SetTolerance(BRep_Tool::Tolerance(shape) + p.Distance(KelToOcct3d<gp_Pnt>(at)));
  }
}

}  // namespace

KelTopImport::KelTopImport(KelGeoFactory* factory, const TopoDS_Shape& shape) { Import(factory, shape); }

KelTopImport::KelTopImport(KelGeoFactory* factory, const KelTopExport& exported) {
  Import(factory, exported.GetShape());
}

KelTopImport::KelTopImport(KelGeoFactory* factory, std::istream& brep) {
  TopoDS_Shape shape;
  bool read = false;
  KelOcctSilence();
  try {
    BRep_Builder builder;
    BRepTools::Read(shape, brep, builder);
    // Unreadable text may leave a null shape without throwing, so both outcomes end in the same
    // error. Import stays outside this try and reports its own errors.
    read = !shape.IsNull();
  } catch (const Standard_Failure&) {
    read = false;
  }
  if (!read) KEL_TOP_THROW(KelTopError::FileId, "cannot read a BREP model");
  Import(factory, shape);
}

// Defined here because the unique_ptr needs the complete Cells to delete it.
KelTopImport::~KelTopImport() = default;

void KelTopImport::Import(KelGeoFactory* factory, const TopoDS_Shape& shape) {
  // A null factory or shape is turned away before anything is made, so there is nothing to undo
  // yet.
  KEL_NULLTRAP(factory);
  if (shape.IsNull()) Refuse("a null shape");
  KelOcctSilence();
  _cells.reset(new Cells);
  // Whatever the import made is taken out again when it is refused.
  const int before = factory->GetObjectCount();
  KelError* error = GevTkCompatCtx([&] {
    try {
      _body = KelBody::Create(factory);
      Builder builder(factory, _body, *_cells);
      builder.Shape(shape);
      builder.FinishVertices();
    } catch (const Standard_Failure& failure) {
      // Turned into a KelError inside the lambda, so kernel failures and refusals share the one
      // cleanup below.
      KEL_TOP_THROW(KelTopError::OcctFailureId, std::string("import : ") + failure.GetMessageString());
    }
  });
  if (!error) return;
  // The map and the body pointer are emptied first, since the cells they point to go with the
  // objects removed next.
  _cells->bySubShape.Clear();
  _body = nullptr;
  factory->RemoveAllAfter(before);
  throw error;
}

// Vertices, edges and faces are the kinds bound, so a wire, shell, solid or compound gives null
// even when it was imported.
KelCell* KelTopImport::FindCell(const TopoDS_Shape& shape) const {
  KelCell* const* cell = _cells->bySubShape.Seek(shape);
  return cell ? *cell : nullptr;
}
