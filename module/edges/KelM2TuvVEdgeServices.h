#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvSeam.h"

class KelEdge;
class KelEdgeCurve;
class KelMathPoint;
class KelMathVector;
class KelM2TuvCurveBuilder;
class KelM2TuvEdge;
class KelM2TuvEngine;
class KelM2TuvFace;
class KelM2TuvObject;
class KelM2TuvPatch;
class KelM2TuvPatchParam;
class KelM2TuvPatchSideRecord;
class KelM2TuvVEdge;
class KelM2TuvVertex;
class KelUnicodeString;

// What the edges and the loops ask of the v-edges: an edge makes, holds, chains and releases
// the v-edges it is cut into, a loop walks them in its face, from patch to patch. The v-edges
// stand on the floor above both, while edges and loops hold them: this is the seam where those
// two floors call upwards. The v-edges' floor implements it and installs its implementation
// when the module is loaded. Each member answers as the KelM2TuvVEdge member of its name, and
// is called with a non-null v-edge unless it says otherwise.
class KelM2TuvVEdgeServices : public KelM2TuvSeam<KelM2TuvVEdgeServices> {
 public:
  virtual ~KelM2TuvVEdgeServices() = default;

  // The v-edge as the object the lists hold, and back (the object must be a v-edge; null
  // stays null).
  virtual KelM2TuvObject* AsObject(KelM2TuvVEdge* vedge) = 0;
  virtual const KelM2TuvObject* AsObject(const KelM2TuvVEdge* vedge) = 0;
  virtual KelM2TuvVEdge* FromObject(KelM2TuvObject* object) = 0;
  virtual const KelM2TuvVEdge* FromObject(const KelM2TuvObject* object) = 0;

  // Life: made with a count of 1 on the edge's piece of curve, released by its holder.
  virtual KelM2TuvVEdge* Make(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation,
                              KelM2TuvEdge* medge) = 0;
  virtual void Release(KelM2TuvVEdge* vedge) = 0;
  virtual KelM2TuvEdge* GetMEdge(const KelM2TuvVEdge* vedge) = 0;
  virtual void SetMEdge(KelM2TuvVEdge* vedge, KelM2TuvEdge* medge) = 0;
  virtual void SetStartVertexObject(KelM2TuvVEdge* vedge, KelM2TuvVertex* vertex) = 0;
  virtual void SetEndVertexObject(KelM2TuvVEdge* vedge, KelM2TuvVertex* vertex) = 0;

  // Geometry.
  virtual KelMathPoint* GetStartMPt(const KelM2TuvVEdge* vedge) = 0;
  virtual KelMathPoint* GetEndMPt(const KelM2TuvVEdge* vedge) = 0;
  virtual KelMathPoint* GetEndPointNearestTo(const KelM2TuvVEdge* vedge, const KelM2TuvVEdge* other) = 0;
  virtual double GetLength(KelM2TuvVEdge* vedge) = 0;
  virtual KelEdgeCurve* GetEdgeCurve(const KelM2TuvVEdge* vedge) = 0;
  virtual KelM2TuvCurveBuilder* GetCurveBuilder(const KelM2TuvVEdge* vedge) = 0;
  virtual void EvalDerivatives(const KelM2TuvVEdge* vedge, KelMathPoint& point, KelMathVector& d1, double ratio,
                               KelMathVector* d2) = 0;
  // The host edge made of it, or the host edges of its split.
  virtual KelEdge* GetEdge(const KelM2TuvVEdge* vedge) = 0;
  virtual void GetSplitEdges(const KelM2TuvVEdge* vedge, KelListPtrKelEdge& edges) = 0;

  // Chains and links in a face.
  virtual void SetUVData(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatchSideRecord* given[2],
                         const unsigned char* seam) = 0;
  virtual KelM2TuvVEdge* GetChainPrev(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) = 0;
  virtual KelM2TuvVEdge* GetChainNext(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) = 0;
  virtual void SetChainPrev(KelM2TuvVEdge* vedge, KelM2TuvVEdge* previous, KelM2TuvFace* face) = 0;
  virtual void SetChainNext(KelM2TuvVEdge* vedge, KelM2TuvVEdge* next, KelM2TuvFace* face) = 0;
  // The faces that link it.
  virtual int GetNbFaces(const KelM2TuvVEdge* vedge) = 0;
  virtual void Unlink_MFA(KelM2TuvVEdge* vedge, KelM2TuvFace* face) = 0;
  virtual void VEDSuppress(KelM2TuvVEdge* vedge) = 0;
  virtual bool IsUVDestroyed(const KelM2TuvVEdge* vedge) = 0;

  // Side records on the patches of a face.
  virtual int GetUVPatches(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch** patches) = 0;
  virtual int GetUVPatchesWithoutEXC(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch** patches,
                                     int* indexes) = 0;
  virtual bool IsOnUVPatch(const KelM2TuvVEdge* vedge, const KelM2TuvPatch* patch, KelM2TuvFace* face) = 0;
  virtual int GetUVSide(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatch* patch) = 0;
  virtual int GetSideRecordsOnPatch(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatch* patch,
                                    KelM2TuvPatchSideRecord** records) = 0;
  virtual KelM2TuvPatchSideRecord* GetEndPatchParams(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch* patch,
                                                     KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) = 0;
  virtual void CopyEndPatchParams(const KelM2TuvPatchSideRecord* record, KelM2TuvPatchParam& start,
                                  KelM2TuvPatchParam& end) = 0;
  virtual KelM2TuvPatchSideRecord* SelectNearestSideRecord(const KelM2TuvVEdge* vedge,
                                                           KelM2TuvPatchSideRecord** records, int count,
                                                           int orientation, const KelM2TuvPatchParam* start,
                                                           const KelM2TuvPatchParam* end, int& ambiguous) = 0;
  virtual unsigned char GetUVSeamStatus(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) = 0;
  virtual unsigned char IsOnSeamInMFace(const KelM2TuvVEdge* vedge, const KelM2TuvFace* face) = 0;

  // Traces.
  virtual void VEDump(KelM2TuvVEdge* vedge, const char* prefix) = 0;
  virtual void Dump2(KelM2TuvVEdge* vedge) = 0;
  virtual int AddStrChain(KelM2TuvVEdge* vedge, KelUnicodeString& text, KelM2TuvFace* face, const char* prefix,
                          const char* suffix) = 0;
};
