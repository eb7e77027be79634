/*
 * Walks a borrowed list by positions that ListIndex turns into list indices, using the origin and
 * the size snapshot. MoveTo sets the position and the current member together for every step that
 * lands on a position. Next and Prev work with the snapshot as it stands, while First and Last
 * renew it. Position 0 and the size plus one are the resting places before and after the walk. The
 * list has to outlive the iterator.
 */
#include "KelM2TuvObjectsIter.h"

#include "KelM2TuvObjects.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

KelM2TuvObjectsIter::KelM2TuvObjectsIter(const KelM2TuvObjects& list)
    : _list(&list), _current(nullptr), _size(list.Size()), _position(0), _origin(0) {}

KelM2TuvObjectsIter::KelM2TuvObjectsIter(const KelM2TuvObjects& list, int) : KelM2TuvObjectsIter(list) {}

void KelM2TuvObjectsIter::TakeSize() { _size = _list->Size(); }

int KelM2TuvObjectsIter::ListIndex(int position) const {
  // With size 5 and origin 3, position 1 gives offset 3 and index 4, and position 3 gives offset 0
  // and index 1. With origin 0, position 0 gives offset -1, as % keeps the sign of the dividend,
  // and adding the size leads to index 5. The size must not be zero, which both callers test
  // first.
  const int offset = (_origin + position - 1) % _size;
  return (offset < 0 ? offset + _size : offset) + 1;
}

KelM2TuvObject* KelM2TuvObjectsIter::GetUnprotectedValueConst(int position) const {
  if (_size <= 0) return nullptr;
  const int index = ListIndex(position);
  if (index <= _list->Size()) return (*_list)[index];
  // Members went since the last snapshot.
  if (KelM2TuvVars::KelM2TuvTraceIter)
    ErrPrintf("KelM2TuvObjectsIter::GetUnprotectedValueConst : error : pos : %d : listsize : %d : iPos : %d\n",
              _position, _list->Size(), position);
  return nullptr;
}

KelM2TuvObject* KelM2TuvObjectsIter::MoveTo(int position) {
  _position = position;
  _current = GetUnprotectedValueConst(position);
  return _current;
}

KelM2TuvObject* KelM2TuvObjectsIter::First() {
  TakeSize();
  return _size ? MoveTo(1) : nullptr;
}

KelM2TuvObject* KelM2TuvObjectsIter::Last() {
  TakeSize();
  return _size ? MoveTo(_size) : nullptr;
}

KelM2TuvObject* KelM2TuvObjectsIter::Next() {
  if (_position + 1 <= _size) return MoveTo(_position + 1);
  // Only the position moves off the end; unlike End, this leaves _current as it was, so Current
  // still answers the member last reached.
  _position = _size + 1;
  return nullptr;
}

KelM2TuvObject* KelM2TuvObjectsIter::Prev() {
  if (_position - 1 >= 1) return MoveTo(_position - 1);
  _position = 0;
  return nullptr;
}

void KelM2TuvObjectsIter::End() {
  TakeSize();
  _position = _size + 1;
  _current = nullptr;
}

void KelM2TuvObjectsIter::Reset() {
  TakeSize();
  _position = 0;
  _current = nullptr;
}

// The iterator is placed just outside the list, so the first call of the returned function gives
// the first or the last member. A zero direction goes to the null trap.
KelM2TuvObjectsIter::IterFct KelM2TuvObjectsIter::GetIterFct(int direction) {
  if (direction == 0) KelGevnull(__FILE__, __LINE__);
  if (direction > 0) {
    Reset();
    return &KelM2TuvObjectsIter::Next;
  }
  End();
  return &KelM2TuvObjectsIter::Prev;
}

KelM2TuvObject* KelM2TuvObjectsIter::HeadOriented(int orientation1, int orientation2) {
  if (orientation1 == 0 || orientation2 == 0) KelGevnull(__FILE__, __LINE__);
  // Only the signs count: 1 and 5 agree, 1 and -1 differ.
  return (orientation1 > 0) == (orientation2 > 0) ? First() : Last();
}

KelM2TuvObject* KelM2TuvObjectsIter::GetValue(int position) {
  if (position < 1 || position > _list->Size() || _size <= 0) return nullptr;
  return MoveTo(position);
}

KelM2TuvObject* KelM2TuvObjectsIter::GetValueConst(int position) const {
  if (position < 1 || position > _list->Size()) return nullptr;
  return GetUnprotectedValueConst(position);
}

int KelM2TuvObjectsIter::RealPosition() const { return _size > 0 ? ListIndex(_position) : 0; }

// The origin is stored 0-based: i = 3 gives 2, and position 1 then designates index 3. The range
// is that of the snapshot, not of the list as it is now.
void KelM2TuvObjectsIter::SetOriginTo(int i) { _origin = (i >= 1 && i <= _size) ? i - 1 : 0; }

void KelM2TuvObjectsIter::SetTo(KelM2TuvObject* object) {
  TakeSize();
  _position = object ? _list->Locate(object) : 0;
  _current = _position ? object : nullptr;
}

void KelM2TuvObjectsIter::Update() {
  TakeSize();
  // The current member is located again by its pointer, since additions and removals may have
  // shifted it. If it is gone, the state is that after Reset, and Next starts again at position 1.
  _position = _current ? _list->Locate(_current) : 0;
  if (!_position) _current = nullptr;
}
