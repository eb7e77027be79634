// Levels 3 to 5 of a face: the edges and v-edges of its loops, the loops put on their
// surface, and the face refused when it bounds no domain or handed to the exotic topology
// manager when its loops run around its closed surface.
#include "GevTkCompatCtx.h"
#include "KelGevOutput.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVars.h"
#include "KelPositionLoop.h"
#include "KelUnicodeString.h"

namespace {

// Thin statuses 1 to 5: the loop is rebuilt from the neighbour faces' p-curves.
bool IsRebuiltThin(int status) { return status >= 1 && status <= 5; }

// Both CheckExoticLoopsOrientation and the count in L5MakeFaceOnSpec rest on this test, so a
// change here moves which loops may be inverted and which faces go to exotic management.
bool IsSeparation(int type) { return type == KelPositionLoop::U_Separation || type == KelPositionLoop::V_Separation; }

}  // namespace

KelUnicodeString KelM2TuvFace::LoopDumpTitle(const char* method, KelM2TuvLoop* loop, const char* suffix) const {
  KelUnicodeString title;
  StrObjectLevel(title, "%s : ", method);
  if (loop) loop->TraceThisNoData(title, nullptr, nullptr);
  title.Append(suffix);
  return title;
}

void DumpLoopForClosedEdgeTreatment(KelM2TuvFace* face, KelM2TuvLoop* loop, int mode, const char* suffix,
                                    const char* label) {
  if (!face || !loop || !suffix || !label) return;
  KelUnicodeString title;
  face->StrObjectLevel(title, "%s%s : ", label, mode ? " : traiter_toutes_MED" : " : traiter_closed_MED");
  loop->TraceThisNoData(title, nullptr, nullptr);
  title.Append(suffix);
  KelM2TuvObject::OutStr("%s\n", title.ConvertToChar());
  KelUnicodeString edges(title);
  edges.Append(" : GetEdges()");
  if (loop->GetEdges()) KelM2TuvLoop::OUTTRACE_LMED_KYID(*loop->GetEdges(), edges.ConvertToChar(), 10);
  loop->LOOdump_MED_VED_EC_PC(title.ConvertToChar());
  loop->LOOdump_VED_EXT(title.ConvertToChar());
  // Asked once, at the first dump: a static local keeps its first value, so turning the dumper
  // trace on or off later has no effect here.
  static const bool tree = IsDumperTraceActive();
  if (tree) face->DumperThisMTREE(title.ConvertToChar());
}

// The loop must not be null: LoopDumpTitle accepts null, but the dump is called on the loop
// itself.
void KelM2TuvFace::DumpLoop(const char* method, KelM2TuvLoop* loop, const char* suffix) const {
  const KelUnicodeString title = LoopDumpTitle(method, loop, suffix);
  loop->LOOdump_MED_VED_EC_PC(title.ConvertToChar());
}

// Makes the edges that levels 4 and 5 work on, so an empty face is refused before anything is
// built. Thin statuses 1 to 5 take the rebuilding path; 0 or 6 would take the ordinary one.
void KelM2TuvFace::L3MakeEdgesVEdges() {
  if (GetNbLoop() == 0) {
    ErrObjectLevel("::L3MakeEdgesVEdges : empty_face : no_loop_in_face\n");
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::L3MakeEdgesVEdges : empty_face : no_loop_in_face");
  }
  const bool framed = IsMethodTraceActive();
  if (framed) OutMethod1("::L3MakeEdgesVEdges");
  const bool dumped = GetTraceLevel() >= 100 || GetTraceLevelAtCreation() != 0;
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop) continue;
    if (IsRebuiltThin(loop->GetThinStatus()))
      loop->MakeEdgesFromInvalidLoop();
    else
      loop->MakeEdges();
    if (dumped) DumpLoop("::L3MakeEdgesVEdges", loop, "_resultat_MakeEdges");
  }
  if (framed) OutMethod2("::L3MakeEdgesVEdges");
}

// The flag chooses between two sequences: how closed edges are split, which non-manifold test
// runs, and whether rebuilt thin loops go through L4MakeLOO.
void KelM2TuvFace::L4MakeLoopsOnSpec_NEW() { L4MakeLoopsOnSpec(true); }
void KelM2TuvFace::L4MakeLoopsOnSpec_OLD() { L4MakeLoopsOnSpec(false); }

