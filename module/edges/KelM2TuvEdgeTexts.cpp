// The texts of a MED: its trace line and data, its dumps of p-curve lists, the faces it
// bounds and its split history, and its saved v-edges or p-curves.
#include "KelM2TuvEdge.h"

#include <cstdarg>
#include <cstdio>

#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelXlatorTextBuilders.h"

// Trace texts are built by appending to a KelUnicodeString, with TraceThis supplying the identity
// of each object while the functions here add prefixes, separators and edge details. The p-curve
// dumps all end in one routine that prints a single table slot, pairing the 0-based slot with the
// 1-based ranks of _MPCList and _MPCLori. Faces and v-edges are reached through their service
// objects, so those must be installed before these functions need them. Saving takes the v-edges
// when there are some and the p-curves otherwise.
KelUnicodeString KelM2TuvEdge::EdgeText(const char* format, ...) const {
  KelUnicodeString text;
  TraceThis(text, nullptr, nullptr);
  va_list args;
  va_start(args, format);
  char buffer[2000];
  // vsnprintf keeps at most 1999 characters and the terminator, so a longer message loses its tail
  // and does not overrun the buffer.
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text.Append(buffer);
  return text;
}

void KelM2TuvEdge::MED_DumpPCurves_T(const char* prefix) {
  MED_DumpPCurvesPriv_T(_TLtuvpc, _TOLtuvpc, _nLtuvpc, prefix);
}

// Only the trace level is tested here, whereas the per-slot routine also wants the method trace
// active. A null table is therefore reported even when the slots themselves would print nothing.
void KelM2TuvEdge::MED_DumpPCurvesPriv_T(KelListPtrKelPCurve* const* table, const int* orientations, int n,
                                         const char* prefix) {
  if (!GetTraceLevelAtCreation()) return;
  if (!table) {
    OutObjectLevel("::MED_DumpPCurvesPriv_T : iTPLpc NULL\n");
    return;
  }
  if (!orientations) {
    OutObjectLevel("::MED_DumpPCurvesPriv_T : iTOri NULL\n");
    return;
  }
  for (int i = 0; i < n; ++i) MED_DumpPCurvesPriv_I_T_V1(i, table, orientations, n, prefix);
}

void KelM2TuvEdge::MED_DumpPCurvesPriv_I_T_V2(int i, const char* prefix) {
  MED_DumpPCurvesPriv_I_T_V1(i, _TLtuvpc, _TOLtuvpc, _nLtuvpc, prefix);
}

void KelM2TuvEdge::MED_DumpPCurvesPriv_I_T_V1(int i, KelListPtrKelPCurve* const* table, const int* orientations,
                                              int n, const char* prefix) {
  if (!GetTraceLevelAtCreation() || !IsMethodTraceActive()) return;
  if (!table) {
    OutObjectLevel("::MED_DumpPCurvesPriv_I_T : iTPLpc NULL\n");
    return;
  }
  if (!orientations) {
    OutObjectLevel("::MED_DumpPCurvesPriv_I_T : iTOri NULL\n");
    return;
  }
  if (i < 0 || i >= n) {
    OutStr("KelM2TuvEdge::MED_DumpPCurvesPriv_I_T : incorrect table index %d / range[%d..%d]\n", i, 0, n);
    return;
  }
  const KelListPtrKelPCurve* list = table[i];
  if (!_MPCList || !list) return;
  // Slot 0 goes with rank 1. A line for it may end in "_MPCLori[1] = +1 : lpc[0] : npc 3 :
  // iTOri[0] = +1", which lets the stored orientation be compared with the one in the table.
  const int rank = i + 1;
  KelUnicodeString text;
  if (prefix)
    text.Append(prefix);
  else
    TraceThis(text, nullptr, nullptr);
  text.Append(" : ");
  // The table may have more slots than _MPCList has entries, so the rank is checked before the
  // list is read; a missing entry prints as "mpc NULL".
  const KelM2TuvObject* pcurve = rank <= _MPCList->Size() ? (*_MPCList)[rank] : nullptr;
  if (pcurve)
    pcurve->TraceThis(text, nullptr, nullptr);
  else
    text.Append("mpc NULL");
  if (rank <= _MPCLori.Size())
    text.AppendPrintf(" : _MPCLori[%d] = %+d", rank, _MPCLori[rank]);
  else
    text.AppendPrintf(" : error : no orientation at list rank %d", rank);
  text.AppendPrintf(" : lpc[%d] : npc %d : iTOri[%d] = %+d\n", i, list->Size(), i, orientations[i]);
  OutStr(text);
  if (GetTraceLevel() >= 100) OutPCurvesLimited(*list, this, "lpc", prefix);
}

