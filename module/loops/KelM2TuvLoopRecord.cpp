/*
 * Writes a loop to a record, rebuilds it from that record for a replay, and judges whether the
 * rebuilt loop is valid. Sides, edges and duplicate couples pass through the stream in that order,
 * each behind a flag telling whether the list is absent, so writer and reader must change
 * together. The validity check combines the verdicts of the edges with a walk that joins them end
 * to end by distance alone. That walk ignores the recorded sides and works from the edges' own end
 * points.
 */
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvRecordIO.h"
#include "KelM2TuvReplayCheck.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMathPoint.h"

void KelM2TuvLoop::Stream(KelGevStream& stream) {
  const KelM2TuvRecordTrace trace("Stream", "Loop");
  KelMathStreamImpl* m = stream.GetMathStreamImpl();
  m->WriteBoolean("Null sidesEdges", _sidesEdges ? 0 : 1);
  if (_sidesEdges) KelM2TuvRecordIO::WriteValues(stream, "Number of sidesEdges", "SideEdge", *_sidesEdges);
  m->WriteBoolean("Null edges", _edges ? 0 : 1);
  if (_edges) {
    m->WriteLong("Number of edges", _edges->Size());
    for (int i = 1; i <= _edges->Size(); ++i)
      KelM2TuvRecordIO::WriteShared(stream, KelM2TuvRecordIO::AsRecord((*_edges)[i]), "Edge streamed", "Edge ID");
  }
  // The ranks of the edges the caller gave as used twice, two by two: the replay's loop
  // migrates them as the record's did.
  const bool couples = _dupEdCouples && _dupEdCouples->Size() > 0;
  m->WriteBoolean("Null dupEdCouples", couples ? 0 : 1);
  if (couples) KelM2TuvRecordIO::WriteValues(stream, "Number of dupEdCouples", "DupEdCouple", *_dupEdCouples);
}

// An edge beyond the sides read gets the side 0; the side list holds what was recorded.
void KelM2TuvLoop::Unstream(KelGevStream& stream, KelMMMEngine* engine) {
  const KelM2TuvRecordTrace trace("Unstream", "Loop");
  // Without an engine nothing is read, and the stream stays where the loop's data begins.
  if (!engine) return;
  KelRawCollint sides;
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null sidesEdges"))
    KelM2TuvRecordIO::ReadValues(stream, "Number of sidesEdges", "SideEdge", sides);
  if (!KelM2TuvRecordIO::ReadBool(stream, "Null edges")) {
    const int count = KelM2TuvRecordIO::ReadCount(stream, "Number of edges", 2);
    for (int i = 1; i <= count; ++i) {
      KelM2TuvMigrObject* edge = KelM2TuvRecordIO::ReadShared(stream, engine, nullptr, KelM2TuvTypeMLO, "Edge streamed",
                                                              "Edge ID", KelMMMEdgeType, KelM2TuvTypeMED, "KelM2TuvLoop", "Edge");
      // A missing edge is skipped but its rank still counts, so the others keep their sides: with
      // sides 1, -1, 1 and no second edge, the third still gets sides[3] = 1.
      if (!edge) continue;
      AddEdge(static_cast<KelM2TuvEdge*>(edge), static_cast<short>(i <= sides.Size() ? sides[i] : 0));
      KelM2TuvRecordIO::RecordLink(this, edge);
    }
  }
  if (KelM2TuvRecordIO::ReadBool(stream, "Null dupEdCouples")) return;
  KelRawCollint couples;
  KelM2TuvRecordIO::ReadValues(stream, "Number of dupEdCouples", "DupEdCouple", couples);
  // Tested before any couple is added, so a bad record leaves no half-read list of couples. {1, 4,
  // 2, 5} gives the couples (1, 4) and (2, 5).
  if (couples.Size() % 2)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                    "an odd number of ranks reading \"Number of dupEdCouples\""));
  for (int i = 1; i < couples.Size(); i += 2) AddDupEdCouple(couples[i], couples[i + 1]);
}

void KelM2TuvLoop::ResetStreamBooleanFlag() {
  if (!_edges) return;
  for (int i = 1; i <= _edges->Size(); ++i) KelM2TuvRecordIO::AsRecord((*_edges)[i])->ResetStreamBooleanFlag();
}

int KelM2TuvLoop::CheckMObject() {
  const KelM2TuvRecordTrace trace("CheckMObject", "Loop");
  const int edges = KelM2TuvReplayCheck::CheckAll(_edges);
  const bool empty = KelM2TuvReplayCheck::Count(_edges) == 0;
  // The walk runs for every loop with edges; its verdict counts only under the switch.
  const int walk = empty ? 1 : CheckLoop();
  const int valid = !empty && edges && (!KelM2TuvModule::CheckLoopActivate || walk);
  KelM2TuvReplayCheck::Verdict(*this, "isValidLoop", valid, empty ? "MLoop.EmptyEdges" : "MLoop");
  // The edges get a verdict of their own, which tells a loop refused for a bad edge from one
  // refused for a gap.
  KelM2TuvReplayCheck::KindVerdict("isValidEdge", edges);
  return valid;
}

