#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "KelBasicCurve.h"
#include "KelError.h"
#include "KelFrFNurbsBipar.h"
#include "KelFrFNurbsMultiForm.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMathConstants.h"
#include "KelNurbsSurface.h"
#include "KelPNurbs.h"
#include "KelSurLimits.h"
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

// A periodic B-spline made non-periodic keeps unclamped knots beyond its range: Open
// CASCADE's periodic three-span circle of radius 5 (rational quadratic, double knots every
// third of a turn) becomes knots -2 pi / 3 (1), 0 (2), 2 pi / 3 (2), 4 pi / 3 (2), 2 pi (2),
// 8 pi / 3 (1), its range [0, 2 pi] between the second and the fifth. Its breaks are the two
// double knots inside the range, never its ends, and its C2 pieces are its three arcs.
struct UnclampedCircle {
  static constexpr double r = 5;
  std::vector<KelMathPoint2D> poles;
  std::vector<double> weights, knots;
  std::vector<int> mults = {1, 2, 2, 2, 2, 1};
  UnclampedCircle() {
    for (int k = 0; k <= 6; ++k) {
      const double angle = k * KelPI / 3, distance = k % 2 ? 2 * r : r;
      poles.emplace_back(distance * std::cos(angle), distance * std::sin(angle));
      weights.push_back(k % 2 ? 0.5 : 1.0);
    }
    for (int k = -1; k <= 4; ++k) knots.push_back(k * 2 * KelPI / 3);
  }
};

TEST(KelFrFNurbsMultiForm, BreaksAnUnclampedCurveOnlyInsideItsRange) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const UnclampedCircle c;
  KelPNurbs* circle = factory->CreatePNurbs(plane, 2, c.poles, c.weights, c.knots, c.mults);
  KelFrFNurbsMultiForm form(nullptr, circle, nullptr, factory->GetTolerance());
  EXPECT_EQ(form.GetNumberOfBreaks(), 2);
  std::vector<KelCurve*> pieces = ConvertAndCheck(factory, circle, 0, 0, "unclamped circle");
  ASSERT_EQ(pieces.size(), 3u);
  for (size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_NEAR(pieces[k]->GetStartParam().GetParam(), k * 2 * KelPI / 3, 1e-12) << k;
    for (double ratio : {0.0, 0.3, 1.0}) {
      KelCrvParam t;
      t.SetParam(ratio, pieces[k]->GetStartParam(), pieces[k]->GetEndParam());
      const KelMathPoint p = pieces[k]->EvalPoint(t);
      EXPECT_NEAR(std::hypot(p.x, p.y), c.r, 1e-9) << k;
    }
  }
  factory->Release();
}

// The cylinder of height 10 swept by a circle of degree 2: its poles and weights, the circle's
// own at z = 0 and z = 10, and its NURBS surface.
template <class Circle>
KelNurbsSurface* SweptCylinder(KelGeoFactory* factory, const Circle& c) {
  std::vector<KelMathPoint> poles;
  std::vector<double> weights;
  for (size_t i = 0; i < c.poles.size(); ++i)
    for (double z : {0.0, 10.0}) {
      poles.emplace_back(c.poles[i].x, c.poles[i].y, z);
      weights.push_back(c.weights[i]);
    }
  return factory->CreateNurbsSurface(2, 1, static_cast<int>(c.poles.size()), 2, poles, weights, c.knots, c.mults,
                                     {0, 10}, {2, 2});
}

// The cylinder of radius 5 and height 10 swept by that circle: its U breaks are the two double
// knots inside its bounds; its continuity is optimised without the kernel refusing an index,
// and it is cut into its three thirds of a turn, each on the cylinder.
TEST(KelFrFNurbsBipar, BreaksAnUnclampedSurfaceOnlyInsideItsBounds) {
  KelGeoFactory* factory = new KelGeoFactory();
  const UnclampedCircle c;
  KelNurbsSurface* surface = SweptCylinder(factory, c);
  KelFrFNurbsBipar bipar(nullptr, surface, nullptr, factory->GetTolerance());
  int breaksU = 0, breaksV = 0;
  bipar.GetNumberOfBreaks(breaksU, breaksV);
  EXPECT_EQ(breaksU, 2);
  EXPECT_EQ(breaksV, 0);
  EXPECT_EQ(bipar.OptimiseContinuities(0, 0), 0);
  int nu = 0, nv = 0;
  std::unique_ptr<KelSurface*[]> pieces(bipar.ConvertToC2NurbsSurfaces(factory, nu, nv));
  ASSERT_EQ(nu, 3);
  ASSERT_EQ(nv, 1);
  for (int k = 0; k < nu; ++k) {
    const KelSurLimits& limits = pieces[static_cast<size_t>(k)]->GetLimits();
    EXPECT_NEAR(limits.GetLowU(), k * 2 * KelPI / 3, 1e-12) << k;
    EXPECT_NEAR(limits.GetHighU(), (k + 1) * 2 * KelPI / 3, 1e-12) << k;
    const KelMathPoint p = pieces[static_cast<size_t>(k)]->EvalPoint(KelSurParam((k + 0.4) * 2 * KelPI / 3, 3));
    EXPECT_NEAR(std::hypot(p.x, p.y), c.r, 1e-9) << k;
    EXPECT_NEAR(p.z, 3, 1e-9) << k;
  }
  factory->Release();
}

