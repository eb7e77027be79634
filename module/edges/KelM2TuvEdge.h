#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"
#include "KelRawCollVal.h"

class KelGevHashTableWithAssoc;
class KelMathPoint;
class KelMMMEdge;
class KelM2TuvEdgeCurve;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelM2TuvPCurve;
class KelM2TuvShell;
class KelM2TuvVEdge;
class KelM2TuvVertex;

// Why an edge could not be made.
enum KelM2TuvEdgeInvalid_t {
  KelM2TuvEdgeValid = 0,
  // Making the edge failed with "ZEdgeERR_400".
  KelM2TuvEdgeInvalidZEdge = 1,
  // The Z-edge correction left one of its M p-curves without any host p-curve.
  KelM2TuvEdgeInvalidNoPCurveLeft = 3,
  // Its single p-curve list merged into no edge curve, every p-curve too short.
  KelM2TuvEdgeInvalidNoEdgeCurve = 4
};

// The implementation object of an M edge: the spine that loops, faces and v-edges reach
// the edge's geometry and neighbours through.
//
// The caller hangs on it the M p-curves (one per incident face, with the p-curve's
// orientation in the edge), its edge curves, its two vertices and its sharpness. During the
// transfer it keeps, per M p-curve, the host p-curve list made from it, the loops it is used
// in, the thin loops it borders, its v-edges (the pieces of the edge on each patch) and its
// split history.
//
// Incident loops: the loop that adds the edge as its first or second user is kept in slot 1
// or 2. A third user is counted but not kept: the count then says the edge is non-manifold
// (1 a boundary edge, 2 manifold, 3 or more non-manifold), and the face of that third loop
// learns it has a non-manifold edge.
//
// Owned: the list objects (not the M p-curves, edge curves or vertices they point to), the
// v-edges, the table of host p-curve lists and the edges it was split into. Not owned: its
// loops, vertices, M p-curves and edge curves.
class KelM2TuvEdge : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvEdge)

 public:
  KelM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, uint64_t key);
  ~KelM2TuvEdge() override;

  // Object record (KelM2TuvEdgeRecord.cpp). A p-curve read beyond the
  // orientations recorded is linked with orientation 0 in the edge, the orientation list left
  // as recorded.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // The p-curves of a record, each with the orientation of its rank.
  void UnstreamPCurves(KelGevStream& stream, KelMMMEngine* engine, const KelRawCollint& orientations);
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;

  // Linking by the caller.
  void AddPCurve(KelM2TuvPCurve* pcurve, int orientation);
  void AddEdgeCurve(KelM2TuvEdgeCurve* edgeCurve, int orientation);
  void SetVertices(KelM2TuvVertex* start, KelM2TuvVertex* end) {
    _vertex1 = start;
    _vertex2 = end;
  }
  // end +1 the start vertex, -1 the end vertex; any other end changes nothing.
  void SetTolerancedVertex(KelM2TuvVertex* vertex, short end);
  void GetVertices(KelM2TuvVertex*& start, KelM2TuvVertex*& end) const {
    start = _vertex1;
    end = _vertex2;
  }
  void SetSharpness(short sharpness1, short sharpness2) {
    _sharpness1 = sharpness1;
    _sharpness2 = sharpness2;
  }
  void GetSharpness(short& sharpness1, short& sharpness2) const {
    sharpness1 = _sharpness1;
    sharpness2 = _sharpness2;
  }

  // M p-curves and edge curves, in the order the caller added them.
  KelM2TuvObjects* GetLPC() const { return _MPCList; }
  KelM2TuvObjects* GetPCurves() const { return _MPCList; }
  const KelM2TuvObjects* GetPCurvesConst() const { return _MPCList; }
  KelM2TuvObjects*& RefLPC() { return _MPCList; }
  KelRawCollint GetPCurvesOri() const { return _MPCLori; }
  KelM2TuvObjects* GetLEDC() const { return _LEDC; }
  int GetPCurvesSize() const;

  // V-edges, in the edge's own direction; null until made.
  KelM2TuvObjects* GetLVE() const { return _vEdges; }
  KelM2TuvObjects* GetVEdges() const { return _vEdges; }
  KelM2TuvObjects*& RefLVE() { return _vEdges; }
  int GetVEdgesSize() const;

  // -1 not computed, 0 open, 1 closed.
  int GetClosure() const { return _closure; }
  void SetClosure(int closure) { _closure = closure; }
  bool IsDegenerated() const { return _degenerated != 0; }
  void SetDegenerated(unsigned char degenerated) { _degenerated = degenerated; }
  KelM2TuvEdgeInvalid_t GetEdgeInvalidType() const { return _edgeInvalidType; }
  void SetEdgeInvalidType(KelM2TuvEdgeInvalid_t type) { _edgeInvalidType = type; }
  KelM2TuvPCurve* GetCorrectTuvGeometryMPC() const { return _correctTuvGeometryMPC; }
  // Reasons to leave the edge out of the matter-side check; SetToFilter... adds n.
  int IsToFilterForMatterSideCheck() const { return _toFilterForMatterSideCheck; }
  void SetToFilterForMatterSideCheck(int n) { _toFilterForMatterSideCheck += n; }

  // Incident loops. The count covers every loop that added the edge, kept in a slot or not.
  int GetNbIncidentFace() const { return _nbIncidentLoops; }
  int GetNbIncidentLoop() const { return _nbIncidentLoops; }
  void SetNbIncidentLoop(int count) { _nbIncidentLoops = count; }
  // Side 1 or 2: keeps the loop there and raises the count to the side; other sides: nothing.
  void SetIncidentLoop(int side, KelM2TuvLoop* loop);
  KelM2TuvLoop* GetIncidentLoop(int side) const;
  KelM2TuvFace* GetIncidentFace(int side) const;
  void ResetIncidentLoopData();

  // Thin loops bordered by the edge, at most two.
  void SetInvalidLoop(KelM2TuvLoop* loop);
  KelM2TuvLoop* GetIncidentThinLoop(int side) const;
  int GetNbThinLoop() const { return _nbThinLoops; }
  void ResetThinLoopData();

  // The ends of the edge as a loop runs along it (its side in the loop below 1: backwards).
  KelM2TuvVEdge* First(KelM2TuvLoop* loop, int side = 0);
  KelM2TuvVEdge* Last(KelM2TuvLoop* loop, int side = 0);
  short GetOrientedEndsMPT(const KelM2TuvLoop* loop, KelM2TuvVEdge*& first, KelMathPoint& start,
                           KelM2TuvVEdge*& last, KelMathPoint& end);
  short GetOrientedEndsPAT(const KelM2TuvLoop* loop, KelM2TuvVEdge*& first, KelM2TuvPatchParam& startPP,
                           KelM2TuvPatch*& startPatch, KelM2TuvVEdge*& last, KelM2TuvPatchParam& endPP,
                           KelM2TuvPatch*& endPatch);
  // Cached: once known, the answer holds whatever the loop and tolerance.
  int IsClosed(KelM2TuvLoop* loop, double squareTolerance);
  void GetConsistentStartPoint(KelM2TuvLoop* loop, KelMathPoint& point);
  void GetConsistentEndPoint(KelM2TuvLoop* loop, KelMathPoint& point);
  void GetStartPoint(KelMathPoint& point);
  void GetEndPoint(KelMathPoint& point);

  // V-edges of the edge in a loop.
  int GetEdgesOnPatch(const KelM2TuvLoop* loop, KelM2TuvPatch* patch, KelM2TuvObjects& vedges,
                      KelRawCollint& onPatch);
  int FindNearestVedgeIndexesFromPoint(KelM2TuvLoop* loop, const KelMathPoint& point, double sqTolerance,
                                       int& after, int& before);
  // Rotates the v-edges so that they start at the 1-based position.
  int TranslateVedgesListFrom(int position);
  // Takes the list, deleting the list object held before (not its v-edges).
  void SetVEdges(KelM2TuvObjects* vedges);
  void DeleteVEdges();
  void DeleteVEdgesContent();
  void SuppressVEdge(KelM2TuvVEdge* vedge);
  void SuppressAndDeleteVEdge(KelM2TuvVEdge*& vedge);
  void Unlink(KelM2TuvFace* face);
  void Unlink_VEDs_in_MFA(KelM2TuvFace* face);

  // Making the v-edges in the faces (KelM2TuvEdgeMake.cpp).
  // Level 3 for one face: the first face merges the table's lists into edge curves and makes
  // one v-edge per edge curve; every face then links them and chains them. 1 when made, or
  // left out by the selection "KelM2TuvSELKEY"; 0 when not made. The table is used up in
  // every case. An input error degenerates the edge and is thrown on; any other error
  // degenerates it too and becomes "MiscErrorERR_300".
  unsigned char Make(KelM2TuvFace* face);
  // One v-edge per edge curve merged from the n lists with their orientation lists (updated by
  // the merge); answers how many. The face and the flag are not used; the table of piece
  // origins goes to the merge.
  int MakeVEdges(KelM2TuvFace* face, int nbLists, KelListPtrKelPCurve** lists, KelRawCollint* orientations,
                 unsigned char* flag, KelGevHashTableWithAssoc* pieceOrigins);
  // Each v-edge's link record for the face, its side records computed from its edge curve.
  void AllocateContextVEdges(KelM2TuvFace* face, unsigned char* flag);
  // Chains consecutive v-edges in the face and puts the edge's vertices at its two ends.
  void Relink_VEDs_in_MFA(KelM2TuvFace* face);
  // Removes a tiny end v-edge that folds back at the junction with the neighbour (where below
  // 1: the neighbour comes before the edge in the loop). Answers 0.
  int ValidateVs(KelM2TuvLoop* loop, KelM2TuvEdge* neighbour, short where);
  // An edge between a thin loop and a valid one becomes an edge of the valid loop alone: 1 when
  // the thin face's M p-curve was removed.
  unsigned char UpdateMEDforBuild();
  // Keeps the M p-curve other than removed, for the kept loop alone. Only an edge of two M
  // p-curves changes; on any other it writes the error trace and answers false. The
  // orientation is not used.
  bool RemovePCurve(KelM2TuvLoop* keptLoop, KelM2TuvPCurve* removed, int orientation);

  // Appends the available host p-curves of every M p-curve, their orientations multiplied by
  // the M p-curve's orientation in the edge.
  void GetAvailableLPC_MED(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations);

  // The table of host p-curve lists, one entry per M p-curve rank (0-based).
  int Get_TPLtuvpc(KelListPtrKelPCurve**& table, int*& orientations) const;
  // Level 0: each M p-curve made C2 into its entry, once; a failure leaves no table.
  int MakePCurves1();
  // Level 2: each entry replaced by its M p-curve's corrected list, the entry's orientation
  // kept; the first correction that throws stops the others, its M p-curve left in
  // GetCorrectTuvGeometryMPC. The shell is not used.
  int CorrectTuvGeometryME(KelM2TuvShell* shell);
  // Debug check of each entry, up to the first that is missing.
  void CheckPCurves();

  // Split history.
  void SetSplitHistory(unsigned char split);
  bool HasSplitHistory() const { return _splitHistory != 0; }
  void SetAncestorSplit(KelM2TuvEdge* ancestor);
  KelM2TuvEdge* GetAncestorSplit() const { return _ancestorSplit; }
  // The edge owns the list and its edges from then on.
  void SetChildrenSplit(KelM2TuvObjects* children);
  KelM2TuvObjects* GetChildrenSplit() const { return _childrenSplit; }

  // The twin of a seam that one loop uses twice, once each way (KelM2TuvEdgeSeamTwin.cpp):
  // the MED of the loop's second use, made during the migration without M edge nor key. It
  // takes the M p-curve of that use out of this edge, and shares this edge's vertices,
  // sharpness and edge curves, so that each use runs along a MED of its own as when the
  // caller gives each side of the seam its own edge. The edge owns its twin; the twin
  // answers for it (its M object, the results). Null, with nothing changed, once the
  // p-curve tables are made, when the p-curve is not the edge's or the edge is a twin or
  // has one already.
  KelM2TuvEdge* MakeSeamTwin(KelM2TuvPCurve* pcurve);
  KelM2TuvEdge* GetSeamTwin() const { return _seamTwin; }
  KelM2TuvEdge* GetSeamTwinOf() const { return _seamTwinOf; }

  // Dumps of the table, while the edge traces; the entries only with method traces.
  void MED_DumpPCurves_T(const char* prefix);
  void MED_DumpPCurvesPriv_T(KelListPtrKelPCurve* const* table, const int* orientations, int n,
                             const char* prefix);
  void MED_DumpPCurvesPriv_I_T_V1(int i, KelListPtrKelPCurve* const* table, const int* orientations, int n,
                                  const char* prefix);
  void MED_DumpPCurvesPriv_I_T_V2(int i, const char* prefix);
  // The faces of the incident loops, one item per loop with a face; mode 1 to 4 shape it.
  KelUnicodeString GetStrIncidentMFA(int mode, const char* prefix);
  void TraceSplit(KelUnicodeString& text, const char* separator) const;
  void SaveMED(KelM2TuvLoop* loop, KelM2TuvFace* face);

  void TraceData(KelUnicodeString& text) const override;
  // The level of the face of the loop of side 1; NoLevel without it.
  int CurrentLevel() const override;
  // A deleted p-curve or edge curve leaves its list with its orientation (the table of host
  // p-curve lists, by rank, goes with it), a deleted vertex leaves its end, a deleted loop
  // its incident slot and one count.
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  // Edges are made through their faces, never migrated by themselves.
  void Migrate(KelBody* target) override;
  void GetResultingCells(KelListPtrKelCell& cells) override;

 protected:
  // Fills the given table, one entry per M p-curve rank within the table's size.
  void MakePCurves2(KelListPtrKelPCurve** table, int* orientations);
  // The table's own members; protected rather than private so that a test double can reach
  // the entries the edge's steps leave.
  void Alloc_TPLtuvpc();
  void Delete_TPLtuvpc();
  // Deletes a table given by the caller (its lists, then both arrays) and nulls its pointers.
  static void Delete_ARGS_TLtuvpc_Toris(int n, KelListPtrKelPCurve**& table, int*& orientations);
  // A bad index or a missing array ends in the fatal routine.
  void Get_a_PLtuvpc(int i, KelListPtrKelPCurve*& list, int& orientation) const;
  // The entry becomes a copy of the list (null stays null) with the orientation.
  void Set_a_PLtuvpc(int i, const KelListPtrKelPCurve* list, int orientation);

 private:
  // The edge's text followed by the formatted text, for the prefixes of the dumps.
  KelUnicodeString EdgeText(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // A broken invariant of the table: the error trace line, then the null trap.
  [[noreturn]] void TableFault(const char* member, int i) const;
  // The side of the edge in the loop, asked of the loop when side is 0.
  int SideIn(const KelM2TuvLoop* loop, int side) const;
  // The start or end of the first M p-curve, with the replay traces of a missing one.
  void GetFirstPCurveEnd(bool end, KelMathPoint& point, const char* method, const char* noList,
                         const char* noPCurve) const;
  // The first M p-curve on the loop's face; null without one.
  KelM2TuvPCurve* GetPCurveOnFaceOf(const KelM2TuvLoop* loop) const;
  void DestroyVEdges();
  // The v-edge at the 1-based position of the list, which must exist.
  KelM2TuvVEdge* VEdgeAt(int position) const;
  void AppendVEdgesCells(KelListPtrKelCell& cells);
  void DestroyChildrenSplit();
  // The twin deleted with its edge; a twin deleted on its own first leaves its edge and the
  // engine's links.
  void ReleaseSeamTwin();

  KelM2TuvPCurve* _correctTuvGeometryMPC = nullptr;  // not owned
  unsigned char _degenerated = 0;
  KelM2TuvEdgeInvalid_t _edgeInvalidType = KelM2TuvEdgeValid;
  KelM2TuvObjects* _vEdges = nullptr;   // owned with its v-edges
  KelM2TuvObjects* _MPCList = nullptr;  // owned list; the p-curves are not
  KelRawCollint _MPCLori;
  KelM2TuvObjects* _LEDC = nullptr;  // owned list; the edge curves are not
  KelRawCollint _LEDCori;
  KelM2TuvVertex* _vertex1 = nullptr;  // not owned
  KelM2TuvVertex* _vertex2 = nullptr;  // not owned
  short _sharpness1 = 0;
  short _sharpness2 = 0;
  int _closure = -1;
  int _nLtuvpc = 0;
  KelListPtrKelPCurve** _TLtuvpc = nullptr;  // owned lists; the host p-curves are not
  int* _TOLtuvpc = nullptr;
  int _nbIncidentLoops = 0;
  KelM2TuvLoop* _incidentLoops[2] = {nullptr, nullptr};  // not owned
  unsigned char _splitHistory = 0;
  KelM2TuvObjects* _childrenSplit = nullptr;  // owned with its edges
  KelM2TuvEdge* _ancestorSplit = nullptr;     // not owned
  int _nbThinLoops = 0;
  KelM2TuvLoop* _thinLoops[2] = {nullptr, nullptr};  // not owned
  int _toFilterForMatterSideCheck = 0;
  KelM2TuvEdge* _seamTwin = nullptr;    // owned
  KelM2TuvEdge* _seamTwinOf = nullptr;  // not owned: the edge this one is the twin of
};
