/*
 * Applies one of two passes to a chain of p-curves: the tangent pass works on pairs of neighbours,
 * the curvature pass on one tree per p-curve. ProcessFctLzLarg shoots the pass on the chain and,
 * when that counted something, shoots it again on the first result. Both passes go through
 * RunShot, which makes the units, runs them, then fuses them and collects a result if the level
 * allows. The units and the counters are members of the operator, so each shot that makes units
 * first clears those of the shot before it.
 */
#include "KelM2Tuvzoper.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "KelM2TuvObject.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelM2TuvZEdgeManager.h"

namespace {

// Shared by all operators of the process. Clear leaves it alone, so ids keep rising from one shot
// to the next until ResetIdCounter.
int idCounter = 0;

// The trace mode of the operator's lines: 3 opens and closes through the trace object.
constexpr int TraceMode = 3;

// The default depth gives at most eight leaves; the depth doubles them at each level, so a
// value out of 0..8 (or no number at all) takes the default.
int ReadMaxSplitDepth(const char* text) {
  constexpr int Default = 3;
  if (!text || !*text) return Default;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // The whole text must be a number: "5" gives 5, while "5x", "9" and "-1" give 3. The range is
  // tested on the long, before the cast could lose anything.
  if (end == text || *end != '\0' || errno == ERANGE || value < 0 || value > 8) return Default;
  return static_cast<int>(value);
}

// The text is appended as it stands, and only the format is expanded. An expansion longer than
// 1999 characters is cut, and a null format leaves the arguments unread.
void VFormat(KelUnicodeString& line, const char* text, const char* format, va_list args) {
  if (text) line.Append(text);
  if (!format) return;
  char buffer[2000];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  line.Append(buffer);
}

}  // namespace

void AddStrZoperStatus(KelUnicodeString& text, int status) {
  switch (status) {
    case ZoperOK: text.Append("OK"); break;
    case ZoperKO: text.Append("KO"); break;
    case ZoperUNDF: text.Append("UNDF"); break;
    case ZoperTNGT: text.Append("TNGT"); break;
    case ZoperOPER: text.Append("OPER"); break;
    default: text.Append("????"); break;
  }
}

// The trace object is the switch for the operator's traces: it stays null without an owner or
// below trace level 4. It is decided once here, so a later change of level does not reach an
// existing operator.
KelM2Tuvzoper::KelM2Tuvzoper(KelM2TuvObject* owner, double tolPoint, double tolCurve, double tolAngle)
    : _owner(owner),
      _traceObject(owner && KelM2TuvVars::KelM2TuvTracesActive >= 4 ? owner : nullptr),
      _tolerances{tolPoint, tolCurve, tolAngle},
      _maxSplitDepth(ReadMaxSplitDepth(KelM2TuvVars::KelM2Tuvzncvt)) {}

KelM2Tuvzoper::~KelM2Tuvzoper() { Clear(); }

// Empty slots of _pairs may be null, which delete accepts. The counters restart with the units, so
// that they describe a single shot.
void KelM2Tuvzoper::Clear() {
  for (ZTreeNode* root : _roots) delete root;
  for (ZCutPair* pair : _pairs) delete pair;
  _roots.clear();
  _pairs.clear();
  _splitCount = _deepestLevel = _turnBackCount = 0;
}

void KelM2Tuvzoper::ResetIdCounter() { idCounter = 0; }
int KelM2Tuvzoper::NextId() { return ++idCounter; }
int KelM2Tuvzoper::GetIdCounter() { return idCounter; }

void KelM2Tuvzoper::AddStrId(KelUnicodeString& text, int id) {
  int digits = 1;
  // The width is that of the highest id given so far, which lines up the ids of one dump: with the
  // counter at 120, id 7 is written "id007".
  for (int v = idCounter; v >= 10; v /= 10) ++digits;
  text.AppendPrintf("id%0*d", digits, id);
}

