/*
 * Checks one geometry and keeps the verdict as a number, with an optional message. StaticCheckTuv
 * and CheckGeometry set the geometry and hand over to CheckTuv, which settles the check behaviour
 * and any extra rule. CheckGevAvecTraceDesRulesCourantes then picks the integrated or the
 * asked-for route, which use the geometry's own check, an explicit check operator or both. The
 * methods share _geometry, _behaviour and _result, and AppendResultText reports from them
 * afterwards.
 */
#include "KelM2TuvTuvChecker.h"

#include <algorithm>
#include <vector>

#include "KelBody.h"
#include "KelExplicitCheckOperator.h"
#include "KelFace.h"
#include "KelGetEnv.h"
#include "KelGevOutput.h"
#include "KelM2TuvCheckBehavior.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelTopChecker.h"
#include "KelXlatorTextBuilders.h"

namespace {

// The host's check behaviours.
enum { CheckDefault = 0, CheckThrowOnError = 1, CheckInactive = 3 };
// The cleaner rule the module adds for faces under "KelM2Tuvchk" 2.
constexpr int FaceCleanerRule = 50;
// Looked for in the operator's anomaly texts; a match raises a result of 1 to 2.
constexpr const char* NullLoopSenseText = "(KelOrientationLoop=0)";
constexpr const char* GevTrace = "KelM2TuvTuvChecker::CheckGevAvecTraceDesRulesCourantes";

// Decided on the first call and kept for the rest of the run, so a later change of mode or
// environment has no effect. Internal mode 1 takes precedence over the environment variable.
int WantedBehaviour() {
  static const int behaviour = KelM2TuvEngineServices::Get().IsInternalModeActive() == 1
                                   ? CheckInactive
                                   : (KelGetEnv("KelGevCleaner") ? CheckThrowOnError : CheckDefault);
  return behaviour;
}

bool IsNullAreaStatusHidden() {
  static const bool hidden = KelGetEnv("KelM2Tuv_HideNullAreaStatus") != nullptr;
  return hidden;
}

bool IsTracing() { return GetTraceLevel() != 0; }

// The check runs under the current behaviour when it is the one used and its filter already
// holds every rule wanted (no filter holds none).
bool IsInForce(int used, const std::vector<int>& rules) {
  if (KelGevCheckBehavior::GetCurrentBehavior() != used) return false;
  if (rules.empty()) return true;
  const std::vector<int>* filter = KelGevCheckBehavior::GetCurrentFilter();
  if (!filter) return false;
  for (int rule : rules)
    if (std::find(filter->begin(), filter->end(), rule) == filter->end()) return false;
  return true;
}

void DumpCurrentRules() {
  const std::vector<int>* filter = KelGevCheckBehavior::GetCurrentFilter();
  if (!filter) return;
  for (int rule : *filter) {
    KelUnicodeString line;
    line.AppendPrintf("KelM2TuvTuvChecker::CheckTuv : Dump : ruleid %d : code %s : desc %s", rule, "NULL_Code",
                      "NULL_Desc");
    OutPrintf("%s\n", line.ConvertToChar());
  }
}

bool IsFace(const KelGeometry* geometry) { return geometry->IsATypeOf(KelFace::TypeCode); }
bool IsBody(const KelGeometry* geometry) { return geometry->IsATypeOf(KelBody::TypeCode); }

// The geometry's own check: the host's rule set, which for a body is the body's Check.
int OwnCheck(const KelGeometry* geometry) {
  if (IsBody(geometry)) return static_cast<const KelBody*>(geometry)->Check();
  KelTopChecker checker;
  return checker.Run(geometry);
}

// Releases the operator however the check leaves.
struct OperatorHold {
  // Null when no operator could be made; both users test it before going on.
  KelExplicitCheckOperator* op;
  ~OperatorHold() {
    if (op) op->Release();
  }
};

void WriteAnomalies(const KelExplicitCheckOperator& op) {
  if (!IsTracing()) return;
  KelGevOutput& out = KelGevOutput::GetOut();
  for (int i = 1; i <= op.GetNbAnomalies(); ++i)
    out << "label " << op.GetAnomalyLabel(i) << " : " << op.GetAnomalyText(i) << '\n';
}

}  // namespace

// The geometry is not owned, so the pointer is dropped without a release.
KelM2TuvTuvChecker::~KelM2TuvTuvChecker() {
  _geometry = nullptr;
  _tag = 0;
}

