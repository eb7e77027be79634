#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvMask.h"
#include "KelM2TuvModeKeywords.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTransferContext.h"
#include "KelMMMType.h"
#include "KelTopOperator.h"

class KelGeoFactory;
class KelGeoFactoryProtected;
class KelGevHashTableWithAssoc;
class KelGevJournalList;
class KelM2TuvCellManager;
class KelM2TuvCellMerger;
class KelM2TuvMergerTrace;
class KelM2TuvHiddenSeamManager;
class KelM2TuvInputError;
class KelM2TuvInterruptManager;
class KelM2TuvLoop;
class KelM2TuvShell;
class KelM2TuvSurfUtility;
class KelM2TuvMigrObject;
class KelM2TuvMigrObjectHTab;
class KelM2TuvObjectAnalyserCollector;
class KelM2TuvObjectStreamCollector;
class KelMMMEngine;
class KelMMMObject;
class KelSoftwareConfiguration;

// The per-model hub of the module: every implementation object keeps a pointer to its engine,
// takes its id from it, reads its tolerances and switches through it and, when it carries a
// key, is stored in it. The engine is a host topological operator, so that a transfer can be
// run and recorded as one: its operator extension is the engine's replay operator, which holds
// the object to transfer and runs MakeTransfer.
//
// Ids are serial numbers per group of kinds, from four counters: the untyped one, the patch
// one, the manager one and the stream one. With "KelM2TuvEngineId" at its default 1 every kind
// uses the untyped counter, so that ids are unique across the kinds of one engine, except
// object streams (their own counter) and the hidden-seam manager (always 1); with 0, patches
// and patch services, and the managers, count apart too.
//
// A key given twice is tolerated, thrown as "MigrationKeyRedefinitionERR_421" or made a host
// check failure according to "KelM2TuvCHKKEY" (below 1, 1, above 1); the same object stored
// again is no redefinition.
//
// Failures and warnings are kept in one list of reports, in the order they came, each an
// object with the error that explains it (a failure may have none): the unsuccessful objects of
// every transfer of the engine, those of the current transfer among them, and the warnings. The
// engine holds one reference on each error, and a second on a failure's error while it belongs
// to the current transfer; what is still in the list when the engine goes is released then, so
// a reader takes reports out (TakeUnsuccessfullObjects, TakeWarnings). The lists the reading
// members answer are views of the one list, remade at each read and each change; a change made
// to them is not the engine's. Reading the warnings does not stop later warnings from being kept.
//
// Deleting the engine deletes the objects still stored, kind by kind, through their M objects,
// and detaches the engine from its M engine.
class KelM2TuvEngine : public KelTopOperator {
  KEL_DECLARE_CLASS(KelM2TuvEngine)
 public:
  // The engine owns the replay operator through its host base. Without factory the factory
  // tolerances are the resolution and the confusion.
  explicit KelM2TuvEngine(KelGeoFactory* factory = nullptr, double resolution = 0.0, double confusion = 0.0,
                          KelTopData* topData = nullptr, KelExtTopOperator* replayOperator = nullptr,
                          KelMMMEngine* mEngine = nullptr);
  ~KelM2TuvEngine() override;
  KelM2TuvEngine(const KelM2TuvEngine&) = delete;
  KelM2TuvEngine& operator=(const KelM2TuvEngine&) = delete;

  // Host operator: the run and the inputs are the replay operator's; the result, the output
  // check and SetResult are the host base's, which the replay operator answers too.
  int RunOperator() override;
  void RequireDefinitionOfInputAndOutputObjects() override;
  virtual void ProgressStatus() {}
  // The M object the next run of the operator transfers (KelM2TuvEngineReplay.cpp).
  void SetObjectT(KelMMMObject* object);

  // One transfer of the object; the body made, or null. An engine made without factory or
  // without top data answers with an internal error naming what is missing.
  KelBody* MakeTransfer(KelM2TuvMigrObject* object);

