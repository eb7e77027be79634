#pragma once
#include <limits>
#include <string>
#include <vector>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelRawCollVal.h"

class KelBody;
class KelFace;
class KelGeometry;
class KelM2TuvInterruptManager;
class KelM2TuvInvertedFaces;
class KelM2TuvMigrObject;
class KelM2TuvObjectAnalyserCollector;
class KelM2TuvObjectStream;

// What the objects of every floor ask of the engine that made them: their ids, the transfer's
// context (tolerances, factories, top data), the cell manager and merger, the key table, the collectors of
// the analysers and of the debug streams, the interrupts, and what only the engine's floor
// knows, since it knows every type (the dump of a tree, the streams that follow an object, the
// second chance of the inverted faces). The engine stands on the top floor, above the
// subsystems whose objects call it: this is the seam where they call upwards. The engine's
// floor implements it and installs its implementation when the module is loaded.
//
// The engine is passed as the object knows it; each member is called with a non-null engine
// unless it says otherwise.
class KelM2TuvEngineServices {
 public:
  // An id counter never goes past it.
  static constexpr int MaxObjectId = std::numeric_limits<int>::max();

  virtual ~KelM2TuvEngineServices() = default;
  // The installed implementation; the null trap before the engine's floor installed one.
  static KelM2TuvEngineServices& Get();
  static void Install(KelM2TuvEngineServices* services);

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
  virtual KelM2TuvCellManager* GetOrMakeCellManager(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine* engine) = 0;
  // The engine's own factory and its top data's software configuration (read at each call), as
  // the geometric checks read them.
  virtual KelGeoFactory* GetFactory(KelM2TuvEngine* engine) = 0;
  virtual KelSoftwareConfiguration* GetSoftwareConfigurationMMM(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvObjectAnalyserCollector* GetOrMakeAnalyserCollector(KelM2TuvEngine* engine) = 0;
  virtual KelM2TuvObjectStreamCollector* GetStreamCollector(KelM2TuvEngine* engine) = 0;
  virtual void Report(KelM2TuvEngine* engine, int type, KelGeometry* geometry1, KelGeometry* geometry2,
                      const char* info) = 0;

  // The key table and the body the transfer fills.
  virtual void Store(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  virtual void Remove(KelM2TuvEngine* engine, KelM2TuvMigrObject* object) = 0;
  virtual KelM2TuvMigrObject* FindMObjectByID(KelM2TuvEngine* engine, int id) = 0;
  virtual void SetTargetBody(KelM2TuvEngine* engine, KelBody* body) = 0;
  // A record read a child that its holder holds.
  virtual void RecordLink(KelM2TuvEngine* engine, KelM2TuvMigrObject* holder, KelM2TuvMigrObject* child) = 0;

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
