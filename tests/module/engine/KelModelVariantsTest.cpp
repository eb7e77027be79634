#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelCatalogueRun.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathVector.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObjects.h"
#include "KelModelCatalogue.h"
#include "KelNurbsSurface.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurface.h"
#include "KelSurLimits.h"
#include "KelTestCaseName.h"
#include "KelTopData.h"
#include "KelTopExport.h"
#include "KelReportedObjects.h"

// The closed models of the catalogue as other systems write them: the same solid, but the
// seam's two uses in the other order, the loop starting elsewhere, the seam's p-curves given
// in the other order, the lateral surface as a surface of revolution, of extrusion or as a
// rational B-spline, the poles and the apex with or without their degenerated edges, the box's
// hole with its circles in halves or its inner loops the wrong way round, a seam given as two
// edges or as two edges declared a couple, the torus's loop starting at each of its seams'
// uses. Whatever the variant, every face given is in the result or reported; a valid variant
// comes out as one valid solid of the model's volume.
namespace {

using Use = KelCatalogueModel::Use;
constexpr double r = 1.0, h = 2.0;
const double turn = 2 * KelPI;

KelPCurve* PLine(KelCatalogueModel& m, KelSurface* surface, double u0, double v0, double u1, double v1) {
  return m.GetFactory()->CreatePLine(surface, {u0, v0}, {u1, v1});
}

// The exact arc of radius r about the origin of a plane's parameters over the given quarters
// from the start of quarter firstQuarter (the angle a quarter turn each, from a towards b,
// the images there of the circle's two axes), as rational quadratic quarters.
// The same about centre with the given radius.
KelPNurbs* PArc(KelCatalogueModel& m, KelSurface* plane, const KelMathPoint2D& centre, double radius,
                const KelMathPoint2D& a, const KelMathPoint2D& b, int quarters, int firstQuarter) {
  static const double unit[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  std::vector<KelMathPoint2D> poles;
  std::vector<double> weights, knots;
  std::vector<int> mults;
  for (int k = 2 * firstQuarter; k <= 2 * (firstQuarter + quarters); ++k) {
    const double* e = unit[(k % 8 + 8) % 8];
    poles.emplace_back(centre.x + radius * (e[0] * a.x + e[1] * b.x), centre.y + radius * (e[0] * a.y + e[1] * b.y));
    weights.push_back(k % 2 ? std::sqrt(0.5) : 1.0);
  }
  for (int q = 0; q <= quarters; ++q) {
    knots.push_back((firstQuarter + q) * KelPI / 2);
    mults.push_back(q == 0 || q == quarters ? 3 : 2);
  }
  return m.GetFactory()->CreatePNurbs(plane, 2, poles, weights, knots, mults);
}
KelPNurbs* PArc(KelCatalogueModel& m, KelSurface* plane, const KelMathPoint2D& a, const KelMathPoint2D& b,
                int quarters = 4, int firstQuarter = 0) {
  return PArc(m, plane, {0, 0}, r, a, b, quarters, firstQuarter);
}

// The loop's uses from slot start on, as a translator may begin a loop at any edge.
std::vector<Use> StartingAt(std::vector<Use> uses, int start) {
  std::rotate(uses.begin(), uses.begin() + start, uses.end());
  return uses;
}

// The loop run the wrong way: its uses in the reverse order, each the other way; its edges are
// then no longer used once each way by the shell, which the model allows.
std::vector<Use> RunBackwards(KelCatalogueModel& m, std::vector<Use> uses) {
  std::reverse(uses.begin(), uses.end());
  for (Use& use : uses) {
    use.orientation = static_cast<short>(-use.orientation);
    m.AllowUnpairedEdge(use.edge);
  }
  return uses;
}

// The cylinder of radius 1 about Z from z = 0 to 2 with its two discs, as the catalogue's,
// whose lateral face comes in one of these forms.
enum class Lateral { Cylinder, Revolution, RevolutionDown, Extrusion, RationalNurbs };
struct CylinderForm {
  Lateral lateral = Lateral::Cylinder;
  bool seamDown = false;       // the seam edge runs from the top vertex down
  int start = 0;               // the lateral loop starts at this slot
  bool pcurvesSwapped = false;  // the seam's second use gives its p-curve first
  bool edgeCurves = false;      // each edge has its 3D curve as well
  int pieces = 1;               // each circle comes as this many edges of equal angles from the seam
  bool fromMinusPi = false;     // the lateral surface's angles run over [-pi, pi], the seam at x = -1
  bool twoSeamEdges = false;    // each side of the seam is an edge of its own, used once
  bool coupled = false;         // with twoSeamEdges, the two declared a couple of the lateral loop
  double radius = r, height = h;
  bool backwards = false;       // the lateral loop is given run the wrong way
};

// The lateral surface, of U the angle (but for the rational form, whose quarters meet the
// angle at each quarter turn) and V the height; RevolutionDown has V running down from the
// top, so its normal points at the axis and its face stands -1 on it.
KelSurface* LateralSurface(KelCatalogueModel& m, Lateral lateral, double u0, double r, double h) {
  KelGeoFactory* f = m.GetFactory();
  const KelSurLimits limits(u0, u0 + turn, 0, h);
  switch (lateral) {
    case Lateral::Cylinder:
      return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, &limits);
    case Lateral::Revolution:
      return f->CreateRevolutionSurface(f->CreateLine({r, 0, 0}, {r, 0, h}), {0, 0, 0}, {0, 0, 1}, &limits);
    case Lateral::RevolutionDown:
      return f->CreateRevolutionSurface(f->CreateLine({r, 0, h}, {r, 0, 0}), {0, 0, 0}, {0, 0, 1}, &limits);
    case Lateral::Extrusion:
      return f->CreateExtrusionSurface(f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, 0, turn), {0, 0, 1},
                                       &limits);
    case Lateral::RationalNurbs: {
      static const double unit[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
      std::vector<KelMathPoint> poles;
      std::vector<double> weights;
      for (int i = 0; i < 9; ++i)
        for (double z : {0.0, h}) {
          poles.emplace_back(r * unit[i][0], r * unit[i][1], z);
          weights.push_back(i % 2 ? std::sqrt(0.5) : 1.0);
        }
      return f->CreateNurbsSurface(2, 1, 9, 2, poles, weights, {0, KelPI / 2, KelPI, 3 * KelPI / 2, turn},
                                   {3, 2, 2, 2, 3}, {0, h}, {2, 2}, &limits);
    }
  }
  return nullptr;
}

void BuildCylinderForm(KelCatalogueModel& m, const CylinderForm& form) {
  KelGeoFactory* f = m.GetFactory();
  const double r = form.radius, h = form.height;
  const KelSurLimits disc(-r, r, -r, r);
  KelSurface* bottomPlane = f->CreatePlane({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &disc);
  KelSurface* topPlane = f->CreatePlane({0, 0, h}, {1, 0, 0}, {0, 1, 0}, &disc);
  KelMMMFace* bottom = m.Face(bottomPlane);
  KelMMMFace* top = m.Face(topPlane);
  // The circles' vertices from the seam's angle u0 on, and their arcs, counterclockwise about Z.
  const double u0 = form.fromMinusPi ? -KelPI : 0;
  const int n = form.pieces, quarters = 4 / n, firstQuarter = form.fromMinusPi ? -2 : 0;
  const double span = turn / n;
  auto at = [&](int k, double z) { return KelMathPoint(r * std::cos(u0 + k * span), r * std::sin(u0 + k * span), z); };
  std::vector<KelMMMVertex*> low, high;
  for (int k = 0; k < n; ++k) low.push_back(m.Vertex(at(k, 0))), high.push_back(m.Vertex(at(k, h)));
  std::vector<KelMMMEdge*> bottomArcs, topArcs;
  for (int k = 0; k < n; ++k) {
    bottomArcs.push_back(m.Edge(low[static_cast<std::size_t>(k)], low[static_cast<std::size_t>((k + 1) % n)]));
    topArcs.push_back(m.Edge(high[static_cast<std::size_t>(k)], high[static_cast<std::size_t>((k + 1) % n)]));
  }
  KelMMMEdge* seam = form.seamDown ? m.Edge(high[0], low[0]) : m.Edge(low[0], high[0]);
  KelMMMEdge* seamBack = !form.twoSeamEdges ? seam : form.seamDown ? m.Edge(high[0], low[0]) : m.Edge(low[0], high[0]);
  if (form.edgeCurves) {
    for (int k = 0; k < n; ++k) {
      const double a0 = u0 + k * span, a1 = a0 + span;
      m.EdgeCurve(bottomArcs[static_cast<std::size_t>(k)], f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, a0, a1));
      m.EdgeCurve(topArcs[static_cast<std::size_t>(k)], f->CreateCircle({0, 0, h}, {0, 0, 1}, {1, 0, 0}, r, a0, a1));
    }
    m.EdgeCurve(seam, f->CreateLine(at(0, 0), at(0, h)), form.seamDown ? -1 : 1);
    if (seamBack != seam) m.EdgeCurve(seamBack, f->CreateLine(at(0, 0), at(0, h)), form.seamDown ? -1 : 1);
  }
  KelSurface* side = LateralSurface(m, form.lateral, u0, r, h);
  const bool down = form.lateral == Lateral::RevolutionDown;
  KelMMMFace* lateral = m.Face(side, down ? -1 : 1);
  // Counterclockwise about the outward normal: counterclockwise in (angle, height), whatever
  // way the surface's V runs; each p-curve from its edge's start vertex to its end vertex.
  const double v0 = down ? h : 0, v1 = down ? 0 : h;
  const short s = form.seamDown ? -1 : 1;
  auto seamAt = [&](double u) {
    return form.seamDown ? PLine(m, side, u, v1, u, v0) : PLine(m, side, u, v0, u, v1);
  };
  std::vector<Use> uses;
  for (int k = 0; k < n; ++k)
    uses.push_back({bottomArcs[static_cast<std::size_t>(k)], 1, {PLine(m, side, u0 + k * span, v0, u0 + (k + 1) * span, v0)}});
  uses.push_back({seam, s, {seamAt(u0 + turn)}});
  for (int k = n - 1; k >= 0; --k)
    uses.push_back({topArcs[static_cast<std::size_t>(k)], -1, {PLine(m, side, u0 + k * span, v1, u0 + (k + 1) * span, v1)}});
  uses.push_back({seamBack, static_cast<short>(-s), {seamAt(u0)}});
  if (down) {
    // On the surface, counterclockwise about the outward normal is clockwise in (u, v).
    std::reverse(uses.begin(), uses.end());
    for (Use& use : uses) use.orientation = static_cast<short>(-use.orientation);
  }
  uses = StartingAt(uses, form.start);
  if (form.backwards) uses = RunBackwards(m, uses);
  std::vector<int> order;
  if (form.pcurvesSwapped) {
    // Each edge's p-curves in loop order, but the seam's second use first.
    std::vector<int> seamSlots;
    for (int k = 0; k < static_cast<int>(uses.size()); ++k)
      (uses[static_cast<std::size_t>(k)].edge == seam ? seamSlots : order).push_back(k);
    order.insert(order.begin(), seamSlots.rbegin(), seamSlots.rend());
  }
  KelMMMLoop* lateralLoop = m.Loop(lateral, uses, order);
  if (form.coupled) m.Couple(lateralLoop, seam, seamBack);
  // Seen along each cap's own normal, counterclockwise: the bottom's arcs backward, the top's
  // forward.
  std::vector<Use> bottomUses, topUses;
  for (int k = n - 1; k >= 0; --k)
    bottomUses.push_back({bottomArcs[static_cast<std::size_t>(k)], -1,
                          {PArc(m, bottomPlane, {0, 0}, r, {0, 1}, {1, 0}, quarters, firstQuarter + k * quarters)}});
  for (int k = 0; k < n; ++k)
    topUses.push_back({topArcs[static_cast<std::size_t>(k)], 1,
                       {PArc(m, topPlane, {0, 0}, r, {1, 0}, {0, 1}, quarters, firstQuarter + k * quarters)}});
  m.Loop(bottom, bottomUses);
  m.Loop(top, topUses);
  m.Solid(m.Shell({bottom, top, lateral}));
  m.ExpectBody(1, 3, 3 * n, 2 * n, KelPI * r * r * h, 2 * KelPI * r * h + 2 * KelPI * r * r, 1.0e-6);
}

// The unit sphere: one face over its whole parameter box, closed by its seam, with its poles
// as degenerated edges along the box's bottom and top sides, or without them (the seam's two
// uses alone, meeting at the poles), or with the pole p-lines run the other way.
enum class Poles { Edges, EdgesRunBack, None };
// With revolution, the sphere is the surface of revolution of its half meridian from the south
// pole to the north pole, of V the meridian's angle from the south pole.
// With twoSeamEdges, each side of the seam is an edge of its own, used once; with coupled as
// well, the two are declared a couple of the loop.
// With backwards, the loop is given run the wrong way.
void BuildSphereForm(KelCatalogueModel& m, Poles poles, int start, bool revolution = false, bool twoSeamEdges = false,
                     bool coupled = false, bool backwards = false) {
  KelGeoFactory* f = m.GetFactory();
  const double bottom = revolution ? 0 : -KelPI / 2, top = bottom + KelPI;
  const KelSurLimits limits(0, turn, bottom, top);
  KelSurface* sphere =
      revolution ? f->CreateRevolutionSurface(f->CreateCircle({0, 0, 0}, {0, -1, 0}, {0, 0, -1}, 1.0, 0, KelPI),
                                              {0, 0, 0}, {0, 0, 1}, &limits)
                 : f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &limits);
  KelMMMVertex* south = m.Vertex({0, 0, -1});
  KelMMMVertex* north = m.Vertex({0, 0, 1});
  KelMMMEdge* seam = m.Edge(south, north);
  KelMMMEdge* seamBack = twoSeamEdges ? m.Edge(south, north) : seam;
  KelMMMFace* face = m.Face(sphere);
  std::vector<Use> uses;
  if (poles == Poles::None) {
    uses = {{seam, 1, {PLine(m, sphere, turn, bottom, turn, top)}}, {seamBack, -1, {PLine(m, sphere, 0, bottom, 0, top)}}};
  } else {
    KelMMMEdge* southPole = m.Edge(south, south);
    KelMMMEdge* northPole = m.Edge(north, north);
    m.AllowUnpairedEdge(southPole);
    m.AllowUnpairedEdge(northPole);
    const bool back = poles == Poles::EdgesRunBack;
    const short o = back ? -1 : 1;
    uses = {{southPole, o, {back ? PLine(m, sphere, turn, bottom, 0, bottom) : PLine(m, sphere, 0, bottom, turn, bottom)}},
            {seam, 1, {PLine(m, sphere, turn, bottom, turn, top)}},
            {northPole, static_cast<short>(-o), {back ? PLine(m, sphere, turn, top, 0, top) : PLine(m, sphere, 0, top, turn, top)}},
            {seamBack, -1, {PLine(m, sphere, 0, bottom, 0, top)}}};
  }
  uses = StartingAt(uses, start);
  KelMMMLoop* loop = m.Loop(face, backwards ? RunBackwards(m, uses) : uses);
  if (coupled) m.Couple(loop, seam, seamBack);
  m.Solid(m.Shell({face}));
  m.ExpectBody(1, 1, twoSeamEdges ? 4 : 3, 2, 4 * KelPI / 3, 4 * KelPI, 1.0e-6);
}

