#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <ShapeFix_Solid.hxx>
#include <GProp_GProps.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListIteratorOfListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>
#include <gp_Trsf.hxx>

#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelShapeTranslator.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopExport.h"
#include "KelTopData.h"
#include "KelTransferReport.h"

// Shapes of another system, made by Open CASCADE here or read from the models written by other
// CAD systems, described by the translator and transferred: each comes out as one valid body
// of its volume, every face in it.
namespace {

// A translation and a transfer of one shape, on an engine of the catalogue's tolerances.
struct Transferred {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  KelRef<KelSoftwareConfiguration> configuration = KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
  KelShapeTranslator translator;
  bool described = false;
  std::string message;
  KelTransferReport report;

  Transferred(const TopoDS_Shape& shape, bool seamCouples)
      : translator(factory.Get(), KelModelResolution, KelModelConfusion, &topData, Options(seamCouples)) {
    described = translator.Translate(shape, message);
    if (!described) return;
    report.TakeBuildErrors(translator.GetEngine());
    report.Transfer(translator.GetEngine(), translator.GetRoot(), translator.GetFaces());
  }
  static KelShapeTranslator::Options Options(bool seamCouples) {
    KelShapeTranslator::Options options;
    options.seamCouples = seamCouples;
    return options;
  }
  std::string Text() {
    std::string text;
    char* buffer = nullptr;
    size_t size = 0;
    if (std::FILE* out = open_memstream(&buffer, &size)) {
      report.Print(out);
      std::fclose(out);
      text.assign(buffer, size);
      std::free(buffer);
    }
    for (const std::string& note : translator.GetAccount().notes) text += "note: " + note + "\n";
    return text;
  }
};

double VolumeOf(const TopoDS_Shape& shape) {
  GProp_GProps props;
  KelMeasureVolume(shape, props);
  return props.Mass();
}

// The prism on a closed B-spline profile as a file would give it: quadratic, clamped at the
// point where it closes.
TopoDS_Shape BSplinePrism() {
  TColgp_Array1OfPnt poles(1, 5);
  poles(1) = gp_Pnt(0, 0, 0), poles(2) = gp_Pnt(4, 0, 0), poles(3) = gp_Pnt(4, 3, 0), poles(4) = gp_Pnt(0, 3, 0);
  poles(5) = poles(1);
  TColStd_Array1OfReal knots(1, 4);
  TColStd_Array1OfInteger mults(1, 4);
  for (int i = 1; i <= 4; ++i) knots(i) = i - 1, mults(i) = i == 1 || i == 4 ? 3 : 1;
  Handle(Geom_BSplineCurve) profile = new Geom_BSplineCurve(poles, knots, mults, 2);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile));
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire, true);
  return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 2));
}

// A cylinder of radius 5 and height 10 as other systems write it: its lateral face closed by
// its seam at U = 0, its bottom and top circles each in several edges, cut at the given angles
// besides the seam (one close to it, at 5.85 of 2 pi).
TopoDS_Shape CylinderOfSplitCircles(std::vector<double> bottomCuts, std::vector<double> topCuts) {
  const double r = 5, h = 10, tolerance = 1e-7;
  BRep_Builder builder;
  Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), r);
  TopoDS_Face lateral;
  builder.MakeFace(lateral, surface, tolerance);
  // Each circle's edges in the sense of U, and the vertex at the seam.
  auto circle = [&](double z, std::vector<double> cuts, TopoDS_Vertex& atSeam) {
    cuts.insert(cuts.begin(), 0);
    cuts.push_back(2 * KelPI);
    Handle(Geom_Circle) curve = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, z), gp::DZ()), r);
    std::vector<TopoDS_Vertex> vertices;
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
      vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(r * std::cos(cuts[i]), r * std::sin(cuts[i]), z)));
    std::vector<TopoDS_Edge> edges;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      TopoDS_Edge edge =
          BRepBuilderAPI_MakeEdge(curve, vertices[i], vertices[(i + 1) % vertices.size()], cuts[i], cuts[i + 1]);
      builder.UpdateEdge(edge, new Geom2d_Line(gp_Pnt2d(0, z), gp_Dir2d(1, 0)), lateral, tolerance);
      edges.push_back(edge);
    }
    atSeam = vertices.front();
    return edges;
  };
  TopoDS_Vertex low, high;
  const std::vector<TopoDS_Edge> bottom = circle(0, bottomCuts, low), top = circle(h, topCuts, high);
  TopoDS_Edge seam = BRepBuilderAPI_MakeEdge(low, high);
  builder.UpdateEdge(seam, new Geom2d_Line(gp_Pnt2d(2 * KelPI, 0), gp_Dir2d(0, 1)),
                     new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(0, 1)), lateral, tolerance);
  builder.Range(seam, 0, h);
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (const TopoDS_Edge& edge : bottom) builder.Add(wire, edge);
  builder.Add(wire, seam);
  for (auto edge = top.rbegin(); edge != top.rend(); ++edge) builder.Add(wire, edge->Reversed());
  builder.Add(wire, seam.Reversed());
  builder.Add(lateral, wire);
  BRepLib::SameParameter(lateral);
  auto disc = [](const std::vector<TopoDS_Edge>& edges, double z) {
    BRepBuilderAPI_MakeWire boundary;
    for (const TopoDS_Edge& edge : edges) boundary.Add(edge);
    return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp::DZ()), boundary.Wire()).Face();
  };
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, lateral);
  builder.Add(shell, disc(bottom, 0).Reversed());
  builder.Add(shell, disc(top, h));
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  BRepLib::OrientClosedSolid(solid);
  return solid;
}