  // Levels of the face migration, declared with the services where the floors below read them.
  static int FirstLevel() { return KelM2TuvEngineServices::FirstLevel(); }
  static int MakeC2Level() { return KelM2TuvEngineServices::MakeC2Level(); }
  static int PatchLevel() { return KelM2TuvEngineServices::PatchLevel(); }
  static int GeometricInputCheckLevel() { return KelM2TuvEngineServices::GeometricInputCheckLevel(); }
  static int RebuildEdgeCurveLevel() { return KelM2TuvEngineServices::RebuildEdgeCurveLevel(); }
  static int LastLevel() { return KelM2TuvEngineServices::LastLevel(); }
  static int NbLevel() { return KelM2TuvEngineServices::NbLevel(); }

  // The tolerances and the factory handles of the engine's transfers, fixed at creation; every
  // object made by the engine reads them there.
  const KelM2TuvTransferContext& GetContext() const { return _context; }
  double GetTolPTIN() const { return _context.resolution; }
  double GetTolPTIN2() const { return _context.resolutionSquare; }
  double GetTolCVIN() const { return _context.confusion; }
  double GetTolPTTuv() const { return _context.pointResolutionTuv; }
  double GetTolCVTuv() const { return _context.curveResolutionTuv; }
  double GetMaxGapBearable() const { return _context.MaxGapBearable(); }

  // Settings, read by the objects when they need them.
  void SetDeformation(double deformation) { _deformation = deformation; }
  double GetDeformation() const { return _deformation; }
  void SetSegmentation(unsigned char segmentation) { _segmentation = segmentation; }
  unsigned char GetSegmentation() const { return _segmentation; }
  void SetExoticTopologyManagement(unsigned char management) { _exoticTopologyManagement = management; }
  unsigned char GetExoticTopologyManagement() const { return _exoticTopologyManagement; }
  void SetMaxGapRemoval(double maxGap) { _maxGapRemoval = maxGap; }
  double GetMaxGapRemoval() const { return _maxGapRemoval; }

  // Modes: each keyword sets its switches and is recorded once, in order of first use.
  void SetMode(const char* keyword);
  void GetModes(KelListValKelUnicodeString& modes) const;
  // Whether the modes hold "KelM2TuvModeImportPim": decided by the first engine that asks,
  // for the whole process.
  short IsPimImport() const;
  int IsParasolidMode() const { return _parasolidMode; }
  // The process-wide value the mode "KelM2TuvModeImportPim" sets, read at each use.
  static int GetPimImportValue();

  // Process-wide switches read once from the environment.
  static int IsExplicitCheckIntegrationActive();
  static int IsInternalModeActive();
  static int IsSpecificSelfIntersectionProcessInactiv();
  static int IsThinFaceActive();
  // Engines made in the process, capped at 10,000,000.
  static int GetCountNbEngine();

  KelGeoFactory* GetImplicitFactory() const { return _context.factory; }
  KelGeoFactoryProtected* GetImplicitFactoryProtected() const { return _context.factoryProtected; }
  KelBody* GetTargetBody() const { return _targetBody; }
  // The body a transfer builds into; one that is not the working body is marked inactive
  // for the host. Not held.
  void SetTargetBody(KelBody* body);
  // Holds one reference on the new working body and drops the one on the previous.
  void SetWorkingBody(KelBody* body);
  KelBody* GetWorkingBody() const { return _workingBody; }
  // The top data the engine was made with, as its operator holds it; null without one.
  KelTopData* GetTopData();
  KelSoftwareConfiguration* GetSoftwareConfigurationMMM();
  KelM2TuvInterruptManager* GetInterruptManager() const { return _interruptManager; }
  // The analysers that reported something; the engine owns them through the collector.
  KelM2TuvObjectAnalyserCollector* GetOrMakeAnalyserCollector();
  // Made with the engine, its tolerances the engine's point and curve tolerances; owned.
  KelM2TuvCellManager* GetCellManager() const { return _cellManager; }
  KelM2TuvCellManager* GetOrMakeCellManager();
  // Made on first use; owned.
  KelM2TuvCellMerger* GetCellMerger() const { return _cellMerger; }
  KelM2TuvCellMerger* GetOrMakeCellMerger();
  // The one trace of the v-edge mergers, made by the first call with its two integers and
  // answered unchanged afterwards; owned.
  KelM2TuvMergerTrace* GetOrMakeMergerTrace(int printAccessible, int printInaccessible);
  KelM2TuvMergerTrace* GetMergerTrace() const { return _mergerTrace; }
  // Made with the engine while "KelM2TuvHIDDENSEAM" is set, or on first use; owned.
  KelM2TuvHiddenSeamManager* GetHiddenSeamManager() const { return _hiddenSeamManager; }
  KelM2TuvHiddenSeamManager* GetOrMakeHiddenSeamManager();
  // The shell the engine makes for its own purposes (with no M shell and no key), whose
  // faces are not placed in the target body; true only for that shell while it exists.
  bool IsMShellForInternalPurpose(const KelM2TuvShell* shell) const;
  KelM2TuvObjectAnalyserCollector* GetAnalyserCollector() const { return _analyserCollector; }
  // This engine's surface utility; null when its construction stopped early or without factory.
  KelM2TuvSurfUtility* GetSurfUtility() const { return _surfUtility; }
  // The debug object streams: made when the engine is set up in the host's debug mode, none
  // otherwise; owned. MakeStreamCollector makes one when there is none.
  KelM2TuvObjectStreamCollector* GetStreamCollector() const { return _streamCollector; }
  KelM2TuvObjectStreamCollector* MakeStreamCollector();
  KelGevJournalList* GetHealingReport() const { return _healingReport; }

