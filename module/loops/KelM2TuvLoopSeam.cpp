// The loop against the seam of its closed surface: its seam status, and whether it closes in
// the parameter space or goes around the surface.
#include <cmath>
#include <vector>

#include "KelCrvParam.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvLoopWalker.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvSeamStatus.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelMathVector2D.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"

namespace {

// Judges a loop in two separate ways: by how its MEDs lie on the seam, and by how much its chords
// turn in the parameter plane. EvalSeamStatus runs KelM2TuvEvalSeamStatusLoop over one status
// array, first looking at the start v-edge of each MED, then, if the loop is still undecided, at
// all their v-edges. IsClosedInUV walks the v-edges and adds the signed angles between successive
// chords: a loop that goes around the surface adds up to about zero, one that closes in the plane
// to about a full turn.
constexpr int SeamTraceLevel = 100;

// Undefined and HasOnSeam stay open, so a later pass asks its predicate about them again; these
// two are kept as they are.
bool IsFinal(KelM2TuvSeamStatus status) { return status == KelM2TuvSeamNotOnSeam || status == KelM2TuvSeamAllOnSeam; }

const char* SeamStatusName(KelM2TuvSeamStatus status) {
  switch (status) {
    case KelM2TuvSeamUndefined:
      return "KelM2TuvSeamUndefined";
    case KelM2TuvSeamNotOnSeam:
      return "KelM2TuvSeamNotOnSeam";
    case KelM2TuvSeamHasOnSeam:
      return "KelM2TuvSeamHasOnSeam";
    case KelM2TuvSeamAllOnSeam:
      return "KelM2TuvSeamAllOnSeam";
    default:
      return "";
  }
}

void TraceStatuses(const KelM2TuvLoop* loop, const char* tag, KelM2TuvSeamStatus med, KelM2TuvSeamStatus status) {
  KelUnicodeString text;
  text.AppendPrintf(" medgestatus%s == ", tag);
  AddStrSeamStatus(text, med, nullptr);
  text.AppendPrintf(" mloopstatus%s == ", tag);
  AddStrSeamStatus(text, status, nullptr);
  text.Append("\n");
  loop->OutObjectLevelNoData(text);
}

}  // namespace

void AddStrSeamStatus(KelUnicodeString& text, KelM2TuvSeamStatus status, const char* prefix) {
  if (prefix) text.Append(prefix);
  text.Append(SeamStatusName(status));
}

// Looks at the v-edge by which the loop enters the MED. A hit gives HasOnSeam and not AllOnSeam,
// which keeps the MED open for AreAllVEDsOnSeam in the next pass.
KelM2TuvSeamStatus IsMEDStartOnSeam(KelM2TuvEdge* med, KelM2TuvLoop* loop) {
  if (!med || !loop || med->GetVEdgesSize() == 0) return KelM2TuvSeamNotOnSeam;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelMathPoint start, end;
  med->GetOrientedEndsMPT(loop, first, start, last, end);
  if (!first) return KelM2TuvSeamNotOnSeam;
  return KelM2TuvVEdgeServices::Get().GetUVSeamStatus(first, loop->GetFatherFace()) ? KelM2TuvSeamHasOnSeam
                                                                                   : KelM2TuvSeamNotOnSeam;
}

// One v-edge that is missing or off the seam settles the whole MED as not on it, and so does an
// empty MED.
KelM2TuvSeamStatus AreAllVEDsOnSeam(KelM2TuvEdge* med, KelM2TuvLoop* loop) {
  const int n = med ? med->GetVEdgesSize() : 0;
  if (!loop || n == 0) return KelM2TuvSeamNotOnSeam;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int k = 1; k <= n; ++k) {
    KelM2TuvVEdge* vedge = vedgeCalls.FromObject((*med->GetLVE())[k]);
    if (!vedge || !vedgeCalls.GetUVSeamStatus(vedge, loop->GetFatherFace())) return KelM2TuvSeamNotOnSeam;
  }
  return KelM2TuvSeamAllOnSeam;
}

// medStatus needs one entry per MED of the loop and carries results from one pass to the next.
// True means there was nothing to evaluate. A pass that ran returns false even when it has just
// settled the status, so the outcome is read from status.
bool KelM2TuvEvalSeamStatusLoop(KelM2TuvLoop* loop, KelM2TuvSeamPredicate predicate, KelM2TuvSeamStatus* medStatus,
                                KelM2TuvSeamStatus& status) {
  if (!loop || !loop->GetEdges()) {
    status = KelM2TuvSeamNotOnSeam;
    return true;
  }
  if (IsFinal(status)) return true;
  if (!predicate || !medStatus) return false;
  const bool traced = GetTraceLevel() >= SeamTraceLevel;
  bool allOnSeam = true;
  for (int p = 1; p <= loop->GetNbEdges(); ++p) {
    KelM2TuvSeamStatus& e = medStatus[p - 1];
    if (traced) {
      if (p == 1) {
        KelUnicodeString text("#--- KelM2TuvEvalSeamStatusLoop : ");
        loop->TraceThis(text, nullptr, "\n");
        KelM2TuvObject::OutStr(text);
      }
      TraceStatuses(loop, "(1)", e, status);
    }
    if (!IsFinal(e)) {
      e = predicate(loop->GetMED_ind(p), loop);
      if (traced) TraceStatuses(loop, "(2)", e, status);
    }
    // After one lesser MED, a later AllOnSeam cannot lift the loop again: AllOnSeam, HasOnSeam,
    // AllOnSeam gives HasOnSeam.
    if (e != KelM2TuvSeamAllOnSeam) allOnSeam = false;
    bool stop = false;
    switch (e) {
      case KelM2TuvSeamNotOnSeam:
        status = KelM2TuvSeamNotOnSeam;
        stop = true;
        break;
      case KelM2TuvSeamAllOnSeam:
        if (allOnSeam) status = KelM2TuvSeamAllOnSeam;
        break;
      case KelM2TuvSeamUndefined:
        status = KelM2TuvSeamUndefined;
        stop = true;
        if (traced) {
          KelUnicodeString text("::EvalSeamStatus : error : ");
          if (KelM2TuvEdge* med = loop->GetMED_ind(p)) med->TraceThis(text, nullptr, nullptr);
          text.Append(" has KelM2TuvSeamUndefined status\n");
          loop->ErrObjectLevelNoData("%s", text.ConvertToChar());
        }
        break;
      case KelM2TuvSeamHasOnSeam:
        if (status == KelM2TuvSeamUndefined || status == KelM2TuvSeamAllOnSeam) status = KelM2TuvSeamHasOnSeam;
        break;
      default:
        break;
    }
    if (traced) TraceStatuses(loop, "(*)", e, status);
    if (stop) break;
  }
  return false;
}