// Open CASCADE's box of 10 x 20 x 30 whose edge from (0, 0, 0) to (10, 0, 0) is split 0.005
// from its end, as a system keeps a short edge: its faces drawn as polygons through the split
// point and sewn.
TopoDS_Shape ShortEdgeBox() {
  auto corner = [](int i) { return gp_Pnt(i & 1 ? 10 : 0, i & 2 ? 20 : 0, i & 4 ? 30 : 0); };
  const gp_Pnt split(10 - 0.005, 0, 0);
  const std::vector<std::vector<int>> faces = {{0, 2, 3, 1, 8}, {4, 5, 7, 6}, {0, 8, 1, 5, 4},
                                               {2, 6, 7, 3},    {0, 4, 6, 2}, {1, 3, 7, 5}};
  BRepBuilderAPI_Sewing sewing(1e-6);
  for (const std::vector<int>& cycle : faces) {
    BRepBuilderAPI_MakePolygon polygon;
    for (int c : cycle) polygon.Add(c == 8 ? split : corner(c));
    polygon.Close();
    sewing.Add(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
  }
  sewing.Perform();
  TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Solid();
  BRepLib::OrientClosedSolid(solid);
  return solid;
}

// The box of 10 x 10 x 10 with a cylindrical through hole of radius 2 along its vertical axis.
TopoDS_Shape BoxWithHole() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 12).Shape();
  return BRepAlgoAPI_Cut(box, hole).Shape();
}

// A solid whose closed lateral face has a notch in its bottom boundary across the angle
// opposite the seam, where the face's cut through the middle of its surface lies: the cut ends
// on the notch, above the surface's limit.
TopoDS_Shape Notched(const TopoDS_Shape& solid, const gp_Pnt& low, const gp_Pnt& high) {
  return BRepAlgoAPI_Cut(solid, BRepPrimAPI_MakeBox(low, high).Shape()).Shape();
}

// A cylinder of radius 5 and height 10 whose lateral face is a periodic rational B-spline of
// degree 2 in four quarter arcs (double knots), as some systems write cylinders: the middle
// poles of weight w, the corner poles of weight 1 or, in the form one I-DEAS file uses, the
// poles on the circle alternately of weight 1 and 2, the corners of weight 1 (the same
// circle). Sewn with its two discs into a solid of volume 250 pi: the circles' p-curves on the
// lateral face come in other spans than on the discs.
TopoDS_Shape RationalCylinder(bool alternateWeights) {
  const double r = 5, h = 10;
  TColgp_Array2OfPnt poles(1, 8, 1, 2);
  TColStd_Array2OfReal weights(1, 8, 1, 2);
  const double corner[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 2; ++j) {
      poles(i + 1, j + 1) = gp_Pnt(r * corner[i][0], r * corner[i][1], h * j);
      const bool onCircle = i % 2 == 0;
      weights(i + 1, j + 1) = alternateWeights ? (onCircle ? (i % 4 == 0 ? 1 : 2) : 1) : (onCircle ? 1 : M_SQRT1_2);
    }
  TColStd_Array1OfReal knotsU(1, 5), knotsV(1, 2);
  TColStd_Array1OfInteger multsU(1, 5), multsV(1, 2);
  for (int i = 1; i <= 5; ++i) knotsU(i) = (i - 1) * KelPI / 2, multsU(i) = 2;
  knotsV(1) = 0, knotsV(2) = h, multsV(1) = multsV(2) = 2;
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, weights, knotsU, knotsV, multsU, multsV, 2, 1, true, false);
  BRepBuilderAPI_Sewing sewing;
  sewing.Add(BRepBuilderAPI_MakeFace(surface, 0, 2 * KelPI, 0, h, Precision::Confusion()).Face());
  for (double z : {0.0, h}) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, z), gp::DZ()), r);
    sewing.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, z), gp::DZ()),
                                       BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire())
                   .Face());
  }
  sewing.Perform();
  BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(sewing.SewedShape()));
  ShapeFix_Solid fix;
  fix.Init(solid.Solid());
  fix.Perform();
  return fix.Solid();
}

