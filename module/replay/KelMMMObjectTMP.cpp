#include "KelMMMObjectTMP.h"

#include <algorithm>
#include <vector>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMEngine.h"

namespace {

// What a temporary class says of itself in its trace lines.
struct Texts {
  const char* name;         // "KelMMMFaceTMP::KelMMMFaceTMP"
  const char* missing;      // its missing-implementation text, null for the classes that store nothing
  const char* storing;      // its storing text, null likewise
  const char* kind;         // the kind named when the type code does not match
  int code;                 // the type code the implementation object must have to be stored
  const char* storingName;  // the name its storing line begins with, when not its own
};

void TraceError(const Texts& texts, const char* text) {
  if (GetReplayTraceLevel()) OutPrintf("%s ERROR : %s\n", texts.name, text);
}

// Steps after the host constructor: the recorded id, then, for the kinds shared by id, the
// entry in the engine's table.
void Settle(KelMMMObject* mobject, int id, const Texts& texts) {
  KelM2TuvMigrObject* implementation = mobject->GetM2Tuv();
  if (!implementation) {
    if (texts.missing) TraceError(texts, texts.missing);
    return;
  }
  implementation->SetID(id);
  if (!texts.storing) return;
  KelMMMEngine* engine = mobject->GetEngine();
  if (!engine) {
    TraceError(texts, "MEngine implementation not found");
    return;
  }
  if (implementation->GetM2TuvObjectTp() != texts.code) {
    if (GetReplayTraceLevel()) OutPrintf("%s ERROR : Type of MObject not matching with %s\n", texts.name, texts.kind);
    return;
  }
  KelM2TuvEngine* implementationEngine = engine->GetImplEngine();
  if (!implementationEngine) return;
  implementationEngine->StoreMObject(implementation);
  if (GetReplayTraceLevel())
    OutPrintf("%s : %s%d\n", texts.storingName ? texts.storingName : texts.name, texts.storing, id);
}

constexpr Texts Plain(const char* name) { return {name, nullptr, nullptr, nullptr, 0, nullptr}; }

// The engine deletes every object it holds itself, each once; a parent then leaves its
// children to it (their lists are not kept up to date while the engine deletes).
bool IsEngineDeleting(const KelM2TuvMigrObject* object) {
  const KelM2TuvEngine* engine = object ? object->GetEngine() : nullptr;
  return !engine || engine->IsDeletingObjects();
}

// The M objects of the children, each once (a loop may use one edge twice), taken whole
// before any is deleted: deleting one unlinks it from the list.
std::vector<KelMMMObject*> InterfacesOf(const KelM2TuvObjects* children, bool unkeyedOnly) {
  std::vector<KelMMMObject*> interfaces;
  for (int i = 1; children && i <= children->Size(); ++i) {
    auto* child = dynamic_cast<KelM2TuvMigrObject*>((*children)[i]);
    if (!child || !child->GetInterface() || (unkeyedOnly && child->GetId() != 0)) continue;
    if (std::find(interfaces.begin(), interfaces.end(), child->GetInterface()) == interfaces.end())
      interfaces.push_back(child->GetInterface());
  }
  return interfaces;
}

}  // namespace

KelMMMBodyTMP::KelMMMBodyTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMBody(engine, key) {
  Settle(this, id, Plain("KelMMMBodyTMP::KelMMMBodyTMP"));
}

KelMMMLumpTMP::KelMMMLumpTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMLump(engine, key) {
  Settle(this, id, Plain("KelMMMLumpTMP::KelMMMLumpTMP"));
}

KelMMMVolumeTMP::KelMMMVolumeTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMVolume(engine, key) {
  Settle(this, id, Plain("KelMMMVolumeTMP::KelMMMVolumeTMP"));
}

KelMMMShellTMP::KelMMMShellTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMShell(engine, key) {
  Settle(this, id, Plain("KelMMMShellTMP::KelMMMShellTMP"));
}

KelMMMWireTMP::KelMMMWireTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMWire(engine, key) {
  Settle(this, id, Plain("KelMMMWireTMP::KelMMMWireTMP"));
}

KelMMMLoopTMP::KelMMMLoopTMP(KelMMMEngine* engine, KelMMMFace* face, std::uint64_t key, int id)
    : KelMMMLoop(engine, face, key) {
  Settle(this, id, Plain("KelMMMLoopTMP::KelMMMLoopTMP"));
}

