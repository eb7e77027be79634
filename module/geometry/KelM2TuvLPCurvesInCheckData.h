#pragma once
#include <memory>

#include "KelCrvParam.h"
#include "KelListPtrs.h"
#include "KelM2TuvTransferContext.h"
#include "KelPointPositionOnCurve.h"
#include "KelSurParam.h"

class KelM2TuvObject;
class KelPCurve;
class KelPointOnCurve;

// One p-curve of a self-intersecting pair, at the crossing.
struct KelM2TuvAutoIntersectionSide {
  KelPCurve* _pcurve = nullptr;  // not owned
  int _tag = 0;
  int _index = 0;                    // 1-based position in the checked list
  KelPointOnCurve* _point = nullptr;  // not owned; this host gives the crossing by its parameter
  KelPointPositionOnCurve _position = KelPointOutside;
  KelCrvParam _param;

  double GetParamLength() const;
  double GetDistanceToStart() const;
  double GetDistanceToEnd() const;
  // The distance to the nearer end over the parameter length; 0 when either is 0, when the
  // division is not a normal number, and without p-curve.
  double GetRelativeDistanceToEnds() const;
};

struct KelM2TuvAutoIntersectionRecord {
  KelM2TuvAutoIntersectionSide _side1;  // the first p-curve of the pair
  KelM2TuvAutoIntersectionSide _side2;
};

// The working data of the input p-curve checks on a list of p-curves in boundary order. The
// v-edges use it alone, on two p-curves, for the crossing records.
class KelM2TuvLPCurvesInCheckData {
 public:
  explicit KelM2TuvLPCurvesInCheckData(const KelM2TuvTransferContext& context);
  ~KelM2TuvLPCurvesInCheckData();
  KelM2TuvLPCurvesInCheckData(const KelM2TuvLPCurvesInCheckData&) = delete;
  KelM2TuvLPCurvesInCheckData& operator=(const KelM2TuvLPCurvesInCheckData&) = delete;

  void SetPCurves(const KelListPtrKelPCurve& pcurves) { _pcurves = pcurves; }
  const KelListPtrKelPCurve& GetPCurves() const { return _pcurves; }
  // Whether no two consecutive p-curves of one surface cross at inner points; a negative
  // tolerance (or -1.0) leaves the host's own. Every flagged crossing is recorded, and any
  // flagged crossing fails its pair.
  bool CheckPCurvesAutoIntersection(const KelM2TuvTransferContext& context, double extremityTol,
                                    double confusionTol);
  // Whether the boundary passes from one surface to the next only where they do not lie on
  // each other; afterwards the pair lists hold the failing pairs of this check alone.
  bool CheckPCurvesWalkingValidity(double pointTol, double curveTol);
  // The records and their count for a list of two p-curves; otherwise null and 0.
  int GetAutoIntersections(KelM2TuvAutoIntersectionRecord*& records) const;
  // The failing pairs into the error trace, after the face they bound (which may be null).
  void DumpPCurvesWalkingValidity(const char* title, KelM2TuvObject* face);

  const KelListPtrKelPCurve& GetPairsA() const { return _pairsA; }
  const KelListPtrKelPCurve& GetPairsB() const { return _pairsB; }
  int GetRecordCount() const { return _count; }
  const KelM2TuvAutoIntersectionRecord& GetRecord(int i) const { return _records[i]; }  // 0-based
  double GetExtremityTol() const { return _extremityTol; }
  double GetConfusionTol() const { return _confusionTol; }
  int GetKeepOnlyInteriorPoints() const { return _keepOnlyInteriorPoints; }

  // Whether the p-curve runs along a border of its surface's limits within the tolerance;
  // kind tells which iso (1: U constant, 2: V constant, 0: neither found), and param takes a
  // parameter of the surface off its borders in the other directions.
  static bool IsPCurveOnSurfaceBorder(KelPCurve* pcurve, double tolerance, int& kind, KelSurParam& param);

 private:
  void AddRecord(const KelM2TuvAutoIntersectionRecord& record);
  // Whether the point of the first surface at the parameter lies on the second surface.
  bool IsOnOtherSurface(KelSurface* from, const KelSurParam& param, KelSurface* onto, double pointTol) const;

  const KelM2TuvTransferContext& _context;  // the engine's, which outlives the check
  KelListPtrKelPCurve _pcurves;
  KelListPtrKelPCurve _pairsA, _pairsB;
  std::unique_ptr<KelM2TuvAutoIntersectionRecord[]> _records;
  int _capacity = 0;
  int _count = 0;
  double _extremityTol = -1.0;
  double _confusionTol = -1.0;
  int _keepOnlyInteriorPoints = 1;
  int _closed = 1;
};