// The cylinder of radius 5 and height 10 with a groove 1 deep and 2 high (z from 4 to 6) round
// it over the angles from the start on, as far as the span: a boundary that winds round the
// lateral face, crossed four times by every iso the cut of that face may take. Its volume in
// closed form: 250 pi less 9 a span.
TopoDS_Shape Grooved(double startDegrees, double spanDegrees) {
  const double start = startDegrees * KelPI / 180, span = spanDegrees * KelPI / 180;
  const gp_Ax2 axis(gp_Pnt(0, 0, 4), gp::DZ(), gp_Dir(std::cos(start), std::sin(start), 0));
  const TopoDS_Shape ring = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(axis, 6, 2, span).Shape(),
                                            BRepPrimAPI_MakeCylinder(axis, 4, 2, span).Shape())
                                .Shape();
  return BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(5, 10).Shape(), ring).Shape();
}

// The cylinder of radius 5 and height 10 with a pocket in its side, 2 deep and 4 high, over
// the angles from the given one to 0.6 further: a hole of the lateral face on one side of the
// face's cut at U = pi, the pocket's volume 0.6 / 2 (5^2 - 3^2) 4.
TopoDS_Shape Pocketed(double from) {
  BRepBuilderAPI_MakePolygon profile(gp_Pnt(3, 0, 3), gp_Pnt(6, 0, 3), gp_Pnt(6, 0, 7), gp_Pnt(3, 0, 7), true);
  const TopoDS_Face section = BRepBuilderAPI_MakeFace(profile.Wire(), true);
  gp_Trsf turn;
  turn.SetRotation(gp::OZ(), from);
  const TopoDS_Shape pocket = BRepBuilderAPI_Transform(BRepPrimAPI_MakeRevol(section, gp::OZ(), 0.6).Shape(), turn);
  return BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(5, 10).Shape(), pocket).Shape();
}

struct Primitive {
  const char* name;
  TopoDS_Shape (*make)();
  double volume;  // in closed form; 0: the input's own, measured by the kernel (19 for the prism)
  bool seamCouples;
};

const Primitive kPrimitives[] = {
    {"box", [] { return TopoDS_Shape(BRepPrimAPI_MakeBox(2, 3, 4).Shape()); }, 24, false},
    {"sphere", [] { return TopoDS_Shape(BRepPrimAPI_MakeSphere(2).Shape()); }, 32 * KelPI / 3, false},
    {"torus", [] { return TopoDS_Shape(BRepPrimAPI_MakeTorus(4, 1).Shape()); }, 8 * KelPI * KelPI, false},
    {"bspline-prism", BSplinePrism, 0, false},
    {"rational-cylinder-quarters", [] { return RationalCylinder(false); }, 250 * KelPI, false},
    {"rational-cylinder-quarters-weights-1-2", [] { return RationalCylinder(true); }, 250 * KelPI, false},
    // The circles' p-curves on the discs become Open CASCADE's rational three-span form, whose
    // parameter is not the angle: the split of the circles where the lateral face is cut stays
    // on them.
    {"cylinder", [] { return TopoDS_Shape(BRepPrimAPI_MakeCylinder(5, 10).Shape()); }, 250 * KelPI, false},
    {"cone", [] { return TopoDS_Shape(BRepPrimAPI_MakeCone(5, 0, 10).Shape()); }, 250 * KelPI / 3, false},
    {"short-edge-box", ShortEdgeBox, 6000, false},
    {"box-with-hole", BoxWithHole, 1000 - 40 * KelPI, false},
    // Circles in two or three edges, one ending at 5.85 of 2 pi, near the seam: no part of the
    // lateral face is taken for thin.
    {"cylinder-circles-in-two", [] { return CylinderOfSplitCircles({5.85}, {5.85}); }, 250 * KelPI, false},
    {"cylinder-circles-in-three", [] { return CylinderOfSplitCircles({3.0, 5.85}, {3.0, 5.85}); }, 250 * KelPI, false},
    {"cylinder-circles-in-two-and-three", [] { return CylinderOfSplitCircles({5.85}, {4.5, 5.26}); }, 250 * KelPI,
     false},
    {"notched-cylinder",
     [] { return Notched(BRepPrimAPI_MakeCylinder(5, 10).Shape(), gp_Pnt(-6, -0.8, -1), gp_Pnt(-4, 0.8, 2)); }, 0, false},
    {"notched-cone",
     [] { return Notched(BRepPrimAPI_MakeCone(5, 2, 10).Shape(), gp_Pnt(-6, -0.8, -1), gp_Pnt(-4, 0.8, 2)); }, 0, false},
    // Grooves that leave a bridge 22 degrees wide: across the seam the groove crosses it, and
    // the lateral face's boundary is one loop that runs twice across each iso of the cut;
    // round the seam the groove is a second loop of that face. The face is cut along every
    // stretch of the iso inside it.
    {"cylinder-grooved-across-the-seam", [] { return Grooved(29, 338); }, 250 * KelPI - 9 * 338 * KelPI / 180, false},
    {"cylinder-grooved-round-the-seam", [] { return Grooved(18, 324); }, 250 * KelPI - 9 * 324 * KelPI / 180, false},
    // A quarter of a torus, closed round its tube, notched at the inner equator of its end.
    {"notched-torus",
     [] { return Notched(BRepPrimAPI_MakeTorus(10, 3, KelPI / 2).Shape(), gp_Pnt(-1, 6, -0.8), gp_Pnt(1, 8, 0.8)); }, 0,
     false},
    // The lateral face's hole beyond the cut from its seam and before it: each half of the face
    // keeps the hole it encloses.
    {"cylinder-pocketed-beyond-the-cut", [] { return Pocketed(4.4); }, 250 * KelPI - 0.3 * 16 * 4, false},
    {"cylinder-pocketed-before-the-cut", [] { return Pocketed(1.3); }, 250 * KelPI - 0.3 * 16 * 4, false},
};

