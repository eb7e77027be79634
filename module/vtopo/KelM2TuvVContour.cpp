/*
 * Holds the ordered v-edges of one contour and derives from them what other code asks: closure,
 * lengths, orientation and the box in surface parameters. Closure and box are cached: InsertVEdge
 * sets the closure back to -1, IsClosed settles it from the chain links in the M face, and
 * GetUVBox keeps its box once every v-edge has given a p-curve. Positions in the lists count from
 * 1, border slots from 0. With a border, membership tests, vertex replacement and dumps also reach
 * the v-edges of its couples. The host result is one face or a list of split faces, and
 * SetSplitFaces gives up the first for the second.
 */
#include "KelM2TuvVContour.h"

#include <algorithm>

#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVContour, KelM2TuvObject)

int GetStrM2TuvVCDegenStatus(M2TuvVCDegenStatus_t status, KelUnicodeString& text) {
  // Text already present is kept and not counted: with 12 characters before and NotDegen appended,
  // the length is 39 and the answer 27.
  const int start = text.GetLengthInChar();
  switch (status) {
    case M2TuvVCDegenStatus_NotComputed: text.Append("M2TuvVCDegenStatus_NotComputed"); break;
    case M2TuvVCDegenStatus_NotDegen: text.Append("M2TuvVCDegenStatus_NotDegen"); break;
    case M2TuvVCDegenStatus_Degen2VE: text.Append("M2TuvVCDegenStatus_Degen2VE"); break;
    case M2TuvVCDegenStatus_Degen2CO: text.Append("M2TuvVCDegenStatus_Degen2CO"); break;
    case M2TuvVCDegenStatus_DegenVECO: text.Append("M2TuvVCDegenStatus_DegenVECO"); break;
    case M2TuvVCDegenStatus_DegenNOVE: text.Append("M2TuvVCDegenStatus_DegenNOVE"); break;
    case M2TuvVCDegenStatus_Degen3VE: text.Append("M2TuvVCDegenStatus_Degen3VE"); break;
    default: text.Append("___ ::GetStrM2TuvVCDegenStatus : error : M2TuvVCDegenStatus_t"); break;
  }
  return text.GetLengthInChar() - start;
}

// Both lists exist from the start, even without a virtual face. A null first v-edge leaves the
// v-edge list empty, which IsClosed counts as closed.
KelM2TuvVContour::KelM2TuvVContour(KelM2TuvVFace* vface, KelM2TuvVEdge* first)
    : KelM2TuvObject(vface ? vface->GetEngine() : nullptr, KelM2TuvTypeVCO),
      _vface(vface),
      _vedges(new KelM2TuvObjects),
      _siblings(new KelM2TuvObjects) {
  if (first) _vedges->Append(first);
}

KelM2TuvVContour::~KelM2TuvVContour() {
  // The border is held as a KelM2TuvObject, so its deletion relies on the virtual destructor of
  // that base.
  delete _border;
  _border = nullptr;
  delete _extremities;
  _extremities = nullptr;
  delete _splitFaces;
  _splitFaces = nullptr;
  delete _vedges;
  _vedges = nullptr;
  delete _siblings;
  _siblings = nullptr;
  _vface = nullptr;
  _kelFace = nullptr;
}

// Writes the number, not the name: Degen3VE adds "33", and a status still to compute adds "-1".
int KelM2TuvVContour::AddStrDegenStatus(KelUnicodeString& text) const {
  const int start = text.GetLengthInChar();
  text.AppendPrintf("%d", static_cast<int>(_degenStatus));
  return text.GetLengthInChar() - start;
}

void KelM2TuvVContour::InsertVEdge(KelM2TuvVEdge* vedge, int position) {
  KEL_NULLTRAP(_vedges);
  _closed = -1;
  if (position == 0) {
    _vedges->Append(vedge);
    return;
  }
  // With three entries, 1 to 3 insert and 4 is ignored without notice, so adding at the end takes
  // position 0.
  if (position >= 1 && position <= _vedges->Size()) _vedges->InsertAt(position, vedge);
}

