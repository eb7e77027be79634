/*
 * Puts a list of curves into a connected chain, giving each an orientation of 1 or -1 so that its
 * oriented end meets the start of the next. GetValidCurvesWithOri first filters out null and tiny
 * curves, then runs one of two walks chosen by KelM2TuvThinLoopNedges: ChainWithAnchor can also
 * rotate the order once, ChainFromTheEnd keeps the list order. Both write through Outputs into the
 * caller's arrays. The answer is 2 for a closed chain, 1 for a linked one, 0 for failure and -1
 * when the filter left curves out. Links may bridge wide gaps, but closure is judged within the
 * plain tolerance.
 */
#include "KelM2TuvTools.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelDynMassProperties1D.h"
#include "KelM2TuvOperatorHold.h"
#include "KelMathPoint.h"
#include "KelM2TuvVars.h"
#include "KelSoftwareConfiguration.h"

namespace {

// Gaps up to this many tolerances still link, when nothing links within the tolerance.
constexpr double WideFactor = 100.0;

KelMathPoint StartOf(const KelCurve* curve) {
  KelMathPoint point;
  curve->GetStartPoint(point);
  return point;
}

KelMathPoint EndOf(const KelCurve* curve) {
  KelMathPoint point;
  curve->GetEndPoint(point);
  return point;
}

// The curve itself is not turned; a negative orientation merely swaps which of its ends counts as
// the start.
KelMathPoint OrientedStart(const KelCurve* curve, int orientation) {
  return orientation > 0 ? StartOf(curve) : EndOf(curve);
}

KelMathPoint OrientedEnd(const KelCurve* curve, int orientation) {
  return orientation > 0 ? EndOf(curve) : StartOf(curve);
}

bool Within(const KelMathPoint& a, const KelMathPoint& b, double tolerance) { return a.DistanceTo(b) <= tolerance; }

// Which end of the curve (q0, q1) the point meets: 1 for q0, 2 for q1, 0 for none.
int Meet(const KelMathPoint& p, const KelMathPoint& q0, const KelMathPoint& q1, double tolerance) {
  // The nearer end wins when both are in reach, and a tie goes to q0. With a tolerance of 0.01,
  // distances 0.008 and 0.003 answer 2.
  const double d0 = p.DistanceTo(q0);
  const double d1 = p.DistanceTo(q1);
  if (d0 <= tolerance) return d1 < d0 ? 2 : 1;
  return d1 <= tolerance ? 2 : 0;
}

// Lets unique_ptr give the configuration back through Release, also when an error leaves the
// filter early.
struct ConfigurationRelease {
  void operator()(KelSoftwareConfiguration* configuration) const { configuration->Release(); }
};

// The curves kept, in list order: a null curve is left out, and so is a curve whose parameter
// span and length are both within the tolerance. Answers -1 when a curve was left out that
// way, else 1. Only the first nb entries are read.
int FilterCurves(const KelListPtrKelCurve& curves, int nb, double tolerance, std::vector<KelCurve*>& kept) {
  int result = 1;
  std::unique_ptr<KelSoftwareConfiguration, ConfigurationRelease> configuration;
  const int last = std::min(nb, curves.Size());
  for (int i = 1; i <= last; ++i) {
    KelCurve* curve = curves[i];
    if (!curve) {
      result = -1;
      continue;
    }
    // The cheap test comes first: a span above the tolerance keeps the curve without measuring it.
    // With a tolerance of 0.001, an arc of radius 100 over an angle of 0.0005 fails here but has
    // length 0.05 and is kept below.
    if (std::fabs(curve->GetEndParam().GetParam() - curve->GetStartParam().GetParam()) > tolerance) {
      kept.push_back(curve);
      continue;
    }
    // A short span may still be a long curve (a large radius): measure it.
    if (!configuration) configuration.reset(KelCreateSoftwareConfiguration());
    KelM2TuvOperatorHold<KelDynMassProperties1D> op(KelDynCreateMassProperties1D(configuration.get(), curve));
    if (!op) continue;
    if (op->GetLength() > tolerance)
      kept.push_back(curve);
    else
      result = -1;
  }
  return result;
}

struct WorkCurve {
  KelCurve* curve;
  KelCrvLimits limits;
  int orientation;
};

// A view on the caller's three parallel arrays, with positions from 0. Nothing is checked here, so
// the arrays need room for each curve kept.
class Outputs {
 public:
  Outputs(KelCurve** curves, KelCrvLimits* limits, short* orientations)
      : _curves(curves), _limits(limits), _orientations(orientations) {}
  void Put(int position, KelCurve* curve, const KelCrvLimits& limits, int orientation) {
    _curves[position] = curve;
    _limits[position] = limits;
    _orientations[position] = static_cast<short>(orientation);
  }
  void Put(int position, const WorkCurve& work) { Put(position, work.curve, work.limits, work.orientation); }
  // Reads back what was already written, so it judges the final order after a rotation. The count
  // must be at least 1 and the positions filled.
  bool Closes(int count, double tolerance) const {
    const KelMathPoint end = OrientedEnd(_curves[count - 1], _orientations[count - 1]);
    return Within(end, OrientedStart(_curves[0], _orientations[0]), tolerance);
  }
  void SetOrientation(int position, int orientation) { _orientations[position] = static_cast<short>(orientation); }