void PrintTo(const Primitive& p, std::ostream* out) { *out << p.name << (p.seamCouples ? " (couples)" : ""); }

// Each shape of a table in both seam forms: one M edge used twice, and a couple of two.
std::vector<Primitive> BothSeamFormsOf(const Primitive* begin, const Primitive* end) {
  std::vector<Primitive> rows;
  for (const Primitive* p = begin; p != end; ++p) {
    rows.push_back(*p);
    rows.push_back(*p);
    rows.back().seamCouples = true;
  }
  return rows;
}

class KelShapeTranslatorPrimitive : public ::testing::TestWithParam<Primitive> {};

std::string CaseName(const ::testing::TestParamInfo<Primitive>& info) {
  std::string name = std::string(info.param.name) + (info.param.seamCouples ? "_couples" : "_usedTwice");
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Primitives, KelShapeTranslatorPrimitive,
                         ::testing::ValuesIn(BothSeamFormsOf(std::begin(kPrimitives), std::end(kPrimitives))),
                         CaseName);

TEST_P(KelShapeTranslatorPrimitive, ComesOutAsOneValidSolidOfItsVolume) {
  const TopoDS_Shape shape = GetParam().make();
  const double volume = GetParam().volume > 0 ? GetParam().volume : VolumeOf(shape);
  Transferred t(shape, GetParam().seamCouples);
  ASSERT_TRUE(t.described) << t.message;
  ASSERT_TRUE(t.translator.IsBuilt());
  EXPECT_EQ(t.translator.GetAccount().solids, 1);
  ASSERT_TRUE(t.report.HasBody()) << t.Text();
  EXPECT_TRUE(t.report.IsValid()) << t.Text();
  EXPECT_EQ(t.report.GetNbSolids(), 1) << t.Text();
  EXPECT_NEAR(t.report.Volume(), volume, 1e-6 * volume) << t.Text();
  EXPECT_EQ(t.report.FacesInResult(), t.report.FacesGiven()) << t.Text();
}

// A closed face whose boundary crosses its seam: a box cut out across the seam (at x = r,
// y = 0) leaves the seam in one piece more than there are notches, each piece used twice by
// the face. Every piece ends as one edge of the two sides, else the shell is open.
TopoDS_Shape Notched(const TopoDS_Shape& solid, std::initializer_list<double> heights) {
  TopoDS_Shape result = solid;
  for (double z : heights)
    result = BRepAlgoAPI_Cut(result, BRepPrimAPI_MakeBox(gp_Pnt(4, -1, z), gp_Pnt(6, 1, z + 2)).Shape());
  return result;
}

// The cylinder's notch in closed form: the box's part inside the disc of radius 5, 2 high.
constexpr double kNotchVolume = 2 * (4.898979485566356 + 25 * 0.2013579207903308 - 8);

