/*
 * Lets lower-level code reach the engine and its helper classes through the abstract
 * KelM2TuvEngineServices, without including their headers. Most methods pass the call straight on
 * to the engine or helper given as first argument, which is not tested for null here. The rest
 * build or query objects whose full types are known here, such as dump nodes, object streams and
 * inverted-face sets. The single instance is registered by a static initialiser, and its only
 * state is the set of process-wide stream counters. Code that runs before that initialiser cannot
 * count on the services being there.
 */
#include "KelM2TuvEngineServices.h"

#include "KelM2TuvDumpLine.h"
#include "KelM2TuvDumper.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvInvertedFaces.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvObjectStreamSave.h"
#include "KelM2TuvObjectStreamStats.h"
#include "KelM2TuvObjectStreamTrace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Stream numbers, one counter per kind for the whole process.
int followStreams = 0;
// Raised before use, so the first save stream of the process gets number 1, whichever engine it
// belongs to.
int saveStreams = 0;
int statsStreams = 0;

// The engine's answers to the objects of the floors below it.
class KelM2TuvEngineServicesImpl final : public KelM2TuvEngineServices {
 public:
  // Not a plain query: the engine moves an id counter and also counts one more object of this
  // type, which feeds the progress figure when the type is a face.
  int IncrM2TuvObjectIdType(KelM2TuvEngine* engine, int type) override { return engine->IncrM2TuvObjectIdType(type); }
  int LastM2TuvObjectIdNoType(KelM2TuvEngine* engine) override { return engine->LastM2TuvObjectIdNoType(); }
  int OperM2TuvObjectIdNoType(KelM2TuvEngine* engine, int n) override { return engine->OperM2TuvObjectIdNoType(n); }
  // Asked of the class and not of an engine, so it can be called before any engine exists.
  int GetCountNbEngine() override { return KelM2TuvEngine::GetCountNbEngine(); }

