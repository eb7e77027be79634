#pragma once
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPtrArray.h"

class KelM2TuvFace;
class KelM2TuvSurfaceSkip;

// A list of surface skips that owns them: they go with it.
class KelListPtrKelM2TuvSurfaceSkip : public KelM2TuvPtrArray<KelM2TuvSurfaceSkip> {
 public:
  KelListPtrKelM2TuvSurfaceSkip() = default;
  ~KelListPtrKelM2TuvSurfaceSkip();
};

// The part of a straight UV segment between two patches that are not neighbours which lies in
// one patch crossed on the way: the border of that patch is cut between its two ends.
// Its members read the face whose grid the segment crosses, so they are made on the face's
// floor (face/KelM2TuvSurfaceSkip.cpp); the skips themselves are read by the v-edges' floor.
class KelM2TuvSurfaceSkip {
 public:
  KelM2TuvSurfaceSkip(const KelM2TuvPatchParam& first, const KelM2TuvPatchParam& second, int patchIndex)
      : _first(first), _second(second), _patchIndex(patchIndex) {}
  virtual ~KelM2TuvSurfaceSkip() = default;

  // Whether skips can arise on the face at all: a grid of 3 rows or 3 columns or more, on a
  // surface closed in neither direction.
  static bool IsFaceCandidate(const KelM2TuvFace* face);
  // Appends one new skip per patch that the segment from p to q crosses strictly between their
  // own patches.
  static void AddSkipsBetween(KelM2TuvFace* face, const KelM2TuvPatchParam& p, const KelM2TuvPatchParam& q,
                              KelListPtrKelM2TuvSurfaceSkip& skips);

  void GetParams(KelM2TuvPatchParam& first, KelM2TuvPatchParam& second) const {
    first = _first;
    second = _second;
  }
  int GetPatchIndex() const { return _patchIndex; }

 private:
  KelM2TuvPatchParam _first;
  KelM2TuvPatchParam _second;
  int _patchIndex;
};
