#pragma once

class KelM2TuvObject;
class KelM2TuvObjects;

// Walks a KelM2TuvObjects forwards or backwards from a movable origin, so that a closed chain
// (the edges of a loop, the v-edges of a contour) can be walked from any member, wrapping
// around. Position p (1 to the size) designates the list member at index
// ((origin + p - 1) modulo size) + 1.
//
// The size is a snapshot, taken by the constructor, First, Last, End, Reset, GetIterFct,
// SetTo and Update: after members are added or removed, Update the iterator. A step onto a
// position the list no longer has yields null.
class KelM2TuvObjectsIter {
 public:
  using IterFct = KelM2TuvObject* (KelM2TuvObjectsIter::*)();

  explicit KelM2TuvObjectsIter(const KelM2TuvObjects& list);
  KelM2TuvObjectsIter(const KelM2TuvObjects& list, int unused);

  KelM2TuvObject* First();
  KelM2TuvObject* Last();
  KelM2TuvObject* Next();
  KelM2TuvObject* Prev();
  // Beyond the last position, so that Prev gives the last member.
  void End();
  void Reset();
  // Reset and Next for a positive direction, End and Prev for a negative one.
  IterFct GetIterFct(int direction);
  IterFct GetNextIterFct() const { return &KelM2TuvObjectsIter::Next; }
  IterFct GetPrevIterFct() const { return &KelM2TuvObjectsIter::Prev; }
  // First when the two orientations agree, Last when they differ.
  KelM2TuvObject* HeadOriented(int orientation1, int orientation2);

  KelM2TuvObject* GetValue(int position);
  KelM2TuvObject* GetValueConst(int position) const;
  KelM2TuvObject* Current() const { return _current; }
  int Position() const { return _position; }
  int Size() const { return _size; }
  // The list index of the position (0 without snapshot).
  int RealPosition() const;

  // Member i (1 to the size) becomes position 1; any other value puts the origin back at the
  // list's start.
  void SetOriginTo(int i);
  // The position becomes the list index of the object, counted from the list's start.
  void SetTo(KelM2TuvObject* object);
  void Update();

 private:
  int ListIndex(int position) const;
  KelM2TuvObject* GetUnprotectedValueConst(int position) const;
  KelM2TuvObject* MoveTo(int position);
  void TakeSize();

  const KelM2TuvObjects* _list;  // not owned
  KelM2TuvObject* _current;
  int _size;
  int _position;
  int _origin;
};
