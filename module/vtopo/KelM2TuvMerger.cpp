/*
 * Merges host cells that coincide: the two host edges behind a pair of v-edges, and vertices of a
 * cell's last domain lying closer than the resolution to other vertices of the cell. It also finds
 * the host faces around a v-edge and decides whether two v-edges form a thin loop. An edge merge
 * uses two slots, 0 for the kept edge and 1 for the merged one, and two phases. Cells are checked
 * and their vertices noted before the cell merger works; afterwards they are checked again, and
 * faces and v-edges are pointed at what survived.
 */
#include "KelM2TuvMerger.h"

#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGetEnv.h"
#include "KelGevOutput.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelThinLoopDetector.h"
#include "KelGeoFactory.h"
#include "KelSurface.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvMergeInfos.h"
#include "KelM2TuvMergerTrace.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

void KelM2TuvMergerSlot::Reset() {
  index = -1;
  edge = nullptr;
  vertices[0] = vertices[1] = nullptr;
  // Deleted and accessible both at 0 mean not asked yet in that phase, since a check sets exactly
  // one of the two to 1.
  for (int phase = 0; phase < 2; ++phase) {
    edgeDeleted[phase] = 0;
    edgeInteger[phase] = -1111;
    edgeAccessible[phase] = 0;
    for (int end = 0; end < 2; ++end) {
      vertexDeleted[phase][end] = 0;
      vertexInteger[phase][end] = -1111;
      vertexAccessible[phase][end] = 0;
    }
  }
}

const char* GetStrM2TuvMergerCause(int cause) {
  switch (cause) {
    case M2TuvMERGER_RETURN_CED_identical_OK: return "M2TuvMERGER_RETURN_CED_identical_OK";
    case M2TuvMERGER_RETURN_CED_mergeable_KO: return "M2TuvMERGER_RETURN_CED_mergeable_KO";
    case M2TuvMERGER_ETHROW_CED_mergeable_KO: return "M2TuvMERGER_ETHROW_CED_mergeable_KO";
    case M2TuvMERGER_ETHROW_VER_mergeable_KO: return "M2TuvMERGER_ETHROW_VER_mergeable_KO";
    default: return "M2TuvMERGER__UNKNOWNCAUSE__";
  }
}

const char* GetStrMergerPhase(int phase) {
  switch (phase) {
    case 0: return "AVANT";
    case 1: return "APRES";
    default: return "AVAP_UNK";
  }
}

namespace {

// "KelM2TuvTRAMRG", read once: whether a traced merge writes its opening and closing lines.
bool IsMergeLineTraced() {
  static const bool traced = KelM2TuvVars::KelM2TuvTRAMRG != 0;
  return traced;
}

// The reference mode handed to every cell merge of the process, copied from
// "KelM2TuvADDREFVER" by the first merge.
int& ReferenceMode() {
  static int mode = -1;
  return mode;
}

}  // namespace

KelM2TuvMerger::KelM2TuvMerger(KelM2TuvEngine* engine) : KelM2TuvObject(engine, KelM2TuvTypeMRG) {
  _slots[0].Reset();
  _slots[1].Reset();
}

KelM2TuvMerger::~KelM2TuvMerger() {
  _slots[0].Reset();
  _slots[1].Reset();
  _trace = nullptr;
}

// The cell manager's identity text: mergers are not numbered apart in traces.
void KelM2TuvMerger::TraceIdent(KelUnicodeString& text) const {
  if (KelM2TuvVars::KelM2TuvEngineId != 0) {
    KelM2TuvObject::TraceIdent(text);
    return;
  }
  AddStrIdentNamed(TraceNameChar(), GetM2TuvObjectId(), text, nullptr, nullptr);
}

bool KelM2TuvMerger::IsTracedMerge() const { return _trace && IsMergeLineTraced(); }

// Phase 0 is before the merge, phase 1 after it. The phase selects where the checks write, so it
// must be set before them; the earlier answers are then kept beside the later ones.
void KelM2TuvMerger::SetPhase(int phase) {
  _phase = phase;
  if (_trace) _trace->SetPhaseLabel(GetStrMergerPhase(phase));
}

