/*
 * Builds kernel faces from stored surfaces and p-curves, then has the kernel heal and judge them.
 * AddFace just records its pointers, so surfaces and p-curves must live until Build has run. Both
 * checks build the shell on first need and then reuse it, so a face added later is not judged
 * until Build is called again, which starts a new shell from all the faces.
 */
#include "KelTopLooseFaces.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"

struct KelTopLooseFaces::Rep {
  struct Face {
    const KelSurface* surface;
    std::vector<std::vector<const KelPCurve*>> loops;
  };
  double precision;
  std::vector<Face> faces;
  TopoDS_Shell shell;
  // Kept from Build so that SewHealAndCheck can tell whether a face was lost.
  int made = 0;
  bool built = false;
};

KelTopLooseFaces::KelTopLooseFaces(double precision) : _rep(std::make_unique<Rep>()) {
  _rep->precision = precision;
  KelOcctSilence();
}

KelTopLooseFaces::~KelTopLooseFaces() = default;

void KelTopLooseFaces::AddFace(const KelSurface* surface, const std::vector<std::vector<const KelPCurve*>>& loops) {
  _rep->faces.push_back({surface, loops});
}

int KelTopLooseFaces::Build() {
  BRep_Builder builder;
  builder.MakeShell(_rep->shell);
  int made = 0;
  for (const Rep::Face& f : _rep->faces) {
    try {
      const Handle(Geom_Surface) surface = KelOcctSurface(f.surface);
      TopoDS_Face face;
      builder.MakeFace(face, surface, _rep->precision);
      for (const auto& loop : f.loops) {
        BRepBuilderAPI_MakeWire wire;
        for (const KelPCurve* pcurve : loop) {
          BRepBuilderAPI_MakeEdge edge(KelOcctPCurve2d(pcurve), surface, pcurve->GetStartParam().GetParam(),
                                       pcurve->GetEndParam().GetParam());
          if (edge.IsDone()) wire.Add(edge.Edge());
        }
        if (wire.IsDone()) builder.Add(face, wire.Wire());
      }
      // The edges were made from p-curves on the surface and have no 3D curves yet; sewing and
      // checking work with those curves.
      BRepLib::BuildCurves3d(face);
      builder.Add(_rep->shell, face);
      // Counted after the face is in the shell, so one that threw earlier is not counted.
      ++made;
    } catch (const Standard_Failure&) {
      // A face the kernel cannot make is left out: the checker then refuses the shell.
    }
  }
  _rep->built = true;
  _rep->made = made;
  return made;
}

bool KelTopLooseFaces::HealAndCheck() {
  if (!_rep->built) Build();
  try {
    ShapeFix_Shape fix(_rep->shell);
    fix.SetPrecision(_rep->precision);
    // With a precision of 0.001, healing may raise tolerances up to 0.1.
    fix.SetMaxTolerance(100 * _rep->precision);
    fix.Perform();
    return BRepCheck_Analyzer(fix.Shape()).IsValid();
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool KelTopLooseFaces::SewHealAndCheck() {
  if (!_rep->built) Build();
  try {
    BRepBuilderAPI_Sewing sewing(_rep->precision);
    for (TopExp_Explorer face(_rep->shell, TopAbs_FACE); face.More(); face.Next()) sewing.Add(face.Current());
    sewing.Perform();
    ShapeFix_Shape fix(sewing.SewedShape());
    fix.SetPrecision(_rep->precision);
    fix.SetMaxTolerance(100 * _rep->precision);
    fix.Perform();
    int faces = 0;
    for (TopExp_Explorer face(fix.Shape(), TopAbs_FACE); face.More(); face.Next()) ++faces;
    // Validity alone is not enough, since a shape that lost a face can still be valid: 6 faces
    // made and 5 found answers false.
    return BRepCheck_Analyzer(fix.Shape()).IsValid() && faces == _rep->made;
  } catch (const Standard_Failure&) {
    return false;
  }
}
