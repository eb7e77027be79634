/*
 * Sets up, holds and tears down the state shared by one migration run: tolerances, target and
 * working bodies, object tables, helper managers and counters. The constructor resets the state in
 * Init, then builds the helpers in CommonToConstructorsAfterInit, where the tolerance context
 * comes first because later helpers read it. Further helpers are made on first request and kept
 * until the destructor, which deletes the migration objects before the managers and tables. The
 * switches in KelM2TuvVars, the installed surface utility and the engine count are shared by the
 * whole process, so engines affect one another through them.
 */
#include "KelM2TuvEngine.h"

#include <algorithm>
#include <new>

#include "KelBody.h"
#include "KelExtTopOperator.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelGevC1Debug.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelGevJournalList.h"
#include "KelGevOutput.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMergerTrace.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelMathDebug.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelM2Tuvzoper.h"
#include "KelMMMEngine.h"
#include "KelTopHiddenSeamCellQuery.h"

KEL_IMPLEMENT_CLASS(KelM2TuvEngine, KelTopOperator)

namespace {

constexpr int TableBuckets = 100;
constexpr int StoreTableSize = 7;
constexpr int EngineCountCap = 10000000;
constexpr unsigned int LPCMergerRunsRestart = 1000000000u;
constexpr unsigned char OnSpecMPCBit = 1;

// Counts engines made, not engines alive: it is not lowered on deletion, and it stops at the cap
// instead of overflowing.
int CountNbEngine = 0;

// Owners first, so that an object goes before the objects it refers to; whatever is left,
// last. Edge curves go between p-curves and surfaces, and only when they were imported.
constexpr KelMMMType DeletionOrderBeforeEdgeCurves[] = {KelMMMBodyType, KelMMMLumpType, KelMMMVolumeType,
                                                        KelMMMShellType, KelMMMFaceType, KelMMMLoopType,
                                                        KelMMMWireType, KelMMMEdgeType, KelMMMPCurveType};
constexpr KelMMMType DeletionOrderAfterEdgeCurves[] = {KelMMMSurfaceType, KelMMMUnknownType};

bool IsTraced() { return GetTraceLevel() != 0; }

}  // namespace

extern "C" KelSoftwareConfiguration* GetGlobalKelM2TuvSoftwareConfiguration() { return nullptr; }

KelM2TuvEngine::KelM2TuvEngine(KelGeoFactory* factory, double resolution, double confusion, KelTopData* topData,
                               KelExtTopOperator* replayOperator, KelMMMEngine* mEngine)
    : KelTopOperator(factory, topData, 0, replayOperator), _madeWithTopData(topData != nullptr) {
  _mask.Set(OnSpecMPCBit, 0);
  if (CountNbEngine < EngineCountCap) ++CountNbEngine;
  Init();
  CommonToConstructorsAfterInit(factory, resolution, confusion);
  // The larger of the two resolutions: 0.001 from the caller and 0.01 from the factory give 0.01.
  // Without a factory the caller's value stands, unless it is negative.
  _deformation = std::max(resolution, factory ? factory->GetResolution(0) : 0.0);
  _mEngine = mEngine;
}

void KelM2TuvEngine::Init() {
  _nmaketransfer = 0;
  _currentObject = nullptr;
  // The switches are set before the trace channels are made, because those are built from them.
  KelM2TuvVars::InitForEngine();
  // The channels are made once per process, from the switches in force then.
  static bool tracesMade = false;
  if (!tracesMade) {
    tracesMade = true;
    if (!KelM2TuvTraceChannels::GetTrace()) KelM2TuvTraceChannels::TracesInit();
  }
  _transfoCMCCIC = 0;
  KelM2Tuvzoper::ResetIdCounter();
  TraceModeCIC("KelM2TuvEngine::Init : _modeCIC_");
}