KelGeoFactory* KelM2Tuvzoper::GetFactory() const { return _owner ? _owner->GetFactory() : nullptr; }

KelSoftwareConfiguration* KelM2Tuvzoper::GetSoftwareConfiguration() const {
  return _owner ? _owner->GetSoftwareConfiguration() : nullptr;
}

void KelM2Tuvzoper::Trace(const KelUnicodeString& text) const {
  if (_traceObject) KelM2TuvObject::OutStr(text);
}

void KelM2Tuvzoper::TraceOpen(const char* text, const char* format, ...) const {
  // Leaving before the formatting keeps an untraced run from paying for it.
  if (!_traceObject) return;
  KelUnicodeString line;
  va_list args;
  va_start(args, format);
  VFormat(line, text, format, args);
  va_end(args);
  if (TraceMode == 3)
    _traceObject->OutNoData1("%s", line.ConvertToChar());
  else if (TraceMode == 1)
    KelM2TuvObject::OutStr("%s\n", line.ConvertToChar());
}

void KelM2Tuvzoper::TraceClose(int status, const char* text, const char* format, ...) const {
  if (!_traceObject) return;
  KelUnicodeString line;
  va_list args;
  va_start(args, format);
  VFormat(line, text, format, args);
  va_end(args);
  line.Append(" : ");
  // Any status other than these two is written as a failure with its reason, so ZoperTNGT ends the
  // line with " : KO : TNGT".
  if (status == ZoperOK || status == ZoperKO) {
    AddStrZoperStatus(line, status);
  } else {
    line.Append("KO : ");
    AddStrZoperStatus(line, status);
  }
  if (TraceMode == 3)
    _traceObject->OutNoData2("%s", line.ConvertToChar());
  else if (TraceMode == 2)
    KelM2TuvObject::OutStr("%s\n", line.ConvertToChar());
}

void KelM2Tuvzoper::TracePCurveList(int mode, const KelListPtrKelPCurve& chain, const char* label) const {
  if (!_traceObject || mode < 0 || mode > 2) return;
  KelM2TuvZEdgeManager::TraceZEdgeList(mode, _traceObject, chain, label);
}

// Answers the count of the first shot, or 0 when the pass is switched off or either shot fails. A
// positive answer does not mean that the chain was changed: below level 3, and in the tangent pass
// at any level, it is kept.
int KelM2Tuvzoper::ProcessFctLzLarg(KelListPtrKelPCurve* chain, int orientation, Pass pass) {
  const bool tangent = pass == Tangent;
  const int level = tangent ? KelM2TuvZEdgeManager::GetZTangentLevel() : KelM2TuvZEdgeManager::GetZCurvatureLevel();
  const bool hasShot = !tangent || KelM2TuvVars::KelM2Tuvztf == 1;
  if (!chain || !hasShot || level <= 0) return 0;
  const char* label = tangent ? " : zevo tangente : nb corrections zedge : " : " : zevo courbure : nb corrections zedge : ";
  KelListPtrKelPCurve a, b;
  ZShot shot1{chain, &a, orientation, level, 0, " shoot1", label, 0};
  if ((tangent ? LzcceLarg(shot1) : LzcvtLarg(shot1)) != 0) return 0;
  ZShot shot2{&a, &b, orientation, level, 0, " shoot2", label, 0};
  // Without a change in the first shot the second is not run; its _done then stays 0, which also
  // keeps the chain from being replaced below.
  if (shot1._done && shot1._count > 0) {
    if ((tangent ? LzcceLarg(shot2) : LzcvtLarg(shot2)) != 0) return 0;
  }
  if (level >= 3 && shot2._done) {
    // The tangent pass's result is no chain (an inner p-curve comes from both of its pairs,
    // and a fused fold leaves a gap): it is never put in place of the chain.
    if (!tangent) {
      // The chain takes the result of the second shot, not of the first. This comes after both
      // shots have succeeded, so a failure leaves the chain as it was.
      chain->RemoveAll();
      for (int i = 1; i <= b.Size(); ++i)
        if (b[i]) chain->Append(b[i]);
    }
    if (_traceObject) {
      KelUnicodeString line("\n");
      _traceObject->TraceThis(line, nullptr, nullptr);
      // The number traced is the difference of the two shots, unlike the one answered: counts of 3
      // and then 1 trace 2, but 3 is returned.
      line.AppendPrintf("::ProcessFctLzLarg%s%d%s\n\n", label, shot1._count - shot2._count,
                        tangent ? " : chain kept" : "");
      Trace(line);
    }
  }
  return shot1._count;
}