 private:
  KelCurve** _curves;
  KelCrvLimits* _limits;
  short* _orientations;
};

// The one-pass walk with an anchor: the chain grows from the anchor's end, a curve that does
// not touch the chain end is a break and becomes the new anchor, and a single break is mended
// by rotating the chain. Answers 0, 1 or 2 (the dropped curves are the caller's business).
int ChainWithAnchor(const std::vector<KelCurve*>& kept, int nb, bool enough, double tolerance, int filterResult,
                    int& outCount, Outputs& out) {
  // With a tolerance of 0.01 this is 1.0, so a gap of 0.5 still links after the tight test has
  // failed.
  const double wide = WideFactor * tolerance;
  std::vector<WorkCurve> work;
  work.reserve(static_cast<size_t>(nb));
  // When more curves were asked for than the list holds, the result starts at 0 and no linking is
  // tried; a lone curve is still written.
  int result = enough ? 1 : 0;
  for (KelCurve* curve : kept) work.push_back({curve, curve->GetLimits(), 1});
  const int n = static_cast<int>(work.size());
  outCount = n;
  if (n == 0) return result;
  int written = 0;
  if (n == 1) {
    out.Put(0, work[0]);
    written = 1;
  } else if (result != 0) {
    KelMathPoint p0 = StartOf(work[0].curve);
    KelMathPoint p1 = EndOf(work[0].curve);
    // Holds a point of the chain only once linked is true; until then p0 and p1, the anchor's two
    // ends, are what the next curve is compared with.
    KelMathPoint chainEnd;
    bool linked = false;
    int breaks = 0;
    int breakPosition = -1;
    int firstLink = -1;
    auto breakAt = [&](int i, const KelMathPoint& q0, const KelMathPoint& q1) {
      // One rotation can mend one break, not two. At the second, the curves are written in list
      // order with the orientations found so far, and result 0 ends the walk.
      if (++breaks == 2) {
        for (int k = 0; k < n; ++k) out.Put(k, work[static_cast<size_t>(k)]);
        written = n;
        result = 0;
        return;
      }
      breakPosition = i;
      p0 = q0;
      p1 = q1;
      linked = false;
    };
    for (int i = 1; i < n && result != 0; ++i) {
      WorkCurve& current = work[static_cast<size_t>(i)];
      current.orientation = 1;
      current.limits = current.curve->GetLimits();
      KelMathPoint q0 = StartOf(current.curve);
      KelMathPoint q1 = EndOf(current.curve);
      if (!linked) {
        int flags[4] = {0, 0, 0, 0};
        int met = KelM2TuvTools::InitValidCurvesWithOri(p0, p1, q0, q1, tolerance, flags);
        // The flags can be reused without clearing: a first try that met nothing has set none of
        // them.
        if (met == 0) met = KelM2TuvTools::InitValidCurvesWithOri(p0, p1, q0, q1, wide, flags);
        if (met == 0) {
          breakAt(i, q0, q1);
          continue;
        }
        // With two curves this is simply a closed loop and the flags below orient it. With three
        // or more, the anchor's direction is still open, so the decision moves on to the next
        // curve.
        if (met == 2 && n >= 3) {
          // Both ends of the anchor meet this curve: it anchors the chain instead.
          p0 = q0;
          p1 = q1;
          continue;
        }
        linked = true;
        if (firstLink < 0) firstLink = i;
        WorkCurve& anchor = work[static_cast<size_t>(i - 1)];
        // The anchor's end is preferred over its start, which leaves the anchor forward. Flag 2
        // keeps both curves forward, flag 3 turns the current one, flag 0 turns the anchor, and
        // the remaining case turns both.
        if (flags[2]) {
          chainEnd = q1;
        } else if (flags[3]) {
          current.orientation = -1;
          chainEnd = q0;
        } else if (flags[0]) {
          anchor.orientation = -1;
          chainEnd = q1;
        } else {
          anchor.orientation = -1;
          current.orientation = -1;
          chainEnd = q0;
        }
        continue;
      }
      int met = Meet(chainEnd, q0, q1, tolerance);
      if (met == 0) met = Meet(chainEnd, q0, q1, wide);
      if (met == 0) {
        breakAt(i, q0, q1);
        continue;
      }
      if (met == 1) {
        chainEnd = q1;
      } else {
        current.orientation = -1;
        chainEnd = q0;
      }
    }
    if (result != 0) {
      // A single break at the last curve: that curve comes first, ending where the chain starts.
      bool startReplaced = false;
      KelMathPoint start0 = OrientedStart(work[0].curve, work[0].orientation);
      // A last curve that broke the chain became an anchor with nothing after it, so no link has
      // oriented it yet.
      if (breaks == 1 && breakPosition == n - 1) {
        WorkCurve& lastCurve = work[static_cast<size_t>(n - 1)];
        const KelMathPoint q0 = StartOf(lastCurve.curve);
        const KelMathPoint q1 = EndOf(lastCurve.curve);
        const int met = Meet(start0, q0, q1, tolerance);
        // Its start touches the chain's start, so it must run backwards to end there.
        if (met == 1) lastCurve.orientation = -1;
        if (met != 0) {
          start0 = met == 1 ? q0 : q1;
          startReplaced = true;
        }
      }
      // Anchors passed over before the first link follow the chain end.
      for (int k = 0; firstLink > 1 && k < firstLink; ++k) {
        WorkCurve& curve = work[static_cast<size_t>(k)];
        KelMathPoint a = StartOf(curve.curve);
        KelMathPoint b = EndOf(curve.curve);
        if (k == 0 && startReplaced) (curve.orientation > 0 ? a : b) = start0;
        const int met = Meet(chainEnd, a, b, tolerance);
        if (met == 1) {
          curve.orientation = 1;
          chainEnd = b;
        } else if (met == 2) {
          curve.orientation = -1;
          chainEnd = a;
        }
      }
      // The loop above may have turned curve 0, so its start is read again.
      if (!startReplaced) start0 = OrientedStart(work[0].curve, work[0].orientation);
      if (breaks == 0) {
        for (int k = 0; k < n; ++k) out.Put(k, work[static_cast<size_t>(k)]);
      } else {
        int position = 0;
        // Curves from the break onwards come first. For a list A, B, C, D with the break at C
        // (position 2) the output is C, D, A, B, and D must end where A starts, within the plain
        // tolerance; otherwise the result is 0 although the arrays are filled.
        for (int k = breakPosition; k < n; ++k) out.Put(position++, work[static_cast<size_t>(k)]);
        const WorkCurve& beforeFirst = work[static_cast<size_t>(n - 1)];
        if (!Within(OrientedEnd(beforeFirst.curve, beforeFirst.orientation), start0, tolerance)) result = 0;
        for (int k = 0; k < breakPosition; ++k) out.Put(position++, work[static_cast<size_t>(k)]);
      }
      written = n;
    }
  }
  // A chain from which the filter dropped a curve is not reported as closed here, even if its ends
  // meet.
  if (filterResult >= 1 && result >= 1 && written == n && out.Closes(n, tolerance)) result = 2;
  return result;
}

// The former rule: each curve is attached to the chain end; the first two (or three) curves
// decide where the chain starts. Answers 0, 1 or 2.
int ChainFromTheEnd(const std::vector<KelCurve*>& kept, double tolerance, int filterResult, int& outCount,
                    Outputs& out) {
  const double wide = WideFactor * tolerance;
  const int n = static_cast<int>(kept.size());
  outCount = n;
  // Each curve is written forward first, so the arrays are complete even if the walk gives up with
  // 0; later steps change orientations alone.
  for (int k = 0; k < n; ++k) out.Put(k, kept[static_cast<size_t>(k)], kept[static_cast<size_t>(k)]->GetLimits(), 1);
  if (n == 0) return filterResult;
  auto start = [&](int k) { return StartOf(kept[static_cast<size_t>(k)]); };
  auto end = [&](int k) { return EndOf(kept[static_cast<size_t>(k)]); };
  KelMathPoint chainStart = start(0);
  KelMathPoint chainEnd = end(0);
  int orientationOfFirst = 1;
  // The curve's end that meets x decides its orientation; the chain end is its other end.
  auto attach = [&](int k, const KelMathPoint& x) {
    const KelMathPoint s = start(k), e = end(k);
    const bool sWide = Within(s, x, wide), eWide = Within(e, x, wide);
    bool startMeets = sWide;
    // Both ends or neither lie within the wide reach, so the tight test decides, then the shorter
    // distance, with a tie going to the start. With a tolerance of 0.01, a start at 0.3 and an end
    // at 0.005 reverse the curve.
    if (sWide == eWide) {
      const bool sTight = Within(s, x, tolerance), eTight = Within(e, x, tolerance);
      startMeets = sTight != eTight ? sTight : s.DistanceTo(x) <= e.DistanceTo(x);
    }
    out.SetOrientation(k, startMeets ? 1 : -1);
    chainEnd = startMeets ? e : s;
  };
  int next = 1;
  if (n >= 2) {
    const KelMathPoint s0 = start(0), e0 = end(0), s1 = start(1), e1 = end(1);
    const bool touchStart = Within(s1, s0, wide) || Within(e1, s0, wide);
    const bool touchEnd = Within(s1, e0, wide) || Within(e1, e0, wide);
    if (!touchStart && !touchEnd) return 0;
    bool atStart = touchStart && !touchEnd;
    bool atEnd = touchEnd && !touchStart;
    // Two curves closing on each other, or a curve shorter than the wide reach, touch at both
    // ends. A tight contact at exactly one end settles it; otherwise both choices stay false and
    // the cases below decide.
    if (touchStart && touchEnd) {
      const bool startTight = Within(s1, s0, tolerance) || Within(e1, s0, tolerance);
      const bool endTight = Within(s1, e0, tolerance) || Within(e1, e0, tolerance);
      atStart = startTight && !endTight;
      atEnd = endTight && !startTight;
    }
    // The chain leaves through the start of curve 0, so that curve is reversed and its end becomes
    // the start of the chain.
    if (atStart) {
      orientationOfFirst = -1;
      chainStart = e0;
      attach(1, s0);
      next = 2;
    } else if (atEnd) {
      attach(1, e0);
      next = 2;
    } else if (n == 2) {
      // Two curves that both run from A to B have their ends together: curve 1 is reversed, the
      // chain ends at A where it began, and the answer is 2.
      const int orientation = Within(e1, e0, tolerance) ? -1 : 1;
      out.SetOrientation(1, orientation);
      chainEnd = orientation < 0 ? s1 : e1;
      next = 2;
    } else {
      // Curve 1 touches both ends of curve 0: curve 2 says which end of curve 1 goes on.
      const KelMathPoint s2 = start(2), e2 = end(2);
      const bool touchS1 = Within(s2, s1, wide) || Within(e2, s1, wide);
      const bool touchE1 = Within(s2, e1, wide) || Within(e2, e1, wide);
      bool onS1 = touchS1;
      if (touchS1 && touchE1) {
        const bool tightS1 = Within(s2, s1, tolerance) || Within(e2, s1, tolerance);
        const bool tightE1 = Within(s2, e1, tolerance) || Within(e2, e1, tolerance);
        // Curve 2 touches both ends of curve 1 tightly, or neither, so no direction can be chosen.
        if (tightS1 == tightE1) return 0;
        onS1 = tightS1;
      } else if (!touchS1 && !touchE1) {
        return 0;
      }
      // Curve 1 is left through its start, so it is the reversed one; in the other case curve 0 is
      // reversed and curve 1 stays forward.
      if (onS1) {
        out.SetOrientation(1, -1);
        attach(2, s1);
      } else {
        orientationOfFirst = -1;
        chainStart = e0;
        attach(2, e1);
      }
      next = 3;
    }
    out.SetOrientation(0, orientationOfFirst);
  }
  for (int k = next; k < n; ++k) {
    const KelMathPoint s = start(k), e = end(k);
    if (Within(s, chainEnd, wide)) {
      // A start within the wide reach gives way to an end that fits tightly: with a tolerance of
      // 0.01, a start at 0.4 and an end at 0.002 reverse the curve.
      const bool reverse = s.DistanceTo(chainEnd) > tolerance && Within(e, chainEnd, tolerance);
      out.SetOrientation(k, reverse ? -1 : 1);
      chainEnd = reverse ? s : e;
    } else if (Within(e, chainEnd, wide)) {
      out.SetOrientation(k, -1);
      chainEnd = s;
    } else {
      return 0;
    }
  }
  // Closure outranks the filter's answer in this walk: a closed chain gives 2 even when curves
  // were dropped, and the -1 shows on an open one.
  return Within(chainEnd, chainStart, tolerance) ? 2 : filterResult;
}

}  // namespace