const Primitive kSeamCrossed[] = {
    {"cylinder-notched", [] { return Notched(BRepPrimAPI_MakeCylinder(5, 10).Shape(), {4}); },
     250 * KelPI - kNotchVolume, false},
    {"cylinder-notched-twice", [] { return Notched(BRepPrimAPI_MakeCylinder(5, 10).Shape(), {1.5, 6}); },
     250 * KelPI - 2 * kNotchVolume, false},
    {"cone-notched", [] { return Notched(BRepPrimAPI_MakeCone(6, 4, 10).Shape(), {4}); }, 0, false},
};

INSTANTIATE_TEST_SUITE_P(SeamCrossed, KelShapeTranslatorPrimitive,
                         ::testing::ValuesIn(BothSeamFormsOf(std::begin(kSeamCrossed), std::end(kSeamCrossed))),
                         CaseName);

// Models written by other CAD systems that come through whole: every face in one valid body,
// of the input's volume (or area, for the room's loose faces), measured the same way.
class KelShapeTranslatorModel : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Models, KelShapeTranslatorModel,
                         ::testing::Values("occt__wedge_ok.brep", "occt__Room.brep", "occt__MODERN_Refrigerator_1.brep",
                                           "s1_pe_214__head_front_prt.stp", "s1_pe_214__foot_back_prt.stp",
                                           "dm1-id-214.stp", "occt__bottle.brep", "occt__CrankArm.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_P(KelShapeTranslatorModel, ComesOutWholeAndValidOfItsVolumeOrArea) {
  TopoDS_Shape shape;
  std::string message;
  ASSERT_TRUE(KelShapeTranslator::ReadShapeFile(std::string(KEL_MODELS_DIR) + "/" + GetParam(), shape, message))
      << message;
  int solids = 0;
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) ++solids;
  GProp_GProps props;
  if (solids > 0)
    KelMeasureVolume(shape, props);
  else
    KelMeasureArea(shape, props);
  const double measure = props.Mass();
  for (bool seamCouples : {false, true}) {
    Transferred t(shape, seamCouples);
    ASSERT_TRUE(t.described) << t.message;
    ASSERT_TRUE(t.report.HasBody()) << t.Text();
    EXPECT_TRUE(t.report.IsValid()) << t.Text();
    EXPECT_EQ(t.report.GetNbSolids(), solids) << t.Text();
    EXPECT_EQ(t.report.FacesInResult(), t.report.FacesGiven()) << t.Text();
    EXPECT_NEAR(solids > 0 ? t.report.Volume() : t.report.Area(), measure, 1e-6 * measure) << t.Text();
  }
}

// The ball's faces lie on B-spline surfaces, on whose p-curves the kernel's extrema often find
// no nearest point inside: the distances then scan the curve (12 faces of 17 came through when
// the scan was kept for surfaces of revolution and of extrusion alone). One sphere face's
// p-curve runs near a pole, where the export's redraw of it found one point of the parameter
// plane for neighbouring samples and the interpolation refused the face
// (Standard_ConstructionError). Its reversed cylinder, its seam given as a couple, keeps the
// couple on its seam when its loop is turned round. Every face now comes through, in one valid
// body of the input's volume, in both seam forms.
TEST(KelShapeTranslator, TheBallKeepsItsFacesWhereTheKernelMissesTheNearestPoints) {
  TopoDS_Shape shape;
  std::string message;
  ASSERT_TRUE(KelShapeTranslator::ReadShapeFile(std::string(KEL_MODELS_DIR) + "/occt__Ball.brep", shape, message))
      << message;
  const double volume = VolumeOf(shape);
  for (bool seamCouples : {false, true}) {
    SCOPED_TRACE(seamCouples ? "seams as couples" : "seams used twice");
    Transferred t(shape, seamCouples);
    ASSERT_TRUE(t.described) << t.message;
    ASSERT_TRUE(t.report.HasBody()) << t.Text();
    EXPECT_TRUE(t.report.IsValid()) << t.Text();
    EXPECT_EQ(t.report.FacesGiven(), 17);
    EXPECT_EQ(t.report.FacesInResult(), 17) << t.Text();
    EXPECT_NEAR(t.report.Volume(), volume, 1e-6 * volume) << t.Text();
  }
}

