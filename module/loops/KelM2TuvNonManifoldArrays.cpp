#include "KelM2TuvNonManifoldArrays.h"

#include <new>

#include "CROGEOTOO.h"
#include "KelGetEnv.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurface.h"
#include "KelGeoTypeCodes.h"
#include "KelSurface.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Junctions around a v-edge counted as before the fix of their wrap round the loop's end.
bool IsNoWrap() {
  static const bool before = KelGetEnv("KelM2Tuv_before_IR1024246") != nullptr;
  return before;
}

// A face of one patch is always split as before the fix of the patch test.
bool IsPatchTestInactive() {
  static const bool inactive = KelGetEnv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  return inactive;
}

KelUnicodeString Identity(const KelM2TuvVEdge* vedge) {
  KelUnicodeString text;
  if (vedge) KelM2TuvVEdgeServices::Get().AsObject(vedge)->TraceThis(text, nullptr, nullptr);
  return text;
}

void AppendJunctionLine(KelUnicodeString& text, const FNM_VABT_Entry& entry) {
  text.Append("_vedAB ");
  text.Append(Identity(entry._A._ved).ConvertToChar());
  text.Append(" ");
  text.Append(Identity(entry._B._ved).ConvertToChar());
  text.AppendPrintf(" : _ixt %2d", entry._ixt);
  if (entry._A._mpt) AddStrPoint(*entry._A._mpt, text, " : _mptA ");
  text.AppendPrintf(" : _dist %g", entry._dist);
}

void Link(FNM_VABT* table, int i, int j, KelRawCollint& found) {
  found.Append(i);
  table->_entries[i]._links.Append(j);
  table->_entries[j]._links.Append(i);
}

// The seam used twice by one loop is a seam edge and its twin, one on each side of the seam:
// the loop meets the seam's ends once from each side, and those two junctions are one point in
// space but a period apart on the face. That is how a closed face is bounded, not a loop that
// touches itself, so such a pair of junctions is no non-manifold contact.
bool HoldsEdge(const FNM_VABT_Entry& junction, const KelM2TuvEdge* edge) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (const FNM_VIFT_Entry* end : {&junction._A, &junction._B})
    if (end->_ved && vedgeCalls.GetMEdge(end->_ved) == edge) return true;
  return false;
}

bool AreTwinSides(const FNM_VABT_Entry& first, const FNM_VABT_Entry& second) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (const FNM_VIFT_Entry* end : {&first._A, &first._B}) {
    const KelM2TuvEdge* edge = end->_ved ? vedgeCalls.GetMEdge(end->_ved) : nullptr;
    if (!edge) continue;
    if (edge->GetSeamTwin() && HoldsEdge(second, edge->GetSeamTwin())) return true;
    if (edge->GetSeamTwinOf() && HoldsEdge(second, edge->GetSeamTwinOf())) return true;
  }
  return false;
}

// A junction where the loop meets a v-edge on the seam of a closed face, read on the face at
// the end of its other v-edge, the one off the seam. False for a junction off the seam, or one
// whose two v-edges both lie on it (no reading tells its side).
bool ReadOffTheSeam(KelM2TuvFace* face, const FNM_VABT_Entry& junction, KelM2TuvPatchParam& at) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const FNM_VIFT_Entry* off = nullptr;
  bool meetsSeam = false;
  for (const FNM_VIFT_Entry* end : {&junction._A, &junction._B}) {
    if (!end->_ved || (end->_ext != 0 && end->_ext != 1)) return false;
    if (vedgeCalls.GetUVSeamStatus(end->_ved, face))
      meetsSeam = true;
    else
      off = end;
  }
  if (!meetsSeam || !off) return false;
  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  if (vedgeCalls.GetSideRecordsOnPatch(off->_ved, face, nullptr, records) != 1) return false;
  KelM2TuvPatchParam start, end;
  vedgeCalls.CopyEndPatchParams(records[0], start, end);
  at = off->_ext == 0 ? start : end;
  return true;
}

