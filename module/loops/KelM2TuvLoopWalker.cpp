/*
 * Walks the v-edges of one loop of a face and gives, for the current one, its patch, p-curve and
 * end parameters in loop direction, moved by periods where the surface closes on itself so that
 * the readings stay continuous. Construction collects the v-edges with their sides and picks the
 * starting one; after that Next moves the iterator and ComputeCurrentUVData reads the v-edge it
 * stands on. The running end and the offsets in U and V carry over from one reading to the next,
 * so ComputeCurrentUVData has to be called once per v-edge and in walk order.
 */
#include "KelM2TuvLoopWalker.h"

#include "CROGEOTOO.h"
#include "KelCrvParam.h"
#include "KelIsoParameter.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelNullTrap.h"

namespace {

// The shifted readings are new patch parameters on their patch with their positions kept,
// unless both switches ask for the older form (surface parameters at a given position).
bool ArePatchParamsMoved() {
  // Either switch is enough for the new form; the older one needs the first at 0 and the second
  // below 1.
  return KelM2TuvVars::KelM2TuvAreCrossingSeamPP != 0 || KelM2TuvVars::KelM2TuvLoopOrientationCheck >= 1;
}

// The ends of a v-edge's record in the loop's direction.
void OrientedEnds(const KelM2TuvPatchSideRecord* record, int side, KelM2TuvPatchParam& start,
                  KelM2TuvPatchParam& end) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  vedgeCalls.CopyEndPatchParams(record, start, end);
  if (side <= 0) std::swap(start, end);
}

}  // namespace

KelM2TuvLoopWalker::KelM2TuvLoopWalker(KelM2TuvFace* face, KelM2TuvLoop* loop, const char* name)
    : _loop(loop), _face(face), _name(name) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  KEL_NULLTRAP(face);
  // Closure in U is asked with the V iso, and closure in V with the U iso. Both flags must be set
  // before Init, because SelectGoodOrigin returns at once when neither is.
  _closedU = faces.IsSurfaceClosedOn(face, KelIsoParamV) ? 1 : 0;
  _closedV = faces.IsSurfaceClosedOn(face, KelIsoParamU) ? 1 : 0;
  Init();
}

KelM2TuvLoopWalker::~KelM2TuvLoopWalker() {
  _iterator.reset();
  _face = nullptr;
}

void KelM2TuvLoopWalker::Init() {
  KEL_NULLTRAP(_loop);
  if (_loop->MakeLVE(_vedges, _sides) == 0) {
    static const char* const text = "KelM2TuvLoopWalker::Init : Empty loop";
    if (IsErrTraceActive()) KelM2TuvObject::ErrStr("%s\n", text);
    KelM2TuvThrowError_InternalErrorMiscError(text);
  }
  _iterator = std::make_unique<KelM2TuvObjectsIter>(_vedges);
  try {
    SelectGoodOrigin(_origin);
  } catch (...) {
    _iterator.reset();
    throw;
  }
  // -1 means that the surface is closed in neither direction or that all v-edges lie on the seam.
  // The walk then starts at 1, as Next gives nothing for -1, and _noGoodOrigin lets
  // SelectRecordOnSeam look at the whole face.
  if (_origin == -1) {
    _noGoodOrigin = 1;
    _origin = 1;
  }
  if (_origin >= 1) _iterator->SetOriginTo(_origin);
  _iterator->Reset();
  if (GetTraceLevel() > 101) {
    KelUnicodeString text;
    text.AppendPrintf(" : _VEnumber %d ", _origin);
    if (KelM2TuvObject* vedge = _vedges[_origin]) vedge->TraceThisNoData(text, nullptr, "\n");
    _loop->OutObjectLevel("%s%s", _name ? _name : "", text.ConvertToChar());
  }
}

bool KelM2TuvLoopWalker::IsOnSeam(const KelM2TuvVEdge* vedge) const {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  return vedge && vedgeCalls.GetUVSeamStatus(vedge, _face) != 0;
}

double KelM2TuvLoopWalker::TolPTIN() const {
  return _loop ? _loop->GetContext().resolution : 0.0;
}