// The half of the unit ball on y >= 0: the half sphere of U from 0 to pi, running from pole to
// pole between its two meridians (U = 0 and U = pi, its poles as degenerated edges), and the
// half disc of the plane y = 0 (U along X, V along Z) bounded by the two meridians. With
// backwards, the half sphere's loop is given run the wrong way.
void BuildHalfBall(KelCatalogueModel& m, bool backwards) {
  KelGeoFactory* f = m.GetFactory();
  const KelSurLimits limits(0, KelPI, -KelPI / 2, KelPI / 2), disc(-1, 1, -1, 1);
  KelSurface* sphere = f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &limits);
  KelSurface* plane = f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, &disc);
  KelMMMVertex* south = m.Vertex({0, 0, -1});
  KelMMMVertex* north = m.Vertex({0, 0, 1});
  KelMMMEdge* front = m.Edge(south, north);  // through (1, 0, 0)
  KelMMMEdge* back = m.Edge(south, north);   // through (-1, 0, 0)
  KelMMMEdge* southPole = m.Edge(south, south);
  KelMMMEdge* northPole = m.Edge(north, north);
  m.AllowUnpairedEdge(southPole);
  m.AllowUnpairedEdge(northPole);
  const double low = -KelPI / 2, high = KelPI / 2;
  KelMMMFace* half = m.Face(sphere);
  std::vector<Use> uses = {{southPole, 1, {PLine(m, sphere, 0, low, KelPI, low)}},
                           {back, 1, {PLine(m, sphere, KelPI, low, KelPI, high)}},
                           {northPole, -1, {PLine(m, sphere, 0, high, KelPI, high)}},
                           {front, -1, {PLine(m, sphere, 0, low, 0, high)}}};
  m.Loop(half, backwards ? RunBackwards(m, uses) : uses);
  KelMMMFace* flat = m.Face(plane);
  m.Loop(flat, {{front, 1, {PArc(m, plane, {0, 0}, 1.0, {0, -1}, {1, 0}, 2, 0)}},
                {back, -1, {PArc(m, plane, {0, 0}, 1.0, {0, -1}, {-1, 0}, 2, 0)}}});
  m.Solid(m.Shell({half, flat}));
  m.ExpectBody(1, 2, 4, 2, 2 * KelPI / 3, 3 * KelPI, 1.0e-6);
}