// What a pass does with its units (the junction pairs of the tangent pass, the split trees
// of the curvature pass) at each step of the one driver of both.
struct KelM2Tuvzoper::ShotSteps {
  const char* method;
  const char* resultLabel;
  // Makes the units of the input list, which Clear has emptied.
  std::function<void(const KelListPtrKelPCurve& input, int orientation)> make;
  // Runs (or fuses) every unit; the status of the last that failed, else 0.
  std::function<int(bool fuse)> each;
  std::function<void(KelUnicodeString& text)> dumpUnits;
  // The statistics' lines after their opening line, their closing line included.
  std::function<void(KelUnicodeString& text)> stats;
  // Called only when neither the run nor the fusion failed; it replaces the content of the list.
  std::function<void(KelListPtrKelPCurve& out)> result;
  std::function<int()> count;
};

// Level 1 makes and runs the units; level 2 and above also fuse them and fill the output. After a
// failure the output keeps what the caller put in it, but the count is still set.
int KelM2Tuvzoper::RunShot(ZShot& shot, const ShotSteps& steps) {
  shot._count = 0;
  shot._done = 1;
  if (!shot._input || !shot._output) return 0;
  TraceOpen(steps.method, ": iMode %d%s", shot._level, shot._name);
  int status = 0;
  auto dump = [&](const char* stage) {
    if (!_traceObject) return;
    KelUnicodeString text;
    text.AppendPrintf("\n%s {\n", stage);
    steps.dumpUnits(text);
    text.AppendPrintf("%s }\n\n", stage);
    Trace(text);
  };
  if (shot._level >= 1) {
    // Must come before make, which adds units to the members, and before the run, whose count is
    // read from the same members at the end.
    Clear();
    steps.make(*shot._input, shot._orientation);
    dump("DROOTmak");
    status = steps.each(false);
    dump("DROOTrun");
  }
  if (shot._level >= 2) {
    if (status == 0) {
      status = steps.each(true);
      dump("DROOTfus");
    }
    if (status == 0) {
      steps.result(*shot._output);
      if (_owner) TracePCurveList(0, *shot._output, steps.resultLabel);
    }
    if (_traceObject) {
      KelUnicodeString stats("\nDROOTstats {\n");
      steps.stats(stats);
      Trace(stats);
    }
  }
  shot._count = steps.count();
  TraceClose(status, steps.method, ": iMode %d%s", shot._level, shot._name);
  return status;
}