void KelM2TuvFace::L4SplitClosedEdges(KelM2TuvLoop* loop, bool newer) {
  const double tol2 = GetContext().resolutionSquare;
  if (newer) {
    if (!Split_and_Update_LOO_MEDs_NEW(loop, 0, "::L4MakeLoopsOnSpec") && IsErrTraceActive()) {
      KelUnicodeString line;
      TraceThis(line, nullptr, nullptr);
      line.Append("::L4MakeLoopsOnSpec");
      loop->TraceThis(line, " : ", nullptr);
      line.Append(" : Split_and_Update_LOO_MEDs : error\n");
      ErrStr(line);
    }
    return;
  }
  if (loop->GetMEDside_ind(1) == 2) loop->Compute_MED_Side_Public();
  const int traceLevel = GetTraceLevel();
  if (traceLevel) DumpLoop("::L4MakeLoopsOnSpec", loop, "_SplitClosedEdges_befor");
  KelM2TuvObjects newEdges;
  if (loop->SplitClosedEdges_OLD(this, tol2, newEdges, "::L4MakeLoopsOnSpec") && newEdges.Size() > 0) {
    loop->Update_Splitted_MEDs_OLD(tol2, newEdges);
    if (traceLevel >= 20) DumpLoop("::L4MakeLoopsOnSpec : traiter_closed_MED", loop, " : Update_Splitted_MEDs__after");
  }
}

// Order matters: closed edges are split before the links and sides are checked, inversions come
// before L4MakeLOO works on the loops, and CheckLoopStatus runs last. A face without a loop list
// returns at once.
void KelM2TuvFace::L4MakeLoopsOnSpec(bool newer) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  if (!_loops) return;
  const double tol2 = GetContext().resolutionSquare;
  const bool framed = IsMethodTraceActive();
  if (framed) OutMethod1("::L4MakeLoopsOnSpec");
  const int traceLevel = GetTraceLevel();

  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop) continue;
    const int mode = loop->Get_apply_modeKelM2TuvSplitClosedEdges();
    if (traceLevel) OutObjectLevel("::L4MakeLoopsOnSpec : apply_modeKelM2TuvSplitClosedEdges__%d\n", mode);
    if (mode != 0) L4SplitClosedEdges(loop, newer);
    const int linked = loop->CheckAndUpdateEdgesLinksThroughPoints(tol2);
    if (traceLevel >= 20)
      DumpLoop("::L4MakeLoopsOnSpec", loop,
               linked ? "_resultat_CheckAndUpdateEdgesLinksThroughPoints_OK"
                      : "_resultat_CheckAndUpdateEdgesLinksThroughPoints_KO");
    // The tolerance is a squared distance, so the factor 100 means ten times the distance: a
    // resolution of 0.001 gives 0.000001, then 0.0001, the square of 0.01.
    loop->CorrectSides(tol2 * 100.0);
    loop->Check_VEDORI_ThroughPoints(tol2);
  }

  const int nonManifold = KelM2TuvVars::KelM2TuvNONMAN;
  if (newer) {
    // The newer sequence looks at KelM2TuvNONMAN alone, while either switch opens the older one.
    // The candidate test is not even called when the switches are off.
    if (nonManifold >= 1 && MFA_Is_Candidate_NONMAN_NEW()) MFA_Process_NONMAN_NEW();
  } else if ((nonManifold >= 1 || KelM2TuvVars::KelM2TuvNONMANLoopSplit >= 1) && MFA_Is_Candidate_NONMAN_OLD()) {
    MFA_Process_NONMAN_OLD();
  }
  // Marking the face here and converting it with the manager are alternatives: with the manager
  // on, the face is left for L5ManageExoticTopology.
  if (!KelM2TuvVars::GetExoticManager()) {
    DealWithExoticTopology();
    if (traceLevel >= 20)
      for (int i = 1; i <= GetNbLoop(); ++i)
        if (KelM2TuvLoop* loop = GetLoop(i)) DumpLoop("::L4MakeLoopsOnSpec", loop, "_resultat_DealWithExoticTopology");
  }
  if (KelM2TuvVars::KelM2TuvPositionLoop > 0) RunPositionLoop();
  if (KelM2TuvVars::KelM2TuvExoticLoopOrientationCheck > 0) CheckExoticLoopsOrientation();
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop) continue;
    // The older sequence leaves the rebuilt thin loops as level 3 made them.
    if (!newer && IsRebuiltThin(loop->GetThinStatus())) continue;
    loop->L4MakeLOO();
  }
  if (KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus > 0) CheckLoopStatus();
  if (framed) OutMethod2("::L4MakeLoopsOnSpec");
}

// Of three loops with one Unknown, all three are reset; with none or three Unknown nothing
// changes. After a reset level 5 counts no separation loop, so the face is not sent to exotic
// management on that ground.
void KelM2TuvFace::CheckLoopStatus() {
  const int n = GetNbLoop();
  if (n < 2) return;
  int unknown = 0;
  for (int i = 1; i <= n; ++i)
    if (GetLoop(i)->GetLoopType() == KelPositionLoop::Unknown) ++unknown;
  // A classification that left some loops out is no classification: none is kept.
  if (unknown == 0 || unknown == n) return;
  for (int i = 1; i <= n; ++i) GetLoop(i)->SetLoopType(KelPositionLoop::Unknown);
}

