/*
 * Turns the seam records gathered during a transfer into hidden seam attributes on the host's
 * edges and vertices. Records enter through AddVEdgeInfo and AddVertexInfo, and ReplaceMergedEdge
 * keeps them on living edges while cells are merged. BuildEdgesFromInfos then groups the v-edge
 * records by host edge, and GetFacesKelM2TuvHiddenSeamEdge flags first the edges, then their end
 * vertices, then the recorded vertices. Merges have to be reported before the grouping, since the
 * groups do not follow them. The manager owns both the records and the groups, and frees those of
 * one transfer when the next is grouped.
 */
#include "KelM2TuvHiddenSeamManager.h"

#include <algorithm>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelTopHiddenSeamCellDecorator.h"
#include "KelVertex.h"
#include "KelXlatorTextBuilders.h"

namespace {

constexpr int EdgeTableBuckets = 100;
constexpr const char* FlagTitle = "KelM2TuvHiddenSeamManager::GetFacesKelM2TuvHiddenSeamEdge";
constexpr const char* CheckTitle = "KelM2TuvHiddenSeamManager::CheckDeletedCED : HSM : CHKDEL";

bool IsTraced() {
  // The trace level is read once, at the first call; a level changed later in the process has no
  // effect here.
  static const bool traced = GetTraceLevel() != 0;
  return traced;
}

const char* StatusName(int status) {
  switch (status) {
    case KelM2TuvHiddenSeamEdgeInfo::HIDDENSEAM_UNK: return "HIDDENSEAM_UNK";
    case KelM2TuvHiddenSeamEdgeInfo::HIDDENSEAMVEDGE_MERGING: return "HIDDENSEAMVEDGE_MERGING";
    case KelM2TuvHiddenSeamEdgeInfo::HIDDENSEAMVEDGE_SEAMMFA: return "HIDDENSEAMVEDGE_SEAMMFA";
    default: return "HIDDENSEAMVEDGE_error";
  }
}

const char* YesNo(bool yes) { return yes ? "OUI" : "NON"; }

}  // namespace

// The pointers are stored without AddRef, unlike the vertex of a vertex record, so the record does
// not keep its edge or face alive through a merge.
void KelM2TuvHiddenSeamEdgeInfo::Set(KelM2TuvVEdge* vedge, KelM2TuvVContour* contour, KelFace* face, KelEdge* edge,
                                     int status) {
  _vedge = vedge;
  _contour = contour;
  _face = face;
  _edge = edge;
  _status = status;
  _kind = VEdgeKind;
}

void KelM2TuvHiddenSeamEdgeInfo::Dump(const char* prefix) const {
  KelUnicodeString line("KelM2TuvHiddenSeamEdgeInfo : HSM");
  if (prefix) line.Append(prefix);
  AddStrAddress(_vedge, line, " : vedge ");
  AddStrAddress(_contour, line, " : contour ");
  line.Append(" : edge ");
  KelM2TuvTuvChecker::AddStrGeometry(_edge, line);
  line.Append(" : face ");
  KelM2TuvTuvChecker::AddStrGeometry(_face, line);
  line.Append(" : ");
  line.Append(StatusName(_status));
  line.Append("\n");
  OutPrintUS(line);
}

KelM2TuvHiddenSeamVertexInfo::~KelM2TuvHiddenSeamVertexInfo() {
  if (_vertex) _vertex->Release();
}

void KelM2TuvHiddenSeamVertexInfo::Set(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelVertex* vertex) {
  // An incomplete call leaves the record as it was, its kind included, so it does not become a
  // vertex record with a hole in it.
  if (!vedge1 || !vedge2 || !vertex) return;
  // The new vertex is referenced before the old one is released: setting the same vertex again
  // could otherwise drop its last reference.
  vertex->AddRef();
  if (_vertex) _vertex->Release();
  _vedge1 = vedge1;
  _vedge2 = vedge2;
  _vertex = vertex;
  _kind = VertexKind;
}

int KelM2TuvHiddenSeamEdge::AddInfo(KelM2TuvHiddenSeamInfo* info) {
  if (!info) return 0;
  return _infos.Append(info);
}

