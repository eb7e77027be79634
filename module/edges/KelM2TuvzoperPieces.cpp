// The records of the z-operator: pieces, cuts, cut pairs and split trees.
#include <cmath>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelM2Tuvzoper.h"
#include "KelMaxCurveCurvature.h"
#include "KelPCurve.h"

namespace {

// Serves pieces as well as nodes. The 1 and 2 that ZPCurvePiece::Set writes have the same values
// as KEEP and SKIP, so a piece that is too short prints as SKIP.
const char* StateText(int state) {
  switch (state) {
    case ZStateUNDF: return "UNDF";
    case ZStateKEEP: return "KEEP";
    case ZStateSKIP: return "SKIP";
    case ZStateSPLT: return "SPLT";
    default: return "??????";
  }
}

// The parameter d before the cut within [low, high], halfway to the limit when that is
// nearer than d, the limit itself when even that leaves the limits.
bool ShiftBefore(double s, double d, const KelCrvLimits& limits, double& before) {
  // With limits [0,10] and d 0.1, a cut at 5 gives 4.9. A cut at 0.06 would give -0.04, so half
  // the distance to the limit is taken instead: 0.03. Landing exactly on the low limit is also
  // moved to the halfway point.
  before = s - d;
  if (before <= limits.GetLow()) before = s - std::fabs(s - limits.GetLow()) / 10.0 * 5.0;
  if (before < limits.GetLow()) before = limits.GetLow();
  return true;
}

bool ShiftAfter(double s, double d, const KelCrvLimits& limits, double& after) {
  // Mirrors ShiftBefore: with limits [0,10] and d 0.1, a cut at 9.96 would give 10.06 and becomes
  // 9.98. A value exactly on the high limit is kept here.
  after = s + d;
  if (after > limits.GetHigh()) after = s + std::fabs(s - limits.GetHigh()) / 10.0 * 5.0;
  // Reached when the cut itself lies beyond the limit: a cut at 12 gives 13 after the halving and
  // is brought back to 10.
  if (after > limits.GetHigh()) after = limits.GetHigh();
  return true;
}

// Whether the tangent reverses between the two places: turnBack 1 when the cosine of their
// angle is below 0. A tangent of zero length, or an evaluation that fails, answers TNGT.
int TurnBackTest(const KelPCurve* pcurve1, double before, const KelPCurve* pcurve2, double after, int& turnBack) {
  KelMathVector t1, t2;
  KelError* failure = GevTkCompatCtx([&] {
    // Both tangents follow the direction of the parameter; the orientation of the nodes plays no
    // part in the test.
    pcurve1->Eval(KelCrvParam(before), nullptr, &t1);
    pcurve2->Eval(KelCrvParam(after), nullptr, &t2);
  });
  if (failure) {
    failure->Flush();
    return ZoperTNGT;
  }
  const double n1 = t1.Norm(), n2 = t2.Norm();
  // Keeps the division below from a zero length. On this way out, as after a failed evaluation,
  // turnBack is not written, so callers must look at the status first.
  if (n1 <= 0 || n2 <= 0) return ZoperTNGT;
  // Perpendicular tangents have cosine 0 and are no turn-back; the angle must be strictly greater
  // than 90 degrees.
  turnBack = (t1 * t2) / (n1 * n2) < 0 ? 1 : 0;
  return ZoperOK;
}

}  // namespace

ZPCurvePiece::ZPCurvePiece(KelM2Tuvzoper* op) : _id(KelM2Tuvzoper::NextId()), _operator(op) {}

void ZPCurvePiece::Set(KelPCurve* pcurve, const KelCrvLimits& limits) {
  _pcurve = pcurve;
  _pcurveNumber = pcurve ? static_cast<int>(pcurve->GetPersistentTag()) : 0;
  _limits = limits;
  _limitsSet = 1;
  _length = pcurve ? KelM2TuvLengthGeomTool::GetCurveLengthForTraces(pcurve, &_limits) : -1.0;
  // Needs the length measured just above. A null p-curve has length -1, below any tolerance that
  // is not negative, and so gets state 2. Without an operator there is no tolerance to compare
  // with and the state is 1 whatever the length.
  _state = (_operator && _length < _operator->GetTolPoint()) ? 2 : 1;
}