int KelM2TuvTools::GetValidCurvesWithOri(const KelListPtrKelCurve& curves, int nb, double tolerance,
                                         KelCurve** outCurves, int& outCount, KelCrvLimits* outLimits,
                                         short* outOrientations) {
  // On these inputs outCount is left untouched, so the caller must look at the answer before
  // reading it.
  if (curves.Size() == 0 || !outCurves || !outLimits || !outOrientations || nb <= 0) return 0;
  outCount = 0;
  int result = 0;
  KelError* error = GevTkCompatCtx([&] {
    std::vector<KelCurve*> kept;
    const int filterResult = FilterCurves(curves, nb, tolerance, kept);
    Outputs out(outCurves, outLimits, outOrientations);
    if (KelM2TuvVars::KelM2TuvThinLoopNedges > 0) {
      const int chained = ChainWithAnchor(kept, nb, nb <= curves.Size(), tolerance, filterResult, outCount, out);
      // A failed chain stays 0; the filter's -1 replaces the result only when the curves did link.
      result = chained == 0 ? 0 : (filterResult < 0 ? -1 : chained);
    } else {
      result = ChainFromTheEnd(kept, tolerance, filterResult, outCount, out);
    }
  });
  if (!error) return result;
  // The error ends here and becomes a plain 0. The arrays and outCount may already be partly
  // written by then.
  error->Flush();
  return 0;
}

