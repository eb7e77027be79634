/*
 * Corrects _LPCurves in place in two stages run in a fixed order: the Z-edge stage, then the
 * simplification along the surface boundary. The Z-edge stage goes either through analysers, the
 * engine's collector and the corrector, or straight through a Z-edge manager, as a global variable
 * chooses. The stages share _LPCurves, _ori and the _mask bits, and take two of their tolerances
 * from the context. Errors caught on the way are thrown on again, so a failed stage stops the one
 * after it.
 */
#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeAnalyser.h"
#include "KelM2TuvEdgeSimplif.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelNullTrap.h"

namespace {

// The angle threshold (radians) the Z-edge tools get with the engine's two tolerances.
constexpr double ZEdgeAngleTolerance = 0.1;

}  // namespace

// Runs the correction, then copies the list and orientation out even after a failure, and only
// then throws the error it held. pcurves must not be _LPCurves itself, as it is emptied before the
// correction reads the member.
void KelM2TuvPCurve::CorrectTuvGeometryMPC(KelListPtrKelPCurve& pcurves, int& orientation, KelM2TuvEdge* edge) {
  pcurves.RemoveAll();
  orientation = 0;
  const int before = _LPCurves.Size();
  KelError* held = GevTkCompatCtx([&] { CorrectTuvGeometryMPC(edge); });
  // What the stages corrected before a failure is the edge's to keep.
  pcurves = _LPCurves;
  orientation = _ori;
  if (held) ErrObjectLevel("::CorrectTuvGeometryMPC : catched error identifier = %d\n", held->GetId());
  if (IsMethodTraceActive()) OutObjectLevel("::CorrectTuvGeometryMPC : npc1/npc2 = %d/%d\n", before, _LPCurves.Size());
  if (held) throw held;
}

void KelM2TuvPCurve::CorrectTuvGeometryMPC(KelM2TuvEdge* edge) {
  // The bit is set before any work, so it says that the correction was attempted, not that it
  // succeeded.
  _mask.Set(Corrected, 1);
  const int before = _LPCurves.Size();
  const bool analysed = KelM2TuvVars::KelM2TuvEdgeAnalyser != 0;
  if (KelError* error = GevTkCompatCtx([&] {
        if (analysed)
          AnalyseTuvZEdge(edge);
        else
          CorrectTuvZEdge(edge);
      })) {
    ErrObjectLevel("::CorrectTuvGeometryMPC : %s : npc1/npc2 = %d/%d : catched error identifier = %d\n",
                   analysed ? "KelM2TuvEdgeAnalyser" : "CorrectTuvZEdge", before, _LPCurves.Size(), error->GetId());
    throw error;
  }
  if (KelError* error = GevTkCompatCtx([&] { CorrectTuvPCurveDistribution(); })) {
    ErrObjectLevel(
        "::CorrectTuvGeometryMPC : CorrectTuvPCurveDistribution : npc1/npc2 = %d/%d : catched error identifier = %d\n",
        before, _LPCurves.Size(), error->GetId());
    throw error;
  }
  if (IsMethodTraceActive()) OutObjectLevel("::CorrectTuvGeometryMPC : npc1/npc2 = %d/%d\n", before, _LPCurves.Size());
}

// Works in two passes: both statuses are analysed first, then corrected in the same order, so the
// MESMILE analysis runs before this call has corrected anything. An analyser that finds nothing is
// deleted here.
void KelM2TuvPCurve::AnalyseTuvZEdge(KelM2TuvEdge* edge) {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const int statuses[] = {M2TuvAnalyserStatus_MEZEDGE, M2TuvAnalyserStatus_MESMILE};
  const int level = _MFace ? _MFace->CurrentLevel() : -1;
  const double tolPoint = GetContext().resolution, tolCurve = GetContext().confusion, tolAngle = ZEdgeAngleTolerance;
  for (int status : statuses) {
    auto* analyser = new KelM2TuvEdgeAnalyser(engine, edge, level, status);
    analyser->SetTolerances(tolPoint, tolCurve, tolAngle);
    analyser->SetPCurveList(&_LPCurves, _ori);
    analyser->SetMPCurve(this);
    int found = 0;
    if (KelError* error = GevTkCompatCtx([&] { found = analyser->Analyse(); })) {
      delete analyser;  // the collector takes only an analyser that reported something
      throw error;
    }
    // A finding belongs to the engine's collector from now on.
    if (found == 0) delete analyser;
  }
  const KelM2TuvObjectAnalyserCollector* collector = KelM2TuvEngineServices::Get().GetAnalyserCollector(engine);
  if (!collector) return;
  for (int status : statuses) {
    KelM2TuvObjects selected;
    collector->Select(selected, status);
    if (selected.Size() == 0) continue;
    KelM2TuvObjectAnalyserCorrector corrector(selected, status);
    // The answer is not read: it is 0 for MESMILE even when lists were refilled, so it cannot tell
    // a failure.
    corrector.RunCorrector();
  }
}

