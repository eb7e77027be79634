/*
 * Lets code that knows only the services interface work with v-edges, by turning each virtual call
 * into a call on the class itself. The object holds no data of its own: a v-edge is normally the
 * first argument, and the others are passed on unchanged, so results, output arguments and
 * failures are those of the v-edge. No pointer is tested on the way, so a forwarding call needs a
 * v-edge that is not null. The one instance is registered with the interface during static
 * initialisation, and calls must come after that.
 */
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVEdgeServices.h"

namespace {

// The v-edges' answer to the edges and loops below them: each member forwards one call.
class KelM2TuvVEdgeServicesImpl final : public KelM2TuvVEdgeServices {
 public:
  // The conversion to the base needs the full class definition, which the includes above give;
  // code that has only a forward declaration of the v-edge must come through here. A null v-edge
  // stays null.
  KelM2TuvObject* AsObject(KelM2TuvVEdge* vedge) override { return vedge; }
  const KelM2TuvObject* AsObject(const KelM2TuvVEdge* vedge) override { return vedge; }
  // The cast is not checked at run time: the caller must already know that the object is a v-edge,
  // since any other kind would give undefined behaviour on first use. Null stays null.
  KelM2TuvVEdge* FromObject(KelM2TuvObject* object) override { return static_cast<KelM2TuvVEdge*>(object); }
  const KelM2TuvVEdge* FromObject(const KelM2TuvObject* object) override {
    return static_cast<const KelM2TuvVEdge*>(object);
  }

  // Nothing here keeps the new v-edge, so the caller has to hold the pointer and see to its
  // release.
  KelM2TuvVEdge* Make(KelM2TuvEngine* engine, KelEdgeCurve* edgeCurve, int orientation, KelM2TuvEdge* medge) override {
    return new KelM2TuvVEdge(engine, edgeCurve, orientation, medge);
  }
  // Goes through the v-edge's own Release instead of a delete, so the class keeps control of how
  // its objects end.
  void Release(KelM2TuvVEdge* vedge) override { vedge->Release(); }
  KelM2TuvEdge* GetMEdge(const KelM2TuvVEdge* vedge) override { return vedge->GetMEdge(); }
  void SetMEdge(KelM2TuvVEdge* vedge, KelM2TuvEdge* medge) override { vedge->SetMEdge(medge); }
  void SetStartVertexObject(KelM2TuvVEdge* vedge, KelM2TuvVertex* vertex) override {
    vedge->SetStartVertexObject(vertex);
  }
  void SetEndVertexObject(KelM2TuvVEdge* vedge, KelM2TuvVertex* vertex) override { vedge->SetEndVertexObject(vertex); }

  KelMathPoint* GetStartMPt(const KelM2TuvVEdge* vedge) override { return vedge->GetStartMPt(); }
  KelMathPoint* GetEndMPt(const KelM2TuvVEdge* vedge) override { return vedge->GetEndMPt(); }
  KelMathPoint* GetEndPointNearestTo(const KelM2TuvVEdge* vedge, const KelM2TuvVEdge* other) override {
    return vedge->GetEndPointNearestTo(other);
  }
  double GetLength(KelM2TuvVEdge* vedge) override { return vedge->GetLength(); }
  KelEdgeCurve* GetEdgeCurve(const KelM2TuvVEdge* vedge) override { return vedge->GetEdgeCurve(); }
  KelM2TuvCurveBuilder* GetCurveBuilder(const KelM2TuvVEdge* vedge) override { return vedge->GetCurveBuilder(); }
  void EvalDerivatives(const KelM2TuvVEdge* vedge, KelMathPoint& point, KelMathVector& d1, double ratio,
                       KelMathVector* d2) override {
    vedge->EvalDerivatives(point, d1, ratio, d2);
  }
  KelEdge* GetEdge(const KelM2TuvVEdge* vedge) override { return vedge->GetEdge(); }
  void GetSplitEdges(const KelM2TuvVEdge* vedge, KelListPtrKelEdge& edges) override { vedge->GetSplitEdges(edges); }

