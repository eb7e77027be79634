#pragma once
#include <limits>
#include <string>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvSeam.h"
#include "KelRawCollVal.h"

class KelBody;
class KelEdge;
class KelError;
class KelFace;
class KelGeometry;
class KelGevJournalList;
class KelM2TuvHiddenSeamManager;
class KelM2TuvInputError;
class KelM2TuvInterruptManager;
class KelM2TuvInvertedFaces;
class KelM2TuvLoop;
class KelM2TuvMergerTrace;
class KelM2TuvMigrObject;
class KelM2TuvObjectAnalyserCollector;
class KelM2TuvObjectStream;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelVertex;

// What the objects of every floor ask of the engine that made them: their ids, the transfer's
// context (tolerances, factories, top data), the cell manager and merger, the engine's
// settings and process-wide switches, the key table, the bodies, accounts and records the
// transfer fills (failures, warnings, links, hidden seams), the collectors of the analysers
// and of the debug streams, the interrupts, and what only the engine's floor knows, since it
// knows every type (the dump of a tree, the streams that follow an object, the second chance
// of the inverted faces). Tolerances, factories, the top data and its configuration are read
// from the context: an object's own (KelM2TuvObject::GetContext), or GetContext below for code
// handed only the engine. The engine stands on the top floor, above the subsystems whose
// objects call it: this is the seam where they call upwards. The engine's floor implements it
// and installs its implementation when the module is loaded.
//
// The engine is passed as the object knows it; each member is called with a non-null engine
// unless it says otherwise.
class KelM2TuvEngineServices : public KelM2TuvSeam<KelM2TuvEngineServices> {
 public:
  // An id counter never goes past it.
  static constexpr int MaxObjectId = std::numeric_limits<int>::max();
  // The levels of the face migration, as the engine runs them (KelM2TuvEngine's own).
  static constexpr int FirstLevel() { return 0; }
  static constexpr int MakeC2Level() { return 0; }
  static constexpr int PatchLevel() { return 1; }
  static constexpr int GeometricInputCheckLevel() { return 2; }
  static constexpr int RebuildEdgeCurveLevel() { return 6; }
  static constexpr int LastLevel() { return 8; }
  static constexpr int NbLevel() { return 9; }

  virtual ~KelM2TuvEngineServices() = default;

  // Ids.
  virtual int IncrM2TuvObjectIdType(KelM2TuvEngine* engine, int type) = 0;
  virtual int LastM2TuvObjectIdNoType(KelM2TuvEngine* engine) = 0;
  virtual int OperM2TuvObjectIdNoType(KelM2TuvEngine* engine, int n) = 0;
  // Engines made in the process; no engine is passed.
  virtual int GetCountNbEngine() = 0;

