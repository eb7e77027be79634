/*
 * Runs the host's merge of two edges or two vertices and remembers which cells died in it, so that
 * a pointer can be asked about without reading the cell behind it. A merge checks its context,
 * builds a fresh operator, holds the cells by reference across the host call, looks for those that
 * lost their container and enters them in the lists of deleted edges, deleted vertices and
 * merge-deleted vertices. An entry stays until its cell is dropped as reincarnated. The operator
 * outlives the merge, so that it can be activated again on the working body.
 */
#include "KelM2TuvCellMerger.h"

#include "KelEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvMergeInfos.h"
#include "KelM2TuvMergerStatus.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelRef.h"
#include "KelTopologicalOperator.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Traces of the registry itself come only at the most detailed levels.
constexpr int RegistryTraceLevel = 100;

// The host operator of the module's merges, as the host offers it.
class KelM2TuvTopologicalOperator : public KelTopologicalOperator {
 public:
  using KelTopologicalOperator::KelTopologicalOperator;
};

// Asked only of a cell held across the host's operation: a held cell stays readable.
bool IsDead(const KelGeometry* cell) { return cell->GetContainer() == nullptr; }

const char* const EdgeDeleted = " [KelEdge DELETED]";
const char* const VertexDeleted = " [KelVertex DELETED]";
const char* const VertexMergeDeleted = " [KelVertex DELETED (Merge)]";

}  // namespace

KelM2TuvCellMerger::KelM2TuvCellMerger(KelM2TuvEngine* engine) : KelM2TuvObject(engine, KelM2TuvTypeCMR) {}

// The comparison is strict: a registry created at trace level 100 ends without a dump, one created
// at 101 writes its lists.
KelM2TuvCellMerger::~KelM2TuvCellMerger() {
  if (GetTraceLevelAtCreation() > RegistryTraceLevel) DumpCellMerger();
}

void KelM2TuvCellMerger::TraceIdent(KelUnicodeString& text) const {
  if (KelM2TuvVars::KelM2TuvEngineId != 0) {
    KelM2TuvObject::TraceIdent(text);
    return;
  }
  AddStrIdentNamed(TraceNameChar(), GetM2TuvObjectId(), text, nullptr, nullptr);
}

bool KelM2TuvCellMerger::IsDeletedEdge(const KelEdge* edge) const { return _deletedEdges.Contains(edge); }

bool KelM2TuvCellMerger::IsDeletedVertex(const KelVertex* vertex) const { return _deletedVertices.Contains(vertex); }

bool KelM2TuvCellMerger::IsMergeDeletedVertex(const KelVertex* vertex) const {
  return _mergeDeletedVertices.Contains(vertex);
}

// The two lists can differ: AddDeletedVertexByMerge fills both, while a vertex found dead after a
// broken edge merge enters only the first.
bool KelM2TuvCellMerger::IsDeletedOrMergeDeletedVertex(const KelVertex* vertex) const {
  return IsDeletedVertex(vertex) || IsMergeDeletedVertex(vertex);
}

void KelM2TuvCellMerger::AddDeletedVertex(KelVertex* vertex) {
  if (!vertex) return;
  // Add tells whether the vertex was in the list before; a repeat changes nothing but the trace
  // text.
  const bool already = _deletedVertices.Add(vertex);
  if (GetTraceLevelAtCreation() <= RegistryTraceLevel) return;
  KelUnicodeString line;
  AddStrAddress(vertex, line, " : AJOUT VERDEL ", VertexDeleted);
  line.Append(already ? " : DEJA_DETRUIT\n" : "\n");
  OutObjectLevel("%s", line.ConvertToChar());
}

void KelM2TuvCellMerger::AddDeletedVertexByMerge(KelVertex* vertex) {
  if (!vertex) return;
  AddDeletedVertex(vertex);
  const bool already = _mergeDeletedVertices.Add(vertex);
  if (GetTraceLevelAtCreation() <= RegistryTraceLevel) return;
  KelUnicodeString line;
  AddStrAddress(vertex, line, " : AJOUT VERDEL MERGE ", VertexMergeDeleted);
  line.Append(already ? " : DEJA_DETRUIT\n" : "\n");
  OutObjectLevel("%s", line.ConvertToChar());
}

void KelM2TuvCellMerger::AddDeletedEdge(KelEdge* edge) {
  const bool already = _deletedEdges.Add(edge);
  if (GetTraceLevelAtCreation() <= RegistryTraceLevel) return;
  KelUnicodeString line;
  AddStrAddress(edge, line, " : AJOUT EDGDEL ", EdgeDeleted);
  line.Append(already ? " : DEJA_DETRUITE\n" : "\n");
  OutObjectLevel("%s", line.ConvertToChar());
}

