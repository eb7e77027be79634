#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelIsoParameter.h"
#include "KelListPtrs.h"
#include "KelM2TuvMask.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvSTLVED.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

class KelError;
class KelListPtrKelM2TuvSurfaceSkip;
class KelListValPCurveDataElement;
class KelMMMFace;
class KelMathPoint;
class KelMultiSurface;
class KelPositionLoop;
class KelM2TuvEdge;
class KelM2TuvExoticManager;
class KelM2TuvLoop;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvPatchService;
class KelM2TuvShell;
class KelM2TuvSurface;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelM2TuvVFace;

// The implementation object of an M face. The caller gives it its loops (the first one the
// outer loop, every later one internal) and its surface with the face's orientation on it;
// the shell's level loop then hands it to Make once per level 0 to 8, and the levels fill
// it: the surface made C2 with its patch grid, the loops' edges and v-edges, and a grid of
// virtual faces, one per patch the face covers, whose host faces end in the target shell.
//
// Four tri-state flags: StillOK, MigrateDone, VFMigrated and Exotic. A flag counts as true only
// when it is defined and set. StillOK is the one test of whether the face is still fine to go on
// with, and only IsStillOK and SetStillOK touch it: set at construction, cleared by every
// failure (the face's own: the level driver, level 6, the join of level 8 and
// Remove_CFA_built_on_iVED; the shell's, when it drops the face), after which levels 7 and 8
// leave the face alone and the v-edges and the shell's walk no longer count on it.
//
// Owned: the loop list (not the loops the caller gave), the loops the module made for the
// face, the virtual-face grid with its virtual faces and the exotic manager.
class KelM2TuvFace : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvFace)

 public:
  KelM2TuvFace(KelM2TuvEngine* engine, KelMMMFace* mface, uint64_t key);
  ~KelM2TuvFace() override;

  // Object record (KelM2TuvFaceRecord.cpp).
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its edge uses added to the counter.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& edges);

  // Loops and edges. A loop stores its 1-based position at the time it is added; an owned
  // loop (made by the module) is deleted with the face.
  void AddLoop(KelM2TuvLoop* loop, unsigned char owned);
  KelM2TuvObjects* GetLoops() const { return _loops; }
  const KelM2TuvObjects* GetLoopsConst() const { return _loops; }
  int GetNbLoop() const;
  KelM2TuvLoop* GetLoop(int position) const;
  int Contains_MLO(const KelM2TuvLoop* loop) const;
  bool IsLoopInternal(KelM2TuvLoop* loop);
  KelM2TuvLoop* GetLoopOwning(KelM2TuvEdge* edge) const;
  int GetOriLoop(KelM2TuvEdge* edge) const;
  // Every M edge of every loop, in loop and edge order; an edge of two loops comes twice.
  int MakeEdgeList(KelM2TuvObjects& edges);
  int MakeEdgeListConst(KelM2TuvObjects& edges) const;
  // The first known side of the edge among the loops holding it; 2 when none is known.
  short GetMEDOrientation(const KelM2TuvEdge* edge) const;
  // The side in the first loop holding the edge, with the 1-based loop and edge indexes.
  short GetMEDOrientationAndIndexes(const KelM2TuvEdge* edge, int& loopIndex, int& edgeIndex) const;
  int GetAvailableLPC_MFA(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations, int loopIndex);
  void Unlink();
  // Takes an internal thin loop out of the face; answers its former position (0: absent).
  int SuppressThinInternalLoop(KelM2TuvLoop*& loop);

  // Surface and patch grid.
  void SetSurface(KelM2TuvSurface* surface, int orientation) {
    _surface = surface;
    _faceOri = orientation;
  }
  KelM2TuvSurface* GetM2TuvSurface() const { return _surface; }
  int GetFaceOri() const { return _faceOri; }
  void GetAvailableSurfaces(KelListPtrKelSurface& surfaces);
  KelM2TuvPatchService* GetPatchService() const;
  int GetSurfOri() const;
  // Bits 8, 4, 2, 1 for the degenerated sides 0 to 3; 128 when not known.
  int GetBoundDegenerescence();
  // Whether the surface closes across the iso curves of the parameter: KelIsoParamV (2) when
  // it closes along U (the loop walker's closedU, KelM2TuvSurface::IsPeriodicAlong(1), every
  // V confusion flag set, seam sides 3 and 1), KelIsoParamU (1) when it closes along V
  // (closedV, IsPeriodicAlong(2), the U flags, seam sides 0 and 2). The whole table of these
  // names stands in KelM2TuvLoopWalker.h. False without surface.
  bool IsSurfaceClosedOn(const KelIsoParameter& iso) const;
  int NBU() const { return _nu; }
  int NBV() const { return _nv; }
  int IJT(int i, int j) const { return i * _nv + j; }
  // Moves (i, j) one patch across the side (0 to 3), across the seam of a closed surface;
  // false, with (i, j) unchanged, when that leaves the grid.
  bool GetAdjCoord(int side, int& i, int& j) const;
  // The patches across sides 0 to 3 of the patch in the patch service's grid, by the same
  // rules, across the seam too; null where there is none (all null without patch or service).
  void GetAdjPatches(KelM2TuvPatch* patch, KelM2TuvPatch* adjacent[4]) const;

  // Virtual-face grid, [i][j] for i < nu, j < nv; null before level 6.
  KelM2TuvVFace*** GetTVFaces(int& nu, int& nv) const {
    nu = _nu;
    nv = _nv;
    return _vFaces;
  }
  // Makes nu x nv empty slots in place of the grid (deleted with its virtual faces); nu and
  // nv become the grid's.
  void MakeTVFaces(int nu, int nv);
  // The slot takes the virtual face, which the grid then owns; a virtual face it held before
  // is deleted. A slot outside the grid, or no grid, is a fault of the module.
  void SetTVFace(int i, int j, KelM2TuvVFace* vface);
  // Rows first, the first contour holding the v-edge; null without grid.
  KelM2TuvVContour* GetContourOwning(KelM2TuvVEdge* vedge);
  // The virtual faces replace the suppressed v-edge by its neighbours before and after it
  // along its M edge in this face: row by row, until one virtual face of the row answers.
  // Answers the first non-zero answer met, so that a v-edge replaced in one row and missing
  // from a later one still reads as replaced; 0 when none did, and without grid.
  int MFSuppressVE(KelM2TuvVEdge* vedge, KelM2TuvVEdge* before, KelM2TuvVEdge* after);
  bool IsFatherOf(KelFace* face);
  KelM2TuvMigrObject* GetFatherOf(KelFace* face) override;
  void GetResultingCells(KelListPtrKelCell& cells) override;
  // Deletes every virtual face and the grid; nu and nv stay.
  void DeleteVFaces();
  // An M edge of a loop, or the surface, goes while the face holds its virtual faces, whose
  // contours and patches point into it: the grid goes first, and the face fails at its next
  // level instead of migrating again from what is left of its chains.
  void ForgetVFacesOnLostInput();
  bool IsMEdgeOnBothCylindricalSurfaces(KelM2TuvEdge* edge);
  short IsMFaceMonoLoopWithCylindricSupport();

  // Flags.
  bool IsStillOK() const { return _flags.Get(FlagStillOK) == 1; }
  void SetStillOK(unsigned char ok) { _flags.Set(FlagStillOK, ok); }
  bool IsMigrateDone() const { return _flags.Get(FlagMigrateDone) == 1; }
  void SetMigrateDone(unsigned char& done) { _flags.Set(FlagMigrateDone, done); }
  bool IsVFMigrated() const { return _flags.Get(FlagVFMigrated) == 1; }
  void SetVFMigrated(unsigned char& migrated) { _flags.Set(FlagVFMigrated, migrated); }
  bool IsExotic() const { return _flags.Get(FlagExotic) == 1; }
  // One operation under the names its callers know it by.
  void SetExotic(unsigned char& exotic) { _flags.Set(FlagExotic, exotic); }
  void SetExoticDWET(unsigned char& exotic) { SetExotic(exotic); }
  void SetExoticFGBV(unsigned char& exotic) { SetExotic(exotic); }
  void SetExoticMFOS(unsigned char& exotic) { SetExotic(exotic); }

  // Other fields.
  KelShell* GetTargetShell() const { return _targetShell; }
  void SetTargetShell(KelShell* shell) { _targetShell = shell; }
  KelM2TuvShell* GetFatherShell() const { return _fatherShell; }
  // The level driver sets it; the level steps read it.
  void SetFatherShell(KelM2TuvShell* shell) { _fatherShell = shell; }
  int GetNumShell() const { return _numShell; }
  void SetNumShell(int number) { _numShell = number; }
  int GetInhibitedStatus() const { return _inhibitedStatus; }
  void SetInhibitedStatus(int status) { _inhibitedStatus = status; }
  unsigned char HasDupMED() const { return _dupMEDStatus; }
  void SetDupMEDstatus(unsigned char status) { _dupMEDStatus = status; }
  unsigned char IsMLoopInverted() const { return _mLoopInverted; }
  void SetMloopInverted() { _mLoopInverted = 1; }
  int GetThinStatus() const { return _thinStatus; }
  void SetThinStatus(int status) { _thinStatus = status; }
  unsigned char IsShellOrientationLocked() const { return _shellOrientationLocked; }
  void SetShellOrientationLocked(unsigned char locked) { _shellOrientationLocked = locked; }
  unsigned char HasNonManifoldEdge() const { return _hasNonManifoldEdge; }
  void SetHasNonManifoldEdge() { _hasNonManifoldEdge = 1; }
  unsigned char HasOnlyInternalLoops() const { return _hasOnlyInternalLoops; }
  void SetHasOnlyInternalLoops(unsigned char only) { _hasOnlyInternalLoops = only; }
  // The manager of the face's two-loop topology, made at level 5; null for any other face.
  KelM2TuvExoticManager* GetExoticManager() const { return _exoticManager; }
  KelUnicodeString& GetErrorText() { return _errorText; }

  // Level driver: one level of the face's migration. A failure leaves as a thrown host
  // error, after the face was diagnosed and its StillOK flag cleared.
  void Make(int level, KelShell* targetShell, KelM2TuvShell* mShell);
  // The transfer of the face on its own.
  void Migrate(KelBody* targetBody) override;
  // A deleted loop leaves the loop list (the later loops move up), a deleted surface takes
  // its p-curve links with it, a deleted shell is no longer the face's.
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  // Completes the error's diagnosis with bodies made of the face's boundaries and surface.
  void ManageDiagnosis(KelError* error);
  // Withdraws from the target shell the host faces built on the v-edge; the face fails.
  // The face is reported with the error of the step that gave up on the v-edge (its key and
  // text), "MiscErrorERR_300" without key.
  void Remove_CFA_built_on_iVED(KelM2TuvVEdge* vedge, const char* key = nullptr, const char* text = nullptr);
  void ReplaceVertex(KelVertex* oldVertex, KelVertex* newVertex);

  // The level steps.
  void L0MakeGeometry();
  void L0MakeC2Surface();
  void L0MakeC2PCurve();
  void L1MakePatch();
  void L2Check();
  void L2CheckSurfaces();
  void L2CheckPCurves();
  void L2CheckSurfacesRevolution();
  void L2InputGeomChecker();
  // Levels 3 to 5 (KelM2TuvFaceLevels345LoopsOnSpec.cpp): the edges and v-edges of the loops; the
  // loops put on their surface, by the newer or the older sequence; the face refused when it
  // bounds no domain, or handed to the exotic manager when its loops run around its surface.
  void L3MakeEdgesVEdges();
  void L4MakeLoopsOnSpec_NEW();
  void L4MakeLoopsOnSpec_OLD();
  void L5MakeFaceOnSpec();
  // With two loops or more, a classification that left some loops Unknown is dropped: every
  // loop becomes Unknown.
  void CheckLoopStatus();
  // The first two separation loops, each inverted when its orientation check asks it; nothing
  // on a surface closed in both directions.
  void CheckExoticLoopsOrientation();
  // Traces a face whose loops run around its closed surface, and marks it exotic for the
  // split-surface translators. Throws "InvalidDomainERR_410" for an empty first or second loop.
  void DealWithExoticTopology();
  // False only when every loop is one open edge of one v-edge: such loops bound nothing.
  bool L5CheckFaceValidity1(double squareTolerance);
  // The types of the loop position operator stored on the loops (KelM2TuvFacePositionLoop.cpp);
  // a failed classification changes nothing.
  void RunPositionLoop();
  // The position operator on the face's inputs: the grid of its surface's patches (empty cells
  // without patch service), one list per loop and the degenerated-bounds mask (0x80, not
  // computed, without patch service). The grid and the lists, made here, are the caller's and
  // must outlive the operator; null when no operator could be made.
  KelPositionLoop* CreatePositionLoopOperator(std::unique_ptr<KelMultiSurface>& grid,
                                              std::vector<std::unique_ptr<KelListValPCurveDataElement>>& lists);
  // "MFAk" and the low 32 bits of the key: the face's name for the position operator.
  std::string PositionLoopFaceName() const;
  // Whether every side record of the loops' v-edges for this face lies on the face's own
  // patch grid.
  bool AreVEdgeRecordsOnOwnGrid();

  // Non-manifold loops (KelM2TuvFaceNonManifold.cpp).
  int MFA_Is_Candidate_NONMAN_NEW() const;
  int MFA_Is_Candidate_NONMAN_OLD() const;
  int MFA_Process_NONMAN_NEW();
  int MFA_Process_NONMAN_OLD();
  // Mode 0 the closed M edges of the loop, mode 1 all of them, cut by their own v-edges and
  // replaced by their pieces in the loops that own them; 0 when a cut failed (the edges cut
  // before and after it are replaced all the same). A loop that cannot take the pieces of an
  // edge cut fails the face (InvalidDomain).
  int Split_and_Update_LOO_MEDs_NEW(KelM2TuvLoop* loop, int mode, const char* caller);
  int MFA_Check_BROLITO(KelM2TuvLoop* loop, double squareTolerance, const char* caller);
  void L6BuildVFaces();
  void L7MigrateVFaces(KelShell* targetShell, KelM2TuvShell* mShell);
  void L8EndMigration(KelShell* targetShell, KelM2TuvShell* mShell);
  // Levels 7 and 8 (KelM2TuvFaceLevels78.cpp). The host faces of every virtual face of the
  // grid, already made, go into one more shell.
  void L7AddFacesInShell(KelShell* targetShell, KelM2TuvShell* mShell);
  // The sharpness of the v-edges of every contour; nothing for a failed face or without grid.
  void SetSharpness();
  // Closed faces (KelM2TuvFaceClosed.cpp). The merge of v-edges confused across a seam (a
  // surface closed in neither direction has none, and nothing happens), and on one patch the
  // cut of the host face that wraps around the surface; a failed cut throws its host error.
  void MFSearchForConfusedVEdges(KelShell* targetShell, KelM2TuvShell* mShell);
  // 1 when some pair of virtual faces merged confused v-edges, each pair once, each virtual
  // face with itself too.
  unsigned char MFSearchForConfusedVEdgesBetweenVFaces();
  // The cut of the contour's host face along the iso through the point at ratio t of its
  // patch's ranges: the pieces go into the target shell in place of the face, with the face's
  // orientation in the M shell (1 without), and the contour learns them and the boundary edges
  // the cut divided. 1 when cut; 0 with the host error when a host operation failed, the face
  // then out of the target shell and the working body without extra shell.
  int SplitClosedFace(KelM2TuvVContour* contour, KelFace* face, KelIsoParameter iso, const double& t,
                      KelShell* targetShell, KelM2TuvShell* mShell, KelError*& error);
  // The host faces of every contour leave the shell: a face that failed at level 7 or 8 is
  // reported lost, and no body may keep faces of a face it reports. They stay in the factory.
  void WithdrawKelFaces(KelShell* targetShell);
  // The host faces made of the contours of the grid, the pieces of a face cut at level 8 in
  // place of the face.
  void CollectKelFaces(KelListPtrKelFace& hosts) const;
  // The end of level 8: the loops of the host faces meet in the parameter plane where their
  // vertices join them. A gap within the confusion distance is closed by its vertex's
  // tolerance; a wider one fails the face (InvalidDomain), with the gap's warning.
  void L8CloseLoopGaps();
  // A face analyser of the status on this face and its current level, with the contours when
  // given, run; the engine's collector keeps it when it reports, so that the corrector later
  // reports the face thin.
  void AnalyseAsThin(const KelM2TuvObjects* contours, int status);
  // The face's area and perimeter in space, measured on its loops' p-curves as the thin-loop
  // detector reads them (the area its outer loop bounds less its inner ones'); false when
  // they cannot be measured (a loop not chained, p-curves on several surfaces).
  bool MeasureInSpace(double& area, double& perimeter);
  // Whether the face is too wide to be thin whatever found it so: its area is above three
  // times the factory resolution times its perimeter. A face that cannot be measured is not.
  bool IsTooWideToBeThin();
  void Set_MPC_links_on_MSU();
  void MFA_L6RebuildEdgeCurvesIfNecessary();
  void L7ClearInvalidCouples();

  // Level 6, the grid of virtual faces (KelM2TuvFaceLevel6BuildVFaces.cpp). Each guarded step answers
  // the identifier of the host error it caught (0: none) and hands the error to the caller's
  // slot, or flushes it without one; i and j name the patch that failed (-1 before).
  int L6BuildVFacesFill_STLVED(STLVED_t* table, KelError** error);
  int L6BuildVFacesFillLSSkip_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip& gaps, KelError** error);
  // Only on a face that can have skips: each jump of the loop over patches, from a v-edge to
  // a next one on none of the up to eight patches round it (nothing wraps), gives skips.
  void L6BuildVFacesGetSurfacesSkips_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip& gaps);
  void L6BuildVFacesAddSurfacesSkip_STLVED(STLVED_t* table, KelM2TuvVEdge* vedge, KelM2TuvVEdge* next, int k,
                                           KelListPtrKelM2TuvSurfaceSkip& gaps);
  // nu x nv owning skip lists (delete[] frees them with their skips); null for an empty grid.
  KelListPtrKelM2TuvSurfaceSkip* L6BuildVFacesAllocTLSSkip(int nu, int nv) const;
  // Moves each gap skip into the list of its patch; the gap list ends empty.
  void L6BuildVFacesSetTLSSkip(KelListPtrKelM2TuvSurfaceSkip* skips, KelListPtrKelM2TuvSurfaceSkip& gaps);
  KelM2TuvVFace*** L6BuildVFacesAllocTVFace(int nu, int nv) const;
  // Into the face's grid, which must exist; skips may be null.
  int L6BuildVFacesMakeContours_STLVED(STLVED_t* table, KelListPtrKelM2TuvSurfaceSkip* skips, int& i, int& j,
                                       KelError** error);
  int L6BuildFullVFaces(int& i, int& j, KelError** error);
  // Whether the empty patch lies wholly inside the face, from its neighbours in the scan order
  // of the full virtual faces. A patch between a full side and an empty region already passed
  // fits no rule: "InvalidDomainERR_410" naming the patch.
  bool CanWeBuildFullVFaceOn(int i, int j, int trace);
  void CanWeBuildFullVFaceOn_GetAdj(int i, int j, KelM2TuvVFace* adjacent[4], bool exists[4]) const;
  void CanWeBuildFullVFaceOn_Nb(int i, int j, int trace, KelM2TuvVFace* const adjacent[4], const bool exists[4],
                                int& nScanned, int& nNotScanned, int& nFullSide, int& nExisting);
  static bool CanWeBuildFullVFaceOn_StandardCase(int nFullSide, int nNotScanned);
  // False on an error (its identifier set) or without patch; the slot takes what was made.
  bool MakeFullVFace(KelM2TuvPatch* patch, KelError** error, int& id);
  void L6BuildVFacesSetAdjVFaces();

  // Level 6, the v-edge lists of the patches (KelM2TuvFaceLevel6MakeLVE.cpp). The table: null for an
  // empty grid.
  STLVED_t* L6BuildVFacesAlloc_STLVED(int nu, int nv) const;
  // Groups, scans, decides a thin face, excludes facing seam v-edges, migrates and suppresses
  // border v-edges, regroups: an error of these steps leaves after the traces.
  void L6MakeVEdgeLists_STLVED(STLVED_t* table);
  void L6GroupVEdgesByPatch_STLVED(STLVED_t* table, unsigned char onlyNonEmpty) const;
  // 1 when every v-edge lies along one side of its patch; the one-sided patches' indexes, and
  // whether the surface closes the face across that side.
  int L6TLVEScanSide_STLVED(STLVED_t* table, KelRawCollint& scanned, int& closure);
  static bool AreAllVEOnSeamToExclud(int side, const KelM2TuvObjects& list, KelM2TuvPatch* patch,
                                     const KelM2TuvObjects& adjacent, KelM2TuvPatch* adjacentPatch,
                                     KelM2TuvFace* face);
  // The list split by the matter side on the patch: with the first v-edge's, and the others.
  static void GetLVEOppoMatter(const KelM2TuvObjects& list, KelM2TuvPatch* patch, KelM2TuvFace* face,
                               KelM2TuvObjects& same, KelM2TuvObjects& opposite);
  void AddAllVEonPatchToLVE(KelM2TuvPatch* patch, KelM2TuvObjects& list) const;
  // Border v-edges (KelM2TuvFaceLevel6BorderVEdges.cpp): each handed to the patch across its side
  // when the face's matter lies there; then the tiny ones between two patches suppressed.
  void L6MigrBorderVEdges_STLVED(STLVED_t* table);
  void L6MigrBorderVEdgesPatch_STLVED(KelM2TuvPatch* patch, STLVED_t* table);
  void L6SuppressBorderVEdges_STLVED(STLVED_t* table);
  bool L6SBVEPrevNextOnConnexPatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next);
  bool L6SBVEPrevNextOnElbowPatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next, KelM2TuvPatch* patch);
  bool L6SBVEPrevNextOnSamePatchAdj(KelM2TuvVEdge* prev, KelM2TuvVEdge* next);
  // V-edges running along one border and straight back (KelM2TuvFaceLevel6SameBorder.cpp): la and
  // lb are the two groups, by matter side.
  static M2Tuvkpconfpc_t AreNVEOnSameBorder1(KelM2TuvFace* face, const KelM2TuvObjects& list, KelM2TuvPatch* patch,
                                             int iz, int jz, KelM2TuvObjects& la, KelM2TuvObjects& lb);
  static M2Tuvkpconfpc_t AreNVEOnSameBorder2_STLVED(KelM2TuvFace* face, STLVED_t* table, int k, KelM2TuvPatch* patch,
                                                    KelM2TuvObjects& la, KelM2TuvObjects& lb);
  static bool GetLVEOnCommonBorderSide_STLVED(KelM2TuvFace* face, STLVED_t* table, int k, KelM2TuvPatch* patch,
                                              KelM2TuvObjects& sideList, KelM2TuvObjects& insideList,
                                              KelM2TuvPatch*& adjacent, KelM2TuvObjects& adjacentSideList,
                                              KelM2TuvObjects& adjacentInsideList);
  // The common side of the side v-edges (5 when none); a second side empties both lists.
  static int SplitLVEByCommonSide(KelM2TuvFace* face, const KelM2TuvObjects& list, KelM2TuvPatch* patch,
                                  KelM2TuvObjects& sideList, KelM2TuvObjects& insideList);
  // The matter split with patches[n - 1] the patch of the list's v-edge n.
  static bool GetLVEOppoMatter(KelM2TuvFace* face, const KelM2TuvObjects& list, KelM2TuvPatch* const* patches,
                               KelM2TuvObjects& same, KelM2TuvObjects& opposite);
  // False, with nothing written, when an end point is missing.
  static bool AreNVEOnSameBorder_GetExtMpt(const KelM2TuvObjects& list, KelMathPoint& first, KelMathPoint& last);
  static bool AreNVEOnSameBorder_IsToTrim(KelM2TuvVEdge* vedge, const KelM2TuvObjects& list, KelM2TuvVEdge*& longer);
  static void AreNVEOnSameBorderUpdateLinks(KelM2TuvFace* face, KelM2TuvPatch* patch, const KelM2TuvObjects& la,
                                            const KelM2TuvObjects& lb);
  static void GetVEPatchLink(KelM2TuvFace* face, KelM2TuvVEdge* inside, KelM2TuvVEdge* outside,
                             M2TuvVEPatchLink_t& link);
  static void GetVEPatchLinks(KelM2TuvFace* face, KelM2TuvPatch* patch, const KelM2TuvObjects& group,
                              M2TuvVEPatchLink_t& first, M2TuvVEPatchLink_t& last);
  static void SetVEPatchLinks(KelM2TuvFace* face, const M2TuvVEPatchLink_t& x, const M2TuvVEPatchLink_t& y);
  static void SetVEPatchLink(KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvVEdge* oldVEdge,
                             KelM2TuvVEdge* newVEdge);
  static void UpdateVEPatchLinks(KelM2TuvFace* face, const M2TuvVEPatchLink_t links[4]);

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override { return _currentLevel; }
  void Save() override;
  void DumpPCurves(const char* from);

 private:
  // Level 6 helpers (KelM2TuvFaceLevel6MakeLVE.cpp).
  bool IsMergeableLater() const;
  void ExcludeSeamVEdges(STLVED_t* table, const KelRawCollint& scanned);
  void TraceVEdgeLists(const STLVED_t* table) const;
  enum : unsigned char { FlagStillOK = 1, FlagMigrateDone = 2, FlagVFMigrated = 4, FlagExotic = 8 };

  void Migrate_Private(KelBody* targetBody);
  void L4MakeLoopsOnSpec(bool newer);
  void L4SplitClosedEdges(KelM2TuvLoop* loop, bool newer);
  // Step 4 of level 5: recognition, then conversion or the Exotic flag.
  void L5ManageExoticTopology();
  bool IsUGFaceLeftAlone();
  void MarkExoticAfterManagerFailure();
  int NonManifoldAnswer(int answer, const char* reason) const;
  // The loops leave the loop list (the positions stored in the later loops stay).
  void RemoveLoops(const KelM2TuvObjects& loops);
  // The face's level text, the method, the loop and the suffix: the title of a loop dump.
  KelUnicodeString LoopDumpTitle(const char* method, KelM2TuvLoop* loop, const char* suffix) const;
  void DumpLoop(const char* method, KelM2TuvLoop* loop, const char* suffix) const;
  // Every virtual face of the grid, rows first, while the visit answers true.
  void ForEachVFace(const std::function<bool(KelM2TuvVFace*)>& visit) const;
  // The level's step, in the face's guarded block.
  void RunLevel(int level, KelShell* targetShell, KelM2TuvShell* mShell, int nonManifold);
  void SwapLoopsOnRequest();
  void ForceFailureOnRequest();
  // A diagnosis body per loop with host p-curves, appended to bodies; answers the p-curves.
  int AppendLoopBodies(KelListPtrKelBody& bodies, const char* label);
  // The surface's two available host surfaces when there are two and both are cylinders.
  bool GetCylinderSupports(KelSurface*& first, KelSurface*& second);

  KelM2TuvSurface* _surface = nullptr;  // not owned
  KelM2TuvObjects* _loops;              // owned list; the loops are not
  int _nu = 0;
  int _nv = 0;
  KelM2TuvVFace*** _vFaces = nullptr;   // owned with its virtual faces
  KelShell* _targetShell = nullptr;     // not owned
  KelM2TuvShell* _fatherShell = nullptr;  // not owned
  KelM2TuvExoticManager* _exoticManager = nullptr;  // owned
  int _faceOri = 1;
  int _numShell = 0;
  int _currentLevel = -1;
  KelM2TuvMask _flags;
  bool _inputLostAfterGrid = false;
  KelUnicodeString _errorText;
  short _cylinderCache = -1;
  int _inhibitedStatus = 0;
  KelM2TuvObjects* _ownedLoops = nullptr;  // owned with its loops
  unsigned char _dupMEDStatus = 0;
  unsigned char _mLoopInverted = 0;
  int _thinStatus = -1;
  unsigned char _shellOrientationLocked = 0;
  unsigned char _hasNonManifoldEdge = 0;
  unsigned char _hasOnlyInternalLoops = 0;
};

// Debug dump of a loop before its closed edges are treated (mode 0 the closed ones, else all):
// the label, the loop with the suffix, its M edges and v-edges, and the object tree when the
// tree dumper is on; nothing when an argument is missing.
void DumpLoopForClosedEdgeTreatment(KelM2TuvFace* face, KelM2TuvLoop* loop, int mode, const char* suffix,
                                    const char* label);
