#pragma once
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvObject.h"

class KelEdge;
class KelFace;
class KelM2TuvFace;
class KelM2TuvMergerTrace;
class KelM2TuvObjects;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelCell;
class KelGeometry;
class KelVertex;

// One side of a merge of two host edges: the edge of a v-edge and its two vertices, read
// before the merge, with what the cell merger says of each before (phase 0) and after
// (phase 1). Nothing is owned.
class KelM2TuvMergerSlot {
 public:
  KelM2TuvMergerSlot() { Reset(); }
  virtual ~KelM2TuvMergerSlot() { Reset(); }
  void Reset();

  int index;  // 0 the kept side, 1 the merged side
  KelEdge* edge;
  unsigned char edgeDeleted[2];
  int edgeInteger[2];  // handed to the cell trace, set by nothing else
  unsigned char edgeAccessible[2];
  KelVertex* vertices[2];                  // start, end
  unsigned char vertexDeleted[2][2];       // [phase][end]
  int vertexInteger[2][2];                 // [phase][end]
  unsigned char vertexAccessible[2][2];    // [phase][end]
};

// How a merge of v-edges stops before its end: causes below 10 answer a result, the others
// are errors.
enum KelM2TuvMergerCause {
  M2TuvMERGER_RETURN_CED_identical_OK = 1,
  M2TuvMERGER_RETURN_CED_mergeable_KO = 2,
  M2TuvMERGER_ETHROW_CED_mergeable_KO = 11,
  M2TuvMERGER_ETHROW_VER_mergeable_KO = 12
};
const char* GetStrM2TuvMergerCause(int cause);
// "AVANT" (0), "APRES" (1), else "AVAP_UNK".
const char* GetStrMergerPhase(int phase);

// The repair of confused v-edges and vertices. A merger lives on its caller's stack for one
// merge: MergeVEdgesIn gives the two v-edges one host edge through the cell merger and moves
// the references of v-edges, faces and vertices to the cells that survive; the caller then
// reads the status. The vertex search, the thin-loop test and the incident-face queries are
// static.
class KelM2TuvMerger : public KelM2TuvObject {
 public:
  explicit KelM2TuvMerger(KelM2TuvEngine* engine);
  ~KelM2TuvMerger() override;
  KelM2TuvMerger(const KelM2TuvMerger&) = delete;
  KelM2TuvMerger& operator=(const KelM2TuvMerger&) = delete;

  // The host edge of the v-edge to merge is merged into that of the v-edge to keep, on
  // behalf of the M face. True when both v-edges share one host edge afterwards; two v-edges
  // without host edge are not merged. An edge or a vertex that an earlier merge deleted is a
  // fault of the module ("MiscErrorERR_300").
  bool MergeVEdgesIn(KelM2TuvFace* face, KelM2TuvVEdge* keep, KelM2TuvVEdge* merge);
  int GetMergerStatus() const { return _status; }
  void SetMergerStatus(int status) { _status = status; }
  int GetPhase() const { return _phase; }
  const KelM2TuvMergerSlot& GetSlot(int index) const { return _slots[index == 1 ? 1 : 0]; }

  // The host faces of the contours of the face's virtual faces that hold the v-edge (not the
  // degenerate ones unless "KelM2TuvIncidentDegen" is 0): the first one for a v-edge of an M
  // edge, the first two for a border v-edge. Answers the number written, 0 to 2.
  static int GetIncidentKelFace(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelFace* faces[2]);
  // Those of the v-edge's M faces other than the excluded one (for a border v-edge, its first
  // M face in any case); answers the list's size.
  static int GetIncidentKelFaces(KelM2TuvVEdge* vedge, KelM2TuvFace* excluded, KelListPtrKelFace& faces);
  // Merges, one pair at a time, the vertices of the cell's last domain that lie strictly
  // closer than the engine's point tolerance to a vertex of another of its domains (or of
  // itself under "KelM2TuvSSConfusedVertices" or "KelM2TuvVCConfusedVertices"); the vertex
  // of the other domain survives. The contour's virtual face, when there is one, is told of
  // every merge. A merge that fails is a fault of the module ("MiscErrorERR_300"); the merges
  // done before it stay.
  static void SearchAndMergeConfusedVerticesSTATIC(KelM2TuvObject* caller, int depth, KelM2TuvVContour* contour,
                                                   KelCell* cell, KelGeometry* shell);
  // 1 when the two v-edges of the contour form a thin loop at the tolerance (a length), else 0.
  static short DetectThinLoop(double tolerance, KelM2TuvVEdge* vedge1, KelM2TuvVContour* contour,
                              KelM2TuvVEdge* vedge2, KelM2TuvVContour* other);

  void TraceIdent(KelUnicodeString& text) const override;

 private:
  void SetPhase(int phase);
  bool CheckEdgeAccessible(int slot);
  bool CheckVertexAccessible(int slot, int end);
  bool CheckVerticesAccessible(int slot);
  void FetchSlotVertices(int slot);
  // Closes a merge that stops early: the cause's trace, then its result or its error.
  bool MergerCauseTrace(bool result, int cause);
  // The v-edges chained to the v-edge whose ends are vertices of the reference's host edge,
  // walked along the chains of every M face.
  static void CollectVEdgesAround(KelM2TuvVEdge* reference, KelM2TuvVEdge* vedge, KelM2TuvObjects& list);
  bool IsTracedMerge() const;

  int _status = M2TuvMergerStatus_TuvMergeNotComputed;
  KelM2TuvMergerTrace* _trace = nullptr;  // the engine's
  int _phase = -1;
  KelM2TuvMergerSlot _slots[2];
};