int KelM2TuvLoop::EvalSeamStatus() {
  if (!_edges) return KelM2TuvSeamNotOnSeam;
  const int n = _edges->Size();
  if (GetTraceLevel() >= SeamTraceLevel) {
    int met = 0;
    KelM2TuvObjectsIter iter(*_edges);
    for (iter.Reset(); iter.Next();) ++met;
    OutObjectLevel("::EvalSeamStatus : %d medgeL : %d nmedgeF\n", n, met);
    if (n < met) return KelM2TuvSeamUndefined;
  }
  std::vector<KelM2TuvSeamStatus> statuses(static_cast<size_t>(n > 0 ? n : 1), KelM2TuvSeamUndefined);
  KelM2TuvSeamStatus status = KelM2TuvSeamUndefined;
  // With three MEDs that start on the seam, the first pass leaves HasOnSeam three times. If the
  // second MED has a v-edge off the seam, the next pass finds AllOnSeam, then NotOnSeam, and stops
  // there with NotOnSeam. A first pass that ends in NotOnSeam makes the second call return at
  // once. An empty list runs neither pass and stays Undefined.
  if (!KelM2TuvEvalSeamStatusLoop(this, IsMEDStartOnSeam, statuses.data(), status))
    KelM2TuvEvalSeamStatusLoop(this, AreAllVEDsOnSeam, statuses.data(), status);
  if (GetTraceLevel() >= SeamTraceLevel) {
    KelUnicodeString text;
    AddStrSeamStatus(text, status, " : mloopstatus = ");
    OutObjectLevel("::EvalSeamStatus%s\n", text.ConvertToChar());
  }
  return status;
}

bool KelM2TuvLoop::IsClosedInUV(const char* callerText) {
  const char* name = callerText ? callerText : "";
  const bool methods = IsMethodTraceActive();
  if (methods) OutMethod1("::IsClosedInUV() %s", name);
  KEL_NULLTRAP(_edges);
  bool answer = false;
  double sum = 0.0;
  if (GetNbEdges() > 0) {
    KelM2TuvLoopWalker walker(_fatherFace, this, name);
    if (walker.HasNoGoodOrigin()) {
      answer = true;
    } else {
      const double tolerance = GetContext().resolution;
      const bool twoOrFewer = GetNbEdges() <= 2;
      KelMathVector2D first, previous, last;
      KelM2TuvPatchParam previousEnd;
      bool started = false;
      while (walker.Next()) {
        KelM2TuvPatch* patch = nullptr;
        KelPCurve* pcurve = nullptr;
        KelCrvParam startParam, endParam;
        KelM2TuvPatchParam start, end, rawStart, rawEnd;
        bool crossed = false;
        KelM2TuvVEdge* vedge = nullptr;
        walker.ComputeCurrentUVData(patch, pcurve, startParam, endParam, start, end, crossed, vedge, rawStart,
                                    rawEnd);
        const KelMathVector2D w = end - start;
        last = w;
        // The first step has no chord before it: it only gives the reference for the next angle
        // and for the closing one.
        if (!started) {
          first = previous = w;
          started = true;
          previousEnd = end;
          continue;
        }
        double a = previous.GetAngleTo(w);
        if (crossed) {
          sum = 0.0;
          break;
        }
        // Near a half turn the sign of the angle is unreliable, and a wrong sign would cancel
        // turns that should add up. With one or two edges, going out and back counts as closed
        // without further summing.
        if (std::fabs(std::fabs(a) - KelPI) < 0.1) {
          const bool confused = KelM2TuvConfusionGeomTool::ArePatchParamsConfused(previousEnd, start, tolerance);
          if (twoOrFewer) {
            if (!(KelM2TuvVars::KelM2TuvDXSplitSurf == 1 && !confused)) {
              sum = 2 * KelPI;
              break;
            }
          } else if (confused) {
            // A turn back at one point: the jump between the readings decides the turn's sense.
            const KelMathVector2D jump = start - previousEnd;
            // From (1,0) back to (-1,0), a jump of (0,0.001) gives two quarter turns to the left,
            // so +pi; a jump of (0,-0.001) gives -pi.
            a = previous.GetAngleTo(jump) + jump.GetAngleTo(w);
          }
        }
        sum += a;
        previous = w;
        previousEnd = end;
      }
      if (GetNbEdges() != 2) sum += last.GetAngleTo(first);
      // A square has three turns of pi/2 and a closing one, 2 pi in all, and is closed; chords
      // that all run along u sum to 0 and are not. The limit lies between these two and leaves
      // room for rounding.
      answer = std::fabs(sum) >= KelPI / 2;
    }
  }
  if (methods) OutMethod2("%s : %d : %f", name, answer ? 1 : 0, std::fabs(sum));
  return answer;
}