// The catalogue's cone (base radius 1 on z = 0, apex (0, 0, 1)), with its apex as a
// degenerated edge along the top side of its parameter box or without it; with revolution, on
// the surface of revolution of its generatrix from the base to the apex, of the same parameters.
// With twoSeamEdges, each side of the seam is an edge of its own, used once; with coupled as
// well, the two are declared a couple of the loop.
// With backwards, the lateral loop is given run the wrong way.
// With dome, the same loops bound the upper half of the unit sphere (V the latitude, from the
// equator to the pole), a face with one pole as the cone's.
void BuildConeForm(KelCatalogueModel& m, bool apexEdge, int start, bool revolution = false, bool twoSeamEdges = false,
                   bool coupled = false, bool backwards = false, bool dome = false) {
  KelGeoFactory* f = m.GetFactory();
  const double l = dome ? KelPI / 2 : std::sqrt(2.0);
  const KelSurLimits limits(0, turn, 0, l), disc(-1, 1, -1, 1);
  KelSurface* cone =
      dome         ? f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &limits)
      : revolution ? f->CreateRevolutionSurface(f->CreateLine({1, 0, 0}, {0, 0, 1}), {0, 0, 0}, {0, 0, 1}, &limits)
                   : f->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, -KelPI / 4, &limits);
  KelSurface* base = f->CreatePlane({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &disc);
  KelMMMVertex* rim = m.Vertex({1, 0, 0});
  KelMMMVertex* apex = m.Vertex({0, 0, 1});
  KelMMMEdge* circle = m.Edge(rim, rim);
  KelMMMEdge* seam = m.Edge(rim, apex);
  KelMMMEdge* seamBack = twoSeamEdges ? m.Edge(rim, apex) : seam;
  KelMMMFace* side = m.Face(cone);
  std::vector<Use> uses = {{circle, 1, {PLine(m, cone, 0, 0, turn, 0)}}, {seam, 1, {PLine(m, cone, turn, 0, turn, l)}}};
  if (apexEdge) {
    KelMMMEdge* point = m.Edge(apex, apex);
    m.AllowUnpairedEdge(point);
    uses.push_back({point, -1, {PLine(m, cone, 0, l, turn, l)}});
  }
  uses.push_back({seamBack, -1, {PLine(m, cone, 0, 0, 0, l)}});
  uses = StartingAt(uses, start);
  KelMMMLoop* loop = m.Loop(side, backwards ? RunBackwards(m, uses) : uses);
  if (coupled) m.Couple(loop, seam, seamBack);
  KelMMMFace* bottom = m.Face(base);
  m.Loop(bottom, {{circle, -1, {PArc(m, base, {0, 1}, {1, 0})}}});
  m.Solid(m.Shell({side, bottom}));
  if (dome)
    m.ExpectBody(1, 2, twoSeamEdges ? 4 : 3, 2, 2 * KelPI / 3, 3 * KelPI, 1.0e-6);
  else
    m.ExpectBody(1, 2, twoSeamEdges ? 4 : 3, 2, KelPI / 3, KelPI * (1 + l), 1.0e-6);
}

