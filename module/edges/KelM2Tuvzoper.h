#pragma once
#include <vector>

#include "KelCrvLimits.h"
#include "KelListPtrs.h"
#include "KelUnicodeString.h"

class KelGeoFactory;
class KelM2TuvObject;
class KelM2Tuvzoper;
class KelPCurve;
class KelSoftwareConfiguration;
struct KelM2TuvSBVEConfusionPair;

// Status codes of the z-operator's operations.
enum : int { ZoperOK = 0, ZoperKO = 1, ZoperUNDF = -2, ZoperTNGT = -4, ZoperOPER = -5 };
// "OK", "KO", "UNDF", "TNGT", "OPER" or "????".
void AddStrZoperStatus(KelUnicodeString& text, int status);

// States of nodes (written into their pieces too).
enum : int { ZStateUNDF = -1, ZStateKEEP = 1, ZStateSKIP = 2, ZStateSPLT = 3 };

// A p-curve with limits ("zpc"). The p-curve is not owned.
struct ZPCurvePiece {
  explicit ZPCurvePiece(KelM2Tuvzoper* op = nullptr);
  // Copies the limits, measures the length; usable (1) or too short (2).
  void Set(KelPCurve* pcurve, const KelCrvLimits& limits);
  // Everything but the id.
  void CopyFrom(const ZPCurvePiece& other);
  void Reset();
  bool IsUsable() const;
  void AddStr(KelUnicodeString& text) const;

  int _id;
  int _pcurveNumber = 0;
  double _length = -1.0;
  int _state = -1;
  int _limitsSet = 0;
  KelCrvLimits _limits;
  KelPCurve* _pcurve = nullptr;
  KelM2Tuvzoper* _operator;
};

struct ZNode;

// A place where a chain may turn back, seen from both sides.
struct ZCut {
  void SetSide(int side, ZNode* node, const KelCrvParam& param);
  void AddStr(KelUnicodeString& text, int side) const;

  ZNode* _node1 = nullptr;
  ZNode* _node2 = nullptr;
  KelCrvParam _param1, _param2;
  int _set1 = 0, _set2 = 0;
  int _turnBack = -1;  // -1 not evaluated, 0 none, 1 turn-back
  double _maxCurvature = -1.0;
};

// Piece A is the whole piece, piece B the part kept away from the cut it came from.
struct ZNode {
  ZNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation, const KelCrvLimits& limitsA,
        const KelCrvLimits& limitsB);
  virtual ~ZNode() = default;
  void SetState(int state);
  virtual void AddStr(KelUnicodeString& text) const;

  KelM2Tuvzoper* _operator;
  int _id;
  int _orientation;
  ZPCurvePiece _pieceA, _pieceB;
  int _state = ZStateUNDF;
};

// A node of a split tree (the curvature pass): cut at its maximum curvature and split in two
// where its tangent reverses there.
struct ZTreeNode : ZNode {
  ZTreeNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation, const KelCrvLimits& limitsA,
            const KelCrvLimits& limitsB, ZTreeNode* parent);
  ~ZTreeNode() override;
  // Null without operator or p-curve.
  static ZTreeNode* MakeTreeNode(KelM2Tuvzoper* op, KelPCurve* pcurve, int orientation, const KelCrvLimits& limitsA,
                                 const KelCrvLimits& limitsB, ZTreeNode* parent);
  int Run();
  int Fuse();
  // A root's piece: one p-curve with its limits (nothing for another node).
  void GetResult(KelListPtrKelPCurve& out) const;
  bool IsLeaf() const { return !_child1 && !_child2; }
  void AddStr(KelUnicodeString& text) const override;
  void DumpTree(KelUnicodeString& text) const;

  ZTreeNode* _parent;
  ZCut* _cut = nullptr;
  ZTreeNode* _child1 = nullptr;
  ZTreeNode* _child2 = nullptr;
  ZPCurvePiece* _fused = nullptr;
  int _level;
  int _deepest;
};

// The two pieces that meet at a junction of the chain (the tangent pass).
struct ZCutPair {
  ZCutPair(KelM2Tuvzoper* op, KelPCurve* pcurve1, int orientation1, const KelCrvLimits& limits1, KelPCurve* pcurve2,
           int orientation2, const KelCrvLimits& limits2);
  ~ZCutPair();
  int Run();
  int Fuse();
  // The fused piece alone, else both pieces A, each p-curve given its piece's limits.
  void GetResult(KelListPtrKelPCurve& out) const;
  void AddStr(KelUnicodeString& text) const;

  KelM2Tuvzoper* _operator;
  ZCut* _cut = nullptr;
  ZNode* _node1 = nullptr;
  ZNode* _node2 = nullptr;
  ZPCurvePiece* _fused = nullptr;
};

// One run of a pass over a list.
struct ZShot {
  KelListPtrKelPCurve* _input = nullptr;
  KelListPtrKelPCurve* _output = nullptr;
  int _orientation = 1;
  int _level = 0;
  int _count = 0;
  const char* _name = " shoot1";
  const char* _label = "";
  unsigned char _done = 0;
};

