#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvObjects.h"
#include "KelRawCollVal.h"

class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelM2TuvVFace;

// The v-edges that meet at one corner of a contour's patch, where the contour turns from one
// patch side to another: the contour's own two (the one before the corner, then the one
// after it), then those of the neighbouring virtual faces. Each has an end code: 0 its start
// lies at the corner, 1 its end, 10 not stated.
//
// Owned: both lists (not the v-edges). The caller owns the records it receives.
class KelM2TuvCornerVEdges : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvCornerVEdges)

 public:
  explicit KelM2TuvCornerVEdges(KelM2TuvEngine* engine);
  ~KelM2TuvCornerVEdges() override;

  void Append(KelM2TuvVEdge* vedge, int end);
  int GetCount() const { return _vedges.Size(); }

  // One record per corner of the contour into the list (emptied first); answers their
  // number. An inconsistent corner is "InvalidDomainERR_410", and then the list is empty.
  static int MakeCornerVEdgesInVC(KelM2TuvVContour* contour, KelListPtrKelM2TuvObject& records);
  // Copies into the caller's arrays, which hold GetCount entries; null arrays give 0.
  int GetCornerVEdges(KelM2TuvVEdge** vedges, int* ends) const;
  // The neighbour v-edge of the face at its corner between the sides, through the couple of a
  // border that reaches it; true when a couple reaches the corner.
  static bool FindCornerVEdge(KelM2TuvVFace* face, int side1, int side2, KelM2TuvVEdge*& vedge);
  // The face's own two v-edges at its corner between the sides (on side1, then on side2);
  // answers the 1-based index of the junction, 0 when none.
  static int FindCornerPair(KelM2TuvVFace* face, int side1, int side2, KelM2TuvVEdge* pair[2]);

 private:
  KelM2TuvObjects _vedges;
  KelRawCollint _ends;
};
