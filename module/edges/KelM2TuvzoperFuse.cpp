// The fusion of two pieces of the z-operator across a turn-back.
#include <cmath>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvSBVEConfusion.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelM2Tuvzoper.h"
#include "KelPCurve.h"

namespace {

// Looks at piece A of each node and leaves piece B out. The pointer given back is to the first
// usable piece in argument order and points into its node, so it lives no longer than that node
// does. It is null when the count is 0.
int CountUsable(const ZNode* node1, const ZNode* node2, const ZPCurvePiece*& usable) {
  int count = 0;
  usable = nullptr;
  for (const ZNode* node : {node1, node2})
    if (node->_pieceA.IsUsable()) {
      ++count;
      if (!usable) usable = &node->_pieceA;
    }
  return count;
}

// The fused piece of the nodes: a copy of the one usable piece, or the fusion of both.
int FuseNodes(KelM2Tuvzoper* op, const ZNode* node1, const ZNode* node2, ZPCurvePiece*& result) {
  // The old piece is freed before anything is decided, so fusing again replaces the earlier
  // result. The caller must therefore pass null or a piece made with new, and gets null back
  // whenever no piece is made.
  delete result;
  result = nullptr;
  const ZPCurvePiece* usable = nullptr;
  switch (CountUsable(node1, node2, usable)) {
    // Two unusable pieces are no failure: the answer is OK and the null result tells the caller
    // that there is nothing to fuse.
    case 0: return ZoperOK;
    case 1:
      result = new ZPCurvePiece(op);
      // The copy shares the p-curve pointer of the source piece but keeps the id it took when it
      // was made.
      result->CopyFrom(*usable);
      return ZoperOK;
    default: return KelM2Tuvzoper::Interszpczpc(op, node1->_pieceA, node2->_pieceA, result);
  }
}

// Whether a parameter of the second p-curve names the same point on the first: copies of one
// p-curve share their parametrisation, two p-curves of a chain do not.
bool SameParametrisation(const KelPCurve* pcurve1, const KelPCurve* pcurve2, const KelCrvLimits& limits2,
                         double tolerance) {
  if (pcurve1 == pcurve2) return true;
  if (pcurve1->GetSurface() != pcurve2->GetSurface()) return false;
  KelCrvLimits max;
  pcurve1->GetMaxLimits(max);
  // The limits must lie within what the first p-curve can take, up to 1e-12, before it is
  // evaluated at parameters that belong to the second.
  if (!max.IsContaining(limits2, 1e-12)) return false;
  bool same = true;
  KelError* failure = GevTkCompatCtx([&] {
    // Samples the two ends and the middle: limits [2,6] are compared at 2, 4 and 6. One distance
    // above the tolerance is enough to answer false.
    for (double t : {limits2.GetLow(), 0.5 * (limits2.GetLow() + limits2.GetHigh()), limits2.GetHigh()})
      if (pcurve1->EvalPoint(KelCrvParam(t)).DistanceTo(pcurve2->EvalPoint(KelCrvParam(t))) > tolerance)
        same = false;
  });
  if (failure) {
    // A failed evaluation counts as a different parametrisation. The error is flushed here, so the
    // caller just sees false and makes no joint piece.
    failure->Flush();
    return false;
  }
  return same;
}

void TraceSlots(const KelM2Tuvzoper* op, const KelM2TuvSBVEConfusionPair& pair) {
  if (!op || !op->GetTraceObject()) return;
  KelUnicodeString text;
  for (int i = 0; i < 2; ++i) {
    const auto& slot = pair._slots[i];
    text.AppendPrintf("TconfusionVE[%d] ", i);
    SBVEConfusionDecisionName(text, slot._decision);
    text.AppendPrintf(" : pos %d %d : [%g,%g]\n", slot._confusion._startPosition, slot._confusion._endPosition,
                      slot._confusion._limits.GetLow(), slot._confusion._limits.GetHigh());
  }
  KelM2TuvObject::OutStr(text);
}

}  // namespace

