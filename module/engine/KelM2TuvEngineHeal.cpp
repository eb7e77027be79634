// Healing of the result body. Healing never makes a transfer fail: whatever goes wrong in it
// is dropped and the body given goes on, still open to the driver's own completion.
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelHealing.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelTopBodyHealerOperator.h"
#include "KelTopData.h"

namespace {

// Runs one of two healings on a body and swaps in the healed body, or keeps the one given.
// HealBody reads the mode, where 1 leads to HealBody1 and 2 to HealBody2, and calls the chosen one
// under a guard. Each of these runs its operator under a guard of its own and hands its outcome,
// null for no healing, to TakeHealedBody, which changes the engine's target body and the factory.
// The top data and the factory must exist before a healing starts.
enum { HealerOperator = 1, HealingOperator = 2 };

// Each healing entry decides once per process whether it traces.
bool TracesAtFirstCall(bool& decided, bool& traced) {
  // The two statics belong to the calling method, so HealBody, HealBody1 and HealBody2 each decide
  // on their own. One first reached at trace level 0 stays silent even if the level is raised
  // later.
  if (!decided) {
    traced = GetTraceLevel() != 0;
    decided = true;
  }
  return traced;
}

void TraceBody(bool traced, const char* head, const KelBody* body, const char* tail) {
  if (!traced) return;
  KelUnicodeString line(head);
  KelM2TuvTuvChecker::AddStrGeometry(body, line);
  line.Append(tail);
  OutPrintUS(line);
}

// The top data a healing runs with; a missing one, or a missing factory, is a broken
// precondition.
KelTopData* RequireTopData(KelM2TuvEngine& engine) {
  KelTopData* topData = engine.GetTopData();
  KEL_NULLTRAP(topData);
  // The factory is trapped though it is not returned: the healings make their operator in it and
  // TakeHealedBody removes the replaced body from it.
  KEL_NULLTRAP(engine.GetFactory());
  return topData;
}

}  // namespace

KelBody* KelM2TuvEngine::HealBody(KelBody*& ioBody) {
  static bool decided = false, traced = false;
  if (!ioBody) return nullptr;
  RequireTopData(*this);
  const bool trace = TracesAtFirstCall(decided, traced);
  TraceBody(trace, "KelM2TuvEngine::HealBody ioBody ", ioBody, " [\n");
  const int mode = KelM2TuvVars::KelM2TuvHeal;
  // With another value, such as 0 or 3, the body comes back untouched and no report is made.
  if (mode != HealerOperator && mode != HealingOperator) {
    TraceBody(trace, "KelM2TuvEngine::HealBody : pas de Healing actif : returns ioBody ", ioBody, " ]\n");
    return ioBody;
  }
  // One report serves the engine's healings from the first active one on. HealBody1 and HealBody2
  // use it without making it, so this must come before them.
  if (!_healingReport) _healingReport = new KelGevJournalList(GetTopData()->GetSoftwareConfiguration(), nullptr);
  // The healing works on a copy of the pointer, so after a throw ioBody still names the body
  // given.
  KelBody* body = ioBody;
  if (KelError* error = GevTkCompatCtx([&] { body = mode == HealerOperator ? HealBody1(body) : HealBody2(body); }))
    error->Flush();
  else
    ioBody = body;
  TraceBody(trace, "KelM2TuvEngine::HealBody : returns ioBody ", ioBody, " ]\n");
  return ioBody;
}

void KelM2TuvEngine::TakeHealedBody(KelBody*& ioBody, KelBody* healed) {
  // The same pointer means the healing worked in place; removing ioBody then would destroy the
  // result itself.
  if (!healed || healed == ioBody) return;
  // The engine moves to the healed body before the old one leaves the factory, so that _targetBody
  // does not keep pointing to a removed body.
  _targetBody = healed;
  GetFactory()->Remove(ioBody, 0);
  ioBody = healed;
}

