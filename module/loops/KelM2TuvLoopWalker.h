#pragma once
#include <memory>

#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"
#include "KelRawCollVal.h"

class KelCrvParam;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObjectsIter;
class KelM2TuvPatch;
class KelM2TuvPatchSideRecord;
class KelM2TuvVEdge;
class KelPCurve;

// Reads the v-edges of a loop in loop order, continuously in UV across the seams of a closed
// surface: the walk starts at a v-edge where no seam is crossed, each v-edge on a seam is
// read on the side record that continues its neighbours, and the readings are shifted by
// whole periods so that the UV path has no jump.
//
// The words U and V of a closed surface, one table for the whole module (nothing is renamed,
// each name keeps the meaning of the code that owns it):
//
//   the surface closes ...             along U (the U period)     along V (the V period)
//   this walker                        closedU                    closedV
//   KelM2TuvFace::IsSurfaceClosedOn    (KelIsoParamV, 2)          (KelIsoParamU, 1)
//   KelM2TuvSurface::IsPeriodicAlong   (1)                        (2)
//   KelM2TuvSurface confusion flags    every IsConfusedV(j) set   every IsConfusedU(i) set
//   seam sides of the patches          3 of (0, j) on 1 of        0 of (i, 0) on 2 of
//                                      (nu - 1, j)                (i, nv - 1)
//
// A cylinder whose angle is its U parameter closes along U: its V flags are set, its seam is
// on sides 3 and 1, and its faces are closedU.
//
// Made on the stack by its users; owns its iterator, not the loop, the face or the v-edges.
class KelM2TuvLoopWalker {
 public:
  // The face is required (the host's null trap). Walks the loop's v-edges at once (Init):
  // an empty loop throws "MiscErrorERR_300".
  KelM2TuvLoopWalker(KelM2TuvFace* face, KelM2TuvLoop* loop, const char* name);
  ~KelM2TuvLoopWalker();
  KelM2TuvLoopWalker(const KelM2TuvLoopWalker&) = delete;
  KelM2TuvLoopWalker& operator=(const KelM2TuvLoopWalker&) = delete;

  void Init();
  // The position of the first v-edge off the seam whose MED starts where the previous MED
  // off the seam ended; else the last v-edge off the seam; -1 when all lie on the seam or
  // when the surface closes in neither direction.
  void SelectGoodOrigin(int& origin);
  // The next v-edge of the walk, null after the last.
  KelM2TuvVEdge* Next();
  // Back before the origin. The offsets are kept: a second walk reads its first v-edge
  // unshifted and the others with the periods of both walks.
  void Reset();
  bool HasNoGoodOrigin() const { return _noGoodOrigin != 0; }
  void SetSkipSeam(int skip) { _skipSeam = skip != 0 ? 1 : 0; }
  void GetVEdgesAndOrigin(KelM2TuvObjects*& vedges, int& origin) {
    vedges = &_vedges;
    origin = _origin;
  }
  // The UV reading of the v-edge Next answered last, in the loop's direction: its patch,
  // p-curve and end parameters on it, its end patch parameters shifted by the offsets (raw:
  // before the shift), and whether it crossed the seam.
  void ComputeCurrentUVData(KelM2TuvPatch*& patch, KelPCurve*& pcurve, KelCrvParam& startParam,
                            KelCrvParam& endParam, KelM2TuvPatchParam& start, KelM2TuvPatchParam& end,
                            bool& crossed, KelM2TuvVEdge*& vedge, KelM2TuvPatchParam& rawStart,
                            KelM2TuvPatchParam& rawEnd);
  // Of the records of a v-edge on the seam, the one that starts nearest to where the walk
  // stands (and ends nearest to nearPP when given); when that is ambiguous, the first record
  // on the one patch the face's other v-edges use, else on the patch of the last reading.
  KelM2TuvPatchSideRecord* SelectRecordOnSeam(KelM2TuvVEdge* vedge, int side, const KelM2TuvPatchParam* nearPP,
                                              KelM2TuvPatchSideRecord** records, int count);

  bool IsClosedU() const { return _closedU != 0; }
  bool IsClosedV() const { return _closedV != 0; }
  double GetOffsetU() const { return _offsetU; }
  double GetOffsetV() const { return _offsetV; }

 private:
  bool IsOnSeam(const KelM2TuvVEdge* vedge) const;
  // The record of vedge on the first patch (not excluded) of its neighbour off the seam;
  // nearPP, when asked, receives the neighbour's start in the loop's direction (nearSet).
  KelM2TuvPatchSideRecord* RecordOnNeighbourPatch(KelM2TuvVEdge* vedge, int neighbour, KelM2TuvPatchParam* nearPP,
                                                  bool& nearSet);
  // The one patch used by every v-edge off the seam of the face's loops, null when none.
  KelM2TuvPatch* PatchSharedByTheFace() const;
  void SetCurrent(const KelM2TuvPatchParam& pp, KelM2TuvPatch* patch);
  double TolPTIN() const;

  KelM2TuvLoop* _loop;
  KelM2TuvFace* _face;
  unsigned char _closedU = 0;
  unsigned char _closedV = 0;
  std::unique_ptr<KelM2TuvObjectsIter> _iterator;
  int _origin = -1;
  unsigned char _noGoodOrigin = 0;
  KelM2TuvObjects _vedges;  // not owned
  KelRawCollint _sides;
  KelM2TuvPatchParam _currentPP;
  KelM2TuvPatch* _currentPatch = nullptr;  // not owned
  double _offsetU = 0.0;
  double _offsetV = 0.0;
  int _skipSeam = 0;
  double _currentU = 0.0;
  double _currentV = 0.0;
  const char* _name;
};
