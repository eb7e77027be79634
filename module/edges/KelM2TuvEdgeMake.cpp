// Level 3 of an edge: its v-edges made from the merged p-curve lists of its faces, linked and
// chained in each face; and the later repairs that read them (a tiny end v-edge folding back at
// a junction, an edge handed from a thin loop to its valid neighbour).
#include <cstdio>
#include <vector>

#include "CreateMergedCurvesNYI.h"
#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoopServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

namespace {

bool IsSet(const char* text) { return text && *text; }

// The table's orientation lists: entry i's orientation once per p-curve of the entry, for
// every entry, so that an edge of three faces or more merges each list with its own.
std::vector<KelRawCollint> OrientationLists(KelListPtrKelPCurve* const* table, const int* orientations, int n) {
  std::vector<KelRawCollint> lists(static_cast<size_t>(n > 0 ? n : 0));
  if (!table || !orientations) return lists;
  for (int i = 0; i < n; ++i) {
    if (!table[i]) continue;
    for (int k = 1; k <= table[i]->Size(); ++k) lists[static_cast<size_t>(i)].Append(orientations[i]);
  }
  return lists;
}

}  // namespace

unsigned char KelM2TuvEdge::Make(KelM2TuvFace* face) {
  const bool methods = IsMethodTraceActive();
  KelUnicodeString methodText("::Make (");
  if (face) KelM2TuvFaceServices::Get().AsObject(face)->TraceThis(methodText, nullptr, nullptr);
  methodText.Append(")");
  if (methods) OutMethod1("%s", methodText.ConvertToChar());
  auto done = [&](unsigned char result) {
    if (methods) OutMethod2("%s", methodText.ConvertToChar());
    return result;
  };

  if (_degenerated) return done(0);
  const char* selection = KelM2TuvVars::KelM2TuvSELKEY;
  if (IsSet(selection) && !MatchSelectionKey(this, selection)) {
    if (GetTraceLevelAtCreation()) OutObjectLevel("::Make : _MED_REJECTED_due_to_KelM2TuvSELKEY = %s\n", selection);
    return done(1);
  }

  // The table belongs to this making from now on, whatever happens to it.
  KelListPtrKelPCurve** table = _TLtuvpc;
  int* tableOrientations = _TOLtuvpc;
  _TLtuvpc = nullptr;
  _TOLtuvpc = nullptr;
  const int n = _nLtuvpc;
  unsigned char made = 0;
  KelError* error = GevTkCompatCtx([&] {
    std::vector<KelRawCollint> orientations = OrientationLists(table, tableOrientations, n);
    if (methods) MED_DumpPCurvesPriv_T(table, tableOrientations, n, EdgeText("::Make()").ConvertToChar());
    // An error of the merge goes on with the orientation lists released on the way out.
    made = _vEdges ? 1 : (MakeVEdges(face, n, table, orientations.data(), nullptr, nullptr) > 0 ? 1 : 0);
    orientations.clear();
    if (!_degenerated) {
      AllocateContextVEdges(face, nullptr);
      Relink_VEDs_in_MFA(face);
    }
  });
  Delete_ARGS_TLtuvpc_Toris(n, table, tableOrientations);
  if (!error) return done(made);

  _degenerated = 1;
  if (error->IsAKindOf("KelM2TuvInputError")) {
    if (error->GetId() == 400) _edgeInvalidType = KelM2TuvEdgeInvalidZEdge;
    ErrObjectLevel("%s : catched error identifier = %d\n", methodText.ConvertToChar(), error->GetId());
    ErrObjectLevel("%s : Rethrow\n", methodText.ConvertToChar());
    if (methods) OutMethod2("%s", methodText.ConvertToChar());
    throw error;
  }
  ErrObjectLevel("::Make : catched error identifier = %d\n", error->GetId());
  ErrObjectLevel("::Make : ERROR FLUSHED\n");
  ErrObjectLevel("::Make : reemission InteropIntMiscError\n");
  error->Flush();
  if (methods) OutMethod2("%s", methodText.ConvertToChar());
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEdge::Make : other_error");
}

