/*
 * Runs one transfer as a host operator and serves the host when it records, checks or replays it.
 * SetObjectT gives the object; until then running does nothing. The other steps go from that
 * object to its M2Tuv implementation, and find the engine again at each call as the top operator
 * rather than storing it. The reference of a replay is kept apart in its own members, which
 * ClearReference empties together.
 */
#include "KelExtTopMEngineOperator.h"

#include <cstdint>
#include <string>

#include "KelCX_CHECKUP.h"
#include "KelGMErrorInfo.h"
#include "KelGeoFactory.h"
#include "KelGevCheckBehavior.h"
#include "KelGevContainer.h"
#include "KelGevOutput.h"
#include "KelGevReplayRecord.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvReplayTrace.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvStreamFactory.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelExtTopMEngineOperator, KelExtTopOperator)

KelExtTopMEngineOperator::KelExtTopMEngineOperator()
    : _referenceObjects(new KelM2TuvObjects), _referenceErrors(new KelListPtrKelGMErrorInfo) {}

// ClearReference works on both lists, so it must run before they are deleted.
KelExtTopMEngineOperator::~KelExtTopMEngineOperator() {
  KelM2TuvReplayTrace trace("~KelExtTopMEngineOperator");
  KelM2TuvReplayTrace::Text("DESTRUCTOR : TopMEngine Operator deleted\n");
  _objectT = nullptr;
  ClearReference();
  delete _referenceObjects;
  delete _referenceErrors;
}

void KelExtTopMEngineOperator::ClearReference() {
  // The reference objects live in the reference engine: the list goes before it.
  _referenceObjects->RemoveAll();
  // The lists count from 1. The errors belong to this operator, so they are deleted here before
  // the list drops its pointers.
  for (int i = 1; i <= _referenceErrors->Size(); ++i) delete (*_referenceErrors)[i];
  _referenceErrors->RemoveAll();
  delete _referenceMEngine;
  // Set to null so that a second call, from a new read or the destructor, deletes nothing twice.
  _referenceMEngine = nullptr;
}

const char* KelExtTopMEngineOperator::GetOperatorId() const { return KelM2TuvModule::EngineOperatorId.c_str(); }

void KelExtTopMEngineOperator::SetObjectT(KelMMMObject* object) {
  OutReplayUS(KelUnicodeString("M2Tuv_GevReplay::SetObjectT BEGIN {\n"));
  _objectT = object;
  SetFullyDefinedForInputAndOutputObjects(false);
}

KelM2TuvEngine* KelExtTopMEngineOperator::GetEngine() const {
  // Null when there is no top operator or when it is not an engine; callers test for it.
  return dynamic_cast<KelM2TuvEngine*>(GetTopOperator());
}

int KelExtTopMEngineOperator::RunOperator() {
  KelM2TuvReplayTrace trace("RunOperator");
  if (!_objectT) {
    OutPrintCStr("No KelM2TuvEngine::MakeTransfer \n");
    return 1;
  }
  KelM2TuvMigrObject* object = _objectT->GetM2Tuv();
  KelM2TuvEngine* engine = GetEngine();
  if (!object || !engine) return 1;
  // The answer is stored whatever it is; CheckOutputExt later refuses an engine whose result is
  // null.
  engine->SetResult(engine->MakeTransfer(object));
  return 1;
}

std::string KelExtTopMEngineOperator::RecordPrefix() const {
  const KelM2TuvMigrObject* object = _objectT ? _objectT->GetM2Tuv() : nullptr;
  // Only the low 32 bits are kept: a key of 4294967301 gives "_M2Tuv_5_". Without object or
  // implementation the number is 0.
  const std::uint32_t low = object ? static_cast<std::uint32_t>(object->GetId()) : 0u;
  std::string prefix = "_M2Tuv_" + std::to_string(low) + "_";
  for (char& c : prefix)
    if (c == ' ') c = '_';
  return prefix;
}

KelIGevStreamFactory* KelExtTopMEngineOperator::IsRecordableExt(short& runtimeLevel, short& streamVersion) {
  KelM2TuvReplayTrace trace("IsRecordableExt");
  runtimeLevel = 1;
  streamVersion = 2;
  KelM2TuvReplayTrace::Line("LevelOfRuntime : ", runtimeLevel);
  KelM2TuvReplayTrace::Line("VersionOfStream : ", streamVersion);
  // Without an object the prefix is left as it was.
  if (_objectT) KelGevReplayRecord::SetPrefixeName(RecordPrefix().c_str());
  return KelM2TuvStreamFactory::Create();
}

int KelExtTopMEngineOperator::CheckInputExt(KelGevOutput& output) {
  KelM2TuvReplayTrace trace("CheckInputExt");
  // Stays 0 when the check is not active, and the line written at the end then reads " OK "
  // although nothing was checked.
  int result = 0;
  if (KelM2TuvModule::CheckInput) {
    KelM2TuvMigrObject* object = _objectT ? _objectT->GetM2Tuv() : nullptr;
    if (!_objectT) {
      KelM2TuvReplayTrace::Text("No M-Object to transfer\n");
      result = 2;
    } else if (!object) {
      // An object without implementation cannot be transferred: accepting it would report
      // a failure as a success.
      KelM2TuvReplayTrace::Text("No M2Tuv implementation of the M-Object to transfer\n");
      result = 2;
    } else {
      result = object->CheckMObject() ? 0 : 2;
    }
  }
  output << "DelegatedCheck : " << (result != 0 ? " Error " : " OK ") << "\n";
  return result;
}

