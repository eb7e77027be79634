#pragma once
#include "KelM2TuvObject.h"
#include "KelM2TuvPatchParam.h"

class KelM2TuvCouple;
class KelM2TuvFace;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelM2TuvVFace;
class KelListPtrKelM2TuvSurfaceSkip;

// The border of a virtual contour: the stretches of its patch's sides along which the contour
// has no v-edge of its own, as couples in counterclockwise order (read cyclically). The border
// owns its couples and gives back their own v-edges' references when it deletes them.
class KelM2TuvBorder : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvBorder)

 public:
  KelM2TuvBorder(KelM2TuvEngine* engine, KelM2TuvVContour* contour);
  ~KelM2TuvBorder() override;
  KelM2TuvBorder(const KelM2TuvBorder&) = delete;
  KelM2TuvBorder& operator=(const KelM2TuvBorder&) = delete;

  int CurrentLevel() const override;

  // Building.
  int BuildCouplesOnPatch(KelM2TuvPatch* patch);
  int BuildCouples(KelM2TuvPatch* patch, KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b,
                   const KelM2TuvPatchParam& pB);
  int Init(KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b, const KelM2TuvPatchParam& pB);
  bool BuildCouplesOfTwoVEdges(KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b,
                               const KelM2TuvPatchParam& pB);
  void UpdateNeighbourFlags();

  // Queries; slots are 0-based.
  KelM2TuvCouple** GetCouples(int& count) const;
  int GetCount() const { return _count; }
  int GetCapacity() const { return _capacity; }
  KelM2TuvCouple* GetCouple(int slot) const;
  KelM2TuvVContour* GetVContour() const { return _contour; }
  void GetCoupleVEdges(int slot, KelM2TuvVEdge*& w1, KelM2TuvVEdge*& w2) const;
  void GetCoupleVEdgesOfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge*& w1, KelM2TuvVEdge*& w2) const;
  bool FindCoupleOfEdge(KelM2TuvVEdge* edge, int& slot) const;
  int GetSideOfEdge(KelM2TuvVEdge* edge) const;
  bool HasCoupleOnSide(int side) const;
  int AppendCouplesOnSide(int side, KelM2TuvObjects& list) const;
  // The couples on the side of every border of the list, in order of borders and slots;
  // answers the size of the couple list afterwards.
  static int AppendCouplesOnSideOf(const KelM2TuvObjects& borders, int side, KelM2TuvObjects& couples);
  int FindNextCoupleOnSide(int side, int start) const;
  int NextNonDegenerateEdge(int slot, KelM2TuvVEdge*& edge) const;
  // The own v-edge of the couple at the slot (null when it has none) and the slot after it, 0
  // past the end: the walk over every couple, degenerate ones included.
  int NextBorderEdge(int slot, KelM2TuvVEdge*& edge) const;
  bool HasDegenerateCouple() const;
  bool AreAllCouplesDegenerate() const;
  bool IsIncludingParams(const KelM2TuvPatchParam& pA, const KelM2TuvPatchParam& pB) const;
  bool GetSingleCoupleOnSide(int side, const double* relativeTolerance, KelM2TuvVFace* vface,
                             bool& degenerate) const;
  KelM2TuvVEdge* GetEdgeNextToDegenerate(int side) const;
  KelM2TuvVEdge* GetEdgeAtCorner(int side1, int side2) const;
  int GetAdjEdgesVC(KelM2TuvVEdge* edge, int extremity, KelM2TuvVEdge** edges, int* extremities,
                    KelM2TuvVFace* vface, KelM2TuvVContour* contour) const;
  void DumpBorder() const;

  // Matching across the patch side: the couple on the side between the v-edges a (continued
  // by its w1) and b (continued by its w2); oneSided tells a match of one end only.
  KelM2TuvCouple* FindCoupleOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, bool& oneSided,
                                           unsigned char loose);
  KelM2TuvCouple* FindCoupleOnSideLoose(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side);
  // The partner of the couple at the slot on the opposite side of the adjacent virtual face:
  // through the neighbours, or among all couples there by boxes.
  KelM2TuvCouple* GetCoupleOnAdjFace(KelM2TuvVContour* contour, int slot, int side, KelM2TuvVFace* adj);
  // The one couple on the opposite side of the adjacent face's only contour, when one of the
  // two covers its side or their ends meet within TolPTIN.
  KelM2TuvCouple* GetCoupleOnAdjFace_SingleFullOnSide(KelM2TuvVContour* contour, int slot, int side,
                                                      KelM2TuvVFace* adj);
  // Degenerate couples at a corner; stop tells that nothing is to be made there.
  KelM2TuvCouple* GetCoupleOnAdjFace_CornerDegen(KelM2TuvVContour* contour, int slot, int side, KelM2TuvVFace* adj,
                                                 bool& stop);
  // The degenerate couple takes, along its side, the extent of its partner.
  static void AdjustDegenerateCouple(KelM2TuvCouple* degenerate, KelM2TuvCouple* partner);
  // The one v-edge of the couple and its partner, shared by both; null for two degenerate
  // partners or when the corner search says stop.
  KelM2TuvVEdge* MakeVEdge(KelM2TuvVContour* contour, int slot, int side, KelM2TuvVFace* adj);
  // Makes degenerate a full-side couple without neighbours that only repeats the gap between
  // two pieces of an M edge jumping over its patch.
  bool DegenerateCouple(KelM2TuvCouple* couple);
  void BorderThrowOnInvalidCoupleIndex(const char* file, int line, int slot) const;

  // Editing.
  void InsertCoupleAfter(int slot, KelM2TuvCouple* couple);
  int RemoveCouplesBetween(int i, int j);
  void RemoveCouple(int slot);
  bool SplitCoupleAt(KelM2TuvPatchParam pp);
  void SplitCouplesBetween(KelM2TuvVEdge* last, const KelM2TuvPatchParam& pE, KelM2TuvVEdge* first,
                           const KelM2TuvPatchParam& pS);
  void InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips);
  void SetMissingW1OfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge* w1);
  void SetMissingW2OfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge* w2);
  bool BRSuppressVE(KelM2TuvVEdge* edge, KelM2TuvVEdge* a, KelM2TuvVEdge* b);
  int SuppressCouple(KelM2TuvCouple* couple, int level);
  int TryToRemove(int i, int j, int level);

 private:
  // Gives back the own v-edge's reference and deletes the couple: the one way a couple goes.
  static void DeleteCouple(KelM2TuvCouple* couple);
  void Append(KelM2TuvCouple* couple);
  int FirstSlotContaining(const KelM2TuvPatchParam& pp) const;
  void ErrTraceOfMFace(const char* text) const;

  // What the border reads of its contour; null or nothing without contour.
  KelM2TuvVFace* ContourVFace() const;
  KelM2TuvPatch* ContourPatch() const;
  KelM2TuvFace* ContourMFace() const;
  KelM2TuvObjects* ContourVEdges() const;
  static int VEdgeSide(KelM2TuvVEdge* edge, KelM2TuvFace* face, KelM2TuvPatch* patch);
  static void VEdgeEnds(KelM2TuvVEdge* edge, KelM2TuvFace* face, KelM2TuvPatch* patch, KelM2TuvPatchParam& first,
                        KelM2TuvPatchParam& second);
  static bool HasPCurveInContour(KelM2TuvVEdge* edge, KelM2TuvVContour* contour);
  static int OrientationInContour(KelM2TuvVContour* contour, KelM2TuvVEdge* edge);

  KelM2TuvCouple** _couples = nullptr;
  int _count = 0;
  int _capacity = 0;
  KelM2TuvVContour* _contour;  // the owner
};
