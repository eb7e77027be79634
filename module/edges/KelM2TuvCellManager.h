#pragma once
#include <memory>

#include "KelListPtrs.h"
#include "KelM2TuvObject.h"
#include "KelRawCollVal.h"

class KelBody;
class KelCrvParam;
class KelCurve;
class KelEdge;
class KelEdgeCurve;
class KelFace;
class KelGeoFactory;
class KelGeoFactoryProtected;
class KelGeometry;
class KelM2TuvCMCCICCounters;
class KelM2TuvCMCCICStatistics;
class KelM2TuvEdge;
class KelM2TuvMigrObject;
class KelMergedCurve;
class KelPCurve;
class KelPointOnEdgeCurve;
class KelSimCurve;
class KelSoftwareConfiguration;
class KelVertex;
struct KelM2TuvExtremitiesRecord;

// The module's one creator of host cells (vertices and edges) and of the curves that carry
// them (sim curves, merged curves, edge curves). Around the bare host calls it tells the cell
// merger of every new cell, so that a cell born at a dead cell's address is not taken for
// dead; it writes one creation trace for all; and it chooses between the merged edge curve of
// two p-curves and an intersection curve of their surfaces (the CMC/CIC choice), counting
// every decision per transfer.
//
// New cells belong to their body and new curves to their factory: the manager owns only its
// statistics. A curve it works on is held (a reference) for the time of the call and
// released before it returns; what it returns is kept alive by its factory.
//
// The CMC/CIC choice, mode 1 or 2 (0 makes none): the host's edge-curve computation answers a
// merged curve (CMC); when the two faces meet at a clear angle along the whole of it, the
// surfaces are intersected from the ends of the p-curves, and an intersection curve (CIC)
// with the same two ends in the same direction replaces the merged curve. In mode 2 a merged
// curve that the intersection answers is kept when its p-curves are strictly more often
// simple canonical. The curve that loses is removed from its factory.
//
// Simple canonical p-curves are the p-lines: the host has no second canonical p-curve kind,
// so the second of the two kinds never matches. A curve that is not a p-curve on either
// surface is not canonical.
class KelM2TuvCellManager : public KelM2TuvObject {
 public:
  // Without engine (or its factory) the tolerances are those of the host's default
  // tolerance; with one, its point and curve tolerances, and its CMC/CIC mode.
  explicit KelM2TuvCellManager(KelM2TuvEngine* engine);
  ~KelM2TuvCellManager() override;
  KelM2TuvCellManager(const KelM2TuvCellManager&) = delete;
  KelM2TuvCellManager& operator=(const KelM2TuvCellManager&) = delete;

  // A mode of 1 or more makes the statistics when there are none.
  void SetModeCIC(int mode);
  int GetModeCIC() const { return _modeCIC; }
  void SetTolerances(double tolpt, double tolcv);
  double GetTolPt() const { return _tolpt; }
  double GetTolCv() const { return _tolcv; }
  // The M edge whose p-curves are merged; another edge restarts the intersection count.
  void SetCurrentMEdge(KelM2TuvEdge* edge);
  KelM2TuvEdge* GetCurrentMEdge() const { return _currentMEdge; }
  int GetNbSSWI() const { return _nSSWI; }
  void TraceIdent(KelUnicodeString& text) const override;

  // Cells. A null body gives null; a manager without engine, or a body that gives no cell,
  // stops on the host's null trap.
  KelEdge* BodyCreateKelEdge(KelBody* body);
  // The second argument is the host's creation flag, which the host does not read.
  KelVertex* BodyCreateKelVertex(KelBody* body, int unread = 0);
  // An edge on the curve with its two vertices: an edge curve is the edge's curve, any other
  // curve gets a sim curve of its own; missing points on edge curve are made at its limits.
  // With a face the curve must be a p-curve of it, set on the edge too: another curve throws
  // "MiscErrorERR_300" before anything is made.
  KelEdge* CreateKelEdge(KelBody* body, KelCurve* curve, KelFace* face, KelPointOnEdgeCurve* poec1,
                         KelPointOnEdgeCurve* poec2, const char* from);