// A prism on a profile whose one side is a wave of six periods, a B-spline of 120 spans, and
// whose bottom face carries that side's p-curve bowed off it by up to 8e-4 in its middle, within
// the resolution (a gap between two faces' p-curves, as files carry them). The edge curve keeps
// the two p-curves, and the export draws the bowed one again along the 3D curve of the other:
// drawn through 33 points, the wave of 120 spans left its own course by far more than the
// resolution, and the body was refused.
TopoDS_Shape BowedWavePrism() {
  const int n = 121;
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n);
  for (int i = 1; i <= n; ++i) {
    const double x = 10.0 * (i - 1) / (n - 1);
    points->SetValue(i, gp_Pnt(x, 0.3 * std::sin(2 * KelPI * 6 * x / 10), 0));
  }
  GeomAPI_Interpolate interpolate(points, false, 1e-9);
  interpolate.Perform();
  const Handle(Geom_BSplineCurve) wave = interpolate.Curve();
  const TopoDS_Edge side = BRepBuilderAPI_MakeEdge(wave);
  const gp_Pnt a = wave->StartPoint(), b = wave->EndPoint(), c(10, -2, 0), d(0, -2, 0);
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(side, BRepBuilderAPI_MakeEdge(b, c), BRepBuilderAPI_MakeEdge(c, d),
                                                   BRepBuilderAPI_MakeEdge(d, a));
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire, true);
  BRepPrimAPI_MakePrism prism(face, gp_Vec(0, 0, 2));
  const TopoDS_Face bottom = TopoDS::Face(prism.FirstShape());
  for (TopExp_Explorer it(bottom, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(it.Current());
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || curve->DynamicType() != STANDARD_TYPE(Geom_BSplineCurve)) continue;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, bottom, first, last);
    const int m = 481;
    Handle(TColgp_HArray1OfPnt2d) bowed = new TColgp_HArray1OfPnt2d(1, m);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, m);
    for (int i = 1; i <= m; ++i) {
      const double r = static_cast<double>(i - 1) / (m - 1), t = first + (last - first) * r;
      const gp_Pnt2d p = pcurve->Value(t);
      bowed->SetValue(i, gp_Pnt2d(p.X(), p.Y() + 8e-4 * std::sin(KelPI * r)));
      params->SetValue(i, t);
    }
    Geom2dAPI_Interpolate again(bowed, params, false, 1e-9);
    again.Perform();
    BRep_Builder().UpdateEdge(edge, again.Curve(), bottom, 8e-4);
  }
  return prism.Shape();
}

TEST(KelShapeTranslator, AManySpannedPCurveDrawnAlongAnotherKeepsItsCourse) {
  const TopoDS_Shape shape = BowedWavePrism();
  const double volume = VolumeOf(shape);
  Transferred t(shape, false);
  ASSERT_TRUE(t.described) << t.message;
  ASSERT_TRUE(t.report.HasBody()) << t.Text();
  EXPECT_TRUE(t.report.IsValid()) << t.Text();
  EXPECT_EQ(t.report.GetNbSolids(), 1) << t.Text();
  EXPECT_EQ(t.report.FacesInResult(), t.report.FacesGiven()) << t.Text();
  EXPECT_NEAR(t.report.Volume(), volume, 1e-6 * volume) << t.Text();
}

// A box of side 10 whose top face carries one edge's p-line slid along itself by the shift:
// its ends lie that far from the p-curves before and after it in the parameter plane while
// every edge curve keeps to its neighbours, as files written with a loose tolerance carry them.
// As a sheet, the box has no bottom face.
TopoDS_Shape BoxWithASlidPCurve(double shift, bool sheet) {
  BRepPrimAPI_MakeBox box(10, 10, 10);
  const TopoDS_Face top = box.TopFace();
  TopExp_Explorer it(top, TopAbs_EDGE);
  const TopoDS_Edge edge = TopoDS::Edge(it.Current());
  double first = 0, last = 0;
  const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(BRep_Tool::CurveOnSurface(edge, top, first, last));
  const gp_Dir2d direction = line->Direction();
  const gp_Pnt2d origin = line->Location().Translated(gp_Vec2d(direction) * shift);
  BRep_Builder builder;
  builder.UpdateEdge(edge, new Geom2d_Line(origin, direction), top, BRep_Tool::Tolerance(edge));
  if (!sheet) return box.Shape();
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  const TopoDS_Face bottom = box.BottomFace();
  for (TopExp_Explorer f(box.Shape(), TopAbs_FACE); f.More(); f.Next())
    if (!f.Current().IsSame(bottom)) builder.Add(shell, f.Current());
  return shell;
}

// The gap a slid p-curve leaves in its loop: within the confusion distance it is closed, by
// the vertex that covers both ends, and the box comes out whole; beyond it the face is
// reported with its own error, and the rest comes through, valid, without it.
TEST(KelShapeTranslator, AGapInTheParameterPlaneWithinTheConfusionIsClosed) {
  for (double shift : {0.003, 0.008}) {
    Transferred t(BoxWithASlidPCurve(shift, false), false);
    ASSERT_TRUE(t.described) << t.message;
    ASSERT_TRUE(t.report.HasBody()) << shift << "\n" << t.Text();
    EXPECT_TRUE(t.report.IsValid()) << shift << "\n" << t.Text();
    EXPECT_EQ(t.report.GetNbSolids(), 1) << shift << "\n" << t.Text();
    EXPECT_EQ(t.report.FacesInResult(), 6) << shift << "\n" << t.Text();
    EXPECT_NEAR(t.report.Volume(), 1000, 1e-6) << shift << "\n" << t.Text();
  }
}