// A finer detector of turn-backs in a p-curve chain, driven by the debug switch "KelM2Tuvzc".
// The tangent pass tests every junction of the chain and fuses the two pieces of a junction
// that turns back; the curvature pass cuts each p-curve at its maximum curvature, splits it
// where its tangent reverses, recursively, and fuses the split tree back from its leaves.
// Level 1 only detects, 2 also builds the result lists, 3 and above lets the curvature pass
// put its result in place of the chain. Operations answer status codes and never throw.
class KelM2Tuvzoper {
 public:
  enum Pass { Tangent, Curvature };

  KelM2Tuvzoper(KelM2TuvObject* owner, double tolPoint, double tolCurve, double tolAngle);
  ~KelM2Tuvzoper();
  KelM2Tuvzoper(const KelM2Tuvzoper&) = delete;
  KelM2Tuvzoper& operator=(const KelM2Tuvzoper&) = delete;

  // The count of the first shot: junction turn-backs (tangent) or splits (curvature).
  int ProcessFctLzLarg(KelListPtrKelPCurve* chain, int orientation, Pass pass);
  int LzcceLarg(ZShot& shot);
  int LzcvtLarg(ZShot& shot);
  void GetLzcceResult(KelListPtrKelPCurve& out) const;
  void GetLzcvtResult(KelListPtrKelPCurve& out) const;
  // mode 0 a line, 1 opens a traced method ("INP"), 2 closes it ("OUT"); nothing untraced.
  void TracePCurveList(int mode, const KelListPtrKelPCurve& chain, const char* label) const;
  void TraceOpen(const char* text, const char* format = nullptr, ...) const __attribute__((format(printf, 3, 4)));
  void TraceClose(int status, const char* text, const char* format = nullptr, ...) const
      __attribute__((format(printf, 4, 5)));

  // Every piece, node and fused piece takes the next id; each engine starts them again.
  static void ResetIdCounter();
  static int NextId();
  static int GetIdCounter();
  // "id" and the id, zero-padded to the digits of the counter.
  static void AddStrId(KelUnicodeString& text, int id);

  // The fusion of two pieces across a turn-back.
  static int Fusezcutzcut(KelM2Tuvzoper* op, ZNode* node1, ZNode* node2, ZCutPair* pair);
  static int Fusezcvtzcvt(KelM2Tuvzoper* op, ZTreeNode* child1, ZTreeNode* child2, ZTreeNode* parent);
  static int Interszpczpc(KelM2Tuvzoper* op, const ZPCurvePiece& piece1, const ZPCurvePiece& piece2,
                          ZPCurvePiece*& result);
  static int Intersgeom(KelM2Tuvzoper* op, KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                        const KelCrvLimits* limits2, KelM2TuvSBVEConfusionPair& pair);
  static int Fusegeom(KelM2Tuvzoper* op, KelPCurve* pcurve1, const KelCrvLimits* limits1, KelPCurve* pcurve2,
                      const KelCrvLimits* limits2, KelM2TuvSBVEConfusionPair& pair, ZPCurvePiece*& result);

  KelM2TuvObject* GetOwner() const { return _owner; }
  KelM2TuvObject* GetTraceObject() const { return _traceObject; }
  KelGeoFactory* GetFactory() const;
  KelSoftwareConfiguration* GetSoftwareConfiguration() const;
  double GetTolPoint() const { return _tolerances[0]; }
  double GetTolCurve() const { return _tolerances[1]; }
  double GetTolAngle() const { return _tolerances[2]; }
  int GetMaxSplitDepth() const { return _maxSplitDepth; }
  int GetSplitCount() const { return _splitCount; }
  int GetDeepestLevel() const { return _deepestLevel; }
  int GetTurnBackCount() const { return _turnBackCount; }
  const std::vector<ZTreeNode*>& GetRoots() const { return _roots; }
  const std::vector<ZCutPair*>& GetPairs() const { return _pairs; }
  void AddZcceCount(int n) { _turnBackCount += n; }
  void AddZcvtCount(int n) { _splitCount += n; }
  void UpdateDeepestLevel(int level) {
    if (level > _deepestLevel) _deepestLevel = level;
  }

 private:
  struct ShotSteps;
  void Clear();
  void Trace(const KelUnicodeString& text) const;
  // The one driver of both passes: the units made, run, fused, read and counted.
  int RunShot(ZShot& shot, const ShotSteps& steps);

  KelM2TuvObject* _owner;        // not owned
  KelM2TuvObject* _traceObject;  // the owner when traced, else null
  double _tolerances[3] = {-1.0, -1.0, -1.0};
  std::vector<ZTreeNode*> _roots;  // owned
  std::vector<ZCutPair*> _pairs;   // owned; one slot per p-curve of the chain, the last empty
  int _maxSplitDepth;
  int _splitCount = 0;
  int _deepestLevel = 0;
  int _turnBackCount = 0;
};
