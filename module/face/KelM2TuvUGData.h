#pragma once

class KelGeoFactory;
class KelM2TuvEdge;
class KelM2TuvExtremityPair;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObject;
class KelM2TuvVEdge;
class KelPLine;

// The geometry of one side of the seam joining the two loops of a two-loop ("UG") face: the
// extremity pair across which the new edge runs, and the p-line drawn between its two patch
// parameters, which becomes the curve of that edge (and is therefore not removed here).
// Owned: the copy of the pair.
class KelM2TuvUGGeomData {
 public:
  KelM2TuvUGGeomData(KelM2TuvFace* face, const KelM2TuvExtremityPair& pair, unsigned char traceFlag);
  virtual ~KelM2TuvUGGeomData();
  KelM2TuvUGGeomData(const KelM2TuvUGGeomData&) = delete;
  KelM2TuvUGGeomData& operator=(const KelM2TuvUGGeomData&) = delete;

  bool IsDegenerated() const { return _degenerated != 0; }
  KelM2TuvExtremityPair* GetPair() const { return _pair; }
  KelPLine* GetPLine() const { return _pline; }
  // The p-line is no longer this record's business (removed from its factory by the caller).
  void ForgetPLine() { _pline = nullptr; }

  // The straight p-line between the pair's two patch parameters, on their patch. False without
  // factory, on a degenerated pair, across two patches, or when none could be drawn.
  bool CreateUGPLine(KelGeoFactory* factory);

 private:
  KelM2TuvFace* _face;  // not owned
  unsigned char _degenerated = 0;
  KelPLine* _pline = nullptr;  // the host p-line once drawn; it goes to the new edge
  KelM2TuvExtremityPair* _pair;  // owned
  unsigned char _traceFlag;
};

// What is known of a face whose loops run around its closed surface, filled by the exotic
// manager's recognition (KelM2TuvExoticManager::FindExoticUGTopology): the number of loops,
// how many of them are open in the surface's parameters (0 to 2: recognition stops at a
// third), which directions the surface closes in, and the first two open loops, which the
// conversion joins into one loop closed in UV.
//
// Owned: the two geometric data and the two edges the conversion makes. Not owned: the face
// and its loops.
class KelM2TuvUGData {
 public:
  explicit KelM2TuvUGData(KelM2TuvFace* face);
  // The copy of a record: counts, closure, face, loops and trace flag. Neither the geometric
  // data nor the edges are copied: each record deletes the edges it holds, and a copy that
  // held them too would delete them a second time.
  KelM2TuvUGData(const KelM2TuvUGData& other);
  KelM2TuvUGData& operator=(const KelM2TuvUGData&) = delete;
  // Takes the new edges back out of the merged loop and deletes them, with the geometric
  // data.
  virtual ~KelM2TuvUGData();

  void SetNbLoops(int n) { _nbLoops = n; }
  void SetNbLoopsNotClosedInUV(int n) { _nbLoopsNotClosedInUV = n; }
  // 1: closed on iso-parameter 1 only, 2: on iso-parameter 2 only, 3: on both.
  void SetClosure(int closure) { _closure = closure; }
  void SetUGLoop1(KelM2TuvLoop* loop) { _ugLoop1 = loop; }
  void SetUGLoop2(KelM2TuvLoop* loop) { _ugLoop2 = loop; }
  int GetNbLoops() const { return _nbLoops; }
  int GetNbLoopsNotClosedInUV() const { return _nbLoopsNotClosedInUV; }
  int GetClosure() const { return _closure; }
  KelM2TuvFace* GetFace() const { return _face; }
  KelM2TuvLoop* GetUGLoop1() const { return _ugLoop1; }
  KelM2TuvLoop* GetUGLoop2() const { return _ugLoop2; }
  KelM2TuvEdge* GetUGEdge1() const { return _ugEdge1; }
  KelM2TuvEdge* GetUGEdge2() const { return _ugEdge2; }
  bool GetTraceFlag() const { return _traceFlag != 0; }

  bool IsOneLoopFace() const { return _nbLoops == 1; }
  // Some loop closes in UV: two or more loops, not all of them open.
  bool HasLoopsClosedInUV() const { return _nbLoops >= 2 && _nbLoopsNotClosedInUV != _nbLoops; }
  // The two-loop configuration the conversion takes: exactly two open loops, both recorded
  // and neither empty.
  bool IsUGConfig() const;
  // Two loops, both open, of one edge each.
  bool IsStandard() const;

