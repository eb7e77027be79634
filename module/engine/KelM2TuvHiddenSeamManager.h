#pragma once
#include <unordered_map>

#include "KelListPtr.h"
#include "KelM2TuvObject.h"

class KelBody;
class KelEdge;
class KelFace;
class KelGevHashTableWithAssoc;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelVertex;

// A record of a cell that lies on an internal seam, made while faces are migrated: a v-edge
// record (kind 10) or a vertex record (kind 20); 0 while not set.
class KelM2TuvHiddenSeamInfo {
 public:
  enum { Unset = 0, VEdgeKind = 10, VertexKind = 20 };
  virtual ~KelM2TuvHiddenSeamInfo() = default;
  int GetType() const { return _kind; }
  virtual void Dump(const char* prefix) const = 0;

 protected:
  int _kind = Unset;
};

// A v-edge of a virtual contour, its host face and the host edge made for it. None owned.
class KelM2TuvHiddenSeamEdgeInfo : public KelM2TuvHiddenSeamInfo {
 public:
  enum { HIDDENSEAM_UNK = 0, HIDDENSEAMVEDGE_MERGING = 1, HIDDENSEAMVEDGE_SEAMMFA = 2 };
  void Set(KelM2TuvVEdge* vedge, KelM2TuvVContour* contour, KelFace* face, KelEdge* edge, int status);
  KelM2TuvVEdge* GetVEdge() const { return _vedge; }
  KelM2TuvVContour* GetContour() const { return _contour; }
  KelFace* GetFace() const { return _face; }
  KelEdge* GetEdge() const { return _edge; }
  void SetEdge(KelEdge* edge) { _edge = edge; }
  int GetStatus() const { return _status; }
  void Dump(const char* prefix) const override;

 private:
  KelM2TuvVEdge* _vedge = nullptr;
  KelM2TuvVContour* _contour = nullptr;
  KelFace* _face = nullptr;
  KelEdge* _edge = nullptr;
  int _status = HIDDENSEAM_UNK;
};

// A host vertex built between two v-edges, held with one reference.
class KelM2TuvHiddenSeamVertexInfo : public KelM2TuvHiddenSeamInfo {
 public:
  KelM2TuvHiddenSeamVertexInfo() = default;
  ~KelM2TuvHiddenSeamVertexInfo() override;
  KelM2TuvHiddenSeamVertexInfo(const KelM2TuvHiddenSeamVertexInfo&) = delete;
  KelM2TuvHiddenSeamVertexInfo& operator=(const KelM2TuvHiddenSeamVertexInfo&) = delete;
  // Nothing changes unless all three are given.
  void Set(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelVertex* vertex);
  KelVertex* GetVertex() const { return _vertex; }
  KelM2TuvVEdge* GetVEdge1() const { return _vedge1; }
  KelM2TuvVEdge* GetVEdge2() const { return _vedge2; }
  void Dump(const char*) const override {}

 private:
  KelM2TuvVEdge* _vedge1 = nullptr;
  KelM2TuvVEdge* _vedge2 = nullptr;
  KelVertex* _vertex = nullptr;  // one reference
};

using KelListOfKelM2TuvHiddenSeamInfo = KelListPtr<KelM2TuvHiddenSeamInfo>;

// One host edge that v-edge records designate, with the host faces on its two sides.
class KelM2TuvHiddenSeamEdge {
 public:
  KelM2TuvHiddenSeamEdge() = default;
  KelM2TuvHiddenSeamEdge(const KelM2TuvHiddenSeamEdge&) = delete;
  KelM2TuvHiddenSeamEdge& operator=(const KelM2TuvHiddenSeamEdge&) = delete;

