#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelCatalogueRun.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMathConstants.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMObjects.h"
#include "KelModelCatalogue.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"
#include "KelSurLimits.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelReportedObjects.h"

// The smallest shapes that show why the host refused whole bodies of models other systems
// wrote, each made through the M-model library as a translator makes it from an Open CASCADE
// shape: every one comes out valid, a solid of its closed-form volume or a sheet, with its
// closed-form area, every face in it, nothing reported.
namespace {

using Use = KelCatalogueModel::Use;
const double turn = 2 * KelPI;

KelPCurve* PLine(KelCatalogueModel& m, KelSurface* surface, double u0, double v0, double u1, double v1) {
  return m.GetFactory()->CreatePLine(surface, {u0, v0}, {u1, v1});
}

// The arc of the circle about centre in a plane's parameters from angle a0 to a1 (from a
// towards b, the images there of the circle's two axes) as Open CASCADE's default B-spline
// form of a trimmed circle gives it: rational quadratic, floor(1.2 (a1 - a0) / pi) + 1 equal
// spans, clamped, its knots at the spans' angles. Inside a span the parameter is not the
// angle: at r = 5 a point is up to 0.2 from the angle's.
KelPNurbs* OcctArc(KelCatalogueModel& m, KelSurface* plane, double radius, const KelMathPoint2D& a,
                   const KelMathPoint2D& b, double a0, double a1) {
  const int spans = static_cast<int>(std::floor(1.2 * (a1 - a0) / KelPI)) + 1;
  const double half = (a1 - a0) / spans / 2;
  auto at = [&](double angle, double distance) {
    const double x = distance * std::cos(angle), y = distance * std::sin(angle);
    return KelMathPoint2D(x * a.x + y * b.x, x * a.y + y * b.y);
  };
  std::vector<KelMathPoint2D> poles;
  std::vector<double> weights, knots;
  std::vector<int> mults;
  for (int k = 0; k < spans; ++k) {
    const double start = a0 + 2 * half * k;
    poles.push_back(at(start, radius));
    weights.push_back(1);
    poles.push_back(at(start + half, radius / std::cos(half)));
    weights.push_back(std::cos(half));
    knots.push_back(start);
    mults.push_back(k == 0 ? 3 : 2);
  }
  poles.push_back(at(a1, radius));
  weights.push_back(1);
  knots.push_back(a1);
  mults.push_back(3);
  return m.GetFactory()->CreatePNurbs(plane, 2, poles, weights, knots, mults);
}

// The same arc as the rational quadratic of its quarter arcs (a0 and a1 on quarter turns).
KelPNurbs* QuarterArc(KelCatalogueModel& m, KelSurface* plane, double radius, const KelMathPoint2D& a,
                      const KelMathPoint2D& b, double a0, double a1) {
  const int first = static_cast<int>(std::lround(a0 / (KelPI / 2)));
  const int quarters = static_cast<int>(std::lround((a1 - a0) / (KelPI / 2)));
  std::vector<KelMathPoint2D> poles;
  std::vector<double> weights, knots;
  std::vector<int> mults;
  for (int k = 2 * first; k <= 2 * (first + quarters); ++k) {
    const double angle = k * KelPI / 4, distance = k % 2 ? radius * std::sqrt(2.0) : radius;
    const double x = distance * std::cos(angle), y = distance * std::sin(angle);
    poles.emplace_back(x * a.x + y * b.x, x * a.y + y * b.y);
    weights.push_back(k % 2 ? std::sqrt(0.5) : 1.0);
  }
  for (int q = 0; q <= quarters; ++q) {
    knots.push_back((first + q) * KelPI / 2);
    mults.push_back(q == 0 || q == quarters ? 3 : 2);
  }
  return m.GetFactory()->CreatePNurbs(plane, 2, poles, weights, knots, mults);
}

// The cylinder of radius 5 about Z from z = 0 to 10 with its two discs, as a translator gives
// Open CASCADE's BRepPrimAPI_MakeCylinder(5, 10): the lateral face closed by its seam at angle
// 0, used once each way; each circle one edge, or two edges meeting at the angles given; the
// circles' p-curves on the discs in the form asked for. The host cuts the lateral face along
// the iso opposite its seam, at angle pi, and with it every circle's edge that the cut crosses.
//
// The lateral surface is the cylinder, or Open CASCADE's periodic B-spline cylinder (rational
// quadratic in U, three spans of a third of a turn each, double knots) as a translator gives
// it once made non-periodic: unclamped, its U knots -2 pi / 3 (1), 0 (2), 2 pi / 3 (2),
// 4 pi / 3 (2), 2 pi (2), 8 pi / 3 (1), its range from the second to the fifth; its U is the
// angle at each third of a turn only. Without discs the lateral face stands alone, a sheet.
enum class Circles { OcctSpans, Quarters };
enum class Lateral { Cylinder, UnclampedNurbs };
struct CylinderShape {
  Circles circles = Circles::OcctSpans;
  std::vector<double> corners = {0};  // the angles of each circle's vertices, from 0 on
  Lateral lateral = Lateral::Cylinder;
  bool discs = true;
  // The seam as a translator's other form gives it: one edge per use, the two declared a couple.
  bool seamCouple = false;
};

KelSurface* LateralSurface(KelCatalogueModel& m, Lateral lateral, double r, double h) {
  const KelSurLimits limits(0, turn, 0, h);
  if (lateral == Lateral::Cylinder) return m.GetFactory()->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, &limits);
  std::vector<KelMathPoint> poles;
  std::vector<double> weights, knots;
  for (int k = 0; k <= 6; ++k) {
    const double angle = k * KelPI / 3, distance = k % 2 ? 2 * r : r;
    for (double z : {0.0, h}) {
      poles.emplace_back(distance * std::cos(angle), distance * std::sin(angle), z);
      weights.push_back(k % 2 ? 0.5 : 1.0);
    }
  }
  for (int k = -1; k <= 4; ++k) knots.push_back(k * turn / 3);
  return m.GetFactory()->CreateNurbsSurface(2, 1, 7, 2, poles, weights, knots, {1, 2, 2, 2, 2, 1}, {0, h}, {2, 2},
                                            &limits);
}