// A parameter that is not computed still replaces the running end, but _currentU and _currentV
// keep their last computed values.
void KelM2TuvLoopWalker::SetCurrent(const KelM2TuvPatchParam& pp, KelM2TuvPatch* patch) {
  _currentPP = pp;
  _currentPatch = patch;
  if (!pp.IsComputed()) return;
  _currentU = pp.GetSurParam().GetParamU();
  _currentV = pp.GetSurParam().GetParamV();
}

// Looks for a v-edge off the seam whose MED starts where the last MED passed has ended, on the
// same patch. The comparison begins with the end of the loop's last MED, since the loop is closed,
// and that end also becomes the running end. If no MED fits, origin is left at the last v-edge off
// the seam: with four v-edges and the second on the seam, that is 4.
void KelM2TuvLoopWalker::SelectGoodOrigin(int& origin) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  origin = -1;
  if (!_closedU && !_closedV) return;
  const int n = _vedges.Size();
  auto* lastVEdge = vedgeCalls.FromObject(_vedges[n]);
  KelM2TuvEdge* lastMed = lastVEdge ? vedgeCalls.GetMEdge(lastVEdge) : nullptr;
  if (!lastMed) {
    static const char* const text = "KelM2TuvLoopWalker::SelectGoodOrigin : lastmed == NULL";
    if (IsErrTraceActive()) KelM2TuvObject::ErrStr("%s\n", text);
    KelM2TuvThrowError_InternalErrorMiscError(text);
  }
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvPatchParam startPP, endPP;
  KelM2TuvPatch* startPatch = nullptr;
  KelM2TuvPatch* endPatch = nullptr;
  lastMed->GetOrientedEndsPAT(_loop, first, startPP, startPatch, last, endPP, endPatch);
  SetCurrent(endPP, endPatch);
  // The running end E of the MEDs passed, on its patch Q.
  KelM2TuvPatchParam previousEnd = endPP;
  KelM2TuvPatch* previousPatch = endPatch;
  const double tolerance = TolPTIN();
  for (int k = 1; k <= n; ++k) {
    auto* vedge = vedgeCalls.FromObject(_vedges[k]);
    if (IsOnSeam(vedge)) continue;
    origin = k;
    KelM2TuvEdge* med = vedge ? vedgeCalls.GetMEdge(vedge) : nullptr;
    if (!med) continue;
    med->GetOrientedEndsPAT(_loop, first, startPP, startPatch, last, endPP, endPatch);
    if (startPatch == previousPatch &&
        KelM2TuvConfusionGeomTool::ArePatchParamsConfused(startPP, previousEnd, tolerance))
      return;
    previousEnd = endPP;
    previousPatch = endPatch;
  }
}

// Gives null at the end of the walk. With _skipSeam set, v-edges on the seam are passed over and
// not returned.
KelM2TuvVEdge* KelM2TuvLoopWalker::Next() {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  if (_origin == -1 || !_iterator) return nullptr;
  auto* vedge = vedgeCalls.FromObject(_iterator->Next());
  while (vedge && _skipSeam && IsOnSeam(vedge)) {
    if (GetTraceLevel() >= 100) {
      KelUnicodeString text("LW::Next()");
      vedgeCalls.AsObject(vedge)->TraceThisNoData(text, " : discard IsOnSeam() vedge ", "\n");
      KelM2TuvObject::OutStr(text);
    }
    vedge = vedgeCalls.FromObject(_iterator->Next());
  }
  return vedge;
}

void KelM2TuvLoopWalker::Reset() {
  KEL_NULLTRAP(_iterator.get());
  _iterator->Reset();
}