  // Curves.
  // The sim curve of the curve alone; null when the curve already is an edge curve.
  KelEdgeCurve* S1_CreateKelSimCurve(KelGeoFactoryProtected* factory, KelCurve* curve, const char* from);
  KelSimCurve* S2_CreateKelSimCurve(KelGeoFactoryProtected* factory, KelListPtrKelCurve& curves,
                                    KelRawCollint& orientations, double tolerance, const char* from);
  // The merged curve of two curves matched end to end: low with low and high with high for
  // equal orientations, low with high otherwise. A curve without factory throws
  // "MiscErrorERR_300".
  KelEdgeCurve* M1_CreateKelEdgeCurve(KelCurve* c1, int ori1, KelCurve* c2, int ori2);
  // The last argument is not read; null without factory.
  KelMergedCurve* M2_CreateKelMergedCurve(KelGeoFactoryProtected* factory, KelCurve* c1, KelCurve* c2,
                                          int unread = 0);
  // The edge curve of two p-curves with the CMC/CIC choice. newPc1 and newPc2 are set only
  // when an intersection-step curve replaced the merged curve: its p-curves on the surfaces of
  // pc1 and pc2. Null tells the caller to fall back on M1_CreateKelEdgeCurve.
  KelEdgeCurve* M3_CreateKelEdgeCurve(KelGeoFactory* factory, KelSoftwareConfiguration* config, KelPCurve* pc1,
                                      int ori1, KelPCurve* pc2, int ori2, KelPCurve*& newPc1, KelPCurve*& newPc2);
  // The host's edge curve of two curves; null for any null argument or no result.
  KelEdgeCurve* M4_CreateKelEdgeCurve(KelGeoFactory* factory, KelSoftwareConfiguration* config, KelCurve* c1,
                                      KelCurve* c2);

  // The steps of the CMC/CIC choice.
  bool Is_Transfo_CMCCIC_To_Apply(KelEdgeCurve* cec, KelPCurve* pc1, int ori1, KelPCurve* pc2, int ori2);
  // The faces' angle across the edge curve at param: answers 1 sharp or 2 smooth; convexity
  // -1, 0 or 1 and the signed angle in radians.
  int EvalSharpness(double angleTol, const KelCrvParam& param, KelEdgeCurve* cec, KelPCurve* pc1, int ori1,
                    KelPCurve* pc2, int ori2, int& convexity, double& angle) const;
  KelEdgeCurve* Make_and_Set_SSWI(KelGeoFactory* factory, KelSoftwareConfiguration* config, KelEdgeCurve* cec,
                                  KelPCurve* pc1, int ori1, KelPCurve* pc2, int ori2);
  // -1 unknown, 0 same ends same direction, 1 same ends reversed, 2 an end missed.
  int EvalExtremities(KelM2TuvExtremitiesRecord& record) const;
  void SaveCMCCIC(KelGeoFactory* factory, KelEdgeCurve* cec, KelEdgeCurve* newCec, KelPCurve* pc1, int ori1,
                  KelPCurve* pc2, int ori2) const;
  void DumpCICHistory() const;

  // Statistics, one counter record per transfer while the statistics exist.
  void BeginCMCCICCount(KelM2TuvMigrObject* object, KelBody* body);
  // Counts one step of the choice (the index of its counter) on the curve concerned.
  void IncrementCMCCIC(int counter, KelGeometry* curve);
  void DumpCMCCICCount(const char* title) const;
  KelM2TuvCMCCICStatistics* GetCMCCICStatistics() const { return _CMCCICStats.get(); }
  KelM2TuvCMCCICCounters* GetCMCCICCount() const { return _CMCCICCount; }

  // Texts of cells, with the cell merger's marks when there is a merger.
  void AddStrEdge(KelUnicodeString& text, const KelEdge* edge, const char* prefix, const char* suffix) const;
  void AddStrVertex(KelUnicodeString& text, const KelVertex* vertex, const char* prefix, const char* suffix) const;
  // prefix, both curves, then their lengths.
  KelUnicodeString& AddStrCurvesLengths(KelUnicodeString& text, KelCurve* c1, KelCurve* c2,
                                        const char* prefix) const;
  KelUnicodeString& AddStrCurvesLengthsO1O2(KelUnicodeString& text, KelCurve* c1, int ori1, KelCurve* c2, int ori2,
                                            const char* prefix) const;
  // "o1o2_" then "P" or "N" for each orientation.
  static void AddStrO1O2(KelUnicodeString& text, int ori1, int ori2, const char* prefix);

 private:
  // The creation protocol of a new cell.
  void RegisterNewEdge(KelEdge* edge);
  void RegisterNewVertex(KelVertex* vertex);
  void TraceModeCIC(const char* head) const;
  // The p-curves of the two that are simple canonical.
  static int CountSimpleCanonical(const KelCurve* c1, const KelCurve* c2);
  // Whether the intersection step's curve replaces the merged curve, counting the reasons.
  bool IsNewCurveKept(KelEdgeCurve* cecOne, KelEdgeCurve* cecTwo, KelPCurve* pc1, KelPCurve* pc2);

  int _modeCIC = 0;
  int _traceLevel = 0;
  int _errTrace = 0;
  KelM2TuvEdge* _currentMEdge = nullptr;        // not owned
  KelM2TuvMigrObject* _currentMObject = nullptr;  // not owned
  int _nSSWI = 0;
  std::unique_ptr<KelM2TuvCMCCICStatistics> _CMCCICStats;
  KelM2TuvCMCCICCounters* _CMCCICCount = nullptr;  // owned by _CMCCICStats
  double _tolpt = 0.0;
  double _tolcv = 0.0;
  int _modeTraced = 0;
};
