// After level 6 a v-edge's edge curve may no longer be made of the p-curves its faces use (some
// were excluded, some moved onto a neighbouring patch): it is rebuilt from the records kept.
#include <algorithm>
#include <vector>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelUnicodeString.h"

namespace {

int RebuildSwitch() {
  // The switch is read once, at the first call, and kept for the rest of the run: changing the
  // global afterwards has no effect here.
  static const int value = KelM2TuvVars::KelM2TuvRebuildEdgeCurves;
  return value;
}

KelUnicodeString RecordText(const KelM2TuvPatchSideRecord* record) {
  KelUnicodeString text;
  if (record)
    record->AddStrRecord(text, nullptr, nullptr);
  else
    text.Append("NULL");
  return text;
}

// The orientation on a new edge curve that keeps the v-edge's start where it was: the old one
// while the new curve runs the old one's way, turned when it runs against it (both faces' curves
// ran against the old edge curve). A closed curve, or a v-edge without its start point, keeps it.
int OrientationKeepingStart(const KelM2TuvCurveBuilder* builder, const KelEdgeCurve* curve, double resolution) {
  // The old orientation is read from the builder, so this must run before the new edge curve is
  // set on it.
  const int old = builder->GetOrientation();
  const KelMathPoint* start = builder->GetStartMPt();
  if (!start) return old;
  KelMathPoint first, last;
  curve->GetStartPoint(first);
  curve->GetEndPoint(last);
  // The resolution is squared to match the squared distance. When the ends coincide, nearness to
  // the start cannot tell the two directions apart.
  if (first.SquareDistanceTo(last) <= resolution * resolution) return old;
  // For a curve from (0,0,0) to (10,0,0), a start at (0,0,0) compares 0 with 100 and gives 1; a
  // start at (10,0,0) compares 100 with 0 and gives -1. A tie gives 1.
  return start->SquareDistanceTo(first) <= start->SquareDistanceTo(last) ? 1 : -1;
}

}  // namespace

// Orders curves by address, which serves only to bring two lists into the same order for
// comparison. The order can change from run to run, so no result should depend on it.
int KelM2TuvVEdge::CompareCurvePointers(const KelCurve* a, const KelCurve* b) {
  if (a < b) return -1;
  return a == b ? 0 : 1;
}

// Collects the records each face still uses and rebuilds only if the builder's curves differ from
// theirs. Mode 2 rebuilds the edge curve; mode 3 calls RebuildPoecs instead, and only when tracing
// is on; any other mode does nothing.
void KelM2TuvVEdge::GetMPACsForAllFaces() {
  const int mode = RebuildSwitch();
  if (_links.empty() || (mode != 2 && mode != 3) || (mode == 3 && GetTraceLevel() == 0)) return;
  const bool verbose = GetTraceLevel() > 3000;
  // Two slots per face: face i owns slots 2i and 2i + 1, the layout RebuildEdgeCurve expects. The
  // pointers lead into _links, which must not be resized while they are in use.
  std::vector<KelM2TuvPatchSideRecord*> mpacs(2 * _links.size(), nullptr);
  bool needed = false;
  if (verbose) OutObjectLevel("::GetMPACsForAllFaces : %d MFaces [\n", GetNbFaces());
  for (size_t i = 0; i < _links.size(); ++i) {
    KelM2TuvVEdgeFaceLink& link = _links[i];
    int n = 0;
    for (KelM2TuvPatchSideRecord& record : link.records) {
      if (!record.GetPCurve()) continue;
      // The count goes up before the exclusion test, so an excluded record leaves a hole. For face
      // 1 with its first curve excluded, slot 2 stays null and the second curve goes to slot 3.
      ++n;
      if (!record.IsEXC()) mpacs[2 * i + static_cast<size_t>(n - 1)] = &record;
    }
    KelM2TuvPatchSideRecord* first = mpacs[2 * i];
    KelM2TuvPatchSideRecord* second = mpacs[2 * i + 1];
    const int kept = (first ? 1 : 0) + (second ? 1 : 0);
    // Every face must keep at least one curve; a face whose records are all excluded is trapped,
    // whatever the trace level.
    if (kept == 0) {
      if (verbose) OutObjectLevel("ERROR in filtering MPACS : nbmpac == 0 : should be 1 or 2\n");
      KelGevnull(__FILE__, __LINE__);
    }
    KelM2TuvPatchSideRecord* only = first ? first : second;
    // A rebuild is considered only when some face is down to a single record and that record
    // answers true to IsMOP. A face that keeps both its curves never asks for one.
    if (kept == 1 && only->IsMOP()) needed = true;
    if (verbose) {
      KelUnicodeString face;
      CStrObjectNoData(KelM2TuvFaceServices::Get().AsObject(link.face), face, "MFace ", " ");
      OutObjectLevel("%s", face.ConvertToChar());
      if (first) OutObjectLevel("MPAC %d/%d : %s\n", 1, kept, RecordText(first).ConvertToChar());
      if (second) OutObjectLevel("MPAC %d/%d : %s\n", kept, kept, RecordText(second).ConvertToChar());
    }
  }
  if (verbose) OutObjectLevel("::GetMPACsForAllFaces : %d MFaces ]\n\n", GetNbFaces());

  KelM2TuvCurveBuilder* builder = Builder();
  KelListPtrKelCurve kept, current;
  for (const KelM2TuvPatchSideRecord* record : mpacs)
    if (record) kept.Append(record->GetPCurve());
  builder->GetCurves(current);
  kept.Sort<&KelM2TuvVEdge::CompareCurvePointers>();
  current.Sort<&KelM2TuvVEdge::CompareCurvePointers>();
  // Once sorted, the lists differ only if the curves themselves do. When the builder already holds
  // exactly the kept curves, there is nothing to rebuild.
  if (kept.IsEqual(current)) needed = false;
  if (!needed) return;
  if (mode == 2)
    RebuildEdgeCurve(mpacs.data());
  else
    RebuildPoecs(true, nullptr);
}

