// The host vertices of a contour: the ends of v-edges that meet at one point share one vertex,
// made from the vertices already there (merged into one) and the points the other ends give.
#include <memory>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelGeoFactory.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvCornerVEdges.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMacroPoint.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"
#include "KelVertex.h"

namespace {


// The end an end code stands for: 10 is the end nearest to the point, the end on a tie and
// without point.
int ResolveEnd(const KelM2TuvVEdge* vedge, int end, const KelMathPoint* point) {
  // Codes other than 0 and 10 mean the end. For code 10, squared distances of 9 to the start and 4
  // to the end give 1.
  if (end != 10) return end == 0 ? 0 : 1;
  if (!point) return 1;
  const double d0 = vedge->GetStartMPt()->SquareDistanceTo(*point);
  const double d1 = vedge->GetEndMPt()->SquareDistanceTo(*point);
  return d1 <= d0 ? 1 : 0;
}

KelVertex* VertexAt(KelM2TuvVEdge* vedge, int end) {
  return end == 0 ? vedge->GetStartKelVertex() : vedge->GetEndKelVertex();
}

void AddUnique(std::vector<KelM2TuvFace*>& faces, KelM2TuvFace* face) {
  // A linear search keeps the faces in the order they were first met.
  for (KelM2TuvFace* f : faces)
    if (f == face) return;
  faces.push_back(face);
}

// The M faces of the request's v-edges, the contour's own standing for a missing link.
std::vector<KelM2TuvFace*> FacesOfRequest(KelM2TuvVEdge** vedges, int n, KelM2TuvFace* own) {
  std::vector<KelM2TuvFace*> faces;
  for (int i = 0; i < n; ++i) {
    if (!vedges[i]) continue;
    // A v-edge linked to one face gives that face and the contour's own, so the search for other
    // holders covers both.
    for (int k = 0; k < 2; ++k) {
      KelM2TuvFace* face = vedges[i]->GetMFace(k);
      if (!face) face = own;
      if (face) AddUnique(faces, face);
    }
  }
  return faces;
}

// Whether a v-edge outside the request still holds the vertex: one of the contours of the
// request's faces, or a chain neighbour of a v-edge of the request.
bool IsHeldOutsideRequest(KelVertex* vertex, KelM2TuvVEdge** vedges, int n, const std::vector<KelM2TuvFace*>& faces) {
  // V-edges of the request do not count as holders.
  const auto inRequest = [&](const KelM2TuvVEdge* v) {
    for (int i = 0; i < n; ++i)
      if (vedges[i] == v) return true;
    return false;
  };
  const auto holds = [&](const KelM2TuvVEdge* v) {
    return v && !inRequest(v) && (v->PeekStartKelVertex() == vertex || v->PeekEndKelVertex() == vertex);
  };
  // The chain neighbours come first: they are quick to reach and settle the question before the
  // full scan of the faces' grids.
  for (int i = 0; i < n; ++i) {
    if (!vedges[i]) continue;
    for (int k = 0; k < vedges[i]->GetNbFaces(); ++k)
      if (holds(vedges[i]->GetChainPrevAt(k)) || holds(vedges[i]->GetChainNextAt(k))) return true;
  }
  for (KelM2TuvFace* face : faces) {
    int nu = 0, nv = 0;
    // The scan goes through each virtual face of the grid, its contours and their v-edges; empty
    // cells and missing lists are passed over.
    KelM2TuvVFace*** grid = KelM2TuvFaceServices::Get().GetTVFaces(face, nu, nv);
    for (int i = 0; grid && i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        KelM2TuvObjects* contours = grid[i][j] ? grid[i][j]->GetContours() : nullptr;
        for (int c = 1; contours && c <= contours->Size(); ++c) {
          KelM2TuvObjects* list = static_cast<KelM2TuvVContour*>((*contours)[c])->GetVEdges();
          for (int e = 1; list && e <= list->Size(); ++e)
            if (holds(static_cast<KelM2TuvVEdge*>((*list)[e]))) return true;
        }
      }
  }
  return false;
}

}  // namespace

