#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KelBasicCurve.h"
#include "KelFrFNurbsBipar.h"
#include "KelFrFNurbsMultiForm.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMathConstants.h"
#include "KelNurbsSurface.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

// The pieces of a C2 conversion: each is C2 (its own NURBS form has no break), they chain
// end to end, and together they draw the original curve between its limits.
std::vector<KelCurve*> ConvertAndCheck(KelGeoFactory* factory, KelCurve* curve, double deformation,
                                       int allowedBreaks, const char* what) {
  KelFrFNurbsMultiForm form(nullptr, curve, nullptr, factory->GetTolerance());
  form.OptimiseContinuities(deformation, allowedBreaks, 0, nullptr, 0);
  int count = 0;
  std::unique_ptr<KelCurve*[]> array(form.ConvertToC2NurbsCurves(factory, count, 0.0));
  std::vector<KelCurve*> pieces(array.get(), array.get() + count);
  for (size_t k = 0; k < pieces.size(); ++k) {
    KelFrFNurbsMultiForm pieceForm(nullptr, pieces[k], nullptr, factory->GetTolerance());
    EXPECT_EQ(pieceForm.GetNumberOfBreaks(), 0) << what << " piece " << k;
    if (k > 0) {
      KelMathPoint end, start;
      pieces[k - 1]->GetEndPoint(end);
      pieces[k]->GetStartPoint(start);
      ExpectNearPoint(start, end, what);
    }
  }
  KelMathPoint a, b;
  curve->GetStartPoint(a);
  pieces.front()->GetStartPoint(b);
  ExpectNearPoint(a, b, what);
  curve->GetEndPoint(a);
  pieces.back()->GetEndPoint(b);
  ExpectNearPoint(a, b, what);
  return pieces;
}

// Interior knots of multiplicity above degree - 2 are the breaks: the curve is cut there,
// and nowhere else, with each piece the same curve as before.
TEST(KelFrFNurbsMultiForm, CutsANurbsCurveAtItsBreaks) {
  KelGeoFactory* factory = new KelGeoFactory();
  const std::vector<KelMathPoint> poles = {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 1}, {4, -1, 0}, {5, 0, 2}, {6, 1, 1}};
  KelBasicCurve* cubic = factory->CreateNurbsCurve(3, poles, {}, {0, 1, 2, 3}, {4, 2, 1, 4});
  KelFrFNurbsMultiForm form(nullptr, cubic, nullptr, factory->GetTolerance());
  EXPECT_EQ(form.GetNumberOfArcs(), 3);
  EXPECT_EQ(form.GetNumberOfBreaks(), 1);
  std::vector<KelCurve*> pieces = ConvertAndCheck(factory, cubic, 0, form.GetNumberOfArcs() - 1, "cubic");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0]->GetEndParam().GetParam(), 1, 1e-12);
  EXPECT_EQ(pieces[1]->GetTypeId(), KelNurbsCurveTypeCode);
  for (double t : {0.3, 1.7, 2.9}) {
    KelCurve* piece = pieces[t < 1 ? 0 : 1];
    ExpectNearPoint(piece->EvalPoint(KelCrvParam(t)), cubic->EvalPoint(KelCrvParam(t)), "cubic piece");
  }
  factory->Release();
}

// The continuity is raised where the curve moves by no more than the deformation, unless
// the breaks may stay (segmentation).
TEST(KelFrFNurbsMultiForm, RaisesContinuityWithinTheDeformation) {
  struct Case {
    const char* name;
    std::vector<KelMathPoint> poles;
    double deformation;
    int allowedBreaks;
    size_t pieces;
  };
  const Case cases[] = {
      {"straight polyline", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 0, 1},
      {"straight polyline, breaks allowed", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0, 1, 2},
      {"corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 0, 2},
      {"unevenly straight", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 0.01, 0, 2},
  };
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelBasicCurve* polyline = factory->CreateNurbsCurve(1, c.poles, {}, {0, 1, 2}, {2, 1, 2});
    EXPECT_EQ(ConvertAndCheck(factory, polyline, c.deformation, c.allowedBreaks, c.name).size(), c.pieces) << c.name;
    factory->Release();
  }
}