int KelM2TuvEdge::MakeVEdges(KelM2TuvFace*, int n, KelListPtrKelPCurve** lists, KelRawCollint* orientations,
                             unsigned char*, KelGevHashTableWithAssoc* pieceOrigins) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  if (!lists) return 0;
  const bool traced = GetTraceLevel() >= 100;
  if (traced) OutMethod1("::MakeVEdges : %d Lpc : nbVEdges %d", n, 0);

  KelListPtrKelEdgeCurve curves;
  KelRawCollint curveOrientations;
  unsigned char shortLists = 0;
  if (KelError* error = GevTkCompatCtx([&] {
        CreateMergedCurvesNYI(engine, lists, orientations, n, &curves, &curveOrientations, &shortLists, this,
                              nullptr, pieceOrigins);
      })) {
    char text[64];
    std::snprintf(text, sizeof text, "::MakeVEdges : %d Lpc", n);
    ErrObjectLevel("%s : catched error identifier = %d : error rethrown\n", text, error->GetId());
    if (traced) OutMethod2("::MakeVEdges : %d Lpc : nbVEdges %d", n, GetVEdgesSize());
    throw error;
  }

  const int m = curves.Size();
  if (m == 0) {
    if (shortLists) _edgeInvalidType = KelM2TuvEdgeInvalidNoEdgeCurve;
    _degenerated = 1;
    if (traced) OutMethod2("::MakeVEdges : %d Lpc : nbVEdges %d", n, GetVEdgesSize());
    return 0;
  }

  // The first list's orientation gives the order; a thin loop of more than two edges keeps the
  // edge curves' own order, which its rebuild follows.
  int order = orientations && orientations[0].Size() > 0 ? orientations[0][1] : 1;
  if (_nbThinLoops > 0 && _thinLoops[0] && KelM2TuvLoopServices::Get().GetNbEdges(_thinLoops[0]) > 2) order = 1;

  DestroyVEdges();
  _vEdges = new KelM2TuvObjects(m);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int j = 1; j <= m; ++j) {
    const int index = order > 0 ? j : m - j + 1;
    // Each v-edge runs as its own edge curve does: a curve kept by the CMC/CIC choice may run
    // the other way from its neighbours.
    const int orientation = index <= curveOrientations.Size() ? curveOrientations[index] : 1;
    KelM2TuvObject* vedge = vedgeCalls.AsObject(vedgeCalls.Make(engine, curves[index], orientation, this));
    _vEdges->Append(vedge);
    if (GetTraceLevelAtCreation()) {
      KelUnicodeString text;
      vedge->TraceThis(text, nullptr, nullptr);
      OutObjectLevel("::MakeVEdges : _create_VED_ %s : index %d\n", text.ConvertToChar(), j);
    }
  }
  if (traced) OutMethod2("::MakeVEdges : %d Lpc : nbVEdges %d", n, m);
  return m;
}

void KelM2TuvEdge::AllocateContextVEdges(KelM2TuvFace* face, unsigned char* flag) {
  if (!_vEdges) return;
  if (GetTraceLevel() >= 100) OutObjectLevel("::AllocateContextVEdges : %d\n", _vEdges->Size());
  for (int i = 1; i <= _vEdges->Size(); ++i)
    if (KelM2TuvVEdge* vedge = VEdgeAt(i)) KelM2TuvVEdgeServices::Get().SetUVData(vedge, face, nullptr, flag);
}