// The catalogue's torus (R 2, r 1/2 about Z, U the angle about Z, V the angle round the tube):
// one face over its whole parameter box on one vertex at (R + r, 0, 0), closed by its two
// seams, the circle along U at V = 0 and the circle along V at U = 0, in one of these forms.
struct TorusForm {
  int start = 0;               // the loop starts at this slot
  bool seamsRunBack = false;   // each seam edge runs the other way: its uses -1 then +1
  bool revolution = false;     // the surface of revolution of the tube's circle about Z
  bool twoSeamEdges = false;   // each side of each seam is an edge of its own, used once
  bool coupled = false;        // with twoSeamEdges, each seam's two declared a couple of the loop
};

void BuildTorusForm(KelCatalogueModel& m, const TorusForm& form) {
  constexpr double R = 2.0, tube = 0.5;
  KelGeoFactory* f = m.GetFactory();
  const KelSurLimits limits(0, turn, 0, turn);
  // The tube's circle in the plane y = 0 from (R + r, 0, 0) up first, as V runs on the torus.
  KelSurface* torus =
      form.revolution
          ? f->CreateRevolutionSurface(f->CreateCircle({R, 0, 0}, {0, -1, 0}, {1, 0, 0}, tube, 0, turn), {0, 0, 0},
                                       {0, 0, 1}, &limits)
          : f->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, R, tube, &limits);
  KelMMMVertex* vertex = m.Vertex({R + tube, 0, 0});
  KelMMMEdge* alongU = m.Edge(vertex, vertex);
  KelMMMEdge* alongV = m.Edge(vertex, vertex);
  KelMMMEdge* alongUBack = form.twoSeamEdges ? m.Edge(vertex, vertex) : alongU;
  KelMMMEdge* alongVBack = form.twoSeamEdges ? m.Edge(vertex, vertex) : alongV;
  KelMMMFace* face = m.Face(torus);
  // The uses counterclockwise round the box, each p-curve from its edge's start to its end:
  // along the loop for a use +1, against it for a use -1.
  const short o = form.seamsRunBack ? -1 : 1;
  auto use = [&](KelMMMEdge* edge, short orientation, double u0, double v0, double u1, double v1) {
    return Use{edge, orientation,
               {orientation > 0 ? PLine(m, torus, u0, v0, u1, v1) : PLine(m, torus, u1, v1, u0, v0)}};
  };
  std::vector<Use> uses = {use(alongU, o, 0, 0, turn, 0), use(alongV, o, turn, 0, turn, turn),
                           use(alongUBack, static_cast<short>(-o), turn, turn, 0, turn),
                           use(alongVBack, static_cast<short>(-o), 0, turn, 0, 0)};
  KelMMMLoop* loop = m.Loop(face, StartingAt(uses, form.start));
  if (form.coupled) {
    m.Couple(loop, alongU, alongUBack);
    m.Couple(loop, alongV, alongVBack);
  }
  m.Solid(m.Shell({face}));
  m.ExpectBody(1, 1, form.twoSeamEdges ? 4 : 2, 1, 2 * KelPI * KelPI * R * tube * tube,
               4 * KelPI * KelPI * R * tube, 1.0e-6);
}

// The box [0, 2]^3 with the through hole of radius 1/2 on the vertical axis through (1, 1), as
// the catalogue's, whose hole comes in one of these forms. The hole's face stands -1 on its
// surface (its normal points at the axis); the top and bottom faces have the hole's circle as
// an inner loop.
struct HoleForm {
  int start = 0;               // the hole's loop starts at this slot
  bool twoSeamEdges = false;   // each side of the seam is an edge of its own, used once
  bool halves = false;         // each circle comes as two edges, split at its opposite point
  bool revolution = false;     // the hole's face lies on the surface of revolution of its line
  bool innerLoopsReversed = false;  // the top's and bottom's inner loops run the wrong way
  bool revolutionDown = false;  // on a revolution of its line run down, V from the top: the face stands +1
  bool coupled = false;        // with twoSeamEdges, the two declared a couple of the hole's loop
};