// Goes once round the loop and gives each junction its vertex, both with the v-edge before it in
// the loop and with chain neighbours that lie outside the loop. A non-zero redo on return means
// that vertices or v-edges changed under the walk, which has then stopped early and must be
// repeated.
void KelM2TuvVContour::MakeVertices(unsigned short& redo) {
  KelM2TuvFace* face = _vface ? _vface->GetMFace() : nullptr;
  KEL_NULLTRAP(face);
  if (GetTraceLevelAtCreation() >= 100) OutObjectLevel("::MakeVertices\n");
  const int count = _vedges ? _vedges->Size() : 0;
  // Starting from the last v-edge makes the first step handle the junction that closes the loop.
  KelM2TuvVEdge* previous = count > 0 ? static_cast<KelM2TuvVEdge*>((*_vedges)[count]) : nullptr;
  // Holds the v-edge that preceded the last junction built. In a loop of two, the first step joins
  // v2 to v1 and records v2; the second step then meets v2 as current and does not build through
  // this branch again.
  KelM2TuvVEdge* recorded = nullptr;
  for (int i = 1; i <= count; ++i) {
    auto* current = static_cast<KelM2TuvVEdge*>((*_vedges)[i]);
    auto* next = static_cast<KelM2TuvVEdge*>((*_vedges)[i < count ? i + 1 : 1]);
    // The chain slots, not the loop order: they run along the M edge as the end codes do, so
    // that a v-edge whose M edge is reversed in the face meets its slot-0 neighbour at its
    // start.
    KelM2TuvVEdge* p = current->GetChainPrev(face);
    KelM2TuvVEdge* q = current->GetChainNext(face);
    // Both chain slots name one v-edge: the loop has two v-edges, or a single one that closes on
    // itself. A v-edge with no neighbour at all is an error.
    if (p == q) {
      KEL_NULLTRAP(q);
      // With equal orientations the start of current meets the end of q (0 with 1), and the second
      // junction pairs end with start (1 with 0). With opposite orientations start meets start (0
      // with 0) and end meets end (1 with 1).
      int same = current->GetOrientationInMFace(face) == q->GetOrientationInMFace(face) ? 1 : 0;
      // A neighbour that is also next to current in the loop needs no more than the two of them;
      // for one outside the loop the border is asked for a further v-edge at that end.
      if (p == previous || p == next)
        MakeVertexBetween(current, 0, q, same, current->GetStartMPt(), redo);
      else
        MakeVertexWithOrientedBorder(current, 0, q, same, current->GetStartMPt(), redo);
      // A v-edge that is its own neighbour had both ends joined by the first call.
      if (p != current) {
        same = 1 - same;
        if (p == previous || p == next)
          MakeVertexBetween(p, same, current, 1, current->GetEndMPt(), redo);
        else
          MakeVertexWithOrientedBorder(current, 1, p, same, current->GetEndMPt(), redo);
      }
    } else {
      if (current != recorded && previous && (previous == p || previous == q)) {
        KelM2TuvVEdge* request[3] = {previous, current, nullptr};
        // An end is 0 when the other v-edge is the chain predecessor, and 1 otherwise.
        int ends[3] = {previous->GetChainPrev(face) == current ? 0 : 1, 1, 10};
        const bool atStart = current->GetChainPrev(face) == previous;
        ends[1] = atStart ? 0 : 1;
        const KelMathPoint* contact = atStart ? current->GetStartMPt() : current->GetEndMPt();
        int slot = 10;
        // A third v-edge may reach the same point from the next face. It is looked for from the
        // previous v-edge, then from the current one, so that its vertex is merged with theirs in
        // the same request.
        KelM2TuvVEdge* third = previous->GetChainNeighbourInNextFace(current, slot, face, ends[0]);
        if (!third) third = current->GetChainNeighbourInNextFace(previous, slot, face, ends[1]);
        int n = 2;
        if (third) {
          request[2] = third;
          // Any slot other than 0 or 1 becomes code 10, which the contact point then resolves to
          // the nearer end.
          ends[2] = slot == 0 || slot == 1 ? slot : 10;
          n = 3;
        }
        BuildVertexBetween(request, ends, n, contact, redo);
        recorded = previous;
      } else {
        recorded = nullptr;
      }
      // A chain neighbour that does not sit beside current in the loop lies across the patch
      // border. No point is passed, which makes MakeVertexBetween look up the v-edge between the
      // two.
      if (p != previous && p != next)
        MakeVertexBetween(current, p == current->GetChainPrev(face) ? 0 : 1, p,
                          current == p->GetChainPrev(face) ? 0 : 1, nullptr, redo);
      if (q != previous && q != next)
        MakeVertexBetween(current, q == current->GetChainPrev(face) ? 0 : 1, q,
                          current == q->GetChainPrev(face) ? 0 : 1, nullptr, redo);
    }
    previous = current;
    // Any change ends the walk here, so corner vertices are made only after a walk that changed
    // nothing.
    if (redo != 0) return;
  }
  MakeCornerVertices();
}

