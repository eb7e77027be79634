#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "KelSimCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelListPtrs.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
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
  int nu = 0, nv = 0;

  // Three pieces around a prism along V: the grid 1 x 3 whose first and last sides along V
  // meet, closed in V.
  static KelMathPoint Prism(double u, double v) {
    const double a = 2 * M_PI * v / 3;
    return KelMathPoint(std::cos(a), std::sin(a), u);
  }

  KelM2TuvGridFaceBench(int rows, int columns, const KelNurbsGrid::Map& map = KelNurbsGrid::Flat)
      : grid(factory, rows, columns, map) {
    Make(grid.pieces, rows, columns);
  }
  // The face on the pieces given instead, rows x columns of them, piece (i, j) at
  // i * columns + j + 1.
  KelM2TuvGridFaceBench(const std::function<KelListPtrKelSurface(KelGeoFactory*)>& pieces, int rows, int columns)
      : grid(factory, 0, 0) {
    Make(pieces(factory), rows, columns);
  }
  void Make(const KelListPtrKelSurface& pieces, int rows, int columns) {
    nu = rows;
    nv = columns;
    msurface.SetSurfaces(pieces, nu, nv);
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

  // The face's grid of virtual faces, as level 6 leaves it for a face that covers every patch:
  // one virtual face per patch with one contour, still without v-edges, closed by the border
  // of four couples round its patch; each virtual face knows its neighbours across its sides
  // (across the seam too). The face owns them.
  void MakeVFaces() {
    face->MakeTVFaces(nu, nv);
    for (int i = 0; i < nu; ++i) {
      for (int j = 0; j < nv; ++j) {
        unsigned char full = 0;
        auto* vface = new KelM2TuvVFace(engine, face.get(), Patch(i, j), 1, full);
        auto* contours = new KelM2TuvObjects;
        contours->Append(new KelM2TuvVContour(vface, nullptr));
        vface->SetContours(contours);
        Contour(contours)->MakeBorder();
        face->SetTVFace(i, j, vface);
      }
    }
    for (int i = 0; i < nu; ++i) {
      for (int j = 0; j < nv; ++j) {
        for (int side = 0; side < 4; ++side) {
          int ai = i, aj = j;
          if (face->GetAdjCoord(side, ai, aj)) VFace(i, j)->SetAdjVFace(side, VFace(ai, aj));
        }
      }
    }
  }
  KelM2TuvVFace* VFace(int i, int j) const {
    int nu = 0, nv = 0;
    return face->GetTVFaces(nu, nv)[i][j];
  }
  static KelM2TuvVContour* Contour(KelM2TuvObjects* contours) { return static_cast<KelM2TuvVContour*>((*contours)[1]); }
  KelM2TuvVContour* Contour(int i, int j) const { return Contour(VFace(i, j)->GetContours()); }
  KelM2TuvBorder* Border(int i, int j) const { return static_cast<KelM2TuvBorder*>(Contour(i, j)->GetBorderObject()); }
  // The slot of the border's couple on the side (the first one), -1 when none.
  static int SlotOnSide(const KelM2TuvBorder* border, int side) { return border->FindNextCoupleOnSide(side, 0) - 1; }
};
