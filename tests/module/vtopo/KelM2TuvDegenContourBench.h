#pragma once
#include <memory>
#include <vector>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"

// One M face on one patch of the plane z = 0, after an idle transfer (the engine has its
// table of degenerate statuses), and one contour of its virtual face. The face's first loop
// is its outer loop; a strip of two v-edges, (0,0) to (1,0) and back from (1,gap) to (0,gap),
// may be put in it or in a second, inner loop.
struct KelM2TuvDegenContourBench {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* outer = b.Loop(face);
  std::unique_ptr<KelM2TuvPatch> patch{new KelM2TuvPatch(b.engine, b.plane, 0, 0, nullptr)};
  unsigned char full = 0;
  KelM2TuvVFace* vface = new KelM2TuvVFace(b.engine, face, patch.get(), 1, full);
  KelM2TuvVContour* contour = new KelM2TuvVContour(vface, nullptr);
  std::vector<KelM2TuvVEdge*> strip;

  KelM2TuvDegenContourBench() {
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
  }
  ~KelM2TuvDegenContourBench() { delete vface; }

  KelM2TuvVEdge* Piece(KelM2TuvLoop* loop, const KelSurParam& a, const KelSurParam& c) {
    KelM2TuvEdge* edge = b.Edge({a, c});
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(edge, 1);
    KelM2TuvPatchSideRecord& record = vedge->GetLink(0)->records[0];
    const KelM2TuvPatchPosition inside(KelM2TuvPatchPosition::Inside);
    record.SetPP0(KelM2TuvPatchParam(patch.get(), a, inside), 4);
    record.SetPP1(KelM2TuvPatchParam(patch.get(), c, inside), 4);
    record.SetPCurve(KelM2TuvHostCellsBench::PLineOf(vedge));
    return vedge;
  }
  void Strip(double gap, bool inner) {
    KelM2TuvLoop* loop = outer;
    if (inner) {
      Piece(outer, {-1, -1}, {2, -1});
      loop = b.Loop(face);
    }
    strip = {Piece(loop, {0, 0}, {1, 0}), Piece(loop, {1, gap}, {0, gap})};
    for (KelM2TuvVEdge* vedge : strip) contour->InsertVEdge(vedge, 0);
  }
  // The whole patch's four couples, those on the sides listed degenerate.
  KelM2TuvBorder* Border(const std::vector<int>& degenerate) {
    KelM2TuvBorder* border = contour->MakeBorder();
    for (int slot = 0; slot < border->GetCount(); ++slot)
      for (int side : degenerate)
        if (border->GetCouple(slot)->GetSide() == side) border->GetCouple(slot)->SetDegenerate(true);
    return border;
  }
  // Every v-edge of the strip in a second M face too.
  void ShareWith(KelM2TuvFace* other) {
    for (KelM2TuvVEdge* vedge : strip) vedge->AllocateAChain(other);
  }
};