// The loop meets the seam's ends once from each side: two junctions on one point in space but
// a period apart on the face. With a seam used twice they hold the seam edge and its twin;
// with a seam given as two edges, the readings of the junctions' v-edges off the seam lie
// across it. That is how a closed face is bounded, not a loop that touches itself.
bool AreSeamSides(KelM2TuvLoop* loop, const FNM_VABT_Entry& first, const FNM_VABT_Entry& second) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (AreTwinSides(first, second)) return true;
  KelM2TuvFace* face = loop ? loop->GetFatherFace() : nullptr;
  if (!face) return false;
  KelM2TuvPatchParam a, b;
  if (!ReadOffTheSeam(face, first, a) || !ReadOffTheSeam(face, second, b)) return false;
  if (!a.GetPatch() || !b.GetPatch()) return false;
  // Asked last: a face's closure is known once its patches are, which a junction on its seam
  // implies.
  const bool closedU = faces.IsSurfaceClosedOn(face, KelIsoParamV);
  const bool closedV = faces.IsSurfaceClosedOn(face, KelIsoParamU);
  if (!closedU && !closedV) return false;
  return CROGEOTOO::AreAcrossSeamDegen(loop, closedU, closedV, a, b, "::FNM_iter", nullptr, nullptr, nullptr);
}

// The lines of every junction found, with the junctions it is linked to.
void TraceFound(const FNM_VABT* table, const KelRawCollint& found, const char* jumpName, int trace) {
  KelM2TuvLoop* owner = table->_owner;
  if (found.Size() == 0) {
    if (!trace) return;
    if (jumpName)
      owner->OutObjectLevel("::LOO_Process_NONMAN_no_connection_confusion : ipFctNext = %s\n", jumpName);
    else
      owner->OutObjectLevel("::LOO_Process_NONMAN_no_connection_confusion\n");
    return;
  }
  if (jumpName)
    owner->OutObjectLevel("::LOO_Process_NONMAN_confusion_N : %d : ipFctNext = %s\n", found.Size(), jumpName);
  else
    owner->OutObjectLevel("::LOO_Process_NONMAN_confusion_N : %d\n", found.Size());
  for (int k = 1; k <= found.Size(); ++k) {
    owner->OutObjectLevel("::LOO_Process_NONMAN_confusion_I : %d/%d\n", k, found.Size());
    const FNM_VABT_Entry& entry = table->_entries[found[k]];
    KelUnicodeString line;
    AppendJunctionLine(line, entry);
    owner->OutObjectLevel("::LOO_Process_NONMAN_confusion_A : %s\n", line.ConvertToChar());
    for (int l = 1; l <= entry._links.Size(); ++l) {
      KelUnicodeString linked;
      AppendJunctionLine(linked, table->_entries[entry._links[l]]);
      owner->OutObjectLevel("::LOO_Process_NONMAN_confusion_B : %s\n", linked.ConvertToChar());
    }
  }
}

bool Within(const KelMathPoint* p, const KelMathPoint* q, double tolerance) {
  return p && q && p->DistanceTo(*q) <= tolerance;
}

}  // namespace

FNM_VABT_Entry::FNM_VABT_Entry() : _dist(KelMathInfinite) {}

FNM_VIFT* FNM_VIFT_New(KelM2TuvLoop* owner, int capacity) {
  if (!owner || capacity < 1) return nullptr;
  auto* table = new (std::nothrow) FNM_VIFT;
  if (!table) return nullptr;
  table->_entries = new (std::nothrow) FNM_VIFT_Entry[static_cast<size_t>(capacity)];
  if (!table->_entries) {
    delete table;
    return nullptr;
  }
  table->_capacity = capacity;
  table->_owner = owner;
  return table;
}

FNM_VIFT_Entry* FNM_VIFT_Add(FNM_VIFT* table, KelMathPoint* point, int extremity, KelM2TuvVEdge* vedge,
                             int position, int side) {
  if (!table || !table->_entries || table->_count >= table->_capacity) return nullptr;
  FNM_VIFT_Entry& entry = table->_entries[table->_count];
  entry._mpt = point;
  entry._ext = extremity;
  entry._ved = vedge;
  entry._ixl = position;
  entry._sid = side;
  entry._ixt = table->_count++;
  return &entry;
}

void FNM_VIFT_Delete(FNM_VIFT*& table) {
  if (!table) return;
  delete[] table->_entries;
  delete table;
  table = nullptr;
}