void BuildCylinder(KelCatalogueModel& m, const CylinderShape& shape) {
  constexpr double r = 5.0, h = 10.0;
  std::vector<double> angles = shape.corners;
  angles.push_back(turn);
  const std::size_t n = shape.corners.size();
  auto at = [&](double angle, double z) { return KelMathPoint(r * std::cos(angle), r * std::sin(angle), z); };
  std::vector<KelMMMVertex*> low, high;
  for (std::size_t k = 0; k < n; ++k) low.push_back(m.Vertex(at(angles[k], 0))), high.push_back(m.Vertex(at(angles[k], h)));
  std::vector<KelMMMEdge*> bottomArcs, topArcs;
  for (std::size_t k = 0; k < n; ++k) {
    bottomArcs.push_back(m.Edge(low[k], low[(k + 1) % n]));
    topArcs.push_back(m.Edge(high[k], high[(k + 1) % n]));
  }
  KelMMMEdge* seam = m.Edge(low[0], high[0]);
  KelMMMEdge* seamBack = shape.seamCouple ? m.Edge(low[0], high[0]) : seam;
  KelSurface* side = LateralSurface(m, shape.lateral, r, h);
  KelMMMFace* lateral = m.Face(side);
  std::vector<Use> uses;
  for (std::size_t k = 0; k < n; ++k) uses.push_back({bottomArcs[k], 1, {PLine(m, side, angles[k], 0, angles[k + 1], 0)}});
  uses.push_back({seam, 1, {PLine(m, side, turn, 0, turn, h)}});
  for (std::size_t k = n; k-- > 0;) uses.push_back({topArcs[k], -1, {PLine(m, side, angles[k], h, angles[k + 1], h)}});
  uses.push_back({seamBack, -1, {PLine(m, side, 0, 0, 0, h)}});
  KelMMMLoop* loop = m.Loop(lateral, uses);
  if (shape.seamCouple) m.Link(loop->AddDupEdCouple(static_cast<int>(n) + 1, 2 * static_cast<int>(n) + 2));
  if (!shape.discs) {
    m.Sheet(m.Shell({lateral}));
    m.ExpectBody(0, 1, 2 * static_cast<int>(n) + (shape.seamCouple ? 2 : 1), 2 * static_cast<int>(n), 0, 2 * KelPI * r * h, 1.0e-6);
    return;
  }
  KelGeoFactory* f = m.GetFactory();
  const KelSurLimits disc(-r, r, -r, r);
  // The bottom's U x V = Y x X points down, out of the solid; the top's X x Y up.
  KelSurface* bottomPlane = f->CreatePlane({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &disc);
  KelSurface* topPlane = f->CreatePlane({0, 0, h}, {1, 0, 0}, {0, 1, 0}, &disc);
  KelMMMFace* bottom = m.Face(bottomPlane);
  KelMMMFace* top = m.Face(topPlane);
  auto arc = shape.circles == Circles::OcctSpans ? OcctArc : QuarterArc;
  // Seen along each disc's own normal, counterclockwise: the bottom's arcs backward, the top's
  // forward.
  std::vector<Use> bottomUses, topUses;
  for (std::size_t k = n; k-- > 0;)
    bottomUses.push_back({bottomArcs[k], -1, {arc(m, bottomPlane, r, {0, 1}, {1, 0}, angles[k], angles[k + 1])}});
  for (std::size_t k = 0; k < n; ++k)
    topUses.push_back({topArcs[k], 1, {arc(m, topPlane, r, {1, 0}, {0, 1}, angles[k], angles[k + 1])}});
  m.Loop(bottom, bottomUses);
  m.Loop(top, topUses);
  m.Solid(m.Shell({bottom, top, lateral}));
  m.ExpectBody(1, 3, 2 * static_cast<int>(n) + (shape.seamCouple ? 2 : 1), 2 * static_cast<int>(n), KelPI * r * r * h,
               2 * KelPI * r * h + 2 * KelPI * r * r, 1.0e-6);
}

// Two cylinders of radius 5 about Z, one above the other (z = 0 to 10 and 10 to 20), with a
// disc at each end: a solid of volume 500 pi whose two lateral faces meet on the circle at
// z = 10. Each lateral face is closed by its own seam, the lower one's at angle 0, the upper
// one's a quarter turn on (its surface's U starts along Y), and the circle they share comes in
// two edges between the two seams' ends, a quarter and three quarters: two edges that meet at
// both their ends, at one end in one face's loop and at the other end in the other's, as the
// cover of a pump writes a sphere on a cylinder. Each seam is one edge used twice, or two
// edges declared a couple.
void BuildStackedCylinders(KelCatalogueModel& m, bool seamCouples) {
  constexpr double r = 5.0, h = 10.0;
  KelGeoFactory* f = m.GetFactory();
  auto at = [&](double angle, double z) { return KelMathPoint(r * std::cos(angle), r * std::sin(angle), z); };
  KelMMMVertex* low = m.Vertex(at(0, 0));
  KelMMMVertex* lowerSeamTop = m.Vertex(at(0, h));
  KelMMMVertex* upperSeamFoot = m.Vertex(at(KelPI / 2, h));
  KelMMMVertex* high = m.Vertex(at(KelPI / 2, 2 * h));
  KelMMMEdge* bottomCircle = m.Edge(low, low);
  KelMMMEdge* lowerSeam = m.Edge(low, lowerSeamTop);
  KelMMMEdge* lowerSeamBack = seamCouples ? m.Edge(low, lowerSeamTop) : lowerSeam;
  KelMMMEdge* quarter = m.Edge(lowerSeamTop, upperSeamFoot);  // angles 0 to pi / 2
  KelMMMEdge* rest = m.Edge(upperSeamFoot, lowerSeamTop);     // angles pi / 2 to 2 pi
  KelMMMEdge* upperSeam = m.Edge(upperSeamFoot, high);
  KelMMMEdge* upperSeamBack = seamCouples ? m.Edge(upperSeamFoot, high) : upperSeam;
  KelMMMEdge* topCircle = m.Edge(high, high);

  const KelSurLimits limits(0, turn, 0, h);
  KelSurface* lower = f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, &limits);
  KelSurface* upper = f->CreateCylinder({0, 0, h}, {0, 0, 1}, {0, 1, 0}, r, &limits);
  KelMMMFace* lowerFace = m.Face(lower);
  KelMMMFace* upperFace = m.Face(upper);
  // On the upper surface the lower one's angle a is at U = a - pi / 2.
  KelMMMLoop* lowerLoop = m.Loop(lowerFace, {{bottomCircle, 1, {PLine(m, lower, 0, 0, turn, 0)}},
                                             {lowerSeam, 1, {PLine(m, lower, turn, 0, turn, h)}},
                                             {rest, -1, {PLine(m, lower, KelPI / 2, h, turn, h)}},
                                             {quarter, -1, {PLine(m, lower, 0, h, KelPI / 2, h)}},
                                             {lowerSeamBack, -1, {PLine(m, lower, 0, 0, 0, h)}}});
  KelMMMLoop* upperLoop = m.Loop(upperFace, {{rest, 1, {PLine(m, upper, 0, 0, 1.5 * KelPI, 0)}},
                                             {quarter, 1, {PLine(m, upper, 1.5 * KelPI, 0, turn, 0)}},
                                             {upperSeam, 1, {PLine(m, upper, turn, 0, turn, h)}},
                                             {topCircle, -1, {PLine(m, upper, 0, h, turn, h)}},
                                             {upperSeamBack, -1, {PLine(m, upper, 0, 0, 0, h)}}});
  if (seamCouples) {
    m.Link(lowerLoop->AddDupEdCouple(2, 5));
    m.Link(upperLoop->AddDupEdCouple(3, 5));
  }
  const KelSurLimits disc(-r, r, -r, r);
  // The bottom's U x V = Y x X points down, out of the solid; the top's X x Y up.
  KelSurface* bottomPlane = f->CreatePlane({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &disc);
  KelSurface* topPlane = f->CreatePlane({0, 0, 2 * h}, {1, 0, 0}, {0, 1, 0}, &disc);
  KelMMMFace* bottom = m.Face(bottomPlane);
  KelMMMFace* top = m.Face(topPlane);
  m.Loop(bottom, {{bottomCircle, -1, {OcctArc(m, bottomPlane, r, {0, 1}, {1, 0}, 0, turn)}}});
  m.Loop(top, {{topCircle, 1, {OcctArc(m, topPlane, r, {1, 0}, {0, 1}, KelPI / 2, KelPI / 2 + turn)}}});
  m.Solid(m.Shell({bottom, lowerFace, upperFace, top}));
  m.ExpectBody(1, 4, seamCouples ? 8 : 6, 4, KelPI * r * r * 2 * h, 2 * 2 * KelPI * r * h + 2 * KelPI * r * r, 1.0e-6);
}

struct ShapeRow {
  const char* name;
  std::function<void(KelCatalogueModel&)> build;
  // What the transfer gives today where the shape does not come out valid yet, for a cause
  // the shape shows besides its own.
  const char* pending = "";
};

void PrintTo(const ShapeRow& row, std::ostream* out) { *out << row.name; }

auto Cylinder(CylinderShape shape) {
  return [shape](KelCatalogueModel& m) { BuildCylinder(m, shape); };
}

const std::vector<ShapeRow>& Rows() {
  static const std::vector<ShapeRow> rows = {
      // A split edge keeps its p-curves on its edge curve.
      {"cylinder-circles-in-occt-spans", Cylinder({Circles::OcctSpans, {0}})},
      {"cylinder-circles-in-quarters", Cylinder({Circles::Quarters, {0}})},
      {"cylinder-circles-split-at-angle-2", Cylinder({Circles::OcctSpans, {0, 2}})},
      // Unclamped B-spline knots.
      {"unclamped-nurbs-cylinder-face", Cylinder({Circles::OcctSpans, {0}, Lateral::UnclampedNurbs, false})},
      {"unclamped-nurbs-cylinder", Cylinder({Circles::OcctSpans, {0}, Lateral::UnclampedNurbs})},
      // A short edge.
      {"cylinder-seam-couple-circles-in-occt-spans", Cylinder({Circles::OcctSpans, {0}, Lateral::Cylinder, true, true})},
      // An edge split 0.005 from its end, in both seam forms.
      {"cylinder-short-edge", Cylinder({Circles::OcctSpans, {0, turn - 0.001}})},
      {"cylinder-short-edge-seam-couple", Cylinder({Circles::OcctSpans, {0, turn - 0.001}, Lateral::Cylinder, true, true})},
      {"cylinder-short-edge-at-start", Cylinder({Circles::OcctSpans, {0, 0.001}})},
      // A circle of two edges between the seams of the two faces it bounds.
      {"stacked-cylinders-seams-a-quarter-apart", [](KelCatalogueModel& m) { BuildStackedCylinders(m, false); }},
      {"stacked-cylinders-seams-a-quarter-apart-seam-couples",
       [](KelCatalogueModel& m) { BuildStackedCylinders(m, true); }},
  };
  return rows;
}

class KelRealModelCausesTest : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(KelRealModelCausesTest, ComesOutValidWithItsVolumeAndArea) {
  KelCatalogueRun run(GetParam().build);
  ASSERT_EQ(run.buildError, "") << "the builder fails";
  KelCatalogueModel& m = run.model;
  ASSERT_TRUE(m.IsBuilt());
  run.Run();
  EXPECT_TRUE(run.answered);
  const std::vector<KelReportedObject>& unsuccessful = run.unsuccessful;
  if (*GetParam().pending) {
    GTEST_SKIP() << "today: " << GetParam().pending << (unsuccessful.empty() ? "" : " (" + unsuccessful.front().text + ")");
  }
  for (const KelReportedObject& r : unsuccessful) ADD_FAILURE() << "unsuccessful: " << r.text;
  for (const KelReportedObject& r : run.warnings) ADD_FAILURE() << "warning: " << r.text;
  KelBody* body = run.body;
  ASSERT_NE(body, nullptr);
  for (const KelMMMFace* face : m.GetFaces()) EXPECT_TRUE(run.InResult(face));
  std::unique_ptr<KelTopExport> exported;
  if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); })) {
    ADD_FAILURE() << "the body cannot be exported: " << KelTransferReportText(error);
    error->Flush();
    return;
  }
  const KelCatalogueModel::Outcome& outcome = m.GetOutcome();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  // Exact geometry needs no tolerance above the resolution: none is raised to hide a drift.
  EXPECT_LE(exported->GetMaxTolerance(), KelModelResolution);
  EXPECT_EQ(exported->GetNbSolids(), outcome.solids);
  if (outcome.solids) {
    EXPECT_NEAR(exported->GetVolume(), outcome.volume, outcome.tolerance * outcome.volume);
  }
  EXPECT_NEAR(exported->GetArea(), outcome.area, outcome.tolerance * outcome.area);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KelRealModelCausesTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<ShapeRow>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
