#pragma once
#include <memory>

#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelPLine.h"

// Patches of the v-edge bench's plane z = 0 and side records of straight p-lines on them.
// Two patches of one host surface stand for the two sides of a seam (the same patch) or two
// neighbouring pieces of one surface.
struct KelM2TuvVEdgePatchBench : KelM2TuvVEdgeBench {
  std::unique_ptr<KelM2TuvPatch> first{new KelM2TuvPatch(nullptr, plane, 0, 0, nullptr)};
  std::unique_ptr<KelM2TuvPatch> second{new KelM2TuvPatch(nullptr, plane, 1, 0, nullptr)};

  ~KelM2TuvVEdgePatchBench() {
    edges.clear();
    second.reset();
    first.reset();
  }

  // The record of the p-line from a to b on the patch. Side 5 leaves the side to compute: such
  // a record has only its start, since a record whose ends are both known knows its side.
  KelM2TuvPatchSideRecord Record(KelM2TuvPatch* patch, const KelSurParam& a, const KelSurParam& b, int side) {
    KelM2TuvPatchSideRecord record;
    record.SetPP0(KelM2TuvPatchParam(patch, a, KelM2TuvPatchPosition::Inside), side);
    if (side != 5) record.SetPP1(KelM2TuvPatchParam(patch, b, KelM2TuvPatchPosition::Inside), side);
    record.SetPCurve(factory->CreatePLine(plane, a, b));
    return record;
  }
};
