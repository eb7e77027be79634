#pragma once
#include "KelM2TuvPatchParam.h"

class KelM2TuvEngine;
class KelM2TuvFace;
class KelM2TuvPatch;
class KelPCurve;
class KelPLine;
class KelSurface;
struct KelM2TuvTransferContext;

// The extents of the p-curve in its parameter plane over its limits (its parameter box).
void KelM2TuvPCurveUVBox(const KelPCurve* pcurve, double& ua, double& ub, double& va, double& vb);

// Where a point or a p-curve lies on a patch, which side a p-curve runs along, where a path
// leaving a point crosses the patch border. A 3D tolerance is turned into a resolution of the
// patch's parameter plane (a UV resolution) for that; near a pole a parameter step no longer
// moves the point, and the resolution is corrected there.
class KelM2TuvSurfUtility {
 public:
  KelM2TuvSurfUtility() = default;
  virtual ~KelM2TuvSurfUtility() = default;
  KelM2TuvSurfUtility(const KelM2TuvSurfUtility&) = default;
  KelM2TuvSurfUtility& operator=(const KelM2TuvSurfUtility&) = default;

  double GetPCurveConfusionTolerance() const { return _pcurveConfusionTolerance; }
  void SetPCurveConfusionTolerance(double tolerance) { _pcurveConfusionTolerance = tolerance; }
  double GetFactoryResolution() const { return _factoryResolution; }
  void SetFactoryResolution(double resolution) { _factoryResolution = resolution; }

  // 0 and 2, 1 and 3 exchanged; other codes unchanged.
  static int Opposite(int side);
  // Moves the parameter onto the side of the patch's surface limits; other codes change nothing.
  static void AttractToSide(KelM2TuvPatch* patch, KelSurParam& param, int side);
  // The first side of the patch at the parameter, and the position of both sides found.
  int GetSideDegen(const KelM2TuvPatchParam& pp, KelM2TuvPatchPosition& position) const;
  // The side nearest to the parameter, and the parameter attracted onto it.
  int ComputeNearestSidePatchPrmDegen(const KelM2TuvPatchParam& pp, KelSurParam& attracted) const;
  // A parameter on the border of the patch towards the nearest of at most two targets. count is
  // read, never written; below 1, or without targets, nothing is computed.
  bool ComputeNearestBorderParam(KelM2TuvFace* face, KelM2TuvPatch* patch, const KelM2TuvPatchParam& a,
                                 const KelM2TuvPatchParam* targets, KelM2TuvPatch* const* targetPatches,
                                 const int& count, double tolerance, KelM2TuvPatchParam& result) const;
  // The side whose boundary line the p-curve is confused with, 4 when none. It reads the face:
  // made on the face's floor (face/KelM2TuvSurfUtilityFace.cpp).
  int ComputeConfusedSidePCurveDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve,
                                     double tolerance) const;
  // The side the p-curve runs along within the UV resolution, 4 when none; a tolerance of -1
  // takes the factory resolution (or the p-curve confusion tolerance, by switch).
  int GetSidePCurveConfusionDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve,
                                  double tolerance) const;
  // The p-line across the surface's limits through the parameter: along V for iso 1, along U
  // otherwise.
  static KelPLine* CreateIsopareOn(KelSurface* surface, const KelSurParam& param, int iso);

 private:
  bool AnalyzeUVResolution(KelM2TuvPatch* patch, double resU, double resV, bool& badU, bool& badV) const;
  void GetUVResolutionPatchPrmDegen(const KelM2TuvPatchParam& pp, double tolerance, double& resU,
                                    double& resV) const;
  void GetUVResolutionPCurveDegen(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance, double& resU,
                                  double& resV) const;
  void GetUVResolutionParam(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance, double ratio, double& resU,
                            double& resV) const;
  // False when the outputs hold a corrected pair (callers adopt them then).
  bool CorrectUVResolutionDegen(unsigned char degenSides, KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance,
                                double resU, double resV, bool badU, bool badV, double& outU, double& outV) const;
  bool CorrectUVResolutionDegen(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance, double resU, double resV,
                                bool badU, bool badV, double& outU, double& outV) const;
  // The side (or -1) whose boundary the p-curve may be confused with, and that boundary.
  int GetPotentiallyConfusedEdgeDegen(KelM2TuvPatch* patch, KelPCurve* pcurve, KelPLine*& boundary) const;
  // The four boundaries of the surface's limits in side order; answers 4.
  static int GetSurfaceBoundaries(KelSurface* surface, KelPLine* boundaries[4]);

  double _pcurveConfusionTolerance = -1.0;
  double _factoryResolution = 0.001;
};

// The exported pointer of the process: the utility of the newest living engine.
extern KelM2TuvSurfUtility* KelM2TuvSurfaceUtility;

// The utility of an engine's transfers; null without the context's factory.
KelM2TuvSurfUtility* KelCreateKelM2TuvSurfaceUtility(const KelM2TuvTransferContext& context);
KelM2TuvSurfUtility* GetGlobalKelM2TuvSurfaceUtility();
// Replaces the pointer; the previous utility is not deleted.
void SetGlobalKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility);

// Each engine owns its utility. Installing one makes it the global utility; uninstalling it
// (before the engine deletes it) hands the global pointer back to the newest utility still
// installed, null when none is left, so that no engine's patch parameters reach a deleted one.
void InstallKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility);
void UninstallKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility);
