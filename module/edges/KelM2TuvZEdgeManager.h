#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelMathPoint.h"

class KelCrvParam;
class KelGeoFactory;
class KelM2TuvEdge;
class KelM2TuvPCurve;
class KelM2Tuvzoper;
class KelPCurve;
class KelTopData;

// Finds where the chain of host p-curves of one M p-curve turns back on itself and repairs
// it: a Z whose two turn-back points coincide loses its back leg, one whose turn-back points
// lie apart is reconnected across the gap, and a lone turn-back at a junction looks for the
// second one inside a p-curve whose own tangent reverses. What cannot be repaired is the
// input error "ZEdgeERR_405".
//
// Chains: positions 1..n; with orientation 1 the chain runs with each p-curve's parameter
// (junction i/i+1: end of i, start of i+1), otherwise against it (start of i, end of i+1).
// Three tolerances travel together: point, curve and angle (radians). Counts answered are
// numbers of changes made to the chain (0: left as it was). The detection status is 0 (no
// turn-back, or a Z on a closed chain), 1 (one turn-back at a junction) or 2 (a Z).
class KelM2TuvZEdgeManager : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvZEdgeManager)

 public:
  KelM2TuvZEdgeManager(KelM2TuvEngine* engine, KelM2TuvPCurve* pcurve, KelM2TuvEdge* edge);
  ~KelM2TuvZEdgeManager() override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override;

  // The repair on copies of the chain: the chain gets the repaired copies when something
  // changed, keeps its own p-curves otherwise (the copies are then removed), and is left
  // untouched when the repair throws.
  int ZEQ(KelListPtrKelPCurve& chain, int orientation, double tolPoint, double tolCurve, double tolAngle,
          int& status, int mode);

  // The detection and repair on the chain itself. mode 2 allows the split of a p-curve whose
  // tangent reverses.
  static int ZEQ(int trace, KelGeoFactory* factory, KelTopData* topData, KelM2TuvPCurve* owner,
                 KelListPtrKelPCurve& chain, int orientation, double tolPoint, double tolCurve, double tolAngle,
                 int& status, int mode);
  static int CheckMaxCurvature(int trace, KelGeoFactory* factory, KelTopData* topData, KelM2TuvPCurve* owner,
                               int& staZ, KelMathPoint& staZPoint, KelListPtrKelPCurve& chain, int orientation,
                               double tolPoint, double tolCurve, double tolAngle, int& endZ, KelMathPoint& endZPoint);
  static int AutomaticZReparation(int trace, KelGeoFactory* factory, KelTopData* topData, KelM2TuvPCurve* owner,
                                  KelListPtrKelPCurve& chain, int orientation, int staZ, int endZ,
                                  const KelMathPoint& staZPoint, const KelMathPoint& endZPoint, double tolCurve,
                                  int& repaired);
  static void AutomaticZReparation_FindGap(int trace, KelGeoFactory* factory, KelTopData* topData,
                                           KelM2TuvPCurve* owner, KelListPtrKelPCurve& chain, int staZ, int endZ,
                                           const KelMathPoint& staZPoint, const KelMathPoint& endZPoint,
                                           double& startGap, int& startPosition, KelCrvParam& startParam,
                                           double& endGap, int& endPosition, KelCrvParam& endParam);
  static bool CheckClosedChain(KelM2TuvPCurve* owner, const KelListPtrKelPCurve& chain, int orientation,
                               double tolPoint, int staZ, int endZ, int count, int trace);
  static bool IsZEdgeTraceActive();
  // mode 0 a line, 1 opens a traced method ("INP"), 2 closes it ("OUT"); nothing without owner.
  static void TraceZEdgeList(int mode, const KelM2TuvObject* owner, const KelListPtrKelPCurve& chain,
                             const KelUnicodeString& label);
  static void TraceZEdgeList(int mode, const KelM2TuvObject* owner, const KelListPtrKelPCurve& chain,
                             const char* label);
  // Appends a copy of each p-curve; answers the last failing status of ClonePCurve, or 0.
  static int ClonePCurveList(KelGeoFactory* factory, const KelListPtrKelPCurve& input, KelListPtrKelPCurve& output);
  // A copy on the same surface, with the same limits: -3 when none was made.
  static int ClonePCurve(KelGeoFactory* factory, KelPCurve* pcurve, KelPCurve*& copy);
  // Decodes the z-operator's levels once per process; whether either is positive.
  static bool DecodeZConfSwitch(const char* text);
  // The levels decoded (-1 before), and their override for one pass of the edge analyser.
  static int GetZTangentLevel();
  static int GetZCurvatureLevel();
  static void SetZTangentLevel(int level);
  static void SetZCurvatureLevel(int level);

  KelM2Tuvzoper* GetZoper() const { return _zoper; }

 private:
  KelGeoFactory* _factory;
  KelTopData* _topData;
  int _detailedTrace;
  KelM2TuvPCurve* _pcurve;  // not owned
  KelM2TuvEdge* _edge;      // not owned
  KelM2Tuvzoper* _zoper = nullptr;
};
