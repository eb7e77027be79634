#pragma once
#include "KelGeoFactory.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvVContour.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

// The band 0 <= v <= 1 of the unit cylinder about Z (U the angle from X, V the height), one
// face made through the M-model library; each case adds its loops.
struct KelM2TuvBandBench : KelM2TuvMFaceBench {
  KelSurface* cylinder;
  KelM2TuvBandBench() {
    const KelSurLimits limits(0, 2 * KelPI, 0, 1);
    cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
    SetSurface(cylinder);
  }
  // An arc of the circle at height v, from angle a to angle b.
  KelMMMEdge* Arc(double v, double a, double b) { return Edge(factory->CreatePLine(cylinder, {a, v}, {b, v})); }
  // The circle at height v once round from the seam, forward or backward in its loop.
  KelMMMEdge* Circle(double v, short side) {
    KelMMMEdge* edge = Arc(v, 0, 2 * KelPI);
    Loop({{edge, side}});
    return edge;
  }
};

// The same band as two half cylinders, U in [0, pi] and [pi, 2 pi]: the pieces of a grid of
// 2 x 1 patches closed along U.
inline KelListPtrKelSurface KelM2TuvHalfCylinderBand(KelGeoFactory* factory) {
  const KelSurLimits low(0, KelPI, 0, 1), high(KelPI, 2 * KelPI, 0, 1);
  KelListPtrKelSurface pieces;
  pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &low));
  pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &high));
  return pieces;
}

// The half-cylinder band on a grid of virtual faces. The first patch's contour has three
// v-edges, the first lying on side D, inside the border couple D of that contour; the second
// patch's couple U starts at a v-edge, which the couples cleaner refuses.
struct KelM2TuvBandCouplesBench {
  KelM2TuvGridFaceBench g{KelM2TuvHalfCylinderBand, 2, 1};
  KelM2TuvBandCouplesBench() {
    g.MakeVFaces();
    KelM2TuvVContour* contour = g.Contour(0, 0);
    contour->InsertVEdge(g.VEdge(0, 0, {0.5, 0}, {2.5, 0}, 0), 0);
    contour->InsertVEdge(g.VEdge(0, 0, {2.5, 0}, {1.5, 0.5}), 0);
    contour->InsertVEdge(g.VEdge(0, 0, {1.5, 0.5}, {0.5, 0}), 0);
    const KelM2TuvBorder* border = g.Border(1, 0);
    border->GetCouple(KelM2TuvGridFaceBench::SlotOnSide(border, 2))->SetW1(g.VEdge(1, 0, {4, 0.5}, {4, 1}));
  }
};