  // The result: healing under "KelM2TuvHeal" (the healed body becomes the target body; any
  // failure leaves the body given as it was), completion with the freeze that
  // "KelM2TuvFreezeBody" asks for, and the checks of results that serve debugging.
  KelBody* HealBody(KelBody*& ioBody);
  void F_CompleteBodyControlFreeze(KelM2TuvMigrObject* object, KelBody* body, KelTopData* topdata);
  static int CheckBodyCells(KelBody* body);
  // Under "KelM2TuvCheckGRC", a result cell of the object outside the engine's bodies goes to
  // the host's fatal routine.
  void CheckGRC(KelM2TuvMigrObject* object, KelListPtrKelCell& cells);
  // With traces, the edges of the body whose edge curves gather more leaf curves than the
  // faces they bound; answers their number.
  int DetectBodyFatGevCells(KelM2TuvMigrObject* object, KelBody* body);
  const KelM2TuvLoop* GetCurrentMLoop() const { return _currentMLoop; }
  void SetCurrentMLoop(const KelM2TuvLoop* loop) { _currentMLoop = loop; }
  void Get__current_MOB_MakeTansfer__nmaketransfer(KelM2TuvMigrObject*& object, int& count) const;
  // Null before the first transfer.
  const int* GetDegenStatusT(int& count) const;
  int Get_Transfo_CMCCIC_ENG() const { return _transfoCMCCIC; }
  // The cell manager follows the mode.
  void Set_Transfo_CMCCIC_ENG(int mode);
  int Is_Import_CEC_int() const { return _importEdgeCurves; }
  int Incr_nb_KelLPCMerger_Run();

  KelM2TuvMask GetEngineMask() const { return _mask; }
  bool IsOnSpecMPC() const;
  void SetOnSpecMPC(const unsigned char& value);

  // Shell checks asked for by bodies and volumes: a negative v reads, any other stores.
  int MustCheckShellOKClosureInVolume(int v);
  int MustCheckShellKODontShareFace(int v);
  void ResetMustCheck() { _checkShellClosure = _checkShellFaceSharing = 0; }

  // The report journal is never set: nothing is reported.
  void Report(int type, KelGeometry* geometry1, KelGeometry* geometry2, const char* info);
  KelGevJournalList* GetReport() const { return _reportJournal; }
  // The journal of the engine's own top data, made on first use; null without top data.
  KelGevJournalList* GetEngineJournal();
  void DumpJournal();