int KelM2Tuvzoper::Fusezcutzcut(KelM2Tuvzoper* op, ZNode* node1, ZNode* node2, ZCutPair* pair) {
  if (!node1 || !node2 || !pair) return ZoperOK;
  if (op) op->TraceOpen("::Fusezcutzcut", " %d %d +MakeFuseIntersectionzcutzcut", node1->_id, node2->_id);
  // The status of the fusion is kept apart from its result: OK with a null fused piece is a normal
  // outcome, and the cloning below is then passed over.
  int status = FuseNodes(op, node1, node2, pair->_fused);
  // The fused piece takes its limits on a copy: the chain's own p-curves keep theirs, since a
  // pass below the replacement level must leave the chain as it is.
  if (status == ZoperOK && pair->_fused && op) {
    KelPCurve* copy = nullptr;
    status = KelM2TuvZEdgeManager::ClonePCurve(op->GetFactory(), pair->_fused->_pcurve, copy);
    if (copy) {
      pair->_fused->_pcurve = copy;
    } else {
      // Without a copy the fused piece is dropped, since it still refers to a p-curve of the
      // chain. ZCutPair::GetResult then falls back to the two pieces A.
      delete pair->_fused;
      pair->_fused = nullptr;
    }
  }
  if (op) op->TraceClose(status, "::Interszcutzcut");
  return status;
}

// Works together with ZTreeNode::Fuse, which calls back here for each split child. The recursion
// thus reaches the leaves first, and each parent fuses what its children have already fused.
// Leaves end it.
int KelM2Tuvzoper::Fusezcvtzcvt(KelM2Tuvzoper* op, ZTreeNode* child1, ZTreeNode* child2, ZTreeNode* parent) {
  if (!child1 || !child2 || !parent) return ZoperOK;
  if (op) op->TraceOpen("::Fusezcvtzcvt", " %d %d %d", child1->_id, child2->_id, parent->_id);
  int status = ZoperOK;
  if (!child1->IsLeaf() || !child2->IsLeaf()) {
    for (ZTreeNode* child : {child1, child2}) {
      if (child->IsLeaf()) continue;
      if (op) op->TraceOpen(child == child1 ? " avant Fuse izcvt1 { :" : " avant Fuse izcvt2 { :");
      // A failure of the first child does not stop the second. The last nonzero status is the one
      // kept, and a later success does not clear it.
      if (int s = child->Fuse()) status = s;
      if (op) op->TraceClose(status, child == child1 ? " apres Fuse izcvt1 } :" : " apres Fuse izcvt2 } :");
    }
  }
  for (ZTreeNode* child : {child1, child2})
    if (child->_state == ZStateSPLT && child->_fused) {
      const int id = child->_pieceA._id;
      // A split child passes its fused piece upwards as its piece A, because FuseNodes reads
      // pieces A. The id is put back so that traces go on naming the same piece. A split child
      // whose fusion gave nothing keeps its whole piece A.
      child->_pieceA.CopyFrom(*child->_fused);
      child->_pieceA._id = id;
    }
  if (int s = FuseNodes(op, child1, child2, parent->_fused)) status = s;
  if (op) op->TraceClose(status, "::Interszcvtzcvt");
  return status;
}

int KelM2Tuvzoper::Interszpczpc(KelM2Tuvzoper* op, const ZPCurvePiece& piece1, const ZPCurvePiece& piece2,
                                ZPCurvePiece*& result) {
  if (op && op->GetTraceObject()) {
    KelUnicodeString line("::Interszpczpc ");
    piece1.AddStr(line);
    line.Append(" ");
    piece2.AddStr(line);
    op->TraceOpen(line.ConvertToChar());
  }
  delete result;
  result = nullptr;
  KelM2TuvSBVEConfusionPair pair;
  // Several ways through Intersgeom leave the decisions untouched, so Fusegeom then reads what
  // this reset put there.
  pair.Reset();
  // The outcome travels in the pair: Intersgeom answers OK on each of its ways out, so its status
  // is not looked at. Limits that are not set are passed as null, on which both Intersgeom and
  // Fusegeom return without doing anything.
  Intersgeom(op, piece1._pcurve, piece1._limitsSet ? &piece1._limits : nullptr, piece2._pcurve,
             piece2._limitsSet ? &piece2._limits : nullptr, pair);
  const int status = Fusegeom(op, piece1._pcurve, piece1._limitsSet ? &piece1._limits : nullptr, piece2._pcurve,
                              piece2._limitsSet ? &piece2._limits : nullptr, pair, result);
  if (op && op->GetTraceObject()) {
    KelUnicodeString line("::Interszpczpc ");
    if (result)
      result->AddStr(line);
    else
      line.Append("no fused piece");
    op->TraceClose(status, line.ConvertToChar());
  }
  return status;
}