// Direct form of the Z-edge stage. An empty list returns before the engine is required.
void KelM2TuvPCurve::CorrectTuvZEdge(KelM2TuvEdge* edge) {
  _mask.Set(ZEdgeCorrected, 1);
  const bool methods = IsMethodTraceActive();
  const int before = _LPCurves.Size();
  if (methods) OutMethod1("::CorrectTuvZEdge");
  if (before == 0) {
    if (methods) OutMethod2("::CorrectTuvZEdge : npc1/npc2 = %d/%d", before, _LPCurves.Size());
    return;
  }
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelError* failure = GevTkCompatCtx([&] {
    KelM2TuvZEdgeManager manager(engine, this, edge);
    int status = 2;
    manager.ZEQ(_LPCurves, _ori, GetContext().resolution, GetContext().confusion, ZEdgeAngleTolerance, status, 2);
  });
  // The list was not empty on entry, so an empty one here means that the correction left no
  // p-curve; after a failure the edge is not marked.
  if (!failure && edge && _LPCurves.Size() == 0) edge->SetEdgeInvalidType(KelM2TuvEdgeInvalidNoPCurveLeft);
  if (methods) OutMethod2("::CorrectTuvZEdge : npc1/npc2 = %d/%d", before, _LPCurves.Size());
  if (!failure) return;
  ErrObjectLevel("::CorrectTuvZEdge : npc1/npc2 = %d/%d : catched error identifier = %d\n", before,
                 _LPCurves.Size(), failure->GetId());
  throw failure;
}

// Only 1 and 2 can allow the simplification: 2 forces it, 1 follows the engine's on-spec answer,
// and 0 or an unknown value forbids it. With 1 and an engine not on spec, apply stays false.
bool KelM2TuvPCurve::IsEdgeSimplifToApply() const {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  const int onSpec = KelM2TuvEngineServices::Get().IsOnSpecMPC(engine) ? 1 : 0;
  const int value = KelM2TuvVars::KelM2TuvEdgeSimplif;
  bool apply = false;
  const char* decision = nullptr;
  switch (value) {
    case 0: decision = " : forbid KelM2TuvEdgeSimplif"; break;
    case 1:
      apply = onSpec != 0;
      decision = apply ? " : specOK : AVEC_usage_de_KelM2TuvEdgeSimplif" : " : specKO : SANS_usage_de_KelM2TuvEdgeSimplif";
      break;
    case 2:
      apply = true;
      decision = " : FORCE_usage_de_KelM2TuvEdgeSimplif";
      break;
    default: decision = " : error : KelM2TuvEdgeSimplif_valeur_invalide"; break;
  }
  if (GetTraceLevel() >= 2) {
    KelUnicodeString line("KelM2TuvPCurve::CorrectTuvPCurveDistribution :");
    line.AppendPrintf(" IsOnSpec=%d (mask)", onSpec);
    line.AppendPrintf(" KelM2TuvEdgeSimplif=%d", value);
    line.Append(decision);
    line.AppendPrintf(" : ApplyEdgeSimplif = %d\n", apply ? 1 : 0);
    OutStr(line);
  }
  return apply;
}

// Simplification needs at least two p-curves; a shorter list passes through unchanged. The engine
// is trapped for null only past that test.
void KelM2TuvPCurve::CorrectTuvPCurveDistribution() {
  _mask.Set(DistributionCorrected, 1);
  const bool methods = IsMethodTraceActive();
  const int before = _LPCurves.Size();
  if (methods) OutMethod1("::CorrectTuvPCurveDistribution");
  KelError* failure = nullptr;
  if (before >= 2) {
    KEL_NULLTRAP(GetEngine());
    failure = GevTkCompatCtx([&] {
      // This return leaves the lambda only, so the trace below still runs and failure stays null.
      if (!IsEdgeSimplifToApply()) return;
      if (!_MFace) {
        ErrObjectLevel("::CorrectTuvPCurveDistribution : _MFace NULL : correction step discarded\n");
        return;
      }
      if (!_MFace->GetPatchService()) return;
      KelM2TuvEdgeSimplif simplif(GetFactory(), GetTopData(), _LPCurves, _ori, _MFace, GetContext().resolution,
                                  GetContext().confusion);
      // The result is fetched into _LPCurves only after a non-zero answer.
      if (simplif.SimplifyAlongSurfaceBoundary() != 0) simplif.GetResult(_LPCurves);
    });
  }
  if (methods) {
    KelUnicodeString line;
    TraceThis(line, nullptr, "::CorrectTuvPCurveDistribution");
    line.Append(" : GetCurrentMLoop() : ");
    if (const KelM2TuvLoop* loop = KelM2TuvGetCurrentMLoop(GetEngine()))
      loop->TraceThis(line, nullptr, nullptr);
    else
      line.Append("NULL");
    line.Append(" : _Mface : ");
    if (_MFace)
      _MFace->TraceThis(line, nullptr, nullptr);
    else
      line.Append("NULL");
    line.Append("\n");
    OutStr(line);
    OutMethod2("::CorrectTuvPCurveDistribution : npc1/npc2 = %d/%d", before, _LPCurves.Size());
  }
  // The error is held until the closing trace is written.
  if (!failure) return;
  ErrObjectLevel("::CorrectTuvPCurveDistribution : npc1/npc2 = %d/%d : catched error identifier = %d\n", before,
                 _LPCurves.Size(), failure->GetId());
  throw failure;
}