void BuildBoxWithHoleForm(KelCatalogueModel& m, const HoleForm& form) {
  constexpr double hr = 0.5, side = 2.0;
  KelGeoFactory* f = m.GetFactory();
  // Corner i at (x of bit 0, y of bit 1, z of bit 2); each face's corners counterclockwise
  // seen from outside, its plane's origin at the first, U towards the second, V towards the
  // last, so that U x V points out: bottom, top, front, back, left, right.
  std::vector<KelMMMVertex*> corners;
  std::vector<KelMathPoint> points;
  for (int i = 0; i < 8; ++i) {
    points.emplace_back(i & 1 ? side : 0, i & 2 ? side : 0, i & 4 ? side : 0);
    corners.push_back(m.Vertex(points.back()));
  }
  static const int boxFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<KelMMMFace*> faces;
  std::vector<KelSurface*> planes;
  std::vector<std::pair<std::pair<int, int>, KelMMMEdge*>> edges;
  const KelSurLimits square(0, side, 0, side);
  for (const auto& loop : boxFaces) {
    const KelMathPoint& o = points[static_cast<std::size_t>(loop[0])];
    const KelMathPoint& pu = points[static_cast<std::size_t>(loop[1])];
    const KelMathPoint& pv = points[static_cast<std::size_t>(loop[3])];
    const KelMathVector u((pu.x - o.x) / side, (pu.y - o.y) / side, (pu.z - o.z) / side);
    const KelMathVector v((pv.x - o.x) / side, (pv.y - o.y) / side, (pv.z - o.z) / side);
    KelSurface* plane = f->CreatePlane(o, u, v, &square);
    auto onPlane = [&](int c) {
      const KelMathPoint& q = points[static_cast<std::size_t>(c)];
      const double d[3] = {q.x - o.x, q.y - o.y, q.z - o.z};
      return std::make_pair(d[0] * u.x + d[1] * u.y + d[2] * u.z, d[0] * v.x + d[1] * v.y + d[2] * v.z);
    };
    KelMMMFace* face = m.Face(plane);
    std::vector<Use> uses;
    for (int k = 0; k < 4; ++k) {
      const int from = loop[k], to = loop[(k + 1) % 4];
      auto found = std::find_if(edges.begin(), edges.end(), [&](const auto& e) {
        return e.first == std::make_pair(to, from);
      });
      short orientation = -1;
      if (found == edges.end()) {
        edges.push_back({{from, to}, m.Edge(corners[static_cast<std::size_t>(from)], corners[static_cast<std::size_t>(to)])});
        found = edges.end() - 1;
        orientation = 1;
      }
      const int start = found->first.first, end = found->first.second;
      const auto a = onPlane(start), b = onPlane(end);
      uses.push_back({found->second, orientation, {PLine(m, plane, a.first, a.second, b.first, b.second)}});
    }
    m.Loop(face, uses);
    faces.push_back(face);
    planes.push_back(plane);
  }
  // The circles' vertices from the angle 0 on, and their arcs, counterclockwise about Z.
  const int n = form.halves ? 2 : 1, quarters = 4 / n;
  const double span = turn / n;
  auto at = [&](int k, double z) {
    return KelMathPoint(1 + hr * std::cos(k * span), 1 + hr * std::sin(k * span), z);
  };
  std::vector<KelMMMVertex*> low, high;
  for (int k = 0; k < n; ++k) low.push_back(m.Vertex(at(k, 0))), high.push_back(m.Vertex(at(k, side)));
  std::vector<KelMMMEdge*> bottomArcs, topArcs;
  for (int k = 0; k < n; ++k) {
    bottomArcs.push_back(m.Edge(low[static_cast<std::size_t>(k)], low[static_cast<std::size_t>((k + 1) % n)]));
    topArcs.push_back(m.Edge(high[static_cast<std::size_t>(k)], high[static_cast<std::size_t>((k + 1) % n)]));
  }
  KelMMMEdge* seam = m.Edge(low[0], high[0]);
  KelMMMEdge* seamBack = form.twoSeamEdges ? m.Edge(low[0], high[0]) : seam;
  // Seen from outside, a hole runs clockwise: on the bottom (U Y, V X) the circle, which
  // runs counterclockwise about Z, is used forward; on the top (U X, V Y) backward.
  std::vector<Use> bottomUses, topUses;
  for (int k = 0; k < n; ++k)
    bottomUses.push_back({bottomArcs[static_cast<std::size_t>(k)], 1,
                          {PArc(m, planes[0], {1, 1}, hr, {0, 1}, {1, 0}, quarters, k * quarters)}});
  for (int k = n - 1; k >= 0; --k)
    topUses.push_back({topArcs[static_cast<std::size_t>(k)], -1,
                       {PArc(m, planes[1], {1, 1}, hr, {1, 0}, {0, 1}, quarters, k * quarters)}});
  for (std::vector<Use>* uses : {&bottomUses, &topUses})
    if (form.innerLoopsReversed) {
      std::reverse(uses->begin(), uses->end());
      for (Use& use : *uses) {
        use.orientation = static_cast<short>(-use.orientation);
        m.AllowUnpairedEdge(use.edge);
      }
    }
  m.Loop(faces[0], bottomUses);
  m.Loop(faces[1], topUses);
  const KelSurLimits limits(0, turn, 0, side);
  const bool down = form.revolutionDown;
  KelSurface* surface =
      down ? f->CreateRevolutionSurface(f->CreateLine({1 + hr, 1, side}, {1 + hr, 1, 0}), {1, 1, 0}, {0, 0, 1}, &limits)
      : form.revolution
          ? f->CreateRevolutionSurface(f->CreateLine({1 + hr, 1, 0}, {1 + hr, 1, side}), {1, 1, 0}, {0, 0, 1}, &limits)
          : f->CreateCylinder({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, hr, &limits);
  KelMMMFace* hole = m.Face(surface, down ? 1 : -1);
  // Reversed on its surface, the face runs clockwise in the surface's parameters; with V
  // running down, the same uses run counterclockwise there and the face stands +1.
  const double v0 = down ? side : 0, v1 = down ? 0 : side;
  std::vector<Use> uses = {{seam, 1, {PLine(m, surface, 0, v0, 0, v1)}}};
  for (int k = 0; k < n; ++k)
    uses.push_back({topArcs[static_cast<std::size_t>(k)], 1, {PLine(m, surface, k * span, v1, (k + 1) * span, v1)}});
  uses.push_back({seamBack, -1, {PLine(m, surface, turn, v0, turn, v1)}});
  for (int k = n - 1; k >= 0; --k)
    uses.push_back({bottomArcs[static_cast<std::size_t>(k)], -1, {PLine(m, surface, k * span, v0, (k + 1) * span, v0)}});
  KelMMMLoop* holeLoop = m.Loop(hole, StartingAt(uses, form.start));
  if (form.coupled) m.Couple(holeLoop, seam, seamBack);
  faces.push_back(hole);
  m.Solid(m.Shell(faces));
  m.ExpectBody(1, 7, 12 + 2 * n + (form.twoSeamEdges ? 2 : 1), 8 + 2 * n, 8 - KelPI * hr * hr * side,
               24 - 2 * KelPI * hr * hr + 2 * KelPI * hr * side, 1.0e-6);
}

struct VariantRow {
  const char* name;
  std::function<void(KelCatalogueModel&)> build;
  // What the transfer gives today where the variant does not come out as one valid solid yet.
  const char* pending = "";
};

void PrintTo(const VariantRow& row, std::ostream* out) { *out << row.name; }

auto Cylinder(CylinderForm form) {
  return [form](KelCatalogueModel& m) { BuildCylinderForm(m, form); };
}
auto Torus(TorusForm form) {
  return [form](KelCatalogueModel& m) { BuildTorusForm(m, form); };
}
auto BoxWithHole(HoleForm form) {
  return [form](KelCatalogueModel& m) { BuildBoxWithHoleForm(m, form); };
}

const std::vector<VariantRow>& Rows() {
  static const std::vector<VariantRow> rows = {
      {"cylinder-loop-at-seam", Cylinder({Lateral::Cylinder, false, 1, false})},
      {"cylinder-loop-at-top", Cylinder({Lateral::Cylinder, false, 2, false})},
      {"cylinder-seam-back-use-first", Cylinder({Lateral::Cylinder, false, 3, false})},
      {"cylinder-seam-down", Cylinder({Lateral::Cylinder, true, 0, false})},
      {"cylinder-seam-pcurves-swapped", Cylinder({Lateral::Cylinder, false, 0, true})},
      {"cylinder-seam-down-pcurves-swapped", Cylinder({Lateral::Cylinder, true, 3, true})},
      {"cylinder-with-edge-curves", Cylinder({Lateral::Cylinder, false, 0, false, true})},
      {"cylinder-seam-down-with-edge-curves", Cylinder({Lateral::Cylinder, true, 0, false, true})},
      {"cylinder-circles-in-halves", Cylinder({Lateral::Cylinder, false, 0, false, false, 2})},
      {"cylinder-circles-in-halves-with-edge-curves", Cylinder({Lateral::Cylinder, false, 2, false, true, 2})},
      {"cylinder-seam-at-minus-pi", Cylinder({Lateral::Cylinder, false, 0, false, false, 1, true})},
      {"cylinder-seam-at-minus-pi-in-halves", Cylinder({Lateral::Cylinder, true, 1, true, true, 2, true})},
      {"cylinder-two-seam-edges", Cylinder({Lateral::Cylinder, false, 0, false, false, 1, false, true})},
      {"cylinder-two-seam-edges-in-halves", Cylinder({Lateral::Cylinder, false, 1, false, false, 2, false, true})},
      {"cylinder-seam-couple", Cylinder({Lateral::Cylinder, false, 0, false, false, 1, false, true, true})},
      {"cylinder-seam-couple-loop-at-seam", Cylinder({Lateral::Cylinder, false, 1, false, false, 1, false, true, true})},
      {"cylinder-seam-couple-in-halves", Cylinder({Lateral::Cylinder, false, 0, false, false, 2, false, true, true})},
      {"cylinder-seam-couple-down-in-quarters", Cylinder({Lateral::Cylinder, true, 3, false, false, 4, false, true, true})},
      {"cylinder-seam-couple-of-revolution", Cylinder({Lateral::Revolution, false, 0, false, false, 1, false, true, true})},
      // The cylinder of radius 5 and height 10, its circles in halves and in quarters, its seam
      // in each of the three forms a translator writes: one edge used twice, two edges, two
      // edges declared a couple.
      {"cylinder-5-10-in-halves", Cylinder({Lateral::Cylinder, false, 0, false, false, 2, false, false, false, 5, 10})},
      {"cylinder-5-10-in-quarters", Cylinder({Lateral::Cylinder, false, 0, false, false, 4, false, false, false, 5, 10})},
      {"cylinder-5-10-two-seam-edges-in-halves",
       Cylinder({Lateral::Cylinder, false, 0, false, false, 2, false, true, false, 5, 10})},
      {"cylinder-5-10-two-seam-edges-in-quarters",
       Cylinder({Lateral::Cylinder, false, 0, false, false, 4, false, true, false, 5, 10})},
      {"cylinder-5-10-seam-couple-in-halves",
       Cylinder({Lateral::Cylinder, false, 0, false, false, 2, false, true, true, 5, 10})},
      {"cylinder-5-10-seam-couple-in-quarters",
       Cylinder({Lateral::Cylinder, false, 0, false, false, 4, false, true, true, 5, 10})},
      {"cylinder-of-revolution", Cylinder({Lateral::Revolution, false, 0, false})},
      {"cylinder-reversed-on-revolution", Cylinder({Lateral::RevolutionDown, false, 0, false})},
      {"cylinder-of-extrusion", Cylinder({Lateral::Extrusion, false, 0, false})},
      {"cylinder-rational-nurbs", Cylinder({Lateral::RationalNurbs, false, 0, false})},
      {"sphere-loop-at-seam", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 1); }},
      {"sphere-poles-run-back", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::EdgesRunBack, 0); }},
      {"sphere-without-pole-edges", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::None, 0); }},
      {"sphere-of-revolution", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 0, true); }},
      {"sphere-of-revolution-without-pole-edges", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::None, 0, true); }},
      {"cone-of-revolution", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, true); }},
      {"cone-of-revolution-without-apex-edge", [](KelCatalogueModel& m) { BuildConeForm(m, false, 0, true); }},
      {"cone-loop-at-apex", [](KelCatalogueModel& m) { BuildConeForm(m, true, 2); }},
      {"cone-without-apex-edge", [](KelCatalogueModel& m) { BuildConeForm(m, false, 0); }},
      {"sphere-two-seam-edges", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 0, false, true); }},
      {"sphere-two-seam-edges-without-pole-edges",
       [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::None, 1, false, true); }},
      {"cone-two-seam-edges", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, false, true); }},
      {"cone-two-seam-edges-without-apex-edge", [](KelCatalogueModel& m) { BuildConeForm(m, false, 1, false, true); }},
      {"sphere-seam-couple", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 0, false, true, true); }},
      {"sphere-seam-couple-without-pole-edges",
       [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::None, 1, false, true, true); }},
      {"sphere-of-revolution-seam-couple", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 2, true, true, true); }},
      {"cone-seam-couple", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, false, true, true); }},
      {"cone-seam-couple-without-apex-edge", [](KelCatalogueModel& m) { BuildConeForm(m, false, 1, false, true, true); }},
      {"cone-of-revolution-seam-couple", [](KelCatalogueModel& m) { BuildConeForm(m, true, 2, true, true, true); }},
      // The closed faces given with their loop run the wrong way are turned back.
      {"sphere-loop-run-backwards", [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 0, false, false, false, true); }},
      {"sphere-loop-run-backwards-without-pole-edges",
       [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::None, 0, false, false, false, true); }},
      {"sphere-of-revolution-loop-run-backwards",
       [](KelCatalogueModel& m) { BuildSphereForm(m, Poles::Edges, 1, true, false, false, true); }},
      {"dome", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, false, false, false, false, true); }},
      {"dome-loop-run-backwards", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, false, false, false, true, true); }},
      {"dome-loop-run-backwards-without-pole-edge",
       [](KelCatalogueModel& m) { BuildConeForm(m, false, 2, false, false, false, true, true); }},
      {"dome-two-seam-edges-loop-run-backwards",
       [](KelCatalogueModel& m) { BuildConeForm(m, true, 1, false, true, false, true, true); }},
      {"cone-seam-couple-loop-run-backwards", [](KelCatalogueModel& m) { BuildConeForm(m, true, 3, false, true, true, true); }},
      {"half-ball", [](KelCatalogueModel& m) { BuildHalfBall(m, false); }},
      {"half-ball-sphere-loop-run-backwards", [](KelCatalogueModel& m) { BuildHalfBall(m, true); }},
      {"cone-loop-run-backwards", [](KelCatalogueModel& m) { BuildConeForm(m, true, 0, false, false, false, true); }},
      {"cone-loop-run-backwards-without-apex-edge",
       [](KelCatalogueModel& m) { BuildConeForm(m, false, 0, false, false, false, true); }},
      {"cylinder-loop-run-backwards", Cylinder({Lateral::Cylinder, false, 0, false, false, 1, false, false, false, r, h, true})},
      {"torus", Torus({})},
      {"torus-loop-at-second-seam", Torus({1})},
      {"torus-loop-at-first-seam-back-use", Torus({2})},
      {"torus-loop-at-second-seam-back-use", Torus({3})},
      {"torus-seams-run-back", Torus({0, true})},
      {"torus-seams-run-back-loop-at-second-seam", Torus({3, true})},
      {"torus-of-revolution", Torus({0, false, true})},
      {"torus-of-revolution-seams-run-back", Torus({2, true, true})},
      {"torus-two-seam-edges", Torus({0, false, false, true})},
      {"torus-two-seam-edges-loop-at-second-seam", Torus({1, false, false, true})},
      {"torus-of-revolution-two-seam-edges", Torus({3, true, true, true})},
      {"torus-seam-couples", Torus({0, false, false, true, true})},
      {"torus-seam-couples-loop-at-second-seam", Torus({1, false, false, true, true})},
      {"torus-of-revolution-seam-couples-run-back", Torus({2, true, true, true, true})},
      {"box-with-hole", BoxWithHole({})},
      {"box-with-hole-loop-at-top", BoxWithHole({1})},
      {"box-with-hole-seam-back-use-first", BoxWithHole({2})},
      {"box-with-hole-loop-at-bottom", BoxWithHole({3})},
      {"box-with-hole-two-seam-edges", BoxWithHole({0, true})},
      {"box-with-hole-circles-in-halves", BoxWithHole({0, false, true})},
      {"box-with-hole-circles-in-halves-loop-at-bottom", BoxWithHole({5, false, true})},
      {"box-with-hole-of-revolution", BoxWithHole({0, false, false, true})},
      {"box-with-hole-inner-loops-reversed", BoxWithHole({0, false, false, false, true})},
      {"box-with-hole-two-seam-edges-in-halves", BoxWithHole({4, true, true})},
      {"box-with-hole-of-revolution-in-halves", BoxWithHole({2, false, true, true})},
      {"box-with-hole-inner-loops-reversed-in-halves", BoxWithHole({1, false, true, false, true})},
      {"box-with-hole-of-revolution-two-seam-edges-reversed-loops", BoxWithHole({3, true, false, true, true})},
      {"box-with-hole-on-revolution-run-down", BoxWithHole({0, false, false, false, false, true})},
      {"box-with-hole-on-revolution-run-down-in-halves", BoxWithHole({2, false, true, false, false, true})},
      {"box-with-hole-seam-couple", BoxWithHole({0, true, false, false, false, false, true})},
      {"box-with-hole-seam-couple-in-halves", BoxWithHole({4, true, true, false, false, false, true})},
      {"box-with-hole-of-revolution-seam-couple-reversed-loops", BoxWithHole({3, true, false, true, true, false, true})},
  };
  return rows;
}