// Without a cell merger no edge counts as deleted. A slot or phase out of range answers true and
// records nothing, so true alone does not prove that the edge was looked at.
bool KelM2TuvMerger::CheckEdgeAccessible(int slot) {
  if (slot < 0 || slot > 1 || _phase < 0 || _phase > 1) return true;
  KelM2TuvMergerSlot& s = _slots[slot];
  KelM2TuvCellMerger* cellMerger = GetCellMerger();
  s.edgeDeleted[_phase] = cellMerger && cellMerger->IsDeletedEdge(s.edge) ? 1 : 0;
  s.edgeAccessible[_phase] = s.edgeDeleted[_phase] ? 0 : 1;
  if (_trace) {
    _trace->SetSlotLabel(slot == 0 ? "CEDkk" : "CEDmm");
    if (s.edge) _trace->TraceCellStatus(s.edge, s.edgeAccessible[_phase] != 0, s.edgeDeleted[_phase] != 0);
  }
  return s.edgeAccessible[_phase] != 0;
}

// Works on the pointers kept in the slot, so that the vertices can still be asked about after the
// merge, when their edge may be gone. The trace label joins slot and end: slot 1, end 0 gives
// VERm0.
bool KelM2TuvMerger::CheckVertexAccessible(int slot, int end) {
  if (slot < 0 || slot > 1 || end < 0 || end > 1 || _phase < 0 || _phase > 1) return true;
  KelM2TuvMergerSlot& s = _slots[slot];
  KelM2TuvCellMerger* cellMerger = GetCellMerger();
  KelVertex* vertex = s.vertices[end];
  s.vertexDeleted[_phase][end] = cellMerger && cellMerger->IsDeletedVertex(vertex) ? 1 : 0;
  s.vertexAccessible[_phase][end] = s.vertexDeleted[_phase][end] ? 0 : 1;
  if (_trace) {
    KelUnicodeString label(slot == 0 ? "VERk" : "VERm");
    label.AppendPrintf("%d", end);
    _trace->SetSlotLabel(label.ConvertToChar());
    if (vertex)
      _trace->TraceCellStatus(vertex, s.vertexAccessible[_phase][end] != 0, s.vertexDeleted[_phase][end] != 0);
  }
  return s.vertexAccessible[_phase][end] != 0;
}

bool KelM2TuvMerger::CheckVerticesAccessible(int slot) {
  // Both ends are asked before the answers are joined: a short-circuit would leave the second end
  // unrecorded and untraced when the first is deleted.
  const bool start = CheckVertexAccessible(slot, 0);
  const bool end = CheckVertexAccessible(slot, 1);
  return start && end;
}

void KelM2TuvMerger::FetchSlotVertices(int slot) {
  if (slot < 0 || slot > 1 || _phase < 0 || _phase > 1) return;
  KelM2TuvMergerSlot& s = _slots[slot];
  // Relies on CheckEdgeAccessible having run in the same phase, because its mark decides whether
  // the edge may be read. Otherwise the vertices stay as they were, null after Reset.
  if (!s.edge || !s.edgeAccessible[_phase]) return;
  s.vertices[0] = s.edge->GetVertex(KelEdge::StartSide);
  s.vertices[1] = s.edge->GetVertex(KelEdge::EndSide);
}

// Serves the early exits of MergeVEdgesIn. Causes below 10 hand the given result back; from 10 on
// an internal error is thrown and the result only shapes the trace text. Callers that refuse a
// merge therefore set _status before the call.
bool KelM2TuvMerger::MergerCauseTrace(bool result, int cause) {
  if (IsTracedMerge()) {
    KelUnicodeString text(result ? ":" : ": Merror");
    text.Append(" ");
    text.Append(GetStrM2TuvMergerCause(cause));
    if (cause >= 10) text.Append(" : Throw");
    _trace->Print("%s_end %s", _trace->GetHeader().ConvertToChar(), text.ConvertToChar());
  }
  if (cause < 10) return result;
  KelUnicodeString message("KelM2TuvMerger::MergeVEdgesIn : ");
  message.Append(GetStrM2TuvMergerCause(cause));
  KelM2TuvThrowError_InternalErrorMiscError(message.ConvertToChar());
}