int KelM2Tuvzoper::LzcceLarg(ZShot& shot) {
  ShotSteps steps;
  steps.method = "::LzcceLarg";
  steps.resultLabel = "::LzcceLarg res";
  steps.make = [this](const KelListPtrKelPCurve& input, int orientation) {
    // One slot per p-curve, though n p-curves have only n-1 junctions: a chain of 4 fills slots 0
    // to 2 and leaves slot 3 null. A junction with a null p-curve also leaves its slot null, hence
    // the tests in the loops over _pairs. The junction from the last p-curve back to the first
    // gets no pair.
    _pairs.assign(static_cast<size_t>(input.Size()), nullptr);
    for (int i = 1; i < input.Size(); ++i) {
      KelPCurve* pc1 = input[i];
      KelPCurve* pc2 = input[i + 1];
      if (!pc1 || !pc2) continue;
      _pairs[static_cast<size_t>(i - 1)] =
          new ZCutPair(this, pc1, orientation, pc1->GetLimits(), pc2, orientation, pc2->GetLimits());
    }
  };
  steps.each = [this](bool fuse) {
    int status = 0;
    for (ZCutPair* pair : _pairs)
      if (pair)
        if (int s = fuse ? pair->Fuse() : pair->Run()) status = s;
    return status;
  };
  steps.dumpUnits = [this](KelUnicodeString& text) {
    for (const ZCutPair* pair : _pairs)
      if (pair) pair->AddStr(text);
  };
  steps.stats = [this](KelUnicodeString& text) {
    for (const ZCutPair* pair : _pairs) {
      if (!pair) continue;
      AddStrId(text, pair->_node1->_id);
      text.Append(" ");
      AddStrId(text, pair->_node2->_id);
      // -1 marks a pair that holds no cut.
      text.AppendPrintf(" : rlnzcce %d\n", pair->_cut ? pair->_cut->_turnBack : -1);
    }
    text.AppendPrintf(" : menzcvt %d\nDROOTstats }\n\n", _turnBackCount);
  };
  steps.result = [this](KelListPtrKelPCurve& out) { GetLzcceResult(out); };
  steps.count = [this] { return _turnBackCount; };
  return RunShot(shot, steps);
}

int KelM2Tuvzoper::LzcvtLarg(ZShot& shot) {
  ShotSteps steps;
  steps.method = "::LzcvtLarg";
  steps.resultLabel = "::LzcvtLarg res";
  steps.make = [this](const KelListPtrKelPCurve& input, int orientation) {
    for (int i = 1; i <= input.Size(); ++i) {
      KelPCurve* pcurve = input[i];
      if (!pcurve) continue;
      // The p-curve's full limits are passed twice and the parent is null, as this node is a root.
      // Only roots really made are stored, so the loops over _roots need no null test.
      if (ZTreeNode* root =
              ZTreeNode::MakeTreeNode(this, pcurve, orientation, pcurve->GetLimits(), pcurve->GetLimits(), nullptr))
        _roots.push_back(root);
    }
  };
  steps.each = [this](bool fuse) {
    int status = 0;
    for (ZTreeNode* root : _roots)
      if (int s = fuse ? root->Fuse() : root->Run()) status = s;
    return status;
  };
  steps.dumpUnits = [this](KelUnicodeString& text) {
    for (const ZTreeNode* root : _roots) root->DumpTree(text);
  };
  steps.stats = [this](KelUnicodeString& text) {
    for (const ZTreeNode* root : _roots) {
      AddStrId(text, root->_id);
      text.AppendPrintf(" : rlnbzpc %d\n", root->_deepest);
    }
    text.AppendPrintf(" : menzcvt %d\n : rlmaxpc %d\nDROOTstats }\n\n", _splitCount, _deepestLevel);
  };
  steps.result = [this](KelListPtrKelPCurve& out) { GetLzcvtResult(out); };
  steps.count = [this] { return _splitCount; };
  return RunShot(shot, steps);
}

// Joins the parts in junction order, skipping the null slots. Since neighbouring pairs share a
// p-curve, the list can hold more entries than the chain did.
void KelM2Tuvzoper::GetLzcceResult(KelListPtrKelPCurve& out) const {
  out.RemoveAll();
  for (const ZCutPair* pair : _pairs) {
    if (!pair) continue;
    KelListPtrKelPCurve part;
    pair->GetResult(part);
    out.Append(part);
  }
}

// The roots were stored in chain order, so the parts follow one another as their p-curves did in
// the input.
void KelM2Tuvzoper::GetLzcvtResult(KelListPtrKelPCurve& out) const {
  out.RemoveAll();
  for (const ZTreeNode* root : _roots) {
    KelListPtrKelPCurve part;
    root->GetResult(part);
    out.Append(part);
  }
}