void ZPCurvePiece::CopyFrom(const ZPCurvePiece& other) {
  _pcurveNumber = other._pcurveNumber;
  _length = other._length;
  _state = other._state;
  _limitsSet = other._limitsSet;
  _limits = other._limits;
  _pcurve = other._pcurve;
  _operator = other._operator;
}

// The id, the p-curve number and the limits' values stay, but state -1 makes the piece unusable.
// The operator is dropped too, so a later Set no longer tests for a short length.
void ZPCurvePiece::Reset() {
  _state = -1;
  _length = -1.0;
  _limitsSet = 0;
  _pcurve = nullptr;
  _operator = nullptr;
}

// State 3 passes: a split node writes it into its pieces, and its whole piece A must still count
// when its own fusion gave nothing.
bool ZPCurvePiece::IsUsable() const { return _state != 2 && _state != -1 && _pcurve && _limitsSet; }

void ZPCurvePiece::AddStr(KelUnicodeString& text) const {
  KelM2Tuvzoper::AddStrId(text, _id);
  text.Append(" ");
  if (_pcurve)
    AddStrPCurveOnFace(text, _pcurve);
  else
    text.Append("NULL KelPCurve");
  if (_limitsSet)
    text.AppendPrintf(" : [%.8f,%.8f]", _limits.GetLow(), _limits.GetHigh());
  else
    text.Append(" error : _pclim NON VALUE");
  text.AppendPrintf(" [%.8f] : zpc %s", _length, StateText(_state));
}

void ZCut::SetSide(int side, ZNode* node, const KelCrvParam& param) {
  if (side == 1) {
    _node1 = node;
    _param1 = param;
    _set1 = 1;
  } else {
    _node2 = node;
    _param2 = param;
    _set2 = 1;
  }
}

void ZCut::AddStr(KelUnicodeString& text, int side) const {
  const ZNode* node = side == 1 ? _node1 : _node2;
  const KelCrvParam& param = side == 1 ? _param1 : _param2;
  switch (_turnBack) {
    case -1: text.Append("tb?"); break;
    case 0: text.Append("tb0"); break;
    case 1: text.Append("tb1"); break;
    default: text.Append("KO : _turnback incorrect"); break;
  }
  if (_turnBack == 1) text.AppendPrintf(" : par %g", param.GetParam());
  if (!node || !node->_pieceA._pcurve) return;
  const ZPCurvePiece& piece = node->_pieceA;
  double ratio = 0;
  // The share of the piece's length that lies before the cut, in percent: 5 out of 20 prints as
  // 025.0. A length of 0 or -1 skips the division and leaves 0.
  if (piece._length > 0) {
    const KelCrvLimits part(piece._limits.GetLow(), param.GetParam());
    if (part.GetLength() >= 0)
      ratio = 100.0 * KelM2TuvLengthGeomTool::GetCurveLengthForTraces(piece._pcurve, &part) / piece._length;
  }
  text.AppendPrintf(" : rat %05.1f", ratio);
  const KelMathPoint point = piece._pcurve->EvalPoint(param);
  text.AppendPrintf(" : zpnt (%.6f,%.6f,%.6f)", point.x, point.y, point.z);
}

// The members are set up in their declared order, so the node takes its id first, then piece A,
// then piece B.
ZNode::ZNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation, const KelCrvLimits& limitsA,
             const KelCrvLimits& limitsB)
    : _operator(op), _id(KelM2Tuvzoper::NextId()), _orientation(orientation), _pieceA(op), _pieceB(op) {
  _pieceA.Set(pcurve, limitsA);
  _pieceB.Set(pcurve, limitsB);
}

void ZNode::SetState(int state) {
  _state = state;
  // Overwrites the state that Set derived from each length. A piece B that measured too short
  // becomes KEEP along with its node.
  _pieceA._state = state;
  _pieceB._state = state;
}

void ZNode::AddStr(KelUnicodeString& text) const {
  KelM2Tuvzoper::AddStrId(text, _id);
  text.AppendPrintf(" o%d : A ", _orientation);
  _pieceA.AddStr(text);
  text.Append(" : B ");
  _pieceB.AddStr(text);
  text.AppendPrintf(" : %s", StateText(_state));
}