void KelM2TuvEngine::TraceModeCIC(const char* head) const {
  if (!IsErrTraceActive()) return;
  if (_cellManager)
    ErrPrintf("%s : KelM2TuvCMCCIC %d : Transfo_CMCCIC_ENG %d : Transfo_CMCCIC_CMG %d\n", head,
              KelM2TuvVars::KelM2TuvCMCCIC, _transfoCMCCIC, _cellManager->GetModeCIC());
  else
    ErrPrintf("%s : KelM2TuvCMCCIC %d : Transfo_CMCCIC_ENG %d\n", head, KelM2TuvVars::KelM2TuvCMCCIC, _transfoCMCCIC);
}

// A cell manager made later does not receive the mode from GetOrMakeCellManager, so the
// constructor makes the manager first and sets the mode after.
void KelM2TuvEngine::Set_Transfo_CMCCIC_ENG(int mode) {
  _transfoCMCCIC = mode;
  if (_cellManager) _cellManager->SetModeCIC(mode);
}

// Needs _context to be filled, since the new manager takes its tolerances from there.
KelM2TuvCellManager* KelM2TuvEngine::GetOrMakeCellManager() {
  if (!_cellManager) {
    _cellManager = new KelM2TuvCellManager(this);
    _cellManager->SetTolerances(_context.resolution, _context.confusion);
  }
  return _cellManager;
}

KelM2TuvCellMerger* KelM2TuvEngine::GetOrMakeCellMerger() {
  if (!_cellMerger) _cellMerger = new KelM2TuvCellMerger(this);
  return _cellMerger;
}

// The two print flags count on the first call alone; later calls return the existing trace
// unchanged.
KelM2TuvMergerTrace* KelM2TuvEngine::GetOrMakeMergerTrace(int printAccessible, int printInaccessible) {
  if (!_mergerTrace) _mergerTrace = new KelM2TuvMergerTrace(printAccessible, printInaccessible);
  return _mergerTrace;
}

void KelM2TuvEngine::CommonToConstructorsAfterInit(KelGeoFactory* factory, double resolution, double confusion) {
  ErrPrintf("____KelM2TuvEngine_Create : CountNbEngine %d\n", CountNbEngine);
  // The trailing parentheses set every count to zero. The array is indexed by type code.
  _nbCreatedByType = new int[KelM2TuvTypeCount]();
  _context = KelM2TuvTransferContext::Make(factory, GetTopData(), resolution, confusion);
  TraceTolerances();
  if (KelM2TuvVars::KelImportContinuityMode == 1 || KelM2TuvVars::KelGevC1Modeler == 1 ||
      KelM2TuvVars::KelDXCnCutter == 1)
    ReportFactoryC1Continuity(factory);

  delete _cellManager;
  _cellManager = nullptr;
  GetOrMakeCellManager();
  if (KelM2TuvVars::KelM2TuvCMCCIC >= 1) Set_Transfo_CMCCIC_ENG(KelM2TuvVars::KelM2TuvCMCCIC);
  TraceModeCIC("KelM2TuvEngine::CommonToConstructorsAfterInit : _modeCIC_");

  _objectTable = new KelM2TuvMigrObjectHTab(KelM2TuvMigrObjectKey, KelM2TuvMigrObjectCompare, TableBuckets);
  // Allocation failure gives null here instead of an exception. It is reported and the set-up
  // below is left undone.
  _store_MObject_Table = new (std::nothrow) KelGevHashTableWithAssoc(StoreTableSize);
  if (!_store_MObject_Table) {
    OutPrintCStr("KelM2TuvEngine::CommonToConstructorsAfterInit :Error during creation : _store_MObject_Table\n");
    return;
  }
  // The engine's own top data shares the caller's configuration but starts without a journal;
  // GetEngineJournal makes one on first request. An engine made without top data has neither.
  if (_madeWithTopData && !_ownTopData)
    _ownTopData = new KelTopData(KelTopOperator::GetTopData()->GetSoftwareConfiguration(), nullptr);

  // Each engine owns its utility; the process-wide pointer follows the newest living engine.
  UninstallKelM2TuvSurfaceUtility(_surfUtility);
  delete _surfUtility;
  _surfUtility = KelCreateKelM2TuvSurfaceUtility(_context);
  InstallKelM2TuvSurfaceUtility(_surfUtility);

  delete _analyserCollector;
  _analyserCollector = new KelM2TuvObjectAnalyserCollector();
  delete _streamCollector;
  _streamCollector = nullptr;
  // Evaluated for the first engine of the process and kept for those that follow.
  static const bool debugMode = KelMathDebug::IsActive();
  if (debugMode) MakeStreamCollector();

  const bool hiddenSeams = factory && KelTopHiddenSeamCellQuery::IsActive(factory);
  // The factory can turn the switch on but not off, so the manager below is also made when the
  // switch was already set and the factory reports no hidden seams.
  if (hiddenSeams) KelM2TuvVars::KelM2TuvHIDDENSEAM = 1;
  OutPrintf("KelM2TuvEngine : KelTopHiddenSeamCellQuery::IsActive(_factory) : %s\n", hiddenSeams ? "TRUE" : "FALSE");
  OutPrintf("KelM2TuvEngine : M2TuvMODE(KelM2TuvHIDDENSEAM) : %d\n", KelM2TuvVars::KelM2TuvHIDDENSEAM);
  OutPrintf("KelM2TuvEngine : M2TuvMODE(KelTopHiddenSeamCell) : %d\n", KelM2TuvVars::KelTopHiddenSeamCell);
  if (KelM2TuvVars::KelM2TuvHIDDENSEAM) GetOrMakeHiddenSeamManager();
  ResetSaveCollector();
}

