/*
 * Trace lines are built by nesting: the list and edge-curve builders write the rank, then a
 * p-curve goes to AddStrPCurveOnFace, which writes its type and tag and asks AddStrPCurveWithOwner
 * for the surface. Builders only extend the caller's text and sum what their appends answer;
 * OutPCurvesLimited alone prints. The SUPAT mode and the NPC limit are frozen in function-local
 * statics, so they cannot change between two lines of one run.
 */
#include "KelM2TuvPCurveTexts.h"

#include "KelCurve.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveIterator.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

namespace {

bool IsSupatOn() {
  static const bool on = KelM2TuvTraceModeSUPATget();
  return on;
}

int TraceNPC() {
  static const int k = KelM2TuvVars::KelM2TuvTraceNPC;
  return k;
}

// The channel is asked again at each call, unlike the two frozen switches above, so tracing can be
// turned on or off during a run.
bool MainTraceActive() {
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetTrace();
  return channel && channel->IsActive();
}

}  // namespace

int AddStrGeometryOrPCurve(KelUnicodeString& text, KelGeometry* geometry, KelM2TuvObject* owner, const char* prefix,
                           const char* suffix) {
  int added = text.Append(prefix);
  // The type test must come before the unchecked static_cast. A null geometry takes the other
  // branch and is left to AddStrTypTag.
  if (geometry && geometry->IsATypeOf(KelPCurveTypeCode))
    added += AddStrPCurveOnFace(text, static_cast<KelPCurve*>(geometry), owner);
  else
    added += AddStrTypTag(geometry, text);
  return added + text.Append(suffix);
}

int AddStrPCurveOnFace(KelUnicodeString& text, KelPCurve* pcurve, KelM2TuvObject* owner, const char* prefix,
                       const char* suffix) {
  int added = text.Append(prefix);
  added += AddStrTypTag(pcurve, text);
  // A null p-curve has no surface to ask, so its text stops after AddStrTypTag. The "/" travels as
  // a prefix, so with several patches each one gets its own slash.
  if (pcurve) added += AddStrPCurveWithOwner(text, pcurve->GetSurface(), owner, "/", nullptr);
  return added + text.Append(suffix);
}

int AddStrPCurveWithOwner(KelUnicodeString& text, KelGeometry* key, KelM2TuvObject* owner, const char* prefix,
                          const char* suffix) {
  if (IsSupatOn() && owner && key) {
    const int added = AddStrPatchesFromOwner(text, key, owner, prefix, suffix);
    // A count of 0 means the owner contributed nothing, and the plain type and tag follow.
    // Returning here on success keeps the surface from being shown twice.
    if (added > 0) return added;
  }
  int added = text.Append(prefix);
  added += AddStrTypTag(key, text);
  return added + text.Append(suffix);
}

int AddStrPCurveList(KelUnicodeString& text, KelPCurve* pcurve, int rank, KelM2TuvObject* owner, const char* prefix) {
  int added = text.Append(prefix);
  added += text.AppendPrintf("%d", rank);
  // The rank is already written at this point, so an empty entry keeps its number in the trace.
  if (!pcurve) return added + text.Append(" : NULL KelPCurve");
  added += AddStrPCurveOnFace(text, pcurve, owner, " : ");
  return added + AddStrPCurveData(pcurve, text, " : ");
}

int AddStrPCurveListWithGaps(KelUnicodeString& text, const KelListPtrKelPCurve& pcurves, int choice, bool withGaps,
                             const char* prefix) {
  int added = 0;
  const int count = pcurves.Size();
  for (int i = 1; i <= count; ++i) {
    KelPCurve* pcurve = pcurves[i];
    added += text.Append(prefix);
    added += text.AppendPrintf("%d : ", i);
    added += AddStrPCurveChoice(pcurve, choice, text);
    // The host list counts from 1, and the last entry has no next one, so n p-curves give at most
    // n - 1 distances. An empty entry breaks the chain on both sides: for A, null, B no distance
    // is written.
    KelPCurve* next = i < count ? pcurves[i + 1] : nullptr;
    if (choice > 4 && withGaps && pcurve && next) {
      KelMathPoint end, start;
      // Both ends follow each curve's own parameter direction, since no orientation is known here.
      // A neighbour that runs backwards can therefore show a distance although the curves touch.
      EvalCurveEndPoint(pcurve, 1, end);
      EvalCurveEndPoint(next, 0, start);
      added += text.AppendPrintf(" : dist #%u #%u", pcurve->GetPersistentTag(), next->GetPersistentTag());
      added += text.AppendPrintf(" : %g", end.DistanceTo(start));
    }
    added += text.Append("\n");
  }
  return added;
}

int AddStrEdgeCurveCurves(KelUnicodeString& text, const KelEdgeCurve* edgeCurve, KelM2TuvObject* owner,
                          const char* prefix) {
  if (!edgeCurve) return 0;
  int added = 0;
  KelEdgeCurveIterator it(edgeCurve);
  int orientation = 0;
  int rank = 0;
  while (KelCurve* curve = it.Next(&orientation)) {
    added += text.Append(prefix);
    // The sign is printed in both cases: orientation 1 reads "+1" and -1 reads "-1".
    added += text.AppendPrintf("%d : ori %+d : ", ++rank, orientation);
    if (curve->IsATypeOf(KelPCurveTypeCode)) {
      auto* pcurve = static_cast<KelPCurve*>(curve);
      added += AddStrPCurveOnFace(text, pcurve, owner);
      added += AddStrPCurveData(pcurve, text, " : ");
    } else {
      added += AddStrTypTag(curve, text);
    }
    added += text.Append("\n");
  }
  return added;
}

int OutPCurvesLimited(const KelListPtrKelPCurve& pcurves, KelM2TuvObject* owner, const char* name, const char* prefix,
                      const char* suffix) {
  const int count = pcurves.Size();
  // The count is answered even when nothing is traced, so callers can use it whatever the trace
  // state.
  if (!MainTraceActive()) return count;
  KelUnicodeString head;
  if (prefix) head.AppendPrintf("%s : ", prefix);
  if (name) head.AppendPrintf("%s : ", name);
  const int k = TraceNPC();
  // With k = 3 and 10 p-curves, ranks 1 to 3 and 8 to 10 are printed and 4 are hidden. With 6 the
  // strict comparison fails and all are printed, so the hide line never announces zero.
  const bool limited = k > 0 && count > 2 * k;
  for (int i = 1; i <= count; ++i) {
    if (limited && i > k && i <= count - k) {
      // Only the first hidden rank prints the replacement line; the other hidden ranks are passed
      // over silently.
      if (i == k + 1) {
        KelUnicodeString line(head);
        line.AppendPrintf("KelM2TuvTraceNPC=<%d> : hide %d KelPCurve/npc=%d\n", k, count - 2 * k, count);
        OutPrintUS(line);
      }
      continue;
    }
    KelUnicodeString line(head);
    AddStrPCurveList(line, pcurves[i], i, owner);
    line.Append("\n");
    OutPrintUS(line);
  }
  if (suffix) OutPrintCStr(suffix);
  return count;
}

void EvalCurveEndPoint(const KelCurve* curve, int end, KelMathPoint& point) {
  if (!curve || (end != 0 && end != 1)) KelFatalErrorSimple("EvalCurveEndPoint of a null curve or an unknown end", __FILE__, __LINE__);
  // The result is a point in space and not a (u,v) pair, so ends of p-curves lying on different
  // surfaces can be compared by distance.
  point = curve->EvalPoint(end == 0 ? curve->GetStartParam() : curve->GetEndParam());
}