  // Unsuccessful objects. The caller hands its reference on the error (which may be null). An
  // object is reported once: a second error is flushed, the first staying the explanation, but
  // an object first reported without error moves to the end with the error that explains it.
  void AddUnsuccessfullObject(KelM2TuvMigrObject* object, KelError* error);
  // The unsuccessful objects of every transfer, or of the current one, with their errors, one
  // for one; both null before the first failure.
  KelM2TuvObjects* GetUnsuccessfullObjects(KelListPtrKelError*& errors);
  KelM2TuvObjects* GetUnsuccessfullObjectsLocal(KelListPtrKelError*& errors);
  int HasUnsuccessfullObjects() const;
  int HasUnsuccessfullObjectsLocal() const;
  // Every unsuccessful object goes to the lists given, with the engine's reference on its
  // error; the current transfer's second references are released. Answers how many went.
  int TakeUnsuccessfullObjects(KelM2TuvObjects& objects, KelListPtrKelError& errors);
  // The current transfer's account starts empty: its second references are released.
  void ReInitData();

  // Warnings. The engine keeps the caller's reference; a null warning is ignored.
  void AddWarning(KelM2TuvMigrObject* object, KelM2TuvInputError*& warning);
  // The warned objects with their warnings, one for one; both null before the first warning
  // and after RemoveWarnings.
  void GetWarnings(KelM2TuvObjects*& objects, KelListPtrKelError*& warnings);
  // Every warning goes to the lists given, with its reference; answers how many went.
  int TakeWarnings(KelM2TuvObjects& objects, KelListPtrKelError& warnings);
  void RemoveWarnings();

  // Objects whose problem is solved after the migration; the list holds no reference.
  void AddMObjectWithProblemToSolve(KelM2TuvMigrObject* object);
  void RemoveMObjectWithProblemToSolve(KelM2TuvMigrObject* object);
  void GetMObjectsWithProblemToSolve(KelM2TuvObjects*& objects) const { objects = _problemObjects; }
  void RemoveMObjectsWithProblemToSolve();

  // Progress: one step per face and level, out of 9 per face made.
  void UpdateProgressStatus();
  void GetProgressStatus(double& status) const;
  // Freezes (unless told not to) and lets go the transferred bodies.
  void LeastTransferDone(bool freeze = true);

  // Object store by key.
  void Store(KelM2TuvMigrObject* object);
  KelM2TuvMigrObject* Find(uint64_t key) const;
  void Remove(KelM2TuvMigrObject* object);
  // The stored objects whose M object is of the type (any M object for KelMMMUnknownType),
  // in table order.
  void CollectType(KelMMMType type, KelM2TuvObjects& list) const;
  // Every stored face that has its loops, with orientation 1, into a new internal M shell,
  // which migrates into the working body; then the mode "LMFMigrateDone", with or without
  // faces. The transfer of a face on its own goes this way.
  void LMFMigrateDone();
  // The store by id of rebuilt objects. An id already held keeps the object stored first:
  // the table never holds two objects under one id.
  void StoreMObject(KelM2TuvMigrObject* object);
  KelM2TuvMigrObject* FindMObjectByID(int id) const;

  // The links the caller makes between its objects, kept both ways, so that an object it
  // deletes can leave every object it was linked with.
  void RecordLink(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* held);
  // Whether linking a lump, volume or shell (held) to the body, lump or volume above it
  // (holder) would put one lump, volume or shell twice under one object: held already there,
  // or one of the objects below held already under holder or above it.
  bool WouldHoldTwice(const KelM2TuvMigrObject* holder, const KelM2TuvMigrObject* held) const;
  // Before the caller's deletion of the object: every object linked with it forgets it, and
  // it leaves the result lists (their errors released), the problem list and the current
  // object. Nothing is done while the engine deletes its own objects.
  void UnlinkDeleted(KelM2TuvMigrObject* object);
  // While the engine deletes its own objects, each once: no object deletes another then.
  bool IsDeletingObjects() const { return _deletingObjects; }

  // Throws when the object cannot be transferred: an object that goes only with its faces, a
  // body, lump or volume with nothing to transfer, a face without surface or loop (which is
  // reported unsuccessful with the error thrown).
  void CheckTransferable(KelM2TuvMigrObject* object);
  // An object handed to a transfer is not handed again: its first transfer changed what its
  // faces hold, and a second would not make the same body. The mark is taken back when the
  // selection kept the object out, and goes with the object when the caller deletes it.
  void MarkTransferred(const KelM2TuvMigrObject* object, bool transferred);
  // After a transfer of the object: every M face below it that is neither in the result nor
  // reported is reported, with "InvalidInputFaceERR_416".
  void ReportFacesNotAccountedFor(KelM2TuvMigrObject* object, KelBody* result);
  // The completion of the body of the object's transfer failed: which M faces had host faces in
  // it, and for each whose cells the body's check refuses, the check's texts, read while the
  // body is still there, for the account of the transfer if the body is then given up.
  void RecordCompletionRefusal(KelM2TuvMigrObject* object, KelBody* body);
  void SetBodyRefusedAtCompletion(bool refused) { _bodyRefusedAtCompletion = refused; }
  void ForgetCompletionRefusal();