void KelM2TuvEngine::ReportFactoryC1Continuity(KelGeoFactory* factory) const {
  // The status only informs: no geometry is changed for it.
  KelGevC1Debug::Init();
  // The factory is marked first, and the status is then read from it.
  KelGevC1Debug::MarkFactoryC1(factory);
  const KelGevC1Debug::Status status = KelGevC1Debug::GetFactoryC1Status(factory);
  if (!IsErrTraceActive()) return;
  ErrPrintf("KelM2TuvEngine : factory continuity : %s\n",
            status == KelGevC1Debug::C1 ? "C1 : OK" : "KO_C1 : error");
}

void KelM2TuvEngine::TraceTolerances() const {
  if (IsTraced()) {
    OutPrintf("KelM2TuvEngine : _tolptin = %f\n", _context.resolution);
    OutPrintf("KelM2TuvEngine : _tolptin2 = %f\n", _context.resolutionSquare);
    OutPrintf("KelM2TuvEngine : _tolcvin = %f\n", _context.confusion);
    OutPrintf("KelM2TuvEngine : _tolpttuv = %f\n", _context.pointResolutionTuv);
    OutPrintf("KelM2TuvEngine : _tolcvtuv = %f\n", _context.curveResolutionTuv);
  }
  OutPrintCStr("KelM2TuvEngine : error_production_mode : KelM2TuvThrowError\n");
}