// Finds the record of a seam v-edge on the patch of a neighbouring v-edge, or null when the
// neighbour is itself on the seam, has no patch or shares none with it. nearPP receives the
// neighbour's start in loop direction, even if null is returned afterwards, so that
// SelectRecordOnSeam can still use it.
KelM2TuvPatchSideRecord* KelM2TuvLoopWalker::RecordOnNeighbourPatch(KelM2TuvVEdge* vedge, int neighbour,
                                                                    KelM2TuvPatchParam* nearPP, bool& nearSet) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  nearSet = false;
  auto* other = vedgeCalls.FromObject(_vedges[neighbour]);
  if (!other || IsOnSeam(other)) return nullptr;
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  if (vedgeCalls.GetUVPatchesWithoutEXC(other, _face, patches, nullptr) == 0) return nullptr;
  KelM2TuvPatchParam start, end;
  vedgeCalls.GetEndPatchParams(other, _face, patches[0], start, end);
  if (nearPP) {
    *nearPP = _sides[neighbour] > 0 ? start : end;
    nearSet = true;
  }
  if (!vedgeCalls.IsOnUVPatch(vedge, patches[0], _face)) return nullptr;
  KelM2TuvPatchParam mine0, mine1;
  return vedgeCalls.GetEndPatchParams(vedge, _face, patches[0], mine0, mine1);
}

void KelM2TuvLoopWalker::ComputeCurrentUVData(KelM2TuvPatch*& patch, KelPCurve*& pcurve, KelCrvParam& startParam,
                                              KelCrvParam& endParam, KelM2TuvPatchParam& start,
                                              KelM2TuvPatchParam& end, bool& crossed, KelM2TuvVEdge*& vedge,
                                              KelM2TuvPatchParam& rawStart, KelM2TuvPatchParam& rawEnd) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  patch = nullptr;
  pcurve = nullptr;
  vedge = nullptr;
  crossed = false;
  KEL_NULLTRAP(_iterator.get());
  KEL_NULLTRAP(_face);
  auto* v = vedgeCalls.FromObject(_iterator->Current());
  KEL_NULLTRAP(v);
  const int n = _vedges.Size();
  const int index = _iterator->RealPosition();
  const int side = _sides[index];

  KelM2TuvPatchSideRecord* records[2] = {nullptr, nullptr};
  const int count = vedgeCalls.GetSideRecordsOnPatch(v, _face, nullptr, records);
  KelM2TuvPatchSideRecord* record = count > 0 ? records[0] : nullptr;
  if ((_closedU || _closedV) && IsOnSeam(v)) {
    KelM2TuvPatchParam nearPP;
    bool nearSet = false, unused = false;
    // The next v-edge is tried first, then the previous one, both wrapping round: with n = 4,
    // index 4 gives 1 as next and index 1 gives 4 as previous. Only the next one's start is kept,
    // as it is where this v-edge should end.
    record = RecordOnNeighbourPatch(v, index % n + 1, &nearPP, nearSet);
    if (!record) record = RecordOnNeighbourPatch(v, (index - 2 + n) % n + 1, nullptr, unused);
    if (!record) record = SelectRecordOnSeam(v, side, nearSet ? &nearPP : nullptr, records, count);
  }

  if (record) {
    KelM2TuvCurveBuilder* builder = vedgeCalls.GetCurveBuilder(v);
    KelCrvParam c0, c1;
    if (builder && record->GetPCurve()) builder->GetEndSurParams(record->GetPCurve(), nullptr, &c0, &c1, nullptr, nullptr);
    startParam = side > 0 ? c0 : c1;
    endParam = side > 0 ? c1 : c0;
    OrientedEnds(record, side, start, end);
    patch = record->GetPP0().GetPatch();
    pcurve = record->GetPCurve();
  }
  vedge = v;
  // Copied before the offsets are applied, so the raw ends stay as the record gives them.
  rawStart = start;
  rawEnd = end;

  // The first v-edge of the walk sets the base and is not shifted. Later, the start with the
  // offsets so far is compared with the running end, and a seam between them changes the offset by
  // one period. With period 1, a running end at U = 1 and a start at 0 add 1, so the start becomes
  // 1; a running end at 0 and a start at 1 subtract 1.
  if (_iterator->Position() >= 2 && start.GetPatch() && start.IsComputed() && _currentPP.GetPatch() &&
      _currentPP.IsComputed()) {
    const KelM2TuvPatchParam shifted = start + KelMathVector2D{_offsetU, _offsetV};
    if (_closedU) {
      const int iso = 1;
      double period = 0.0;
      if (CROGEOTOO::AreAcrossSeamDegen(_loop, _closedU, _closedV, shifted, _currentPP, _name, &iso, &period,
                                        nullptr) &&
          period != 0.0) {
        crossed = true;
        _offsetU += shifted.GetSurParam().GetParamU() <= _currentU ? period : -period;
      }
    }
    if (_closedV) {
      const int iso = 2;
      double period = 0.0;
      if (CROGEOTOO::AreAcrossSeamDegen(_loop, _closedU, _closedV, shifted, _currentPP, _name, &iso, &period,
                                        nullptr) &&
          period != 0.0) {
        crossed = true;
        _offsetV += shifted.GetSurParam().GetParamV() <= _currentV ? period : -period;
      }
    }
  }
  // The offsets apply to every later v-edge, not just to the one that crossed.
  if (_iterator->Position() >= 2 && start.GetPatch() && start.IsComputed() && end.IsComputed()) {
    const KelMathVector2D move{_offsetU, _offsetV};
    if (ArePatchParamsMoved()) {
      start = start + move;
      end = end + move;
    } else {
      const KelSurParam& s = start.GetSurParam();
      const KelSurParam& e = end.GetSurParam();
      KelM2TuvPatch* on = start.GetPatch();
      start.Set(on, KelSurParam(s.GetParamU() + move.x, s.GetParamV() + move.y), KelM2TuvPatchPosition::GivenSides);
      end.Set(on, KelSurParam(e.GetParamU() + move.x, e.GetParamV() + move.y), KelM2TuvPatchPosition::GivenSides);
    }
  }
  // The shifted end is stored, because the next start is compared with it after getting the same
  // offsets.
  SetCurrent(end, patch);
}