ZTreeNode::ZTreeNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation, const KelCrvLimits& limitsA,
                     const KelCrvLimits& limitsB, ZTreeNode* parent)
    : ZNode(op, pcurve, orientation, limitsA, limitsB),
      _parent(parent),
      _level(parent ? parent->_level + 1 : 0),
      _deepest(_level) {}

// Deleting a root frees the whole tree through the children. The parent is a plain back pointer,
// and the p-curves are not freed here.
ZTreeNode::~ZTreeNode() {
  delete _child1;
  delete _child2;
  delete _cut;
  delete _fused;
}

ZTreeNode* ZTreeNode::MakeTreeNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation,
                                   const KelCrvLimits& limitsA, const KelCrvLimits& limitsB, ZTreeNode* parent) {
  if (!op || !pcurve) return nullptr;
  auto* node = new ZTreeNode(op, pcurve, orientation, limitsA, limitsB, parent);
  ZTreeNode* ancestor = parent;
  // Carries the new depth up to the root, and the ancestor without a parent reports it to the
  // operator. A root has no ancestor and reports nothing.
  for (; ancestor; ancestor = ancestor->_parent) {
    if (ancestor->_deepest < node->_level) ancestor->_deepest = node->_level;
    if (!ancestor->_parent) op->UpdateDeepestLevel(node->_level);
  }
  // A child that is too short is skipped: it is not run, and the fusion copies its usable sibling
  // instead. A short root stays KEEP; Run stops early for it, and GetResult still gives its
  // p-curve back.
  const bool tooShort = parent && node->_pieceA._length < op->GetTolPoint();
  node->SetState(tooShort ? ZStateSKIP : ZStateKEEP);
  return node;
}

int ZTreeNode::Run() {
  if (!_operator) return ZoperKO;
  KelM2Tuvzoper& op = *_operator;
  if (_state == ZStateSKIP) {
    op.TraceClose(ZoperOK, "::Run", " : pcsta SKIP");
    return ZoperOK;
  }
  if (!_parent && _pieceA._length < op.GetTolPoint()) {
    op.TraceClose(ZoperOK, "::Run", " : KEEP && ROOT && lenko");
    return ZoperOK;
  }
  if (!_pieceA._pcurve) {
    SetState(ZStateSKIP);
    op.TraceClose(ZoperOK, "::Run", " : pc NULL");
    return ZoperOK;
  }
  delete _cut;
  _cut = nullptr;
  // Piece B starts a little away from the cut of the parent. Searching there keeps the sharp spot
  // at that cut from being found again in each child.
  const ZPCurvePiece& searched = _pieceB._limitsSet ? _pieceB : _pieceA;
  KelM2TuvOperatorHold<KelMaxCurveCurvature> curvature(KelCreateMaxCurveCurvature(
      op.GetFactory(), op.GetSoftwareConfiguration(), searched._pcurve, searched._limits, 0));
  if (!curvature) {
    op.TraceClose(ZoperOPER, "::Run", " : coupure non evaluable");
    return ZoperOPER;
  }
  KelError* failure = GevTkCompatCtx([&] { curvature->Run(); });
  if (failure) {
    failure->Flush();
    op.TraceClose(ZoperKO, "::Run", " : coupure non evaluable");
    return ZoperKO;
  }
  _cut = new ZCut();
  _cut->SetSide(1, this, curvature->GetParam());
  _cut->_maxCurvature = curvature->GetMaxCurvature();

  const double s = _cut->_param1.GetParam();
  double before = 0, after = 0;
  // The shifts are held within the limits of piece A, though the maximum was searched on piece B.
  ShiftBefore(s, op.GetTolPoint(), _pieceA._limits, before);
  ShiftAfter(s, op.GetTolPoint(), _pieceA._limits, after);
  int turnBack = 0;
  if (int status = TurnBackTest(_pieceA._pcurve, before, _pieceA._pcurve, after, turnBack)) {
    op.TraceClose(status, "::Run", " : tangentes invalides");
    return status;
  }
  _cut->_turnBack = turnBack;
  if (!turnBack) {
    op.TraceClose(ZoperOK, "::Run", " : no tb");
    return ZoperOK;
  }
  // At the greatest depth the cut is kept with its turn-back noted, but the node stays an unsplit
  // leaf in state KEEP.
  if (_level == op.GetMaxSplitDepth()) {
    op.TraceClose(ZoperOK, "::Run", " : _nivzcvtmaxaut %d atteint ", op.GetMaxSplitDepth());
    return ZoperOK;
  }
  op.AddZcvtCount(1);
  if (op.GetTraceObject()) {
    KelUnicodeString line("\nzreb ");
    AddStr(line);
    line.Append("\n");
    KelM2TuvObject::OutStr(line);
  }
  KelPCurve* copy1 = nullptr;
  KelPCurve* copy2 = nullptr;
  // Each child works on its own copy. The node is marked as split after both copies succeed, so a
  // failure here leaves it KEEP and without children.
  int status = KelM2TuvZEdgeManager::ClonePCurve(op.GetFactory(), _pieceA._pcurve, copy1);
  if (status == 0) status = KelM2TuvZEdgeManager::ClonePCurve(op.GetFactory(), _pieceA._pcurve, copy2);
  if (status != 0) {
    op.TraceClose(status, "::Run", " : clone");
    return status;
  }
  // With A and B both [0,10], a cut at 4 and a tolerance of 0.1, the lower child gets A [0,4] and
  // B [0,3.9], the upper one A [4,10] and B [4.1,10]. The pieces A touch at the cut; the pieces B
  // leave a gap around it.
  const KelCrvLimits lowerA(_pieceA._limits.GetLow(), s), lowerB(_pieceB._limits.GetLow(), before);
  const KelCrvLimits upperA(s, _pieceA._limits.GetHigh()), upperB(after, _pieceB._limits.GetHigh());
  SetState(ZStateSPLT);
  const bool forward = _orientation == 1;
  // For an orientation other than 1 the first child takes the upper part, so the children follow
  // the direction of travel and not that of the parameter.
  _child1 = MakeTreeNode(_operator, copy1, _orientation, forward ? lowerA : upperA, forward ? lowerB : upperB, this);
  _child2 = MakeTreeNode(_operator, copy2, _orientation, forward ? upperA : lowerA, forward ? upperB : lowerB, this);
  int answer = ZoperOK;
  for (ZTreeNode* child : {_child1, _child2})
    if (child && child->_state == ZStateKEEP) answer = child->Run();
  return answer;
}