// The order matters: migration objects are deleted while the bodies, managers and tables still
// exist, then the bodies are let go, then the helpers. Pointers are cleared after deletion, so
// code called later in the teardown finds null and not a dead object.
KelM2TuvEngine::~KelM2TuvEngine() {
  DeleteTransferTimer();
  // Every object goes: none needs to forget another.
  _deletingObjects = true;
  _links.clear();
  for (KelMMMType type : DeletionOrderBeforeEdgeCurves) DeleteType(type);
  // When edge curves were not imported they get no pass of their own here.
  if (_importEdgeCurves) DeleteType(KelMMMEdgeCurveType);
  for (KelMMMType type : DeletionOrderAfterEdgeCurves) DeleteType(type);

  if (_workingBody) {
    // Removal from the factory and release of the reference are separate steps: the reference
    // taken in SetWorkingBody has to be given back even when there is no factory.
    if (GetFactory()) GetFactory()->Remove(_workingBody, 1);
    _workingBody->Release();
    _workingBody = nullptr;
  }
  // With "KelM2TuvFreezeEnd" the bodies are not frozen again, but the engine's references
  // still go.
  LeastTransferDone(!KelM2TuvModule::FreezeEnd);
  ReleaseResultLists();

  delete _cellManager;
  _cellManager = nullptr;
  // Just forgotten, not released: SetTargetBody takes no reference.
  _targetBody = nullptr;
  _currentMLoop = nullptr;
  // The journal of the caller's top data is the caller's; the own top data's is ours.
  if (_ownTopData) {
    if (IsTraced()) DumpJournal();
    delete _ownTopData->GetJournal();
    delete _ownTopData;
    _ownTopData = nullptr;
  }
  delete _cellMerger;
  _cellMerger = nullptr;
  delete _analyserCollector;
  _analyserCollector = nullptr;
  // Withdrawn before it is deleted, so that the process-wide pointer is not left on freed memory.
  UninstallKelM2TuvSurfaceUtility(_surfUtility);
  delete _surfUtility;
  _surfUtility = nullptr;
  delete _streamCollector;
  _streamCollector = nullptr;
  delete _hiddenSeamManager;
  _hiddenSeamManager = nullptr;
  delete _healingReport;
  _healingReport = nullptr;
  KelM2TuvVars::DeleteVars();
  _nmaketransfer = 0;
  _currentObject = nullptr;
  RemoveWarnings();
  delete _problemObjects;
  _problemObjects = nullptr;
  DesAllocateMShellForInternalPurpose();

  delete _objectTable;
  _objectTable = nullptr;
  delete _store_MObject_Table;
  _store_MObject_Table = nullptr;
  delete _interruptManager;
  _interruptManager = nullptr;
  // Has to run before the count array is freed on the next line.
  TraceObjectCounts();
  delete[] _nbCreatedByType;
  _nbCreatedByType = nullptr;
  ErrPrintf("____KelM2TuvEngine_Delete : CountNbEngine %d\n", CountNbEngine);
  delete[] _degenStatusT;
  _degenStatusT = nullptr;
  _degenStatusCount = 0;
  delete _mergerTrace;
  _mergerTrace = nullptr;
  // The outer engine was passed in by the creator, so it is told about the end of this one but not
  // deleted.
  if (_mEngine) _mEngine->SetImplEngineNull();
}

void KelM2TuvEngine::TraceObjectCounts() const {
  if (!IsTraced()) return;
  OutPrintf("KelM2TuvEngine::~KelM2TuvEngine : nobj M2Tuv : %lld\n", GetM2TuvObjectIdSum());
  // Starts at 1, so type code 0 is not listed, and types without objects are left out.
  for (int type = 1; type < KelM2TuvTypeCount; ++type)
    if (_nbCreatedByType[type] > 0)
      OutPrintf("KelM2TuvEngine::~KelM2TuvEngine : nobjcretyp [%s] : %d\n", KelM2TuvObject::TraceNameChar(type),
                _nbCreatedByType[type]);
}

// The engine does no work of its own here: it runs the operator that RequireExtensible returns and
// passes its result on.
int KelM2TuvEngine::RunOperator() {
  KelExtTopOperator* replayOperator = RequireExtensible();
  return replayOperator->RunOperator();
}

void KelM2TuvEngine::RequireDefinitionOfInputAndOutputObjects() {
  RequireExtensible()->RequireDefinitionOfInputAndOutputObjects();
}

KelM2TuvObjectStreamCollector* KelM2TuvEngine::MakeStreamCollector() {
  if (!_streamCollector) _streamCollector = new KelM2TuvObjectStreamCollector();
  return _streamCollector;
}

KelM2TuvObjectAnalyserCollector* KelM2TuvEngine::GetOrMakeAnalyserCollector() {
  if (!_analyserCollector) _analyserCollector = new KelM2TuvObjectAnalyserCollector();
  return _analyserCollector;
}

// There is at most one such shell at a time. A second call deletes the first, so a pointer from an
// earlier call must not be used after it. The engine keeps ownership.
KelM2TuvShell* KelM2TuvEngine::AllocateMShellForInternalPurpose() {
  DesAllocateMShellForInternalPurpose();
  _internalMShell = new KelM2TuvShell(this, nullptr, 0);
  return _internalMShell;
}

void KelM2TuvEngine::DesAllocateMShellForInternalPurpose() {
  delete _internalMShell;
  _internalMShell = nullptr;
}