// Answers 2 only for an edge with exactly two records, both of the v-edge kind. Another number of
// records is returned as it is, with both faces null: three records give 3, a border edge with one
// gives 1. The caller compares the answer with 2 and needs no other error sign.
int KelM2TuvHiddenSeamEdge::FillTfaces() {
  _ncfa = 0;
  _face1 = _face2 = nullptr;
  if (!_edge || _infos.Size() == 0) return 0;
  if (_infos.Size() != 2) {
    if (IsErrTraceActive()) {
      KelUnicodeString line("KelM2TuvHiddenSeamEdge::FillTfaces : ");
      AddStr(line, false);
      line.AppendPrintf(" : HSM_ERROR : _ncfa %d\n", _ncfa);
      ErrPrintUS(line);
    }
    return _infos.Size();
  }
  for (int i = 1; i <= 2; ++i) {
    // A record of another kind is passed over without counting, so the first v-edge record fills
    // _face1 wherever it stands, and the answer drops to 1. A null face is still counted, which is
    // why FlagEdges tests the faces again.
    if (_infos[i]->GetType() != KelM2TuvHiddenSeamInfo::VEdgeKind) continue;
    KelFace* face = static_cast<KelM2TuvHiddenSeamEdgeInfo*>(_infos[i])->GetFace();
    (_ncfa == 0 ? _face1 : _face2) = face;
    ++_ncfa;
  }
  return _ncfa;
}

void KelM2TuvHiddenSeamEdge::AddStr(KelUnicodeString& text, bool full) const {
  // A deleted edge may be gone: only its address is shown.
  if (_deleted)
    KelM2TuvCellMerger::AddStrEdgeDeleted(text, _edge, true, nullptr, nullptr);
  else
    KelM2TuvTuvChecker::AddStrGeometry(_edge, text);
  if (!full) return;
  text.Append("_");
  KelM2TuvTuvChecker::AddStrGeometry(_face1, text);
  text.Append("_");
  KelM2TuvTuvChecker::AddStrGeometry(_face2, text);
}

KelM2TuvHiddenSeamManager::KelM2TuvHiddenSeamManager(KelM2TuvEngine* engine)
    : KelM2TuvObject(engine, KelM2TuvTypeHSM), _edgeTable(new KelGevHashTableWithAssoc(EdgeTableBuckets)) {}

// The groups point to records that _infos owns, so each record is deleted once, from that list.
KelM2TuvHiddenSeamManager::~KelM2TuvHiddenSeamManager() {
  for (int i = 1; i <= _infos.Size(); ++i) delete _infos[i];
  _infos.RemoveAll();
  for (int i = 1; i <= _edges.Size(); ++i) delete _edges[i];
  _edges.RemoveAll();
  delete _edgeTable;
  _edgeTable = nullptr;
}

void KelM2TuvHiddenSeamManager::TraceIdent(KelUnicodeString& text) const {
  if (KelM2TuvVars::KelM2TuvEngineId != 0) {
    KelM2TuvObject::TraceIdent(text);
    return;
  }
  AddStrIdentNamed("HSM", GetM2TuvObjectId(), text, nullptr, nullptr);
}

// Takes ownership of the record. The number returned is its place in _infos, counted from 1, and
// holds until the next BuildEdgesFromInfos, which drops old records and renumbers the rest.
int KelM2TuvHiddenSeamManager::Register(KelM2TuvHiddenSeamInfo* info) {
  const int index = _infos.Append(info);
  if (IsTraced()) {
    KelUnicodeString prefix;
    prefix.AppendPrintf("%d", index);
    info->Dump(prefix.c_str());
  }
  return index;
}

int KelM2TuvHiddenSeamManager::AddVEdgeInfo(KelM2TuvVEdge* vedge, KelM2TuvVContour* contour, KelFace* face,
                                            KelEdge* edge, int status) {
  auto* info = new KelM2TuvHiddenSeamEdgeInfo();
  info->Set(vedge, contour, face, edge, status);
  // The index by edge lets a merge find its records without walking the whole list. A record
  // without an edge stays in _infos alone and is passed over at grouping.
  if (edge) _recordsByEdge.emplace(edge, info);
  return Register(info);
}

