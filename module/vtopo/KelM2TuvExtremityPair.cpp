/*
 * Keeps the two sides of a cut as separately allocated records, extremities 1 and 2 being stored
 * at indexes 0 and 1. Construction from an owner makes both records; a derived class may then drop
 * one, so null is tested before a record is read or written. Edges are read through the record's
 * resolution, while copying and exchanging with another pair also store the resolved edge.
 */
#include "KelM2TuvExtremityPair.h"

#include <utility>

#include "KelM2TuvEdge.h"
#include "KelM2TuvExtremityData.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

KelM2TuvExtremityPair::KelM2TuvExtremityPair(KelM2TuvObject* owner)
    : _owner(owner), _records(new KelM2TuvExtremityData*[2]) {
  _records[0] = new KelM2TuvExtremityData;
  _records[1] = new KelM2TuvExtremityData;
}

// The copy has records of its own but shares the owner, loops, edges and v-edges with its source.
// A side missing in the source stays missing.
KelM2TuvExtremityPair::KelM2TuvExtremityPair(const KelM2TuvExtremityPair& other)
    : _owner(other._owner), _records(new KelM2TuvExtremityData*[2]) {
  for (int i = 0; i < 2; ++i) {
    const KelM2TuvExtremityData* source = other._records[i];
    if (!source) {
      _records[i] = nullptr;
      continue;
    }
    _records[i] = new KelM2TuvExtremityData(*source);
    // A stored edge goes before the v-edge, so once one is found here a later SetVEdges on the
    // copy no longer changes what GetEdges answers.
    _records[i]->edge = source->GetResolvedEdge();
  }
}

KelM2TuvExtremityPair::~KelM2TuvExtremityPair() {
  delete _records[0];
  delete _records[1];
  delete[] _records;
}

KelM2TuvExtremityData* KelM2TuvExtremityPair::GetExtremity(int k) const {
  return k == 1 || k == 2 ? _records[k - 1] : nullptr;
}

void KelM2TuvExtremityPair::DropExtremity(int k) {
  if (k != 1 && k != 2) return;
  delete _records[k - 1];
  // The null marks the side as missing for the other methods, and keeps a second drop or the
  // destructor from deleting the record again.
  _records[k - 1] = nullptr;
}

void KelM2TuvExtremityPair::GetEdges(KelM2TuvEdge*& first, KelM2TuvEdge*& second) const {
  first = _records[0] ? _records[0]->GetResolvedEdge() : nullptr;
  second = _records[1] ? _records[1]->GetResolvedEdge() : nullptr;
}

void KelM2TuvExtremityPair::GetLoops(KelM2TuvLoop*& first, KelM2TuvLoop*& second) const {
  first = _records[0] ? _records[0]->loop : nullptr;
  second = _records[1] ? _records[1]->loop : nullptr;
}

void KelM2TuvExtremityPair::GetVEdges(KelM2TuvVEdge*& first, KelM2TuvVEdge*& second) const {
  first = _records[0] ? _records[0]->vedge : nullptr;
  second = _records[1] ? _records[1]->vedge : nullptr;
}

void KelM2TuvExtremityPair::GetPatchParams(KelM2TuvPatchParam& first, KelM2TuvPatchParam& second) const {
  if (_records[0]) first = _records[0]->patchParam;
  if (_records[1]) second = _records[1]->patchParam;
}

void KelM2TuvExtremityPair::SetEdges(KelM2TuvEdge* first, KelM2TuvEdge* second) {
  if (_records[0]) _records[0]->edge = first;
  if (_records[1]) _records[1]->edge = second;
}

void KelM2TuvExtremityPair::SetLoops(KelM2TuvLoop* first, KelM2TuvLoop* second) {
  if (_records[0]) _records[0]->loop = first;
  if (_records[1]) _records[1]->loop = second;
}

void KelM2TuvExtremityPair::SetVEdges(KelM2TuvVEdge* first, KelM2TuvVEdge* second) {
  if (_records[0]) _records[0]->vedge = first;
  if (_records[1]) _records[1]->vedge = second;
}

void KelM2TuvExtremityPair::SetPatchParams(const KelM2TuvPatchParam& first, const KelM2TuvPatchParam& second) {
  if (_records[0]) _records[0]->patchParam = first;
  if (_records[1]) _records[1]->patchParam = second;
}

// The record pointers change places, so a pointer taken earlier from GetExtremity(1) now belongs
// to extremity 2.
void KelM2TuvExtremityPair::Swap() { std::swap(_records[0], _records[1]); }

void KelM2TuvExtremityPair::SwapExtremityWith(int k, KelM2TuvExtremityPair& other) {
  if (k != 1 && k != 2) return;
  KelM2TuvExtremityData* mine = _records[k - 1];
  KelM2TuvExtremityData* theirs = other._records[k - 1];
  // A missing record has nothing to give: the exchange stays within the records that exist.
  if (!mine || !theirs) return;
  mine->edge = mine->GetResolvedEdge();
  theirs->edge = theirs->GetResolvedEdge();
  // Here the contents change places, not the records: a pointer taken from GetExtremity stays with
  // its pair and shows the new values.
  std::swap(*mine, *theirs);
}

void KelM2TuvExtremityPair::Trace() const {
  if (GetTraceLevel() == 0) return;
  TraceExtremity(_records[0], "Extremity1 : ");
  TraceExtremity(_records[1], "Extremity2 : ");
}

void KelM2TuvExtremityPair::TraceExtremity(const KelM2TuvExtremityData* record, const char* title) const {
  KelUnicodeString text;
  if (_owner) _owner->TraceThisNoData(text, "", "");
  text.AppendPrintf(" %s", title);
  if (!record) {
    text.Append("\n");
    OutPrintUS(text);
    return;
  }
  // The edge is printed as stored, not resolved, so the line shows whether it was filled in.
  if (record->edge) record->edge->TraceThisNoData(text, " ", "");
  const KelM2TuvVEdge* vedge = record->vedge;
  const auto* contour = dynamic_cast<const KelM2TuvVContour*>(_owner);
  if (vedge) {
    vedge->TraceThisNoData(text, " ", "");
    const KelSurParam& param = record->patchParam.GetSurParamRaw();
    text.AppendPrintf("(%.6f,%.6f)", param.GetParamU(), param.GetParamV());
    // The point is added only for an owner that is a virtual contour with a virtual face, and a
    // patch parameter marked computed; for a loop or a null owner the cast gives null.
    if (contour && contour->GetVFace() && record->patchParam.IsComputed()) {
      KelMathPoint point;
      record->patchParam.GetPoint(point);
      AddStrPoint(point, text, " ");
    }
  }
  text.Append("\n");
  OutPrintUS(text);
}