namespace {

void TraceWalk(const char* text) {
  if (GetReplayTraceLevel()) OutPrintf("%s\n", text);
}

const char* const GapAbove = "\tKelM2TuvLoop::CheckLoop ERROR : Gap is above tolerance";

}  // namespace

// Answers 1 when there is nothing to judge: no engine, no edges, or a single edge, whose closure
// is not tested.
int KelM2TuvLoop::CheckLoop() {
  const KelM2TuvRecordTrace trace("CheckLoop", "Loop");
  if (!GetEngine()) {
    TraceWalk("\tKelM2TuvLoop::CheckLoop ERROR Unexpected behaviour : No Engine");
    return 1;
  }
  const int count = KelM2TuvReplayCheck::Count(_edges);
  if (count == 0) return 1;
  if (count == 1) {
    TraceWalk("\tKelM2TuvLoop::CheckLoop WARNING : Loop contains one edge in its list");
    TraceWalk("\tKelM2TuvLoop::CheckLoop OK");
    return 1;
  }
  const double tolerance2 = GetContext().resolutionSquare;
  auto ends = [this](int rank, KelMathPoint& start, KelMathPoint& end) {
    auto* edge = static_cast<KelM2TuvEdge*>((*_edges)[rank]);
    edge->GetStartPoint(start);
    edge->GetEndPoint(end);
  };
  int verdict = 1;
  KelMathPoint s0, e0, s1, e1;
  ends(1, s0, e0);
  ends(2, s1, e1);
  // The four joins of the first two edges, the earlier kept on equal lengths.
  struct Join {
    double gap2;
    // free is the end of the second edge left open by the join, chainStart the end of the first
    // edge left open. For edges 0 to 1 and 2 to 1 on a line, the fourth join has gap 0, so the
    // walk goes on from 2 and must come back to 0.
    const KelMathPoint* free;
    const KelMathPoint* chainStart;
  } joins[] = {{s0.SquareDistanceTo(s1), &e1, &e0},
               {s0.SquareDistanceTo(e1), &s1, &e0},
               {e0.SquareDistanceTo(s1), &e1, &s0},
               {e0.SquareDistanceTo(e1), &s1, &s0}};
  const Join* best = &joins[0];
  for (const Join& join : joins)
    if (join.gap2 < best->gap2) best = &join;
  if (best->gap2 > tolerance2) {
    TraceWalk(GapAbove);
    verdict = 0;
  }
  // A copy, because the walk moves this point from edge to edge. In a closed loop of two edges it
  // already lies on the first edge, so such a loop leaves at one of the two tests below with the
  // verdict of its first join.
  KelMathPoint freeEnd = *best->free;
  const KelMathPoint chainStart = *best->chainStart;
  // A free end back on the first edge leaves the way on undecided: the walk stops there.
  if (freeEnd.SquareDistanceTo(s0) <= tolerance2) {
    TraceWalk("KelM2TuvLoop::CheckLoop WARNING : Ambiguity on gap between end of next edge and extremity of "
              "current edge (Point A)");
    return verdict;
  }
  if (freeEnd.SquareDistanceTo(e0) <= tolerance2) {
    TraceWalk("KelM2TuvLoop::CheckLoop WARNING : Ambiguity on gap between end of next edge and extremity of "
              "current edge (Point B)");
    return verdict;
  }
  for (int rank = 3; rank <= count; ++rank) {
    KelMathPoint start, end;
    ends(rank, start, end);
    const double toStart = freeEnd.SquareDistanceTo(start);
    const double toEnd = freeEnd.SquareDistanceTo(end);
    // The nearer end is taken as the joined one, the start on a tie. With the free end at 2 and an
    // edge from 5 to 2, toEnd is 0 and the walk goes on from 5.
    const bool byStart = toStart <= toEnd;
    if ((byStart ? toStart : toEnd) > tolerance2) {
      TraceWalk(GapAbove);
      // The walk goes on after a gap, so that later gaps are traced as well.
      verdict = 0;
    }
    freeEnd = byStart ? end : start;
  }
  // The last edge must come back to where the chain began.
  if (freeEnd.SquareDistanceTo(chainStart) > tolerance2) {
    TraceWalk(GapAbove);
    return 0;
  }
  if (verdict) TraceWalk("\tKelM2TuvLoop::CheckLoop OK");
  return verdict;
}

void KelM2TuvLoop::GetGevGeometry(KelListPtrKelGeometry& geometries) {
  const KelM2TuvRecordTrace trace("GetGevGeometry", "Loop");
  KelM2TuvReplayCheck::AppendGeometry(_edges, geometries);
}

void KelM2TuvLoop::GetMObjectStatistics(int& edges) {
  const KelM2TuvRecordTrace trace("GetMObjectStatistics", "Loop");
  const int count = KelM2TuvReplayCheck::Count(_edges);
  // Adds to the caller's total instead of setting it: 4 edges on a total of 10 give 14, and the
  // trace shows both 4 and 14.
  edges += count;
  if (GetReplayTraceLevel()) OutPrintf("nbEdges : %d\nioNbEdges : %d\n", count, edges);
}