  // Ids. The type code must lie in 1 to 32. A counter stays within 0 to MaxM2TuvObjectId: a
  // step that would take it out throws an internal error (the ids are used up) and leaves it
  // as it was.
  static constexpr int MaxM2TuvObjectId = KelM2TuvEngineServices::MaxObjectId;
  int IncrM2TuvObjectIdType(int type);
  int OperM2TuvObjectIdType(int type, int n);
  int IncrM2TuvObjectIdNoType() { return OperM2TuvObjectIdNoType(1); }
  int OperM2TuvObjectIdNoType(int n) { return Advance(_idNoType, n); }
  int LastM2TuvObjectIdNoType() const { return _idNoType; }
  long long GetM2TuvObjectIdSum() const {
    return static_cast<long long>(_idNoType) + _idPatch + _idManager + _idStream;
  }
  // Objects made of the type code; 0 outside 0 to 32.
  int GetNbM2TuvObjectCreatedByType(int type) const;

 private:
  // What the last completion refused (RecordCompletionRefusal).
  bool _bodyRefusedAtCompletion = false;
  std::unordered_set<const KelM2TuvObject*> _facesMadeBeforeRefusal;
  std::unordered_map<const KelM2TuvObject*, std::string> _refusalTexts;

  // The counter moved by n and its new value; throws when that would leave the range.
  static int Advance(int& counter, int n);
  KelM2TuvShell* AllocateMShellForInternalPurpose();
  void DesAllocateMShellForInternalPurpose();
  KelBody* HealBody1(KelBody*& ioBody);
  KelBody* HealBody2(KelBody*& ioBody);
  // The healed body in place of the body given, in the engine and in the factory.
  void TakeHealedBody(KelBody*& ioBody, KelBody* healed);
  void Init();
  void CommonToConstructorsAfterInit(KelGeoFactory* factory, double resolution, double confusion);
  // Has the host's debug facility mark the factory for C1 continuity, and traces its status.
  void ReportFactoryC1Continuity(KelGeoFactory* factory) const;
  void TraceTolerances() const;
  void TraceModeCIC(const char* head) const;
  // The first step of SetMode: the switches of the keyword.
  void ApplyModeKeyword(const char* keyword);
  void ApplyEdgeCurveMode(const char* keyword, int cecAtEntry);
  void ApplyIntersectionCurveMode(int cicAtEntry);
  // One report of the engine (see the class comment).
  struct ReportEntry {
    KelM2TuvMigrObject* object = nullptr;
    KelError* error = nullptr;
    bool warning = false;
    bool ofCurrentTransfer = false;  // a failure with the second reference
  };
  // A reading member's view of the reports: made when it is first asked for, remade at each
  // read and each change of the reports while it is made.
  struct ReportView {
    KelM2TuvObjects objects;
    KelListPtrKelError errors;
    bool made = false;
  };
  enum ReportViewKind { AllFailures, CurrentFailures, Warnings, NbReportViews };
  static bool IsInView(const ReportEntry& report, int kind);
  void RemakeView(int kind);
  // After any change of the reports.
  void RemakeViews();
  // The reports of the kind leave the list, their errors released unless they go to a reader.
  int TakeReports(int kind, KelM2TuvObjects* objects, KelListPtrKelError* errors);
  // Releases the engine's references on the report's error.
  static void ReleaseError(const ReportEntry& report);
  // Every failure leaves the list, its errors released.
  void ReleaseResultLists();
  // Every report of the object leaves the list, its errors released.
  void RemoveReportsOf(const KelM2TuvMigrObject* object);
  // The process-wide timing record of transfers goes with any engine, as the record of the
  // engine that made it last would otherwise outlive it.
  static void DeleteTransferTimer();
  void DeleteType(KelMMMType type);
  // The store's answer to a key that another object holds already; may throw.
  void CheckKeyRedefinition(const KelM2TuvMigrObject* stored, const KelM2TuvMigrObject* current) const;
  void TraceObjectCounts() const;
  void TraceProblemObject(const char* function, const KelM2TuvMigrObject* object, const char* what, int rank) const;