TEST(KelShapeTranslator, AGapInTheParameterPlaneBeyondTheConfusionFailsItsFaceAlone) {
  Transferred t(BoxWithASlidPCurve(0.05, true), false);
  ASSERT_TRUE(t.described) << t.message;
  ASSERT_TRUE(t.report.HasBody()) << t.Text();
  EXPECT_TRUE(t.report.IsValid()) << t.Text();
  EXPECT_EQ(t.report.FacesInResult(), 4) << t.Text();
  EXPECT_EQ(t.report.FacesUnsuccessful(), 1) << t.Text();
  EXPECT_NEAR(t.report.Area(), 400, 1e-6) << t.Text();
  EXPECT_NE(t.Text().find("InvalidDomainERR_410"), std::string::npos) << t.Text();
}

// A box of side 10 whose edge between its top face (z = 10) and its front face (y = 0) has
// its p-curve on each face given in strays bowed into that face: a bow of 0 keeps the face's
// p-line; otherwise the p-curve runs the bow off the edge in its middle (a half sine wave),
// as files written with loose approximations of the p-curves carry them.
TopoDS_Shape BoxWithStrayPCurves(double topBow, double frontBow) {
  BRepPrimAPI_MakeBox box(10, 10, 10);
  const TopoDS_Shape shape = box.Shape();
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  for (int e = 1; e <= faces.Extent(); ++e) {
    const TopoDS_Edge edge = TopoDS::Edge(faces.FindKey(e));
    double first = 0, last = 0;
    const gp_Pnt middle = BRep_Tool::Curve(edge, first, last)->Value((first + last) / 2);
    if (std::fabs(middle.Y()) > 1e-9 || std::fabs(middle.Z() - 10) > 1e-9) continue;
    for (TopTools_ListIteratorOfListOfShape f(faces.FindFromIndex(e)); f.More(); f.Next()) {
      const TopoDS_Face face = TopoDS::Face(f.Value());
      const bool top = std::fabs(BRep_Tool::Surface(face)->Value(0, 0).Z() - 10) < 1e-9 &&
                       std::fabs(BRep_Tool::Surface(face)->Value(1, 0).Z() - 10) < 1e-9 &&
                       std::fabs(BRep_Tool::Surface(face)->Value(0, 1).Z() - 10) < 1e-9;
      const double bow = top ? topBow : frontBow;
      if (bow == 0) continue;
      const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      BRepTools::UVBounds(face, u0, u1, v0, v1);
      const gp_Pnt2d centre((u0 + u1) / 2, (v0 + v1) / 2), at = pcurve->Value((first + last) / 2);
      gp_Vec2d inwards(-pcurve->DN((first + last) / 2, 1).Y(), pcurve->DN((first + last) / 2, 1).X());
      inwards.Normalize();
      if (inwards.Dot(gp_Vec2d(at, centre)) < 0) inwards.Reverse();
      const int m = 33;
      Handle(TColgp_HArray1OfPnt2d) bowed = new TColgp_HArray1OfPnt2d(1, m);
      Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, m);
      for (int i = 1; i <= m; ++i) {
        const double r = static_cast<double>(i - 1) / (m - 1), t = first + (last - first) * r;
        bowed->SetValue(i, pcurve->Value(t).Translated(inwards * (bow * std::sin(KelPI * r))));
        params->SetValue(i, t);
      }
      Geom2dAPI_Interpolate again(bowed, params, false, 1e-9);
      again.Perform();
      BRep_Builder().UpdateEdge(edge, again.Curve(), face, std::max(topBow, frontBow));
    }
  }
  return shape;
}