void KelM2TuvEdge::Relink_VEDs_in_MFA(KelM2TuvFace* face) {
  if (!_vEdges) return;
  const int n = _vEdges->Size();
  if (GetTraceLevel() >= 100) OutObjectLevel("::Relink_VEDs_in_MFA : nVED %d\n", n);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int i = 2; i <= n; ++i) {
    KelM2TuvVEdge* previous = VEdgeAt(i - 1);
    KelM2TuvVEdge* current = VEdgeAt(i);
    if (!previous || !current) continue;
    vedgeCalls.SetChainPrev(current, previous, face);
    vedgeCalls.SetChainNext(previous, current, face);
  }
  if (n == 0) return;
  if (_vertex1 && VEdgeAt(1)) vedgeCalls.SetStartVertexObject(VEdgeAt(1), _vertex1);
  if (_vertex2 && VEdgeAt(n)) vedgeCalls.SetEndVertexObject(VEdgeAt(n), _vertex2);
}

namespace {

// The neighbour's v-edge at the junction: its last in the loop's direction when it comes
// before, its first when it follows.
KelM2TuvVEdge* TouchingVEdge(KelM2TuvEdge* neighbour, KelM2TuvLoop* loop, short where) {
  return where < 1 ? neighbour->Last(loop) : neighbour->First(loop);
}

// The only patch of the v-edge in the face that is not left out, or null.
KelM2TuvPatch* SinglePatch(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) {
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  return KelM2TuvVEdgeServices::Get().GetUVPatchesWithoutEXC(vedge, face, patches, nullptr) == 1 ? patches[0] : nullptr;
}

}  // namespace

int KelM2TuvEdge::ValidateVs(KelM2TuvLoop* loop, KelM2TuvEdge* neighbour, short where) {
  KEL_NULLTRAP(loop);
  KEL_NULLTRAP(neighbour);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const int n = GetVEdgesSize();
  if (n < 2) return 0;

  const int side = KelM2TuvLoopServices::Get().GetMEDside_med(loop, this);
  KelM2TuvVEdge* w = TouchingVEdge(neighbour, loop, where);
  const bool atStart = (where < 1 && side >= 1) || (where >= 1 && side < 1);
  KelM2TuvVEdge* v = VEdgeAt(atStart ? 1 : n);
  KelM2TuvVEdge* u = VEdgeAt(atStart ? 2 : n - 1);
  if (u == w || !v || !u || !w) return 0;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelMathPoint* inner = atStart ? vedgeCalls.GetEndMPt(v) : vedgeCalls.GetStartMPt(v);
  const KelMathPoint* outer = atStart ? vedgeCalls.GetStartMPt(v) : vedgeCalls.GetEndMPt(v);
  if (!inner || !outer) return 0;

  const KelMathPoint* junction = vedgeCalls.GetEndPointNearestTo(v, w);
  KEL_NULLTRAP(junction);
  const double d1 = inner->SquareDistanceTo(*junction);
  const bool traced = GetTraceLevelAtCreation() != 0;
  if (traced) OutObjectLevel("::ValidateVs : d1 = %f\n", d1);
  const double tolPT = GetContext().resolution;
  const double tolCV = GetContext().confusion;
  if (d1 >= tolCV * tolCV) return 0;
  const double length = vedgeCalls.GetLength(v);
  if (traced) OutObjectLevel("::ValidateVs : vedge10Length = %f\n", length);
  if (length >= tolCV) return 0;
  const double d2 = outer->SquareDistanceTo(*junction);
  if (traced) OutObjectLevel("::ValidateVs : d2 = %f\n", d2);

  if (d1 < tolPT * tolPT && d1 < d2) {
    SuppressAndDeleteVEdge(v);
    return 0;
  }
  if (d2 >= tolPT * tolPT) return 0;
  KelM2TuvFace* face = KelM2TuvLoopServices::Get().GetFatherFace(loop);
  KEL_NULLTRAP(face);
  // Folded back onto the neighbour but across a patch border: the piece only ties two patches
  // together at the junction.
  KelM2TuvPatch* patchV = SinglePatch(v, face);
  KelM2TuvPatch* patchU = SinglePatch(u, face);
  if (!patchV || !patchU || patchV == patchU || length >= tolPT) return 0;
  const int id = vedgeCalls.AsObject(v)->GetM2TuvObjectId();
  SuppressAndDeleteVEdge(v);
  OutStr("KelM2TuvEdge::ValidateVs VEdge(id%d) removed from face(ky%d)\n", id,
         static_cast<int>(static_cast<uint32_t>(KelM2TuvFaceServices::Get().AsObject(face)->GetId())));
  return 0;
}

