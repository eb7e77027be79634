#pragma once
#include <cstdint>

#include "KelListPtrs.h"
#include "KelM2TuvMask.h"
#include "KelM2TuvMigrObject.h"
#include "KelMathPoint.h"
#include "KelRawCollVal.h"

class KelMMMPCurve;
class KelMMMPCurveConverter;
class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvSurface;

// The implementation object of an M p-curve: the geometry of one M edge in the parameter
// space of the surface of one face. The host p-curves are asked of the M p-curve once and
// kept with one orientation for the whole list; entries may be null. The p-curves live in
// the host factory; the list does not own them.
class KelM2TuvPCurve : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvPCurve)

 public:
  KelM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurve* mpcurve, uint64_t key);
  ~KelM2TuvPCurve() override;

  // Object record (KelM2TuvGeometryRecord.cpp); converters keep it.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  // Replay checks: valid when it holds host p-curves; its geometry is its C2 p-curves.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override;
  // The p-curves and their orientation. A host error of the M p-curve is raised again once
  // what it appended has been kept.
  virtual void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation);

  // Both lists are emptied, then get every non-null p-curve with the orientation; answers the
  // size of the list, null entries included.
  int GetTuvPCurves(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations) const;
  // Appends the non-null p-curves with the orientation when the p-curve is in the loop being
  // migrated.
  void GetAvailableLPC_MPC(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations);
  void SetCurrentLoop();
  void SetOrientationInMED(const short& orientation) { _oriInMED = orientation; }
  short GetOrientationInMED() const { return _oriInMED; }
  // A deleted face or surface this p-curve was found to lie on is no longer its support.
  void ForgetLinked(KelM2TuvMigrObject* gone) override;
  void SetM2TuvSurface(KelM2TuvSurface* surface) { _surface = surface; }
  KelM2TuvSurface* GetM2TuvSurface() const { return _surface; }
  void SetM2TuvFace(KelM2TuvFace* face) { _MFace = face; }
  KelM2TuvFace* GetM2TuvFace() const { return _MFace; }

  // The start and end of the p-curve as its edge runs (reversed when its orientation in the
  // edge is below 1); the point is left as it is when there is no p-curve to evaluate.
  void GetConsistentStartPoint(KelMathPoint& point) const;
  void GetConsistentEndPoint(KelMathPoint& point) const;
  // The start of the first p-curve and the end of the last, as the list runs.
  void GetStartPoint(KelMathPoint& point) const;
  void GetEndPoint(KelMathPoint& point) const;

  // Debug check of a p-curve list under "MMM_CHECK_GEOMETRY".
  void CheckPCurves(const KelListPtrKelPCurve& pcurves, int orientation);
  void SaveMPC(KelM2TuvEdge* edge, KelM2TuvLoop* loop, KelM2TuvFace* face, int a, int b);
  // The geometric corrections of the check level, in place on the p-curve's own list: the
  // turn-backs of the chain, then the p-curves zigzagging along a boundary of patches. The
  // list and orientation are handed back also when a stage fails, with what was corrected
  // so far; the stage's error is then raised again.
  void CorrectTuvGeometryMPC(KelListPtrKelPCurve& pcurves, int& orientation, KelM2TuvEdge* edge);

 protected:
  // The replay members under the class word of the trace lines.
  int CheckPCurves(const char* what);
  void AppendC2PCurves(const char* what, KelListPtrKelGeometry& geometries);

  KelM2TuvPCurve(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter, uint64_t key);

  KelListPtrKelPCurve _LPCurves;  // not owned; entries may be null
  short _ori = 0;

 private:
  // Mask flags: the last three only record that a correction stage ran.
  enum : unsigned char { SwitchedToExplicit = 1, Corrected = 2, ZEdgeCorrected = 4, DistributionCorrected = 8 };

  // The correction stages.
  void CorrectTuvGeometryMPC(KelM2TuvEdge* edge);
  void CorrectTuvZEdge(KelM2TuvEdge* edge);
  void CorrectTuvPCurveDistribution();
  // The analysers of the chain's turn-backs and their corrections, under "KelM2TuvEdgeAnalyser".
  void AnalyseTuvZEdge(KelM2TuvEdge* edge);
  // Whether the distribution correction applies, traced at level 2.
  bool IsEdgeSimplifToApply() const;

  void Init();
  int IsInCurrentLoop();
  // Tidies a list whose ends are tiny pieces on revolution surfaces.
  void RemoveTinyRevolutionEnds();
  // The first (or last) p-curve at its start (or end), or false with the message.
  bool EvalEnd(bool last, KelMathPoint& point, const char* method) const;

  const KelM2TuvLoop* _loop = nullptr;  // not owned
  KelM2TuvSurface* _surface = nullptr;  // not owned
  KelM2TuvFace* _MFace = nullptr;       // not owned
  short _oriInMED = 0;
  KelM2TuvMask _mask;
};