namespace {

// What GetStrIncidentMFA writes of each item, by mode.
struct IncidentShape {
  bool prefixAll, prefixFirst, blankFirst, sided, newlineBetween, separatorBetween;
};

// The values follow the field order of IncidentShape. Mode 3 is mode 2 plus the side of the edge
// in each face; an unlisted mode writes the faces after one blank, without a prefix.
IncidentShape IncidentShapeOf(int mode) {
  switch (mode) {
    case 1: return {false, true, true, false, false, false};
    case 2: return {true, false, true, false, true, false};
    case 3: return {true, false, true, true, true, false};
    case 4: return {false, false, false, false, false, true};
    default: return {false, false, true, false, false, false};
  }
}

}  // namespace

// Looks at sides 1 and 2 and skips a side without a face, so the result is empty when neither has
// one. As first is cleared only after a face is written, an edge with a face on side 2 alone still
// gets its prefix and blank.
KelUnicodeString KelM2TuvEdge::GetStrIncidentMFA(int mode, const char* prefix) {
  const IncidentShape shape = IncidentShapeOf(mode);
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KelUnicodeString text;
  bool first = true;
  for (int side = 1; side <= 2; ++side) {
    KelM2TuvFace* face = GetIncidentFace(side);
    if (!face) continue;
    if (!first) {
      if (shape.newlineBetween) text.Append("\n");
      if (shape.separatorBetween) AddStrTraceSeparator(text);
    }
    if (shape.prefixAll || (shape.prefixFirst && first)) {
      if (prefix) text.AppendPrintf("%s : ", prefix);
      text.Append("incident_to_MFA :");
    }
    if (shape.blankFirst && first) text.Append(" ");
    faces.AsObject(face)->TraceThis(text, nullptr, nullptr);
    if (shape.sided) {
      int loopIndex = 0, edgeIndex = 0;
      // The call fills both indexes by reference. It needs its own statement, because the
      // evaluation order of arguments inside AppendPrintf would be unspecified.
      const int sided = faces.GetMEDOrientationAndIndexes(face, this, loopIndex, edgeIndex);
      text.AppendPrintf(" : sided %+d (MFA::_loops[%d] LOO::_edges::_sidesEdges[%d])", sided, loopIndex, edgeIndex);
    }
    first = false;
  }
  return text;
}

void KelM2TuvEdge::TraceSplit(KelUnicodeString& text, const char* separator) const {
  if (_ancestorSplit) {
    text.Append("MSPLA-");
    _ancestorSplit->TraceThis(text, nullptr, nullptr);
  }
  // The null test sits in the loop condition, so an edge without children skips the loop. A null
  // child still leaves its bare "MSPLD-" tag, which keeps the number of tags equal to the size of
  // the list.
  for (int i = 1; _childrenSplit && i <= _childrenSplit->Size(); ++i) {
    if (i > 1 && separator) text.Append(separator);
    text.Append("MSPLD-");
    if (const KelM2TuvObject* child = (*_childrenSplit)[i]) child->TraceThis(text, nullptr, nullptr);
  }
}

void KelM2TuvEdge::SaveMED(KelM2TuvLoop* loop, KelM2TuvFace* face) {
  if (GetVEdgesSize() > 0) {
    for (int i = 1; i <= GetVEdgesSize(); ++i)
      if (KelM2TuvVEdge* vedge = VEdgeAt(i)) KelM2TuvVEdgeServices::Get().Dump2(vedge);
    return;
  }
  const int count = GetPCurvesSize();
  // The cast relies on _MPCList holding only p-curves. Null entries are skipped without
  // renumbering, so r remains the rank in the list.
  for (int r = 1; r <= count; ++r)
    if (auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[r])) pcurve->SaveMPC(this, loop, face, r, count);
}

void KelM2TuvEdge::TraceData(KelUnicodeString& text) const {
  if (KelM2TuvTraceModeMEJNLget()) {
    AddStrTraceSeparator(text);
    // Both marks are three characters wide, which keeps the columns of successive trace lines
    // aligned.
    text.Append(_splitHistory ? "HSH" : "___");
  }
  if (!KelM2TuvTraceModeMEGIFget()) return;
  AddStrTraceSeparator(text);
  if (_nbIncidentLoops == 0) {
    text.Append("NO_INCIDENT_MFA");
    return;
  }
  bool first = true;
  for (int side = 1; side <= 2; ++side) {
    KelM2TuvFace* face = GetIncidentFace(side);
    if (!face) continue;
    if (!first) AddStrTraceSeparator(text);
    KelM2TuvFaceServices::Get().AsObject(face)->TraceThisNoData(text, nullptr, nullptr);
    first = false;
  }
}