void KelM2TuvCellMerger::DropReincarnatedEdge(KelEdge* edge) {
  if (!IsDeletedEdge(edge)) return;
  // The entry goes before the trace is written, so that AddStrEdge describes the edge as a live
  // cell and not with the deleted mark.
  _deletedEdges.Remove(edge);
  if (GetTraceLevelAtCreation() <= RegistryTraceLevel) return;
  KelUnicodeString line;
  AddStrEdge(line, edge, " : REINCARNATION de ", "\n");
  OutObjectLevel("%s", line.ConvertToChar());
}

// A vertex may stand in both lists, so each is checked on its own; leaving one entry behind would
// keep IsDeletedOrMergeDeletedVertex true for a vertex in use again. For a vertex in both, the
// first trace line still carries the merge mark, because that entry is removed only afterwards.
void KelM2TuvCellMerger::DropReincarnatedVertex(KelVertex* vertex) {
  const bool traced = GetTraceLevelAtCreation() > RegistryTraceLevel;
  if (IsDeletedVertex(vertex)) {
    _deletedVertices.Remove(vertex);
    if (traced) {
      KelUnicodeString line;
      AddStrVertexStatus(line, vertex, " : REINCARNATION1 de ", "\n");
      OutObjectLevel("%s", line.ConvertToChar());
    }
  }
  if (IsMergeDeletedVertex(vertex)) {
    _mergeDeletedVertices.Remove(vertex);
    if (traced) {
      KelUnicodeString line;
      AddStrVertexStatus(line, vertex, " : REINCARNATION2 de ", "\n");
      OutObjectLevel("%s", line.ConvertToChar());
    }
  }
}

// The registry keeps ownership: the returned pointer is good only until the next merge resets or
// replaces the operator.
KelTopologicalOperator* KelM2TuvCellMerger::MakeOperator() {
  _topOperator = std::make_unique<KelM2TuvTopologicalOperator>(
      GetFactory(), GetTopData(), KelM2TuvEngineServices::Get().GetWorkingBody(GetEngine()));
  return _topOperator.get();
}

