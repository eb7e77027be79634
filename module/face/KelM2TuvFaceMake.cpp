// The level driver of the face: one level of its migration per call, with the selection and
// debug switches, the guarded step and the diagnosis of a failure.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelFace.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCheckResultTopology.h"
#include "KelM2TuvDotTokens.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCSManager.h"
#include "KelM2TuvShellAccess.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelMathDebug.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelXlatorInputError.h"
#include "KelXlatorInternalError.h"
#include "XlatorCreateBody.h"

namespace {

// Drives a face through its migration one level per call. Make applies the selection, runs the
// level's step inside a guard and, on failure, marks the face failed, adds a diagnosis and throws
// the error on. RunLevel picks the step, and the grid _vFaces tells it whether levels 0 to 6 still
// have work to do. Migrate_Private gathers the resulting faces into a new shell of the target
// body. The remaining methods withdraw host faces, replace a vertex or ask v-edges for their
// curves, going through the grid or through the loops' edges.
constexpr const char* Catalog = "KelM2TuvCatalogError";

bool IsSet(const char* text) { return text && *text; }

// Whether the engine's interrupt register holds the error; such an error passes untouched.
bool IsInterruption(const KelM2TuvFace& face, const KelError* error) {
  // Without an engine there is no register to ask, so the error counts as an ordinary failure and
  // gets the full diagnosis.
  KelM2TuvEngine* engine = face.GetEngine();
  const KelM2TuvInterruptManager* interrupts =
      engine ? KelM2TuvEngineServices::Get().GetInterruptManager(engine) : nullptr;
  return interrupts && interrupts->IsErrorRegistered(error);
}

// Zero falls on the negative side, so a face traced without a shell prints -1 for its shell
// orientation.
const char* Signed(int value) { return value >= 1 ? "+1" : "-1"; }

// A loop position read from the switch text; 0 (no loop) for anything that is not a number.
int ReadPosition(const std::string& token) {
  // strtol reports overflow through errno only, and never clears it, so it is reset first. The
  // upper bound keeps the cast to int in range. "3" gives 3, while "x", an empty token and "-1"
  // give 0.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(token.c_str(), &end, 10);
  if (errno != 0 || end == token.c_str() || value < 0 || value > 1000000000L) return 0;
  return static_cast<int>(value);
}

}  // namespace

// Runs one level and either returns with the step done or throws. A face rejected by the selection
// key or without loops returns without an error, so a normal return alone does not prove that the
// level ran; StillOK tells a failed face apart.
void KelM2TuvFace::Make(int level, KelShell* targetShell, KelM2TuvShell* mShell) {
  const int traceLevel = GetTraceLevelAtCreation();
  const int nonManifold = KelM2TuvVars::KelM2TuvNONMAN;
  // Stored before any early return: ManageDiagnosis reads _currentLevel later to decide what to
  // prepare for the level that failed.
  _fatherShell = mShell;
  _currentLevel = level;

  const char* selection = KelM2TuvVars::KelM2TuvSELKEY;
  if (IsSet(selection) && !MatchSelectionKey(this, selection)) {
    if (traceLevel) OutObjectLevel("::Make : MFA_REJECTED_due_to_KelM2TuvSELKEY = %s\n", selection);
    return;
  }

  if (traceLevel) {
    OutMethod1("::Make");
    KelUnicodeString line;
    KelM2TuvShellAccess& shells = KelM2TuvShellAccess::Get();
    if (mShell) shells.AsMigrObject(mShell)->TraceThis(line, " : MSH ", nullptr);
    OutObjectLevel("%s : ori_mfa_msh.ori_mfa_msu = %s.%s\n", line.ConvertToChar(),
                   Signed(mShell ? shells.GetFaceOrientation(mShell, this) : 0), Signed(_faceOri));
  }
  if (GetNbLoop() == 0) {
    // A face without loops makes nothing: it has failed, so that whoever reads StillOK knows.
    SetStillOK(0);
    ErrObjectLevel("::Make : empty_face\n");
    if (traceLevel) OutMethod2("::Make");
    return;
  }
  if (IsDumperTraceActive()) DumperThisMTREE("_MFA_Make_INPUT_");
  // The swap must come before the first level's step, since later levels build on the loop order.
  // At other levels it would exchange the same two loops again and undo itself.
  if (level == KelM2TuvEngineServices::FirstLevel()) SwapLoopsOnRequest();
  const bool debug = KelMathDebug::IsActive();
  if (debug) StreamObject("MFA_Make", M2TuvStream_trace, 0);

  KelM2TuvPCSManager::CheckMemory(this);

  // The guard hands a thrown KelError back as a pointer, so the cleanup below runs before the
  // error leaves this method. The forced failure sits inside the guard too and is handled like a
  // real one.
  KelError* error = GevTkCompatCtx([&] {
    RunLevel(level, targetShell, mShell, nonManifold);
    if (level == KelM2TuvEngineServices::PatchLevel()) ForceFailureOnRequest();
  });
  // The flag is cleared before the interruption test, so an interrupted face is marked failed as
  // well. An interruption then leaves at once: no host face is withdrawn and no diagnosis is
  // attached.
  if (error) {
    SetStillOK(0);
    if (IsInterruption(*this, error)) throw error;
    // Levels 7 and 8 may have put host faces of this face in the shell before they failed.
    if (level == 7 || level == 8) WithdrawKelFaces(targetShell);
  }

  // Anything that fails after the step replaces the step's error rather than hide its own
  // failure: the face has failed either way.
  auto rethrowInstead = [&error](KelError* failure) {
    if (!failure) return;
    if (error) error->Flush();
    throw failure;
  };
  // The closing stream call is guarded on its own, because a throw from it would otherwise leave
  // without flushing the step's error.
  if (debug) rethrowInstead(GevTkCompatCtx([&] { StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1); }));
  if (error && IsErrTraceActiveAtCreation())
    ErrObjectLevel("::Make : catched error identifier = %d : KelThrow\n", error->GetId());
  if (traceLevel) OutMethod2("::Make");
  if (!error) return;
  // The diagnosis is added to the same error object that is thrown next, so the caller receives
  // the step's error enriched, not a new one.
  rethrowInstead(GevTkCompatCtx([&] { ManageDiagnosis(error); }));
  throw error;
}

