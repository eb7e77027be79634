#pragma once
#include <cstdint>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelMathPoint.h"

class KelFace;
class KelLoop;
class KelM2TuvLoop;
class KelSurface;
class KelEdge;
class KelVertex;
class KelM2TuvBorder;
class KelM2TuvCouple;
class KelListPtrKelM2TuvSurfaceSkip;
class KelM2TuvExtremityPair;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelSurface;
class KelM2TuvVEdge;
class KelM2TuvVFace;
class KelM2TuvMerger;
class KelM2TuvFace;
class KelM2TuvPatch;
class KelMathPoint;
class KelM2TuvVContour;

// One contour end examined for a degenerated side of the surface: found with the side (5 while
// none) and the v-edge's end point there (not owned; null while not found).
struct KelM2TuvVCDegenEnd {
  KelM2TuvVContour* contour = nullptr;
  KelM2TuvVEdge* vedge = nullptr;
  int end = 10;
  bool found = false;
  int side = 5;
  KelMathPoint* point = nullptr;
};

// The reference of a vertex request: the first end that carried a host vertex, that vertex,
// and whether the cell merger holds it as deleted.
struct KelM2TuvVCMergeRecord {
  KelM2TuvVEdge* vedge = nullptr;
  int end = 10;
  KelVertex* vertex = nullptr;
  bool deleted = false;
};

// The degeneracy of a contour; its computation comes with the contour's degeneracy analysis.
enum M2TuvVCDegenStatus_t : int32_t {
  M2TuvVCDegenStatus_NotComputed = -1,
  M2TuvVCDegenStatus_NotDegen = 0,
  M2TuvVCDegenStatus_Degen2VE = 1,
  M2TuvVCDegenStatus_Degen2CO = 2,
  M2TuvVCDegenStatus_DegenVECO = 3,
  M2TuvVCDegenStatus_DegenNOVE = 10,
  M2TuvVCDegenStatus_Degen3VE = 33
};

// Appends the status's name, or an error text for a value outside the type; answers the
// characters added.
int GetStrM2TuvVCDegenStatus(M2TuvVCDegenStatus_t status, KelUnicodeString& text);

// The host faces that replace a contour's face after a closed face was split; deleted through
// its base by the contour.
class KelM2TuvSplitFaceList : public KelListPtrKelFace {
 public:
  ~KelM2TuvSplitFaceList() override = default;
};