// With a point the two v-edges are enough. Without one the v-edge between them joins the request,
// or the whole fan when the corner is degenerated.
void KelM2TuvVContour::MakeVertexBetween(KelM2TuvVEdge* a, int endA, KelM2TuvVEdge* b, int endB,
                                         const KelMathPoint* point, unsigned short& redo) {
  if (GetTraceLevelAtCreation() > 1) OutObjectLevel("::MakeVertexBetween %s/redo %d/\n", point ? "pt" : "", redo);
  if (point) {
    KelM2TuvVEdge* request[2] = {a, b};
    const int ends[2] = {endA, endB};
    BuildVertexBetween(request, ends, 2, point, redo);
    return;
  }
  KelM2TuvObjects* given = nullptr;
  // GetVEdgeBetween leaves this code alone when there is no border, so it needs a valid start
  // value.
  int end = 10;
  KelM2TuvVEdge* between = GetVEdgeBetween(a, endA, b, endB, given, end);
  // The list is the caller's on every path, an error included.
  std::unique_ptr<KelM2TuvObjects> list(given);
  if (!between) {
    ErrObjectLevel(" : KelM2TuvVContour::MakeVertexBetween : error : third_edge_not_found\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::MakeVertexBetween : third_edge_not_found");
  }
  if (!list) {
    KelM2TuvVEdge* request[3] = {a, b, between};
    const int ends[3] = {endA, endB, end};
    BuildVertexBetween(request, ends, 3, nullptr, redo);
    return;
  }
  // The fan already starts with the v-edge between, which is why between is not added a second
  // time. Its members carry code 10, as the walk does not tell which of their ends touches the
  // corner.
  std::vector<KelM2TuvVEdge*> request{a, b};
  std::vector<int> ends{endA, endB};
  for (int i = 1; i <= list->Size(); ++i) {
    request.push_back(static_cast<KelM2TuvVEdge*>((*list)[i]));
    ends.push_back(10);
  }
  // The error is held as a value while the request runs and is raised again afterwards.
  KelError* error = GevTkCompatCtx(
      [&] { BuildVertexBetween(request.data(), ends.data(), static_cast<int>(request.size()), nullptr, redo); });
  if (error) KEL_THROW(error);
}

void KelM2TuvVContour::MakeVertexWithOrientedBorder(KelM2TuvVEdge* vedge, int end, KelM2TuvVEdge* neighbour,
                                                    int neighbourEnd, const KelMathPoint* point,
                                                    unsigned short& redo) {
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border) {
    ErrObjectLevel(" : MakeVertexWithOrientedBorder : nbEdges = %d\n", 2);
    KelM2TuvVEdge* request[1] = {vedge};
    const int ends[1] = {end};
    BuildVertexBetween(request, ends, 1, point, redo);
    return;
  }
  KelM2TuvVEdge* candidates[2] = {nullptr, nullptr};
  int codes[2] = {10, 10};
  // The v-edge that the border finds at this end goes first in the request, so a vertex it already
  // has becomes the one the others are merged into.
  border->GetAdjEdgesVC(vedge, end, candidates, codes, _vface, this);
  KelM2TuvVEdge* request[3] = {candidates[0], vedge, neighbour};
  const int ends[3] = {codes[0], end, neighbourEnd};
  if (!candidates[0]) {
    // Skips the empty first slot, so that the request starts with the contour's own v-edge.
    BuildVertexBetween(request + 1, ends + 1, 2, point, redo);
    return;
  }
  BuildVertexBetween(request, ends, 3, point, redo);
}