// Makes one curve for one face: two p-curves are merged into an edge curve, a single one is
// wrapped in a sim curve. With no p-curve the result is null and orientation is left as the caller
// set it.
KelCurve* KelM2TuvVEdge::GetMergedCrvOrSimCrvForMF(KelM2TuvPatchSideRecord* m1, KelM2TuvPatchSideRecord* m2,
                                                   short& orientation) {
  KelEdgeCurve* edgeCurve = Builder()->GetEdgeCurve();
  KEL_NULLTRAP(edgeCurve);
  KelPCurve* p1 = m1 ? m1->GetPCurve() : nullptr;
  KelPCurve* p2 = m2 ? m2->GetPCurve() : nullptr;
  // Orientations are taken against the edge curve still held by the builder, so every face must be
  // handled before that curve is replaced.
  int o1 = p1 ? edgeCurve->GetRelativeOrientation(p1) : 0;
  int o2 = p2 ? edgeCurve->GetRelativeOrientation(p2) : 0;
  const bool traced = GetTraceLevel() > 0;
  if (GetTraceLevel() > 100) OutObjectLevel("::GetMergedCrvOrSimCrvForMF [ START\n");
  if (traced) {
    OutObjectLevel("MPAC1 : reloriEC = %d : %s\n", o1, RecordText(m1).ConvertToChar());
    OutObjectLevel("MPAC2 : reloriEC = %d : %s\n", o2, RecordText(m2).ConvertToChar());
  }
  KelCurve* result = nullptr;
  KelM2TuvCellManager* manager = GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  if (p1 && p2) {
    if (traced) OutObjectLevel("ON A DEUX CRVS : ori1 = %d ori2 = %d\n", o1, o2);
    // A curve with orientation 1 goes first when there is one: -1 and 1 become 1 and -1. The
    // product is -1 either way, so the swap changes the order of merging, not the orientation
    // returned.
    if (o1 == -1 && o2 == 1) {
      std::swap(p1, p2);
      std::swap(o1, o2);
    }
    result = manager->M1_CreateKelEdgeCurve(p1, o1, p2, o2);
    orientation = static_cast<short>(o1 * o2);
  } else if (p1 || p2) {
    orientation = static_cast<short>(p1 ? o1 : o2);
    KEL_NULLTRAP(GetEngine());
    result = manager->S1_CreateKelSimCurve(GetImplicitFactoryProtected(), p1 ? p1 : p2,
                                           "KelM2TuvVEdge::GetMergedCrvOrSimCrvForMF");
  }
  if (GetTraceLevel() > 100) OutObjectLevel("::GetMergedCrvOrSimCrvForMF ] END\n");
  return result;
}