KelBody* KelM2TuvEngine::HealBody1(KelBody*& ioBody) {
  static bool decided = false, traced = false;
  if (!ioBody) return nullptr;
  KelTopData* topData = RequireTopData(*this);
  const bool trace = TracesAtFirstCall(decided, traced);
  TraceBody(trace, "KelM2TuvEngine::HealBody1 ioBody ", ioBody, " [\n");
  if (trace)
    OutPrintf("KelM2TuvEngine::HealBody : healing KelTopBodyHealerOperator actif : ioBody %u\n",
              ioBody->GetPersistentTag());
  KelBody* result = nullptr;
  // Declared outside the guarded block, the hold is still there when TakeHealedBody uses the
  // operator's result.
  KelM2TuvOperatorHold<KelTopBodyHealerOperator> hold;
  KelError* error = GevTkCompatCtx([&] {
    // The healer wants a complete body; it is not frozen, so that a healing that fails leaves
    // the body as open to the driver as it was.
    ioBody->Completed(false, "KelM2TuvEngine", topData);
    const KelTopData healing(topData->GetSoftwareConfiguration(), _healingReport);
    hold.reset(KelCreateBodyHealerOperator(GetFactory(), &healing, ioBody));
    KEL_NULLTRAP(hold.get());
    const int status = hold->Run();
    if (status != 0) {
      if (IsErrTraceActive())
        ErrPrintf("KelM2TuvEngine::HealBody1 : healing KelTopBodyHealerOperator KO : ioBody %u : ERROR : status = %d\n",
                  ioBody->GetPersistentTag(), status);
      return;
    }
    KelListPtrKelBody bodies;
    hold->GetResultBodies(bodies);
    // Exactly one non-null body is accepted. With three, result stays null and the loop below
    // removes each of them except ioBody, which must survive as the body kept.
    if (bodies.Size() == 1 && bodies[1]) {
      result = bodies[1];
      if (trace)
        OutPrintf("KelM2TuvEngine::HealBody : healing KelTopBodyHealerOperator OK : ioBody %u : "
                  "ResultBodyHealerOperator %u\n",
                  ioBody->GetPersistentTag(), result->GetPersistentTag());
      return;
    }
    // Several bodies for one is no healing.
    for (int i = 1; i <= bodies.Size(); ++i)
      if (bodies[i] && bodies[i] != ioBody) GetFactory()->Remove(bodies[i], 0);
  });
  // The error may come after result was set, so result is cleared and TakeHealedBody then changes
  // nothing.
  if (error) {
    error->Flush();
    result = nullptr;
  }
  TakeHealedBody(ioBody, result);
  TraceBody(trace, "KelM2TuvEngine::HealBody1 : returns ioBody ", ioBody, " ]\n");
  return ioBody;
}

KelBody* KelM2TuvEngine::HealBody2(KelBody*& ioBody) {
  static bool decided = false, traced = false;
  if (!ioBody) return nullptr;
  KelTopData* topData = RequireTopData(*this);
  const bool trace = TracesAtFirstCall(decided, traced);
  TraceBody(trace, "KelM2TuvEngine::HealBody2 ioBody ", ioBody, " [\n");
  KelBody* result = nullptr;
  KelM2TuvOperatorHold<KelHealing> hold;
  KelError* error = GevTkCompatCtx([&] {
    // Faces are gathered from the first domain alone; a body without domains gives an empty list.
    KelDomain* domain = ioBody->GetNbDomains() >= 1 ? ioBody->GetDomain(1) : nullptr;
    KelListPtrKelCell faces;
    if (domain) {
      for (int i = 1; i <= domain->GetNbCells(); ++i) {
        KelCell* cell = domain->GetCell(i);
        if (cell && cell->GetDimension() == 2) faces.Append(cell);
      }
    }
    if (trace) {
      KelUnicodeString line("KelM2TuvEngine::HealBody2 : healing KelHealing actif : ioBody ");
      KelM2TuvTuvChecker::AddStrGeometry(ioBody, line);
      line.Append(" dom1 ");
      KelM2TuvTuvChecker::AddStrGeometry(domain, line);
      line.AppendPrintf(" %d KelFace\n", faces.Size());
      OutPrintUS(line);
    }
    // No operator is made for zero or one face, and the body is kept; two faces are the least that
    // start this healing.
    if (faces.Size() <= 1) return;
    const KelTopData healing(topData->GetSoftwareConfiguration(), _healingReport);
    hold.reset(KelCreateHealing(GetFactory(), &healing, ioBody));
    KEL_NULLTRAP(hold.get());
    hold->SetOption(0);
    hold->Run();
    result = hold->GetResult();
    if (result && trace)
      OutPrintf("KelM2TuvEngine::HealBody2 : healing KelHealing OK : ioBody %u ResultHealingSimpleMonoShell %u : G0 "
                "max : %f\n",
                ioBody->GetPersistentTag(), result->GetPersistentTag(), hold->GetG0MaxDeviation());
  });
  if (error) {
    if (IsErrTraceActive())
      ErrPrintf("KelM2TuvEngine::HealBody2 : healing KelHealing KO : ioBody %u : ERROR\n", ioBody->GetPersistentTag());
    error->Flush();
    result = nullptr;
  }
  TakeHealedBody(ioBody, result);
  TraceBody(trace, "KelM2TuvEngine::HealBody2 : returns ioBody ", ioBody, " ]\n");
  return ioBody;
}