// Corners are found first as records, then each is built as a request of its own. The records
// belong to this method: both steps hold back their error so that the records are deleted before
// it is raised.
void KelM2TuvVContour::MakeCornerVertices() {
  KelListPtrKelM2TuvObject records;
  KelError* error = GevTkCompatCtx([&] { KelM2TuvCornerVEdges::MakeCornerVEdgesInVC(this, records); });
  if (!error) {
    error = GevTkCompatCtx([&] {
      for (int r = 1; r <= records.Size(); ++r) {
        auto* record = static_cast<KelM2TuvCornerVEdges*>(records[r]);
        const int n = record->GetCount();
        // The arrays are sized from the record's count before it fills them; an end starts as code
        // 10.
        std::vector<KelM2TuvVEdge*> vedges(static_cast<size_t>(n), nullptr);
        std::vector<int> ends(static_cast<size_t>(n), 10);
        record->GetCornerVEdges(vedges.data(), ends.data());
        // A corner counts its own changes: they do not make the contour walk again.
        unsigned short redo = 0;
        BuildVertexBetween(vedges.data(), ends.data(), n, nullptr, redo);
      }
    });
  }
  for (int r = 1; r <= records.Size(); ++r) delete records[r];
  records.RemoveAll();
  if (error) KEL_THROW(error);
}

