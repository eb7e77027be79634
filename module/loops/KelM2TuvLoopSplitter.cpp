/*
 * Finds the simple closed circuits of a loop that touches itself and builds a new loop from a
 * chosen one. Construction groups coinciding junctions into vertices and links these through the
 * v-edges that leave them; ComputeSolutions then enumerates the elementary circuits by a
 * depth-first search with blocking, in the manner of Johnson's algorithm, and checks them for
 * degeneration. GetResult turns a circuit of vertex numbers back into v-edges, and
 * CreateLoopForSolution uses those to pick the edges to move. Both read the stored circuits, so
 * ComputeSolutions has to run first.
 */
#include "KelM2TuvLoopSplitter.h"

#include <new>

#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvNonManifoldArrays.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMMMLoop.h"
#include "KelUnicodeString.h"

namespace {

bool IsCylinderTestInactive() {
  // The variable is looked up on the first call only, so setting it later in the process changes
  // nothing.
  static const bool inactive = KelGetEnv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  return inactive;
}

// The entry of the junction that holds the start of a v-edge along the loop (isStart), or
// its end: the extremity flag of a start is 1 exactly when its side runs backwards.
const FNM_VIFT_Entry* EntryOf(const FNM_VABT_Entry& junction, bool isStart) {
  // An entry fits exactly one of the two roles: with _ext 1 and _sid 0 it is a start, with _ext 1
  // and _sid 1 an end, and any other _ext swaps the two.
  auto holds = [isStart](const FNM_VIFT_Entry& e) { return (e._ext == 1) == (isStart ? e._sid < 1 : e._sid >= 1); };
  if (holds(junction._A)) return &junction._A;
  if (holds(junction._B)) return &junction._B;
  KelM2TuvObject::ErrStr("KelM2TuvLoopSplitter::GetResult : Unexpected Error in orientation\n");
  return nullptr;
}

}  // namespace

KelM2TuvLoopSplitter::KelM2TuvLoopSplitter(FNM_VABT* junctions, KelM2TuvLoop* loop)
    : _junctions(junctions), _loop(loop), _trace(static_cast<unsigned char>(GetTraceLevel() & 0xff)) {
  const int n = junctions && junctions->_entries ? junctions->_count : 0;
  std::vector<bool> taken(static_cast<size_t>(n > 0 ? n : 0), false);
  for (int i = 0; i < n; ++i) {
    // A junction gathered by an earlier one opens no vertex of its own: when junction 0 links to
    // 3, the vertex is {0, 3} and the pass for 3 is skipped. Junction indices count from 0, vertex
    // numbers from 1.
    if (taken[static_cast<size_t>(i)]) continue;
    KelRawCollint vertex;
    vertex.Append(i);
    const KelRawCollint& links = junctions->_entries[i]._links;
    for (int l = 1; l <= links.Size(); ++l) {
      if (links[l] < 0 || links[l] >= n) continue;
      if (!vertex.Locate(links[l])) vertex.Append(links[l]);
      taken[static_cast<size_t>(links[l])] = true;
    }
    _vertices.push_back(vertex);
  }
  _nbVertices = static_cast<int>(_vertices.size());
  _adjacency.assign(static_cast<size_t>(_nbVertices), KelRawCollint());
  _blockLists.assign(static_cast<size_t>(_nbVertices), KelRawCollint());
  _blocked.assign(static_cast<size_t>(_nbVertices), 0);
  // Has to follow the grouping and the sizing of _adjacency, because finding the far end of a
  // v-edge searches all the vertices.
  for (int u = 1; u <= _nbVertices; ++u) GetNeighbourVertices(u);
  if (!_trace || !_loop) return;
  KelUnicodeString text;
  text.AppendPrintf("KelM2TuvLoopSplitter Created for Loop k%d\n", static_cast<int>(static_cast<uint32_t>(_loop->GetId())));
  for (int u = 1; u <= _nbVertices; ++u) {
    text.AppendPrintf("Vertex Nb:%d\n", u);
    const KelRawCollint& next = GetNeighbours(u);
    for (int k = 1; k <= next.Size(); ++k) text.AppendPrintf("shares an edge with Vertex Nb:%d\n", next[k]);
  }
  KelM2TuvObject::OutStr(text);
}

KelM2TuvLoopSplitter::KelM2TuvLoopSplitter(const std::vector<std::vector<int>>& adjacency)
    : _nbVertices(static_cast<int>(adjacency.size())) {
  for (const std::vector<int>& next : adjacency) {
    KelRawCollint list;
    // An out-of-range neighbour would index past the arrays, and a repeated one would yield the
    // same circuit twice.
    for (int w : next)
      if (w >= 1 && w <= _nbVertices && !list.Locate(w)) list.Append(w);
    _adjacency.push_back(list);
  }
  _blockLists.assign(static_cast<size_t>(_nbVertices), KelRawCollint());
  _blocked.assign(static_cast<size_t>(_nbVertices), 0);
}