// An object reported, with its error's key and text.
using Reported = KelReportedObject;

class KelModelVariantsTest : public ::testing::TestWithParam<VariantRow> {};

TEST_P(KelModelVariantsTest, EveryFaceIsAccountedForAndAValidVariantIsOneSolid) {
  KelCatalogueRun run(GetParam().build);
  ASSERT_EQ(run.buildError, "") << "the builder fails";
  KelCatalogueModel& m = run.model;
  ASSERT_TRUE(m.IsBuilt());
  run.Run();
  EXPECT_TRUE(run.answered);
  KelBody* body = run.body;
  const std::vector<Reported>& unsuccessful = run.unsuccessful;
  const std::vector<Reported>& warnings = run.warnings;
  std::string stops;
  for (const KelMMMFace* face : m.GetFaces()) {
    const bool inResult = run.InResult(face);
    auto reports = [face](const Reported& r) { return r.object == face; };
    const auto report = std::find_if(unsuccessful.begin(), unsuccessful.end(), reports);
    const bool warnedOf = run.WarningOf(face) != nullptr;
    EXPECT_TRUE(inResult || report != unsuccessful.end() || warnedOf) << "a face is neither in the result nor reported";
    if (!inResult && report != unsuccessful.end()) stops += report->text + "; ";
  }
  for (const Reported& r : unsuccessful) EXPECT_NE(r.key, "") << r.text;

  const std::string pending = GetParam().pending;
  if (!pending.empty()) GTEST_SKIP() << "today: " << pending << (stops.empty() ? "" : " (faces stop at: " + stops + ")");
  for (const Reported& r : unsuccessful) ADD_FAILURE() << "unsuccessful: " << r.text;
  for (const Reported& r : warnings) ADD_FAILURE() << "warning: " << r.text;
  ASSERT_NE(body, nullptr);
  std::unique_ptr<KelTopExport> exported;
  if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(body); })) {
    ADD_FAILURE() << "the body cannot be exported: " << KelTransferReportText(error);
    error->Flush();
    return;
  }
  const KelCatalogueModel::Outcome& outcome = m.GetOutcome();
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_LE(exported->GetMaxTolerance(), KelModelToleranceBound) << "a tolerance hides a fault";
  EXPECT_EQ(exported->GetNbSolids(), 1);
  EXPECT_NEAR(exported->GetVolume(), outcome.volume, outcome.tolerance);
  EXPECT_NEAR(exported->GetArea(), outcome.area, outcome.tolerance);
}