// Turns a request of n v-edge ends into one shared vertex. The vertices already there are merged
// into a reference vertex, ends without one add their curve points to its macro point, a new
// vertex is made if none was found, and it is then set at each end. Null v-edges are skipped, and
// fewer than two ends do nothing.
void KelM2TuvVContour::BuildVertexBetween(KelM2TuvVEdge** vedges, const int* ends, int n, const KelMathPoint* point,
                                          unsigned short& redo) {
  if (n < 2) return;
  KelGeoFactory* factory = GetFactory();
  KEL_NULLTRAP(factory);
  KelMathPoint searched;
  // The point found is used for the rest of the method, where it also decides which end a code 10
  // stands for. If none is found, code 10 falls back to the end of the v-edge.
  if (!point && SearchContactPointDegen(vedges, ends, n, searched)) point = &searched;
  std::vector<KelVertex*> vertices(static_cast<size_t>(n), nullptr);
  KelM2TuvVCMergeRecord record;
  FillTVXBuildVertexBetween(vedges, ends, n, point, vertices.data(), redo, record);
  if (record.deleted) {
    // Only vertices that nothing else holds go: one that ends a host edge, or that a v-edge
    // outside the request keeps, would be left dangling there.
    const std::vector<KelM2TuvFace*> faces = FacesOfRequest(vedges, n, _vface ? _vface->GetMFace() : nullptr);
    KelM2TuvCellMerger* merger = GetCellMerger();
    for (int i = 0; i < n; ++i) {
      KelVertex* v = vertices[static_cast<size_t>(i)];
      if (!v || v == record.vertex || v->GetNbEdges() > 0) continue;
      if (merger && merger->IsDeletedOrMergeDeletedVertex(v)) continue;
      if (IsHeldOutsideRequest(v, vedges, n, faces)) continue;
      bool twice = false;
      for (int k = 0; k < i; ++k) twice = twice || vertices[static_cast<size_t>(k)] == v;
      if (twice) continue;
      factory->Remove(v);
      if (merger) merger->AddDeletedVertex(v);
    }
    ErrObjectLevel("::BuildVertexBetween : vertex merge KO\n");
    KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVContour::BuildVertexBetween : vertex merge KO");
  }
  // redo adds up over the whole walk, so a change counted by an earlier call stops this one too.
  // The merges are done by now; points and assignments wait for the next walk.
  if (redo != 0) return;

  KelVertex* vertex = record.vertex;
  KelMacroPoint* macro = vertex ? vertex->GetMacroPoint() : nullptr;
  // A reference vertex made at the point of its M vertex keeps that point: a macro point in its
  // place would hold only what the other ends bring, none when they all carried it, and leave
  // the vertex without point.
  const bool keepsItsPoint = vertex && !macro && vertex->GetPoint();
  // A new macro point is made only for a new vertex or for a reference that has neither macro
  // point nor point of its own.
  if (!macro && !keepsItsPoint) macro = factory->CreateMacroPoint();
  if (!keepsItsPoint) KEL_NULLTRAP(macro);
  const bool traced = KelM2TuvVars::KelM2TuvTRAFIL != 0 && GetTraceLevelAtCreation() != 0;
  for (int i = 0; macro && i < n; ++i) {
    // The slot is null for an end without vertex and for one whose vertex was deleted: both have
    // to bring their own point. An end with a live vertex adds nothing.
    if (!vedges[i] || vertices[static_cast<size_t>(i)]) continue;
    KelPointOnEdgeCurve* poec = vedges[i]->GetPoec(ResolveEnd(vedges[i], ends[i], point));
    if (!poec) continue;
    if (traced) OutObjectLevel("::BVBMakeMacroPointMakeVertex :  : poec : add in macroPt\n");
    macro->AddPoint(poec);
  }
  if (!vertex) {
    KelM2TuvCellManager* manager = GetOrMakeCellManager();
    KEL_NULLTRAP(manager);
    vertex = manager->BodyCreateKelVertex(KelM2TuvEngineServices::Get().GetWorkingBody(GetEngine()));
    KEL_NULLTRAP(vertex);
    vertex->SetPoint(macro, 1);
  } else if (macro && vertex->GetMacroPoint() != macro) {
    vertex->SetPoint(macro, 1);
  }

  // Two ends on the same M edge, or on two pieces split from one closed edge, meet on a seam, and
  // their vertex is recorded for the hidden seam.
  if (KelM2TuvVars::KelM2TuvHIDDENSEAM && n == 2 && vedges[0] && vedges[1] && vedges[0]->GetMEdge() &&
      vedges[1]->GetMEdge()) {
    KelM2TuvEdge* e1 = vedges[0]->GetMEdge();
    KelM2TuvEdge* e2 = vedges[1]->GetMEdge();
    KelM2TuvEdge* a1 = e1->GetAncestorSplit();
    // Without the test on a1, two edges that were never split would match, null against null.
    const bool sameAncestor = a1 && a1 == e2->GetAncestorSplit() && a1->GetClosure() != 0;
    KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
    KelM2TuvHiddenSeamManager* seams = services.GetHiddenSeamManager(GetEngine());
    if ((e1 == e2 || sameAncestor) && seams) services.AddVertexInfo(seams, vedges[0], vedges[1], vertex);
  }

  for (int i = 0; i < n; ++i) {
    if (!vedges[i]) continue;
    short changes = 0;
    // The end is resolved with the same point as when the curve points were gathered, so that the
    // vertex goes to the end that gave its point. Changes reported here are added to redo and make
    // the contour walk again.
    const int done = vedges[i]->SetKelVertexAt(vertex, ResolveEnd(vedges[i], ends[i], point), changes);
    redo = static_cast<unsigned short>(redo + changes);
    // A v-edge that closes on itself keeps the one vertex at both ends (the answer 0 of the
    // check): that is its topology, not a failed assignment.
    if (done || vedges[i]->IsClosedOnItself()) continue;
    // The faces built on any v-edge of the request are removed before the error goes out, not just
    // those of the v-edge that refused the vertex.
    for (int k = 0; k < n; ++k)
      if (vedges[k]) vedges[k]->RemoveFacesBuiltOn(KelM2TuvKeyUnMergedEdge404, "KelM2TuvVContour::BVBUpdateVertexInTVE");
    ErrObjectLevel("::BVBUpdateVertexInTVE\n");
    KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVContour::BVBUpdateVertexInTVE");
  }
}