  // The [2] in the parameter is no check: the language passes a plain pointer, so the caller must
  // supply two entries itself.
  void SetUVData(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatchSideRecord* given[2],
                 const unsigned char* seam) override {
    vedge->SetUVData(face, given, seam);
  }
  KelM2TuvVEdge* GetChainPrev(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) override {
    return vedge->GetChainPrev(face);
  }
  KelM2TuvVEdge* GetChainNext(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) override {
    return vedge->GetChainNext(face);
  }
  // The neighbour comes before the face in both setters, as in the v-edge's own members.
  void SetChainPrev(KelM2TuvVEdge* vedge, KelM2TuvVEdge* previous, KelM2TuvFace* face) override {
    vedge->SetChainPrev(previous, face);
  }
  void SetChainNext(KelM2TuvVEdge* vedge, KelM2TuvVEdge* next, KelM2TuvFace* face) override {
    vedge->SetChainNext(next, face);
  }
  int GetNbFaces(const KelM2TuvVEdge* vedge) override { return vedge->GetNbFaces(); }
  void Unlink_MFA(KelM2TuvVEdge* vedge, KelM2TuvFace* face) override { vedge->Unlink_MFA(face); }
  void VEDSuppress(KelM2TuvVEdge* vedge) override { vedge->VEDSuppress(); }
  bool IsUVDestroyed(const KelM2TuvVEdge* vedge) override { return vedge->IsUVDestroyed(); }

  // The array is passed without its size, so the caller must provide room for whatever the v-edge
  // writes; the same holds for the indexes of the next member.
  int GetUVPatches(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch** patches) override {
    return vedge->GetUVPatches(face, patches);
  }
  int GetUVPatchesWithoutEXC(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch** patches,
                             int* indexes) override {
    return vedge->GetUVPatchesWithoutEXC(face, patches, indexes);
  }
  bool IsOnUVPatch(const KelM2TuvVEdge* vedge, const KelM2TuvPatch* patch, KelM2TuvFace* face) override {
    return vedge->IsOnUVPatch(patch, face);
  }
  int GetUVSide(const KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatch* patch) override {
    return vedge->GetUVSide(face, patch);
  }
  int GetSideRecordsOnPatch(KelM2TuvVEdge* vedge, KelM2TuvFace* face, const KelM2TuvPatch* patch,
                            KelM2TuvPatchSideRecord** records) override {
    return vedge->GetSideRecordsOnPatch(face, patch, records);
  }
  KelM2TuvPatchSideRecord* GetEndPatchParams(KelM2TuvVEdge* vedge, KelM2TuvFace* face, KelM2TuvPatch* patch,
                                             KelM2TuvPatchParam& start, KelM2TuvPatchParam& end) override {
    return vedge->GetEndPatchParams(face, patch, start, end);
  }
  // Works on the record alone through a static member, so it can be called without a v-edge at
  // hand.
  void CopyEndPatchParams(const KelM2TuvPatchSideRecord* record, KelM2TuvPatchParam& start,
                          KelM2TuvPatchParam& end) override {
    KelM2TuvVEdge::CopyEndPatchParams(record, start, end);
  }
  KelM2TuvPatchSideRecord* SelectNearestSideRecord(const KelM2TuvVEdge* vedge, KelM2TuvPatchSideRecord** records,
                                                   int count, int orientation, const KelM2TuvPatchParam* start,
                                                   const KelM2TuvPatchParam* end, int& ambiguous) override {
    return vedge->SelectNearestSideRecord(records, count, orientation, start, end, ambiguous);
  }
  unsigned char GetUVSeamStatus(const KelM2TuvVEdge* vedge, KelM2TuvFace* face) override {
    return vedge->GetUVSeamStatus(face);
  }
  unsigned char IsOnSeamInMFace(const KelM2TuvVEdge* vedge, const KelM2TuvFace* face) override {
    return vedge->IsOnSeamInMFace(face);
  }

  void VEDump(KelM2TuvVEdge* vedge, const char* prefix) override { vedge->VEDump(prefix); }
  void Dump2(KelM2TuvVEdge* vedge) override { vedge->Dump2(); }
  int AddStrChain(KelM2TuvVEdge* vedge, KelUnicodeString& text, KelM2TuvFace* face, const char* prefix,
                  const char* suffix) override {
    return vedge->AddStrChain(text, face, prefix, suffix);
  }
};

// Must stay defined before the constant below: objects of one source file are initialised in order
// of definition, so the instance is complete when its address is installed. Its static storage
// keeps that address valid after the call. The comma expression drops what Install gives and
// yields true, so the constant serves only to run the call at load time.
KelM2TuvVEdgeServicesImpl services;
// Installed as the library is loaded: no v-edge is made before it is.
const bool installed = (KelM2TuvVEdgeServices::Install(&services), true);

}  // namespace