// The orientation has two sources. A v-edge with an M edge is oriented by that edge in the M face;
// one without is oriented by its edge curve relative to the p-curve of its side record in this
// contour, so it must have such a record here.
int KelM2TuvVContour::GetVEdgeOrientation(KelM2TuvVEdge* vedge) {
  KEL_NULLTRAP(_vface);
  KEL_NULLTRAP(vedge);
  if (vedge->GetMEdge()) {
    KelM2TuvFace* face = _vface->GetMFace();
    KEL_NULLTRAP(face);
    return KelM2TuvFaceServices::Get().GetMEDOrientation(face, vedge->GetMEdge());
  }
  KelEdgeCurve* edgeCurve = vedge->GetEdgeCurve();
  KEL_NULLTRAP(edgeCurve);
  KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(this);
  KEL_NULLTRAP(record);
  return edgeCurve->GetRelativeOrientation(record->GetPCurve());
}

double KelM2TuvVContour::GetLengthBetween(int a, int b) {
  KEL_NULLTRAP(_vedges);
  const int n = _vedges->Size();
  double length = 0.0;
  if (n == 0 || a < 1 || a > n) return length;
  // At most one round: a position b outside the list stops the walk back at a.
  for (int i = a % n + 1; i != b && i != a; i = i % n + 1)
    length += static_cast<KelM2TuvVEdge*>((*_vedges)[i])->GetLength();
  return length;
}

void KelM2TuvVContour::SetSharpness() {
  if (!_vedges) return;
  for (int i = 1; i <= _vedges->Size(); ++i) static_cast<KelM2TuvVEdge*>((*_vedges)[i])->SetSharpness(this);
}

void KelM2TuvVContour::SetSplitEdgesOfEdge(KelEdge* edge, const KelListPtrKelEdge& edges) {
  if (!_vedges || !edge) return;
  for (int i = 1; i <= _vedges->Size(); ++i) {
    auto* vedge = static_cast<KelM2TuvVEdge*>((*_vedges)[i]);
    // Only the first v-edge on this host edge receives the pieces; a later one on the same edge
    // keeps what it had, and without a match nothing changes.
    if (vedge->GetEdge() != edge) continue;
    vedge->SetSplitEdges(edges);
    return;
  }
}

void KelM2TuvVContour::SetSplitFaces(KelFace* face) {
  ResetKelFace();
  delete _splitFaces;
  _splitFaces = new KelM2TuvSplitFaceList;
  _splitFaces->Append(face);
}

void KelM2TuvVContour::SetSplitFaces(const KelListPtrKelFace& faces) {
  // The single face must be forgotten here, because Save prefers it and would otherwise never
  // reach the pieces. An empty input still makes a list, which Save treats like none.
  ResetKelFace();
  delete _splitFaces;
  _splitFaces = new KelM2TuvSplitFaceList;
  for (int i = 1; i <= faces.Size(); ++i) _splitFaces->Append(faces[i]);
}

void KelM2TuvVContour::GetSplitFaces(KelListPtrKelFace& faces) const {
  faces.RemoveAll();
  if (!_splitFaces) return;
  for (int i = 1; i <= _splitFaces->Size(); ++i) faces.Append((*_splitFaces)[i]);
}

// A v-edge belongs to the contour when it is in the walked list or is carried by a couple of the
// border; the slot found is not needed here.
bool KelM2TuvVContour::HoldsVEdge(KelM2TuvVEdge* vedge) {
  if (_vedges && _vedges->Locate(vedge) != 0) return true;
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border || !vedge) return false;
  int slot = 0;
  return border->FindCoupleOfEdge(vedge, slot);
}

KelM2TuvBorder* KelM2TuvVContour::GetBorderHolding(KelM2TuvVEdge* vedge) {
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border) return nullptr;
  // The border is also answered for a v-edge that is only in the contour's own list, since
  // HoldsVEdge accepts both places.
  return HoldsVEdge(vedge) ? border : nullptr;
}

// A replacement may suppress a v-edge and so shorten the list: the walk reads the size anew
// at every step.
// The count is the sum of the v-edges' counts.
bool KelM2TuvVContour::ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex, short& count) {
  count = 0;
  if (!_vedges) return false;
  short one = 0;
  for (int i = 1; i <= _vedges->Size(); ++i) {
    static_cast<KelM2TuvVEdge*>((*_vedges)[i])->ReplaceKelVertex(oldVertex, newVertex, one);
    count = static_cast<short>(count + one);
  }
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  // True means there was a v-edge list to walk, not that a vertex was replaced; the caller learns
  // that from the count.
  if (!border) return true;
  for (int slot = 0; slot < border->GetCount(); ++slot) {
    KelM2TuvCouple* couple = border->GetCouple(slot);
    KelM2TuvVEdge* own = couple ? couple->GetEdge() : nullptr;
    if (!own) continue;
    own->ReplaceKelVertex(oldVertex, newVertex, one);
    count = static_cast<short>(count + one);
  }
  return true;
}

