/*
 * Wraps KelM2TuvMergerNYI as a geometric operator for two p-curve lists. The caller gives the
 * lists through SetInputLPC and the settings through SetEngine or the separate setters, then runs
 * the operator. RunOperator checks the input again, empties the result lists, makes a cell manager
 * if none was given, and passes all settings to a merger that fills the results.
 */
#include "KelLPCMerger.h"

#include <memory>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvModule.h"
#include "KelNullTrap.h"
#include "KelTolerance.h"

KEL_IMPLEMENT_CLASS(KelLPCMerger, KelGeoOperator)

KelLPCMerger::KelLPCMerger(KelGeoFactory* factory, KelSoftwareConfiguration* softConf)
    : KelGeoOperator(factory, softConf) {
  // The trap comes first because the factory is read for its tolerance and resolution just below.
  KEL_NULLTRAP(factory);
  _factory = factory;
  _softConf = softConf;
  const KelTolerance& tolerance = factory->GetTolerance();
  if (tolerance.HasError()) KelToleranceError(tolerance);
  _tolPTIN = factory->GetResolution();
  // A resolution of 0.001 gives a curve tolerance of 0.01, until SetTolerances or SetEngine
  // replaces both.
  _tolCVIN = 10.0 * _tolPTIN;
}

KelLPCMerger::~KelLPCMerger() {
  _nLPC = 0;
  _TLPC = nullptr;
  _TOriLPC = nullptr;
  _outEdgeCurves = nullptr;
  _outOris = nullptr;
  // The input pointers may point into the replay inputs, so they are cleared before those are
  // freed.
  DeleteReplayInputs();
}

void KelLPCMerger::DeleteReplayInputs() { _replayInputs.reset(); }

const char* KelLPCMerger::GetOperatorId() const { return KelM2TuvModule::LPCMergerId.c_str(); }

KelGeoOpTimer* KelLPCMerger::GetTimer() const { return &KelM2TuvModule::LPCMergerTimer; }

int KelLPCMerger::SetInputLPC(int n, KelListPtrKelPCurve** lists, KelRawCollint* oris, KelListPtrKelEdgeCurve* out,
                              KelRawCollint* outOris) {
  // The old input is dropped before the checks, so a refused call cannot leave the operator
  // running on earlier lists.
  _nLPC = 0;
  _TLPC = nullptr;
  _TOriLPC = nullptr;
  _outEdgeCurves = nullptr;
  _outOris = nullptr;
  if (n != 2 || !lists || !oris || !out || !outOris) return 1;
  // The merger reads one orientation per p-curve: a shorter list (a malformed record) would
  // make it read past its end.
  for (int i = 0; i < 2; ++i)
    if (!lists[i] || oris[i].Size() < lists[i]->Size()) return 1;
  _TLPC = lists;
  _TOriLPC = oris;
  _outEdgeCurves = out;
  _outOris = outOris;
  _nLPC = 2;
  return 0;
}

// Overwrites the factory, tolerances, mode, configuration and cell manager set before it; a setter
// called afterwards wins. A null engine clears only the engine and leaves the other settings.
void KelLPCMerger::SetEngine(KelM2TuvEngine* engine) {
  _engine = engine;
  if (!engine) return;
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  const KelM2TuvTransferContext& context = services.GetContext(engine);
  _factory = context.factory;
  _tolPTIN = context.resolution;
  _tolCVIN = context.confusion;
  _modeCIC = services.Get_Transfo_CMCCIC_ENG(engine);
  _softConf = context.SoftwareConfiguration();
  _cellManager = services.GetOrMakeCellManager(engine);
}

int KelLPCMerger::RunOperator() {
  // The lists belong to the caller and may have changed since SetInputLPC, so they are checked
  // again. This happens before the result lists are emptied, which leaves them untouched on a
  // refusal.
  if (_nLPC != 2 || !_TLPC || !_TOriLPC || !_outEdgeCurves || !_outOris) return 1;
  for (int i = 0; i < 2; ++i)
    if (!_TLPC[i] || _TOriLPC[i].Size() < _TLPC[i]->Size()) return 1;
  _outEdgeCurves->RemoveAll();
  _outOris->RemoveAll();

  // Declared before the merger, which uses it, so that it is also destroyed after the merger if an
  // exception leaves this method early.
  std::unique_ptr<KelM2TuvCellManager> ownManager;
  KelM2TuvCellManager* manager = _cellManager;
  if (!manager) {
    ownManager = std::make_unique<KelM2TuvCellManager>(nullptr);
    manager = ownManager.get();
    KEL_NULLTRAP(manager);
    manager->SetModeCIC(_modeCIC);
    manager->SetTolerances(_tolPTIN, _tolCVIN);
    manager->SetCurrentMEdge(_med);
  }
  std::unique_ptr<KelM2TuvMergerNYI> merger;
  if (_engine)
    merger = std::make_unique<KelM2TuvMergerNYI>(_engine, 2, _TLPC, _TOriLPC, _outEdgeCurves, _outOris, _med,
                                                 _callerObject, nullptr);
  else
    merger = std::make_unique<KelM2TuvMergerNYI>(_factory, 2, _TLPC, _TOriLPC, _outEdgeCurves, _outOris, _med,
                                                 _callerObject, nullptr);
  merger->SetCellManager(manager);
  merger->SetSoftwareConfiguration(_softConf);
  merger->SetTolerances(_tolPTIN, _tolCVIN);
  merger->SetModeCIC(_modeCIC);
  merger->SetTraceFlags(_traceFlag, 1);
  if (_traceFlag) merger->Dump_T_pLPCV();
  // The merger and a manager of this run go in every case; an error of the run goes on.
  KelError* error = GevTkCompatCtx([&] { merger->RunPCM(); });
  merger.reset();
  ownManager.reset();
  if (error) throw error;
  return 0;
}