KelMMMLoopTMP::~KelMMMLoopTMP() {
  auto* loop = dynamic_cast<KelM2TuvLoop*>(GetM2Tuv());
  if (!loop || IsEngineDeleting(loop)) return;
  // Each looked up again: deleting one child may have deleted another.
  for (KelMMMObject* edge : InterfacesOf(loop->GetEdges(), true))
    if (EngineOfLive(edge) == GetEngine()) delete edge;
}

KelMMMFaceTMP::KelMMMFaceTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMFace(engine, key) {
  Settle(this, id,
         {"KelMMMFaceTMP::KelMMMFaceTMP", "MFace implementation not found",
          "Storing MFace inside HashTable with id : ", "surface", KelM2TuvTypeMFA, nullptr});
}

KelMMMSurfaceTMP::KelMMMSurfaceTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMSurface(engine, key) {
  Settle(this, id,
         {"KelMMMSurfaceTMP::KelMMMSurfaceTMP", "MSurface implementation not found",
          "Storing MSurface inside HashTable with id : ", "surface", KelM2TuvTypeMSU, nullptr});
}

KelMMMEdgeTMP::KelMMMEdgeTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMEdge(engine, key) {
  // The storing line has always been written under the surface's name.
  Settle(this, id,
         {"KelMMMEdgeTMP::KelMMMEdgeTMP", "MEdge implementation not found", "Storing MEdge inside HashTable with id : ",
          "edge", KelM2TuvTypeMED, "KelMMMSurfaceTMP::KelMMMEdgeTMP"});
}

KelMMMVertexTMP::KelMMMVertexTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMVertex(engine, key) {
  Settle(this, id,
         {"KelMMMVertexTMP::KelMMMVertexTMP", "MVertex implementation not found",
          "Storing MVertex inside HashTable with id : ", "vertex", KelM2TuvTypeMVX, nullptr});
}

KelMMMEdgeTMP::~KelMMMEdgeTMP() {
  auto* edge = dynamic_cast<KelM2TuvEdge*>(GetM2Tuv());
  if (!edge || IsEngineDeleting(edge)) return;
  for (KelMMMObject* pcurve : InterfacesOf(edge->GetPCurves(), false))
    if (EngineOfLive(pcurve) == GetEngine()) delete pcurve;
}

KelMMMCurveTMP::KelMMMCurveTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMCurve(engine, key) {
  Settle(this, id,
         {"KelMMMCurveTMP::KelMMMCurveTMP", "MCurve implementation not found",
          "Storing MCurve inside HashTable with id : ", "surface", KelM2TuvTypeMCV, nullptr});
}

KelMMMCurveConverterTMP::KelMMMCurveConverterTMP(KelMMMEngine* engine, std::uint64_t key, int id)
    : KelMMMCurveConverter(engine, key) {
  Settle(this, id,
         {"KelMMMCurveConverterTMP::KelMMMCurveConverterTMP", "MCurve (CurveConverter) implementation not found",
          "Storing MCurve (CurveConverter) inside HashTable with id : ", "surface", KelM2TuvTypeMCV, nullptr});
}

KelMMMPCurveTMP::KelMMMPCurveTMP(KelMMMEngine* engine, std::uint64_t key, int id) : KelMMMPCurve(engine, key) {
  Settle(this, id,
         {"KelMMMPCurveTMP::KelMMMPCurveTMP", "MPCurve implementation not found",
          "Storing MPCurve inside HashTable with id : ", "surface", KelM2TuvTypeMPC, nullptr});
}

KelMMMPCurveConverterTMP::KelMMMPCurveConverterTMP(KelMMMEngine* engine, std::uint64_t key,
                                                   KelMMMSurfConverter* surfConverter, int id)
    : KelMMMPCurveConverter(engine, key, surfConverter) {
  Settle(this, id,
         {"KelMMMPCurveConverterTMP::KelMMMPCurveConverterTMP", "MPCurve (PCurveConverter) implementation not found",
          "Storing MPCurve (PCurveConverter) inside HashTable with id : ", "surface", KelM2TuvTypeMPC, nullptr});
}