  // What the transfer runs with: the context every object reads through its base.
  virtual const KelM2TuvTransferContext& GetContext(KelM2TuvEngine* engine) = 0;
  virtual int Get_Transfo_CMCCIC_ENG(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvCellMerger* GetCellMerger(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvCellMerger* GetOrMakeCellMerger(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvCellManager* GetCellManager(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvCellManager* GetOrMakeCellManager(KelM2TuvEngine* engine) = 0;
  // The p-curve-list merger counts its runs in the engine.
  virtual int Incr_nb_KelLPCMerger_Run(KelM2TuvEngine* engine) = 0;
  // The one trace of the v-edge mergers, made by the first call with its two integers.
  virtual KelM2TuvMergerTrace* GetOrMakeMergerTrace(KelM2TuvEngine* engine, int printAccessible,
                                                    int printInaccessible) = 0;
  // The engine works on the M p-curves as they are given (its mask's bit).
  virtual bool IsOnSpecMPC(KelM2TuvEngine* engine) = 0;
  // The engine's setting of the exotic topologies' management.
  virtual unsigned char GetExoticTopologyManagement(KelM2TuvEngine* engine) = 0;
  // The degeneracy statuses a contour is tried for, in order; null before the first transfer.
  virtual const int* GetDegenStatusT(KelM2TuvEngine* engine, int& count) = 0;
  virtual KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine* engine) = 0;
  // The engine's own factory and its top data's software configuration (read at each call), as
  // the geometric checks read them.
  virtual KelGeoFactory* GetFactory(KelM2TuvEngine* engine) = 0;
  virtual KelSoftwareConfiguration* GetSoftwareConfigurationMMM(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvObjectAnalyserCollector* GetAnalyserCollector(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvObjectAnalyserCollector* GetOrMakeAnalyserCollector(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvObjectStreamCollector* GetStreamCollector(KelM2TuvEngine* engine) = 0;
  virtual void Report(KelM2TuvEngine* engine, int type, KelGeometry* geometry1, KelGeometry* geometry2,
                      const char* info) = 0;
  // Takes over the caller's reference on the error (which may be null).
  virtual void AddUnsuccessfullObject(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelError* error) = 0;
  virtual int HasUnsuccessfullObjects(KelM2TuvEngine* engine) = 0;
  // An object whose problem is solved after the migration; the engine holds no reference.
  virtual void AddMObjectWithProblemToSolve(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  // Takes over the caller's reference on the warning; a null warning is ignored.
  virtual void AddWarning(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelM2TuvInputError*& warning) = 0;
  // The loop whose p-curves are being gathered or made; null for none.
  virtual void SetCurrentMLoop(KelM2TuvEngine* engine, const KelM2TuvLoop* loop) = 0;
  // The modes hold "KelM2TuvModeImportPim" (decided once for the process).
  virtual short IsPimImport(KelM2TuvEngine* engine) = 0;
  // Objects made of the type code; 0 outside 0 to 32.
  virtual int GetNbM2TuvObjectCreatedByType(KelM2TuvEngine* engine, int type) = 0;
  // The engine's own journal (made on first use; null without top data), and the dump of its
  // top data's journal into the trace.
  virtual KelGevJournalList* GetEngineJournal(KelM2TuvEngine* engine) = 0;
  virtual void DumpJournal(KelM2TuvEngine* engine) = 0;
  // Every stored face into an internal shell, as a face transferred on its own migrates.
  virtual void LMFMigrateDone(KelM2TuvEngine* engine) = 0;

  // The key table and the body the transfer fills.
  virtual void Store(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  virtual void Remove(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  virtual KelM2TuvMigrObject* FindMObjectByID(KelM2TuvEngine* engine, int id) = 0;
  virtual void SetTargetBody(KelM2TuvEngine* engine, KelBody* body) = 0;
  virtual KelBody* GetTargetBody(KelM2TuvEngine* engine) = 0;
  // The body the transfer makes its host cells in; null before a transfer set it.
  virtual KelBody* GetWorkingBody(KelM2TuvEngine* engine) = 0;
  // The healing's report, through which a result cell stands for its last images; null
  // without healing.
  virtual KelGevJournalList* GetHealingReport(KelM2TuvEngine* engine) = 0;
  // The object's result cells, checked against the engine's bodies ("KelM2TuvCheckGRC").
  virtual void CheckGRC(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelListPtrKelCell& cells) = 0;
  // The object and its current transfer's number, as the engine's transfer holds them.
  virtual void Get__current_MOB_MakeTansfer__nmaketransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject*& object,
                                                           int& count) = 0;
  // A record read a child that its holder holds.
  virtual void RecordLink(KelM2TuvEngine* engine, KelM2TuvMigrObject* holder, KelM2TuvMigrObject* child) = 0;
  // Before the deletion of an object the caller linked: its links and the engine's lists forget it.
  virtual void UnlinkDeleted(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;

  // The hidden seams the engine records, as KelM2TuvHiddenSeamManager answers: the manager
  // (null while there is none, or made on first use), then its members, called with the
  // manager the engine answered.
  virtual KelM2TuvHiddenSeamManager* GetHiddenSeamManager(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvHiddenSeamManager* GetOrMakeHiddenSeamManager(KelM2TuvEngine* engine) = 0;
  virtual int AddVEdgeInfo(KelM2TuvHiddenSeamManager* seams, KelM2TuvVEdge* vedge, KelM2TuvVContour* contour,
                           KelFace* face, KelEdge* edge, int status) = 0;
  virtual int AddVertexInfo(KelM2TuvHiddenSeamManager* seams, KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2,
                            KelVertex* vertex) = 0;
  // A merge killed dead and kept survivor: the seams recorded on dead go on along survivor.
  virtual void ReplaceMergedEdge(KelM2TuvHiddenSeamManager* seams, const KelEdge* dead, KelEdge* survivor) = 0;

  // The engine's process-wide switches, read once from the environment. No engine is passed.
  virtual int IsExplicitCheckIntegrationActive() = 0;
  virtual int IsInternalModeActive() = 0;
  virtual int IsSpecificSelfIntersectionProcessInactiv() = 0;

  // What knows every type. No engine is passed.
  // The tree below root, down to limit, into the main trace channel.
  virtual void DumpTree(KelM2TuvObject* root, int limit) = 0;
  virtual void DumpTree(KelGeometry* root, int limit) = 0;
  // A stream of the kind for the object (not null), as MakeObjectStreamOfType describes it.
  virtual KelM2TuvObjectStream* MakeObjectStream(KelM2TuvStream_t kind, KelM2TuvObject* object,
                                                 const std::vector<std::string>& names,
                                                 const std::vector<std::string>& destinations) = 0;
  // Appends to a stream's base name what tells the followed object from its kin: a virtual
  // face's place in the grid.
  virtual void AppendStreamPlace(const KelM2TuvObject* followed, KelUnicodeString& text) = 0;
  // A shell's number of faces; 0 for any other object.
  virtual int GetNbFacesOfShell(const KelM2TuvObject* object) = 0;
  // The inverted faces of a migration object (KelM2TuvInvertedFaces).
  virtual KelM2TuvInvertedFaces* MakeInvertedFaces(KelM2TuvMigrObject* owner) = 0;
  virtual void DeleteInvertedFaces(KelM2TuvInvertedFaces* faces) = 0;
  virtual void AddInvertedFace(KelM2TuvInvertedFaces* faces, KelFace* face, int orientation) = 0;
  virtual int GetInvertedFaces(const KelM2TuvInvertedFaces* faces, KelListPtrKelFace& list,
                               KelRawCollint& orientations) = 0;
  virtual bool CorrectInvertedFaces(KelM2TuvInvertedFaces* faces, KelBody* body, bool& reported) = 0;
};
