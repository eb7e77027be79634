#pragma once
#include <vector>

#include "KelRawCollVal.h"

struct FNM_VABT;
class KelM2TuvLoop;
class KelM2TuvObjects;

// Cuts a loop that passes more than once through one point into its closed circuits. The
// junctions of the loop found on the same point make one vertex; a v-edge of the loop joins
// the vertex of the junction before it to the vertex of the junction after it. Each elementary
// circuit of that graph is a solution, which becomes a new loop of the face. Lives on its
// caller's stack for one run. Vertices and solutions are numbered from 1.
class KelM2TuvLoopSplitter {
 public:
  KelM2TuvLoopSplitter(FNM_VABT* junctions, KelM2TuvLoop* loop);
  // The circuit search alone, on a graph given as the neighbours of each vertex (1-based).
  explicit KelM2TuvLoopSplitter(const std::vector<std::vector<int>>& adjacency);
  KelM2TuvLoopSplitter(const KelM2TuvLoopSplitter&) = delete;
  KelM2TuvLoopSplitter& operator=(const KelM2TuvLoopSplitter&) = delete;

  // Every elementary circuit, each once, from its smallest vertex; then whether one is
  // degenerate (the loop is then not split).
  void ComputeSolutions();
  bool IsDegenerated() const { return _degenerated != 0; }
  int GetNbSolutions() const { return static_cast<int>(_solutions.size()); }
  const KelRawCollint& GetSolution(int k) const { return _solutions[static_cast<size_t>(k - 1)]; }
  int GetNbVertices() const { return _nbVertices; }
  const KelRawCollint& GetVertex(int u) const { return _vertices[static_cast<size_t>(u - 1)]; }
  const KelRawCollint& GetNeighbours(int u) const { return _adjacency[static_cast<size_t>(u - 1)]; }
  // The v-edges of circuit k in order; false when a pair of its vertices gave none (an
  // orientation fault in the junctions).
  bool GetResult(int k, KelM2TuvObjects& vedges, bool trace) const;
  // A new loop of the face holding the MEDs of circuit k; null without loop.
  KelM2TuvLoop* CreateLoopForSolution(int k);

 private:
  void GetNeighbourVertices(int u);
  // The vertex at the other end of the v-edge that starts at junction j; 0 when none.
  int GetOtherEndVertex(int j) const;
  bool FindCircuits(int v);
  void Unblock(int u);
  bool IsSolutionDegenerated(int k, bool onCylinder) const;

  FNM_VABT* _junctions = nullptr;  // not owned
  std::vector<int> _blocked;
  KelRawCollint _path;
  std::vector<KelRawCollint> _adjacency;
  std::vector<KelRawCollint> _blockLists;
  int _start = 0;
  int _nbVertices = 0;
  std::vector<KelRawCollint> _solutions;
  std::vector<KelRawCollint> _vertices;
  KelM2TuvLoop* _loop = nullptr;  // not owned
  unsigned char _degenerated = 0;
  unsigned char _trace = 0;
};