// Follows the v-edge leaving each junction of u. Two v-edges leading to the same vertex give one
// neighbour, and a v-edge that comes back to u makes u its own neighbour, hence a circuit of one
// vertex.
void KelM2TuvLoopSplitter::GetNeighbourVertices(int u) {
  KelRawCollint& next = _adjacency[static_cast<size_t>(u - 1)];
  const KelRawCollint& vertex = GetVertex(u);
  for (int k = 1; k <= vertex.Size(); ++k) {
    const int w = GetOtherEndVertex(vertex[k]);
    if (w > 0 && !next.Locate(w)) next.Append(w);
  }
}

int KelM2TuvLoopSplitter::GetOtherEndVertex(int j) const {
  const KelM2TuvVEdge* vedge = _junctions->_entries[j]._B._ved;
  if (!vedge) return 0;
  for (int u = 1; u <= _nbVertices; ++u) {
    const KelRawCollint& vertex = GetVertex(u);
    for (int k = 1; k <= vertex.Size(); ++k) {
      const int other = vertex[k];
      // Junction j names the v-edge too, so without this skip it could be taken for its own far
      // end.
      if (other == j) continue;
      const FNM_VABT_Entry& junction = _junctions->_entries[other];
      if (junction._A._ved == vedge || junction._B._ved == vedge) return u;
    }
  }
  return 0;
}

// The elementary circuits whose smallest vertex is s, for every s, each found once: a vertex
// stays blocked while no circuit through it back to s is possible, and is freed, with the
// vertices waiting on it, as soon as one is.
void KelM2TuvLoopSplitter::ComputeSolutions() {
  _solutions.clear();
  _path.RemoveAll();
  for (_start = 1; _start <= _nbVertices; ++_start) {
    // Vertices below _start are never entered by the search, so only the others need a fresh
    // state. With neighbours 1:{2}, 2:{1,3}, 3:{2}, start 1 gives {1,2}, start 2 gives {2,3} and
    // start 3 gives nothing.
    for (int v = _start; v <= _nbVertices; ++v) {
      _blocked[static_cast<size_t>(v - 1)] = 0;
      _blockLists[static_cast<size_t>(v - 1)].RemoveAll();
    }
    FindCircuits(_start);
  }
  const bool onCylinder = !IsCylinderTestInactive() && FNM_IsLoopOnCylinder(_loop);
  for (int k = 1; k <= GetNbSolutions(); ++k) {
    // One degenerate circuit condemns the whole split, so the check stops there; the circuits stay
    // stored.
    if (IsSolutionDegenerated(k, onCylinder)) {
      _degenerated = 1;
      if (_trace) KelM2TuvObject::OutStr("Solution: %d is degenerated\n", k);
      return;
    }
    if (_trace) KelM2TuvObject::OutStr("Solution: %d is NOT degenerated\n", k);
  }
}

// Extends _path by v and answers whether some circuit back to _start closes through it. The path
// is restored before returning, so the caller's loop over neighbours goes on from its own state.
bool KelM2TuvLoopSplitter::FindCircuits(int v) {
  bool found = false;
  _path.Append(v);
  _blocked[static_cast<size_t>(v - 1)] = 1;
  const KelRawCollint& next = GetNeighbours(v);
  for (int k = 1; k <= next.Size(); ++k) {
    const int w = next[k];
    if (w < _start) continue;
    if (w == _start) {
      // The return to the start is implied, not stored: 1 to 2 to 1 is kept as {1, 2}.
      _solutions.push_back(_path);
      found = true;
    } else if (!_blocked[static_cast<size_t>(w - 1)] && FindCircuits(w)) {
      found = true;
    }
  }
  if (found) {
    Unblock(v);
  } else {
    // A dead end stays blocked and waits on each of its neighbours; freeing one of them later
    // frees v, since a way back may then exist.
    for (int k = 1; k <= next.Size(); ++k) {
      if (next[k] < _start) continue;
      KelRawCollint& waiting = _blockLists[static_cast<size_t>(next[k] - 1)];
      if (!waiting.Locate(v)) waiting.Append(v);
    }
  }
  _path.RemovePosition(_path.Size());
  return found;
}

void KelM2TuvLoopSplitter::Unblock(int u) {
  // The flag is cleared before the recursion, so two vertices waiting on each other do not call
  // back and forth for ever.
  _blocked[static_cast<size_t>(u - 1)] = 0;
  KelRawCollint& waiting = _blockLists[static_cast<size_t>(u - 1)];
  while (waiting.Size() > 0) {
    const int w = waiting[1];
    waiting.RemovePosition(1);
    if (_blocked[static_cast<size_t>(w - 1)]) Unblock(w);
  }
}