// The first test keeps a null argument from matching when no internal shell exists.
bool KelM2TuvEngine::IsMShellForInternalPurpose(const KelM2TuvShell* shell) const {
  return _internalMShell && _internalMShell == shell;
}

void KelM2TuvEngine::SetTargetBody(KelBody* body) {
  // The working body is exempt and keeps its state when it also serves as the target.
  if (body && body != _workingBody) KelCXForceInactive(body);
  _targetBody = body;
}

void KelM2TuvEngine::SetWorkingBody(KelBody* body) {
  // The new reference is taken before the old one is released. Setting the same body again, with a
  // count of 1, goes 1, 2, 1; the other order would drop it to 0 first.
  if (body) body->AddRef();
  if (_workingBody) _workingBody->Release();
  _workingBody = body;
}

KelM2TuvHiddenSeamManager* KelM2TuvEngine::GetOrMakeHiddenSeamManager() {
  if (!_hiddenSeamManager) _hiddenSeamManager = new KelM2TuvHiddenSeamManager(this);
  return _hiddenSeamManager;
}

int KelM2TuvEngine::GetCountNbEngine() { return CountNbEngine; }

// Hides the base class's top data from callers when none was given at construction, so they must
// expect null.
KelTopData* KelM2TuvEngine::GetTopData() { return _madeWithTopData ? KelTopOperator::GetTopData() : nullptr; }

KelSoftwareConfiguration* KelM2TuvEngine::GetSoftwareConfigurationMMM() {
  KelTopData* topData = GetTopData();
  return topData ? topData->GetSoftwareConfiguration() : nullptr;
}

void KelM2TuvEngine::Get__current_MOB_MakeTansfer__nmaketransfer(KelM2TuvMigrObject*& object, int& count) const {
  object = _currentObject;
  count = _nmaketransfer;
}

// The array remains the engine's and is freed in its destructor; callers only read it, up to count
// entries.
const int* KelM2TuvEngine::GetDegenStatusT(int& count) const {
  count = _degenStatusCount;
  return _degenStatusT;
}

int KelM2TuvEngine::Incr_nb_KelLPCMerger_Run() {
  // Keeps the number within the range of int. A counter at 1000000000 still moves on to
  // 1000000001; the next call finds it above the limit, restarts and returns 1.
  if (_lpcMergerRuns > LPCMergerRunsRestart) _lpcMergerRuns = 0;
  return static_cast<int>(++_lpcMergerRuns);
}

bool KelM2TuvEngine::IsOnSpecMPC() const { return _mask.Get(OnSpecMPCBit) == 1; }

void KelM2TuvEngine::SetOnSpecMPC(const unsigned char& value) { _mask.Set(OnSpecMPCBit, value); }

// Setter and getter in one: a negative v, such as -1, changes nothing and reads the setting, while
// 0 or more stores v and returns it.
int KelM2TuvEngine::MustCheckShellOKClosureInVolume(int v) {
  if (v >= 0) _checkShellClosure = v;
  return _checkShellClosure;
}

// Same convention as above: pass a negative value to read the setting without changing it.
int KelM2TuvEngine::MustCheckShellKODontShareFace(int v) {
  if (v >= 0) _checkShellFaceSharing = v;
  return _checkShellFaceSharing;
}

void KelM2TuvEngine::Report(int, KelGeometry*, KelGeometry*, const char*) {}

// This journal is separate from the one in the caller's top data. It belongs to the engine, which
// deletes it in its destructor, so callers must not keep the pointer longer.
KelGevJournalList* KelM2TuvEngine::GetEngineJournal() {
  if (!_ownTopData) return nullptr;
  if (!_ownTopData->GetJournal())
    _ownTopData->SetJournal(new KelGevJournalList(_ownTopData->GetSoftwareConfiguration()));
  return _ownTopData->GetJournal();
}

void KelM2TuvEngine::DumpJournal() {
  KelTopData* topData = GetTopData();
  KelGevJournalList* journal = topData ? topData->GetJournal() : nullptr;
  // Without top data from the caller, or without a journal in it, nothing is printed.
  if (!journal) return;
  KelGevOutput output;
  journal->Dump(output);
  OutPrintCStr(output.GetText().c_str());
}