int ZTreeNode::Fuse() {
  // A node that was not split has nothing to fuse. The result is left in _fused of this node,
  // where the parent or GetResult picks it up.
  if (_state != ZStateSPLT) return ZoperOK;
  return KelM2Tuvzoper::Fusezcvtzcvt(_operator, _child1, _child2, this);
}

void ZTreeNode::GetResult(KelListPtrKelPCurve& out) const {
  if (_parent || (_state != ZStateKEEP && _state != ZStateSPLT)) return;
  // A split root whose fusion gave nothing falls back to its whole piece A, so the p-curve is not
  // lost from the result.
  const ZPCurvePiece& piece = (_state == ZStateSPLT && _fused) ? *_fused : _pieceA;
  if (!piece._pcurve) return;
  // A limit the p-curve refuses leaves it as it was: the result is only a proposal.
  KelError* failure = GevTkCompatCtx([&] { piece._pcurve->SetLimits(piece._limits); });
  if (failure) failure->Flush();
  // Appends without clearing, so several roots can fill one list in turn; ZCutPair::GetResult
  // empties its list first.
  out.Append(piece._pcurve);
}

void ZTreeNode::AddStr(KelUnicodeString& text) const {
  text.AppendPrintf("rl%d ", _level);
  ZNode::AddStr(text);
  static const char* const kinds[] = {"ROOT", "CHLD"};
  text.AppendPrintf(" : zcvt %s %s %s", StateText(_state), kinds[_parent ? 1 : 0], IsLeaf() ? "LEAF" : "NODE");
  if (_cut) {
    text.Append(" : ");
    _cut->AddStr(text, 1);
    text.AppendPrintf(" : cvt %g", _cut->_maxCurvature);
  }
}

void ZTreeNode::DumpTree(KelUnicodeString& text) const {
  for (int i = 0; i < _level; ++i) text.Append("  ");
  AddStr(text);
  text.Append("\n");
  // Children follow their parent, first child first, each level indented by two more spaces.
  if (_child1) _child1->DumpTree(text);
  if (_child2) _child2->DumpTree(text);
}

