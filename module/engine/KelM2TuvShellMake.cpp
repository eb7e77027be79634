/*
 * Takes a shell's faces through the migration levels, all faces at one level before any face
 * starts the next, so that steps between levels can work on the whole shell. The edge list is
 * built once the patch level is done and is used by the geometry correction and the matter-side
 * pass that follow. A face that fails is taken out and reported with its error while the others go
 * on. An interruption is thrown on to the caller, and a low-memory error ends the loop and fails
 * every face still in the shell.
 */
#include "GevTkCompatCtx.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvPCSManager.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelXlatorDecodeTool.h"

namespace {

const int kFirstLevel = KelM2TuvEngine::FirstLevel();
// Make compares the current level with these for equality, so a step whose level lies outside the
// range from kFirstLevel to kLastLevel would silently never run.
const int kPatchLevel = KelM2TuvEngine::PatchLevel();
const int kGeometricInputCheckLevel = KelM2TuvEngine::GeometricInputCheckLevel();
const int kRebuildEdgeCurveLevel = KelM2TuvEngine::RebuildEdgeCurveLevel();
const int kLastLevel = KelM2TuvEngine::LastLevel();
// Thin faces of status 1, 3 and 4 stop after this level.
constexpr int kLastThinLevel = 3;

// An error with this identifier ends the work on the whole shell; another error costs only the
// face it came from.
constexpr int kLowMemoryId = 310;
// Where the forced failure of "KelM2TuvFaceForceKO" is raised.
constexpr int kForceKOLine = 339;

// "KelM2TuvFaceForceKO" names the 1-based position of the face in the shell.
bool IsForcedKO(int position) {
  // An unset or empty selection forces nothing, so normal runs return before any decoding is set
  // up.
  const char* selection = KelM2TuvVars::KelM2TuvFaceForceKO;
  if (!selection || !*selection) return false;
  XlatorDecodeData data;
  Init_XlatorDecodeData(data);
  Set_XlatorDecodeData_StrType(data, "");
  const int found = KelXlatorDecodeTool::CStrFind_N(selection, position, data);
  return found > 0 || found == XLATORDECODEALL;
}

int RebuildEdgeCurvesSwitch() {
  // Read once, at the first call: a change of the variable after that has no effect until the
  // process ends.
  static const int value = KelM2TuvVars::KelM2TuvRebuildEdgeCurves;
  return value;
}

// The reference of the error that stopped the loop, held until the end of Make whichever way
// it leaves.
struct HeldError {
  KelError* error = nullptr;
  ~HeldError() {
    if (error) error->Flush();
  }
};

// A null object is allowed and leaves only the head and the tail in the trace.
void TraceObject(const char* head, const KelM2TuvObject* object, const char* tail) {
  KelUnicodeString text(head);
  if (object) object->TraceThis(text, "", "");
  text.Append(tail);
  ErrPrintUS(text);
}

}  // namespace

