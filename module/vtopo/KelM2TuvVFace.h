#pragma once
#include <functional>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvPatchParamList.h"
#include "KelM2TuvTuvChecker.h"
#include "KelRawCollVal.h"

class KelFace;
class KelVertex;
class KelM2TuvBorder;
class KelListPtrKelM2TuvSurfaceSkip;
class KelMathPoint;
class KelM2TuvPatchParam;
class KelM2TuvFace;
class KelM2TuvObjects;
class KelM2TuvVEdge;
class KelM2TuvPatch;
class KelM2TuvVContour;
class KelM2TuvVFace;
class KelM2TuvShell;
class KelGevHashTableWithAssoc;
class KelShell;

// The check of a virtual face's host faces, made on the first check and owned by the virtual
// face: one checker, run on one host face at a time.
class KelM2TuvVFaceCheck {
 public:
  explicit KelM2TuvVFaceCheck(KelM2TuvVFace* vface);
  virtual ~KelM2TuvVFaceCheck();
  KelM2TuvVFaceCheck(const KelM2TuvVFaceCheck&) = delete;
  KelM2TuvVFaceCheck& operator=(const KelM2TuvVFaceCheck&) = delete;

  // 0 valid (also without face), 1 not valid, 2 not valid with a loop of null area. The
  // operator's integration is let in only for an M face whose father shell has several faces
  // while the engine has no unsuccessful object.
  int StrCheckTuvResult(KelM2TuvVContour* contour, KelFace* face);
  KelM2TuvTuvChecker& GetChecker() { return _checker; }

 private:
  KelM2TuvEngine* _engine;  // not owned
  KelM2TuvVFace* _vface;    // not owned
  KelM2TuvTuvChecker _checker;
};