// Moves the records of an edge that a merge removed to the edge that took its place. If each had
// one record, the survivor ends with two, which is the number FillTfaces asks for. Moved records
// are indexed under the survivor, so they follow when that edge is merged in its turn.
void KelM2TuvHiddenSeamManager::ReplaceMergedEdge(const KelEdge* dead, KelEdge* survivor) {
  if (!dead || !survivor || dead == survivor) return;
  auto range = _recordsByEdge.equal_range(dead);
  std::vector<KelM2TuvHiddenSeamEdgeInfo*> moved;
  // The records are copied out first, because the erase below invalidates the iterators of the
  // range.
  for (auto it = range.first; it != range.second; ++it) moved.push_back(it->second);
  _recordsByEdge.erase(range.first, range.second);
  for (KelM2TuvHiddenSeamEdgeInfo* info : moved) {
    info->SetEdge(survivor);
    _recordsByEdge.emplace(survivor, info);
  }
}

int KelM2TuvHiddenSeamManager::AddVertexInfo(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelVertex* vertex) {
  auto* info = new KelM2TuvHiddenSeamVertexInfo();
  info->Set(vedge1, vedge2, vertex);
  return Register(info);
}

// Frees what the last grouping used and keeps what was recorded since. With five records and
// _builtInfos at 3, records 1 to 3 are deleted, and 4 and 5 become 1 and 2.
void KelM2TuvHiddenSeamManager::ReleaseBuiltTransfer() {
  for (int i = 1; i <= _edges.Size(); ++i) delete _edges[i];
  _edges.RemoveAll();
  _edgeTable->RemoveAll();
  // -1 stands for not counted yet; CheckDeletedCED starts again from 0.
  _deletedCount = -1;
  KelListOfKelM2TuvHiddenSeamInfo current;
  for (int i = 1; i <= _infos.Size(); ++i) {
    if (i <= _builtInfos)
      delete _infos[i];
    else
      current.Append(_infos[i]);
  }
  _infos = current;
  // The kept records have not been grouped, so a second call in a row deletes none of them.
  _builtInfos = 0;
  // The index held pointers to the deleted records. The kept ones leave it too, so from here on
  // ReplaceMergedEdge no longer finds them.
  _recordsByEdge.clear();
}

// Makes one group for each distinct host edge, in the order the edges are first met in the
// records. Vertex records and records without an edge stay in _infos ungrouped.
void KelM2TuvHiddenSeamManager::BuildEdgesFromInfos() {
  // The records of the transfer before were grouped and flagged then.
  ReleaseBuiltTransfer();
  for (int i = 1; i <= _infos.Size(); ++i) {
    KelM2TuvHiddenSeamInfo* info = _infos[i];
    if (info->GetType() != KelM2TuvHiddenSeamInfo::VEdgeKind) continue;
    KelEdge* edge = static_cast<KelM2TuvHiddenSeamEdgeInfo*>(info)->GetEdge();
    if (!edge) continue;
    auto* seamEdge = static_cast<KelM2TuvHiddenSeamEdge*>(_edgeTable->LocateAssoc(edge));
    if (!seamEdge) {
      seamEdge = new KelM2TuvHiddenSeamEdge();
      seamEdge->SetEdge(edge);
      _edges.Append(seamEdge);
      _edgeTable->Insert(edge, seamEdge);
    }
    seamEdge->AddInfo(info);
  }
  // Marks the present records as used by this grouping. Calling again with no new record in
  // between deletes them all and leaves no group.
  _builtInfos = _infos.Size();
}

// Null for an edge without a group, as for every edge before the first grouping. The group belongs
// to the manager and is gone at the next BuildEdgesFromInfos.
KelM2TuvHiddenSeamEdge* KelM2TuvHiddenSeamManager::FindHiddenSeamEdge(KelEdge* edge) const {
  return static_cast<KelM2TuvHiddenSeamEdge*>(_edgeTable->LocateAssoc(edge));
}