// Flags 0 and 1 say that p0 meets q0 or q1, flags 2 and 3 say the same of p1, with at most one set
// per point. They are set but not cleared, so the caller passes zeros. If p1 alone meets q0, the
// flags become 0, 0, 1, 0 and the answer is 1.
int KelM2TuvTools::InitValidCurvesWithOri(KelMathPoint& p0, KelMathPoint& p1, KelMathPoint& q0, KelMathPoint& q1,
                                          double tolerance, int flags[4]) {
  int met = 0;
  const int m0 = Meet(p0, q0, q1, tolerance);
  if (m0 != 0) {
    flags[m0 == 1 ? 0 : 1] = 1;
    ++met;
  }
  const int m1 = Meet(p1, q0, q1, tolerance);
  if (m1 != 0) {
    flags[m1 == 1 ? 2 : 3] = 1;
    ++met;
  }
  return met;
}

// Snaps p onto the nearer of a and b when that one is within the tolerance, a winning a tie, and
// tells which by 1 or 2; otherwise p is unchanged and the answer is 0. With a tolerance of 0.01,
// distances 0.02 and 0.004 move p onto b and answer 2.
int KelM2TuvTools::LinkPtWithCurve(KelMathPoint& a, KelMathPoint& b, double tolerance, KelMathPoint& p) {
  const double da = p.DistanceTo(a);
  const double db = p.DistanceTo(b);
  if (da > tolerance && db > tolerance) return 0;
  if (da <= db) {
    p = a;
    return 1;
  }
  p = b;
  return 2;
}
