#pragma once
#include <memory>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvPositionType.h"

class KelEdge;
class KelEdgeCurve;
class KelGeoFactory;
class KelCrvParam;
class KelCurve;
class KelMathPoint;
class KelMathVector;
class KelM2TuvCellManager;
class KelM2TuvCellMerger;
class KelM2TuvCurveBuilder;
class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvObjects;
class KelM2TuvObjectsIter;
class KelM2TuvPatch;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelM2TuvVertex;
class KelPCurve;
class KelPointOnEdgeCurve;
class KelSoftwareConfiguration;
class KelSurParam;
class KelVertex;

// What a v-edge knows of one M face that uses it: its neighbours before and after it along
// its M edge in that face (slots 0 and 1), and where it lies there (record 0, and record 1
// when it has a second p-curve in the face: a seam or two adjacent patches). A record is
// empty while the patch of its first end parameter is null. Nothing here is owned.
struct KelM2TuvVEdgeFaceLink {
  KelM2TuvVEdge* chain[2] = {nullptr, nullptr};
  KelM2TuvFace* face = nullptr;
  KelM2TuvPatchSideRecord records[2];
};

// The piece of one curve of the model on one patch of the surface grid of each M face that
// uses it. Most are pieces of an M edge, in the M edge's order; border v-edges, made along a
// patch side to close a contour, have none.
//
// Its geometry is its curve builder: one host edge curve merging its p-curves, its
// orientation on it, the points on edge curve at both ends and the end points. "Start" and
// "end" follow the v-edge's own direction, which is its M edge's, whatever the edge curve's
// parametrisation.
//
// Per M face it keeps one link record, in the order the faces were linked; the lookups by
// face read the first record of that face. The chain slots run along the M edge, not along
// the loop: the loop order goes through the M edge's side in the face (GetNextInMFace).
//
// Reference counted: made with a count of 1 (the M edge's list, or the border couple that
// makes it), deleted by the Release that takes the count below 1. Destruction unlinks
// nothing: whoever drops the v-edge takes it out of chains, contours and lists first.
//
// Owned: the curve builder, the link records, the list of split edges; one host reference on
// the host edge. Not owned: the M edge, the faces, the host vertices, the vertex objects.
class KelM2TuvVEdge : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvVEdge)

 public:
  // The selectors of a chain slot: GetChainNextAt selects slot 1, any other slot 0.
  using SlotGetter = KelM2TuvVEdge* (KelM2TuvVEdge::*)(int) const;

  // Without engine nothing more than the fields is made; without the engine's implicit
  // factory the v-edge has no builder.
  KelM2TuvVEdge(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation, KelM2TuvEdge* medge);

  void AddRef() { ++_refCount; }
  void Release();

  KelM2TuvEdge* GetMEdge() const { return _medge; }
  // A split hands the v-edge to the child edge made on it.
  void SetMEdge(KelM2TuvEdge* medge) { _medge = medge; }
  KelM2TuvCurveBuilder* GetCurveBuilder() const { return _crvB.get(); }
  int GetNbFaces() const { return static_cast<int>(_links.size()); }
  // The link record i (0-based); null outside the records.
  KelM2TuvVEdgeFaceLink* GetLink(int i);
  KelEdge* GetEdge() const { return _edge; }
  KelM2TuvVertex* GetStartVertexObject() const { return _startVertexObject; }
  void SetStartVertexObject(KelM2TuvVertex* vertex) { _startVertexObject = vertex; }
  KelM2TuvVertex* GetEndVertexObject() const { return _endVertexObject; }
  void SetEndVertexObject(KelM2TuvVertex* vertex) { _endVertexObject = vertex; }
  unsigned char GetForcedSeamConfusion() const { return _forcedSeamConfusion; }
  void SetForcedSeamConfusion(unsigned char forced) { _forcedSeamConfusion = forced; }

  // Geometry. The members that need the builder send a v-edge without one to the null trap
  // (a broken invariant: the face fails).
  KelEdgeCurve* GetEdgeCurve() const;
  // Computed at the first call and kept for the life of the v-edge, whatever its edge curve
  // becomes.
  double GetLength();
  KelMathPoint* GetStartMPt() const;
  KelMathPoint* GetEndMPt() const;
  // 0 the start, 1 the end, null for any other index.
  KelMathPoint* GetMPt(int index) const;
  KelPointOnEdgeCurve* GetPoec(int index) const;
  KelPointOnEdgeCurve* GetPoecNearestTo(const KelMathPoint& point) const;
  // The oriented end evaluated on the curve at its parameter there, else the stored point;
  // answers the point given.
  KelMathPoint* GetStartPoint(KelMathPoint& point, const KelCurve* curve) const;
  KelMathPoint* GetEndPoint(KelMathPoint& point, const KelCurve* curve) const;
  // Of this v-edge's two end points, the one nearest to the other's end points.
  KelMathPoint* GetEndPointNearestTo(const KelM2TuvVEdge* other) const;
  // The surface parameters at the oriented ends on the record's p-curve; nothing without
  // builder.
  void GetEndSurParams(const KelM2TuvPatchSideRecord* record, KelSurParam& start, KelSurParam& end) const;
  // The same on the record the v-edge has in the contour; answers that record.
  KelM2TuvPatchSideRecord* GetEndSurParamsInVContour(KelM2TuvVContour* contour, KelSurParam& start, KelSurParam& end);
  // Contours (KelM2TuvVEdgeContour.cpp). The record on the patch of the contour's virtual face
  // in its M face; of two records on a seam, the one on the face's matter side, or for a
  // border v-edge the one nearest to its neighbour in the contour.
  KelM2TuvPatchSideRecord* GetSideRecordInVContour(KelM2TuvVContour* contour);
  // Copies of that record's end parameters; the record must exist.
  KelM2TuvPatchSideRecord* GetEndPatchParamsInVContour(KelM2TuvVContour* contour, KelM2TuvPatchParam& start,
                                                       KelM2TuvPatchParam& end);
  KelM2TuvPatchSideRecord* GetPCurveForEdgesOnSeam(KelM2TuvVContour* contour);
  // The border patch parameter of the contour's start (extremity 0, on its first v-edge) or
  // end (1, on its last), towards the target, the neighbour v-edge of the loop on another
  // patch; the two flags carry the across-seam answers of the two directions in and out.
  void ComputeObviousBorderParam(KelM2TuvVContour* contour, int extremity, KelM2TuvVEdge* target,
                                 KelM2TuvPatchParam& border, unsigned char& flagU, unsigned char& flagV);
  // On the target: its p-curve crossed with the side of the target contour's patch facing
  // vePp's patch. c1 is the target's curve parameter at its end targetPp[0], c2 that of the
  // nearest crossing, which pp takes on vePp's patch; record the target's record there.
  // Answers the crossings (0: nothing computed) (KelM2TuvVEdgeBorderEnds.cpp).
  int ComputeNearestIntersection(const KelM2TuvPatchParam& vePp, const KelM2TuvPatchParam* targetPp,
                                 KelM2TuvVContour* targetContour, KelM2TuvPatchParam& pp, KelCrvParam& c1,
                                 KelCrvParam& c2, KelM2TuvPatchSideRecord*& record);
  void AddRefGeometry();
  void ReleaseGeometry();
  // The builder takes the edge curve and rebuilds its points; the length stays as it was.
  void SetEdgeCurve(KelGeoFactory* factory, KelEdgeCurve* edgeCurve, int orientation);
  void RebuildPoecs(bool force, KelPCurve* leader);
  // Empties the list, then appends the split edges when there are some.
  void GetSplitEdges(KelListPtrKelEdge& edges) const;

  // Faces. The M face of link record i, null outside the records.
  KelM2TuvFace* GetMFace(int i) const;
  // -1 when the face runs the M edge backwards, else +1 (a face without the edge too); a
  // null face goes to the null trap.
  int GetOrientationInMFace(KelM2TuvFace* face) const;

  // Chains along the M faces (KelM2TuvVEdgeChain.cpp). A border v-edge has none: its slots
  // read as null and are never written.
  void AllocateAChain(KelM2TuvFace* face);
  // Of record i; an index outside the records goes to the null trap.
  KelM2TuvVEdge* GetChainPrevAt(int i) const;
  KelM2TuvVEdge* GetChainNextAt(int i) const;
  KelM2TuvVEdge* GetChainPrev(KelM2TuvFace* face) const;
  KelM2TuvVEdge* GetChainNext(KelM2TuvFace* face) const;
  // In the loop order of the face: the next v-edge is slot 1 when the face runs the M edge
  // forwards (side +1), slot 0 otherwise. A null face goes to the null trap.
  KelM2TuvVEdge* GetPrevInMFace(KelM2TuvFace* face) const;
  KelM2TuvVEdge* GetNextInMFace(KelM2TuvFace* face) const;
  void SetChainPrev(KelM2TuvVEdge* vedge, KelM2TuvFace* face);
  void SetChainNext(KelM2TuvVEdge* vedge, KelM2TuvFace* face);
  // Setting a slot that holds another v-edge is an input fault ("InvalidDomainERR_410", with
  // a diagnosis body of both v-edges' curves); the slot keeps its neighbour.
  void SetChain(KelM2TuvVEdge* vedge, KelM2TuvFace* face, SlotGetter getter);
  void ResetChainPrev(KelM2TuvFace* face);
  void ResetChainNext(KelM2TuvFace* face);
  // Emptying an empty slot is a fault of the module ("MiscErrorERR_300").
  void ResetChain(KelM2TuvFace* face, SlotGetter getter);
  // In every record of the face.
  void ReplaceLink(KelM2TuvVEdge* oldVEdge, KelM2TuvVEdge* newVEdge, KelM2TuvFace* face);
  // In a slot of any record; a null v-edge finds an empty slot.
  bool IsChainNeighbour(const KelM2TuvVEdge* vedge) const;
  // The neighbour on the same side of this v-edge, along its M edge, in the next face that
  // shares it, and in slot the slot this v-edge has in that neighbour's record of that face;
  // null and slot 10 when there is none. With a face whose record holds the neighbour in the
  // slot given (0 or 1: the end of this v-edge where the two meet), that record is the one
  // matched: two v-edges may meet at both their ends, each end in another face (a circle of two
  // edges between the seams of two faces), and the side is then the end's, not the first
  // face's where the neighbour sits at one end.
  KelM2TuvVEdge* GetChainNeighbourInNextFace(const KelM2TuvVEdge* neighbour, int& slot,
                                             const KelM2TuvFace* face = nullptr, int end = 10) const;
  // Empties both slots of the face's record; the record stays.
  void Unlink_MFA(KelM2TuvFace* face);
  // Takes the v-edge out of all its chains: its neighbours are chained to each other, its
  // faces told, its records marked destroyed. It keeps its own slots and records and stays
  // in its M edge's list.
  void VEDSuppress();
  bool IsUVDestroyed() const;

  // Side records on the patches of each face (KelM2TuvVEdgePatch.cpp). The lookups by face
  // read the face's first link record; a patch on which a record of the face carries EXC is
  // left out of them.
  // Links the face and stores the given records (either may be null), then writes the seam
  // status given or computes it.
  void SetUVData(KelM2TuvFace* face, const KelM2TuvPatchSideRecord* given[2], const unsigned char* seam);
  // Record 0 when it is empty and the side is computed, else record 1 when it is empty and
  // the side differs from record 0's; otherwise nothing is stored.
  void AddSideRecord(KelM2TuvFace* face, const KelM2TuvPatchSideRecord& record);
  // Of link record 0 when the face has none; null without link.
  KelM2TuvPatchSideRecord* GetSideRecord(KelM2TuvFace* face, int index);
  // The patches of both records (nulls included) into the optional array; answers the
  // non-null ones.
  int GetUVPatches(KelM2TuvFace* face, KelM2TuvPatch** patches = nullptr) const;
  int GetUVPatchesWithoutEXC(KelM2TuvFace* face, KelM2TuvPatch** patches, int* indexes = nullptr) const;
  bool IsOnUVPatch(const KelM2TuvPatch* patch, KelM2TuvFace* face) const;
  KelM2TuvPatchSideRecord* GetNextSideRecordOnPatch(KelM2TuvFace* face, const KelM2TuvPatchSideRecord* previous,
                                                    const KelM2TuvPatch* patch);
  // Without patch the records holding a p-curve; with one, its records (two on a seam).
  int GetSideRecordsOnPatch(KelM2TuvFace* face, const KelM2TuvPatch* patch, KelM2TuvPatchSideRecord** records);
  // On a seam, the record on the face's matter side.
  KelM2TuvPatchSideRecord* GetSideRecordOnPatch(KelM2TuvFace* face, KelM2TuvPatch* patch);
  // The record must exist (the host's null trap otherwise).
  KelM2TuvPatchSideRecord* GetEndPatchParams(KelM2TuvFace* face, KelM2TuvPatch* patch, KelM2TuvPatchParam& start,
                                             KelM2TuvPatchParam& end);
  static void CopyEndPatchParams(const KelM2TuvPatchSideRecord* record, KelM2TuvPatchParam& start,
                                 KelM2TuvPatchParam& end);
  // Nearest to the given ends (either optional), the record's ends crossed for an orientation
  // below 1; ambiguous is 1 when the best two are within the length tolerance.
  KelM2TuvPatchSideRecord* SelectNearestSideRecord(KelM2TuvPatchSideRecord** records, int count, int orientation,
                                                   const KelM2TuvPatchParam* start, const KelM2TuvPatchParam* end,
                                                   int& ambiguous) const;
  // A patch without record, or a side still to compute, is the host's null trap.
  int GetUVSide(KelM2TuvFace* face, const KelM2TuvPatch* patch) const;
  bool IsEXCOnPatch(const KelM2TuvPatch* patch, const KelM2TuvFace* face) const;
  bool SetEXCOnPatch(const KelM2TuvPatch* patch, KelM2TuvFace* face);

  // Seam status: SEA of record 0 of the face's link, the same on both records.
  unsigned char GetUVSeamStatus(KelM2TuvFace* face) const;
  unsigned char IsOnSeamInMFace(const KelM2TuvFace* face) const;
  // On both records of every link of the face.
  void SetUVSeamStatus(KelM2TuvFace* face, const unsigned char* status);
  void SetUVSeamStatusAt(int i, unsigned char value);
  unsigned char ComputeUVSeamStatus(KelM2TuvFace* face);
  // Recomputes the seam status of link record i.
  void UpdateUVSeamStatus(int i);
  // In the record on the parameter's patch (on a seam, the one on the face's matter side), the
  // end equal to pp is rebuilt at the given position. A parameter without patch, or no record
  // there, is the host's null trap.
  void ReplaceEndPatchParam(KelM2TuvFace* face, const KelM2TuvPatchParam& pp, const KelM2TuvPatchPosition* position);
  // Of two records on one patch, the one on the face's matter side.
  KelM2TuvPatchSideRecord* GetPatchCurveOnSeam(KelM2TuvPatchSideRecord* r0, KelM2TuvPatchSideRecord* r1,
                                               KelM2TuvFace* face);

  // Side decision (KelM2TuvVEdgeSideDecision.cpp). The side (0 to 4) the p-curve runs along on
  // the patch; a given side other than 5 is answered unchanged. The oriented end patch
  // parameters are computed either way. A p-curve outside the patch is an input fault
  // ("CurveOutsideSupportMaxLimitsERR_419").
  int IsOnBorderDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve, const int* side,
                      KelM2TuvPatchParam& pp0, KelM2TuvPatchParam& pp1);
  bool IsConfusedWithPreviousSeamVEdge(KelM2TuvFace* face);
  // The record takes the decided ends and side, and the p-curve.
  void FillSideRecord(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve, const int* side,
                      KelM2TuvPatchSideRecord& record);
  // The members of the edge curve that are p-curves on patches of the face, at most two, with
  // their patches; answers their number.
  int GetPatchFromEdgeCurve(KelM2TuvFace* face, KelM2TuvPatch** patches, KelPCurve** pcurves) const;

  // Migration (KelM2TuvVEdgeMigration.cpp). The side (0 to 3, else 5) the p-curve's parameter
  // box gives on the patch of pp0, with how the box lies against the patch; the face and the
  // v-edge serve the traces. A missing argument gives 5 and KelM2TuvPositionUndefined.
  static int GetSideByBBoxTest(const KelM2TuvPatchParam& pp0, const KelM2TuvPatchParam& pp1, KelPCurve* pcurve,
                               KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvPositionType& type);
  // Moves the v-edge running along oldSide of oldPatch onto newPatch, along newSide: a p-line
  // there, a new edge curve, a new host edge when it had one, and a record marked MOP. True
  // when the p-line would shrink to a point, or cannot be placed: then nothing has changed.
  // All or nothing: a v-edge with a host edge and no cell merger is refused
  // ("MiscErrorERR_300") before any change.
  bool MigrOnPatch(KelM2TuvPatch* oldPatch, int oldSide, KelM2TuvPatch* newPatch, int newSide, KelM2TuvFace* face);

  // Edge-curve rebuild after level 6 (KelM2TuvVEdgeRebuild.cpp), under "KelM2TuvRebuildEdgeCurves":
  // the records each face keeps (two per face at most, none excluded), and the edge curve
  // rebuilt from their p-curves when it is no longer made of them.
  void GetMPACsForAllFaces();
  // mpacs: two per link record, in link order, either may be null.
  void RebuildEdgeCurve(KelM2TuvPatchSideRecord** mpacs);
  // One face's curve: the edge curve of both records' p-curves, or a sim curve on the one there
  // is; null for none. The orientation is that of the result in the v-edge's edge curve.
  KelCurve* GetMergedCrvOrSimCrvForMF(KelM2TuvPatchSideRecord* m1, KelM2TuvPatchSideRecord* m2, short& orientation);
  static int CompareCurvePointers(const KelCurve* a, const KelCurve* b);

  // Local geometry (KelM2TuvVEdgeLocalGeometry.cpp), at a ratio of the v-edge's length from its
  // start: matter = unit normal x tangent points from the v-edge towards the face's matter
  // side; the tangent follows the face's loop. Missing geometry is the host's null trap.
  void EvalOnPCurve(KelPCurve* pcurve, KelM2TuvFace* face, KelM2TuvPatch* patch, KelMathVector& matter,
                    KelM2TuvPatchParam& pp, KelMathVector* tangent, KelMathVector* normal, double ratio) const;
  // On the first record of the patch without EXC, which it answers.
  KelM2TuvPatchSideRecord* EvalOnPatch(KelM2TuvFace* face, KelM2TuvPatch* patch, KelMathVector& matter,
                                       KelM2TuvPatchParam& pp, KelMathVector* tangent, KelMathVector* normal,
                                       double ratio);
  // The matter vector at the middle against the vector out of the patch across that record's side.
  double ComputeTangentDotVectorOut(KelM2TuvFace* face, KelM2TuvPatch* patch);
  // The edge curve between the builder's oriented ends; d1 turned by the builder's orientation.
  void EvalDerivatives(KelMathPoint& point, KelMathVector& d1, double ratio, KelMathVector* d2 = nullptr) const;

  // Host cells. The edge is held by one host reference; the vertices are filled from the
  // vertex objects while empty.
  void AssignEdge(KelEdge* edge);
  // The host edge is dropped for the edges it was split into (no reference held on them).
  void SetSplitEdges(const KelListPtrKelEdge& edges);
  KelVertex* GetStartKelVertex();
  KelVertex* GetEndKelVertex();
  // The same for traces, dumps and records: nothing is filled and no host vertex is made, so
  // that a debug text never changes the transfer.
  KelVertex* PeekStartKelVertex() const;
  KelVertex* PeekEndKelVertex() const;
  // Host vertices and edge (KelM2TuvVEdgeCells.cpp).
  bool HasKelVertex(KelVertex* vertex);
  KelVertex* GetKelVertexNearestTo(const KelMathPoint& point);
  void AssignV0(KelVertex* vertex);
  void AssignV1(KelVertex* vertex);
  // Takes the host edge's vertices; an end whose vertex object holds another host vertex is
  // a fault of the module ("MiscErrorERR_300").
  void UpdateVertices();
  // end: 0 start, 1 end, -1 both.
  bool IsEdgeVertexMismatch(int end) const;
  bool IsSmall();
  // A curve of the model that comes back to where it starts (a circle of one v-edge on a
  // closed surface): its two ends lie within the point tolerance and it is longer than that.
  // One host vertex at both of its ends is its right topology, not a collapse.
  bool IsClosedOnItself();
  // After a vertex change: 1 when the ends differ; one vertex at both ends suppresses a small
  // v-edge (flag 1, answer 1) and keeps a closed one (answer 0).
  int CheckVertex(short& flag);
  // Both ends that hold the old vertex take the new one, so that no end keeps a vertex the
  // caller then merges away.
  bool ReplaceKelVertexAtEnds(KelVertex* oldVertex, KelVertex* newVertex, short& flag, short& count);
  // The same along the chains, walked with a work list in the order of the chain slots.
  bool ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex, short& count);
  int SetKelVertexNearestTo(KelVertex* vertex, const KelMathPoint& point, short& count);
  // end: 0 start, 10 none (nothing done, 0), any other the end.
  int SetKelVertexAt(KelVertex* vertex, int end, short& count);
  // Nothing when the host edge exists; missing or equal vertices are a fault of the module.
  void MakeEdge();
  // Each M face withdraws its host faces built on the v-edge, reported with the error (key,
  // text) of the step that gives up on it.
  void RemoveFacesBuiltOn(const char* key, const char* text);
  // Passes the M edge's sharpness to the host edge between the host faces of the contour and
  // of the other face's contour; a first value of 1 is never passed.
  void SetSharpness(KelM2TuvVContour* contour);

  // Debug texts: nothing is printed unless the host is in debug mode with its main channel
  // active. The AddStr members answer the characters they added.
  void VEDump(const char* prefix);
  void TracePoecs(const char* text, const char* suffix);
  int AddStrPoecs(KelUnicodeString& text, const char* prefix, const char* suffix) const;
  int AddStrTopoCheck(KelUnicodeString& text, const char* prefix, const char* suffix);
  int AddStrChain(KelUnicodeString& text, KelM2TuvFace* face, const char* prefix, const char* suffix);
  int AddStrChainInMFace(KelUnicodeString& text, KelM2TuvFace* face, const char* prefix, const char* suffix);
  // In the host's debug mode, the host edge (or the edges it was split into) into the shared
  // save collector, with a text of its cells and of this v-edge; nothing without host edge.
  void Dump2();
  static void OutVEdgeChains(KelM2TuvFace* face, const KelM2TuvObjects& vedges, const char* first, const char* last);

  void TraceData(KelUnicodeString& text) const override;
  // The level of the face of link record 0; NoLevel without link.
  int CurrentLevel() const override;

 protected:
  // Through Release only.
  ~KelM2TuvVEdge() override;

 private:
  // The first record on the patch that the face may use (no EXC, a p-curve); else the null trap.
  KelM2TuvPatchSideRecord* FirstRecordWithoutEXC(KelM2TuvFace* face, KelM2TuvPatch* patch);
  // The first record of the face, or null.
  KelM2TuvVEdgeFaceLink* LinkOf(const KelM2TuvFace* face);
  const KelM2TuvVEdgeFaceLink* LinkOf(const KelM2TuvFace* face) const;
  KelM2TuvCurveBuilder* Builder() const;
  static int SlotOf(SlotGetter getter) { return getter == &KelM2TuvVEdge::GetChainNextAt ? 1 : 0; }
  [[noreturn]] void ThrowChainConflict(KelM2TuvVEdge* other);
  bool AreEndVerticesToMerge() const;
  void RelimitTargetOnBorder(KelM2TuvVContour* contour, KelM2TuvVEdge* target, const KelM2TuvPatchParam& vePp,
                             const KelM2TuvPatchParam& targetPp, KelM2TuvPatchParam& pp,
                             KelM2TuvPatchPosition& position);
  // MigrOnPatch's phases, in their order, on what the move works on.
  struct PatchMove;
  // Refuses the move before any change when a host edge could not be remade (no cell merger or
  // working body); answers the cell merger, null without host edge.
  KelM2TuvCellMerger* RefuseMoveWithoutMeans(PatchMove& move);
  void TraceMoveAsked(const PatchMove& move);
  // The ends on the new side the p-line runs between: the whole side round a period, a part of
  // a pole.
  void PlaceEndsOnNewSide(PatchMove& move);
  // The p-line along the new side; false for a pole the host makes no p-line of (nothing made).
  bool MakeSidePLine(PatchMove& move);
  bool WholeSideParams(const PatchMove& move, KelSoftwareConfiguration* configuration, double& q0, double& q1);
  // The p-line limited at the v-edge's ends; false (the p-line removed) without them.
  bool LimitPLineAtVEdgeEnds(PatchMove& move);
  // True (the p-line removed) when the limited p-line is shorter than the resolution.
  bool IsPLineTooShort(PatchMove& move);
  KelEdgeCurve* MakeEdgeCurveOnNewPatch(PatchMove& move, KelM2TuvCellManager* manager);
  int TakeEdgeCurve(const PatchMove& move, KelEdgeCurve* newCurve);
  void RecordMoveOnPatch(PatchMove& move);
  // The host-edge step of MigrOnPatch.
  void MoveHostEdge(KelM2TuvCellMerger* merger, KelM2TuvCellManager* manager, KelEdgeCurve* curve, int orientation,
                    double resolution, KelM2TuvFace* face);
  // The host edge's start vertex merged into its end vertex, at both ends and along the chains.
  void MergeEndVertices();
  void TraceReplacedCell(const char* operation, const char* field, const KelGeometry* oldCell,
                         const KelGeometry* newCell) const;
  // The same for an end's host vertex, which a merge may have killed: a dead one is printed
  // by its address only.
  void TraceReplacedVertex(const char* operation, const char* field, const KelVertex* oldVertex,
                           const KelVertex* newVertex) const;

  std::unique_ptr<KelM2TuvCurveBuilder> _crvB;  // null without implicit factory
  std::vector<KelM2TuvVEdgeFaceLink> _links;
  KelVertex* _v0 = nullptr;                      // no reference held
  KelVertex* _v1 = nullptr;                      // no reference held
  KelM2TuvVertex* _startVertexObject = nullptr;  // not owned
  KelM2TuvVertex* _endVertexObject = nullptr;    // not owned
  KelEdge* _edge = nullptr;                      // one host reference
  KelM2TuvEdge* _medge;                          // not owned; null for a border v-edge
  int _refCount = 1;
  double _length = -1.0;
  std::unique_ptr<KelListPtrKelEdge> _splitEdges;
  unsigned char _forcedSeamConfusion = 0;
};

// The end of the p-curve's limits that the curve parameter is, within the parametric tolerance
// of the factory (the default one without factory): 1 the start, 2 the end, the nearer within
// it. At neither end, "MiscErrorERR_300" with the text naming the operation.
int KelM2TuvPCurveLimitAt(const KelPCurve* pcurve, double t, const KelGeoFactory* factory, const char* operation);

// The v-edges of a contour in the order of its host loop, following the couples of its
// border when some are not degenerate.
class KelM2TuvVEdgeIterator {
 public:
  explicit KelM2TuvVEdgeIterator(KelM2TuvVContour* contour);
  virtual ~KelM2TuvVEdgeIterator();
  KelM2TuvVEdgeIterator(const KelM2TuvVEdgeIterator&) = delete;
  KelM2TuvVEdgeIterator& operator=(const KelM2TuvVEdgeIterator&) = delete;
  KelM2TuvVEdge* Next();

 private:
  std::unique_ptr<KelM2TuvObjectsIter> _iter;
  std::unique_ptr<KelM2TuvObjects> _vedges;
};