// Maps a level to its step. It runs inside the guard of Make, so whatever a step throws ends in
// the cleanup there. A level outside 0 to 8 does nothing and raises no error.
void KelM2TuvFace::RunLevel(int level, KelShell* targetShell, KelM2TuvShell* mShell, int nonManifold) {
  // Once the grid exists the face was migrated before: only levels 7 and 8 run again.
  const bool gridMade = _vFaces != nullptr;
  // Tested ahead of the switch, so it also stops levels 7 and 8, which would otherwise run again
  // on an existing grid.
  if (_inputLostAfterGrid)
    KelM2TuvThrowError_InputErrorInvalidDomain_MFA(this, "KelM2TuvFace::Make : input_lost_after_migration");
  // The grid test was taken before the switch and stays fixed during the step, so a step that
  // creates the grid itself does not change the choice made here.
  switch (level) {
    case 0:
      if (!gridMade) L0MakeGeometry();
      break;
    case 1:
      if (!gridMade) L1MakePatch();
      break;
    case 2:
      if (!gridMade) L2Check();
      break;
    case 3:
      if (!gridMade) L3MakeEdgesVEdges();
      break;
    case 4:
      if (gridMade) break;
      // Only a mode above 1 takes the new path: modes 0 and 1 go to the old one, mode 2 to the new
      // one.
      if (nonManifold > 1)
        L4MakeLoopsOnSpec_NEW();
      else
        L4MakeLoopsOnSpec_OLD();
      break;
    case 5:
      if (!gridMade) L5MakeFaceOnSpec();
      break;
    case 6:
      if (!gridMade) L6BuildVFaces();
      break;
    case 7:
      L7MigrateVFaces(targetShell, mShell);
      break;
    case 8:
      L8EndMigration(targetShell, mShell);
      break;
    default:
      break;
  }
}