// Two p-curves of an edge farther apart than the confusion distance (0.01), the one of them
// astray from the face's meeting, the other on both faces or near: the stray one is drawn
// again along the other, the edge made within the confusion distance, and the box comes out
// whole, of its volume; the tolerance the edge takes is what the kept p-curve lies off the
// other face. Both astray by more than the confusion distance: no tolerance covers them, and
// the two faces are reported, the other four a valid sheet.
TEST(KelShapeTranslator, AStrayPCurveOfAnEdgeIsDrawnAgainAlongTheOther) {
  struct Case {
    double topBow, frontBow;
    int facesInResult;
    double tolerance;  // the largest the result may carry
    double volumeTolerance;
  };
  const Case cases[] = {
      {0.015, 0, 6, KelModelResolution, 1e-6},
      {0, 0.015, 6, KelModelResolution, 1e-6},
      // The front's p-curve kept, the front face 0.004 short of the top one in its middle:
      // the box's volume within that sliver's.
      {0.015, 0.004, 6, 1.02 * 0.004 + KelModelResolution, 0.1},
      {0.015, 0.015, 4, KelModelResolution, 0},
  };
  for (const Case& c : cases) {
    Transferred t(BoxWithStrayPCurves(c.topBow, c.frontBow), false);
    const std::string name = "top " + std::to_string(c.topBow) + " front " + std::to_string(c.frontBow);
    ASSERT_TRUE(t.described) << t.message;
    ASSERT_TRUE(t.report.HasBody()) << name << "\n" << t.Text();
    EXPECT_TRUE(t.report.IsValid()) << name << "\n" << t.Text();
    EXPECT_EQ(t.report.FacesInResult(), c.facesInResult) << name << "\n" << t.Text();
    EXPECT_LE(t.report.MaxTolerance(), c.tolerance) << name << "\n" << t.Text();
    if (c.facesInResult == 6) {
      EXPECT_EQ(t.report.GetNbSolids(), 1) << name << "\n" << t.Text();
      EXPECT_NEAR(t.report.Volume(), 1000, c.volumeTolerance) << name << "\n" << t.Text();
    } else {
      EXPECT_EQ(t.report.FacesUnsuccessful(), 2) << name << "\n" << t.Text();
      EXPECT_NE(t.Text().find("UnMergedEdgeERR_404"), std::string::npos) << name << "\n" << t.Text();
      EXPECT_NEAR(t.report.Area(), 400, 1e-6) << name << "\n" << t.Text();
    }
  }
}

// Open CASCADE's box stores some wires backwards: the loops are given in the order in which
// their edges connect, so the box keeps its outward faces and a positive volume.
TEST(KelShapeTranslator, AKernelBoxComesOutOfPositiveVolume) {
  Transferred t(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), false);
  ASSERT_TRUE(t.report.HasBody()) << t.Text();
  EXPECT_NEAR(t.report.Volume(), 6, 1e-9) << t.Text();
}

// An edge is its shape and its location: the same box placed twice shares no edge between its
// two places, and comes out as two solids, not as loose sheets.
TEST(KelShapeTranslator, TheSameShapeAtTwoLocationsIsTwoSolids) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  gp_Trsf move;
  move.SetTranslation(gp_Vec(3, 0, 0));
  BRep_Builder builder;
  TopoDS_Compound two;
  builder.MakeCompound(two);
  builder.Add(two, box);
  builder.Add(two, box.Moved(TopLoc_Location(move)));
  Transferred t(two, false);
  ASSERT_TRUE(t.described) << t.message;
  EXPECT_EQ(t.translator.GetAccount().solids, 2);
  EXPECT_EQ(t.translator.GetAccount().edges, 24);
  EXPECT_EQ(t.translator.GetAccount().vertices, 16);
  ASSERT_TRUE(t.report.HasBody()) << t.Text();
  EXPECT_EQ(t.report.GetNbSolids(), 2) << t.Text();
  EXPECT_TRUE(t.report.IsValid()) << t.Text();
  EXPECT_NEAR(t.report.Volume(), 2, 1e-9) << t.Text();
}

// A shape with nothing to transfer, a file that is not there, one that is neither STEP nor
// BREP: each is refused with its reason.
TEST(KelShapeTranslator, WhatCannotBeReadOrHoldsNoFaceIsRefusedWithItsReason) {
  TopoDS_Shape shape;
  std::string message;
  EXPECT_FALSE(KelShapeTranslator::ReadShapeFile("no-such-file.step", shape, message));
  EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
  {
    std::ofstream("garbage.brep") << "this is no shape\n";
  }
  EXPECT_FALSE(KelShapeTranslator::ReadShapeFile("garbage.brep", shape, message));
  EXPECT_FALSE(message.empty());
  {
    std::ofstream("broken.step") << "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=GARBAGE(;\nENDSEC;\n";
  }
  shape.Nullify();
  EXPECT_FALSE(KelShapeTranslator::ReadShapeFile("broken.step", shape, message));
  EXPECT_FALSE(message.empty());
  std::remove("garbage.brep");
  std::remove("broken.step");

  BRep_Builder builder;
  TopoDS_Compound empty;
  builder.MakeCompound(empty);
  builder.Add(empty, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
  Transferred t(empty, false);
  EXPECT_FALSE(t.described);
  EXPECT_EQ(t.translator.GetAccount().freeEdges, 1);
  EXPECT_NE(t.message.find("no face"), std::string::npos) << t.message;
}

}  // namespace