// The first vertex found becomes the reference, and each different one found later is merged into
// it. With A, nothing and B at three ends, B is merged into A, the slots become A, null and A, and
// redo goes up by at least 1.
void KelM2TuvVContour::FillTVXBuildVertexBetween(KelM2TuvVEdge** vedges, const int* ends, int n,
                                                 const KelMathPoint* point, KelVertex** vertices,
                                                 unsigned short& redo, KelM2TuvVCMergeRecord& record) {
  record = KelM2TuvVCMergeRecord();
  KelM2TuvCellMerger* merger = GetOrMakeCellMerger();
  const auto isDeleted = [&](const KelVertex* v) { return v && merger && merger->IsDeletedOrMergeDeletedVertex(v); };
  KelM2TuvFace* own = _vface ? _vface->GetMFace() : nullptr;
  KelError* error = GevTkCompatCtx([&] {
    for (int i = 0; i < n; ++i) {
      vertices[i] = nullptr;
      if (!vedges[i]) continue;
      const int end = ResolveEnd(vedges[i], ends[i], point);
      KelVertex* vertex = VertexAt(vedges[i], end);
      bool deleted = isDeleted(vertex);
      if (vertex && record.vertex && vertex != record.vertex) {
        // Added, not stored: the changes counted by earlier ends of the request must not be
        // lost, or the contour would not be walked again over them.
        const int invalid = CheckInvalidTopology(vedges, n, vertex, record.vertex);
        redo = static_cast<unsigned short>(redo + invalid);
        // A small v-edge of the request was just suppressed. The remaining slots stay null, and
        // the raised redo has the contour walked again.
        if (invalid == 1) return;
        // Both states are read after the check and not carried over from before it.
        deleted = isDeleted(vertex);
        record.deleted = isDeleted(record.vertex);
        // With a setting of 4 the merge is tried even on deleted vertices; from 5 on, one deleted
        // vertex is enough to skip it.
        const bool merge = KelM2TuvVars::KelM2Tuvidicead < 5 || (!deleted && !record.deleted);
        if (!merge) {
          if (deleted) ErrObjectLevel("::FillTVXBuildVertexBetween : vertex deleted : no merge\n");
          if (record.deleted) ErrObjectLevel("::FillTVXBuildVertexBetween : reference vertex deleted : no merge\n");
        } else {
          bool keptGone = false, mergedGone = false;
          // The reference is the vertex kept. Without merger the status is 1, which takes the
          // error path below.
          const int status = merger ? merger->MergeKelVertices(record.vertex, vertex, 1, keptGone, mergedGone) : 1;
          if (status != 0) {
            ErrObjectLevel("::FillTVXBuildVertexBetween : merge failed : %d\n", status);
            KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVContour::FillTVXBuildVertexBetween : merge failed");
          }
          if ((mergedGone || deleted) && merger) merger->AddDeletedVertexByMerge(vertex);
          const std::vector<KelM2TuvFace*> faces = FacesOfRequest(vedges, n, own);
          // A vertex replaced is a change of the v-edges: the ends walked before it may hold
          // the merged vertex still, so the contour is walked again.
          redo = static_cast<unsigned short>(redo + 1);
          bool replaced = true;
          // The whole request is updated, since another of its v-edges may hold the merged vertex
          // too. A failure is only noted here: the remaining v-edges and the faces are still
          // updated before the error is raised.
          for (int k = 0; k < n; ++k) {
            if (!vedges[k]) continue;
            short changes = 0;
            if (!vedges[k]->ReplaceKelVertex(vertex, record.vertex, changes)) replaced = false;
            redo = static_cast<unsigned short>(redo + changes);
          }
          for (KelM2TuvFace* face : faces) KelM2TuvFaceServices::Get().ReplaceVertex(face, vertex, record.vertex);
          if (!replaced) {
            ErrObjectLevel("::FillTVXBuildVertexBetween : replace vertex failed\n");
            KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVContour::FillTVXBuildVertexBetween : replace vertex failed");
          }
          // From here on the slot stands for the vertex that was kept.
          vertex = record.vertex;
          deleted = record.deleted;
        }
      }
      // A deleted vertex can become the reference too. It is marked as such in the record, and
      // BuildVertexBetween then ends in an error instead of using it.
      if (vertex && !record.vertex) {
        record.vedge = vedges[i];
        record.end = ends[i];
        record.vertex = vertex;
        record.deleted = deleted;
      }
      vertices[i] = deleted ? nullptr : vertex;
    }
  });
  if (error) KEL_THROW(error);
}

