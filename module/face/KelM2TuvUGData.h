#pragma once

class KelM2TuvEdge;
class KelM2TuvExtremityPair;
class KelM2TuvFace;
class KelM2TuvLoop;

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
  const KelM2TuvExtremityPair* GetPair() const { return _pair; }

 private:
  KelM2TuvFace* _face;  // not owned
  unsigned char _degenerated = 0;
  void* _pline = nullptr;  // the host p-line once drawn; it goes to the new edge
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

  // The conversion into one loop closed in UV, and the merge of its two new edges into one
  // seam edge at level 8.
  bool Run();
  bool MergeUGEdgesOnSeam();

 private:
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