// Returns 1 only if no step failed. A failure sets ok to 0 and the work goes on, so that one run
// reports as many failing faces as it can: with face 2 of 3 failing, faces 1 and 3 still pass
// through the later levels and the result is 0.
int KelM2TuvShell::Make(KelShell* target) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KEL_NULLTRAP(_faces);
  KelM2TuvShellServices& services = GetServices();
  // The count at the start, kept for the traces only. Faces leave the list on the way, so loops
  // over the faces must ask GetNbFaces() again.
  const int nmfa = GetNbFaces();
  OutPrintf("KelM2TuvShell::Make : n_mfa %d\n", nmfa);
  int ok = 1;
  HeldError stop;  // from the face that stopped the loop
  // RunFaceLevel gets this by reference and can only switch it off, which then holds for the whole
  // shell and all later levels.
  bool matterSide = KelM2TuvVars::KelM2TuvMatterSideCheck > 0;
  KelM2TuvObjects edges;  // not owning
  for (int level = kFirstLevel; level <= kLastLevel && !stop.error; ++level) {
    OutPrintf("KelM2TuvShell::Make : n_mfa %d : level %d\n", nmfa, level);
    KelM2TuvPCSManager::CheckMemory(this);
    KelM2TuvObjectsIter iter(*_faces);
    int position = 0;
    for (KelM2TuvObject* face = iter.Next(); face; face = iter.Next()) {
      ++position;
      if (services.GetNbLoops(face) < 1) {
        // A face without loops cannot be migrated; it leaves the shell reported, so that the
        // faces around it still go on.
        TraceObject("KelM2TuvShell::Make : empty_face ", face, "\n");
        // The new error is not flushed here, because its reference passes through FailFace to the
        // engine.
        FailFace(face, new KelM2TuvInputError(KelM2TuvKeyInvalidInputFace416), iter);
        ok = 0;
        continue;
      }
      // Stays false both when the level throws and when a thin face is skipped. Only the skip
      // comes without an error, hence the double test below, which leaves a skipped face out of
      // the progress count.
      bool ran = false;
      KelError* error = GevTkCompatCtx([&] { ran = RunFaceLevel(face, level, position, target, matterSide); });
      if (!error && !ran) continue;
      if (error) {
        // Must come before the face is failed: an interruption is no fault of the face and must
        // not be recorded as one.
        ThrowIfInterruption(error);
        if (error->GetId() == kLowMemoryId && !stop.error) {
          // FailFace gives the caller's reference away, yet the error is still needed after the
          // loop for the remaining faces. This second reference keeps it alive until then.
          error->AddRef();
          stop.error = error;
        }
        FailFace(face, error, iter);
        ok = 0;
      }
      services.UpdateProgressStatus(engine);
      if (stop.error) break;
    }
    // The steps after the walk also run for a level whose walk was broken off, on the faces left
    // in the list.
    if (level == kPatchLevel) {
      if (services.IsImportEdgeCurves(engine)) Make_CEC_Complement();
      SetPCurveOnSurfaceLinksALL();
      int groups = 0, closed = 0;
      MakeEdgeListFromFaceListByIncidentMFA(services, *_faces, edges, groups, closed, false);
      // Migrate reads this number after Make to decide whether there is a shell to place and
      // whether it must be split.
      SetNbShell(groups);
      SetClosedShell(closed);
      OutPrintf("KelM2TuvShell::Make : MakeEdgeListFromFaceListByIncidentMFA : lvlI=LevPatch=%d : "
                "NbShell=%d,ClosedShell=%d\n",
                level, groups, closed);
      OutPrintf("KelM2TuvShell::Make : MakeEdgeListFromFaceListByIncidentMFA : lvlI=LevPatch=%d : n_MED=%d\n",
                level, edges.Size());
    }
    // The edges come from the patch level; with an empty list the correction has nothing to do and
    // succeeds.
    if (level == kGeometricInputCheckLevel && !CorrectEdgesGeometry(edges)) ok = 0;
    if (level == kRebuildEdgeCurveLevel) {
      if (RebuildEdgeCurvesSwitch() > 0)
        for (int i = 1; i <= GetNbFaces(); ++i) services.RebuildEdgeCurvesIfNecessary((*_faces)[i]);
      if (matterSide) {
        // Local on purpose to this pass: the counts are dropped, and the shell keeps the ones
        // stored at the patch level.
        int groups = 0, closed = 0;
        MakeEdgeListFromFaceListByIncidentMFA(services, *_faces, edges, groups, closed, true);
      }
    }
    OutPrintf("KelM2TuvShell::Make : n_mfa %d : level %d\n", nmfa, level);
  }
  // No remaining face went through all levels, so none may pass as made. This empties the face
  // list before the corrections below see it.
  if (stop.error) ReportUnfinishedFaces(stop.error);
  OutPrintf("KelM2TuvShell::Make : n_mfa %d : End_All_Levels : ok_MSH_Make %d\n", nmfa, ok);
  // The corrections are left out only when both the engine's mode and the variable are set.
  if (!(services.IsImportEdgeCurves(engine) && KelM2TuvVars::KelMMMCEC)) {
    OutPrintCStr("MAKE_After_All_Levels_PAR_METHODE [\n");
    if (!Make_Correction_After_All_Levels(target)) ok = 0;
    OutPrintCStr("MAKE_After_All_Levels_PAR_METHODE ]\n");
  }
  OutPrintf("KelM2TuvShell::Make : n_mfa %d : end_meth_ok %d : %s\n", nmfa, ok, ok ? "MakeShell_OK" : "MakeShell_KO");
  return ok;
}