// Exchanges two loops of the face when the switch text selects it. The text must split at its dots
// into three tokens: the first is not read here, the other two are 1-based loop positions. With
// positions 1 and 3 in a face of three loops, the first and last loop change places; a position of
// 4 finds no loop and is reported as KO.
void KelM2TuvFace::SwapLoopsOnRequest() {
  const char* request = KelM2TuvVars::KelM2TuvLOOPSWAP;
  if (!IsSet(request) || !MatchSelectionKey(this, request)) return;
  const std::vector<std::string> tokens = SplitAtDots(request);
  for (size_t t = 0; t < tokens.size(); ++t)
    OutObjectLevel("::Make : KelM2TuvLOOPSWAP : LCUS[%d] '%s'\n", static_cast<int>(t), tokens[t].c_str());
  if (tokens.size() != 3) return;
  const int a = ReadPosition(tokens[1]);
  const int b = ReadPosition(tokens[2]);
  const int n = GetNbLoop();
  KelM2TuvLoop* loopA = GetLoop(a);
  KelM2TuvLoop* loopB = GetLoop(b);
  // ReadPosition gives 0 for an unreadable token, and the null tests on both loops catch it
  // together with positions past the end. Equal positions are refused, as there is nothing to
  // exchange.
  const bool swap = n >= 2 && a != b && loopA && loopB;
  if (swap) {
    OutObjectLevel("::Make : KelM2TuvLOOPSWAP : loopAavant %d loopBavant %d\n", loopA->GetM2TuvObjectId(),
                   loopB->GetM2TuvObjectId());
    _loops->Swap(a, b);
    OutObjectLevel("::Make : KelM2TuvLOOPSWAP : loopAapres %d loopBapres %d\n", GetLoop(a)->GetM2TuvObjectId(),
                   GetLoop(b)->GetM2TuvObjectId());
  }
  OutObjectLevel(swap ? "::Make : KelM2TuvLOOPSWAP : swaploop_OK\n" : "::Make : KelM2TuvLOOPSWAP : swaploop_KO\n");
  if (IsDumperTraceActive()) DumperThisMTREE("_MFA_Make_INPUT_KelM2TuvLOOPSWAP_");
}

void KelM2TuvFace::Migrate(KelBody* targetBody) { Migrate_Private(targetBody); }

void KelM2TuvFace::Migrate_Private(KelBody* targetBody) {
  const int traceLevel = GetTraceLevelAtCreation();
  if (traceLevel) {
    OutStr("#____________________\n");
    OutObjectLevel("::Migrate_Private\n");
    KelM2TuvEngine* engine = GetEngine();
    KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
    if (engine && services.GetNbM2TuvObjectCreatedByType(engine, KelM2TuvTypeMFA) == 1 &&
        services.GetNbM2TuvObjectCreatedByType(engine, KelM2TuvTypeMSH) == 0)
      OutObjectLevel(" : _MONOFAC_ : _NO_MSH_\n");
  }
  if (IsDumperTraceActive()) DumperThisMTREE("_MFA_Migrate_Private_INPUT_");
  // Checked before the stored faces are migrated, so a face without surface leaves the body
  // untouched and does not trigger that migration.
  if (!_surface) {
    if (traceLevel) OutObjectLevel("Warning : MFace has undefined KelSurface (null pointer) : MFace will not be migrated\n");
    return;
  }
  // The first face transferred on its own migrates every stored face at once.
  if (!KelM2TuvVars::KelM2TuvLMFMigrateDoneValue) {
    KelM2TuvEngine* engine = GetEngine();
    KEL_NULLTRAP(engine);
    KelM2TuvEngineServices::Get().LMFMigrateDone(engine);
  }

  // The cells are read only after the migration above, which may be what produces them. Duplicates
  // go first, so that a cell reported twice is added to the shell once.
  KelListPtrKelCell cells;
  GetResultingCells(cells);
  cells.RemoveDuplicates();
  if (cells.Size() == 0 || !targetBody) return;
  if (traceLevel) OutObjectLevel("::Migrate_Private : nb KelFaces = %d\n", cells.Size());
  // A shell is made only when there is at least one cell, so an empty result adds no empty domain.
  // Cells that are not faces are skipped by the cast. The topology check below runs on the body
  // even if no shell could be created.
  if (KelShell* shell = targetBody->CreateShell()) {
    targetBody->AddDomain(shell, 3);
    for (int i = 1; i <= cells.Size(); ++i)
      if (auto* face = dynamic_cast<KelFace*>(cells[i])) shell->AddFace(face, 1);
  }
  CheckResultTopology(GetFactory(), targetBody, GetTopData(), GetContext().confusion);
}