// Where a face is judged thin, its area in space is measured on its loops' p-curves: on every
// closed face as other systems write it (its seam's uses on either side, its circles in pieces,
// its poles with or without edges), the faces' areas add up to the solid's, and none is small
// enough to be taken for thin.
TEST_P(KelModelVariantsTest, TheFacesAreasInSpaceAddUpToTheSolidsAndNoneIsThin) {
  const std::string pending = GetParam().pending;
  if (!pending.empty()) GTEST_SKIP() << "no solid made: " << pending;
  KelCatalogueRun run(GetParam().build);
  ASSERT_EQ(run.buildError, "") << "the builder fails";
  // The faces taken as far as their geometry, where the thin-loop detection runs: their loops
  // as given, but for the seam's uses each given its own edge.
  {
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvGeometryOnly = 1;
    run.Run();
  }
  double total = 0;
  for (const KelMMMFace* face : run.model.GetFaces()) {
    auto* mface = dynamic_cast<KelM2TuvFace*>(face->GetM2Tuv());
    ASSERT_NE(mface, nullptr);
    double area = 0, perimeter = 0;
    ASSERT_TRUE(mface->MeasureInSpace(area, perimeter));
    EXPECT_GT(perimeter, 0);
    EXPECT_TRUE(mface->IsTooWideToBeThin()) << area << " for a perimeter of " << perimeter;
    total += area;
  }
  const KelCatalogueModel::Outcome& outcome = run.model.GetOutcome();
  EXPECT_NEAR(total, outcome.area, std::max(outcome.tolerance, 1e-6 * outcome.area));
}

