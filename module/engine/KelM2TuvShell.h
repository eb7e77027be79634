#pragma once
#include <cstdint>
#include <unordered_map>

#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"

class KelError;
class KelM2TuvObjectsIter;
class KelM2TuvShellServices;
class KelMMMShell;
class KelShell;

// The implementation object of an M shell: its M faces, each with its orientation in the
// shell, and the level loop that migrates them into one host shell.
//
// The level loop runs the levels outside and the faces inside, so that every face still in
// the shell has finished a level before any face starts the next one. A face whose level
// fails is taken out of the shell and reported with its error; the others go on. Between the
// faces the shell does its own work: p-curve links and the edge list after the patch level,
// the edges' geometry correction at the input check level, edge-curve rebuild and the
// matter-side correction after the edge-curve rebuild level.
//
// The connected-groups walk splits the faces into groups sharing edges, lists the M edges met
// on the way, tells whether every listed edge has two incident loops, and, when asked, turns
// faces over so that every pair of faces agrees on the matter side of their common edge. The
// first face of a group that the loop-orientation check did not turn is the group's
// reference; when the reference itself had to be turned, the whole group is turned back, so
// that the reference keeps the orientation it came in with.
//
// Placement (Migrate, PlaceMadeShell): a made shell of one group goes into the target body as
// it is; a made shell of several groups is replaced by one host shell per group; the
// surviving faces of a failed shell are saved into new shells and the failed one is removed.
// No face goes without trace: one that cannot be placed is reported as unsuccessful.
class KelM2TuvShell : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvShell)
 public:
  KelM2TuvShell(KelM2TuvEngine* engine, KelMMMShell* mshell, uint64_t key);
  ~KelM2TuvShell() override;

  // Object record (KelM2TuvShellRecord.cpp). A face read beyond the
  // orientations recorded is linked with orientation 0, that of a face not in the table.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  void ResetStreamBooleanFlag() override;
  // Replay checks: valid when it holds something to transfer and all of it is valid; its
  // geometry, made C2 on the way; its faces and edge uses added to the counters.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;
  void GetMObjectStatistics(int& faces, int& edges);

  // What the shell calls around it (not owned); null gives back the default.
  void SetServices(KelM2TuvShellServices* services);
  KelM2TuvShellServices& GetServices() const;

  // Appends the face (no test for a face already there) with its orientation in the shell.
  void AddFace(KelM2TuvMigrObject* face, int orientation);
  // The recorded orientation; 0 for a face that is not in the shell.
  int GetFaceOrientation(const KelM2TuvObject* face) const;
  // v becomes -v; a face not recorded, or recorded with 0, is left alone.
  void InvertFaceOrientation(const KelM2TuvObject* face);
  int GetNbFaces() const { return _faces ? _faces->Size() : 0; }
  KelM2TuvObjects* GetFaces() const { return _faces; }
  // Number of connected groups and closure, -1 until the patch level of Make.
  int GetNbShell() const { return _nbShell; }
  int IsClosedShell() const { return _closedShell; }
  void SetNbShell(int n) { _nbShell = n; }
  void SetClosedShell(int closed) { _closedShell = closed; }

  // The p-curves of every face linked to their surfaces; 0.
  int SetPCurveOnSurfaceLinksALL();
  // All levels for the faces into the target shell: 1 when the shell is made, 0 when a face
  // failed or a correction after the levels failed. An interruption leaves as a thrown error.
  int Make(KelShell* target);

  // The shell migrated on its own into the target body.
  void Migrate(KelBody* target) override;
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  // The placement of the one host shell of the list that Make filled with result ok. A failed
  // shell has its surviving faces saved into new shells of the target body at once; a made
  // shell of several groups is replaced in the list by one new shell per group. On return the
  // caller puts the list's shells into its bodies when ok is 1 and removes them from the
  // factory when ok is 0.
  void PlaceMadeShell(int ok, KelListPtrKelShell& shells);
  // The shells of the list after PlaceMadeShell: on success each goes into the target body
  // (when one is given) and the working body, loose; on failure each is removed from the
  // working body's factory.
  void AddPlacedShells(int ok, const KelListPtrKelShell& shells, KelBody* target);
  // The first face of the shell that made the host face.
  KelM2TuvMigrObject* GetFatherOf(KelFace* face) override;

  int CurrentLevel() const override;
  void TraceData(KelUnicodeString& text) const override;
  void Save() override;

  // Recomputes the incident loops of every edge of the faces from these faces alone and lists
  // each edge once, in order of first use; 0.
  static int MakeEdgeListFromFaceListTopDown(KelM2TuvShellServices& services, const KelM2TuvObjects& faces,
                                             KelM2TuvObjects& edges);
  // The connected-groups walk over the faces: the edges met, the number of groups and whether
  // every listed edge has two incident loops; with matterSide, the orientation correction. 0.
  static int MakeEdgeListFromFaceListByIncidentMFA(KelM2TuvShellServices& services, const KelM2TuvObjects& faces,
                                                   KelM2TuvObjects& edges, int& count, int& closed,
                                                   bool matterSide);

 private:
  struct KelM2TuvRefFace;
  struct WalkState;

  void RemoveFace(KelM2TuvObject* face);
  void UnlinkFace(KelM2TuvObject* face);
  // The level-loop steps of one face and one level; false when the face was skipped.
  bool RunFaceLevel(KelM2TuvObject* face, int level, int position, KelShell* target, bool& matterSide);
  // A failed face leaves the shell and is reported; an interruption goes up instead.
  void FailFace(KelM2TuvObject* face, KelError* error, KelM2TuvObjectsIter& iter);
  // The face leaves the shell failed: unlinked, its StillOK cleared, removed and reported with
  // the error (the caller's reference).
  void DropFailedFace(KelM2TuvObject* face, KelError* error);
  // Throws the error on when the interrupt register holds it, after registering the shell.
  void ThrowIfInterruption(KelError* error);
  // The geometry of every edge corrected; false when one failed (its face is removed).
  bool CorrectEdgesGeometry(const KelM2TuvObjects& edges);
  // After a stop, the faces that never finished their levels are reported with the error.
  void ReportUnfinishedFaces(KelError* error);
  int Make_Correction_After_All_Levels(KelShell* target);
  int Make_CEC_Complement();

  static void AddEdgeListFromIOFaceListByIncidentMFA(WalkState& walk, KelM2TuvObjects& wave, int group);
  // The matter-side test of face g against its neighbour h across their common edge e, both
  // faces of shell.
  static void MatterSidePairTest(WalkState& walk, KelM2TuvObject* g, KelM2TuvObject* h, KelM2TuvObject* e,
                                 KelM2TuvShell* shell);

  KelM2TuvObjects* _faces;                                  // owned list; the faces are not
  std::unordered_map<const KelM2TuvObject*, int> _faceOri;  // face -> orientation in the shell
  int _nbShell = -1;
  int _closedShell = -1;
  KelM2TuvShellServices* _services = nullptr;  // not owned; null: the default
};