// Marks the groups whose edge the merger lists as deleted and returns their number. FlagEdges and
// AddStr rely on that mark to keep away from an edge that may no longer exist.
int KelM2TuvHiddenSeamManager::CheckDeletedCED() {
  _deletedCount = 0;
  if (_edges.Size() == 0 || !GetEngine()) return 0;
  // Without a merger nothing was merged, so nothing was deleted.
  const KelM2TuvCellMerger* merger = GetCellMerger();
  if (!merger) return 0;
  for (int i = 1; i <= _edges.Size(); ++i) {
    KelM2TuvHiddenSeamEdge* seamEdge = _edges[i];
    // A group marked by an earlier call is counted again, so repeated calls give the total and not
    // just the newly found ones.
    if (!seamEdge || !(seamEdge->IsDeleted() || merger->IsDeletedEdge(seamEdge->GetEdge()))) continue;
    seamEdge->SetDeleted();
    ++_deletedCount;
    if (!IsTraced()) continue;
    KelUnicodeString line(CheckTitle);
    line.AppendPrintf(" : HSE_%d : ", i);
    seamEdge->AddStr(line, false);
    line.Append("\n");
    OutPrintUS(line);
  }
  if (_deletedCount != 0 && IsTraced())
    OutPrintf("%s : number of KelEdge of PHSE deleted : %d on %d PHSE : error\n", CheckTitle, _deletedCount,
              _edges.Size());
  return _deletedCount;
}

// Returns 0 on every path, so the result does not tell whether anything was flagged.
int KelM2TuvHiddenSeamManager::GetFacesKelM2TuvHiddenSeamEdge(KelBody* body) {
  KelM2TuvEngine* engine = GetEngine();
  // With no edge group nothing is flagged, and the vertex records are not looked at either.
  if (_edges.Size() == 0 || !engine) return 0;
  KelSoftwareConfiguration* configuration = engine->GetSoftwareConfigurationMMM();
  if (!configuration) return 0;
  // The check comes before the flagging because it sets the deleted marks that FlagEdges reads.
  if (CheckDeletedCED() != 0 && IsTraced())
    OutPrintf("%s : HSM : CHKDEL : number of KelEdge of PHSE deleted : %d on %d PHSE : error\n", FlagTitle,
              _deletedCount, _edges.Size());
  FlagEdges(configuration);
  // Has to follow FlagEdges, which fills the two faces and sets the mark that this step tests on
  // each group.
  FlagEdgeEndVertices(body, configuration);
  FlagVerticesBetweenVEdges(configuration);
  return 0;
}

void KelM2TuvHiddenSeamManager::FlagEdges(KelSoftwareConfiguration* configuration) {
  for (int i = 1; i <= _edges.Size(); ++i) {
    KelM2TuvHiddenSeamEdge* seamEdge = _edges[i];
    if (!seamEdge) continue;
    KelUnicodeString line(FlagTitle);
    line.AppendPrintf(" : HSE_%d : ", i);
    if (seamEdge->IsDeleted()) {
      seamEdge->AddStr(line, false);
      line.Append(" : DELETED : DISCARDED\n");
      if (IsTraced()) OutPrintUS(line);
      continue;
    }
    const int filled = seamEdge->FillTfaces();
    seamEdge->AddStr(line, true);
    // An edge with one record, or with three or more, does not separate exactly two recorded
    // faces, so it is dropped before any mark is set.
    if (filled != 2) {
      line.AppendPrintf(" : ncfafill = %d != %d : DISCARDED\n", filled, 2);
      if (IsTraced()) OutPrintUS(line);
      continue;
    }
    KelEdge* edge = seamEdge->GetEdge();
    const bool complete = seamEdge->GetNbFaces() == 2 && edge && seamEdge->GetFace1() && seamEdge->GetFace2();
    // The mark is set before the host is called and stays when the host refuses: it says that the
    // flag was asked for, not that it was granted.
    seamEdge->SetMarked(complete);
    if (!complete) continue;
    // The host's answer does not change the record: the flag was asked for.
    if (KelError* error = GevTkCompatCtx([&] {
          KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(edge, seamEdge->GetFace1(), seamEdge->GetFace2(),
                                                           configuration);
        }))
      error->Flush();
    line.Append(" : HSM_ATTRIB_SET_EFF\n");
    if (IsTraced()) OutPrintUS(line);
  }
}

