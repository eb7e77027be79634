#pragma once
#include "KelCrvLimits.h"
#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelMathPoint.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

class KelCrvParam;
class KelCurve;
class KelEdgeCurve;
class KelGevHashTableWithAssoc;
class KelM2TuvCellManager;
class KelM2TuvEdge;
class KelM2TuvEngine;
class KelPCurve;
class KelPoint;
class KelSoftwareConfiguration;

// The merger of the host p-curve lists of one M edge (one list per face) into host edge
// curves: one edge curve for each stretch along which a p-curve of every list runs beside a
// p-curve of the others. A working object of one merge: made, run once, deleted.
//
// A run finds the junctions of each chain (its cutting points) with the chain's chord and
// largest turn; refuses with "ZEdgeERR_400" chains that double back on themselves with
// lengths too different (the Z-edge warning and its relative check); drops the junctions all
// chains share; cuts every list at the junctions of the others, so that their pieces
// correspond one to one; then pairs the pieces and has one edge curve made per pair.
//
// Orientation lists: one entry (+1 or -1) per p-curve of the matching list. The merger edits
// its own copies of the p-curve lists and the caller's orientation lists in place; the
// results replace the caller's result lists only at the end of a run that went through.
// After an error the caller's orientation lists are given back as they were at entry.
//
// The cutting points and the refused clones are removed from the factory once the run no
// longer needs them; the pieces cut and the diagnosis bodies stay (an error refers to the
// latter).
class KelM2TuvMergerNYI : public KelM2TuvObject {
 public:
  // A null engine goes to the null trap.
  KelM2TuvMergerNYI(KelM2TuvEngine* engine, int n, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                    KelListPtrKelEdgeCurve* outEdgeCurves, KelRawCollint* outOris, KelM2TuvEdge* med,
                    KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins);
  // Without engine: the caller sets the cell manager, configuration, tolerances, CIC mode
  // and trace flags before the run.
  KelM2TuvMergerNYI(KelGeoFactory* factory, int n, KelListPtrKelPCurve** lists, KelRawCollint* oris,
                    KelListPtrKelEdgeCurve* outEdgeCurves, KelRawCollint* outOris, KelM2TuvEdge* med,
                    KelM2TuvObject* callerObject, KelGevHashTableWithAssoc* pieceOrigins);
  ~KelM2TuvMergerNYI() override;
  KelM2TuvMergerNYI(const KelM2TuvMergerNYI&) = delete;
  KelM2TuvMergerNYI& operator=(const KelM2TuvMergerNYI&) = delete;

  void TraceData(KelUnicodeString& text) const override;
  // The level of the M edge, else of the caller object, else 0.
  int CurrentLevel() const override;

  // Failures are thrown; fewer than two lists do nothing.
  void RunPCM();
  void Dump_T_pLPCV();

  // Set-up of the factory form.
  void SetCellManager(KelM2TuvCellManager* manager) { _cellManager = manager; }
  void SetSoftwareConfiguration(KelSoftwareConfiguration* configuration) { _softConf = configuration; }
  void SetTolerances(double tolPTIN, double tolCVIN) {
    _tolPTIN = tolPTIN;
    _tolCVIN = tolCVIN;
  }
  void SetModeCIC(int mode) { _modeCIC = mode; }
  void SetTraceFlags(int traceLevel, int errTrace) {
    _traceLevel = traceLevel;
    _errTrace = errTrace;
  }

  int GetNbLists() const { return _N_T_pLPCV; }
  // The merger's own copy of list i (0-based), null for a null input list.
  KelListPtrKelPCurve* GetList(int i) const { return _T_pLPCV[i]; }
  KelRawCollint* GetOrientations(int i) const { return _T_oriLPCV ? &_T_oriLPCV[i] : nullptr; }
  int GetClosedFlag() const { return _closedLPCV; }
  const KelUnicodeString& GetStrLists() const { return _strLists; }
  double GetTolPTIN() const { return _tolPTIN; }
  double GetTolCVIN() const { return _tolCVIN; }