// Conics take their quasi-angular form, which is C2 and exact: every piece stays on the conic.
TEST(KelFrFNurbsMultiForm, ConvertsConicArcsToC2) {
  struct Case {
    const char* name;
    double a, b, start, end;
  };
  const Case cases[] = {{"circular arc", 2, 2, 0, 1.5 * KelPI},
                        {"full circle", 2, 2, 0, 2 * KelPI},
                        {"elliptic arc", 3, 1, 0.2, 2.5}};
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelBasicCurve* conic = c.a == c.b ? factory->CreateCircle({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, c.a, c.start, c.end)
                                      : factory->CreateEllipse({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, c.a, c.b, c.start, c.end);
    std::vector<KelCurve*> pieces = ConvertAndCheck(factory, conic, 0, 0, c.name);
    // One piece: the conic's own form is C2 (its default rational form would break at
    // every double knot).
    EXPECT_EQ(pieces.size(), 1u) << c.name;
    for (KelCurve* piece : pieces) {
      EXPECT_EQ(piece->GetTypeId(), KelNurbsCurveTypeCode) << c.name;
      for (double r : {0.1, 0.5, 0.9}) {
        KelCrvParam t;
        t.SetParam(r, piece->GetStartParam(), piece->GetEndParam());
        KelMathPoint p = piece->EvalPoint(t);
        const double x = (p.x - 1) / c.a, y = (p.y - 1) / c.b;
        EXPECT_NEAR(x * x + y * y, 1, 1e-9) << c.name;
        EXPECT_NEAR(p.z, 0, 1e-12) << c.name;
      }
    }
    factory->Release();
  }
}

TEST(KelFrFNurbsMultiForm, PCurvePiecesStayOnTheirSurface) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
  KelPNurbs* pcurve = factory->CreatePNurbs(plane, 2, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {}, {0, 1, 2}, {3, 1, 3});
  std::vector<KelCurve*> pieces = ConvertAndCheck(factory, pcurve, 0, 0, "p-curve");
  ASSERT_EQ(pieces.size(), 2u);
  for (KelCurve* piece : pieces) {
    auto onPlane = dynamic_cast<KelPCurve*>(piece);
    ASSERT_NE(onPlane, nullptr);
    EXPECT_EQ(onPlane->GetSurface(), plane);
    EXPECT_EQ(piece->GetTypeId(), KelPNurbsTypeCode);
  }
  factory->Release();
}

// A bilinear NURBS surface with an interior U knot: cut in two along U, or made one piece
// when the knot can go without moving the surface.
TEST(KelFrFNurbsBipar, CutsANurbsSurfaceIntoAGridOfC2Pieces) {
  struct Case {
    const char* name;
    double middleHeight;
    int nu;
  };
  const Case cases[] = {{"flat", 0, 1}, {"bent", 1, 2}};
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    const std::vector<KelMathPoint> poles = {{0, 0, 0}, {0, 1, 0}, {1, 0, c.middleHeight},
                                             {1, 1, c.middleHeight}, {2, 0, 0}, {2, 1, 0}};
    KelNurbsSurface* surface =
        factory->CreateNurbsSurface(1, 1, 3, 2, poles, {}, {0, 1, 2}, {2, 1, 2}, {0, 1}, {2, 2});
    KelFrFNurbsBipar bipar(nullptr, surface, nullptr, factory->GetTolerance());
    int breaksU = 0, breaksV = 0;
    bipar.GetNumberOfBreaks(breaksU, breaksV);
    EXPECT_EQ(breaksU, 1) << c.name;
    EXPECT_EQ(breaksV, 0) << c.name;
    bipar.OptimiseContinuities(0, 0);
    int nu = 0, nv = 0;
    std::unique_ptr<KelSurface*[]> pieces(bipar.ConvertToC2NurbsSurfaces(factory, nu, nv));
    EXPECT_EQ(nu, c.nu) << c.name;
    EXPECT_EQ(nv, 1) << c.name;
    KelSurface* last = pieces[static_cast<size_t>(nu - 1)];
    EXPECT_EQ(last->GetTypeId(), KelNurbsSurfaceTypeCode);
    KelSurParam corner(last->GetLimits().GetHighU(), last->GetLimits().GetHighV());
    ExpectNearPoint(last->EvalPoint(corner), {2, 1, 0}, c.name);
    factory->Release();
  }
}

}  // namespace