// Returns false when a thin face is skipped and true when its level ran. Whatever is thrown here
// is caught by the GevTkCompatCtx call in Make.
bool KelM2TuvShell::RunFaceLevel(KelM2TuvObject* face, int level, int position, KelShell* target,
                                 bool& matterSide) {
  KelM2TuvShellServices& services = GetServices();
  if (IsForcedKO(position))
    KelThrow(new KelM2TuvInputError(KelM2TuvKeyInvalidInputFace416), "KelM2TuvShell", kForceKOLine);
  // A thin face stops early: statuses 2 and 5 after level 0, the others after level 3.
  const int thin = services.GetThinStatus(face);
  if (thin >= 1 && thin <= 5) {
    if (((thin == 2 || thin == 5) && level == kPatchLevel) || (thin != 5 && level == kLastThinLevel + 1))
      OutPrintf("KelM2TuvShell::Make thin face with status %i : ignore for the rest of import\n", thin);
    // The first level the face is skipped at: it is merged away, neither in the result nor
    // failed, and is reported thin after all levels rather than lost unnoticed.
    const bool scar = thin == 2 || thin == 5;
    // Equality makes each face report its finding once, at the first skipped level. With status 1,
    // levels up to 3 run, level 4 reports and skips, and level 5 only skips.
    if ((scar && level == kPatchLevel) || (!scar && level == kLastThinLevel + 1)) services.AnalyseAsThin(face);
    if (thin == 2 || thin == 5 || level > kLastThinLevel) return false;
  }
  // One face with a non-manifold edge is enough to switch the check off for the shell. Faces of
  // status 2 and 5 have already returned and are not asked.
  if (level == kPatchLevel && matterSide && services.HasNonManifoldEdge(face)) matterSide = false;
  services.MakeFace(face, level, target, this);
  return true;
}

// Returns for an ordinary error, which the caller still has to pass on or flush. An interruption
// is recorded against the shell and thrown as the same pointer, so it must not be flushed here.
// Without a manager no error counts as an interruption.
void KelM2TuvShell::ThrowIfInterruption(KelError* error) {
  KelM2TuvInterruptManager* interrupts = GetServices().GetInterruptManager(GetEngine());
  if (!interrupts || !interrupts->IsErrorRegistered(error)) return;
  interrupts->RegisterInterruptedObject(this, error);
  throw error;
}

// Traces the face while it is still linked, then removes it without disturbing the walk in Make.
void KelM2TuvShell::FailFace(KelM2TuvObject* face, KelError* error, KelM2TuvObjectsIter& iter) {
  KelM2TuvShellServices& services = GetServices();
  const char* forceKO = KelM2TuvVars::KelM2TuvFaceForceKO;
  if (forceKO && *forceKO) services.ManageDiagnosis(face, error);
  KelUnicodeString text("KelM2TuvShell::Make ");
  face->TraceThis(text, "", " : error KelM2TuvFace::Make ");
  text.AppendPrintf(" : catched error identifier = %d\n", error ? error->GetId() : 0);
  ErrPrintUS(text);
  // The walk goes on with the face that followed this one.
  iter.Prev();
  // The iterator was stepped back first because the current entry is about to vanish: if face 2 of
  // 3 fails, the walk stands on 1, 2 is removed, and 3 comes next. The error must not be read
  // after this call, which gives its reference away.
  DropFailedFace(face, error);
  iter.Update();
}

// Consumes the caller's reference on the error. The face is still handed to the engine after it
// left the list, so RemoveFace must not destroy it.
void KelM2TuvShell::DropFailedFace(KelM2TuvObject* face, KelError* error) {
  KelM2TuvShellServices& services = GetServices();
  services.Unlink(face);
  services.SetStillOK(face, false);
  RemoveFace(face);
  services.AddUnsuccessfullObject(GetEngine(), static_cast<KelM2TuvMigrObject*>(face), error);
}

// Takes the first face each time, since every drop shortens the list; the loop ends only because
// DropFailedFace removes the face. Each report consumes one reference, so three faces need three
// AddRef calls, and the one held by Make stays untouched.
void KelM2TuvShell::ReportUnfinishedFaces(KelError* error) {
  while (GetNbFaces()) {
    error->AddRef();
    DropFailedFace((*_faces)[1], error);
  }
}