void KelM2TuvTuvChecker::AddStrGeometry(const KelGeometry* geometry, KelUnicodeString& text) {
  if (!geometry) {
    text.Append("NULL");
    return;
  }
  text.Append(geometry->ClassName());
  AddStrTag(geometry->GetPersistentTag(), text, " ");
}

// A null geometry gives 0, the same answer as a check without errors. The integration setting is
// reduced to 0 or 1; with 0, CheckWithOperatorIntegrated falls back to the own check.
int KelM2TuvTuvChecker::StaticCheckTuv(KelGeometry* geometry, KelSoftwareConfiguration* configuration) {
  if (!geometry) return 0;
  KelM2TuvTuvChecker checker;
  checker._geometry = geometry;
  checker._tag = geometry->GetPersistentTag();
  checker._integration = KelM2TuvEngineServices::Get().IsExplicitCheckIntegrationActive() >= 1 ? 1 : 0;
  return checker.CheckTuv(configuration);
}

// A null geometry keeps the one set before, which is then checked again.
int KelM2TuvTuvChecker::CheckGeometry(KelGeometry* geometry, KelSoftwareConfiguration* configuration) {
  _result = 0;
  if (geometry) {
    _geometry = geometry;
    _tag = geometry->GetPersistentTag();
  }
  return CheckTuv(configuration);
}

int KelM2TuvTuvChecker::CheckTuv(KelSoftwareConfiguration* configuration) {
  _result = 0;
  if (!_geometry) return 0;
  // A non-zero KelM2Tuvchk overrides WantedBehaviour. With the value 2, a face gives behaviour 1
  // and rule 50, while a body gives behaviour 1 and no rule.
  const int used = KelM2TuvVars::KelM2Tuvchk != 0 ? CheckThrowOnError : WantedBehaviour();
  std::vector<int> rules;
  if (KelM2TuvVars::KelM2Tuvchk == 2 && IsFace(_geometry)) rules.push_back(FaceCleanerRule);
  _behaviour = used;
  if (IsInForce(used, rules)) return CheckGevAvecTraceDesRulesCourantes(configuration);
  // This object has to outlive the check, so the final call must stay in its scope.
  KelM2TuvCheckBehavior scoped(static_cast<KelGevCheckDefinition>(used));
  for (int rule : rules) {
    scoped.AddGevCleanerRule(rule);
    if (IsTracing())
      OutPrintf("KelM2TuvTuvChecker::CheckTuv : M2Tuv additional check rule : ruleid %d : code %s : desc %s\n", rule,
                "NULL_Code", "NULL_Desc");
  }
  return CheckGevAvecTraceDesRulesCourantes(configuration);
}

int KelM2TuvTuvChecker::CheckGevAvecTraceDesRulesCourantes(KelSoftwareConfiguration* configuration) {
  _result = 0;
  if (!_geometry) return 0;
  if (IsTracing()) {
    // The host keeps one filter, which holds the cleaner rules: both dumps show it.
    OutPrintCStr("KelM2TuvTuvChecker::CheckTuv : Dump : KelGevCheckBehavior::GetCurrentFilter()\n");
    DumpCurrentRules();
    OutPrintCStr("KelM2TuvTuvChecker::CheckTuv : Dump : KelGevCheckBehavior::GetCurrentGevCleanerFilter()\n");
    DumpCurrentRules();
  }
  // Both routes store their result and return it. A negative answer, whether from a missing
  // operator or an own check, ends as 0 without a new message.
  const int answer = KelM2TuvVars::KelM2TuvExplicitCheck < 1 ? CheckWithOperatorIntegrated(configuration)
                                                              : CheckWithOperatorAsked(configuration);
  // -1: no operator could be made; the message stays as it was.
  if (answer < 0) return _result = 0;
  if (IsErrTraceActive()) BuildResultMessage();
  return _result;
}