void KelM2TuvMerger::CollectVEdgesAround(KelM2TuvVEdge* reference, KelM2TuvVEdge* vedge, KelM2TuvObjects& list) {
  // A work list in place of the recursion, visiting in the same order: the next v-edge, then
  // the previous one, of each M face in turn.
  KelM2TuvObjects pending;
  pending.Append(vedge);
  while (pending.Size() > 0) {
    auto* current = static_cast<KelM2TuvVEdge*>(pending[pending.Size()]);
    pending.RemovePosition(pending.Size());
    // Several neighbours can push the same v-edge, so repeats are dropped when popped; this also
    // ends the walk around a closed chain.
    if (!current || list.Locate(current) != 0) continue;
    KelEdge* edge = reference ? reference->GetEdge() : nullptr;
    if (!edge) return;
    KelVertex* v0 = edge->GetVertex(KelEdge::StartSide);
    KelVertex* v1 = edge->GetVertex(KelEdge::EndSide);
    // A v-edge that touches neither vertex of the reference's edge is left out and its neighbours
    // are not pushed, which keeps the walk close to that edge.
    if (!current->HasKelVertex(v0) && !current->HasKelVertex(v1)) continue;
    list.Append(current);
    // Pushed in reverse, so that the stack pops them in the order of the faces, next first.
    for (int i = current->GetNbFaces() - 1; i >= 0; --i) {
      // With two faces the pushes are previous 1, next 1, previous 0, next 0. So next 0 is popped
      // first, and previous 0 follows once everything reached through next 0 is done.
      pending.Append(current->GetChainPrevAt(i));
      pending.Append(current->GetChainNextAt(i));
    }
  }
}