  KelM2TuvUGGeomData* GetGeomData1() const { return _geomData1; }
  KelM2TuvUGGeomData* GetGeomData2() const { return _geomData2; }

  // The conversion into one loop closed in UV, and the merge of its two new edges into one
  // seam edge at level 8. A failure once the loops have begun to merge cannot leave the face
  // to go on half converted: it fails the face ("InvalidDomainERR_410", naming the step).
  bool Run();
  bool MergeUGEdgesOnSeam();
  // The caller deleted the loop: this record no longer names it.
  void ForgetLoop(const KelM2TuvLoop* loop);

  // The steps of Run, in their order, public so that each can be driven alone.
  bool ConvertUGLoopsOnSpec();
  bool CreateUGPLinesBetweenUGLoops();
  bool CreateUGEdgesFromUGPlines();
  bool InsertUGEdgesInFace();
  bool RelinkUG_all_VED();
  bool UGData_CheckLOO();
  // What those steps are made of.
  bool GetUGLoopCrossingSeamExtremities(KelM2TuvLoop* loop, KelM2TuvExtremityPair& pair);
  bool CheckUGLoopListOrder(KelM2TuvLoop* loop, const KelM2TuvExtremityPair& pair, KelM2TuvEdge*& start);
  bool TranslateUGLoopListOrder(KelM2TuvLoop* loop, KelM2TuvEdge* start);
  bool SyncExtWithUGLoopOrientedExt(KelM2TuvLoop* loop, KelM2TuvExtremityPair& pair);
  bool CheckUGLoopsOrient(const KelM2TuvExtremityPair& pair1, const KelM2TuvExtremityPair& pair2, bool& invert);
  bool AllocAndSetUGGeomData(const KelM2TuvExtremityPair& pair1, const KelM2TuvExtremityPair& pair2);
  bool CheckUGPLines(KelPLine* pline1, KelPLine* pline2);
  bool ComputeUGEdgeSide(KelM2TuvEdge* edge, const KelM2TuvUGGeomData* geomData, short& side);
  bool GetUGEdgeConnectedWithLoopEnd(KelM2TuvLoop* loop, KelM2TuvEdge*& edge);
  bool UnlinkUG_VED1_VED2(KelM2TuvVEdge* v, KelM2TuvVEdge* w, KelM2TuvLoop* loop);
  bool RelinkUG_VED1_VED2(KelM2TuvVEdge* v, KelM2TuvVEdge* w, KelM2TuvLoop* loop);
  void DumpUGConfig() const;

 protected:
  // Whether InsertUGEdgesInFace has appended an edge to loop 1: from then on loop 1 is no
  // longer the loop it was.
  bool _loopsMerging = false;

 private:
  // The first M edge of the loop in its walking order, null when it has none.
  static KelM2TuvEdge* FirstEdge(const KelM2TuvLoop* loop);
  void DeleteGeomData();
  // With the trace flag: "name {" when a step opens, "name }", the object it worked on and
  // "__OK" or "__KO" when it closes. Close answers ok.
  void TraceOpen(const char* name) const;
  bool TraceClose(const char* name, const KelM2TuvObject* object, bool ok) const;
  // Step failure: the line of the step on the face's error output; once the loops have begun
  // to merge, the face fails with it.
  bool StepFailed(const char* line, const char* step);

 protected:
  int _nbLoops = 0;
  int _nbLoopsNotClosedInUV = 0;
  int _closure = 0;
  KelM2TuvFace* _face;                     // not owned
  KelM2TuvLoop* _ugLoop1 = nullptr;        // not owned
  KelM2TuvLoop* _ugLoop2 = nullptr;        // not owned
  KelM2TuvUGGeomData* _geomData1 = nullptr;  // owned
  KelM2TuvUGGeomData* _geomData2 = nullptr;  // owned
  KelM2TuvEdge* _ugEdge1 = nullptr;        // owned
  KelM2TuvEdge* _ugEdge2 = nullptr;        // owned
  unsigned char _traceFlag = 0;
};