// Corrects each edge on its own and fails a face for an edge that throws. The face is sought first
// through the p-curve being corrected, then among the edge's two incident faces. Returns false
// once a face was dropped.
bool KelM2TuvShell::CorrectEdgesGeometry(const KelM2TuvObjects& edges) {
  KelM2TuvShellServices& services = GetServices();
  bool ok = true;
  for (int i = 1; i <= edges.Size(); ++i) {
    KelM2TuvObject* edge = edges[i];
    KelError* error = GevTkCompatCtx([&] { services.CorrectTuvGeometry(edge, this); });
    if (!error) continue;
    // An interruption goes up from here as from the faces' levels.
    ThrowIfInterruption(error);
    KelM2TuvObject* pcurve = services.GetCorrectTuvGeometryMPC(edge);
    KelM2TuvObject* face = pcurve ? services.GetPCurveFace(pcurve) : nullptr;
    // A p-curve whose face took no part in the levels (a face without loop) was never linked
    // to it: the face of the shell that uses the edge answers for the failure.
    bool usedByFaces = false;
    for (int side = 1; !face && side <= 2; ++side) {
      KelM2TuvObject* incident = services.GetIncidentFace(edge, side);
      // Remembers that a face used the edge even if it has left the shell, which tells this case
      // from an edge that no face ever used.
      usedByFaces = usedByFaces || incident;
      if (incident && _faces->Locate(incident) > 0) face = incident;
    }
    // Every face of the edge already left the shell: nothing is left to fail.
    if (!face && usedByFaces) {
      // Nobody takes the error over on this path, so its reference is given back here.
      error->Flush();
      continue;
    }
    if (!face) {
      error->Flush();
      KelGevnull(__FILE__, __LINE__);
    }
    static const char head[] = "KelM2TuvShell::Make : ";
    // As wide as the head without its closing zero, 22 characters, so that the following lines
    // align under the first.
    const std::string indent(sizeof(head) - 1, ' ');
    KelUnicodeString text(head);
    TraceThis(text, "", "");
    text.AppendPrintf(" at %d\n", kGeometricInputCheckLevel);
    // The p-curve can be null when the face was found through the edge.
    if (pcurve) pcurve->TraceThis(text, (indent + "error while correcting Tuv geometry of mpcurve ").c_str(), "\n");
    edge->TraceThis(text, (indent + "connected to medge ").c_str(), "\n");
    face->TraceThis(text, (indent + "supported by mface ").c_str(), "\n");
    text.Append(indent.c_str());
    text.AppendPrintf("catched error identifier = %d\n", error->GetId());
    ErrPrintUS(text);
    ok = false;
    // Comes last because it gives away the error, whose identifier the trace above still reads.
    DropFailedFace(face, error);
  }
  return ok;
}

int KelM2TuvShell::Make_Correction_After_All_Levels(KelShell* target) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvShellServices& services = GetServices();
  int result = 1;
  // Looks at the faces of the made shell, not at this shell's own list. A null target skips the
  // test.
  if (target && !target->GetNbFaces()) {
    auto* warning = new KelM2TuvInputError(KelM2TuvKeyEmptyShell2002);
    warning->SetInformationOnErrorType(KelM2TuvWarningErrorType);
    services.AddWarning(engine, this, warning);
    result = 0;
  }
  // Runs even after the empty-shell warning, so that findings on the faces are still handled.
  if (!services.CorrectShellFaces(engine, *_faces)) result = 0;
  return result;
}

// Only traces the edges of each loop with their number of incident loops. The result is 1 whenever
// it returns, and Make does not use it.
int KelM2TuvShell::Make_CEC_Complement() {
  KEL_NULLTRAP(GetEngine());
  KEL_NULLTRAP(_faces);
  KelM2TuvShellServices& services = GetServices();
  OutPrintf("KelM2TuvShell::Make_CEC_Complement : n_mfa %d [\n", GetNbFaces());
  for (int f = 1; f <= GetNbFaces(); ++f) {
    KelM2TuvObjects loops;
    services.GetLoops((*_faces)[f], loops);
    for (int l = 1; l <= loops.Size(); ++l) {
      KelM2TuvObjects edges;
      // The list is new for each loop, so a null loop simply adds no lines.
      if (loops[l]) services.GetLoopEdges(loops[l], edges);
      for (int e = 1; e <= edges.Size(); ++e) {
        KelUnicodeString text;
        edges[e]->TraceThis(text, "", "");
        OutPrintf("KelM2TuvShell::Make_CEC_Complement : %s : %d\n", text.ConvertToChar(),
                  services.GetNbIncidentLoop(edges[e]));
      }
    }
  }
  OutPrintf("KelM2TuvShell::Make_CEC_Complement : n_mfa %d ]\n", GetNbFaces());
  return 1;
}