// The faces' curves are merged two faces at a time, then into the result; the builder takes the
// orientation that keeps the v-edge's start on the new edge curve.
void KelM2TuvVEdge::RebuildEdgeCurve(KelM2TuvPatchSideRecord** mpacs) {
  KEL_NULLTRAP(mpacs);
  KelM2TuvCurveBuilder* builder = Builder();
  KEL_NULLTRAP(builder->GetEdgeCurve());
  const bool traced = GetTraceLevel() > 0;
  const bool verbose = GetTraceLevel() > 100;
  if (traced) OutObjectLevel("::RebuildEdgeCurve is_necessary [\n");
  KelM2TuvCellManager* manager = GetOrMakeCellManager();
  KEL_NULLTRAP(manager);
  KelCurve* result = nullptr;
  int resultOrientation = 0;
  const int faces = GetNbFaces();
  // With three faces, the first turn merges faces 0 and 1 into the result; the second finds no
  // partner for face 2 and merges its curve alone into that result.
  for (int a = 0; a < faces; a += 2) {
    const int b = a + 1;
    // Both start at 0 because GetMergedCrvOrSimCrvForMF does not write the orientation when a face
    // has no curve.
    short o1 = 0, o2 = 0;
    if (verbose) OutObjectLevel("Face %d/%d\n", a + 1, faces);
    KelCurve* c1 = GetMergedCrvOrSimCrvForMF(mpacs[2 * a], mpacs[2 * a + 1], o1);
    if (verbose) OutObjectLevel("GetMergedCrvOrSimCrvForMF returned first curve with ori1 = %d\n", o1);
    KelCurve* c2 = nullptr;
    if (b < faces) {
      if (verbose) OutObjectLevel("Face %d/%d\n", b + 1, faces);
      c2 = GetMergedCrvOrSimCrvForMF(mpacs[2 * b], mpacs[2 * b + 1], o2);
      if (verbose) OutObjectLevel("GetMergedCrvOrSimCrvForMF returned second curve with ori2 = %d\n", o2);
    }
    KelCurve* pair = nullptr;
    int pairOrientation = 0;
    if (!c1) {
      if (traced) OutObjectLevel("ON A PAS DE CURVE,la preuve,crv2 est %s\n", c2 ? "NON NUL,tiens c'est bizarre..." : "NUL!!!");
      continue;
    }
    if (c2) {
      if (o1 == -1 && o2 == 1) {
        if (verbose) OutObjectLevel("Inverting curves because of orientations...\n");
        std::swap(c1, c2);
        std::swap(o1, o2);
      }
      if (traced) OutObjectLevel("ON A DEUX CRVS : ori1 = %d ori2 = %d\n", o1, o2);
      pair = manager->M1_CreateKelEdgeCurve(c1, o1, c2, o2);
      pairOrientation = o1 * o2;
      if (verbose) OutObjectLevel("oricur = %d\n", pairOrientation);
    } else {
      if (traced) OutObjectLevel("ON A UNE CRV : CRV1\n");
      pair = c1;
      pairOrientation = o1;
    }
    if (!pair) continue;
    if (!result) {
      if (traced) OutObjectLevel("ON A CURCRV\n");
      result = pair;
      resultOrientation = pairOrientation;
      if (verbose) OutObjectLevel("orires = %d\n", resultOrientation);
      continue;
    }
    if (traced) OutObjectLevel("ON A CURCRV et RESCRV\n");
    if (verbose) OutObjectLevel("BEFORE MBEC : orires = %d\n", resultOrientation);
    // When the merge gives null, the result and its orientation stay as they were and the loop
    // goes on with the next pair.
    if (KelCurve* merged = manager->M1_CreateKelEdgeCurve(result, resultOrientation, pair, pairOrientation)) {
      result = merged;
      resultOrientation *= pairOrientation;
    }
    if (verbose) OutObjectLevel("AFTER  MBEC : orires = %d\n", resultOrientation);
  }
  // Only an edge curve can replace the builder's. If the result is null or of another curve type,
  // the builder keeps its old curve and orientation.
  auto* edgeCurve = dynamic_cast<KelEdgeCurve*>(result);
  if (edgeCurve) {
    KEL_NULLTRAP(GetEngine());
    KelGeoFactory* factory = GetFactory();
    KEL_NULLTRAP(factory);
    if (traced) OutObjectLevel(" update _crvb with orires : %d\n", resultOrientation);
    const double resolution = factory->GetResolution();
    // The orientation argument is worked out before SetEdgeCurve runs, so it still sees the old
    // orientation. BuildPoecs comes after, so that it works with the new edge curve.
    builder->SetEdgeCurve(edgeCurve, OrientationKeepingStart(builder, edgeCurve, resolution));
    builder->BuildPoecs(factory, false, nullptr);
  }
  if (traced) OutObjectLevel("::RebuildEdgeCurve is_necessary ]\n\n");
}