int KelM2TuvCellMerger::ComputeMergeWithMergeInfos(KelEdge* edge1, KelEdge* edge2, KelM2TuvMergeInfos& infos) {
  // The flags are cleared before the checks, so a caller that gets TuvMergeNotComputed reads no
  // deletions left from an earlier call.
  infos.edge1Deleted = infos.edge2Deleted = 0;
  infos.vertex11Deleted = infos.vertex12Deleted = infos.vertex21Deleted = infos.vertex22Deleted = 0;
  KelM2TuvEngine* engine = GetEngine();
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  if (!engine || !GetFactory() || !GetImplicitFactoryProtected() || !GetTopData() || !services.GetWorkingBody(engine) ||
      !edge1 || !edge2)
    return M2TuvMergerStatus_TuvMergeNotComputed;

  // The old operator is destroyed here, before the host is called. The assignment in MakeOperator
  // alone would build the new one while the old still existed.
  _topOperator.reset();
  // These references must last until the IsDead tests below, which read the edges after the host
  // may have deleted them.
  KelRef<KelEdge> held1(edge1), held2(edge2);
  // The end vertices, first edge's start and end then the second's; a vertex already dead is
  // noted and never read again.
  const bool track = infos.trackVertices == 1;
  KelVertex* vertices[4] = {};
  bool alreadyDead[4] = {};
  KelRef<KelVertex> heldVertices[4];
  if (track) {
    KelEdge* edges[2] = {edge1, edge2};
    for (int e = 0; e < 2; ++e) {
      // An edge already in the registry is not asked for its vertices; its two slots stay null and
      // are passed over later.
      if (IsDeletedEdge(edges[e])) continue;
      for (int k = 0; k < 2; ++k) {
        // Slots 0 and 1 belong to the first edge, 2 and 3 to the second: the end of the second
        // edge has e = 1 and k = 1, hence slot 3, which matches vertex22Deleted.
        const int i = 2 * e + k;
        vertices[i] = edges[e]->GetVertex(k == 0 ? KelEdge::StartSide : KelEdge::EndSide);
        alreadyDead[i] = IsDeletedVertex(vertices[i]);
        if (!alreadyDead[i]) heldVertices[i] = KelRef<KelVertex>(vertices[i]);
      }
    }
  }

  int status = M2TuvMergerStatus_TuvMergeOK;
  try {
    KelTopologicalOperator* op = MakeOperator();
    if (!op) {
      status = M2TuvMergerStatus_TuvMergeNotInit;
    } else if (!op->ComputeMerge(edge1, edge2, infos.tolerance, infos.mode)) {
      status = M2TuvMergerStatus_TuvMergeReturnNULL;
    }
  } catch (KelError* error) {
    // The host's error ends here and becomes a status, so the bookkeeping and the release of the
    // references below still run.
    error->Flush();
    status = M2TuvMergerStatus_TuvMergeThrow;
  }
  if (status != M2TuvMergerStatus_TuvMergeOK)
    ErrPrintf("KelM2TuvCellMerger::ComputeMergeWithMergeInfos : KO_with_status %d : %s\n", status,
              GetStrM2TuvMergerStatus(status));

  // The edges are tested whatever the status, since a merge that threw may already have deleted
  // one. The seam moves only when exactly one edge died: with none or both dead there is no pair
  // of dead and surviving edge.
  infos.edge1Deleted = IsDead(edge1) ? 1 : 0;
  infos.edge2Deleted = IsDead(edge2) ? 1 : 0;
  if (infos.edge1Deleted) AddDeletedEdge(edge1);
  if (infos.edge2Deleted) AddDeletedEdge(edge2);
  // The seam recorded on the edge that died goes on along the edge that stays.
  if (status == M2TuvMergerStatus_TuvMergeOK && infos.edge1Deleted != infos.edge2Deleted)
    if (KelM2TuvHiddenSeamManager* seams = services.GetHiddenSeamManager(engine))
      services.ReplaceMergedEdge(seams, infos.edge1Deleted ? edge1 : edge2, infos.edge1Deleted ? edge2 : edge1);

  // After a merge that went through, the v-edge merger knows which vertices it merged and
  // records them itself; only a merge that broke off leaves the registry to find them here.
  if (status == M2TuvMergerStatus_TuvMergeThrow && track) {
    // The order must stay that of the vertices array, since one index serves both.
    unsigned char* flags[4] = {&infos.vertex11Deleted, &infos.vertex12Deleted, &infos.vertex21Deleted,
                               &infos.vertex22Deleted};
    for (int i = 0; i < 4; ++i) {
      if (!vertices[i]) continue;
      // A vertex noted as dead beforehand was never held, so the short circuit matters: IsDead
      // must not read it.
      const bool dead = alreadyDead[i] || IsDead(vertices[i]);
      *flags[i] = dead ? 1 : 0;
      if (dead) AddDeletedVertex(vertices[i]);
    }
  }
  // From here on a deleted cell may no longer be readable; only its address in the lists and the
  // flags in infos remain.
  for (KelRef<KelVertex>& held : heldVertices) held.Reset();
  held1.Reset();
  held2.Reset();

  // Activation also follows a failed merge. The pointer is null if building the operator itself
  // threw, because the old one was reset first.
  if (_topOperator) _topOperator->ForceActivate(services.GetWorkingBody(engine));
  return status;
}

int KelM2TuvCellMerger::ComputeMergeWithTolerance(KelEdge* edge1, KelEdge* edge2, double tolerance, int mode,
                                                  bool& edge1Deleted, bool& edge2Deleted) {
  KelM2TuvMergeInfos infos;
  infos.tolerance = tolerance;
  infos.mode = mode;
  // Vertices are tracked only when this setting equals 1. Their flags are not passed back, but
  // deaths found after a throw still reach the registry.
  infos.trackVertices = KelM2TuvVars::KelM2TuvADDREFVER;
  const int status = ComputeMergeWithMergeInfos(edge1, edge2, infos);
  edge1Deleted = infos.edge1Deleted != 0;
  edge2Deleted = infos.edge2Deleted != 0;
  return status;
}