bool KelM2TuvLoopSplitter::IsSolutionDegenerated(int k, bool onCylinder) const {
  if (!_loop || !_junctions) return false;
  KelM2TuvObjects vedges;
  GetResult(k, vedges, false);
  const int m = vedges.Size();
  KelGeoFactory* factory = _loop->GetFactory();
  const double r = factory ? factory->GetResolution() : 0.0;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int i = 1; i <= m; ++i) {
    KelM2TuvVEdge* a = vedgeCalls.FromObject(vedges[i]);
    // The successor wraps round: with m = 3 the pairs are 1-2, 2-3 and 3-1.
    KelM2TuvVEdge* b = vedgeCalls.FromObject(vedges[i % m + 1]);
    if (!a || !b) continue;
    if (onCylinder) {
      // On a cylinder the curves are not compared; only a circuit of two v-edges, one of them with
      // more than one face, counts as degenerate.
      if (m == 2 && (vedgeCalls.GetNbFaces(a) > 1 || vedgeCalls.GetNbFaces(b) > 1)) return true;
      continue;
    }
    KelEdgeCurve* curveA = vedgeCalls.GetEdgeCurve(a);
    KelEdgeCurve* curveB = vedgeCalls.GetEdgeCurve(b);
    // A circuit of one v-edge would be compared with itself, so it is left out.
    if (m < 2 || !curveA || !curveB) continue;
    const short code = KelM2TuvConfusionGeomTool::TryConfusion(_loop->GetContext(), curveA, curveB, 2 * r);
    if (code != 0) return true;
  }
  return false;
}

bool KelM2TuvLoopSplitter::GetResult(int k, KelM2TuvObjects& vedges, bool trace) const {
  if (k < 1 || k > GetNbSolutions() || !_junctions) return false;
  const KelRawCollint& circuit = GetSolution(k);
  const int n = circuit.Size();
  bool complete = true;
  KelUnicodeString line;
  for (int i = 1; i <= n; ++i) {
    const KelRawCollint& u = GetVertex(circuit[i]);
    const KelRawCollint& w = GetVertex(circuit[i % n + 1]);
    KelM2TuvVEdge* joining = nullptr;
    // Searches for a v-edge that starts at a junction of u and ends at a junction of w; the first
    // match wins. Checking both roles keeps a v-edge running from w to u from being taken instead.
    for (int a = 1; a <= u.Size() && !joining; ++a) {
      const FNM_VIFT_Entry* start = EntryOf(_junctions->_entries[u[a]], true);
      if (!start) continue;
      for (int b = 1; b <= w.Size() && !joining; ++b) {
        const FNM_VIFT_Entry* end = EntryOf(_junctions->_entries[w[b]], false);
        if (end && end->_ved == start->_ved) joining = start->_ved;
      }
    }
    KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
    if (joining)
      vedges.Append(vedgeCalls.AsObject(joining));
    else
      complete = false;
    if (trace && _trace) {
      line.AppendPrintf("%d->", circuit[i]);
      if (joining)
        line.AppendPrintf("i%d->", vedgeCalls.AsObject(joining)->GetM2TuvObjectId());
      else
        line.Append("i?" "?->");
      if (i == n) line.AppendPrintf("%d\n", circuit[1]);
    }
  }
  if (trace && _trace) KelM2TuvObject::OutStr(line);
  return complete;
}

// Each MED of the circuit moves to the new loop, which takes the old loop's place among the
// MED's incident loops: a MED shared with another face keeps that face's loop where it was.
KelM2TuvLoop* KelM2TuvLoopSplitter::CreateLoopForSolution(int k) {
  if (!_loop) return nullptr;
  KelM2TuvObjects vedges;
  GetResult(k, vedges, true);
  KelM2TuvFace* face = _loop->GetFatherFace();
  auto* mloop = static_cast<KelMMMLoop*>(_loop->GetInterface());
  auto* created = new (std::nothrow) KelM2TuvLoop(_loop->GetEngine(), face, mloop, 0);
  if (!created) return nullptr;
  if (face) KelM2TuvFaceServices::Get().AddLoop(face, created, 1);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  int moved = 0;
  // Walking the old loop, not the circuit, gives the new loop its MEDs in the old order. The walk
  // ends early once as many MEDs have moved as there are v-edges.
  for (int i = 1; i <= _loop->GetNbEdges() && moved < vedges.Size(); ++i) {
    KelM2TuvEdge* med = _loop->GetMED_ind(i);
    bool inCircuit = false;
    for (int v = 1; v <= vedges.Size() && !inCircuit; ++v)
      inCircuit = med && vedgeCalls.GetMEdge(vedgeCalls.FromObject(vedges[v])) == med;
    if (!inCircuit) continue;
    for (int side = 1; side <= 2; ++side)
      if (med->GetIncidentLoop(side) == _loop) med->SetIncidentLoop(side, created);
    created->InsertEdge_ind(med, _loop->GetMEDside_ind(i), created->GetNbEdges() + 1);
    ++moved;
  }
  return created;
}