int KelM2TuvTuvChecker::CheckWithOperatorIntegrated(KelSoftwareConfiguration* configuration) {
  KelM2TuvEngineServices& services = KelM2TuvEngineServices::Get();
  // The operator is used when the checker was set up for integration, integration is still active
  // and internal mode is 1. Otherwise the own check's value is returned as it is, not reduced to 0
  // or 1.
  if (_integration == 0 || services.IsExplicitCheckIntegrationActive() < 1 || services.IsInternalModeActive() != 1)
    return _result = OwnCheck(_geometry);
  OperatorHold hold{KelPGMCreateExplicitCheckOperator(_geometry->GetContainer(), configuration)};
  if (!hold.op) return -1;
  const int integration = services.IsExplicitCheckIntegrationActive();
  if (IsFace(_geometry)) {
    // Unless integration is 2, a face whose loop count is not one gets 0 without the operator
    // being run.
    if (integration != 2 && static_cast<const KelFace*>(_geometry)->GetNbLoops() != 1) return _result = 0;
    hold.op->AddAnomalyLabel(KelExplicitCheckOperator::FaceLoopSenseLabel);
  } else if (IsBody(_geometry) && integration <= 2) {
    // Bodies get this label with integration 1 or 2; from 3 on the operator runs without it.
    hold.op->AddAnomalyLabel(KelExplicitCheckOperator::BodyNullAreaLabel);
  }
  hold.op->SetGeometry(_geometry);
  hold.op->Run();
  if (hold.op->GetNbErrors() == 0) return _result = 0;
  // Set before TraceErrors, which prints _result; a raise to 2 happens after that line is written.
  _result = 1;
  TraceErrors(*hold.op, false);
  // With the status hidden, the anomalies are not listed and the result stays 1.
  if (IsNullAreaStatusHidden()) return _result;
  WriteAnomalies(*hold.op);
  for (int i = 1; i <= hold.op->GetNbAnomalies(); ++i) {
    const KelUnicodeString text(hold.op->GetAnomalyText(i));
    if (hold.op->GetAnomalyLabel(i) == KelExplicitCheckOperator::FaceLoopSenseLabel &&
        text.Find(NullLoopSenseText) >= 0)
      _result = 2;
  }
  return _result;
}

int KelM2TuvTuvChecker::CheckWithOperatorAsked(KelSoftwareConfiguration* configuration) {
  KelGeoFactory* factory = _geometry->GetContainer();
  KEL_NULLTRAP(factory);
  OperatorHold hold{KelPGMCreateExplicitCheckOperator(factory, configuration)};
  if (!hold.op) return -1;
  hold.op->SetGeometry(_geometry);
  hold.op->SetOption(1);
  hold.op->Run();
  const int verdict = hold.op->GetNbErrors() != 0 ? 1 : 0;
  bool differs = false;
  if (KelM2TuvVars::KelM2TuvExplicitCheck >= 2) {
    const int own = OwnCheck(_geometry);
    // The own result is reduced to 0 or 1 before the comparison, so 3 agrees with a verdict of 1,
    // and -1 is not compared. A difference marks the trace line but does not change the result.
    differs = own != -1 && (own != 0 ? 1 : 0) != verdict;
  }
  if (verdict == 0) return _result = 0;
  _result = 1;
  TraceErrors(*hold.op, differs);
  WriteAnomalies(*hold.op);
  return _result;
}

void KelM2TuvTuvChecker::TraceErrors(const KelExplicitCheckOperator& op, bool differs) const {
  if (!IsTracing()) return;
  KelUnicodeString line(GevTrace);
  line.Append(" : _tuvgeom ");
  AddStrGeometry(_geometry, line);
  if (differs) line.Append(" DIFFEXPCHK :");
  line.AppendPrintf(" : _tuvcheck %d : NbErrors %d : NbWarnings %d\n", _result, op.GetNbErrors(),
                    op.GetNbWarnings());
  OutPrintUS(line);
}

void KelM2TuvTuvChecker::BuildResultMessage() {
  // Cleared first, so the default behaviour leaves an empty message, which AppendResultText skips.
  _message.Clear();
  // Without a filter the host has no error message to give; the behaviour is all there is.
  if (_behaviour == CheckDefault) return;
  _message.AppendPrintf("biaviour %d", _behaviour);
}

// Without geometry the text stays unchanged and null is returned. Otherwise the line is built from
// the prefix if given, class and tag, message if there is one, and result, ending for instance in
// "biaviour 1 => GetTuvCheckerResult 1". The returned pointer is obtained from the caller's text.
const char* KelM2TuvTuvChecker::AppendResultText(KelUnicodeString& text, const char* prefix) const {
  if (!_geometry) return nullptr;
  if (prefix) text.Append(prefix);
  AddStrGeometry(_geometry, text);
  if (!_message.IsEmpty()) {
    text.Append(" : ");
    text.Append(_message);
  }
  text.AppendPrintf(" => GetTuvCheckerResult %d\n", _result);
  return text.ConvertToChar();
}