void KelM2TuvVContour::InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips) {
  if (_border) static_cast<KelM2TuvBorder*>(_border)->InsertSurfaceSkips(skips);
}

KelM2TuvBorder* KelM2TuvVContour::GetBorderOnSide(int side) {
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  return border && border->HasCoupleOnSide(side) ? border : nullptr;
}

void KelM2TuvVContour::DumpVCO(const char* title) {
  if (!GetTraceLevel()) return;
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  KelUnicodeString head(title ? title : "");
  head.Append("::DumpVCO");
  // The list is tested first because IsClosed requires it. The call may also settle the cached
  // closure, so a traced dump can fill it.
  AddStr(head, " : closed : %d", _vedges && IsClosed() ? 1 : 0);
  if (border) {
    head.Append(" : ");
    border->TraceThis(head, nullptr, nullptr);
  } else {
    head.Append(" : border NULL");
  }
  head.Append("\n");
  OutStr(head);
  if (border) border->DumpBorder();
  OutStr("=====\n");
  for (int i = 1; _vedges && i <= _vedges->Size(); ++i) {
    KelUnicodeString line;
    static_cast<KelM2TuvVEdge*>((*_vedges)[i])->TraceThis(line, nullptr, "\n");
    OutStr(line);
  }
  OutStr("=====\n");
  if (_extremities) _extremities->Trace();
  OutStr("=====\n");
  if (!border) return;
  for (int slot = 0; slot < border->GetCount(); ++slot) {
    KelM2TuvCouple* couple = border->GetCouple(slot);
    KelM2TuvVEdge* own = couple ? couple->GetEdge() : nullptr;
    KelUnicodeString line(" : _border : NextBorderEdge ");
    if (own)
      own->TraceThis(line, nullptr, "\n");
    else
      line.Append("vEdge NULL\n");
    OutStr(line);
  }
}

bool KelM2TuvVContour::IsClosed() {
  if (_closed == 0 || _closed == 1) return _closed == 1;
  KEL_NULLTRAP(_vedges);
  const int n = _vedges->Size();
  if (n == 0) {
    _closed = 1;
    return true;
  }
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  auto* first = static_cast<KelM2TuvVEdge*>((*_vedges)[1]);
  auto* last = static_cast<KelM2TuvVEdge*>((*_vedges)[n]);
  // The neighbours are taken as an unordered pair, so the list may run along the chain or against
  // it.
  KelM2TuvVEdge* p = last->GetChainPrev(face);
  KelM2TuvVEdge* q = last->GetChainNext(face);
  // Two v-edges closed on each other have the same neighbour on both sides. The general walk would
  // drop both links as the way it came from and find such a contour open, so this case is decided
  // apart.
  if (n == 2 && p == q) {
    _closed = (KelM2TuvVars::KelM2TuvDXSplitSurf ? first->GetChainPrev(face) == last : first == p) ? 1 : 0;
    return _closed == 1;
  }
  if (n == 1 && p == q) {
    _closed = p == last ? 1 : 0;
    return _closed == 1;
  }
  _closed = 1;
  const KelM2TuvVEdge* previous = last;
  for (int i = 1; i <= n; ++i) {
    auto* vedge = static_cast<KelM2TuvVEdge*>((*_vedges)[i]);
    // Each entry must be a neighbour of the one before it, beginning with the last entry so that
    // the closing link is tested too. For A, B, C in a ring, C has B and A as neighbours, so A
    // passes; if C leads on to D instead, A is neither and the contour is open.
    if (vedge != p && vedge != q) {
      _closed = 0;
      break;
    }
    p = vedge->GetChainPrev(face);
    q = vedge->GetChainNext(face);
    // The link back to the entry just left is removed, so the next entry can match only the way
    // onward and the walk cannot turn round.
    if (p == previous) p = nullptr;
    if (q == previous) q = nullptr;
    previous = vedge;
  }
  return _closed == 1;
}

// Excludes the empty list, for which IsClosed alone answers true.
bool KelM2TuvVContour::IsClosedWithVEdges() { return _vedges && _vedges->Size() > 0 && IsClosed(); }

void KelM2TuvVContour::CheckChaining(KelM2TuvVEdge* a, KelM2TuvVEdge* b, bool& firstBroken, bool& secondBroken) {
  KEL_NULLTRAP(a);
  KEL_NULLTRAP(b);
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  // Only predecessors are compared. If b comes just before a in a longer chain, the first flag is
  // false and the second true; both are false only when the two precede each other.
  firstBroken = a->GetChainPrev(face) != b;
  secondBroken = b->GetChainPrev(face) != a;
}