// Adds one body per loop that has p-curves, and returns the number of p-curves, not of bodies.
// Loops with 4, 0 and 2 p-curves append two bodies and return 6. The walk ends at the first
// missing loop.
int KelM2TuvFace::AppendLoopBodies(KelListPtrKelBody& bodies, const char* label) {
  int total = 0;
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    if (!loop) break;
    KelListPtrKelPCurve pcurves;
    KelRawCollint orientations;
    loop->GetAvailableLPC_LOO(pcurves, orientations);
    if (pcurves.Size() == 0) continue;
    KelListPtrKelGeometry geometry;
    for (int p = 1; p <= pcurves.Size(); ++p) geometry.Append(pcurves[p]);
    bodies.Append(XlatorCreateBody(GetFactory(), GetTopData(), geometry));
    total += pcurves.Size();
    if (GetTraceLevelAtCreation()) OutObjectLevel(" : %s : LLoopBoundary %d : %d\n", label, i, pcurves.Size());
  }
  return total;
}

// Attaches to the error the geometry that shows where the face failed: its loops and surface as
// context, its loops again as localisation. Errors of other kinds than the two translator errors
// are left as they are. Make calls this inside a guard, since building the bodies may itself fail.
void KelM2TuvFace::ManageDiagnosis(KelError* error) {
  if (!error) return;
  const bool known = error->IsAKindOf("KelXlatorInternalError") || error->IsAKindOf("KelXlatorInputError");
  if (!known) return;
  if (!error->GetDiagnosis()) {
    auto* made = new KelGevDiagnosis(error->GetMsgId(), Catalog);
    error->SetDiagnosis(made);
    // Gives up the local reference once the error holds the diagnosis; the pointer is fetched
    // again from the error below.
    made->Release();
  }
  auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
  if (!diagnosis) return;
  // Both lists are local copies, so what is appended reaches the diagnosis only through
  // SetLocation at the end.
  KelListPtrKelBody localisation = diagnosis->GetLocationBodies1();
  KelListPtrKelBody context = diagnosis->GetLocationBodies2();

  if (_currentLevel == KelM2TuvEngineServices::FirstLevel()) Set_MPC_links_on_MSU();
  int contextCount = 0;
  // Bodies already present are kept and no loops are added to them, so a step that gave a more
  // precise location is not overlaid. The surface below is added to the context in either case.
  if (context.Size() == 0) contextCount = AppendLoopBodies(context, "Context");
  // A face without surface has no surface to show; the caller was told at level 0.
  if (_surface) {
    KelListPtrKelSurface surfaces;
    GetAvailableSurfaces(surfaces);
    KelListPtrKelGeometry geometry;
    for (int s = 1; s <= surfaces.Size(); ++s) geometry.Append(surfaces[s]);
    context.Append(XlatorCreateBody(GetFactory(), GetTopData(), geometry));
  }
  int localisationCount = 0;
  if (localisation.Size() == 0) localisationCount = AppendLoopBodies(localisation, "Localisation");

  const char* logName = KelM2TuvVars::TSU_LOG_NAME;
  if (IsErrTraceActive() && IsSet(logName)) {
    KelUnicodeString face;
    TraceThis(face, nullptr, nullptr);
    ErrStr("__strTSU__%s__%s::ManageDiagnosis__nboundctxt__%d\n", logName, face.ConvertToChar(), contextCount);
    ErrStr("__strTSU__%s__%s::ManageDiagnosis__nboundloca__%d\n", logName, face.ConvertToChar(), localisationCount);
  }
  diagnosis->SetLocation(&localisation, &context, diagnosis->GetLocationFlag());
}

// The host faces leave the target shell but stay in the factory: the caller decides what
// becomes of them.
void KelM2TuvFace::Remove_CFA_built_on_iVED(KelM2TuvVEdge* vedge, const char* key, const char* text) {
  // Marks the face failed first, so that it counts as failed even when the return below finds no
  // grid or target shell and nothing is withdrawn.
  SetStillOK(0);
  // The step that withdraws the faces may fail another face than the one it makes, which no
  // later error then explains: the face is reported with the step's own error.
  if (KelM2TuvEngine* engine = GetEngine()) {
    auto* error = new KelM2TuvInputError(key && *key ? key : KelM2TuvKeyMiscError300, KelM2TuvCatalogError);
    error->SetMessageParameter(text && *text ? text : "KelM2TuvFace::Remove_CFA_built_on_iVED : its host faces were withdrawn");
    KelM2TuvEngineServices::Get().AddUnsuccessfullObject(engine, this, error);
  }
  if (KelMathDebug::IsActive()) {
    KelUnicodeString text("::Remove_CFA_built_on_iVED due_to ");
    if (vedge) vedge->TraceThis(text, nullptr, nullptr);
    text.Append("\n");
    OutObjectLevelNoData(text);
  }
  if (!_vFaces || !_targetShell) return;
  ForEachVFace([&](KelM2TuvVFace* vface) {
    KelM2TuvVContour* contour = vface->FindContourOfVEdge(vedge);
    if (!contour || !contour->GetKelFace()) return true;
    // A zero orientation is taken to mean that the shell does not hold the face, so removal is
    // asked only for a face it has. The contour then drops its pointer, so later walks over the
    // contours do not find the withdrawn face.
    if (_targetShell->GetFaceOrientation(contour->GetKelFace()) != 0) _targetShell->RemoveFace(contour->GetKelFace());
    contour->ResetKelFace();
    return true;
  });
}