// Looks for a v-edge of the request that has a and b as its two ends, in either order. A small one
// is suppressed and the answer is 1; a longer one raises an error; 0 means that the two may be
// merged.
int KelM2TuvVContour::CheckInvalidTopology(KelM2TuvVEdge** vedges, int n, KelVertex* a, KelVertex* b) {
  int answer = 0;
  KelError* error = GevTkCompatCtx([&] {
    for (int i = 0; i < n; ++i) {
      KelM2TuvVEdge* vedge = vedges[i];
      if (!vedge) continue;
      KelVertex* v0 = vedge->GetStartKelVertex();
      KelVertex* v1 = vedge->GetEndKelVertex();
      if (!((v0 == a && v1 == b) || (v0 == b && v1 == a))) continue;
      if (vedge->IsSmall()) {
        vedge->VEDSuppress();
        answer = 1;
        // One v-edge is suppressed per call; another one in the same case is found when the
        // contour is walked again.
        return;
      }
      KelUnicodeString text(" : invalid topology found on ");
      vedge->TraceThisNoData(text, nullptr, "\n");
      ErrStr(text);
      // The setting decides only whether the faces are removed; the error is raised in both cases.
      if (KelM2TuvVars::KelM2TuvVEdgeIsSmall == 0)
        vedge->RemoveFacesBuiltOn(KelM2TuvKeyUnMergedEdge404, "KelM2TuvVContour::CheckInvalidTopology : invalid topology");
      KelM2TuvThrowError_InputErrorUnMergedEdge("KelM2TuvVContour::CheckInvalidTopology : invalid topology");
    }
  });
  if (error) KEL_THROW(error);
  return answer;
}

// Finds the meeting point for a request that came without one, from its first two v-edges alone.
// Where both end on the same degenerated side the point comes from there; in the other cases it is
// the end of the first v-edge nearest to the second. On false the point is not set.
bool KelM2TuvVContour::SearchContactPointDegen(KelM2TuvVEdge** vedges, const int* ends, int n, KelMathPoint& point) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (n < 2 || !vedges[0] || !vedges[1]) return false;
  const auto ordinary = [&] {
    KelMathPoint* nearest = vedges[0]->GetEndPointNearestTo(vedges[1]);
    if (!nearest) return false;
    point = *nearest;
    return true;
  };
  // A degenerated side matters only on a surface that has one, so other faces take the nearest end
  // at once.
  KelM2TuvFace* face = _vface ? _vface->GetMFace() : nullptr;
  if (!_vface || (face && !(faces.GetM2TuvSurface(face) && faces.GetM2TuvSurface(face)->HasBoundDegenerated())))
    return ordinary();
  KelM2TuvVContour* other = nullptr;
  // The contour that holds the second v-edge is looked for in the four neighbouring virtual faces
  // first, then on the other M faces linked to the first v-edge.
  for (int side = 0; side < 4 && !other; ++side) {
    KelM2TuvVFace* adjacent = _vface->GetAdjVFace(side);
    KelM2TuvObjects* contours = adjacent ? adjacent->GetContours() : nullptr;
    for (int c = 1; contours && c <= contours->Size() && !other; ++c) {
      auto* contour = static_cast<KelM2TuvVContour*>((*contours)[c]);
      if (contour->HoldsVEdge(vedges[1])) other = contour;
    }
  }
  for (int k = 0; k < vedges[0]->GetNbFaces() && !other; ++k) {
    KelM2TuvFace* linked = vedges[0]->GetMFace(k);
    if (linked && linked != face) other = faces.GetContourOwning(linked, vedges[1]);
  }
  if (!other || !face || !other->GetVFace()) return ordinary();
  KelM2TuvPatch* pa[2] = {nullptr, nullptr};
  KelM2TuvPatch* pb[2] = {nullptr, nullptr};
  if (vedges[0]->GetUVPatches(face, pa) != 2 || vedges[1]->GetUVPatches(face, pb) != 2) return ordinary();
  // Both v-edges must separate the same two patches. The order does not matter: P, Q matches Q, P.
  if (!((pa[0] == pb[0] && pa[1] == pb[1]) || (pa[0] == pb[1] && pa[1] == pb[0]))) return ordinary();
  KelM2TuvPatch* mine = _vface->GetPatch();
  KelM2TuvPatch* theirs = other->GetVFace()->GetPatch();
  if (!vedges[0]->IsOnUVPatch(mine, face) || !vedges[1]->IsOnUVPatch(mine, face) ||
      !vedges[0]->IsOnUVPatch(theirs, face) || !vedges[1]->IsOnUVPatch(theirs, face))
    return ordinary();
  // Lying on the same patches is not enough: the two must also run along the same side of each, or
  // they would not approach the corner together.
  if (vedges[0]->GetUVSide(face, mine) != vedges[1]->GetUVSide(face, mine) ||
      vedges[0]->GetUVSide(face, theirs) != vedges[1]->GetUVSide(face, theirs))
    return ordinary();
  KelM2TuvVCDegenEnd a;
  a.contour = this;
  a.vedge = vedges[0];
  a.end = ends[0];
  KelM2TuvVCDegenEnd b;
  b.contour = other;
  b.vedge = vedges[1];
  b.end = ends[1];
  if (!FindCommonDegeneratedSide(a, b)) return ordinary();
  if (GetTraceLevelAtCreation() > 1) OutObjectLevel(" == bordeg  -> mptnew %d\n", a.side);
  // The side was found but the end has no point. The nearest end is not used in its place, and the
  // request goes on without a point.
  if (!a.point) return false;
  point = *a.point;
  return true;
}