bool KelM2TuvMerger::MergeVEdgesIn(KelM2TuvFace* face, KelM2TuvVEdge* keep, KelM2TuvVEdge* merge) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KEL_NULLTRAP(face);
  KEL_NULLTRAP(keep);
  KEL_NULLTRAP(merge);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  KelBody* working = services.GetWorkingBody(engine);
  KelM2TuvCellMerger* cellMerger = working ? services.GetOrMakeCellMerger(engine) : nullptr;
  // Nothing has been changed at this point, and _status keeps its former value.
  if (!working || !cellMerger) return false;

  const int traceLevel = GetTraceLevelAtCreation();
  const int errTrace = IsErrTraceActiveAtCreation();
  if (traceLevel || errTrace) _trace = services.GetOrMakeMergerTrace(engine, traceLevel, errTrace);
  if (IsTracedMerge()) {
    _trace->Begin(faces.AsObject(face), this, "::MergeVEdgesIn");
    OutMethod1("::MergeVEdgesIn");
  }
  if (ReferenceMode() < 0) {
    ReferenceMode() = KelM2TuvVars::KelM2TuvADDREFVER;
    if (_trace) _trace->Print(" : KelM2TuvADDREFVER=%d", ReferenceMode());
  }

  KelEdge* e1 = keep->GetEdge();
  KelEdge* e2 = merge->GetEdge();
  // Two v-edges without host edge share nothing: reporting them merged would let a join
  // call a contour joined that is not.
  if (!e1 && !e2) {
    _status = M2TuvMergerStatus_TuvMergeNotComputed;
    return MergerCauseTrace(false, M2TuvMERGER_RETURN_CED_mergeable_KO);
  }
  if (e1 == e2) return MergerCauseTrace(true, M2TuvMERGER_RETURN_CED_identical_OK);

  SetPhase(0);
  _slots[0].Reset();
  _slots[1].Reset();
  _slots[0].index = 0;
  _slots[0].edge = e1;
  _slots[1].index = 1;
  _slots[1].edge = e2;
  const bool keptAccessible = CheckEdgeAccessible(0);
  const bool mergedAccessible = CheckEdgeAccessible(1);
  bool edgesMergeable = keptAccessible && mergedAccessible;
  bool verticesMergeable = true;
  if (edgesMergeable) {
    // The vertices are read now because the merge may delete either edge, and the replacement in
    // the faces needs the old pointers.
    FetchSlotVertices(0);
    FetchSlotVertices(1);
    const bool kept = CheckVerticesAccessible(0);
    const bool merged = CheckVerticesAccessible(1);
    verticesMergeable = kept && merged;
  } else if (!e1 || !e2) {
    // One side has no host edge. Two present edges of which one is deleted go on instead to the
    // refusal below, with another cause.
    _status = M2TuvMergerStatus_TuvMergeNotComputed;
    return MergerCauseTrace(false, M2TuvMERGER_RETURN_CED_mergeable_KO);
  }

  if (KelShell* shell = faces.GetTargetShell(face)) KelCXForceActivate(working, shell);
  if (!edgesMergeable) {
    _status = M2TuvMergerStatus_TuvMergeNotComputed;
    return MergerCauseTrace(false, M2TuvMERGER_ETHROW_CED_mergeable_KO);
  }
  if (!verticesMergeable) {
    _status = M2TuvMergerStatus_TuvMergeNotComputed;
    return MergerCauseTrace(false, M2TuvMERGER_ETHROW_VER_mergeable_KO);
  }

  KelMathPoint middle1, middle2;
  KelMathVector tangent1, tangent2;
  keep->EvalDerivatives(middle1, tangent1, 0.5);
  merge->EvalDerivatives(middle2, tangent2, 0.5);
  // A negative dot product of the tangents at 0.5 means that the edges run in opposite directions.
  // Tangents (1,0,0) and (-0.9,0.1,0) give -0.9, hence inversion 1, and the start of the merged
  // edge then meets the end of the kept one. A product of 0 counts as the same direction.
  const int inversion = tangent1 * tangent2 < 0.0 ? 1 : 0;
  if (_trace) {
    KelUnicodeString text(" : VED_mergeable : OutVEdgeMerging1 :");
    keep->TraceThis(text, " edgeToKeep ", nullptr);
    text.AppendPrintf(" : tgt (%g,%g,%g) : mpt (%g,%g,%g)", tangent1.x, tangent1.y, tangent1.z,
                      middle1.x, middle1.y, middle1.z);
    merge->TraceThis(text, " edgeToMerg ", nullptr);
    text.AppendPrintf(" : tgt (%g,%g,%g) : mpt (%g,%g,%g) : inversion %d", tangent2.x, tangent2.y,
                      tangent2.z, middle2.x, middle2.y, middle2.z, inversion);
    _trace->Print("%s", text.ConvertToChar());
  }

  KelM2TuvMergeInfos infos;
  infos.tolerance = GetContext().confusion;
  infos.mode = inversion;
  infos.trackVertices = ReferenceMode();
  KelVertex* k0 = _slots[0].vertices[0];
  KelVertex* k1 = _slots[0].vertices[1];
  KelVertex* m0 = _slots[1].vertices[0];
  KelVertex* m1 = _slots[1].vertices[1];

  if (KelM2TuvVars::KelM2TuvMergerProtectVEdges) {
    KelM2TuvObjects around;
    // The merged v-edge and those around its edge's two vertices hold a reference on their
    // geometry while the merge runs. The list is made before the merge and serves both loops, so
    // each reference taken is released once, on the same v-edge.
    CollectVEdgesAround(merge, merge, around);
    for (int i = 1; i <= around.Size(); ++i) static_cast<KelM2TuvVEdge*>(around[i])->AddRefGeometry();
    _status = cellMerger->ComputeMergeWithMergeInfos(e1, e2, infos);
    for (int i = 1; i <= around.Size(); ++i) static_cast<KelM2TuvVEdge*>(around[i])->ReleaseGeometry();
  } else {
    _status = cellMerger->ComputeMergeWithMergeInfos(e1, e2, infos);
  }

  SetPhase(1);
  if (_trace)
    _trace->Print(" : result_ComputeMergeWithMergeInfos %s%s", _status != 0 ? "Merror " : "",
                  GetStrM2TuvMergerStatus(_status));
  CheckEdgeAccessible(0);
  CheckEdgeAccessible(1);
  CheckVerticesAccessible(0);
  CheckVerticesAccessible(1);

  // Vertices that went with the merged edge are reported as deleted. After an OK or Throw status,
  // a vertex counts as gone when it is neither vertex of the kept edge; after other statuses the
  // flags in infos decide. If the edges shared a vertex, say m0 equal to k1, m0 is not reported,
  // while a separate m1 is.
  if (infos.edge2Deleted) {
    const bool byIdentity = _status == M2TuvMergerStatus_TuvMergeOK || _status == M2TuvMergerStatus_TuvMergeThrow;
    const bool dead0 = byIdentity ? m0 && m0 != k0 && m0 != k1 : infos.vertex21Deleted != 0;
    const bool dead1 = byIdentity ? m1 && m1 != k0 && m1 != k1 : infos.vertex22Deleted != 0;
    if (dead0) cellMerger->AddDeletedVertex(m0);
    if (dead1) cellMerger->AddDeletedVertex(m1);
  }

  if (_status == M2TuvMergerStatus_TuvMergeOK) {
    // The direction decides which kept vertex replaces which merged one: m0 goes to k0 and m1 to
    // k1, or crossed when inversion is 1.
    KelVertex* replaced[2][2] = {{m0, inversion ? k1 : k0}, {m1, inversion ? k0 : k1}};
    for (int i = 0; i < merge->GetNbFaces(); ++i) {
      KelM2TuvFace* mface = merge->GetMFace(i);
      if (!mface) continue;
      // A missing old vertex stands for nothing to replace: a null would match every free end.
      for (auto& pair : replaced)
        if (pair[0] && pair[0] != pair[1]) faces.ReplaceVertex(mface, pair[0], pair[1]);
    }
  }

  // The v-edges are pointed at what is left. If edge 2 was deleted and the status is OK, both take
  // e1; with another status merge loses its edge and keep retains e1. With two survivors neither
  // v-edge changes, whatever the status.
  const int survivors = (infos.edge1Deleted ? 0 : 1) + (infos.edge2Deleted ? 0 : 1);
  if (survivors == 0) {
    keep->AssignEdge(nullptr);
    merge->AssignEdge(nullptr);
  } else if (survivors == 1) {
    KelEdge* survivor = infos.edge1Deleted ? e2 : e1;
    if (_status == M2TuvMergerStatus_TuvMergeOK) {
      keep->AssignEdge(survivor);
      merge->AssignEdge(survivor);
    } else {
      (infos.edge1Deleted ? keep : merge)->AssignEdge(nullptr);
    }
  }

  cellMerger->ForceActivateOnWorkingBody();
  if (_trace) _trace->Print("::MergeVEdgesIn : MergeOK %d", _status == M2TuvMergerStatus_TuvMergeOK ? 1 : 0);
  if (IsTracedMerge()) OutMethod2("::MergeVEdgesIn");
  return _status == M2TuvMergerStatus_TuvMergeOK;
}