// The part of one M face on one patch of its surface grid: its contours, made at level 6, and
// the host faces made from them at level 7.
//
// Owned: the contour list with its contours, the face-check record, the extra patch
// parameters. Not owned: the patch, the M face, the adjacent virtual faces.
class KelM2TuvVFace : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvVFace)

 public:
  // full: 1 for a patch wholly inside the face, without v-edges of it.
  KelM2TuvVFace(KelM2TuvEngine* engine, KelM2TuvFace* mface, KelM2TuvPatch* patch, int surfaceOrientation,
                unsigned char& full);
  ~KelM2TuvVFace() override;

  KelM2TuvPatch* GetPatch() const { return _patch; }
  KelM2TuvFace* GetMFace() const { return _mface; }
  KelM2TuvObjects* GetContours() const { return _contours; }
  // The list becomes the virtual face's, with its contours.
  void SetContours(KelM2TuvObjects* contours) { _contours = contours; }
  int GetSurfOrientation() const { return _surfaceOrientation; }
  KelM2TuvPatchParamList& GetExtraPatchParams() { return _extraPatchParams; }
  unsigned char IsFull() const { return _full; }
  KelM2TuvVFaceCheck* GetFaceCheck() const { return _faceCheck; }

  // Across sides 0 to 3; null for any other side.
  KelM2TuvVFace* GetAdjVFace(int side) const;
  // Side 4 (inside) and a null virtual face change nothing.
  void SetAdjVFace(int side, KelM2TuvVFace* vface);
  // In side order, each side with a neighbour and that neighbour; the other entries are null
  // with side 5. Answers the count.
  int GetAdjVFaces(KelM2TuvVFace* faces[4], int sides[4]) const;
  // The M face's orientation times the surface orientation.
  int GetOrientation() const;

  // Level 7 (KelM2TuvVFaceLevel7.cpp).
  // Cuts the neighbours' border couples at the extra patch parameters, so that both sides of
  // a shared patch side are cut at the same places.
  void SplitAdjacentCouples();
  // The v-edges closing the contours along the patch sides; an error ends it and goes on.
  void MakeVEdges();
  // The host vertices, edges and faces of the contours; an error ends it and goes on.
  void Make();
  // One contour's vertex building, run again while a run reports a change (the 16-bit redo
  // counter the run is given is not 0 after it). Each such run merges vertices or suppresses
  // a v-edge, so more runs than the contour has v-edge ends, plus one, mean that it does not
  // settle: "MiscErrorERR_300", and the face fails instead of hanging the transfer.
  static void RunUntilSettled(int vedgeCount, const std::function<void(unsigned short& redo)>& run);
  // The host faces that remain of the contours, through the healing report when there is
  // one; a face the report lost goes to the null trap, what was appended before stays.
  void GetResultingFaces(KelListPtrKelCell& cells);

  // Faces added to the shell (KelM2TuvVFaceAddFaces.cpp). Each contour's host face, once, is
  // checked and added to the host shell (when given) with the M face's orientation in the M
  // shell (1 without); a failing face is inverted and checked again, added as it is, or
  // refused with an input error, as the switches say. Faces that were inverted are recorded
  // on the M shell, or on the M face without one, for the later orientation correction.
  void AddFacesIn(KelShell* shell, KelM2TuvShell* mshell);
  // The check result of the face (see KelM2TuvVFaceCheck), with 1111 / 1112 forced only by
  // AddFacesIn; 0 when the check record cannot be made.
  int VFA_Check_VCO_CFA(KelM2TuvVContour* contour, KelFace* face);

  // Services (KelM2TuvVFaceServices.cpp). Each walks the contours in list order, which breaks
  // the ties; a missing contour list reads as an empty one unless said otherwise.
  // The border of the first contour holding the v-edge in its list or in a couple.
  KelM2TuvBorder* FindBorderOfVEdge(KelM2TuvVEdge* vedge);
  // Appends the border of every contour with a couple on the side; answers the list's size
  // afterwards, earlier entries included.
  int GetBordersOnSide(int side, KelM2TuvObjects& borders);
  KelM2TuvVContour* FindContourOfVEdge(KelM2TuvVEdge* vedge);
  // 0 without contour list (the list untouched). The contours share one indicator of a
  // one-sided answer, cleared once before the walk; exact becomes 1 with each couple
  // appended once the indicator is set, and is never cleared here. Answers the couples found.
  int FindCouplesOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, unsigned char flag,
                                KelM2TuvObjects& couples, unsigned char& exact);
  // The first non-zero answer of the contours' borders; 0 without contour list.
  int GetSingleCoupleOnSide(int side, double tolerance, unsigned char& degenerate);
  bool OwnsKelFace(KelFace* face);
  // False without contour list, true otherwise (an empty list too).
  bool ReplaceKelVertex(KelVertex* oldVertex, KelVertex* newVertex);
  void SetContoursSharpness();
  KelM2TuvVEdge* SearchForConfusedVEdge(KelM2TuvFace* mface, KelM2TuvVContour*& contour);
  KelM2TuvVEdge* SearchForConfusedVEdgeWithVFace(KelM2TuvVFace* other, KelM2TuvVContour*& contour);
  // 1 without contour list, 0 for an empty one; else the first non-zero answer of the contours.
  int SuppressVEdgeInContours(KelM2TuvVEdge* vedge, KelM2TuvVEdge* candidate1, KelM2TuvVEdge* candidate2);
  // Debug print of the contours' merge matrix on the main trace; a missing row prints "?".
  void tracematrix(int** matrix, int n, int level);

  // Contour making, level 6 (KelM2TuvVFaceMakeContours.cpp). The list gives the v-edges of the
  // patch in the order of the face's loops; it may be null or empty, and stays the caller's.
  // In one call, or in two phases: the walk with the extremities made and checked, then the
  // borders, the merging, the surface skips and the extremities' reset.
  void MakeContours(KelM2TuvObjects* vedges, KelListPtrKelM2TuvSurfaceSkip* skips);
  void MakeContoursInit(KelM2TuvObjects* vedges);
  void MakeContoursCouples(KelListPtrKelM2TuvSurfaceSkip* skips);
  // 1 when every contour's extremities pass (or without contour list); else 0 with the failing
  // contours in the list, which is emptied first.
  int CheckVContours(KelM2TuvObjects& failing);
  // The chain cut where it breaks, where it crosses a seam, and at pinch points; a new contour
  // list is made.
  void WalkVEdgesIntoContours(KelM2TuvObjects* vedges);
  bool MustCheckExtremities() const;
  // Every contour's border; a patch that holds only holes of the face gets a whole-patch
  // contour first.
  void MakeBorders();
  void InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips);

  // Merging (KelM2TuvVFaceMerge.cpp). The open contours whose borders take in each other's
  // extremities become one; the list then holds the contours related to none first, then the
  // merged ones, and the absorbed contours are deleted. A relation matrix that does not close
  // into regions is "MiscErrorERR_300" ("unexpected result"), the contours no longer listed
  // deleted. Then the open borders are cut where a closed contour touches the patch border,
  // and those points go to the extra patch parameters for the neighbours.
  void MergeContours();
  // False when the inclusion of a and b is to be ignored: the arcs that the two loops round a
  // torus of four pieces leave on one patch, once the migration split their M edges.
  bool IsInclusionKept(KelM2TuvVContour* a, KelM2TuvVContour* b);

  // Face making, level 7 (KelM2TuvVFaceFaces.cpp). Open contours get their own face; closed
  // ones become inner loops of the contour that contains them or faces of their own; two
  // contours made of the same curves both ways get none, crossing ones are
  // "IntersectingLoopsERR_412". Degenerate contours get no face.
  void MakeFaces();
  // The quad-tree over the patch's parameters: cells of at most limit contours, or no longer
  // divisible, are sorted by MakeFacesInCell. H1 maps a contour to its container, H2 a contour
  // to the set of contours already tested as its container; B gets the contours with their
  // own face.
  void MakeFacesSubdivide(double umin, double umax, double vmin, double vmax, KelM2TuvObjects L, int limit,
                          KelGevHashTableWithAssoc* H1, KelM2TuvObjects& B, KelGevHashTableWithAssoc* H2);
  void MakeFacesInCell(KelM2TuvObjects& L, KelGevHashTableWithAssoc* H1, KelM2TuvObjects& B,
                       KelGevHashTableWithAssoc* H2);
  void DumpVFA(const char* tag);

  // Pinch splits (KelM2TuvVFacePinchSplits.cpp), on the walk's rotated list A of n v-edges: the
  // positions S of A where a new contour starts although the chain goes on, the v-edges T taken
  // out of the walk to make the first contour, and the border points added to the extra patch
  // parameters. A failed host operator never confirms a pinch.
  void FindPinchSplits(KelM2TuvVEdge* const* A, int n, KelRawCollint& S, KelM2TuvObjects& T);
  bool IsPinchPoint(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2, const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b,
                    KelM2TuvVEdge* const* A, int n);
  // Both on the border, along the line of p's first side (written in s).
  bool AreOnSameSideLine(const KelM2TuvPatchParam& p, const KelM2TuvPatchParam& q, int& s);
  bool AreBothVEdgesLeaving(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b, KelM2TuvVEdge* e1,
                            KelM2TuvVEdge* e2, int s);
  bool IsOtherVEdgeNear(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2, const KelM2TuvPatchParam& p, KelM2TuvVEdge* const* A,
                        int n);
  // -1 when the host operator fails.
  int CountVEdgeIntersections(KelM2TuvVEdge* e1, KelM2TuvVEdge* e2);
  // -1.0 when it cannot be measured.
  double DistanceToVEdge(KelM2TuvVEdge* g, const KelMathPoint& x);

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override;
  void Save() override;

 private:
  void MakeContoursWalk(KelM2TuvObjects* vedges, const char* tag, const char* errorText);
  void MakeContoursBorders(KelListPtrKelM2TuvSurfaceSkip* skips);
  void CutBordersAtTouchingPoints();
  bool GetJunctionEnds(KelM2TuvVEdge* e, KelM2TuvVEdge* f, KelM2TuvPatchParam& junction, KelM2TuvPatchParam& far);
  void WalkBackFromPinch(KelM2TuvVEdge* prev, KelM2TuvVEdge* cur, int n, KelM2TuvObjects& T, KelM2TuvPatchParamList& Q,
                         const std::function<void()>& resetRun);

  int _surfaceOrientation;
  KelM2TuvPatch* _patch;                        // not owned
  KelM2TuvFace* _mface;                         // not owned
  KelM2TuvVFace* _adjacent[4] = {nullptr, nullptr, nullptr, nullptr};  // not owned
  KelM2TuvObjects* _contours = nullptr;         // owned, with its contours
  KelM2TuvVFaceCheck* _faceCheck = nullptr;     // owned
  unsigned char _full;
  KelM2TuvPatchParamList _extraPatchParams;     // owned copies
};