  const KelM2TuvTransferContext& GetContext(KelM2TuvEngine* engine) override { return engine->GetContext(); }
  int Get_Transfo_CMCCIC_ENG(KelM2TuvEngine* engine) override { return engine->Get_Transfo_CMCCIC_ENG(); }
  KelM2TuvCellMerger* GetCellMerger(KelM2TuvEngine* engine) override { return engine->GetCellMerger(); }
  KelM2TuvCellMerger* GetOrMakeCellMerger(KelM2TuvEngine* engine) override { return engine->GetOrMakeCellMerger(); }
  KelM2TuvCellManager* GetCellManager(KelM2TuvEngine* engine) override { return engine->GetCellManager(); }
  KelM2TuvCellManager* GetOrMakeCellManager(KelM2TuvEngine* engine) override {
    return engine->GetOrMakeCellManager();
  }
  int Incr_nb_KelLPCMerger_Run(KelM2TuvEngine* engine) override { return engine->Incr_nb_KelLPCMerger_Run(); }
  KelM2TuvMergerTrace* GetOrMakeMergerTrace(KelM2TuvEngine* engine, int printAccessible,
                                            int printInaccessible) override {
    return engine->GetOrMakeMergerTrace(printAccessible, printInaccessible);
  }
  bool IsOnSpecMPC(KelM2TuvEngine* engine) override { return engine->IsOnSpecMPC(); }
  unsigned char GetExoticTopologyManagement(KelM2TuvEngine* engine) override {
    return engine->GetExoticTopologyManagement();
  }
  const int* GetDegenStatusT(KelM2TuvEngine* engine, int& count) override { return engine->GetDegenStatusT(count); }
  KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine* engine) override {
    return engine->GetInterruptManager();
  }
  KelGeoFactory* GetFactory(KelM2TuvEngine* engine) override { return engine->GetFactory(); }
  KelSoftwareConfiguration* GetSoftwareConfigurationMMM(KelM2TuvEngine* engine) override {
    return engine->GetSoftwareConfigurationMMM();
  }
  KelM2TuvObjectAnalyserCollector* GetAnalyserCollector(KelM2TuvEngine* engine) override {
    return engine->GetAnalyserCollector();
  }
  KelM2TuvObjectAnalyserCollector* GetOrMakeAnalyserCollector(KelM2TuvEngine* engine) override {
    return engine->GetOrMakeAnalyserCollector();
  }
  KelM2TuvObjectStreamCollector* GetStreamCollector(KelM2TuvEngine* engine) override {
    return engine->GetStreamCollector();
  }
  void Report(KelM2TuvEngine* engine, int type, KelGeometry* geometry1, KelGeometry* geometry2,
              const char* info) override {
    engine->Report(type, geometry1, geometry2, info);
  }
  // The reference the caller holds on error passes to the engine, which may flush the error if the
  // object already has one. The caller should not use it afterwards without a reference of its
  // own.
  void AddUnsuccessfullObject(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelError* error) override {
    engine->AddUnsuccessfullObject(object, error);
  }
  // The result is the number of failures, not just yes or no, and includes those of earlier
  // transfers that nobody has taken.
  int HasUnsuccessfullObjects(KelM2TuvEngine* engine) override { return engine->HasUnsuccessfullObjects(); }
  // A null object is ignored, and adding the same object twice leaves one entry, so callers need
  // not check first.
  void AddMObjectWithProblemToSolve(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override {
    engine->AddMObjectWithProblemToSolve(object);
  }
  // The warning travels by reference to pointer, yet the engine does not reset it. After the call
  // the caller's variable still points to a warning whose reference now belongs to the engine.
  void AddWarning(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelM2TuvInputError*& warning) override {
    engine->AddWarning(object, warning);
  }
  void SetCurrentMLoop(KelM2TuvEngine* engine, const KelM2TuvLoop* loop) override { engine->SetCurrentMLoop(loop); }
  short IsPimImport(KelM2TuvEngine* engine) override { return engine->IsPimImport(); }
  // A type outside the table gives 0 instead of an error, unlike the calls that hand out ids.
  int GetNbM2TuvObjectCreatedByType(KelM2TuvEngine* engine, int type) override {
    return engine->GetNbM2TuvObjectCreatedByType(type);
  }
  KelGevJournalList* GetEngineJournal(KelM2TuvEngine* engine) override { return engine->GetEngineJournal(); }
  void DumpJournal(KelM2TuvEngine* engine) override { engine->DumpJournal(); }
  void LMFMigrateDone(KelM2TuvEngine* engine) override { engine->LMFMigrateDone(); }

  // Works with the key from GetId. FindMObjectByID below searches another table by
  // GetM2TuvObjectId, so storing an object here does not make it findable there.
  void Store(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override { engine->Store(object); }
  void Remove(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override { engine->Remove(object); }
  KelM2TuvMigrObject* FindMObjectByID(KelM2TuvEngine* engine, int id) override { return engine->FindMObjectByID(id); }
  void SetTargetBody(KelM2TuvEngine* engine, KelBody* body) override { engine->SetTargetBody(body); }
  KelBody* GetTargetBody(KelM2TuvEngine* engine) override { return engine->GetTargetBody(); }
  KelBody* GetWorkingBody(KelM2TuvEngine* engine) override { return engine->GetWorkingBody(); }
  KelGevJournalList* GetHealingReport(KelM2TuvEngine* engine) override { return engine->GetHealingReport(); }
  void CheckGRC(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelListPtrKelCell& cells) override {
    engine->CheckGRC(object, cells);
  }
  void Get__current_MOB_MakeTansfer__nmaketransfer(KelM2TuvEngine* engine, KelM2TuvMigrObject*& object,
                                                   int& count) override {
    engine->Get__current_MOB_MakeTansfer__nmaketransfer(object, count);
  }
  void RecordLink(KelM2TuvEngine* engine, KelM2TuvMigrObject* holder, KelM2TuvMigrObject* child) override {
    engine->RecordLink(holder, child);
  }
  void UnlinkDeleted(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) override { engine->UnlinkDeleted(object); }

  KelM2TuvHiddenSeamManager* GetHiddenSeamManager(KelM2TuvEngine* engine) override {
    return engine->GetHiddenSeamManager();
  }
  KelM2TuvHiddenSeamManager* GetOrMakeHiddenSeamManager(KelM2TuvEngine* engine) override {
    return engine->GetOrMakeHiddenSeamManager();
  }
  // This call and the next two go to the seam manager itself, so the caller must first have
  // obtained one from the engine.
  int AddVEdgeInfo(KelM2TuvHiddenSeamManager* seams, KelM2TuvVEdge* vedge, KelM2TuvVContour* contour, KelFace* face,
                   KelEdge* edge, int status) override {
    return seams->AddVEdgeInfo(vedge, contour, face, edge, status);
  }
  int AddVertexInfo(KelM2TuvHiddenSeamManager* seams, KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2,
                    KelVertex* vertex) override {
    return seams->AddVertexInfo(vedge1, vedge2, vertex);
  }
  void ReplaceMergedEdge(KelM2TuvHiddenSeamManager* seams, const KelEdge* dead, KelEdge* survivor) override {
    seams->ReplaceMergedEdge(dead, survivor);
  }

  // The three mode queries are static in the engine and hold for the whole process, whatever
  // engine the caller works for.
  int IsExplicitCheckIntegrationActive() override { return KelM2TuvEngine::IsExplicitCheckIntegrationActive(); }
  int IsInternalModeActive() override { return KelM2TuvEngine::IsInternalModeActive(); }
  int IsSpecificSelfIntersectionProcessInactiv() override {
    return KelM2TuvEngine::IsSpecificSelfIntersectionProcessInactiv();
  }

  // The root node lives on the stack and the dumper is a temporary, so the whole dump has to
  // finish within this statement. The overload for geometry differs only in the constructor chosen
  // for the node.
  void DumpTree(KelM2TuvObject* root, int limit) override {
    KelM2TuvDumpLine node(root, nullptr);
    KelM2TuvDumper(&node, limit, nullptr).Dump();
  }
  void DumpTree(KelGeometry* root, int limit) override {
    KelM2TuvDumpLine node(root, nullptr);
    KelM2TuvDumper(&node, limit, nullptr).Dump();
  }
  // Nothing here keeps the new stream, so it is the caller's to dispose of. The engine is taken
  // from the object, which therefore must not be null even for a stream that hardly uses it.
  KelM2TuvObjectStream* MakeObjectStream(KelM2TuvStream_t kind, KelM2TuvObject* object,
                                         const std::vector<std::string>& names,
                                         const std::vector<std::string>& destinations) override {
    KelM2TuvEngine* engine = object->GetEngine();
    switch (kind) {
      case M2TuvStream_follow:
        return new KelM2TuvObjectStreamFollow(engine, object, names, destinations, ++followStreams);
      case M2TuvStream_save:
        return new KelM2TuvObjectStreamSave(engine, object, names, destinations, ++saveStreams);
      case M2TuvStream_stats:
        return new KelM2TuvObjectStreamStats(engine, object, names, destinations, ++statsStreams);
      case M2TuvStream_trace:
        // Trace streams take no number, so making one leaves the three counters alone.
        return new KelM2TuvObjectStreamTrace(engine, object, names, destinations);
      default:
        // There is no stream to return for an unknown kind, so the function counts on this call
        // not coming back.
        KelFatalErrorSimple("MakeObjectStreamOfType : unknown KelM2TuvStream_t", __FILE__, __LINE__);
    }
  }
  // Adds the row and column of the patch, which tell apart the virtual faces cut from one face.
  // Other objects, and a virtual face without patch, leave the text unchanged. The type test comes
  // first because the static_cast below is valid for that type alone.
  void AppendStreamPlace(const KelM2TuvObject* followed, KelUnicodeString& text) override {
    if (followed->GetM2TuvObjectTp() != KelM2TuvTypeVFA) return;
    const KelM2TuvPatch* patch = static_cast<const KelM2TuvVFace*>(followed)->GetPatch();
    if (patch) AddStrIJ(patch->GetRow(), patch->GetColumn(), text, "_", nullptr);
  }
  int GetNbFacesOfShell(const KelM2TuvObject* object) override {
    // The cast gives null both for a null object and for one that is not a shell, and either case
    // counts as 0 faces.
    const auto* shell = dynamic_cast<const KelM2TuvShell*>(object);
    return shell ? shell->GetNbFaces() : 0;
  }
  // Creation and deletion are paired here because callers know the class by name only: delete
  // needs the complete type to run the destructor. A null pointer may be passed to
  // DeleteInvertedFaces.
  KelM2TuvInvertedFaces* MakeInvertedFaces(KelM2TuvMigrObject* owner) override {
    return new KelM2TuvInvertedFaces(owner);
  }
  void DeleteInvertedFaces(KelM2TuvInvertedFaces* faces) override { delete faces; }
  void AddInvertedFace(KelM2TuvInvertedFaces* faces, KelFace* face, int orientation) override {
    faces->Add(face, orientation);
  }
  int GetInvertedFaces(const KelM2TuvInvertedFaces* faces, KelListPtrKelFace& list,
                       KelRawCollint& orientations) override {
    return faces->GetFaces(list, orientations);
  }
  // Two answers come back: the return value, and reported, which is handed on by reference for the
  // callee to set.
  bool CorrectInvertedFaces(KelM2TuvInvertedFaces* faces, KelBody* body, bool& reported) override {
    return faces->CorrectAndReport(body, reported);
  }
};

// Defined ahead of the flag below, as objects of one source file are initialised in order of
// definition. Install keeps working with this address, so the instance must have static lifetime.
KelM2TuvEngineServicesImpl services;
// Installed as the library is loaded: the first object is made only once it is.
const bool installed = (KelM2TuvEngineServices::Install(&services), true);

}  // namespace