void KelM2TuvVContour::GetUVBox(double& uLow, double& uHigh, double& vLow, double& vHigh) {
  const auto answer = [&] {
    uLow = _uLow;
    uHigh = _uHigh;
    vLow = _vLow;
    vHigh = _vHigh;
  };
  if (_boxComputed || !_vedges || _vedges->Size() == 0) return answer();
  // The box is gathered locally, so a v-edge without p-curve leaves the stored bounds untouched.
  // These are zeros until a computation succeeds, and IsUVBoxComputed tells them from a real box.
  double box[4] = {0, 0, 0, 0};
  for (int i = 1; i <= _vedges->Size(); ++i) {
    auto* vedge = static_cast<KelM2TuvVEdge*>((*_vedges)[i]);
    const KelM2TuvPatchSideRecord* record = vedge->GetSideRecordInVContour(this);
    const KelPCurve* pcurve = record ? record->GetPCurve() : nullptr;
    if (!pcurve) return answer();
    double ua = 0, ub = 0, va = 0, vb = 0;
    KelM2TuvPCurveUVBox(pcurve, ua, ub, va, vb);
    // The first p-curve sets the bounds instead of widening the zeros: u ranges 2 to 3 and 1 to
    // 2.5 give 1 to 3, where starting from zero would give 0 to 3.
    if (i == 1) {
      box[0] = ua, box[1] = ub, box[2] = va, box[3] = vb;
      continue;
    }
    box[0] = std::min(box[0], ua), box[1] = std::max(box[1], ub);
    box[2] = std::min(box[2], va), box[3] = std::max(box[3], vb);
  }
  _uLow = box[0], _uHigh = box[1], _vLow = box[2], _vHigh = box[3];
  _boxComputed = 1;
  answer();
}

void KelM2TuvVContour::AddToQuadrants(double ua, double ub, double va, double vb, KelM2TuvObjects& q1,
                                      KelM2TuvObjects& q2, KelM2TuvObjects& q3, KelM2TuvObjects& q4) {
  double uLow, uHigh, vLow, vHigh;
  // Must come before IsUVBoxComputed is read, since this call is what tries the computation.
  GetUVBox(uLow, uHigh, vLow, vHigh);
  const double uMid = (ua + ub) / 2.0;
  const double vMid = (va + vb) / 2.0;
  // Above a middle: both bounds strictly greater; below: both at or under it.
  const bool known = IsUVBoxComputed();
  const bool uHighSide = !known || uHigh > uMid;
  const bool uLowSide = !known || !(uLow > uMid);
  const bool vHighSide = !known || vHigh > vMid;
  const bool vLowSide = !known || !(vLow > vMid);
  // A contour can be filed in several quadrants. With a patch from 0 to 10 both ways, the middles
  // are 5; a box of u 2 to 5 and v 4 to 6 is only on the low side in u but on both in v, so it
  // goes into q1 and q3.
  if (uLowSide && vHighSide) q1.Append(this);
  if (uHighSide && vHighSide) q2.Append(this);
  if (uLowSide && vLowSide) q3.Append(this);
  if (uHighSide && vLowSide) q4.Append(this);
}

void KelM2TuvVContour::TraceData(KelUnicodeString& text) const {
  if (_vface) _vface->TraceThis(text, nullptr, nullptr);
}

int KelM2TuvVContour::CurrentLevel() const { return _vface ? _vface->CurrentLevel() : NoLevel; }

void KelM2TuvVContour::Save() {
  for (int i = 1; _vedges && i <= _vedges->Size(); ++i) static_cast<KelM2TuvVEdge*>((*_vedges)[i])->Dump2();
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  KelUnicodeString text("KelM2TuvVContour : ");
  TraceThis(text, nullptr, nullptr);
  // The host face has priority and ends the save; the split faces are collected only without it.
  if (_kelFace) {
    text.Append(" : save KelFace ");
    collector->Append(_kelFace, text.ConvertToChar());
    return;
  }
  if (_splitFaces && _splitFaces->Size() > 0) {
    for (int i = 1; i <= _splitFaces->Size(); ++i) collector->Append((*_splitFaces)[i], text.ConvertToChar());
    return;
  }
  text.Append(" : no KelFace to save");
  // With neither kind of face an entry is still passed on, with a null face and a text that says
  // so.
  collector->Append(nullptr, text.ConvertToChar());
}