int KelM2Tuvzoper::Intersgeom(KelM2Tuvzoper* op, KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                              const KelCrvLimits* limits2, KelM2TuvSBVEConfusionPair& pair) {
  if (!pcurve1 || !pcurve2 || !limits1 || !limits2) return ZoperOK;
  if (op) op->TraceOpen("::Intersgeom", " #%u #%u", pcurve1->GetPersistentTag(), pcurve2->GetPersistentTag());
  KelM2TuvOperatorHold<KelIntersectionPCrvPCrv> intersection(
      KelCreateIntersection(op ? op->GetFactory() : nullptr, op ? op->GetSoftwareConfiguration() : nullptr, pcurve1,
                            limits1, pcurve2, limits2, 1));
  if (!intersection) {
    // The trace shows OPER while the caller gets OK. The decisions stay as they were reset.
    if (op) op->TraceClose(ZoperOPER, "::Intersgeom");
    return ZoperOK;
  }
  int status = 0;
  if (op) {
    intersection->SetExtremityTol(op->GetTolPoint());
    intersection->SetConfusionTol(op->GetTolCurve());
  }
  KelError* failure = GevTkCompatCtx([&] { intersection->Run(); });
  if (failure) {
    failure->Flush();
    status = 1;
  }
  auto& slot1 = pair._slots[0];
  auto& slot2 = pair._slots[1];
  // After a failed run both counts are -1, which matches none of the branches below: status stays
  // 1 and no decision is taken from an operator that did not finish.
  const int confusions = failure ? -1 : intersection->GetNumberOfConfusions();
  const int points = failure ? -1 : intersection->GetNumberOfPoints();
  if (op) op->TraceOpen("::Intersgeom", " znconf%d znpoin%d", confusions, points);
  if (confusions == 0 && points == 0) {
    // Pieces that do not meet are both kept. Fusegeom then sees two keeps and joins them if they
    // share one parametrisation.
    slot1._decision = slot2._decision = SBVEconfusionVEKeep;
  } else if (confusions == 0 && points == 1) {
    const int on1 = intersection->GetPointPositionOnCurve(1, pcurve1);
    const int on2 = intersection->GetPointPositionOnCurve(1, pcurve2);
    // One contact that is the end of one piece and the start of the other is a plain junction, so
    // both are kept. A contact anywhere else leaves the decisions as they were.
    if ((on1 == KelPointAtEnd && on2 == KelPointAtStart) || (on1 == KelPointAtStart && on2 == KelPointAtEnd))
      slot1._decision = slot2._decision = SBVEconfusionVEKeep;
  } else if (confusions == 0 && points > 1) {
    status = 2;
  } else if (confusions == 1) {
    intersection->SetCurrentConfusion(1);
    slot1._confusion.Fill(pcurve1, intersection.get());
    slot2._confusion.Fill(pcurve2, intersection.get());
    if (SBVEConfusionIsEndPartAgainstWhole(slot1._confusion, slot2._confusion)) {
      // The second piece runs back over the end of the first: the first is trimmed by the common
      // part and the second, wholly covered, is deleted. The next branch is the mirror case, where
      // the first is covered by the start of the second.
      slot1._decision = SBVEconfusionVETrim;
      slot2._decision = SBVEconfusionVEDelete;
    } else if (SBVEConfusionIsWholeAgainstStartPart(slot1._confusion, slot2._confusion)) {
      slot1._decision = SBVEconfusionVEDelete;
      slot2._decision = SBVEconfusionVETrim;
    } else {
      status = 4;
    }
  } else if (confusions > 1) {
    status = 3;
  }
  // The status is for the trace alone. Values 1 to 4 stand for a failed run, several points,
  // several confusions and a confusion of another shape.
  if (status && op && op->GetTraceObject())
    KelM2TuvObject::OutStr(" : error : statusinterpcpc %d traite par l'appellant\n", status);
  // The records point into the operator: they go with it.
  for (auto* slot : {&slot1, &slot2}) slot->_confusion._startPoint = slot->_confusion._endPoint = nullptr;
  if (op) op->TraceClose(ZoperOK, "::Intersgeom");
  return ZoperOK;
}