// Succeeds when each end touches exactly one degenerated side and it is the same for both. Hits on
// sides 0 and 2 for one end are ambiguous and fail; a single hit on side 2 for both gives side 2.
// The results are written into a and b.
bool KelM2TuvVContour::FindCommonDegeneratedSide(KelM2TuvVCDegenEnd& a, KelM2TuvVCDegenEnd& b) {
  for (KelM2TuvVCDegenEnd* r : {&a, &b}) {
    r->found = false;
    // Sides run from 0 to 3, so 5 stands for none. The reset comes before the checks, so an early
    // false leaves no old result behind.
    r->side = 5;
    r->point = nullptr;
  }
  if (!a.contour || !a.vedge || !b.contour || !b.vedge || !a.contour->GetVFace() || !b.contour->GetVFace())
    return false;
  KelM2TuvFace* face = a.contour->GetVFace()->GetMFace();
  KelM2TuvSurface* surface = face ? KelM2TuvFaceServices::Get().GetM2TuvSurface(face) : nullptr;
  KelM2TuvPatchService* service = surface ? surface->GetPatchService() : nullptr;
  if (!service) return false;
  // The surface and the tolerance are those of the first end's contour and serve for both ends.
  const double tolerance = a.contour->GetContext().resolution;
  int hitsA = 0, hitsB = 0, sideA = 5, sideB = 5;
  for (int side = 0; side < 4; ++side) {
    if (!service->IsBoundDegenerated(side)) continue;
    if (IsEndOnDegeneratedSide(a.contour, side, a.contour->GetVFace()->GetPatch(), a.vedge, a.end, tolerance)) {
      ++hitsA;
      sideA = side;
    }
    if (IsEndOnDegeneratedSide(b.contour, side, b.contour->GetVFace()->GetPatch(), b.vedge, b.end, tolerance)) {
      ++hitsB;
      sideB = side;
    }
  }
  if (hitsA != 1 || hitsB != 1 || sideA != sideB || sideA > 3) return false;
  for (KelM2TuvVCDegenEnd* r : {&a, &b}) {
    r->found = true;
    r->side = sideA;
    // Each record gets the point of its own v-edge, so the two points may differ within the
    // tolerance.
    r->point = r->vedge->GetMPt(r->end);
  }
  return true;
}

bool KelM2TuvVContour::IsEndOnDegeneratedSide(KelM2TuvVContour*, int side, KelM2TuvPatch* patch, KelM2TuvVEdge* vedge,
                                              int end, double tolerance) {
  if (!vedge || !patch) return false;
  KelMathPoint* at = vedge->GetMPt(end);
  if (!at || !patch->IsSideDegenerated(side)) return false;
  KelM2TuvPatchParam e1, e2;
  KelM2TuvPatchUtility::GetSideEnds(patch, side, e1, e2);
  KelMathPoint corner;
  // A degenerated side is shrunk to a point, so one of its ends stands for the whole side. A
  // distance equal to the tolerance does not count as touching.
  e1.GetPoint(corner);
  return corner.DistanceTo(*at) < tolerance;
}