// A hollow ball, its two spheres each given as its seam alone, once each way (the way most
// systems write a whole sphere), in one shell: each sphere's loop is two curves that lie along
// each other in space, which the thin-loop detector finds thin; but each face is a whole
// sphere, far too wide to be thin, and the ball comes through whole, unwarned.
TEST(KelModelVariants, AWholeSphereGivenAsItsSeamIsNoThinFace) {
  KelCatalogueRun run([](KelCatalogueModel& m) {
    KelGeoFactory* f = m.GetFactory();
    const KelSurLimits limits(0, turn, -KelPI / 2, KelPI / 2);
    std::vector<KelMMMFace*> faces;
    for (const double radius : {2.0, 1.0}) {
      KelSurface* sphere = f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, radius, &limits);
      KelMMMEdge* seam = m.Edge(m.Vertex({0, 0, -radius}), m.Vertex({0, 0, radius}));
      // The cavity's sphere faces inwards.
      KelMMMFace* face = m.Face(sphere, radius > 1.5 ? 1 : -1);
      m.Loop(face, {{seam, 1, {PLine(m, sphere, turn, -KelPI / 2, turn, KelPI / 2)}},
                    {seam, -1, {PLine(m, sphere, 0, -KelPI / 2, 0, KelPI / 2)}}});
      faces.push_back(face);
    }
    m.Solid(m.Shell(faces));
  });
  ASSERT_EQ(run.buildError, "");
  run.Run();
  for (const Reported& r : run.warnings) ADD_FAILURE() << "warning: " << r.text;
  for (const Reported& r : run.unsuccessful) ADD_FAILURE() << "unsuccessful: " << r.text;
  for (const KelMMMFace* face : run.model.GetFaces()) EXPECT_TRUE(run.InResult(face));
  ASSERT_NE(run.body, nullptr);
  std::unique_ptr<KelTopExport> exported;
  if (KelError* error = GevTkCompatCtx([&] { exported = std::make_unique<KelTopExport>(run.body); })) {
    ADD_FAILURE() << "the body cannot be exported: " << KelTransferReportText(error);
    error->Flush();
    return;
  }
  EXPECT_TRUE(exported->IsValid()) << exported->GetFaults();
  EXPECT_NEAR(exported->GetVolume(), 4 * KelPI * (8 - 1) / 3, 1e-6);
  EXPECT_NEAR(exported->GetArea(), 4 * KelPI * (4 + 1), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Variants, KelModelVariantsTest, ::testing::ValuesIn(Rows()),
                         KelTestCaseName<VariantRow>);

}  // namespace