unsigned char KelM2TuvEdge::UpdateMEDforBuild() {
  if (_nbIncidentLoops != 2) {
    ErrObjectLevel("::UpdateMEDforBuild less than 2 incident loops found. exit method\n");
    return 0;
  }
  if (!_incidentLoops[0] || !_incidentLoops[1]) {
    ErrObjectLevel("::UpdateMEDforBuild null incident loop. exit method\n");
    return 0;
  }
  KelM2TuvLoopServices& loopCalls = KelM2TuvLoopServices::Get();
  const bool thin1 = loopCalls.GetThinStatus(_incidentLoops[0]) > 0;
  const bool thin2 = loopCalls.GetThinStatus(_incidentLoops[1]) > 0;
  if (thin1 == thin2) {
    ErrObjectLevel("::UpdateMEDforBuild less than 2 incident loops found. exit method\n");
    return 0;
  }
  KelM2TuvLoop* thin = thin1 ? _incidentLoops[0] : _incidentLoops[1];
  KelM2TuvLoop* kept = thin1 ? _incidentLoops[1] : _incidentLoops[0];

  KelListPtrKelSurface surfaces;
  KelM2TuvFace* thinFace = loopCalls.GetFatherFace(thin);
  KelM2TuvSurface* thinSurface = thinFace ? KelM2TuvFaceServices::Get().GetM2TuvSurface(thinFace) : nullptr;
  if (thinSurface) thinSurface->GetAvailableGeometry(surfaces);
  if (!_MPCList) return 0;
  for (int r = 1; r <= _MPCList->Size(); ++r) {
    auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[r]);
    if (!pcurve) continue;
    KelListPtrKelPCurve pcurves;
    KelRawCollint orientations;
    pcurve->GetTuvPCurves(pcurves, orientations);
    if (pcurves.Size() == 0 || !pcurves[1] || !surfaces.Locate(pcurves[1]->GetSurface())) continue;
    return RemovePCurve(kept, pcurve, orientations[1]) ? 1 : 0;
  }
  return 0;
}

bool KelM2TuvEdge::RemovePCurve(KelM2TuvLoop* keptLoop, KelM2TuvPCurve* removed, int) {
  if (!_MPCList) return false;
  // Only a two-face edge can become a one-face edge; any other keeps its p-curves, which it
  // would otherwise lose for no fault of its own.
  if (_MPCList->Size() != 2) {
    ErrObjectLevel("::RemovePCurve : %d M p-curves instead of 2 : nothing removed\n", _MPCList->Size());
    return false;
  }
  int keptRank = 0;
  for (int r = 1; r <= 2 && !keptRank; ++r)
    if ((*_MPCList)[r] && (*_MPCList)[r] != removed) keptRank = r;
  if (!keptRank) {
    ErrObjectLevel("::RemovePCurve : no M p-curve to keep : nothing removed\n");
    return false;
  }
  auto* kept = static_cast<KelM2TuvPCurve*>((*_MPCList)[keptRank]);
  const int keptOrientation = keptRank <= _MPCLori.Size() ? _MPCLori[keptRank] : 1;
  _MPCList->RemoveAll();
  _MPCList->Append(kept);
  _MPCLori = KelRawCollint();
  _MPCLori.Append(keptOrientation);
  KelListPtrKelPCurve pcurves;
  KelRawCollint orientations;
  kept->GetTuvPCurves(pcurves, orientations);

  ResetThinLoopData();
  _incidentLoops[1] = nullptr;
  _incidentLoops[0] = keptLoop;
  _nbIncidentLoops = 1;

  Alloc_TPLtuvpc();
  Set_a_PLtuvpc(0, &pcurves, keptOrientation);
  return true;
}
