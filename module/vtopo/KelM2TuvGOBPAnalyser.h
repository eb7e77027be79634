#pragma once
#include "KelCrvParam.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"

class KelM2TuvFace;
class KelM2TuvPatchSideRecord;
class KelM2TuvVContour;
class KelM2TuvVEdge;

// One v-edge end moved onto a patch border: the p-curves of the v-edges concerned are
// relimited and extrapolated to the new end once every face has been built. The v-edge
// operation that moves the end fills the analyser and adds it to the collector itself, so
// Evaluate reports nothing. Pending until the corrector has treated it once.
//
// The target is the neighbour v-edge of the loop whose p-curve is cut on the border; the
// extrapolated v-edge is the contour's own extreme v-edge, whose p-line is carried to the
// target's new end. Nothing is owned: the pointers are references.
class KelM2TuvGOBPAnalyser : public KelM2TuvObjectAnalyser {
  KEL_DECLARE_CLASS(KelM2TuvGOBPAnalyser)

 public:
  KelM2TuvGOBPAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level, int status);
  ~KelM2TuvGOBPAnalyser() override = default;

  int Evaluate() override { return 0; }
  void DumpSubObjects() const override {}

  unsigned char IsPending() const { return _pending; }
  void ClearPending() { _pending = 0; }

  // What the maker knows: the target with its record and face, its end before and after the
  // move and the curve parameters of that end before and after.
  void SetTarget(KelM2TuvVEdge* target, KelM2TuvPatchSideRecord* record, KelM2TuvFace* face,
                 const KelM2TuvPatchParam& oldEnd, const KelM2TuvPatchParam& newEnd, const KelCrvParam& oldParam,
                 const KelCrvParam& newParam);
  // The v-edge whose end was moved onto the border, that end, and the contour whose extremity
  // follows the move.
  void SetExtrapolated(KelM2TuvVEdge* vedge, const KelM2TuvPatchParam& oldEnd, KelM2TuvVContour* contour);

  KelM2TuvVEdge* GetTargetVEdge() const { return _target; }
  KelM2TuvPatchSideRecord* GetTargetRecord() const { return _targetRecord; }
  KelM2TuvFace* GetFace() const { return _face; }
  const KelM2TuvPatchParam& GetOldTargetEnd() const { return _oldTargetEnd; }
  const KelM2TuvPatchParam& GetNewTargetEnd() const { return _newTargetEnd; }
  const KelCrvParam& GetOldEndParam() const { return _oldEndParam; }
  const KelCrvParam& GetNewEndParam() const { return _newEndParam; }
  KelM2TuvVEdge* GetExtrapolatedVEdge() const { return _extrapolated; }
  const KelM2TuvPatchParam& GetOldExtrapolatedEnd() const { return _oldExtrapolatedEnd; }
  const KelM2TuvPatchParam& GetNewExtrapolatedEnd() const { return _newExtrapolatedEnd; }
  KelM2TuvVContour* GetTargetContour() const { return _targetContour; }
  // 0 none, 1 the start, 2 the end of the p-curve.
  int GetTargetChangedEnd() const { return _targetChangedEnd; }
  int GetExtrapolatedChangedEnd() const { return _extrapolatedChangedEnd; }

  // Cuts the target's p-curve at the new end parameter. 0.
  int Relimitation();
  // Carries the extrapolated v-edge's p-line (marked MOP) to the target's new end and the
  // target contour's extremity with it. 0; a v-edge without such a record is left alone.
  int Extrapolation();
  // The target contour's extremity at the extrapolated old end takes the new one: 0 when it
  // did, 1 without contour chain down to the host surface or when nothing was replaced.
  int UpdateTargetContour();
  // Whether the v-edge's asked end (the start when start is not 0, else the end) was moved.
  bool IsVEdgeEndChanged(const KelM2TuvVEdge* vedge, const int& start) const;

 private:
  KelM2TuvObjects _subObjects;  // always empty
  KelM2TuvVEdge* _target = nullptr;
  KelM2TuvPatchSideRecord* _targetRecord = nullptr;
  KelM2TuvFace* _face = nullptr;
  KelM2TuvPatchParam _oldTargetEnd;
  KelM2TuvPatchParam _newTargetEnd;
  KelCrvParam _oldEndParam;
  KelCrvParam _newEndParam;
  KelM2TuvVEdge* _extrapolated = nullptr;
  KelM2TuvPatchParam _oldExtrapolatedEnd;
  KelM2TuvPatchParam _newExtrapolatedEnd;
  KelM2TuvVContour* _targetContour = nullptr;
  unsigned char _pending = 1;
  int _targetChangedEnd = 0;
  int _extrapolatedChangedEnd = 0;
};
