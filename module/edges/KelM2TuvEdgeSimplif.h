#pragma once
#include "KelListPtrs.h"

class KelGeoFactory;
class KelM2TuvFace;
class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelM2TuvPatchService;
class KelPCurve;
class KelPLine;
class KelSurParam;
class KelTopData;

// Replaces a chain of host p-curves that zigzags across the boundary between two rows (or two
// columns) of patches by a few p-lines on the patches of one side, each along an iso line
// within the working tolerance of the pieces it stands for. Made on the caller's stack; the
// p-curves live in the factory, the two lists do not own them.
//
// A list of orientation -1 runs against the parameters of its p-curves: each p-curve then
// continues the pending p-line at its start, and the start is what moves. The same chain
// reversed thus gives the same p-lines, reversed.
class KelM2TuvEdgeSimplif {
 public:
  // The iso coordinate's setter and getter: U in mode 1, V in mode 2.
  using ParamSetter = void (KelM2TuvPatchParam::*)(double, int, int);
  using ParamGetter = double (*)(const KelM2TuvPatchParam&);
  static double GetParamU(const KelM2TuvPatchParam& pp);
  static double GetParamV(const KelM2TuvPatchParam& pp);

  // A null factory is a broken invariant. The working tolerance comes from the two engine
  // tolerances and the factory's resolution.
  KelM2TuvEdgeSimplif(KelGeoFactory* factory, KelTopData* topData, const KelListPtrKelPCurve& input, int orientation,
                      KelM2TuvFace* face, double tolPT, double tolCV);
  KelM2TuvEdgeSimplif(const KelM2TuvEdgeSimplif&) = delete;
  KelM2TuvEdgeSimplif& operator=(const KelM2TuvEdgeSimplif&) = delete;

  double GetTolerance() const { return _tolerance; }

  // 0 nothing done, 1 along an iso-U boundary between two rows, 2 along an iso-V boundary
  // between two columns.
  int SimplifyAlongSurfaceBoundary();
  // The result when it holds a p-curve, else the input.
  void GetResult(KelListPtrKelPCurve& out);
  // The step of one p-curve towards the target patch; codes: 0 keep the p-curve (and end the
  // pending p-line), 1 and 2 a pending p-line started on an iso line of its own patch, 3 one
  // started from its projection on the target patch, 4 the pending p-line extended over it,
  // 5 a p-line standing for it alone that ends the run.
  int CreateNearestIsoPLine(KelPCurve* pcurve, KelM2TuvPatch* target, ParamSetter setter, ParamGetter getter,
                            KelPCurve*& pending);

  // The distance of B from the line through A and C in the parameter plane.
  double Deviation(const KelSurParam& a, const KelSurParam& b, const KelSurParam& c) const;

 private:
  // Case A: the p-curve lies on another surface than the target's.
  int ProjectOnTarget(KelPCurve* pcurve, KelM2TuvPatch* target, ParamSetter setter, ParamGetter getter,
                      KelPCurve*& pending);
  // Case B: the p-curve lies on the target's surface.
  int FollowOnTarget(KelPCurve* pcurve, KelM2TuvPatch* target, KelPCurve*& pending);
  // The p-line from start to end on the surface; none when the ends cannot be told apart.
  KelPLine* MakePLine(KelM2TuvPatch* target, const KelSurParam& start, const KelSurParam& end);
  // A p-line made for a test and not kept leaves the factory.
  void Discard(KelPLine* line);
  void AppendToResult(KelPCurve* pcurve);
  void DumpPCurve(const KelPCurve* pcurve, int index) const;
  // The target row (mode 1) or column (mode 2) among the two values lo and lo + 1.
  int ChooseTargetLine(const int* lines, int lo) const;

  KelGeoFactory* _factory;
  KelTopData* _topData;
  KelM2TuvFace* _face;
  KelM2TuvPatchService* _patchService;
  KelListPtrKelPCurve _input;
  KelListPtrKelPCurve _result;
  int _orientation;
  double _tolPT;
  double _tolCV;
  double _tolerance;
};