  void SetEdge(KelEdge* edge) { _edge = edge; }
  // Null once the cell merger deleted the edge.
  KelEdge* GetEdge() const { return _deleted ? nullptr : _edge; }
  // Appends a record (not owned); answers the number of records, 0 for a null one.
  int AddInfo(KelM2TuvHiddenSeamInfo* info);
  const KelListOfKelM2TuvHiddenSeamInfo& GetInfos() const { return _infos; }
  // The faces of exactly two records; answers the number of faces filled, or the number of
  // records when it is not two.
  int FillTfaces();
  KelFace* GetFace1() const { return _face1; }
  KelFace* GetFace2() const { return _face2; }
  int GetNbFaces() const { return _ncfa; }
  bool IsMarked() const { return _marked != 0; }
  void SetMarked(bool marked) { _marked = marked ? 1 : 0; }
  bool IsDeleted() const { return _deleted != 0; }
  void SetDeleted() { _deleted = 1; }
  // The edge's typed tag, then "_" and those of the two faces when full is set.
  void AddStr(KelUnicodeString& text, bool full) const;

 private:
  KelEdge* _edge = nullptr;
  KelFace* _face1 = nullptr;
  KelFace* _face2 = nullptr;
  int _ncfa = 0;
  KelListOfKelM2TuvHiddenSeamInfo _infos;  // not owned
  unsigned char _marked = 0;
  unsigned char _deleted = 0;
};

// The hidden-seam records of the engine's transfers, and the flagging of the cells they
// designate in the result body through the host's hidden-seam decorator.
//
// Records belong to the transfer that made them: each BuildEdgesFromInfos groups the records
// registered since the one before and lets the earlier records and their edges go, so that a
// record is never counted twice, nor a cell of an earlier transfer looked at again.
class KelM2TuvHiddenSeamManager : public KelM2TuvObject {
 public:
  explicit KelM2TuvHiddenSeamManager(KelM2TuvEngine* engine);
  ~KelM2TuvHiddenSeamManager() override;
  KelM2TuvHiddenSeamManager(const KelM2TuvHiddenSeamManager&) = delete;
  KelM2TuvHiddenSeamManager& operator=(const KelM2TuvHiddenSeamManager&) = delete;

  // Each answers the record's 1-based index, 0 when nothing was registered.
  int AddVEdgeInfo(KelM2TuvVEdge* vedge, KelM2TuvVContour* contour, KelFace* face, KelEdge* edge, int status);
  int AddVertexInfo(KelM2TuvVEdge* vedge1, KelM2TuvVEdge* vedge2, KelVertex* vertex);
  int GetNbInfos() const { return _infos.Size(); }
  // A merge of two host edges deleted `dead` and kept `survivor`, which the v-edges of both now
  // hold: the v-edge records of the dead edge designate the survivor from then on, so that
  // none names a dead cell, nor the cell the host may later make at its address.
  void ReplaceMergedEdge(const KelEdge* dead, KelEdge* survivor);

  void BuildEdgesFromInfos();
  int GetFacesKelM2TuvHiddenSeamEdge(KelBody* body);
  int CheckDeletedCED();
  KelM2TuvHiddenSeamEdge* FindHiddenSeamEdge(KelEdge* edge) const;
  int GetNbHiddenSeamEdges() const { return _edges.Size(); }
  void DumpHiddenSeamManager(KelBody* body) const;

  void TraceIdent(KelUnicodeString& text) const override;

 private:
  int Register(KelM2TuvHiddenSeamInfo* info);
  void ReleaseBuiltTransfer();
  void FlagEdges(KelSoftwareConfiguration* configuration);
  void FlagEdgeEndVertices(KelBody* body, KelSoftwareConfiguration* configuration);
  void FlagVerticesBetweenVEdges(KelSoftwareConfiguration* configuration);

  KelListOfKelM2TuvHiddenSeamInfo _infos;      // owned
  KelListPtr<KelM2TuvHiddenSeamEdge> _edges;  // owned
  KelGevHashTableWithAssoc* _edgeTable;       // owned; host edge -> hidden-seam edge
  int _deletedCount = -1;
  int _builtInfos = 0;  // the first records, grouped by the last BuildEdgesFromInfos
  // The v-edge records not yet grouped, by the host edge each designates; not owned.
  std::unordered_multimap<const KelEdge*, KelM2TuvHiddenSeamEdgeInfo*> _recordsByEdge;
};
