#pragma once
#include <memory>

#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"
#include "KelPLine.h"
#include "KelSurface.h"

// The flat grid (u, v) -> (u, v, 0) of rows along U and columns along V, each patch (i, j)
// over [i, i + 1] x [j, j + 1], as the patch service of a face's M surface; the process's
// surface utility lives as long as the grid. The factory's resolution is 0.001.
struct KelM2TuvFlatPatchGrid {
  KelGeoFactory* factory = new KelGeoFactory(0.001);
  KelM2TuvSurfUtility utility;
  KelNurbsGrid pieces;
  KelMMMSurface msurface{nullptr, 1};
  std::unique_ptr<KelM2TuvSurface> surface;
  KelM2TuvFace face{nullptr, nullptr, 0};
  // The M surface's converted pieces, on which the patches stand.
  KelListPtrKelSurface available;

  KelM2TuvFlatPatchGrid(int nu, int nv) : pieces(factory, nu, nv) {
    InstallKelM2TuvSurfaceUtility(&utility);
    msurface.SetSurfaces(pieces.pieces, nu, nv);
    surface = std::make_unique<KelM2TuvSurface>(nullptr, &msurface, 1);
    msurface.SetM2Tuv(surface.get());
    surface->GetAvailableGeometry(available);
    surface->MakePatch();
    face.SetSurface(surface.get(), 1);
  }
  ~KelM2TuvFlatPatchGrid() {
    face.SetSurface(nullptr, 1);
    surface.reset();
    UninstallKelM2TuvSurfaceUtility(&utility);
    factory->Release();
  }
  KelM2TuvFlatPatchGrid(const KelM2TuvFlatPatchGrid&) = delete;
  KelM2TuvFlatPatchGrid& operator=(const KelM2TuvFlatPatchGrid&) = delete;

  KelSurface* Piece(int i, int j) const { return available[i * pieces.nv + j + 1]; }
  KelPLine* Line(int i, int j, double u0, double v0, double u1, double v1) const {
    return factory->CreatePLine(Piece(i, j), {u0, v0}, {u1, v1});
  }
};