ZCutPair::ZCutPair(KelM2Tuvzoper* op, KelPCurve* pcurve1, int orientation1, const KelCrvLimits& limits1,
                   KelPCurve* pcurve2, int orientation2, const KelCrvLimits& limits2)
    : _operator(op),
      _node1(new ZNode(op, pcurve1, orientation1, limits1, limits1)),
      _node2(new ZNode(op, pcurve2, orientation2, limits2, limits2)) {}

ZCutPair::~ZCutPair() {
  delete _cut;
  delete _node1;
  delete _node2;
  delete _fused;
}

int ZCutPair::Run() {
  if (!_operator) return ZoperKO;
  if (!_node1 || !_node2) return ZoperOK;
  KelM2Tuvzoper& op = *_operator;
  if (!_node1->_pieceA._limitsSet || !_node2->_pieceA._limitsSet) {
    op.TraceClose(ZoperKO, "::Run", " : coupure non evaluable");
    return ZoperKO;
  }
  delete _cut;
  _cut = new ZCut();
  // The junction is seen as the end of the first piece and the start of the second. Each parameter
  // is on its own p-curve, so the two values need not agree.
  _cut->SetSide(1, _node1, _node1->_pieceA._limits.GetEndParam());
  _cut->SetSide(2, _node2, _node2->_pieceA._limits.GetStartParam());
  double before = 0, after = 0;
  // Steps back into the first piece and forward into the second: with an end at 10, a start at 0
  // and a tolerance of 0.1, the tangents are compared at 9.9 and 0.1.
  ShiftBefore(_cut->_param1.GetParam(), op.GetTolPoint(), _node1->_pieceA._limits, before);
  ShiftAfter(_cut->_param2.GetParam(), op.GetTolPoint(), _node2->_pieceA._limits, after);
  int turnBack = 0;
  // On a failure _turnBack stays -1, which Fuse treats like a junction without a turn-back.
  if (int status = TurnBackTest(_node1->_pieceA._pcurve, before, _node2->_pieceA._pcurve, after, turnBack)) {
    op.TraceClose(status, "::Run", " : tangentes invalides");
    return status;
  }
  _cut->_turnBack = turnBack;
  if (!turnBack) {
    op.TraceClose(ZoperOK, "::Run", " : no tb");
    return ZoperOK;
  }
  // Run just counts the turn-back and leaves both pieces as they are; joining them is left to
  // Fuse.
  op.AddZcceCount(1);
  if (op.GetTraceObject()) {
    KelUnicodeString line("\nztgt : ");
    AddStr(line);
    line.Append("\n\n");
    KelM2TuvObject::OutStr(line);
  }
  return ZoperOK;
}

int ZCutPair::Fuse() {
  // Run must come first, since it makes the cut. Without one, or with a turn-back value other than
  // 1, both pieces stay separate.
  if (!_cut || _cut->_turnBack != 1) return ZoperOK;
  return KelM2Tuvzoper::Fusezcutzcut(_operator, _node1, _node2, this);
}

void ZCutPair::GetResult(KelListPtrKelPCurve& out) const {
  out.RemoveAll();
  auto give = [&](const ZPCurvePiece& piece) {
    if (!piece._pcurve) return;
    KelError* failure = GevTkCompatCtx([&] { piece._pcurve->SetLimits(piece._limits); });
    // Limits that are refused do not lose the p-curve: the error is flushed and the p-curve is
    // still appended.
    if (failure) failure->Flush();
    out.Append(piece._pcurve);
  };
  if (_fused) {
    give(*_fused);
    // The fused piece stands for both nodes, so adding their pieces as well would put the same
    // stretch in the list twice.
    return;
  }
  if (_node1) give(_node1->_pieceA);
  if (_node2) give(_node2->_pieceA);
}

void ZCutPair::AddStr(KelUnicodeString& text) const {
  if (_node1) _node1->AddStr(text);
  text.Append("\n  ");
  if (_node2) _node2->AddStr(text);
  if (_cut) {
    text.Append("\n  cut ");
    _cut->AddStr(text, 1);
  }
  text.Append("\n");
}
