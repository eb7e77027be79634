#pragma once
#include <memory>
#include <unordered_set>

#include "KelListPtr.h"
#include "KelM2TuvObject.h"

class KelEdge;
class KelTopologicalOperator;
class KelVertex;
struct KelM2TuvMergeInfos;

// The merges of host edges and vertices during a transfer, and the registry of the cells they
// killed. The module keeps addresses of host cells in many places after a merge may have
// removed them; every step asks the registry before it touches a cell, and traces print a
// dead cell by its address only, never reading it.
//
// A cell is dead when, held by the module across the host's merge, it has no container any
// more afterwards; each cell tested is held for the time of the merge, so that its memory
// stays valid for the test. The lists hold addresses, never references, each at most once;
// an address leaves a list only when a new cell is born there (reincarnation, told by the
// cell manager), since the host hands freed cell memory to the next cell made.
// Addresses of dead cells in the order they died, each once, with an index so that the
// questions asked for every cell of a transfer do not scan the list.
template <class Cell>
class KelM2TuvCellAddressList {
 public:
  bool Contains(const Cell* cell) const { return cell && _index.count(cell) > 0; }
  // Answers whether the address was listed already.
  bool Add(Cell* cell) {
    if (!_index.insert(cell).second) return true;
    _list.Append(cell);
    return false;
  }
  void Remove(const Cell* cell) {
    if (_index.erase(cell) > 0) _list.RemoveValue(cell);
  }
  int Size() const { return _list.Size(); }
  Cell* operator[](int position) const { return _list[position]; }

 private:
  KelListPtr<Cell> _list;
  std::unordered_set<const Cell*> _index;
};

class KelM2TuvCellMerger : public KelM2TuvObject {
 public:
  explicit KelM2TuvCellMerger(KelM2TuvEngine* engine);
  ~KelM2TuvCellMerger() override;
  KelM2TuvCellMerger(const KelM2TuvCellMerger&) = delete;
  KelM2TuvCellMerger& operator=(const KelM2TuvCellMerger&) = delete;

  // False for a null cell or a list not made yet.
  bool IsDeletedEdge(const KelEdge* edge) const;
  bool IsDeletedVertex(const KelVertex* vertex) const;
  bool IsMergeDeletedVertex(const KelVertex* vertex) const;
  bool IsDeletedOrMergeDeletedVertex(const KelVertex* vertex) const;

  // Null does nothing; a vertex already listed stays listed once.
  void AddDeletedVertex(KelVertex* vertex);
  // Lists the vertex as deleted and as deleted by a merge.
  void AddDeletedVertexByMerge(KelVertex* vertex);
  // A new cell at a listed address is no longer dead.
  void DropReincarnatedEdge(KelEdge* edge);
  void DropReincarnatedVertex(KelVertex* vertex);

  // Merges the second edge into the first with a new host operator on the engine's working
  // body. Answers a merger status: -1 a missing input (the engine, its factory, the factory's
  // protected interface, the top data, the working body or an edge), 0 merged, 1 no operator,
  // 2 a host error inside the merge (flushed, with an error-trace line), 3 no edge curve.
  // Other exceptions pass through.
  int ComputeMergeWithMergeInfos(KelEdge* edge1, KelEdge* edge2, KelM2TuvMergeInfos& infos);
  // The same with the vertices tracked as "KelM2TuvADDREFVER" says; gives the edge flags.
  int ComputeMergeWithTolerance(KelEdge* edge1, KelEdge* edge2, double tolerance, int mode, bool& edge1Deleted,
                                bool& edge2Deleted);
  // Merges the second vertex into the first. Answers 0 merged, 1 no operator, 2 a host error
  // (flushed), and for a missing input 100 no engine, 101 no factory, 102 no protected
  // interface, 103 no top data, 104 no working body, 105 no first vertex, 106 no second one.
  // The operator's result is not activated here: the callers do it.
  int MergeKelVertices(KelVertex* vertex1, KelVertex* vertex2, int mode, bool& vertex1Deleted,
                       bool& vertex2Deleted);
  void ForceActivateOnWorkingBody();

  // A dead edge as its address and " [KelEdge DELETED]", a live one as its tag and address.
  void AddStrEdge(KelUnicodeString& text, const KelEdge* edge, const char* prefix, const char* suffix) const;
  // A vertex with the marks of both lists it may be in.
  void AddStrVertexStatus(KelUnicodeString& text, const KelVertex* vertex, const char* prefix,
                          const char* suffix) const;
  // The address, marked when deleted, without reading the edge.
  static void AddStrEdgeDeleted(KelUnicodeString& text, const KelEdge* edge, bool deleted, const char* prefix,
                                const char* suffix);
  void DumpCellMerger() const;

  void TraceIdent(KelUnicodeString& text) const override;

 private:
  void AddDeletedEdge(KelEdge* edge);
  KelTopologicalOperator* MakeOperator();

  std::unique_ptr<KelTopologicalOperator> _topOperator;  // the last merge's
  KelM2TuvCellAddressList<KelEdge> _deletedEdges;
  KelM2TuvCellAddressList<KelVertex> _deletedVertices;
  KelM2TuvCellAddressList<KelVertex> _mergeDeletedVertices;  // each also in _deletedVertices
};