// ---- Incident host faces

int KelM2TuvMerger::GetIncidentKelFace(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelFace* faces[2]) {
  if (!vedge || !face || !faces) return 0;
  int nu = 0, nv = 0;
  KelM2TuvVFace*** grid = KelM2TuvFaceServices::Get().GetTVFaces(face, nu, nv);
  if (!grid) {
    if (nu > 0 && GetTraceLevel()) OutStr(" : KelM2TuvMerger::GetIncidentKelFace : TVFaces NULL\n");
    return 0;
  }
  // A border v-edge lies along a patch side, in the contours of the virtual faces of both
  // patches.
  const int wanted = vedge->GetMEdge() ? 1 : 2;
  int count = 0;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      KelM2TuvVFace* vface = grid[i][j];
      KelM2TuvObjects* contours = vface ? vface->GetContours() : nullptr;
      for (int k = 1; contours && k <= contours->Size(); ++k) {
        auto* contour = static_cast<KelM2TuvVContour*>((*contours)[k]);
        if (!contour->HoldsVEdge(vedge)) continue;
        M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
        // With this switch on, a contour for which GetDegenStatus answers true is passed over and
        // takes no place in the output.
        if (KelM2TuvVars::KelM2TuvIncidentDegen != 0 && contour->GetDegenStatus(status)) continue;
        // The contour's host face is stored and counted without a test for null, so a caller has
        // to test the entries, as GetIncidentKelFaces does.
        faces[count++] = contour->GetKelFace();
        if (count == wanted) return count;
      }
    }
  }
  return count;
}

