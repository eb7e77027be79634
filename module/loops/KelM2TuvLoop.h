#pragma once
#include <cstdint>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvMigrObject.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

class KelMMMLoop;
class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvPCurve;
class KelM2TuvVEdge;
class KelMathPoint;
class KelListValPCurveDataElement;
class KelM2TuvLoopWalker;
class KelMathVector2D;
class KelPCurve;
class KelCrvParam;
struct FNM_VABT;
class KelGevHashTableWithAssoc;

// Non-manifold status of a loop.
enum {
  LOO_NM_STATUS_UNK = -1,
  LOO_NM_STATUS_NOT = 0,
  LOO_NM_STATUS_CAN = 1,
  LOO_NM_STATUS_YES = 2
};

// The implementation object of an M loop: the M edges (MEDs) of the loop in their order,
// with the side of each (+1 the MED runs in the loop's direction, -1 against it, 2 while not
// known), inside one father M face. During its face's levels 0 to 4 it also holds what the
// loop steps compute: seam, thin, non-manifold and position status.
//
// A MED stands at most once in a loop once its face's level 0 has given a seam used twice its
// twin (MakeSeamTwins), and the edge and side lists always have the same length. The loop owns its lists, not its MEDs nor its face.
class KelM2TuvLoop : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvLoop)

 public:
  KelM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvFace* face, KelMMMLoop* mloop, uint64_t key);
  ~KelM2TuvLoop() override;

  // Object record (KelM2TuvLoopRecord.cpp). An edge read beyond the
  // sides recorded is linked with side 0, the side list left as recorded.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its edge uses added to the counter.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& edges);
  // The gap walk over the edges at the engine's resolution: TRUE when no join of one edge
  // to the next, nor the closing join back to the first, leaves a gap above it.
  int CheckLoop();

  // Linking. The MED becomes incident to this loop when it has fewer than two users; a
  // third user is counted on the MED, not linked, and marks the face non-manifold. The MED
  // (even null) and its side are appended in every case.
  void AddEdge(KelM2TuvEdge* med, short side);
  // Positions (1-based) of two MEDs that the caller declared duplicated.
  void AddDupEdCouple(int i, int j);
  int hasDupMed() const { return _dupEdCouples ? _dupEdCouples->Size() : 0; }
  const KelRawCollint* GetDupEdCouples() const { return _dupEdCouples; }
  // Inserts before pos, 1 to one past the last; any other position throws "MiscErrorERR_300".
  // The MED's incident loops are the caller's business.
  void InsertEdge_ind(KelM2TuvEdge* med, short side, int pos);
  // Answers the position removed (0: nothing). A MED made during the migration that no loop
  // uses any more is deleted with its p-curves made during the migration, and med is nulled.
  // A loop left with fewer than two MEDs throws "MiscErrorERR_300".
  int Suppress_MED(KelM2TuvEdge*& med);
  // Every MED forgets the face.
  void Unlink();

  KelM2TuvFace* GetFatherFace() const { return _fatherFace; }
  KelM2TuvObjects* GetEdges() const { return _edges; }
  const KelM2TuvObjects* GetEdgesConst() const { return _edges; }
  KelRawCollint* GetSidesEdges() const { return _sidesEdges; }
  int GetOriLoop() const { return _oriLoop; }
  int GetIndex() const { return _index; }
  void SetIndex(int index) { _index = index; }
  bool IsInternal() const { return _isInternal != 0; }
  void SetIsInternal(unsigned char internal) { _isInternal = internal; }
  int GetThinStatus() const { return _thinStatus; }
  void SetThinStatus(int status) { _thinStatus = status; }
  int GetLoopType() const { return _loopType; }
  void SetLoopType(int type) { _loopType = type; }
  int GetSeamStatus() const { return _SeamStatus; }
  int Get_NM_STATUS() const { return _NMStatus; }
  const KelUnicodeString& Get_NM_STATUS_Text() const { return _NMStatusText; }
  bool IsCertifiedNonManifold() const { return _NMStatus == LOO_NM_STATUS_YES; }
  KelListPtrKelPCurve& GetThinPCurves(int i) { return _thinPCurves[i]; }

  // Lookups; positions are 1-based.
  KelM2TuvEdge* GetMED_ind(int i) const;
  short GetMEDside_ind(int i) const;
  // 2 for a null MED, an empty loop or a MED not in it.
  short GetMEDside_med(const KelM2TuvEdge* med) const;
  int Contains_med(const KelM2TuvEdge* med) const;
  int GetNbLoop() const;
  int GetNbEdges() const;
  void SetEdgeSide(int i, short side);

  // The v-edges of the loop in loop order with their sides; answer their number.
  int MakeLVE(KelM2TuvObjects& vedges, KelRawCollint& sides);
  int MakeLVE(KelM2TuvObjects& vedges, KelRawCollint& sides, int* positions);
  void AddAllVEonPatchToLVE(KelM2TuvPatch* patch, KelM2TuvObjects& vedges);
  void GetAvailableLPC_LOO(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations);

  // Reordering.
  static void TranslateListFrom(int start, KelM2TuvObjects& list);
  static void TranslateListFrom(int start, KelRawCollint& list);
  void TranslateEdgesListFrom(int start);
  void Invert_LMED_and_SMED();
  void InvertPublic() { Invert_LMED_and_SMED(); }
  // After the MED was split into its children: the duplicated positions after it move.
  void UpdateDupMedIndList(KelM2TuvEdge* med);

  // Steps of the face levels.
  // Level 0, before the p-curves are made (KelM2TuvLoopSeamTwin.cpp): a MED the loop uses
  // twice, once each way, whose two M p-curves lie apart in the parameter plane of the face's
  // closed surface (the two sides of its seam), gives the use that its second p-curve follows
  // a twin MED of its own (KelM2TuvEdge::MakeSeamTwin), so that the loop holds each MED once.
  // A MED used twice any other way stays as given. Answers the twins made.
  int MakeSeamTwins();
  void MakeC2PCurve();
  void CheckPCurves();
  // Makes every MED in the face; a MED that cannot be made is dropped when its neighbours
  // still meet, else the face fails.
  void MakeEdges();
  // For each failed MED of the loop's edges, from the first: dropped from the loop when its
  // neighbours still meet, else "CurveERR_301" (or "ZEdgeERR_400" for a Z-edge failure). The
  // failed list is deleted and nulled by the time it answers or throws.
  void MakeEdgesKO(KelM2TuvObjects*& failed, const KelM2TuvObjects& edges);
  // Level 4: sides computed or checked, then consecutive MEDs linked.
  void L4MakeLOO();
  // Whether the loop looks like a thin or degenerated face (error traces only).
  bool SearchForThinFace();
  // Level 3 of a loop of thin status 1 to 5: the thin face merged away into its neighbours
  // (KelM2TuvLoopThinMerge.cpp).
  void MakeEdgesFromInvalidLoop();
  // Links and gaps (KelM2TuvLoopLinks.cpp); every tolerance there is a squared distance.
  // 1 when each MED meets the one before it, through any pair of their ends, or was made to
  // (a closed MED turned to start at the junction); else 0.
  int CheckAndUpdateEdgesLinksThroughPoints(double tol2);
  // Flips each side that both neighbours contradict; answers how many.
  int CorrectSides(double tol2);
  // Reports only: 0 when a v-edge runs against the v-edge before it.
  int Check_VEDORI_ThroughPoints(double tol2);
  void Compute_MED_Side_Public();
  // Chains the first v-edge of current, in the face, to the last of previous, the MED just
  // before it; in the host's debug mode with the error trace on, a gap above TolCVIN is the
  // warning "EdgeGapInLoopERR_2001" and, with "KelM2TuvMaxGapBearable" set, a gap above
  // 100 TolCVIN the error "InvalidDomainERR_410".
  void LinkEdgesPublic(KelM2TuvEdge* current, KelM2TuvEdge* previous);
  // Seam status (KelM2TuvLoopSeam.cpp): a KelM2TuvSeamStatus, not stored.
  int EvalSeamStatus();
  // Whether the loop closes in the face's parameter space rather than going around its
  // closed surface: true on a surface closed in neither direction.
  bool IsClosedInUV(const char* callerText);

  // Thin loops (KelM2TuvLoopThin.cpp). Status of a loop found thin at level 0, its face's and
  // its neighbours'; throws "MiscErrorERR_300" past 9 adjacent thin loops.
  void ComputeAndSetThinStatus();
  // The thin-loop detector's input for this loop (emptied first): the host p-curves of each
  // MED on the face's surfaces, chained in loop order.
  void GetPCurveData_Arrange(KelListValPCurveDataElement& data, double tolerance);
  // Its gathering step: the p-curves in loop order, each mapped to its MED; 0 when a MED has
  // more than two M p-curves (nothing usable then).
  int GetCrvListFromSurf(KelGevHashTableWithAssoc* pcToMed, KelListPtrKelCurve* curves);
  // The integer value of "KelM2Tuv_ActiveDump" (0 when unset), read once per process.
  static int IsThinFaceDumpActive();
  // 1 when no scar was found or the scar was processed, 0 on failure.
  int FindAndProcessScarConfig(KelM2TuvObjects* meds, KelM2TuvLoop* adjThinLoop);
  // The one other loop sharing every MED of the list, else null; the second argument is unused.
  KelM2TuvLoop* IsAScarNedges(KelM2TuvObjects* meds, KelM2TuvLoop* adjThinLoop);
  // The distinct loops sharing a MED with this one (only those of thin status 1 or more for
  // the thin form). Every one is counted in the answer; the first maxSize are stored.
  int GetAdjLoops(KelM2TuvLoop** out, int maxSize, KelM2TuvEdge*& medToBuild);
  int GetAdjThinLoops(KelM2TuvLoop** out, int maxSize);
  // The walk along a chain of two-MED thin loops from start, storing from array[count] up to
  // maxSize; answers the loops added.
  int GetAdjThinMLOs1D(KelM2TuvLoop** array, KelM2TuvLoop* origin, KelM2TuvLoop* start, int count, int maxSize);
  // The adjacent thin loops and the chains beyond them; the answer may exceed maxSize.
  int GetAllAdjThinMLOs(KelM2TuvLoop** array, int maxSize);
  // For two adjacent two-MED thin loops: their outer MEDs, and whether those are confused.
  int IsUnionThin(KelM2TuvLoop** adjThinLoops, KelM2TuvEdge*& med1, KelM2TuvEdge*& med2, double tolerance);
  int ComputeConfusionMED(KelM2TuvEdge* med1, KelM2TuvEdge* med2, double tolerance);
  static KelM2TuvEdge* FindMEDtoBuild(KelM2TuvEdge* med1, KelM2TuvEdge* med2);

  // Thin faces merged away (KelM2TuvLoopThinRebuild.cpp). This loop is the thin loop: each of
  // its MEDs that a neighbouring loop uses is replaced there by its new MEDs (the values of
  // oldToNew, sets of new MEDs); the artificial MED drops its v-edges, which the new MEDs hold.
  // A failed replacement releases the sets of oldToNew and throws "MiscErrorERR_300"; those
  // already made stay.
  void ReplaceOldMEDsInAdjMLOs(KelM2TuvEdge* artificial, KelGevHashTableWithAssoc* oldToNew);
  // Replaces oldMed in adjLoop by newMeds, in place; 1 on success, 0 (with adjLoop untouched
  // unless the removal itself went wrong) on failure.
  int UpdateMEDinAdjacentMLO(KelM2TuvEdge* oldMed, int index, KelM2TuvLoop* adjLoop, KelM2TuvObjects* newMeds,
                             unsigned char invert);
  // 1 when newMeds must go in reverse order between the neighbours of position in adjLoop;
  // sides gets one factor (+1/-1) per new MED. squareTolerance is a squared distance.
  int CheckNewMEDs(KelM2TuvEdge* oldMed, KelM2TuvLoop* adjLoop, int position, short& side, KelM2TuvObjects* newMeds,
                   double squareTolerance, short* sides);
  void ReverseMEDs(KelM2TuvObjects* meds, short* sides);
  // Removes the MED from this loop, whatever is left; a MED made during the transfer that no
  // loop uses any more is deleted with its p-curves made during the transfer, and med nulled.
  // Answers the position removed, 0 when absent.
  int Suppress_MED_forReplacement(KelM2TuvEdge*& med);
  // The new MED takes the old one as split ancestor, unless it already has a history, and
  // joins its children (which own it).
  static void RecordReplacement(KelM2TuvEdge* newMed, KelM2TuvEdge* oldMed);
  // Deletes a MED made during the transfer, with the p-curves the transfer made for it.
  static void DeleteMEDMadeByTransfer(KelM2TuvEdge*& med);
  // Deletes the sets of the table and empties it.
  static void ReleaseOldToNewTable(KelGevHashTableWithAssoc* oldToNew);

  // The p-curves the neighbouring faces hold along the two sides of this thin loop
  // (KelM2TuvLoopThinLists.cpp): list1 and list2 with orientations[0] and [1], chained and
  // running the same way; pcToOldMed maps each host p-curve to its old MED. A loop of two MEDs,
  // and the union of two thin faces, put the artificial MED in place of the old MEDs here. The
  // flag takes no part.
  void Get_TPLtuvpc_forThinLoop(KelM2TuvEdge* artificial, KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2,
                                KelRawCollint* orientations, int nbMED, unsigned char flag,
                                KelGevHashTableWithAssoc* pcToOldMed);
  void Get_TPLtuvpc_forThinUnion(KelM2TuvEdge* artificial, KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2,
                                 KelRawCollint* orientations);
  // The M p-curves of the loop's MEDs on other faces, in MED order, skipping MEDs already
  // made. Every one is counted in the answer; the first capacity are stored.
  int FindAdjMPC(KelM2TuvPCurve** out, int capacity, unsigned char flag);
  // Whether the second of two adjacent M p-curves runs against the first.
  unsigned char IsMPCtoInvert(KelM2TuvPCurve** mpcs, int n);
  // The squared distance within which two ends of adjacent M p-curves meet: the factory's
  // squared point tolerance.
  double AdjacentMPCSquareTolerance() const;
  // The artificial MED takes each adjacent M p-curve and replaces the old MED holding it in the
  // neighbouring loop; 1 when at least one replacement was made, 0 on failure or none.
  int UpdateMEDinfo(KelM2TuvEdge* artificial, KelM2TuvPCurve** mpcs, int n, unsigned char invert);
  void FillListsForEC(KelM2TuvPCurve** mpcs, int n, KelListPtrKelPCurve* thin1, KelListPtrKelPCurve* thin2,
                      KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2, KelRawCollint* orientations,
                      unsigned char invert, KelGevHashTableWithAssoc* pcToOldMed);
  void SortAdjMPCinLists(KelListPtrKelPCurve* thin1, KelListPtrKelPCurve* thin2, KelListPtrKelPCurve* list1,
                         KelListPtrKelPCurve* list2, KelRawCollint* orientations,
                         KelGevHashTableWithAssoc* pcToOldMed);
  // The adjacent M p-curve of each MED, on the side of the thin-loop detector its own p-curve
  // lies on; each host p-curve of an adjacent M p-curve mapped to its MED.
  void FillMPCLists(KelListPtrKelPCurve* thin1, KelListPtrKelPCurve* thin2, std::vector<KelM2TuvPCurve*>& side1,
                    std::vector<KelM2TuvPCurve*>& side2, KelGevHashTableWithAssoc* pcToOldMed);
  // The host p-curves of the M p-curves chained into out with their orientations, ends[0] and
  // ends[1] the chain's start and end; 2 closed, 1 open, 0 failed.
  int CorrectMPClist(KelM2TuvPCurve** mpcs, int n, KelListPtrKelPCurve* out, KelRawCollint& orientations,
                     KelMathPoint* ends);
  // Turns the chain by one curve, its ends updated.
  void ShiftList(KelListPtrKelPCurve* list, KelRawCollint& orientations, KelMathPoint* ends);
  static void ReverseList(KelListPtrKelPCurve* list, KelRawCollint& orientations);
  unsigned char ChangeOriForClosedLists(KelListPtrKelPCurve* list1, KelListPtrKelPCurve* list2);

  // The rebuild of a thin loop at level 3 (KelM2TuvLoopThinRebuild.cpp): the neighbours' p-curves
  // along its sides merged into one artificial MED whose v-edges become the neighbours' shared
  // edges. Throws "MiscErrorERR_300" (or the host error met) on failure.
  void HandleBorderThinFace(KelM2TuvLoop** adjLoops, KelM2TuvEdge* medToBuild);
  // One new MED per pair of old MEDs across the thin face, taking the artificial MED's v-edges
  // of that pair; each new MED listed in newMeds and in the sets of its two old MEDs.
  void CreateNewMEDs(KelM2TuvEdge* artificial, KelGevHashTableWithAssoc* pcToOldMed,
                     KelGevHashTableWithAssoc* pcToPc, KelM2TuvEdge** newMeds, KelGevHashTableWithAssoc* oldToNew);
  // The new MEDs' v-edges linked and chained in the faces of their loops; the sets released.
  // 1 when a new MED is degenerated.
  unsigned char RelinkVEDsFromNewMEDs(KelGevHashTableWithAssoc* oldToNew);

  // Closed edges and non-manifold loops. 1 when the closed MEDs are to be split: the first
  // MED exists, is not degenerated and has its side, outside the on-spec M p-curve mode.
  int Get_apply_modeKelM2TuvSplitClosedEdges();
  int Select_MED_candidates_SplitEdge(double squareTolerance, int all, KelM2TuvObjects& candidates);
  // Closed MEDs split by their own v-edges (the face half, face/KelM2TuvLoopSplit.cpp, through
  // the exotic manager); tolerances are squared.
  // NEW: each candidate split, those really split listed; 0 when a split failed.
  int SplitClosedEdges_NEW(const KelM2TuvObjects& candidates, double sqTolerance, KelM2TuvObjects& splitEdges);
  // Every loop of each split MED gets its children in place of it; 0 when one was not updated.
  int Update_Splitted_MEDs_NEW(double sqTolerance, const KelM2TuvObjects& splitEdges);
  // OLD: the closed MEDs of the loop split, those split listed; whether one was closed.
  bool SplitClosedEdges_OLD(KelM2TuvFace* face, double sqTolerance, KelM2TuvObjects& splitEdges,
                            const char* callerText);
  bool Update_Splitted_MEDs_OLD(double sqTolerance, const KelM2TuvObjects& splitEdges);
  // Non-manifold loops (KelM2TuvLoopNonManifold.cpp): candidate by its number of MEDs,
  // certified when junctions of its v-edges lie on one point, replaced by one new loop of the
  // face per closed circuit (1: replaced, or splitting switched off). The caller removes the
  // replaced loop from the face.
  int LOO_Eval_and_Set_Is_Candidate_NONMAN();
  int LOO_Eval_and_Set_Is_Certified_NONMAN();
  // 1 when the evaluation ran to its end, the flag saying whether the loop is non-manifold.
  int LOO_Eval_NONMAN(int& isNonManifold);
  // Takes out of the v-edge positions of the declared couples (pairs) those that are the
  // face's seam given as two MEDs.
  void DropSeamCouples(const KelM2TuvObjects& vedges, std::vector<int>& positions) const;
  int LOO_Process_NONMAN();
  static void AddStr_LOO_NM_STATUS(KelUnicodeString& text, int status);
  // The junction table kept from the certification to the processing.
  FNM_VABT* GetNMData() const { return _NMData; }

  // Sense of the loop in the parameter plane of its face, sides of its MEDs from their
  // geometry, and the inversion of a loop whose sense contradicts its role
  // (KelM2TuvLoopSense.cpp, KelM2TuvLoopSides.cpp).
  enum KelM2TuvLoopOrientation { KelM2TuvLoopClockwise = 0, KelM2TuvLoopTrigo = 1, KelM2TuvLoopUndetermined = 2 };
  // True when the loop runs counter-clockwise, checks off.
  bool IsLoopTrigoOnSurfacePublic();
  // 1 when the loop was inverted (and, for an outer loop, its face turned in its shell).
  unsigned char CheckAndFixLoopOrientation();
  // 1 when this separation loop must be inverted, given the other separation loop of the face.
  unsigned char CheckOrientationForExoticLoop(KelM2TuvLoop* other);
  // The input of the loop position operator for this loop, one record per v-edge in walking
  // order; the caller owns the list. Null for a loop without MED.
  KelListValPCurveDataElement* GetPositionLoopData();
  // Sets every side, then inverts the loop when its sense contradicts its role.
  void Compute_MED_Side_Private();
  // The sense tests, checks wanted or not (only the orientation check wants them).
  KelM2TuvLoopOrientation IsLoopTrigoSUA(unsigned char checks);
  KelM2TuvLoopOrientation IsLoopTrigoSUA2NVEne2(KelM2TuvLoopWalker& walker, unsigned char checks);
  KelM2TuvLoopOrientation SumUpAngles2nveeq2(KelM2TuvLoopWalker& walker, unsigned char checks);
  // radius is read from 1 to count; the last entry, back at the origin, takes no part.
  KelM2TuvLoopOrientation ComputeOrientationSUA(const KelMathVector2D* radius, int count, int trace);
  KelM2TuvLoopOrientation ComputeOrientationGev(KelPCurve* const* pcurves, const KelCrvParam* starts,
                                                const KelCrvParam* ends, int count, int trace);
  // False in the one singular case where the inversion the sense asks for must not be applied.
  bool CheckLoopInversionForSingularCase();
  // origin: in, the position to keep when every MED starts on the seam; out, the origin.
  bool EdgeIsOrientedTowardNext(int& origin);
  void OrientRemainingEdges(int origin);
  KelM2TuvPatch* FindLastPatchBeforeMeetingSeam(KelM2TuvVEdge* vedge, KelM2TuvEdge* previous,
                                                KelM2TuvPatch* lastPatch, double tol2, int& crossIndex,
                                                int& nbVEdges);

  // Traces and dumps.
  void TraceData(KelUnicodeString& text) const override;
  // The prefix, " : ", the count of MEDs, then each MED with its number and v-edge count,
  // perLine to a line.
  static void OUTTRACE_LMED_KYID(const KelM2TuvObjects& meds, const char* prefix, int perLine);
  void LOOdump_MED_VED_EC_PC(const char* title);
  void LOOdump_VED_EXT(const char* title);
  void AddStr_MED_Oriented_Extremities(KelUnicodeString& text, KelM2TuvEdge* med, const char* prefix);
  void Save() override;
  // The face's level; NoLevel without face.
  int CurrentLevel() const override;
  // A deleted edge leaves the loop with its sides and the couples of ranks that name it (the
  // later ranks move up); a deleted face is no longer the loop's.
  void ForgetLinked(KelM2TuvMigrObject* gone) override;

 private:
  void LinkEdges(KelM2TuvEdge* current, KelM2TuvEdge* previous);
  int SearchForExtraTinyEdges(KelM2TuvEdge* previous, KelM2TuvEdge* current);
  int CheckAndUpdateEdgesLinksThroughPointsBetween(KelM2TuvEdge* current, KelM2TuvEdge* previous, double tol2);
  void CheckAndUpdateEdgesLinksMessage(const char* title, KelM2TuvEdge* current, KelM2TuvEdge* previous,
                                       const double& gap2, const double& tol2);
  // 0 near neither oriented end of the MED, 1 the start only, 2 the end only, 3 both.
  int IsPointConfusedWithEdgeExtremities(const KelMathPoint& point, KelM2TuvEdge* med, double tol2, double& d2Start,
                                         double& d2End);
  void Set_NM_STATUS(int status, int trace);
  bool IsForwardBetweenNeighbours(KelM2TuvEdge* previous, KelM2TuvEdge* med, int position, bool closed,
                                  double tol2);
  // The thin-face traces print with the dump switch on or from trace level 10.
  bool IsThinFaceTraceOn() const;
  // The walk of the adjacent loops behind GetAdjLoops and GetAdjThinLoops; 0 and what was
  // found so far on inconsistent incidences.
  int CollectAdjLoops(std::vector<KelM2TuvLoop*>& found, bool& onBorder, KelM2TuvEdge*& lastShared);
  void MakeEdgesKOGetNextPrev(const KelM2TuvObjects& edges, int position, KelM2TuvEdge*& next,
                              KelM2TuvEdge*& previous) const;
  void MakeEdgesKOGetNextPrevIter(const KelM2TuvObjects& edges, int position, int maxSteps, KelM2TuvEdge*& next,
                                  KelM2TuvEdge*& previous) const;
  // Whether the ends of the neighbours of a failed MED meet within TolCVIN. The neighbours'
  // sides in the loop, when given (not 0), are those of their uses next to the failed MED: a
  // MED used twice in the loop, as a seam is, has a side for each use.
  bool MakeEdgesKOEstimateGap(KelM2TuvEdge* next, KelM2TuvEdge* previous, short nextSide = 0,
                              short previousSide = 0);
  void MakeEdgesKOTraceErr(KelM2TuvEdge* med) const;
  // The trace of the face's chain of v-edges from the first v-edge of MED 1.
  void DumpChainThroughFace();
  void DumpEdges(const char* label) const;
  // The removal of an old MED that has no new MED, with the messages of a replacement.
  int SuppressOldMEDInAdjacentMLO(KelM2TuvEdge* oldMed, KelM2TuvLoop* adjLoop);
  // Steps of the rebuild after the neighbours were found: the side lists, the merge, the
  // replacement and the relinking. newMeds gets the new MEDs made, for the caller to clean up.
  void MergeThinSides(KelM2TuvEdge* artificial, std::vector<KelM2TuvEdge*>& newMeds);
  // The artificial MED lets go of its v-edges once the new MEDs hold them; one no new MED took
  // is deleted.
  void ReleaseArtificialVEdges(KelM2TuvEdge* artificial);
  // The M vertices of a thin loop merged away that lie within the resolution of each other
  // (across the face, or the two ends of a side as short as the face is wide) become one
  // corner of the neighbours: they share one host vertex.
  void ShareConfusedVertices();
  // Out of the loops holding it and of its ancestor's children, then deleted.
  static void DiscardArtificialMED(KelM2TuvEdge*& artificial);

  int _oriLoop = 1;
  KelM2TuvObjects* _edges;      // owned list; the MEDs are not
  KelRawCollint* _sidesEdges;   // owned
  KelM2TuvFace* _fatherFace;    // not owned
  int _index = 0;
  unsigned char _isInternal = 0;
  int _SeamStatus = -1;
  int _NMStatus = LOO_NM_STATUS_UNK;
  KelUnicodeString _NMStatusText;
  FNM_VABT* _NMData = nullptr;  // owned: the certification's junction table
  KelRawCollint* _dupEdCouples = nullptr;  // owned; made on first use
  int _thinStatus = -1;
  KelListPtrKelPCurve _thinPCurves[2];
  int _loopType = 0;
};
