#pragma once
#include <vector>

#include "KelCrvLimits.h"
#include "KelGeoOperator.h"
#include "KelMathPoint.h"
#include "KelPointPositionOnCurve.h"
#include "KelRef.h"

class KelPCurve;
class KelPointOnCurve;

// The intersection of two limited p-curves: the points where they cross and the zones
// where they run along each other (confusions), each with where it lies on each p-curve.
//
// Both tolerances are lengths of space; they default to the factory resolution.
// - extremity tolerance: the points are those where the p-curves come within it, and a
//   point (or a confusion end) within it of an end of a p-curve lies at that end (position
//   1 at the start of the limits, 2 at their end, 3 strictly inside);
// - confusion tolerance: a confusion is a stretch within it (see KelConfusionZoneFinder).
// On one surface both are turned into the parameter plane through the surface's resolution
// (the largest parametric step that moves no point of the surface further than the length)
// and the p-curves are compared there; on two surfaces they are compared in space.
// A crossing inside a confusion is the confusion's, not a point.
class KelIntersectionPCrvPCrv : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelIntersectionPCrvPCrv)
 public:
  KelIntersectionPCrvPCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelPCurve* pcurve1,
                          const KelCrvLimits& limits1, KelPCurve* pcurve2, const KelCrvLimits& limits2);
  ~KelIntersectionPCrvPCrv() override;
  static constexpr const char* OperatorId = "KelIntersectionPCrvPCrv";
  const char* GetOperatorId() const override { return OperatorId; }

  void SetExtremityTol(double tolerance) { _extremityTol = tolerance; }
  void SetConfusionTol(double tolerance) { _confusionTol = tolerance; }

  // Points, numbered from 1 along the first p-curve. The p-curve given to the getters must be
  // one of the two (else the fatal routine), and so must the number.
  int GetNumberOfPoints() const { return static_cast<int>(_points.size()); }
  KelMathPoint GetPoint(int i) const;
  KelCrvParam GetPointParam(int i, const KelPCurve* pcurve) const;
  KelPointPositionOnCurve GetPointPositionOnCurve(int i, const KelPCurve* pcurve) const;

  // Confusions, numbered from 1 along the first p-curve; the getters read the current one,
  // the first after a run.
  int GetNumberOfConfusions() const { return static_cast<int>(_zones.size()); }
  void SetCurrentConfusion(int i);
  KelCrvParam GetStartConfusionParam(const KelPCurve* pcurve) const;
  KelCrvParam GetEndConfusionParam(const KelPCurve* pcurve) const;
  // The confused part of the p-curve, low to high.
  KelCrvLimits GetConfusionLimits(const KelPCurve* pcurve) const;
  // Owned by the operator.
  KelPointOnCurve* GetConfusionStartPoint(const KelPCurve* pcurve) const;
  KelPointOnCurve* GetConfusionEndPoint(const KelPCurve* pcurve) const;
  KelPointPositionOnCurve GetConfusionStartPositionOnCurve(const KelPCurve* pcurve) const;
  KelPointPositionOnCurve GetConfusionEndPositionOnCurve(const KelPCurve* pcurve) const;

 protected:
  int RunOperator() override;

 private:
  struct OnCurve {
    double param = 0;
    KelPointPositionOnCurve position = KelPointPositionUnset;
  };
  struct Point {
    OnCurve on[2];
  };
  struct Zone {
    OnCurve start[2], end[2];
    KelRef<KelPointOnCurve> startPoint[2], endPoint[2];
  };
  int Side(const KelPCurve* pcurve) const;
  const Point& PointAt(int i) const;
  const Zone& CurrentZone() const;
  KelPointPositionOnCurve PositionOn(int side, double param) const;
  void FindZones(bool sameSurface);
  void FindPointsOnSurface();
  void FindPointsInSpace();
  void AddPoint(double t1, double t2);

  KelPCurve* _pcurve[2];
  KelCrvLimits _limits[2];
  double _extremityTol, _confusionTol;
  std::vector<Point> _points;
  std::vector<Zone> _zones;
  int _current = 1;
};

// limits null: the p-curve's current limits. Null when a p-curve is missing. Every skill
// value gives the same answer.
KelIntersectionPCrvPCrv* KelCreateIntersection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                               KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                                               const KelCrvLimits* limits2, int skill = 0);