  // ---- Cutting points
  // T_LPNT holds one point list per list; the four results start at 0 with the caller.
  void GetCuttingLPNTall(KelListPtrKelPoint* T_LPNT, double& MaxCorde, double& MaxMaxAngle, int& iPC, int& iLPCV);
  void GetCuttingLPNTone(KelListPtrKelPCurve& list, KelRawCollint oris, KelListPtrKelPoint& points, double& oCorde,
                         double& oMaxAngle, int& oMaxAngle_PC_ixL, int iT);
  // The new point at the junction of pcA followed by pcB; the indexes name the traces.
  KelPoint* EvaCuttingPNTOScc(KelPCurve* pcA, KelPCurve* pcB, int oriA, int oriB, int iA, int iB, int iT, int n);
  // The 3D point of the start of the p-curve taken with the orientation.
  static void GetMptOfPcrvExtremity(KelGeoFactory* factory, KelPCurve* pcurve, int ori, KelMathPoint& out);
  void SuppressMatchedPoints(KelListPtrKelPoint* T_LPNT);
  void SuppressSimilarPoints(KelListPtrKelPoint* T_LPNT, int n);
  // The 1-based index of the point nearest to mpt among those closer than 10 x tol, 0 when none.
  static int FindSimilarPoint(const KelListPtrKelPoint& points, const KelMathPoint& mpt, double tol);

  // ---- Cutting
  void CutListWithClosestPoints(KelListPtrKelPCurve& listI, KelRawCollint& orisI, KelListPtrKelPoint& pointsJ,
                                KelListPtrKelPCurve& listJ, KelRawCollint& orisJ);
  // idx 0 when the list has no p-curve near the point.
  void GetClosestPCurve(KelRawCollint* tags, KelListPtrKelPCurve* origins, KelListPtrKelPCurve& list, KelPoint* point,
                        int prevIdx, int sameOri, int& idx, KelCrvParam& param);
  void FindClosestDistance(int i, KelPCurve* pc, KelPoint* point, const KelMathPoint& mpt, int& idx,
                           KelCrvParam& param, double& dMin, const KelCrvLimits* limits);
  void ClonePcrv(KelPCurve* pc, KelPCurve*& clone);
  // The limits of the two pieces of the p-curve cut at the parameter, the one the chain runs
  // along first in first: the high part when it runs against the p-curve.
  static void CutLimits(const KelPCurve* pc, const KelCrvParam& at, bool highFirst, KelCrvLimits& first,
                        KelCrvLimits& second);
  // The p-curve at idx keeps the first limits and its clone, put after it with its
  // orientation, the second; the clone is recorded as a piece of origin.
  void InsertCut(KelListPtrKelPCurve& list, KelRawCollint& oris, int idx, KelPCurve* clone, const KelCrvLimits& first,
                 const KelCrvLimits& second, KelPCurve* origin);
  // Lists still of different sizes after the cutting and the removal of tiny pieces: each list
  // is cut at the junctions of the others that it lacks (none within ten point tolerances),
  // where it passes within the curve tolerance and both pieces pass the point tolerance, so
  // that every list holds the union of the breaks. Answers the number of cuts made.
  int CutAtJunctionsOfOthers();
  // May drop from list j the short p-curve at the point (with its orientation); then refuses
  // the cut (keepCut 0).
  void LengthTest(KelListPtrKelPCurve& listJ, KelRawCollint* orisJ, KelPoint* point, unsigned char& keepCut,
                  double Len1, double Len2);