namespace {

// One side of a flagged edge: the host face there, and the v-edges before and after the
// edge's v-edge in the loop of that face's contour.
struct SeamSide {
  KelM2TuvVEdge* before = nullptr;
  KelM2TuvVEdge* after = nullptr;
  KelFace* face = nullptr;
};

// Vertices are compared by address, so only the very same host vertex matches, not another one at
// the same point. A null edge or vertex ends nowhere.
bool Ends(const KelEdge* edge, const KelVertex* vertex) {
  return edge && vertex &&
         (edge->GetVertex(KelEdge::StartSide) == vertex || edge->GetVertex(KelEdge::EndSide) == vertex);
}

// The record's neighbours in its contour's loop, read in the face's direction; false for a
// loop of two v-edges or fewer, whose neighbours are the edge itself.
bool FindNeighbours(const KelM2TuvHiddenSeamEdgeInfo& record, KelM2TuvFace* mface, SeamSide& side) {
  std::vector<KelM2TuvVEdge*> loop;
  KelM2TuvVEdgeIterator iter(record.GetContour());
  while (KelM2TuvVEdge* vedge = iter.Next()) loop.push_back(vedge);
  // A face orientation below 1 means the contour runs against the face. Reversing the list swaps
  // before and after, so that both are given in the face's direction.
  if (mface->GetFaceOri() < 1) std::reverse(loop.begin(), loop.end());
  const int n = static_cast<int>(loop.size());
  if (n <= 2) return false;
  const auto at = std::find(loop.begin(), loop.end(), record.GetVEdge());
  if (at == loop.end()) return false;
  const int p = static_cast<int>(at - loop.begin());
  // The loop is closed, so the neighbours wrap around. With four v-edges and the record at 0,
  // before is (0 + 4 - 1) % 4 = 3 and after is 1; at 3, after is 0. Adding n keeps the index from
  // going negative at the first place.
  side.before = loop[(p + n - 1) % n];
  side.after = loop[(p + 1) % n];
  side.face = record.GetFace();
  return side.before && side.after;
}

// The edge that continues the seam at the vertex on that side, null when neither neighbour's
// edge ends there.
KelEdge* Continuation(const SeamSide& side, const KelVertex* vertex) {
  // The edge before is tried first and wins when both neighbours end at the vertex.
  if (Ends(side.before->GetEdge(), vertex)) return side.before->GetEdge();
  if (Ends(side.after->GetEdge(), vertex)) return side.after->GetEdge();
  return nullptr;
}

}  // namespace

// Finds, for each side of a flagged edge, the edges next to it in that face's loop, then flags an
// end vertex when the seam has a continuing edge there on both sides. The host gets the vertex
// with those two edges, not with the seam edge itself.
void KelM2TuvHiddenSeamManager::FlagEdgeEndVertices(KelBody*, KelSoftwareConfiguration* configuration) {
  for (int i = 1; i <= _edges.Size(); ++i) {
    KelM2TuvHiddenSeamEdge* seamEdge = _edges[i];
    if (!seamEdge || !seamEdge->IsMarked() || !seamEdge->GetEdge()) continue;
    KelEdge* edge = seamEdge->GetEdge();
    // The edge lies in the body: its own mark answers for the body.
    if (!KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(edge)) continue;
    const KelListOfKelM2TuvHiddenSeamInfo& infos = seamEdge->GetInfos();
    SeamSide sides[2];
    int filled = 0;
    for (int k = 1; infos.Size() > 1 && k <= infos.Size() && filled < 2; ++k) {
      if (infos[k]->GetType() != KelM2TuvHiddenSeamInfo::VEdgeKind) continue;
      const auto& record = *static_cast<const KelM2TuvHiddenSeamEdgeInfo*>(infos[k]);
      KelM2TuvVContour* contour = record.GetContour();
      KelM2TuvVFace* vface = contour ? contour->GetVFace() : nullptr;
      KelM2TuvFace* mface = vface ? vface->GetMFace() : nullptr;
      KelFace* face = record.GetFace();
      // Only a record that leads to an M face, and whose host face is one of the two flagged with
      // the edge, can serve as a side.
      if (!mface || !face || (face != seamEdge->GetFace1() && face != seamEdge->GetFace2())) continue;
      // The two sides must be different faces. When both records name the same face, filled stays
      // at 1 and the end vertices are left alone.
      if ((filled > 0 && sides[0].face == face) || record.GetEdge() != edge) continue;
      // A failed search does not advance filled, so the next record reuses the same place.
      if (FindNeighbours(record, mface, sides[filled])) ++filled;
    }
    if (filled < 2) continue;
    KelVertex* ends[2] = {edge->GetVertex(KelEdge::StartSide), edge->GetVertex(KelEdge::EndSide)};
    for (KelVertex* vertex : ends) {
      KelEdge* first = vertex ? Continuation(sides[0], vertex) : nullptr;
      KelEdge* second = vertex ? Continuation(sides[1], vertex) : nullptr;
      // Each end is judged on its own: one vertex may be flagged while the other has no
      // continuation on one side and is skipped.
      if (!first || !second) continue;
      if (KelError* error = GevTkCompatCtx(
              [&] { KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(vertex, first, second, configuration); }))
        error->Flush();
      if (IsTraced()) {
        KelUnicodeString line(FlagTitle);
        line.AppendPrintf(" : HSM : HSVEE : HSM_ATTRIB_SET_VEE : HSE_%d : ", i);
        seamEdge->AddStr(line, false);
        line.Append("\n");
        OutPrintUS(line);
      }
    }
  }
}