int KelM2TuvMerger::GetIncidentKelFaces(KelM2TuvVEdge* vedge, KelM2TuvFace* excluded, KelListPtrKelFace& faces) {
  faces.RemoveAll();
  if (!vedge) return 0;
  const auto append = [&](KelM2TuvFace* face) {
    KelFace* found[2] = {nullptr, nullptr};
    const int n = GetIncidentKelFace(vedge, face, found);
    for (int k = 0; k < n; ++k)
      if (found[k]) faces.Append(found[k]);
  };
  for (int i = 0; i < 2; ++i) {
    KelM2TuvFace* face = vedge->GetMFace(i);
    if (face && face != excluded) append(face);
  }
  // A v-edge without M edge lies between two patches of one M face, so face 0 is searched here
  // even when it is the excluded one.
  if (!vedge->GetMEdge() && vedge->GetMFace(0)) append(vedge->GetMFace(0));
  return faces.Size();
}

// ---- Confused vertices

namespace {

// A box of padded points; empty until the first point, whatever the coordinates.
struct PaddedBox {
  bool empty = true;
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};

  void Add(const KelMathPoint& point, double pad) {
    const double c[3] = {point.x, point.y, point.z};
    for (int k = 0; k < 3; ++k) {
      // The flag stays true for all three axes of the first point, so the initial zeros never take
      // part in a comparison. Clearing it inside the loop would give the point (5, 5, 5) a box
      // starting at 0 in y and z.
      if (empty || low[k] > c[k] - pad) low[k] = c[k] - pad;
      if (empty || high[k] < c[k] + pad) high[k] = c[k] + pad;
    }
    empty = false;
  }
  bool Overlaps(const PaddedBox& other) const {
    if (empty || other.empty) return false;
    // A gap on one axis is enough to keep the boxes apart; boxes that just touch count as
    // overlapping.
    for (int k = 0; k < 3; ++k)
      if (high[k] < other.low[k] || other.high[k] < low[k]) return false;
    return true;
  }
};

struct DomainTable {
  KelListPtrKelVertex vertices;
  PaddedBox box;
  bool made = false;
};

void MakeTable(KelCell* cell, int position, double pad, DomainTable& table) {
  KelDomain* domain = cell->GetDomain(position);
  table = DomainTable();
  if (!domain) return;
  domain->GetVertices(table.vertices);
  table.made = true;
  for (int i = 1; i <= table.vertices.Size(); ++i) {
    KelMathPoint point;
    // A vertex without coordinates stays in the list but out of the box, and the pair search skips
    // it as well.
    if (table.vertices[i]->GetCoord(point)) table.box.Add(point, pad);
  }
}

bool IsAmongLastDomainVertices(KelCell* cell, const KelVertex* vertex) {
  const int n = cell->GetNbDomains();
  KelDomain* domain = n > 0 ? cell->GetDomain(n) : nullptr;
  if (!domain) return false;
  // The domain is asked again, because the table of the pass was filled before the merge.
  KelListPtrKelVertex vertices;
  domain->GetVertices(vertices);
  return vertices.Locate(vertex) != 0;
}

