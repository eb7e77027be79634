#pragma once
#include <memory>

#include "KelCrvParam.h"
#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelMathPoint.h"

class KelCurve;
class KelEdgeCurve;
class KelGeoFactory;
class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelM2TuvVEdge;
class KelPCurve;
class KelPoint;
class KelPointOnEdgeCurve;
class KelVertex;

// The geometry of one v-edge: the host edge curve shared by the v-edge's p-curves on its
// faces, the v-edge's orientation along it, and the two points on edge curve at the edge
// curve's ends (from which the v-edge's vertices are made) with their 3D points.
//
// Oriented ends: the start of the v-edge is member 0 (_poec0, _mpt0, the edge curve's start
// limit) when the orientation is positive and member 1 otherwise; the end is member 1 when
// the orientation is not negative and member 0 otherwise, so an orientation of 0 gives member
// 1 for both.
//
// The points on edge curve live in the host factory; the builder holds no reference on them
// or on the edge curve unless AddRefGeometry is called. The 3D points are its own.
class KelM2TuvCurveBuilder : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvCurveBuilder)

 public:
  KelM2TuvCurveBuilder(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation, KelM2TuvVEdge* vedge);
  ~KelM2TuvCurveBuilder() override;

  void TraceData(KelUnicodeString& text) const override;
  // The current level of the v-edge's M edge; NoLevel without v-edge.
  int CurrentLevel() const override;

  // One host reference more on the edge curve and each point on edge curve there is.
  void AddRefGeometry();
  // Releases each of them; a pointer is kept only while references remain.
  void ReleaseGeometry();
  // Removes the points built so far, then takes the edge curve and the orientation.
  void SetEdgeCurve(KelEdgeCurve* edgeCurve, int orientation);
  // Frees the 3D points and removes the points on edge curve from their factory; nothing
  // for points not built.
  void ResetPoecs();
  // Builds the two points on edge curve and their 3D points, walking the edge curve's
  // members: the leader p-curve's first when one is given, then every other member once, in
  // order. Nothing when the points exist and force is false; with force, the old points go
  // first. A factory is needed only to make new points (null: null trap).
  void BuildPoecs(KelGeoFactory* factory, bool force, KelPCurve* leader);

  KelPointOnEdgeCurve* GetStartPoec() const { return _ori > 0 ? _poec0 : _poec1; }
  KelPointOnEdgeCurve* GetEndPoec() const { return _ori >= 0 ? _poec1 : _poec0; }
  KelMathPoint* GetStartMPt() const { return _ori > 0 ? _mpt0.get() : _mpt1.get(); }
  KelMathPoint* GetEndMPt() const { return _ori >= 0 ? _mpt1.get() : _mpt0.get(); }
  // With a curve: the oriented point on edge curve evaluated on that member at its parameter
  // there. Without: a copy of the oriented 3D point. A missing point goes to the null trap, a
  // curve that is no member of the edge curve to the fatal routine.
  void GetStartPoint(KelMathPoint& point, const KelCurve* curve) const;
  void GetEndPoint(KelMathPoint& point, const KelCurve* curve) const;
  // The edge curve's oriented start and end parameters.
  void GetStartCrvParam(KelCrvParam& param) const;
  void GetEndCrvParam(KelCrvParam& param) const;
  // The oriented start and end parameters of the edge curve on the p-curve (each output
  // when given), and the patch parameters of their surface points on the patch.
  void GetEndSurParams(KelPCurve* pcurve, KelM2TuvPatch* patch, KelCrvParam* curveParam0, KelCrvParam* curveParam1,
                       KelM2TuvPatchParam* patchParam0, KelM2TuvPatchParam* patchParam1) const;
  // The point on edge curve whose 3D point is nearer; _poec1 on a tie. Both 3D points must
  // exist (fatal routine otherwise).
  KelPointOnEdgeCurve* GetPoecNearestTo(const KelMathPoint& point) const;
  // This builder's 3D end point from which the smallest of the four distances to the other
  // builder's end points is measured (_mpt0 on a tie); _mpt0 without other builder. The end
  // points needed must exist (fatal routine otherwise).
  KelMathPoint* GetEndPointNearestTo(const KelM2TuvCurveBuilder* other) const;
  // Empties the list, then appends the members of the edge curve in order.
  void GetCurves(KelListPtrKelCurve& curves) const;
  // Debug save of the edge curve and of the oriented points into the shared save collector.
  void Save(KelM2TuvVEdge* vedge) const;
  // The oriented points on edge curve with their coordinates.
  int AddStrPoecs(KelUnicodeString& text, const char* prefix, const char* suffix) const;
  // OutPCurvesLimited under this class's name.
  static int OutPCurves(const KelListPtrKelPCurve& pcurves, KelM2TuvObject* owner, const char* prefix = nullptr,
                        const char* suffix = nullptr);

  KelEdgeCurve* GetEdgeCurve() const { return _cec; }
  int GetOrientation() const { return _ori; }
  KelM2TuvVEdge* GetVEdge() const { return _ved; }

 private:
  void BuildPoecs_on_crv_of_cec(KelGeoFactory* factory, KelCurve* curve, int orientation);
  // Traces a member whose maximal limits are shorter than the factory's small length.
  void CheckCurveMaxLimits(KelGeoFactory* factory, const KelCurve* curve) const;
  void EndPointOn(const KelPointOnEdgeCurve* poec, const KelMathPoint* stored, KelMathPoint& point,
                  const KelCurve* curve) const;

  int _ori;
  KelEdgeCurve* _cec;
  KelPointOnEdgeCurve* _poec0 = nullptr;
  KelPointOnEdgeCurve* _poec1 = nullptr;
  std::unique_ptr<KelMathPoint> _mpt0;
  std::unique_ptr<KelMathPoint> _mpt1;
  KelM2TuvVEdge* _ved;  // the owner, not owned
};

// A curve builder that also keeps, per end, the host point object and the host vertex of the
// skin shell of a lone surface. It owns neither.
class KelM2TuvEdgeBuilder : public KelM2TuvCurveBuilder {
  KEL_DECLARE_CLASS(KelM2TuvEdgeBuilder)

 public:
  KelM2TuvEdgeBuilder(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation);
  ~KelM2TuvEdgeBuilder() override;

  // End 0 or 1; nothing for another end.
  void GetEnd(KelPoint*& point, KelVertex*& vertex, int end) const;
  void SetEnd(KelPoint* point, KelVertex* vertex, int end);

 private:
  KelPoint* _point0 = nullptr;
  KelPoint* _point1 = nullptr;
  KelVertex* _vertex0 = nullptr;
  KelVertex* _vertex1 = nullptr;
};