  // ---- Pairing of the cut lists and the edge curves of the pairs
  void MergeAllLists();
  // oWarningLevel: 0 sizes equal already, 1 equal after the relative removal, 20 after the
  // end trimming, 999 still different.
  void AdjustListPSize(int minSize, KelListPtrKelPCurve& L1, int o1, KelListPtrKelPCurve& L2, int o2,
                       int& oWarningLevel);
  void GetLengthAndRemoveSmallEdges(double resolution, KelListPtrKelPCurve& list, KelRawColldouble& lengths,
                                    int& count);
  void RemoveSmallRelativePcurve(KelListPtrKelPCurve& L1, int o1, KelRawColldouble& lengths1, KelListPtrKelPCurve& L2,
                                 int o2, KelRawColldouble& lengths2, double tolRel);
  void RemovePcrvAndLength(int index, KelListPtrKelPCurve& list, KelRawColldouble& lengths);
  // L1 and L2 are p-curves, or the edge curves of an earlier merge.
  void Merge2Lists(KelListPtrKelCurve& L1, KelRawCollint O1, KelListPtrKelCurve& L2, KelRawCollint O2,
                   KelListPtrKelEdgeCurve& result, KelRawCollint& resultOris, int severeCheck);
  void AddCurveToSave(KelListPtrKelCurve& curves, const char* label);
  // The index in L2 of the piece matching L1[1] at both ends, else the nearest candidate
  // (0 when none); whether the match was exact is kept for the fitting.
  int GetIndexOfMatchingCurveInList(KelListPtrKelCurve& L1, int o1, KelListPtrKelCurve& L2, const KelRawCollint& O2);
  // oOri: the orientation of the edge curve relative to c1.
  KelEdgeCurve* MakeMergedOrSim(KelCurve* c1, int o1, KelCurve* c2, int o2, int& oOri, int severeCheck, int i, int j);
  KelEdgeCurve* TTM_Private(KelCurve* c1, int o1, KelCurve* c2, int o2, int& oOri, int severeCheck, int i, int j);
  // The edge curve of two p-curves on two surfaces whose gap passes the confusion distance,
  // made again with the stray p-curve drawn anew along the other (c1 or c2 then names the new
  // p-curve, and the first edge curve is gone); ec itself when nothing nearer is found.
  KelEdgeCurve* DrawAgainStrayPCurve(KelM2TuvCellManager* cm, KelEdgeCurve* ec, KelCurve*& c1, int o1, KelCurve*& c2,
                                     int o2);
  static bool UVConfusionTest(KelEdgeCurve* edgeCurve, KelPCurve* p1, KelPCurve* p2, KelGeoFactory* factory,
                              KelSoftwareConfiguration* configuration);
  // 1 OK, 0 KO; diagnostics only.
  int AnalyseKelEdgeCurve(KelCurve* c1, KelCurve* c2, KelEdgeCurve* edgeCurve, double tolCV, bool force);
  int GetNbRattrap() const { return _nRattrap; }
  const KelUnicodeString& GetStrFitIndices() const { return _strFitIndices; }

  // The warning and its check.
  void RelativeCheck(int iLPCV, int iPC);
  void Trace_TestListWithClosestPoints(int i, int j, KelListPtrKelPoint& pointsJ);

 private:
  void Init(int n, KelListPtrKelPCurve** lists, KelRawCollint* oris, KelListPtrKelEdgeCurve* outEdgeCurves,
            KelRawCollint* outOris, KelM2TuvEdge* med, KelM2TuvObject* callerObject,
            KelGevHashTableWithAssoc* pieceOrigins);
  // Z-edge warning from the measures of the chains: 0 or 1.
  int EvalZEdgeWarning(double MaxCorde, double MaxMaxAngle, int switchRZT);
  // The edge's first thin loop, null without one or without edge.
  bool IsThin() const;
  int ThinLoop1NbEdges() const;
  void TracePointLists(const KelListPtrKelPoint* T_LPNT, const char* title) const;
  void RemovePoints(KelListPtrKelPoint* T_LPNT) const;
  double ParamTolerance() const;
  [[noreturn]] void ThrowGeometricProgression(KelListPtrKelPCurve& listI, KelListPtrKelPoint& pointsJ, int k,
                                              KelListPtrKelPCurve& listJ);

  int _traceLevel = 0;
  int _errTrace = 0;
  KelM2TuvEngine* _engine = nullptr;  // not owned
  KelGeoFactory* _factory = nullptr;  // not owned
  KelTopData* _topData = nullptr;     // not owned
  KelSoftwareConfiguration* _softConf = nullptr;  // not owned
  double _tolPTIN = 0.0;
  double _tolCVIN = 0.0;
  int _modeCIC = 0;
  KelM2TuvCellManager* _cellManager = nullptr;  // not owned
  int _N_T_pLPCV = 0;
  KelListPtrKelPCurve** _T_pLPCV = nullptr;  // owned copies
  KelRawCollint* _T_oriLPCV = nullptr;       // the caller's
  int _initialSize1 = 0;
  int _initialSize2 = 0;
  int _size1 = 0;
  int _size2 = 0;
  // -1 until one list is found closed, then 1. No step marks a list as open: setting 0 for
  // open lists would arm the index order test of the cutting and restrict the withdrawal of
  // the Z-edge warning to closed lists, refusing edges accepted as they are.
  int _closedLPCV = -1;
  KelM2TuvEdge* _med = nullptr;              // not owned
  KelM2TuvObject* _callerObject = nullptr;   // not owned
  KelListPtrKelEdgeCurve* _outEdgeCurves = nullptr;  // the caller's
  KelRawCollint* _outOris = nullptr;                 // the caller's
  int _nRattrap = 0;
  KelUnicodeString _strLists;
  KelUnicodeString _strFitIndices;
  int _exactMatch = 0;  // the last match search found both ends within _tolPTIN
  KelGevHashTableWithAssoc* _pieceOrigins = nullptr;  // the caller's
};