// Goes through all loops of the face and returns the one patch on which its v-edges off the seam
// lie. V-edges on two patches are ignored as they decide nothing; two different patches, or none,
// give null.
KelM2TuvPatch* KelM2TuvLoopWalker::PatchSharedByTheFace() const {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelM2TuvObjects* loops = KelM2TuvFaceServices::Get().GetLoopsConst(_face);
  KelM2TuvPatch* shared = nullptr;
  for (int l = 1; loops && l <= loops->Size(); ++l) {
    auto* loop = static_cast<KelM2TuvLoop*>((*loops)[l]);
    if (!loop) continue;
    KelM2TuvObjects vedges;
    KelRawCollint sides;
    loop->MakeLVE(vedges, sides);
    for (int k = 1; k <= vedges.Size(); ++k) {
      auto* vedge = vedgeCalls.FromObject(vedges[k]);
      if (!vedge || IsOnSeam(vedge)) continue;
      KelM2TuvPatch* patches[2] = {nullptr, nullptr};
      if (vedgeCalls.GetUVPatchesWithoutEXC(vedge, _face, patches, nullptr) != 1) continue;
      if (shared && shared != patches[0]) return nullptr;
      shared = patches[0];
    }
  }
  return shared;
}

// The nearest record is taken unless the choice is ambiguous. Then the patch decides: the one
// shared by the face when no good origin was found, else the patch of the running end. If no
// record lies on it, the nearest is still returned.
KelM2TuvPatchSideRecord* KelM2TuvLoopWalker::SelectRecordOnSeam(KelM2TuvVEdge* vedge, int side,
                                                                const KelM2TuvPatchParam* nearPP,
                                                                KelM2TuvPatchSideRecord** records, int count) {
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KEL_NULLTRAP(vedge);
  KEL_NULLTRAP(records);
  int ambiguous = 0;
  KelM2TuvPatchSideRecord* nearest = vedgeCalls.SelectNearestSideRecord(
      vedge, records, count, side, _currentPP.GetPatch() && _currentPP.IsComputed() ? &_currentPP : nullptr, nearPP,
      ambiguous);
  if (!ambiguous) return nearest;
  KelM2TuvPatch* candidate = _noGoodOrigin ? PatchSharedByTheFace() : nullptr;
  if (!candidate) candidate = _currentPatch;
  for (int k = 0; k < count; ++k)
    if (records[k] && records[k]->GetPP0().GetPatch() == candidate) return records[k];
  return nearest;
}