int KelExtTopMEngineOperator::CheckOutputExt(KelGevOutput& output) {
  KelM2TuvReplayTrace trace("CheckOutputExt");
  // The check behaviour that the loader installed ends here.
  KelGeoOperator* op = GetOperator();
  // A missing operator, factory, container or replay ends in a null factory, and there is then no
  // behaviour to delete.
  KelGevContainer* container = op && op->GetFactory() ? KelGevContainer::GetContainer(op->GetFactory(),
                                                                                       KelGevContainer::ReplayKind)
                                                      : nullptr;
  if (auto* factory = container ? dynamic_cast<KelM2TuvStreamFactory*>(container->GetReplay()) : nullptr) {
    // Traced before the deletion, while the installed behaviour is still the current one.
    KelM2TuvReplayTrace::Line("Deteting CheckBehaviour : ", static_cast<int>(KelGevCheckBehavior::GetCurrentBehavior()));
    factory->DeleteCheckBehaviour();
  }
  int result = 0;
  KelM2TuvEngine* engine = GetEngine();
  if (KelM2TuvModule::CheckOutput && engine) {
    // Without a result the answer is 2 at once; the engine's own check runs only on a result that
    // exists.
    if (engine->GetResult()) {
      KelCX_CHECKUP::ReInitForbiddenPotDeVinIsKnown();
      result = engine->CheckOutput(output);
    } else {
      result = 2;
    }
  }
  output << "Status : " << (result != 0 ? " Error " : " OK ") << "\n";
  return result;
}

void KelExtTopMEngineOperator::RequireDefinitionOfInputAndOutputObjects() {
  KelM2TuvReplayTrace trace("RequireDefinitionOfInputAndOutputObjects");
  if (_objectT) {
    KelM2TuvMigrObject* object = _objectT->GetM2Tuv();
    // The implementation is required here, whereas RunOperator returns quietly without one.
    KEL_NULLTRAP(object);
    KelListPtrKelGeometry geometries;
    object->GetGevGeometry(geometries);
    // The same geometry can be collected more than once, and is to be declared as input once.
    geometries.RemoveDuplicates();
    if (KelTopOperator* op = GetTopOperator()) op->AddInputObjects(geometries, 34);
  }
  // The host's part runs last, and also when there is no object.
  KelExtTopOperator::RequireDefinitionOfInputAndOutputObjects();
}

// Collects the faces on both sides of each edge of the face's loops, adds the face itself, removes
// the repeats and puts what remains in a new shell.
KelM2TuvShell* KelExtTopMEngineOperator::MakeKeyMFaceShell() const {
  KelM2TuvReplayTrace trace("MakeKeyMFaceShell");
  const int key = KelM2TuvModule::ReplayKeyMFace;
  auto* shell = _objectT ? dynamic_cast<KelM2TuvShell*>(_objectT->GetM2Tuv()) : nullptr;
  KelM2TuvEngine* engine = GetEngine();
  if (key < 1 || !shell || !engine) return nullptr;
  auto* face = dynamic_cast<KelM2TuvFace*>(engine->Find(static_cast<std::uint64_t>(key)));
  if (!face) return nullptr;
  // Made only after every test has passed, so the early returns leave nothing to delete.
  auto* keyShell = new KelM2TuvShell(engine, nullptr, 0);
  KelM2TuvObjects faces;
  if (KelM2TuvModule::ReplayKeyMFaceVoisins != 0 && face->GetLoops()) {
    const KelM2TuvObjects& loops = *face->GetLoops();
    for (int i = 1; i <= loops.Size(); ++i) {
      auto* loop = dynamic_cast<KelM2TuvLoop*>(loops[i]);
      const KelM2TuvObjects* edges = loop ? loop->GetEdges() : nullptr;
      for (int j = 1; edges && j <= edges->Size(); ++j) {
        auto* edge = dynamic_cast<KelM2TuvEdge*>((*edges)[j]);
        // Sides count from 1. For an edge with two incident loops, sides 1 and 2 are asked, and
        // one of them can answer the starting face again, hence the removal of duplicates below.
        for (int side = 1; edge && side <= edge->GetNbIncidentLoop(); ++side)
          if (KelM2TuvFace* incident = edge->GetIncidentFace(side)) faces.Append(incident);
      }
    }
  }
  faces.Append(face);
  faces.RemoveDuplicates();
  for (int i = 1; i <= faces.Size(); ++i) {
    // The list was filled with faces only, which is what makes the unchecked cast valid.
    auto* member = static_cast<KelM2TuvMigrObject*>(faces[i]);
    // The orientation is read from the object's own shell, so that each face is placed in the new
    // shell as it is there.
    keyShell->AddFace(member, shell->GetFaceOrientation(member));
  }
  return keyShell;
}