// The v-edges of one M loop on one patch, in walking order: closed by their chain, or open
// from one point of the patch border to another and then completed by the couples of its
// border.
//
// Owned: the border, the v-edge list (not the v-edges, which are reference counted), the split
// face list, the extremities and the sibling list. Not owned: the virtual face, the host face
// (never deleted here: the shell or the outer contour's face holds it).
class KelM2TuvVContour : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvVContour)

 public:
  // On the virtual face's engine (none without virtual face); the first v-edge may be null.
  KelM2TuvVContour(KelM2TuvVFace* vface, KelM2TuvVEdge* first);
  ~KelM2TuvVContour() override;

  // The border is held through the object base until the border class reads it back.
  KelM2TuvObject* GetBorderObject() const { return _border; }
  KelM2TuvVFace* GetVFace() const { return _vface; }
  KelM2TuvObjects* GetVEdges() const { return _vedges; }
  KelFace* GetKelFace() const { return _kelFace; }
  void SetKelFace(KelFace* face) { _kelFace = face; }
  // Forgets the host face; the face itself is left as it is.
  void ResetKelFace() { _kelFace = nullptr; }
  KelM2TuvObjects* GetSiblings() const { return _siblings; }

  // The stored status, as it stands (-1 until computed); traces and dumps read it.
  M2TuvVCDegenStatus_t GetDegenStatus() const { return _degenStatus; }
  int AddStrDegenStatus(KelUnicodeString& text) const;

  // Degeneracy (KelM2TuvVContourDegen.cpp). The status, computed when still to compute; true
  // for a degenerate one. A status still not computed, or outside the type, is a fault of the
  // module ("MiscErrorERR_300").
  bool GetDegenStatus(M2TuvVCDegenStatus_t& status);
  // Whether the two v-edges lie on the face's seam along opposite sides of the patch: closed
  // through the patch's degenerated sides, such a contour encloses the whole patch.
  bool EnclosesItsPatchAcrossTheSeam(KelM2TuvVEdge* first, KelM2TuvVEdge* second) const;
  // The closure and the status computed again, with the same faults.
  void RecomputeDegenStatus();
  // Whether some status of the engine's table matches the contour's shape, even when the
  // thin-loop test then finds the contour not degenerate.
  bool ComputeDegenStatus();
  // Whether the contour has the shape of the status, and the two v-edges that carry it (both
  // null for the statuses without v-edges); false for a null pair.
  bool GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_t status, KelM2TuvVEdge** pair);
  void VCSetDegenerated(M2TuvVCDegenStatus_t status);
  // Whether the contour lies on an inner M loop of its M face, and that loop.
  bool IsOnInternalLoop(KelM2TuvLoop*& loop);
  // The squared distance from the end of a to the start of b, each in the walking direction
  // of its contour (b's is the other contour's, this one's without other); a point is taken on
  // the surface given for its v-edge instead of the stored end point (KelM2TuvVContourDistance.cpp).
  double SquareDistanceBetween(KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelM2TuvVContour* other,
                               KelSurface* surfaceA = nullptr, KelSurface* surfaceB = nullptr);

  // Host cells (KelM2TuvVContourCells.cpp).
  // The v-edges of the border couples on the side, across to the adjacent virtual face.
  void MakeVEdge(int side, KelM2TuvVFace* adjacent);
  // The host edges of the v-edges of the list, then of the border's non-degenerate couples.
  void MakeEdges();
  // The host face of an outer contour, at most once.
  void MakeFace();
  // The host loop of an inner contour in the face of the outer contour, which must exist.
  void MakeDomainIn(KelM2TuvVContour* outer);
  // The contour's host edges into the host loop of the face, in the face's walking order.
  void AddContourInLoop(KelFace* face, KelLoop* loop);
  // The v-edge leaves the contour (its border's couples take a candidate instead) and its
  // host edge leaves the contour's host face; false when the contour does not hold it.
  bool VCSuppressVE(KelM2TuvVEdge* vedge, KelM2TuvVEdge* candidate1, KelM2TuvVEdge* candidate2);
  // The loop of the face that uses the edge, through the host's boolean operator; null when
  // none is found, also after a host error (flushed).
  KelLoop* RetrieveKelLoopOfKelEdgeInKelFace2(KelEdge* edge, KelFace* face);

  // Host vertices (KelM2TuvVContourVertices.cpp). An end code is 0 for a v-edge's start, 1
  // for its end, 10 for the end nearest to the contact point (the end on a tie). The redo
  // counter grows by every change made to v-edges; the caller walks the contour again while
  // it is not 0.
  // Every v-edge end of the contour, then its corners; stops at the first change.
  void MakeVertices(unsigned short& redo);
  // With a point, the vertex of the two ends; without, the ends of the neighbouring virtual
  // faces that meet there join them ("MiscErrorERR_300" when none is found).
  void MakeVertexBetween(KelM2TuvVEdge* a, int endA, KelM2TuvVEdge* b, int endB, const KelMathPoint* point,
                         unsigned short& redo);
  // For an end whose chain neighbour lies outside the contour: the border v-edge next to it
  // joins the request.
  void MakeVertexWithOrientedBorder(KelM2TuvVEdge* vedge, int end, KelM2TuvVEdge* neighbour, int neighbourEnd,
                                    const KelMathPoint* point, unsigned short& redo);
  // One vertex per corner of the contour; changes there do not make the contour walk again.
  void MakeCornerVertices();
  // One host vertex for the n ends: the vertices already there merged into one, the others'
  // points added to its macro point, the vertex given to every end. A merge that cannot be
  // made, or an end that refuses the vertex, is "UnMergedEdgeERR_404".
  void BuildVertexBetween(KelM2TuvVEdge** vedges, const int* ends, int n, const KelMathPoint* point,
                          unsigned short& redo);
  void FillTVXBuildVertexBetween(KelM2TuvVEdge** vedges, const int* ends, int n, const KelMathPoint* point,
                                 KelVertex** vertices, unsigned short& redo, KelM2TuvVCMergeRecord& record);
  // The point where the first two ends meet, on the pole side when both lie on a degenerated
  // side of the surface; false when it cannot be given.
  bool SearchContactPointDegen(KelM2TuvVEdge** vedges, const int* ends, int n, KelMathPoint& point);
  // 1 when a v-edge of the request that runs from a to b was suppressed (it would close on
  // itself once they merge), 0 when there is none; one that cannot be suppressed is
  // "UnMergedEdgeERR_404".
  int CheckInvalidTopology(KelM2TuvVEdge** vedges, int n, KelVertex* a, KelVertex* b);
  static bool FindCommonDegeneratedSide(KelM2TuvVCDegenEnd& a, KelM2TuvVCDegenEnd& b);
  static bool IsEndOnDegeneratedSide(KelM2TuvVContour* contour, int side, KelM2TuvPatch* patch, KelM2TuvVEdge* vedge,
                                     int end, double tolerance);

  // Neighbours across virtual faces (KelM2TuvVContourNeighbours.cpp). The v-edge of a
  // neighbouring virtual face that meets end a of a towards b, with its end code; list is null
  // or a new list, the caller's, of the v-edges met around a degenerated corner. Null without
  // border.
  KelM2TuvVEdge* GetVEdgeBetween(KelM2TuvVEdge* a, int endA, KelM2TuvVEdge* b, int endB, KelM2TuvObjects*& list,
                                 int& end);
  // The walk around a degenerated corner from the face across the between v-edge's side to the
  // face that holds the v-edge to reach; the caller's list, or null.
  KelM2TuvObjects* GetAdjToDegeneratedEdges(KelM2TuvVEdge* begin, KelM2TuvVEdge* between, KelM2TuvVEdge* toReach);

  // V-edge list. Position 0 appends, 1..count inserts before that entry, any other inserts
  // nothing; the closure is computed again in every case.
  void InsertVEdge(KelM2TuvVEdge* vedge, int position);
  int GetVEdgeOrientation(KelM2TuvVEdge* vedge);
  // The lengths of the v-edges strictly between the 1-based positions, walking forwards and
  // wrapping past the end.
  double GetLengthBetween(int a, int b);
  void SetSharpness();
  void SetSplitEdgesOfEdge(KelEdge* edge, const KelListPtrKelEdge& edges);
  // Forgets the host face and keeps the split face alone.
  void SetSplitFaces(KelFace* face);
  // The same for the pieces of a cut face, all of them kept.
  void SetSplitFaces(const KelListPtrKelFace& faces);
  // Empties the list, then appends the split faces when there are some.
  void GetSplitFaces(KelListPtrKelFace& faces) const;

  // Members that read the border.
  bool HoldsVEdge(KelM2TuvVEdge* vedge);
  KelM2TuvBorder* GetBorderHolding(KelM2TuvVEdge* vedge);
  bool ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex, short& count);
  void InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips);
  KelM2TuvBorder* GetBorderOnSide(int side);
  void DumpVCO(const char* title);

  // Border making and merging (KelM2TuvVContourBorder.cpp).
  // The border's couple on the side between the two v-edges; null without border.
  KelM2TuvCouple* FindCoupleOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, bool& oneSided,
                                           unsigned char loose);
  // A contour without v-edges gets the four couples round its patch, a closed one no border
  // (null), an open one the couples from its last end back to its first.
  KelM2TuvBorder* MakeBorder();
  // Only with a border: the border is cut between the other's ends and the other's v-edges
  // follow this contour's; the border goes once the contour closes. This contour's
  // extremities go in any case.
  void AppendContour(KelM2TuvVContour* other);

  // Extremities of an open contour (KelM2TuvVContourExtremities.cpp): the last v-edge with
  // the border parameter of its end, the first with that of its start. Computed anew by
  // ComputeExtremities; kept in the pair that MakeExtremities makes once.
  void ComputeExtremities(KelM2TuvVEdge*& last, KelM2TuvPatchParam& end, KelM2TuvVEdge*& first,
                          KelM2TuvPatchParam& start);
  void MakeExtremities();
  KelM2TuvExtremityPair* GetExtremityPair() const { return _extremities; }

  // Extremities read and checked, borders shared, inclusion and confusion
  // (KelM2TuvVContourInclusion.cpp).
  // Both v-edges null for a closed contour or one without v-edges; otherwise the stored
  // extremities, made on the first call.
  void GetExtremities(KelM2TuvVEdge*& last, KelM2TuvPatchParam& end, KelM2TuvVEdge*& first,
                      KelM2TuvPatchParam& start);
  void ResetExtremities();
  // 1 for a closed contour; 0 when an extremity is missing or lies strictly inside the patch.
  int CheckExtremities();
  // After an end of the v-edge moved: the extremity of that v-edge holding the old parameter
  // takes the new one. False when one was replaced, true when nothing changed.
  bool UpdateOneExtremity(KelM2TuvVEdge* vedge, const KelM2TuvPatchParam& oldParam,
                          const KelM2TuvPatchParam& newParam);
  // The side (0 to 3) of the contour's patch across which the target patch lies in the M face;
  // 5 when none.
  int GetCommonBorder(KelM2TuvPatch* target);
  // Whether this open contour's ends lie on the other's border in couple order, and the
  // other's on this border (any, without border): the other open contour is enclosed.
  bool IsIncludingVCO(KelM2TuvVContour* other);
  // Whether this closed contour lies inside the other on the same patch.
  bool IsInsideVCO(KelM2TuvVContour* other);
  // Appends to points the crossing points of the two contours' p-curves; true for two
  // crossings or more; both contours are flagged confused when every v-edge of this one is
  // confused with the other's curves.
  bool SearchConfusedContour(KelM2TuvVContour* other, std::vector<KelMathPoint>& points);
  // This contour's flag; with another contour, whether both are flagged.
  bool IsConfused(const KelM2TuvVContour* other = nullptr) const;
  void SetConfused(unsigned char confused, KelM2TuvVContour* other = nullptr);

  // Closure, cached until the v-edge list changes.
  bool IsClosed();
  bool IsClosedWithVEdges();
  // Sets first when b is not the chain predecessor of a in the virtual face's M face, second
  // when a is not the chain predecessor of b.
  void CheckChaining(KelM2TuvVEdge* a, KelM2TuvVEdge* b, bool& firstBroken, bool& secondBroken);

  // The box of the contour's p-curves in the patch's surface parameters, computed once. A
  // v-edge without record or p-curve leaves it not computed: the stored values are answered.
  void GetUVBox(double& uLow, double& uHigh, double& vLow, double& vHigh);
  bool IsUVBoxComputed() const { return _boxComputed != 0; }
  // Files the contour into every quadrant its box reaches (Q1 low U high V, Q2 high U high V,
  // Q3 low U low V, Q4 high U low V); a box that could not be computed reaches all four, so
  // that no crossing is missed.
  void AddToQuadrants(double ua, double ub, double va, double vb, KelM2TuvObjects& q1, KelM2TuvObjects& q2,
                      KelM2TuvObjects& q3, KelM2TuvObjects& q4);

  // Level-8 joins (KelM2TuvVContourJoin.cpp). The status is the merger's (-1 while nothing
  // was tried). True when there was nothing to join or the two v-edges were merged.
  bool Join(int& status);
  // Both contours flagged confused: every v-edge of this one merged with the other's v-edge
  // whose ends meet it; true when all were, else "InvalidInputFaceERR_416" on the M face.
  bool MergeWithConfusedContour(int& status, KelM2TuvVContour* other);
  // A seam v-edge of the contour merged into a later one that forms a thin loop with it.
  KelM2TuvVEdge* VCSearchForConfusedVEdge(KelM2TuvFace* face);
  // A v-edge of the other contour merged into one of this contour whose ends it meets.
  KelM2TuvVEdge* VCSearchForConfusedVEdgeInVCS(KelM2TuvVContour* other);
  // "KelM2Tuvidicead" below 4: the searches answer their first candidate.
  static bool StopsAtFirstMerge();

  void TraceData(KelUnicodeString& text) const override;
  // The level of the virtual face, NoLevel without one.
  int CurrentLevel() const override;
  void Save() override;

 private:
  // Refuses, with the merger's status, to merge v-edges that have no host face on their
  // other sides or that close one host face of another M face side by side.
  static bool PairGuardAllows(KelM2TuvMerger& merger, KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelM2TuvFace* face);

  KelM2TuvObject* _border = nullptr;             // owned; a KelM2TuvBorder
  KelM2TuvVFace* _vface;                         // not owned
  KelM2TuvObjects* _vedges;                      // owned list; the v-edges are not
  KelFace* _kelFace = nullptr;                   // not owned
  KelM2TuvSplitFaceList* _splitFaces = nullptr;  // owned
  int16_t _closed = -1;
  M2TuvVCDegenStatus_t _degenStatus = M2TuvVCDegenStatus_NotComputed;
  unsigned char _confused = 0;
  KelM2TuvExtremityPair* _extremities = nullptr;  // owned; made with the extremities
  KelM2TuvObjects* _siblings;                      // owned list; the contours are not
  double _uLow = 0.0;
  double _uHigh = 0.0;
  double _vLow = 0.0;
  double _vHigh = 0.0;
  unsigned char _boxComputed = 0;
};