// Works on the first two separation loops and ignores further ones. A surface periodic in both
// directions is left alone, as is a face with fewer than two such loops.
void KelM2TuvFace::CheckExoticLoopsOrientation() {
  if (_surface && _surface->IsPeriodicAlong(2) && _surface->IsPeriodicAlong(1)) return;
  KelM2TuvLoop* pair[2] = {nullptr, nullptr};
  int found = 0;
  for (int i = 1; i <= GetNbLoop() && found < 2; ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (loop && IsSeparation(loop->GetLoopType())) pair[found++] = loop;
  }
  if (found < 2) return;
  for (int k = 0; k < 2; ++k) {
    KelM2TuvLoop* loop = pair[k];
    // Each loop is judged against the other as it stands at that moment: if the first was
    // inverted, the second is compared with the inverted one.
    if (!loop->CheckOrientationForExoticLoop(pair[1 - k])) continue;
    loop->InvertPublic();
    if (GetTraceLevel()) loop->OutObjectLevel("KelM2TuvFace::CheckExoticLoopsOrientation : Exotic loop inverted.\n");
  }
}

// Marks a face through SetExoticDWET when surface splitting is on, its surface is closed in some
// direction, and one of its first two loops does not close in the parameter plane. Loops after the
// second are not examined.
void KelM2TuvFace::DealWithExoticTopology() {
  static const char* const Method = "::DealWithExoticTopology";
  KelM2TuvEngine* engine = GetEngine();
  if (!engine || !KelM2TuvEngineServices::Get().GetExoticTopologyManagement(engine)) return;
  const bool traced = GetTraceLevel() != 0;
  const int n = GetNbLoop();
  if (n < 1) {
    if (traced) OutObjectLevel("%s : nloop < 1\n", Method);
    return;
  }
  const bool closedU = _surface && _surface->IsPeriodicAlong(1);
  const bool closedV = _surface && _surface->IsPeriodicAlong(2);
  if (!closedU && !closedV) {
    if (traced) OutObjectLevel("%s : NOT_closedU_NOT_closedV\n", Method);
    return;
  }
  KelM2TuvLoop* first = GetLoop(1);
  const bool c1 = first->IsClosedInUV(Method);
  const int e1 = first->GetNbEdges();
  bool c2 = true;
  const bool split = KelM2TuvVars::GetDXSplitSurf() != 0;
  if (n >= 2) {
    KelM2TuvLoop* second = GetLoop(2);
    const int e2 = second->GetNbEdges();
    if (e1 == 0 || e2 == 0) {
      ErrObjectLevel("%s : empty_loop\n", Method);
      KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::DealWithExoticTopology : empty_loop");
    }
    c2 = second->IsClosedInUV(Method);
  } else if (!split) {
    return;
  }
  // With surface splitting on, one open loop is enough; without it both must be open. c1 false and
  // c2 true therefore gives true in the first case and false in the second.
  const bool ugFace = split ? (!c1 || !c2) : (!c1 && !c2);
  if (!ugFace) return;
  if (traced) OutObjectLevel("%s : found_UG_face\n", Method);
  // Without splitting the finding is only traced; IsUGFaceLeftAlone looks for such a face again at
  // level 5.
  if (!split) return;
  unsigned char exotic = 1;
  SetExoticDWET(exotic);
}

// False means that each loop is a single edge with a single v-edge that is not closed, so nothing
// is bounded. Two such loops give a count of 2, equal to n, and so false. A null loop or one
// without edges is skipped, which keeps the count below n and gives true, as does the first loop
// of another shape.
bool KelM2TuvFace::L5CheckFaceValidity1(double squareTolerance) {
  if (!_loops || GetNbLoop() == 0) return true;
  const int n = GetNbLoop();
  int singleOpenEdges = 0;
  for (int i = 1; i <= n; ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    KelM2TuvEdge* edge = loop && loop->GetEdges() ? loop->GetMED_ind(1) : nullptr;
    if (!edge) continue;
    if (loop->GetNbEdges() != 1 || edge->GetVEdgesSize() != 1 || edge->IsClosed(loop, squareTolerance)) return true;
    ++singleOpenEdges;
  }
  return singleOpenEdges != n;
}