  std::vector<ReportEntry> _reports;
  // Whether the failures' and the warnings' views are answered (not null).
  bool _failuresKept = false;
  bool _warningsKept = false;
  ReportView _views[NbReportViews];
  KelBody* _targetBody = nullptr;              // not held
  KelBody* _workingBody = nullptr;             // one reference
  KelM2TuvTransferContext _context;
  KelM2TuvMigrObjectHTab* _objectTable = nullptr;             // owned
  KelGevHashTableWithAssoc* _store_MObject_Table = nullptr;  // owned; id -> object
  KelListPtrKelBody _transferedBodies;                        // one reference each
  int _progressSteps = 0;
  double _deformation = 0.0;
  unsigned char _segmentation = 0;
  double _maxGapRemoval = 0.0;
  KelGevJournalList* _reportJournal = nullptr;
  KelTopData* _ownTopData = nullptr;  // owned, with its journal
  bool _madeWithTopData = false;
  unsigned char _exoticTopologyManagement = 1;
  int _idNoType = 0;
  int _idPatch = 0;
  int _idManager = 0;
  int _idStream = 0;
  int* _nbCreatedByType = nullptr;  // owned, KelM2TuvTypeCount counters
  const KelM2TuvLoop* _currentMLoop = nullptr;
  KelGevJournalList* _healingReport = nullptr;
  int _nmaketransfer = 0;
  KelM2TuvMigrObject* _currentObject = nullptr;
  KelM2TuvObjects* _problemObjects = nullptr;  // not owned
  int _checkShellClosure = 0;
  int _checkShellFaceSharing = 0;
  KelM2TuvInterruptManager* _interruptManager = nullptr;  // owned
  KelM2TuvObjectAnalyserCollector* _analyserCollector = nullptr;  // owned
  KelM2TuvObjectStreamCollector* _streamCollector = nullptr;      // owned
  KelM2TuvHiddenSeamManager* _hiddenSeamManager = nullptr;        // owned
  KelM2TuvSurfUtility* _surfUtility = nullptr;                    // owned
  KelM2TuvCellManager* _cellManager = nullptr;                    // owned
  KelM2TuvCellMerger* _cellMerger = nullptr;                      // owned
  KelM2TuvMergerTrace* _mergerTrace = nullptr;                    // owned
  KelM2TuvShell* _internalMShell = nullptr;                       // owned
  KelM2TuvMask _mask;
  KelM2TuvModeKeywords _modes;
  int* _degenStatusT = nullptr;  // owned
  int _degenStatusCount = 0;
  int _parasolidMode = 0;
  int _importEdgeCurves = 0;
  int _transfoCMCCIC = 0;
  unsigned int _lpcMergerRuns = 0;
  KelMMMEngine* _mEngine = nullptr;
  // The caller's links, object -> every object linked with it (one entry per link).
  std::unordered_map<KelM2TuvMigrObject*, std::vector<KelM2TuvMigrObject*>> _links;
  std::unordered_set<const KelM2TuvMigrObject*> _transferred;
  bool _deletingObjects = false;
};

// The engine with its replay operator, or null when either cannot be made
// (KelM2TuvEngineReplay.cpp).
KelM2TuvEngine* KelM2TuvCreateEngine(KelGeoFactory* factory, double resolution, double confusion,
                                     KelMMMEngine* mEngine, KelTopData* topData);

// The module's process-wide software configuration, which nothing sets: null.
extern "C" KelSoftwareConfiguration* GetGlobalKelM2TuvSoftwareConfiguration();

// Three checks of the body in the trace, with their verdicts; the sum of their values. Only
// while tracing, with a body and an object.
int MultipleCheckBodyCells(KelBody* body, KelM2TuvMigrObject* object, const char* title);