void KelM2TuvFace::ReplaceVertex(KelVertex* oldVertex, KelVertex* newVertex) {
  // Read once, at the first call in the process: a later change of the variable has no effect
  // here.
  static const int idicead = KelM2TuvVars::KelM2Tuvidicead;
  const bool traced = GetTraceLevelAtCreation() >= 100;
  if (traced) {
    // Read from the engine's cell manager when there is one: a trace makes nothing.
    const KelM2TuvCellManager* cells =
        GetEngine() ? KelM2TuvEngineServices::Get().GetCellManager(GetEngine()) : nullptr;
    if (cells) {
      KelUnicodeString text(" : KelM2TuvFace::ReplaceVertex :");
      cells->AddStrVertex(text, oldVertex, " oldV : ", nullptr);
      cells->AddStrVertex(text, newVertex, " newV : ", "\n");
      OutObjectLevelNoData(text);
    } else {
      OutObjectLevel(" : KelM2TuvFace::ReplaceVertex : oldV : %p newV : %p\n", static_cast<void*>(oldVertex),
                     static_cast<void*>(newVertex));
    }
  }
  // With a grid the virtual faces pass the replacement on, and the loops are not walked. Without
  // one, the v-edges are reached through the loops' edges, and only from value 6 of the switch
  // upward.
  if (_vFaces) {
    ForEachVFace([&](KelM2TuvVFace* vface) {
      vface->ReplaceKelVertex(oldVertex, newVertex);
      return true;
    });
    if (traced) OutObjectLevel(" ]\n");
    return;
  }
  if (idicead >= 6) {
    // One counter is handed to every v-edge call; its final value is not used here.
    short count = 0;
    for (int i = 1; i <= GetNbLoop(); ++i) {
      KelM2TuvLoop* loop = GetLoop(i);
      for (int e = 1; loop && e <= loop->GetNbEdges(); ++e) {
        KelM2TuvEdge* edge = loop->GetMED_ind(e);
        const KelM2TuvObjects* vedges = edge ? edge->GetLVE() : nullptr;
        for (int k = 1; vedges && k <= vedges->Size(); ++k)
          static_cast<KelM2TuvVEdge*>((*vedges)[k])->ReplaceKelVertex(oldVertex, newVertex, count);
      }
    }
  }
  if (traced) OutObjectLevel(" : _vFaces == NULL : return ]\n");
}

// Calls GetMPACsForAllFaces on every v-edge of every loop edge for its effect and drops what it
// returns. Missing loops, edges and v-edge lists are skipped, and a v-edge listed under two edges
// is asked twice.
void KelM2TuvFace::MFA_L6RebuildEdgeCurvesIfNecessary() {
  const bool framed = GetTraceLevelAtCreation() >= 11;
  KelUnicodeString name;
  if (framed) {
    TraceThis(name, nullptr, nullptr);
    OutObjectLevel("MFA_L6RebuildEdgeCurvesIfNecessary appele_par %s [\n", name.ConvertToChar());
  }
  for (int i = 1; i <= GetNbLoop(); ++i) {
    KelM2TuvLoop* loop = GetLoop(i);
    for (int e = 1; loop && e <= loop->GetNbEdges(); ++e) {
      KelM2TuvEdge* edge = loop->GetMED_ind(e);
      const KelM2TuvObjects* vedges = edge ? edge->GetLVE() : nullptr;
      for (int k = 1; vedges && k <= vedges->Size(); ++k)
        static_cast<KelM2TuvVEdge*>((*vedges)[k])->GetMPACsForAllFaces();
    }
  }
  if (framed) OutObjectLevel("MFA_L6RebuildEdgeCurvesIfNecessary appele_par %s ]\n", name.ConvertToChar());
}
