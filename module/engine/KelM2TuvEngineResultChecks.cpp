// The result's completion and freeze, and the checks of results that serve debugging.
#include <mutex>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelExplicitCheckOperator.h"
#include "KelGeometricError.h"
#include "KelGetEnv.h"
#include "KelGevOutput.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

namespace {

// Completes a result body, frozen or not, or runs an explicit check in place of the completion,
// and offers separate checks for debugging. F_CompleteBodyControlFreeze lets its errors go to the
// caller, whereas MultipleCheckBodyCells guards each check and turns an error into a value.
// CheckBodyCells walks the body, its domains and their cells, and is also the first of those
// guarded checks. CheckGRC instead tests that cells belong to a body the engine holds.
bool IsExplicitCheckOperatorAsked() {
  static std::once_flag once;
  static bool asked = false;
  // Only the presence of the variable counts: set to "0", it still asks for the check.
  std::call_once(once, [] { asked = KelGetEnv("KelM2TuvUseExplicitCheckOperator") != nullptr; });
  return asked;
}

// The body's type and tag ("KelBody #3").
KelUnicodeString TypeTag(const KelGeometry* geometry) {
  KelUnicodeString text;
  KelM2TuvTuvChecker::AddStrGeometry(geometry, text);
  return text;
}

// The explicit check in place of the completion: the body is left incomplete, and errors
// found become the geometric internal error 66.
void RunExplicitCheckOperator(KelGeoFactory* factory, KelBody* body) {
  KelExplicitCheckOperator* op = KelPGMCreateExplicitCheckOperator(factory, nullptr);
  // Without an operator the method returns normally, so the body is neither checked nor completed.
  if (!op) {
    KelGevOutput::GetOut() << "pExplicitCheckOp is NULL" << '\n';
    return;
  }
  op->SetGeometry(body);
  op->SetAllLabels();
  op->SetOption(1);
  // The guard catches both an error from Run and the one thrown for a nonzero error count, so that
  // the operator is released before the error is thrown on.
  KelError* error = GevTkCompatCtx([&] {
    op->Run();
    if (op->GetNbErrors() != 0)
      KEL_THROW(new KelGeometricError(66, "KelM2TuvEngine::F_CompleteBodyControlFreeze : ExplCheckOp errors"));
  });
  op->Release();
  if (!error) return;
  KelGevOutput::GetOut() << "KelM2TuvEngine::F_CompleteBodyControlFreeze : ExplCheckOp errors" << '\n';
  KelThrow(error, "KelM2TuvEngine", 4498);
}

int CheckOne(const char* what, KelGeometry* geometry, int position, int count) {
  OutPrintf("KelM2TuvEngine::CheckBodyCells : check %s%s %u (%d/%d) {\n", what, geometry->ClassName(),
            geometry->GetPersistentTag(), position, count);
  return KelM2TuvTuvChecker::StaticCheckTuv(geometry, nullptr);
}

void CloseOne(const char* what, KelGeometry* geometry, int position, int count, int value) {
  OutPrintf("KelM2TuvEngine::CheckBodyCells : check %s%s %u (%d/%d) } -> check value = %d\n", what,
            geometry->ClassName(), geometry->GetPersistentTag(), position, count, value);
}

}  // namespace

void KelM2TuvEngine::F_CompleteBodyControlFreeze(KelM2TuvMigrObject*, KelBody* body, KelTopData* topdata) {
  if (!body) return;
  const unsigned int tag = body->GetPersistentTag();
  const int chosen = KelM2TuvVars::KelM2TuvFreezeBody;
  // -1 freezes every body, 0 none, and another value the body with that tag: with 12, body 12 is
  // frozen and body 13 is completed without a freeze.
  const bool freeze = chosen == -1 || (chosen != 0 && static_cast<unsigned int>(chosen) == tag);
  if (GetTraceLevel() != 0)
    OutPrintf("KelM2TuvEngine::F_CompleteBodyControlFreeze : body %u : Completed() %s %u\n", tag,
              freeze ? "freeze le body" : "NE freeze PAS le body", tag);
  // On this path the freeze choice above is traced but not applied.
  if (IsExplicitCheckOperatorAsked()) {
    RunExplicitCheckOperator(GetFactory(), body);
    return;
  }
  // The name and the top data are passed only with a freeze. An error from here is not caught:
  // MakeTransfer calls this under a guard and answers a failure with its second chance.
  body->Completed(freeze, freeze ? "KelM2TuvEngine" : "", freeze ? topdata : nullptr);
}