// Walks the records and not the groups, since vertex records are never grouped. The edges are read
// from the v-edges now, not when the vertex was recorded, so an edge assigned to a v-edge in the
// meantime is the one used.
void KelM2TuvHiddenSeamManager::FlagVerticesBetweenVEdges(KelSoftwareConfiguration* configuration) {
  for (int i = 1; i <= _infos.Size(); ++i) {
    if (_infos[i]->GetType() != KelM2TuvHiddenSeamInfo::VertexKind) continue;
    const auto* record = static_cast<const KelM2TuvHiddenSeamVertexInfo*>(_infos[i]);
    KelVertex* vertex = record->GetVertex();
    KelEdge* first = record->GetVEdge1() ? record->GetVEdge1()->GetEdge() : nullptr;
    KelEdge* second = record->GetVEdge2() ? record->GetVEdge2()->GetEdge() : nullptr;
    if (!vertex || !first || !second) continue;
    if (KelError* error = GevTkCompatCtx(
            [&] { KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(vertex, first, second, configuration); }))
      error->Flush();
  }
}

void KelM2TuvHiddenSeamManager::DumpHiddenSeamManager(KelBody* body) const {
  KelM2TuvEngine* engine = GetEngine();
  if (!engine || !body) return;
  OutPrintf("KelM2TuvHiddenSeamManager::DumpHiddenSeamManager : body %u\n", body->GetPersistentTag());
  if (engine->GetFactory())
    OutPrintf("KelM2TuvHiddenSeamManager::DumpHiddenSeamManager : factory flaguee HiddenSeam : %s\n",
              YesNo(KelTopHiddenSeamCellDecorator::IsActive(engine->GetFactory())));
  for (int i = 1; i <= _edges.Size(); ++i) {
    const KelM2TuvHiddenSeamEdge* seamEdge = _edges[i];
    if (!seamEdge) continue;
    KelUnicodeString line("KelM2TuvHiddenSeamManager::DumpHiddenSeamManager : HSM_CHK");
    line.AppendPrintf(" : HSE_%d : ", i);
    seamEdge->AddStr(line, true);
    line.Append(" : ismarked M2Tuv SetHiddenSeamCell : ");
    line.Append(YesNo(seamEdge->IsMarked()));
    // The host is asked only about marked edges. OUI for the mark followed by NON from the host
    // shows a flag that was asked for and not kept, as FlagEdges flushes the host's error without
    // clearing the mark.
    if (seamEdge->IsMarked()) {
      line.Append(" : IsHiddenSeamCell : ");
      line.Append(YesNo(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(seamEdge->GetEdge())));
    }
    line.Append("\n");
    OutPrintUS(line);
  }
}