// Codes 100 to 106 each name the one precondition that failed. The output flags mean something
// only once all of them hold: codes 100 to 104 return before either flag is set, and 105 before
// the second is.
int KelM2TuvCellMerger::MergeKelVertices(KelVertex* vertex1, KelVertex* vertex2, int mode, bool& vertex1Deleted,
                                         bool& vertex2Deleted) {
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) return 100;
  if (!GetFactory()) return 101;
  if (!GetImplicitFactoryProtected()) return 102;
  if (!GetTopData()) return 103;
  if (!KelM2TuvEngineServices::Get().GetWorkingBody(engine)) return 104;
  vertex1Deleted = false;
  if (!vertex1) return 105;
  vertex2Deleted = false;
  if (!vertex2) return 106;

  _topOperator.reset();
  KelRef<KelVertex> held1(vertex1), held2(vertex2);
  int status = M2TuvMergerStatus_TuvMergeOK;
  try {
    KelTopologicalOperator* op = MakeOperator();
    if (!op)
      status = M2TuvMergerStatus_TuvMergeNotInit;
    else
      op->MergeVertices(vertex1, vertex2, mode, nullptr, nullptr);
  } catch (KelError* error) {
    error->Flush();
    status = M2TuvMergerStatus_TuvMergeThrow;
  }
  // Deaths are looked up only after a merge that went through, and they enter both vertex lists.
  // After a throw both flags stay false and the registry is unchanged.
  if (status == M2TuvMergerStatus_TuvMergeOK) {
    vertex1Deleted = IsDead(vertex1);
    vertex2Deleted = IsDead(vertex2);
    if (vertex1Deleted) AddDeletedVertexByMerge(vertex1);
    if (vertex2Deleted) AddDeletedVertexByMerge(vertex2);
  }
  return status;
}

// Acts on the operator left by the last merge; before any merge, or without an engine, it does
// nothing.
void KelM2TuvCellMerger::ForceActivateOnWorkingBody() {
  if (_topOperator && GetEngine())
    _topOperator->ForceActivate(KelM2TuvEngineServices::Get().GetWorkingBody(GetEngine()));
}

void KelM2TuvCellMerger::AddStrEdge(KelUnicodeString& text, const KelEdge* edge, const char* prefix,
                                    const char* suffix) const {
  text.Append(prefix);
  // A registered edge is written by its address alone; only an unregistered one is handed to
  // AddStrCell as a cell.
  if (IsDeletedEdge(edge))
    AddStrAddress(edge, text, nullptr, EdgeDeleted);
  else
    AddStrCell(edge, text);
  text.Append(suffix);
}

void KelM2TuvCellMerger::AddStrVertexStatus(KelUnicodeString& text, const KelVertex* vertex, const char* prefix,
                                            const char* suffix) const {
  text.Append(prefix);
  const bool deleted = IsDeletedVertex(vertex);
  // The merge mark comes first. A vertex in both lists gets its address twice, joined by " AND ",
  // and one in neither is written as a live cell.
  if (IsMergeDeletedVertex(vertex)) {
    AddStrAddress(vertex, text, nullptr, VertexMergeDeleted);
    if (deleted) AddStrAddress(vertex, text, " AND ", VertexDeleted);
  } else if (deleted) {
    AddStrAddress(vertex, text, nullptr, VertexDeleted);
  } else {
    AddStrCell(vertex, text);
  }
  text.Append(suffix);
}

// The caller states whether the edge is deleted; the registry's list is not consulted.
void KelM2TuvCellMerger::AddStrEdgeDeleted(KelUnicodeString& text, const KelEdge* edge, bool deleted,
                                           const char* prefix, const char* suffix) {
  AddStrAddressBool(edge, deleted, "KelEdge", text, prefix, suffix);
}

namespace {

template <class Cell>
void DumpList(const KelM2TuvCellMerger& merger, const char* head, const KelM2TuvCellAddressList<Cell>& list,
              const char* mark) {
  const int count = list.Size();
  merger.OutObjectLevel("::DumpCellMerger %s = %d\n", head, count);
  // The list is indexed from 1, so the loop index is also the printed rank: three entries give
  // 1/3, 2/3 and 3/3.
  for (int i = 1; i <= count; ++i) {
    KelUnicodeString line;
    line.AppendPrintf("%d/%d : ", i, count);
    AddStrAddress(list[i], line, nullptr, mark);
    merger.OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

}  // namespace

// Called directly, it writes at any trace level but 0; the threshold of 100 applies only to the
// call from the destructor.
void KelM2TuvCellMerger::DumpCellMerger() const {
  if (GetTraceLevelAtCreation() == 0) return;
  OutStr("\n");
  OutMethod1("::DumpCellMerger");
  DumpList(*this, "ned", _deletedEdges, EdgeDeleted);
  DumpList(*this, "nvdd", _deletedVertices, VertexDeleted);
  DumpList(*this, "nvdm", _mergeDeletedVertices, VertexMergeDeleted);
  OutMethod2("::DumpCellMerger");
}
