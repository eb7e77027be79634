#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "KelSimCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelListPtrs.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVEdge.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"
#include "KelPLine.h"
#include "KelRawCollVal.h"
#include "KelSurface.h"

// An M face of an engine (resolution 0.001) on a grid of nu x nv unit NURBS pieces, piece
// (i, j) over [i, i + 1] x [j, j + 1], with its patches made as the patch level makes them,
// and v-edges of straight p-lines on those patches linked to the face. The v-edges are
// released by the bench.
struct KelM2TuvGridFaceBench {
  KelM2TuvCubeBench bench;
  KelM2TuvEngine* engine = bench.engine.get();
  KelGeoFactory* factory = bench.cube.factory;
  KelNurbsGrid grid;
  KelMMMSurface msurface{nullptr, 1};
  std::unique_ptr<KelM2TuvSurface> surface;
  std::unique_ptr<KelM2TuvFace> face;
  KelListPtrKelSurface available;
  // The M edge of the bench's v-edges; it does not hold them.
  std::unique_ptr<KelM2TuvEdge> medge{new KelM2TuvEdge(engine, nullptr, 700)};
  std::vector<KelM2TuvVEdge*> vedges;

  // Three pieces around a prism along V: the grid 1 x 3 whose first and last sides along V
  // meet, closed in V.
  static KelMathPoint Prism(double u, double v) {
    const double a = 2 * M_PI * v / 3;
    return KelMathPoint(std::cos(a), std::sin(a), u);
  }

  KelM2TuvGridFaceBench(int nu, int nv, const KelNurbsGrid::Map& map = KelNurbsGrid::Flat)
      : grid(factory, nu, nv, map) {
    msurface.SetSurfaces(grid.pieces, nu, nv);
    surface = std::make_unique<KelM2TuvSurface>(engine, &msurface, 900);
    msurface.SetM2Tuv(surface.get());
    face = std::make_unique<KelM2TuvFace>(engine, nullptr, 800);
    face->SetSurface(surface.get(), 1);
    surface->GetAvailableGeometry(available);
    surface->MakePatch();
    surface->SetSurfacesRevolution();
  }
  ~KelM2TuvGridFaceBench() {
    for (KelM2TuvVEdge* v : vedges) v->Release();
    face.reset();
    surface.reset();
    medge.reset();
  }
  KelM2TuvGridFaceBench(const KelM2TuvGridFaceBench&) = delete;
  KelM2TuvGridFaceBench& operator=(const KelM2TuvGridFaceBench&) = delete;

  KelM2TuvPatch* Patch(int i, int j) const { return surface->GetPatchService()->GetPatchFromCoord(i, j); }
  KelSurface* Piece(int i, int j) const { return Patch(i, j)->GetSurface(); }
  // The parameter on patch (i, j), its position computed.
  KelM2TuvPatchParam At(int i, int j, double u, double v) const {
    return KelM2TuvPatchParam(Patch(i, j), KelSurParam(u, v));
  }
  // A v-edge of the p-line from a to b on patch (i, j), a piece of the bench's M edge, linked to
  // the face with one side record on that patch (side 4 when it lies on none).
  KelM2TuvVEdge* VEdge(int i, int j, const KelSurParam& a, const KelSurParam& b, int side = 4) {
    KelPLine* line = factory->CreatePLine(Piece(i, j), a, b);
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(line);
    orientations.Append(1);
    KelSimCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    auto* vedge = new KelM2TuvVEdge(engine, curve, 1, medge.get());
    KelM2TuvPatchSideRecord record;
    record.SetPP0(At(i, j, a.GetParamU(), a.GetParamV()), side);
    record.SetPP1(At(i, j, b.GetParamU(), b.GetParamV()), side);
    record.SetPCurve(line);
    const KelM2TuvPatchSideRecord* given[2] = {&record, nullptr};
    const unsigned char seam[2] = {0, 0};
    vedge->SetUVData(face.get(), given, seam);
    vedges.push_back(vedge);
    return vedge;
  }
  // b follows a in the face's chain.
  void Chain(KelM2TuvVEdge* a, KelM2TuvVEdge* b) const {
    a->SetChainNext(b, face.get());
    b->SetChainPrev(a, face.get());
  }
};