int KelM2Tuvzoper::Fusegeom(KelM2Tuvzoper* op, KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                            const KelCrvLimits* limits2, KelM2TuvSBVEConfusionPair& pair, ZPCurvePiece*& result) {
  if (!pcurve1 || !pcurve2 || !limits1 || !limits2) return ZoperOK;
  delete result;
  result = nullptr;
  TraceSlots(op, pair);
  int trims = 0, keeps = 0;
  for (const auto& slot : pair._slots) {
    if (slot._decision == SBVEconfusionVETrim) ++trims;
    if (slot._decision == SBVEconfusionVEKeep) ++keeps;
  }
  if (op && op->GetTraceObject()) KelM2TuvObject::OutStr("::Fusegeom ntotrim %d ntokeep%d\n", trims, keeps);
  // A mix of trims and keeps, or neither of them, gives no fused piece and is still answered with
  // OK.
  if ((trims && keeps) || (!trims && !keeps)) return ZoperOK;
  if (trims == 2) return ZoperKO;
  auto makePiece = [&](KelPCurve* pcurve, const KelCrvLimits& limits) {
    // The piece refers to the p-curve it is given, without copying it. Set measures it, so a piece
    // shorter than the point tolerance comes out in state 2 and is not usable in the fusion one
    // level up.
    result = new ZPCurvePiece(op);
    result->Set(pcurve, limits);
    return ZoperOK;
  };
  if (trims == 1) {
    const bool first = pair._slots[0]._decision == SBVEconfusionVETrim;
    KelPCurve* pcurve = first ? pcurve1 : pcurve2;
    const KelCrvLimits& limits = first ? *limits1 : *limits2;
    const KelCrvLimits& confused = pair._slots[first ? 0 : 1]._confusion._limits;
    const double cLow = confused.GetLow(), cHigh = confused.GetHigh();
    if (cLow == -1.0 || cHigh == -1.0) return ZoperOK;
    // The end of the piece that lies nearer to the common part is the one cut off. With limits
    // [0,10] and a common part [7,10], toHigh is 0 and toLow is 7, so [0,7] remains. With a common
    // part [0,3] the distances are 7 and 0, and [3,10] remains.
    const double toHigh = std::fabs(cHigh - limits.GetHigh()), toLow = std::fabs(cLow - limits.GetLow());
    if (toHigh > toLow) return makePiece(pcurve, KelCrvLimits(cHigh, limits.GetHigh()));
    if (toHigh < toLow) return makePiece(pcurve, KelCrvLimits(limits.GetLow(), cLow));
    if (op && op->GetTraceObject()) KelM2TuvObject::OutStr("KelM2Tuvzoper::FuseIntersectiontrim : (lenLL == lenHH) NYI\n");
    return ZoperOK;
  }
  if (keeps == 1) {
    const bool first = pair._slots[0]._decision == SBVEconfusionVEKeep;
    return makePiece(first ? pcurve1 : pcurve2, first ? *limits1 : *limits2);
  }
  // Two kept pieces make one only when they lie on one parametrisation: the high limit of the
  // second means nothing on another p-curve.
  const double tolerance = op ? op->GetTolPoint() : 0.0;
  if (!SameParametrisation(pcurve1, pcurve2, *limits2, tolerance)) return ZoperOK;
  // Limits [0,4] and [4,10] give one piece [0,10] on the first p-curve.
  return makePiece(pcurve1, KelCrvLimits(limits1->GetLow(), limits2->GetHigh()));
}
