#pragma once

class KelM2TuvFace;
class KelM2TuvObjects;

// Before the virtual faces of an M face become host faces, the couples of their contours'
// borders are examined in two passes. Pass 1 (partners) collects the couples that have no
// partner across their patch side, and merges them into a neighbour couple or makes them
// degenerate. Pass 2 (overlaps) collects a couple lying over a v-edge of its own contour on a
// closed surface, which makes the face's domain invalid. The face drives it, on the stack.
class KelM2TuvCouplesCleaner {
 public:
  explicit KelM2TuvCouplesCleaner(KelM2TuvFace* face);
  virtual ~KelM2TuvCouplesCleaner();
  KelM2TuvCouplesCleaner(const KelM2TuvCouplesCleaner&) = delete;
  KelM2TuvCouplesCleaner& operator=(const KelM2TuvCouplesCleaner&) = delete;

  // Selects the pass (1 or 2) of the next collection and treatment.
  void SetPass(int pass) { _pass = pass; }
  // The same selection, as the face's levels name it: iso direction 1 runs pass 1, 2 pass 2.
  void SetIsoDirection(int direction) { SetPass(direction); }
  int GetPass() const { return _pass; }
  int GetMode() const { return _mode; }

  // Appends each collected couple with its contour, at the same rank of both lists (neither
  // list owns what it holds).
  void CollectCouples(KelM2TuvObjects& contours, KelM2TuvObjects& couples);
  void ClearInvalidCouples(KelM2TuvObjects& contours, KelM2TuvObjects& couples);

 private:
  KelM2TuvFace* _face;  // not owned
  int _closed1;
  int _closed2;
  int _mode;
  int _pass = -1;
};