// The circle of radius 5 in four quarter arcs (rational quadratic, double knots, clamped at 0
// and 2 pi), as some systems write circles and cylinders: the corner poles of weight sqrt(2)/2
// and the poles on the circle of weight 1, or, in the form of one I-DEAS file, the corners of
// weight 1 and the poles on the circle alternately of weight 1 and 2 (the same circle). Two
// quarter arcs join exactly into a half circle only through a pole of weight 0, which no kernel
// curve or surface accepts: the knot between them must stay a break.
struct QuarterArcCircle {
  static constexpr double r = 5;
  std::vector<KelMathPoint> poles;
  std::vector<double> weights;
  const std::vector<double> knots = {0, KelPI / 2, KelPI, 3 * KelPI / 2, 2 * KelPI};
  const std::vector<int> mults = {3, 2, 2, 2, 3};
  explicit QuarterArcCircle(bool alternate) {
    for (int k = 0; k <= 8; ++k) {
      const double angle = k * KelPI / 4, distance = k % 2 ? r * std::sqrt(2.0) : r;
      const double onCircle = alternate ? (k % 4 == 0 ? 1.0 : 2.0) : 1.0;
      poles.emplace_back(distance * std::cos(angle), distance * std::sin(angle), 0);
      weights.push_back(k % 2 ? (alternate ? 1.0 : std::sqrt(0.5)) : onCircle);
    }
  }
};

const char* WeightForm(bool alternate) { return alternate ? "weights 1 and 2" : "weights sqrt(2)/2"; }

TEST(KelFrFNurbsMultiForm, KeepsTheKnotsWhoseRemovalWouldMakeAWeightOfZero) {
  for (bool alternate : {false, true}) {
    KelGeoFactory* factory = new KelGeoFactory();
    const QuarterArcCircle c(alternate);
    KelCurve* circle = factory->CreateNurbsCurve(2, c.poles, c.weights, c.knots, c.mults);
    std::vector<KelCurve*> pieces;
    try {
      pieces = ConvertAndCheck(factory, circle, 0, 0, WeightForm(alternate));
    } catch (KelError* error) {
      ADD_FAILURE() << WeightForm(alternate) << " : " << error->GetMsgId();
      error->Flush();
    }
    EXPECT_EQ(pieces.size(), 4u) << WeightForm(alternate);
    for (KelCurve* piece : pieces)
      for (double ratio : {0.3, 0.5}) {
        KelCrvParam t;
        t.SetParam(ratio, piece->GetStartParam(), piece->GetEndParam());
        const KelMathPoint p = piece->EvalPoint(t);
        EXPECT_NEAR(std::hypot(p.x, p.y), c.r, 1e-9) << WeightForm(alternate);
      }
    factory->Release();
  }
}

// The cylinder of height 10 swept by that circle: cut into its four quarters, each on it.
TEST(KelFrFNurbsBipar, KeepsTheKnotsWhoseRemovalWouldMakeAWeightOfZero) {
  for (bool alternate : {false, true}) {
    KelGeoFactory* factory = new KelGeoFactory();
    const QuarterArcCircle c(alternate);
    KelNurbsSurface* surface = SweptCylinder(factory, c);
    KelFrFNurbsBipar bipar(nullptr, surface, nullptr, factory->GetTolerance());
    int nu = 0, nv = 0;
    std::unique_ptr<KelSurface*[]> pieces;
    try {
      bipar.OptimiseContinuities(0, 0);
      pieces.reset(bipar.ConvertToC2NurbsSurfaces(factory, nu, nv));
    } catch (KelError* error) {
      ADD_FAILURE() << WeightForm(alternate) << " : " << error->GetMsgId();
      error->Flush();
    }
    EXPECT_EQ(nu, 4) << WeightForm(alternate);
    EXPECT_EQ(nv, 1) << WeightForm(alternate);
    for (int k = 0; k < nu; ++k) {
      const KelSurLimits& limits = pieces[static_cast<size_t>(k)]->GetLimits();
      for (double ratio : {0.0, 0.3, 0.5, 1.0}) {
        const double u = limits.GetLowU() + ratio * (limits.GetHighU() - limits.GetLowU());
        const KelMathPoint p = pieces[static_cast<size_t>(k)]->EvalPoint(KelSurParam(u, 3));
        EXPECT_NEAR(std::hypot(p.x, p.y), c.r, 1e-9) << WeightForm(alternate) << " " << k << " " << ratio;
      }
    }
    factory->Release();
  }
}

}  // namespace