// One pass: the first confused pair found is merged. Answers whether a merge counted.
bool MergeFirstConfusedPair(KelM2TuvObject* caller, int depth, KelM2TuvVContour* contour, KelCell* cell,
                            KelGeometry* shell) {
  const int n = cell->GetNbDomains();
  if (n == 0) return false;
  KelM2TuvEngine* engine = caller ? caller->GetEngine() : nullptr;
  KEL_NULLTRAP(caller);
  KEL_NULLTRAP(engine);
  const KelM2TuvTransferContext& context = caller->GetContext();
  KEL_NULLTRAP(context.factory);
  KEL_NULLTRAP(context.factory->GetProtectedInterface());
  const double t = context.resolution;
  DomainTable last;
  MakeTable(cell, n, t, last);
  if (!last.made) return false;
  const bool itself = KelM2TuvVars::KelM2TuvSSConfusedVertices != 0 || KelM2TuvVars::KelM2TuvVCConfusedVertices != 0;
  // The last domain is compared with those before it, and with itself when either switch is on.
  // Three domains give partners 1 and 2, or 1 to 3; a single domain with both switches off has no
  // partner, so nothing is merged.
  const int partners = itself ? n : n - 1;
  for (int p = 1; p <= partners; ++p) {
    DomainTable partner;
    MakeTable(cell, p, t, partner);
    // A coarse filter before the comparison of pairs. Both boxes are padded by t, so a pair closer
    // than t is not lost, but farther ones can pass: with t = 0.001, points at x = 0 and x =
    // 0.0015 have overlapping boxes, yet 2.25e-6 is not below 1e-6 in the exact test.
    if (!partner.made || !partner.box.Overlaps(last.box)) continue;
    KelVertex* v1 = nullptr;
    KelVertex* v2 = nullptr;
    for (int i = 1; !v1 && i <= partner.vertices.Size(); ++i) {
      KelMathPoint p1;
      if (!partner.vertices[i]->GetCoord(p1)) continue;
      for (int k = 1; k <= last.vertices.Size(); ++k) {
        KelVertex* candidate = last.vertices[k];
        KelMathPoint p2;
        // Domains can share a vertex, and the last one may be compared with itself, so a vertex is
        // not paired with itself.
        if (candidate == partner.vertices[i] || !candidate->GetCoord(p2)) continue;
        if (p1.SquareDistanceTo(p2) < t * t) {
          v1 = partner.vertices[i];
          v2 = candidate;
          break;
        }
      }
    }
    if (!v1) continue;
    if (GetTraceLevel()) {
      KelUnicodeString text("::SearchAndMergeConfusedVerticesSTATIC");
      text.AppendPrintf(" (depth %d)", depth);
      AddStrAddress(v2, text, " : merging v2 ", nullptr);
      AddStrAddress(v1, text, " in v1 ", "\n");
      KelM2TuvObject::OutStr(text);
    }
    KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
    KelBody* working = services.GetWorkingBody(engine);
    KelCXForceActivate(working, shell ? shell : cell);
    KelM2TuvCellMerger* cellMerger = services.GetCellMerger(engine);
    bool gone1 = false, gone2 = false;
    // A missing cell merger gives -1 and so ends in the same error as a failed merge.
    const int result = cellMerger ? cellMerger->MergeKelVertices(v1, v2, 1, gone1, gone2) : -1;
    if (result != 0) {
      KelM2TuvObject::ErrStr(" : KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC : VERTEX MERGE FAILED\n");
      KelM2TuvThrowError_InternalErrorMiscError(
          "KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC : VERTEX MERGE FAILED");
    }
    if (contour && contour->GetVFace()) contour->GetVFace()->ReplaceKelVertex(v2, v1);
    // The merge counts once v2 has left the last domain. If v2 is still there, answering true
    // could make the next pass find the same pair again without end, so the remaining partners are
    // tried instead.
    if (!IsAmongLastDomainVertices(cell, v2)) return true;
  }
  return false;
}

}  // namespace

// One pair is merged per pass and the domains are asked again after it, since the merge
// changes the cells; the passes end when no confused pair is left. A loop, so that no stack
// depth follows the number of pairs.
void KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(KelM2TuvObject* caller, int depth,
                                                          KelM2TuvVContour* contour, KelCell* cell,
                                                          KelGeometry* shell) {
  if (!cell) return;
  bool merged = false;
  for (int pass = depth; MergeFirstConfusedPair(caller, pass, contour, cell, shell); ++pass) merged = true;
  // The depth given numbers the first pass in the trace. It also decides the closing activation,
  // which is made only for a call at depth 0 that merged something.
  if (!merged || depth != 0) return;
  if (KelM2TuvCellMerger* cellMerger = KelM2TuvEngineServices::Get().GetCellMerger(caller->GetEngine()))
    cellMerger->ForceActivateOnWorkingBody();
}

// ---- Thin loops

namespace {

bool UseOldOpL7() {
  // Presence alone counts, not the value's text, and the answer is kept for the rest of the
  // process.
  static const bool present = KelGetEnv("KelM2Tuv_useOldOpL7") != nullptr;
  return present;
}

KelPCurve* PCurveOn(KelEdgeCurve* edgeCurve, const KelSurface* surface) {
  return edgeCurve && surface ? edgeCurve->GetPCurve(surface) : nullptr;
}

// The host's limits records keep no status: limits are taken as set when they span something.
bool AreLimitsSet(const KelCrvLimits& limits) { return limits.GetHigh() > limits.GetLow(); }

}  // namespace

