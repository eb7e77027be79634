#pragma once
#include <string>
#include <vector>

#include "KelGeoOperator.h"
#include "KelSurLimits.h"

class KelEdgeCurve;
class KelSurface;

// The intersection of two surfaces along the branch that joins two given points (the ends of
// an edge, each given by its parameters on both surfaces): the intersection curve of the
// branch from one point to the other, with its p-curve on each surface, all three of one
// parameter, running in the kernel's own direction of the branch. On a closed branch (a
// circle), of the two arcs between the points the one left from the first point along the
// marching direction is kept: the initial tangent (ComputeInitTangent) times the direction
// flag of SetInitPoints.
class KelIntersectionSurSurWithInits : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelIntersectionSurSurWithInits)
 public:
  KelIntersectionSurSurWithInits(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelSurface* surface1,
                                 KelSurface* surface2);
  ~KelIntersectionSurSurWithInits() override;
  static constexpr const char* OperatorId = "KelIntersectionSurSurWithInits";
  const char* GetOperatorId() const override { return OperatorId; }

  // The parts of the surfaces searched; their current limits by default.
  void SetLimits(const KelSurLimits& limits1, const KelSurLimits& limits2);
  // The first point on each surface, then the second point on each surface; direction is
  // +1 to march from the first point along the initial tangent, -1 against it.
  void SetInitPoints(const KelSurParam& first1, const KelSurParam& first2, const KelSurParam& second1,
                     const KelSurParam& second2, int direction);
  // The unit tangent of the intersection at the first initial point, as the direction
  // (du1, dv1, du2, dv2) of the parameters on both surfaces, along N1 x N2; false without
  // initial points or where the surfaces are tangent.
  bool ComputeInitTangent(double oTangent[4]) const;
  // Surfaces that coincide have no curve of intersection to offer; asked to ignore them, the
  // run answers no curve and success rather than a failure.
  void SetIgnoreConfusedSurfaces(bool ignore) { _ignoreConfused = ignore; }
  void SetReplayName(const char* name) { _replayName = name ? name : ""; }
  const char* GetReplayName() const { return _replayName.c_str(); }

  int GetNumberOfCurves() const { return static_cast<int>(_curves.size()); }
  // From 1, borrowed from the factory; a number out of range goes to the fatal routine.
  KelEdgeCurve* GetCurve(int i) const;

 protected:
  // 1 without initial points, 2 when the kernel fails, 3 when no branch joins the two
  // points, 4 when none does and the surfaces touch at the first point (confused surfaces)
  // unless they are to be ignored.
  int RunOperator() override;

 private:
  KelSurface* _surface[2];
  KelSurLimits _limits[2];
  KelSurParam _first[2], _second[2];
  int _direction = 0;
  bool _ignoreConfused = false;
  std::string _replayName;
  std::vector<KelEdgeCurve*> _curves;  // borrowed from the factory
};

// Null without factory or surfaces.
KelIntersectionSurSurWithInits* KelCreateIntersectionSurSurWithInits(KelGeoFactory* factory,
                                                                     KelSoftwareConfiguration* configuration,
                                                                     KelSurface* surface1, KelSurface* surface2);