void FNM_VIFT_Dump(const FNM_VIFT* table, const char* name) {
  if (!table || !table->_owner) return;
  for (int i = 0; i < table->_count; ++i) {
    const FNM_VIFT_Entry& entry = table->_entries[i];
    KelUnicodeString line;
    line.AppendPrintf("%s : _mpt ", name ? name : "");
    if (entry._mpt)
      line.AppendPrintf("(%+.4f,%+.4f,%+.4f)", entry._mpt->x, entry._mpt->y,
                        entry._mpt->z);
    AddStrExtremity(entry._ext, line, " : _ext ", nullptr);
    line.Append(" : _ved ");
    line.Append(Identity(entry._ved).ConvertToChar());
    line.AppendPrintf(" : _ixl %2d : _sid %+d : _ixt %2d", entry._ixl, entry._sid, entry._ixt);
    table->_owner->OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

FNM_VABT* FNM_VABT_New(KelM2TuvLoop* owner, int capacity) {
  if (!owner || capacity < 1) return nullptr;
  auto* table = new (std::nothrow) FNM_VABT;
  if (!table) return nullptr;
  table->_entries = new (std::nothrow) FNM_VABT_Entry[static_cast<size_t>(capacity)];
  if (!table->_entries) {
    delete table;
    return nullptr;
  }
  table->_capacity = capacity;
  table->_owner = owner;
  table->_tolerance = owner->GetContext().resolution;
  return table;
}

FNM_VABT_Entry* FNM_VABT_Add(FNM_VABT* table, const FNM_VIFT_Entry* a, const FNM_VIFT_Entry* b) {
  if (!table || !table->_entries || !table->_owner || !a || !b || !a->_mpt || !b->_mpt) return nullptr;
  if (table->_count >= table->_capacity) return nullptr;
  FNM_VABT_Entry& entry = table->_entries[table->_count];
  entry._A = *a;
  entry._B = *b;
  entry._ixt = table->_count++;
  entry._dist = a->_mpt->DistanceTo(*b->_mpt);
  return &entry;
}

void FNM_VABT_Delete(FNM_VABT*& table) {
  if (!table) return;
  delete[] table->_entries;
  delete table;
  table = nullptr;
}

void FNM_VABT_Dump(const FNM_VABT* table, const char* name) {
  if (!table || !table->_owner) return;
  for (int i = 0; i < table->_count; ++i) {
    KelUnicodeString line;
    line.AppendPrintf("%s : ", name ? name : "");
    AppendJunctionLine(line, table->_entries[i]);
    table->_owner->OutObjectLevel("%s\n", line.ConvertToChar());
  }
}

int FNM_pFct_jump3(int n, int i) { return n > 0 ? (i + 3) % n : 0; }
int FNM_pFct_jump4(int n, int i) { return n > 0 ? (i + 4) % n : 0; }

int FNM_iter(FNM_VABT* table, FNM_pFct jump, const char* jumpName, KelRawCollint& found, int trace) {
  found.RemoveAll();
  if (!jump || !table || !table->_entries || !table->_owner) return 0;
  const int n = table->_count;
  for (int i = 0; i < n; ++i) {
    const int j = jump(n, i);
    if (j >= 0 && j < n) continue;
    table->_owner->ErrObjectLevel("::FNM_iter_tst : ixTc ixTn : %2d %2d : error\n", i, j);
    table->_owner->ErrObjectLevel("::LOO_Process_NONMAN::FNM_iter_tst__KO : ipFctNext %s\n", jumpName ? jumpName : "");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const int j = jump(n, i);
    if (j == i) continue;
    const KelMathPoint* pi = table->_entries[i]._A._mpt;
    const KelMathPoint* pj = table->_entries[j]._A._mpt;
    if (!pi || !pj) return 0;
    const double distance = pi->DistanceTo(*pj);
    if (distance > table->_tolerance) continue;
    if (AreSeamSides(table->_owner, table->_entries[i], table->_entries[j])) continue;
    Link(table, i, j, found);
    if (trace) {
      KelUnicodeString line;
      line.AppendPrintf("::LOO_Process_NONMAN : %s : confusionNM %d : ixTc ixTn : %2d %2d", jumpName ? jumpName : "",
                        found.Size(), i, j);
      AddStrPoint(*pi, line, " : mpt_currA ");
      line.AppendPrintf(" : distAA %g\n", distance);
      table->_owner->OutObjectLevel("%s", line.ConvertToChar());
    }
  }
  TraceFound(table, found, jumpName ? jumpName : "", trace);
  return found.Size();
}

namespace {

// The two ends of the v-edge that junctions before and after hold in common.
bool EndsOf(const FNM_VABT_Entry& before, const FNM_VABT_Entry& after, const KelMathPoint*& p,
            const KelMathPoint*& q) {
  const FNM_VIFT_Entry* pairs[4][2] = {
      {&before._A, &after._A}, {&before._A, &after._B}, {&before._B, &after._A}, {&before._B, &after._B}};
  for (auto& pair : pairs) {
    if (pair[0]->_ved && pair[0]->_ved == pair[1]->_ved) {
      p = pair[0]->_mpt;
      q = pair[1]->_mpt;
      return true;
    }
  }
  return false;
}

}  // namespace

int FNM_iter_dupcouples(FNM_VABT* table, KelRawCollint& found, int trace, int m, const int* positions) {
  found.RemoveAll();
  if (!table || !table->_entries || !table->_owner) return 0;
  const int n = table->_count;
  const double t = table->_tolerance;
  const bool noWrap = IsNoWrap();
  for (int c = 0; positions && 2 * c < m - 1; ++c) {
    const int a = positions[2 * c];
    const int b = positions[2 * c + 1];
    const int last = noWrap ? n - 1 : n;
    if (a < 1 || a > last || b < 1 || b > last) return 0;
    const int j1 = a - 1, j2 = noWrap ? a : a % n;
    const int j3 = b - 1, j4 = noWrap ? b : b % n;
    for (int j : {j1, j2, j3, j4})
      if (!table->_entries[j]._A._ved || !table->_entries[j]._B._ved) return 0;
    const KelMathPoint *p1 = nullptr, *q1 = nullptr, *p2 = nullptr, *q2 = nullptr;
    if (!EndsOf(table->_entries[j1], table->_entries[j2], p1, q1)) return 0;
    if (!EndsOf(table->_entries[j3], table->_entries[j4], p2, q2)) return 0;
    if (Within(p1, p2, t))
      Link(table, j1, j3, found);
    else if (Within(p1, q2, t))
      Link(table, j1, j4, found);
    if (Within(q1, p2, t))
      Link(table, j2, j3, found);
    else if (Within(q1, q2, t))
      Link(table, j2, j4, found);
  }
  TraceFound(table, found, nullptr, trace);
  return found.Size();
}

int FNM_IsSplitNeeded(const FNM_VABT* table, KelM2TuvLoop* loop) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!loop || !table || !table->_entries) return 0;
  KelM2TuvFace* face = loop->GetFatherFace();
  if (!face) return 0;
  if (!IsPatchTestInactive() && faces.NBU(face) * faces.NBV(face) == 1) return 1;
  for (int i = 0; i < table->_count; ++i) {
    const FNM_VABT_Entry& first = table->_entries[i];
    if (first._links.Size() == 0) continue;
    KelM2TuvPatch* remembered = nullptr;
    for (int k = 0; k <= first._links.Size(); ++k) {
      const FNM_VABT_Entry& junction = k == 0 ? first : table->_entries[first._links[k]];
      if (!junction._A._ved || !junction._B._ved) continue;
      KelM2TuvPatch* pa[2] = {nullptr, nullptr};
      KelM2TuvPatch* pb[2] = {nullptr, nullptr};
      if (vedgeCalls.GetUVPatches(junction._A._ved, face, pa) != 1 ||
          vedgeCalls.GetUVPatches(junction._B._ved, face, pb) != 1)
        continue;
      KelM2TuvPatch* patchA = pa[0] ? pa[0] : pa[1];
      KelM2TuvPatch* patchB = pb[0] ? pb[0] : pb[1];
      if (patchA != patchB) return 1;
      if (remembered && remembered != patchA) return 1;
      remembered = patchA;
    }
  }
  return 0;
}

bool FNM_IsLoopOnCylinder(const KelM2TuvLoop* loop) {
  KelM2TuvFace* face = loop ? loop->GetFatherFace() : nullptr;
  KelM2TuvSurface* surface = face ? KelM2TuvFaceServices::Get().GetM2TuvSurface(face) : nullptr;
  if (!surface) return false;
  KelListPtrKelSurface surfaces;
  surface->GetAvailableGeometry(surfaces);
  return surfaces.Size() == 1 && surfaces[1] && surfaces[1]->IsATypeOf(KelCylinderTypeCode);
}