// Answers 1 for a thin loop and 0 for none, in one of three ways. With a second contour or a PIM
// import, the distances between the v-edges are tested first, then the confusion of their edge
// curves. Otherwise the environment switch selects a similar test that prefers p-curves on the
// contour's surface. Without the switch, a detector is run on the p-curves and no distance is
// measured here.
short KelM2TuvMerger::DetectThinLoop(double tolerance, KelM2TuvVEdge* vedge1, KelM2TuvVContour* contour,
                                     KelM2TuvVEdge* vedge2, KelM2TuvVContour* other) {
  if (!vedge1 || !vedge2 || !contour) return 0;
  KelM2TuvEngine* engine = contour->GetEngine();
  KEL_NULLTRAP(engine);
  const KelM2TuvTransferContext& context = contour->GetContext();
  KelGeoFactory* factory = context.factory;
  KEL_NULLTRAP(factory);
  KelEdgeCurve* c1 = vedge1->GetEdgeCurve();
  KelEdgeCurve* c2 = vedge2->GetEdgeCurve();
  // Squared distances against the squared tolerance: against the tolerance itself, ends
  // 0.03 apart would pass a tolerance of 0.001.
  const double squared = tolerance * tolerance;

  if (other || KelM2TuvEngineServices::Get().IsPimImport(engine)) {
    const double d1 = contour->SquareDistanceBetween(vedge1, vedge2, other);
    const double d2 = other ? other->SquareDistanceBetween(vedge2, vedge1, contour)
                            : contour->SquareDistanceBetween(vedge2, vedge1, nullptr);
    // The gap is measured both ways and both have to be below the limit. The negated form also
    // sends a distance that is not a number to the answer 0.
    if (!(d1 < squared && d2 < squared)) return 0;
    return KelM2TuvConfusionGeomTool::TryConfusion(context, c1, c2, tolerance);
  }

  KelM2TuvVFace* vface = contour->GetVFace();
  KelM2TuvPatch* patch = vface ? vface->GetPatch() : nullptr;
  KelSurface* surface = patch ? patch->GetSurface() : nullptr;
  // Both edge curves are needed before either p-curve is looked up. If one is missing, the
  // detector below gets no data and the answer is 0.
  KelPCurve* p1 = c1 && c2 ? PCurveOn(c1, surface) : nullptr;
  KelPCurve* p2 = c1 && c2 ? PCurveOn(c2, surface) : nullptr;

  if (UseOldOpL7()) {
    const double d1 = contour->SquareDistanceBetween(vedge1, vedge2, nullptr, p1 ? surface : nullptr,
                                                     p2 ? surface : nullptr);
    const double d2 = contour->SquareDistanceBetween(vedge2, vedge1, nullptr, p2 ? surface : nullptr,
                                                     p1 ? surface : nullptr);
    if (!(d1 < squared && d2 < squared)) return 0;
    if (p1 && p2) return KelM2TuvConfusionGeomTool::TryConfusion(context, p1, p2, tolerance);
    return KelM2TuvConfusionGeomTool::TryConfusion(context, c1, c2, tolerance);
  }

  KelListValPCurveDataElement data;
  KelPCurve* pcurves[2] = {p1, p2};
  for (int k = 0; k < 2; ++k) {
    if (!pcurves[k]) continue;
    PCurveDataElement element;
    element._pcurve = pcurves[k];
    pcurves[k]->GetLimits(element._limits);
    element._sameDirection = true;
    // The position tells which v-edge the p-curve belongs to, so the second keeps position 2 even
    // when the first is left out.
    element._position = k + 1;
    if (AreLimitsSet(element._limits)) data.Append(element);
  }
  // The host's own output, which prints only in its debug mode.
  if (!p1 || !p2) KelGevOutput::GetOut() << "KelM2TuvMerger::DetectThinLoop : missing pcurve for the creation of the operator\n";
  // With no usable p-curve the detector is not created, and the hold stays empty. One p-curve with
  // limits is enough for the attempt.
  KelM2TuvOperatorHold<KelThinLoopDetector> detector(
      data.Size() > 0 ? KelCreateThinLoopDetector(factory, context.SoftwareConfiguration(), tolerance, data)
                      : nullptr);
  if (!detector) {
    KelGevOutput::GetOut() << "KelM2TuvMerger::DetectThinLoop : KelThinLoopDetector not created\n";
    return 0;
  }
  detector->Run();
  return detector->GetResult() == 2 ? 1 : 0;
}
