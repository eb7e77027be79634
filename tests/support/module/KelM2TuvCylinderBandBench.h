#pragma once
#include <memory>
#include <vector>

#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelMMMSurface.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"

// The band 0 <= v <= 1 of the cylinder of radius 1 about the Z axis whose U parameter is the
// angle, given as two pieces (U in [0, pi] and [pi, 2 pi]) so that the patch grid holds 2 x 1
// patches; the surface closes along U, its seam being side 3 of patch 0 on side 1 of patch 1.
// U and V are the cylinder's own parameters on both patches. M edges are made of v-edges on
// the patches, each read through the side records given, as the face's level 3 leaves them.
struct KelM2TuvCylinderBandBench : KelM2TuvVEdgeBench {
  KelMMMSurface msurface{nullptr, 1};
  std::unique_ptr<KelM2TuvSurface> surface;
  KelListPtrKelSurface available;
  KelM2TuvFace* face = nullptr;

  // One reading of a v-edge: on patch (0 or 1) from a to b, along the patch side given (4
  // inside).
  struct Reading {
    int patch;
    KelSurParam a, b;
    int side;
  };
  // A v-edge: its readings (two on the seam, one per patch) and its seam flag.
  struct Piece {
    std::vector<Reading> readings;
    bool seam = false;
  };

  KelM2TuvCylinderBandBench() {
    const KelSurLimits low(0, KelPI, 0, 1), high(KelPI, 2 * KelPI, 0, 1);
    KelListPtrKelSurface pieces;
    pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &low));
    pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &high));
    msurface.SetSurfaces(pieces, 2, 1);
    surface = std::make_unique<KelM2TuvSurface>(engine, &msurface, 0);
    msurface.SetM2Tuv(surface.get());
    surface->GetAvailableGeometry(available);
    surface->MakePatch();
    surface->SetSurfacesRevolution();
    face = Face();
    face->SetSurface(surface.get(), 1);
  }
  ~KelM2TuvCylinderBandBench() {
    edges.clear();
    loops.clear();
    face->SetSurface(nullptr, 1);
    faces.clear();
    surface.reset();
  }
  KelM2TuvCylinderBandBench(const KelM2TuvCylinderBandBench&) = delete;
  KelM2TuvCylinderBandBench& operator=(const KelM2TuvCylinderBandBench&) = delete;

  KelM2TuvPatch* Patch(int k) const { return surface->GetPatchService()->GetPatchFromIndex(k); }
  KelSurface* PieceSurface(int k) const { return Patch(k)->GetSurface(); }

  // The record of the reading on its p-line, which must be a member of the v-edge's edge
  // curve.
  KelM2TuvPatchSideRecord Record(const Reading& r, KelPCurve* pline) {
    KelM2TuvPatchSideRecord record;
    record.SetPP0(KelM2TuvPatchParam(Patch(r.patch), r.a), r.side);
    record.SetPP1(KelM2TuvPatchParam(Patch(r.patch), r.b), r.side);
    record.SetPCurve(pline);
    return record;
  }
  // An M edge of the pieces in order, each v-edge linked to the face with its readings and
  // chained to the v-edge before it along the edge.
  KelM2TuvEdge* BandEdge(const std::vector<Piece>& pieces) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(engine, nullptr, 0));
    KelM2TuvEdge* edge = edges.back().get();
    auto* vedges = new KelM2TuvObjects;
    for (const Piece& piece : pieces) {
      // One edge curve merging the p-lines of all the readings.
      const size_t n = piece.readings.size() < 2 ? piece.readings.size() : 2;
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      KelPCurve* plines[2] = {nullptr, nullptr};
      for (size_t k = 0; k < n; ++k) {
        const Reading& r = piece.readings[k];
        plines[k] = factory->CreatePLine(PieceSurface(r.patch), r.a, r.b);
        curves.Append(plines[k]);
        orientations.Append(1);
      }
      KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
      auto* vedge = new KelM2TuvVEdge(engine, curve, 1, edge);
      KelM2TuvPatchSideRecord records[2];
      const KelM2TuvPatchSideRecord* given[2] = {nullptr, nullptr};
      for (size_t k = 0; k < n; ++k) {
        records[k] = Record(piece.readings[k], plines[k]);
        given[k] = &records[k];
      }
      const unsigned char seam = piece.seam ? 1 : 0;
      vedge->SetUVData(face, given, &seam);
      if (vedges->Size() > 0) {
        auto* before = static_cast<KelM2TuvVEdge*>((*vedges)[vedges->Size()]);
        before->SetChainNext(vedge, face);
        vedge->SetChainPrev(before, face);
      }
      vedges->Append(vedge);
    }
    edge->SetVEdges(vedges);
    return edge;
  }
};