void KelM2TuvFace::L5MakeFaceOnSpec() {
  const bool framed = IsMethodTraceActive();
  if (framed) OutMethod1("::L5MakeFaceOnSpec");
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const double tol = GetContext().resolution;
  if (!L5CheckFaceValidity1(tol * tol)) {
    ErrObjectLevel("::L5MakeFaceOnSpec : L5CheckFaceValidity1 KO : invalid_MFA_detected\n");
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(
        this, "KelM2TuvFace::L5MakeFaceOnSpec : L5CheckFaceValidity1 KO : invalid_MFA_detected");
  }
  int separations = 0;
  const bool closedU = _surface && _surface->IsPeriodicAlong(1);
  const bool closedV = _surface && _surface->IsPeriodicAlong(2);
  // Separation loops count only when the surface is closed in exactly one direction; closed in
  // both or in neither leaves the count at 0.
  if (KelM2TuvVars::KelM2TuvExoticLoops > 0 && closedU != closedV)
    for (int i = 1; i <= GetNbLoop(); ++i)
      if (KelM2TuvLoop* loop = GetLoop(i); loop && IsSeparation(loop->GetLoopType())) ++separations;
  const bool exoticManager = KelM2TuvVars::GetExoticManager() != 0;
  if (!exoticManager && separations > 0)
    KelGevOutput::GetOut() << "RTE1_EXOTIC_" << separations << "\tMFAk" << static_cast<int>(static_cast<uint32_t>(GetId()))
                           << "\n";
  // With the manager on, every face that passed the validity test goes this way, and
  // L5ManageExoticTopology leaves alone those it does not recognise. Otherwise one separation loop
  // is enough.
  if (exoticManager || separations > 0) {
    L5ManageExoticTopology();
  } else if (IsUGFaceLeftAlone()) {
    // Its two loops each run across the seam without an edge along it: only the exotic manager
    // would close them, and the host would refuse the face as it stands, and with it the body.
    ErrObjectLevel("::L5MakeFaceOnSpec : UG_face_without_exotic_manager\n");
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this,
                                                   "KelM2TuvFace::L5MakeFaceOnSpec : UG_face_without_exotic_manager");
  }
  if (framed) OutMethod2("::L5MakeFaceOnSpec");
}

// A face of UG topology (two loops on a closed surface, neither closing in the parameter plane)
// that no manager converts and that is not marked exotic for its virtual faces.
bool KelM2TuvFace::IsUGFaceLeftAlone() {
  static const char* const Method = "::L5MakeFaceOnSpec";
  KelM2TuvEngine* engine = GetEngine();
  // Applies only with exotic topology management on and surface splitting off; with splitting on,
  // DealWithExoticTopology has the task of marking such faces at level 4.
  if (!engine || !KelM2TuvEngineServices::Get().GetExoticTopologyManagement(engine) ||
      KelM2TuvVars::GetDXSplitSurf() != 0)
    return false;
  if (IsExotic() || GetNbLoop() < 2) return false;
  const bool closedU = _surface && _surface->IsPeriodicAlong(1);
  const bool closedV = _surface && _surface->IsPeriodicAlong(2);
  if (!closedU && !closedV) return false;
  KelM2TuvLoop* first = GetLoop(1);
  KelM2TuvLoop* second = GetLoop(2);
  if (!first || !second || first->GetNbEdges() == 0 || second->GetNbEdges() == 0) return false;
  return !first->IsClosedInUV(Method) && !second->IsClosedInUV(Method);
}

// Turns a failure into a mark instead of an exception, so level 5 completes and the face goes on
// as exotic. Three cases lead here: an unsupported shape, a manager that was not created, and a
// run without a result.
void KelM2TuvFace::MarkExoticAfterManagerFailure() {
  ErrStr("KelM2TuvFace::L5MakeFaceOnSpec : KelM2TuvExoticManager failure -> IsExotic = TRUE : \n");
  unsigned char exotic = 1;
  SetExotic(exotic);
}

void KelM2TuvFace::L5ManageExoticTopology() {
  KelM2TuvUGData ugData(this);
  if (!KelM2TuvExoticManager::FindExoticUGTopology(this, ugData)) return;
  // Only two loops open in UV, and nothing else, are converted; any other recognised face
  // goes the way of exotic faces.
  if (ugData.IsOneLoopFace() || ugData.HasLoopsClosedInUV()) {
    MarkExoticAfterManagerFailure();
    return;
  }
  // The face owns its manager, so a former one is deleted before the pointer is replaced; deleting
  // null does nothing.
  delete _exoticManager;
  _exoticManager = CreateM2TuvExoticManager(this, ugData);
  if (!_exoticManager) {
    ErrStr("KelM2TuvFace::L5MakeFaceOnSpec : CreateM2TuvExoticManager failure\n");
    MarkExoticAfterManagerFailure();
    return;
  }
  _exoticManager->Run();
  if (!_exoticManager->GetResult()) MarkExoticAfterManagerFailure();
}