int KelM2TuvEngine::CheckBodyCells(KelBody* body) {
  if (!body) return 0;
  OutPrintf("#=== KelM2TuvEngine::CheckBodyCells : check %s %u {\n", body->ClassName(), body->GetPersistentTag());
  const int bodyValue = KelM2TuvTuvChecker::StaticCheckTuv(body, nullptr);
  const int n = body->GetNbDomains();
  for (int i = 1; i <= n; ++i) {
    KelDomain* domain = body->GetDomain(i);
    if (!domain) continue;
    // The domain's value is kept until its cells are done, so that their lines are printed between
    // its opening and closing lines.
    const int domainValue = CheckOne("domain ", domain, i, n);
    const int m = domain->GetNbCells();
    for (int j = 1; j <= m; ++j) {
      KelCell* cell = domain->GetCell(j);
      if (!cell) continue;
      // The inner call is evaluated first, so the opening line and the check come before the
      // closing line.
      CloseOne("", cell, j, m, CheckOne("", cell, j, m));
    }
    CloseOne("domain ", domain, i, n, domainValue);
  }
  OutPrintf("#=== KelM2TuvEngine::CheckBodyCells %s %u } -> check value = %d\n", body->ClassName(),
            body->GetPersistentTag(), bodyValue);
  // Domain and cell values are only printed: if the body gives 0 and one of its cells gives 3, the
  // answer is 0.
  return bodyValue;
}

void KelM2TuvEngine::CheckGRC(KelM2TuvMigrObject* object, KelListPtrKelCell& cells) {
  if (KelM2TuvVars::KelM2TuvCheckGRC == 0 || !object) return;
  for (int i = 1; i <= cells.Size(); ++i) {
    KelCell* cell = cells[i];
    if (!cell) continue;
    bool found = false;
    for (int b = 1; b <= _transferedBodies.Size() && !found; ++b)
      found = _transferedBodies[b] && _transferedBodies[b]->HasCell(cell);
    // The target body is tested apart because MakeTransfer adds it to _transferedBodies only near
    // its end; a cell checked before that would not be found in the list.
    if (found || (_targetBody && _targetBody->HasCell(cell)) || (_workingBody && _workingBody->HasCell(cell)))
      continue;
    // Reached when all three places failed, so one line is printed for each.
    for (const char* where : {" not in _transferedBodies", " not in _targetBody", " not in _workingBody"}) {
      KelUnicodeString line;
      CStrObjectNoData(object, line, nullptr, " QxdGRCKO : cell ");
      line.Append(TypeTag(cell));
      line.Append(where);
      line.Append("\n");
      ErrPrintUS(line);
    }
    // A result cell outside every body of the engine is a broken invariant: the host's fatal
    // routine throws, and the caller's guarded block reports the object.
    KelFatalErrorSimple("0", "KelM2TuvEngine", 3054);
  }
}

int MultipleCheckBodyCells(KelBody* body, KelM2TuvMigrObject* object, const char* title) {
  // The 0 returned here means that no check was run, not that the body passed.
  if (GetTraceLevel() == 0 || !body || !object) return 0;
  OutPrintCStr("\n");
  if (title) OutPrintf("%s MultipleCheckBodyCells [\n", title);
  KelUnicodeString head("MultipleCheckBodyCells : ");
  head.Append(TypeTag(body));
  OutPrintf("iBody %u IsModifiable() : %d\n", body->GetPersistentTag(), body->IsModifiable());

  struct Check {
    const char* label;
    const char* ok;
    const char* ko;
    int (*run)(KelBody*);
  };
  // Each label is a format that must take an integer and then a string, the value and the ok or ko
  // word. The lambdas capture nothing, which lets them serve as plain function pointers.
  static const Check checks[] = {
      {" : KelM2TuvEngine::CheckBodyCells(iBody)    : checkvalue1 = %d : %s\n", "BODYCHECKOK1", "BODYCHECKKO1",
       [](KelBody* b) { return KelM2TuvEngine::CheckBodyCells(b); }},
      {" : KelM2TuvTuvChecker::StaticCheckTuv(iBody)  : checkvalue2 = %d : %s\n", "BODYCHECKOK2", "BODYCHECKKO2",
       [](KelBody* b) { return KelM2TuvTuvChecker::StaticCheckTuv(b, GetGlobalKelM2TuvSoftwareConfiguration()); }},
      {" : iBody->Check()                          : checkvalue3 = %d : %s\n", "BODYCHECKOK3", "BODYCHECKKO3",
       [](KelBody* b) { return b->Check(); }},
  };
  KelUnicodeString summary;
  int sum = 0;
  for (const Check& check : checks) {
    int value = 0;
    if (KelError* error = GevTkCompatCtx([&] { value = check.run(body); })) {
      // The identifier is read before the error is flushed. It stands as the check's value, so one
      // check that throws does not stop the next.
      value = error->GetId();
      error->Flush();
    }
    KelUnicodeString line(head);
    line.AppendPrintf(check.label, value, value == 0 ? check.ok : check.ko);
    OutPrintUS(line);
    summary.Append(line);
    // Values of 0, 2 and a caught error 66 give 68.
    sum += value;
  }
  OutPrintCStr("\n");
  OutPrintUS(KelUnicodeString(head.Str() + " MultipleCheckBodyCells_RESUME [\n"));
  OutPrintUS(summary);
  OutPrintUS(KelUnicodeString(head.Str() + " MultipleCheckBodyCells_RESUME ]\n"));
  OutPrintCStr("\n");
  if (title) OutPrintf("%s MultipleCheckBodyCells ]\n", title);
  OutPrintCStr("\n");
  return sum;
}
