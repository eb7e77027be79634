/*
 * Covers a grid of surface cells with one face per cell, neighbours sharing their edges and
 * vertices. MakeGrid drives the work: MakeEdges calls MakeSideBuilders for p-lines, closures and
 * edge builders, then MakeVertices to merge coinciding nodes, and finally makes the edges that the
 * faces use. The steps pass their results through _cells, _vertices and the two closure lists, so
 * their order is fixed. Cells made on the way are noted in _madeCells, which lets RemoveMadeCells
 * undo a failed grid.
 */
#include <algorithm>
#include <map>
#include <numeric>

#include "CreateM2TuvSimCurve.h"
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvSurfShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelShell.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelVertex.h"

namespace {

// Journal type of a p-line made from its surface.
constexpr int PLineFromSurface = 21;

// The nodes of each side, as offsets from the cell's low node (r, c).
struct SideNodes {
  int fromR, fromC, toR, toC;
};
// A side and the opposite side of the neighbouring cell name their common nodes in the same order,
// so it does not matter which of the two cells makes the edge. Side 1 of cell (2, 3) runs from
// node (3, 3) to (3, 4), as does side 3 of cell (3, 3).
constexpr SideNodes Sides[4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}};
// The use of each side in its cell's loop.
constexpr int SideUse[4] = {1, 1, -1, -1};

// Returns the root of the class and shortens the path on the way. With parents 3 to 2, 2 to 1 and
// 1 to 0, looking up 3 hangs it on 1 and then reaches 0.
int Find(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

void Join(std::vector<int>& parent, int a, int b) {
  // Roots are linked, not the nodes given: relinking an inner node would cut it off from its
  // class.
  a = Find(parent, a);
  b = Find(parent, b);
  // The first node met keeps the class, so the vertex is made where the walk first comes.
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

}  // namespace

KelPCurve* KelM2TuvSurfShell::MakePLine(KelSurface* surface, double u0, double v0, double u1, double v1) {
  KelPCurve* line = GetFactory()->CreatePLine(surface, KelSurParam(u0, v0), KelSurParam(u1, v1));
  Report(static_cast<KelGevJournal::Type>(PLineFromSurface), line, surface, nullptr);
  return line;
}

// A cell that already holds a p-line is left untouched, so p-lines set beforehand survive.
void KelM2TuvSurfShell::MakeCellPLines(int r, int c, KelM2TuvSurfShellCell& cell) {
  for (const KelPCurve* pcurve : cell.pcurves)
    if (pcurve) return;
  KelSurface* surface = cell.surface;
  KEL_NULLTRAP(surface);
  const KelSurLimits& limits = surface->GetLimits();
  const double u0 = limits.GetLowU(), u1 = limits.GetHighU(), v0 = limits.GetLowV(), v1 = limits.GetHighV();
  const double ends[4][4] = {{u0, v0, u1, v0}, {u1, v0, u1, v1}, {u0, v1, u1, v1}, {u0, v0, u0, v1}};
  // A side is inner when a grid neighbour lies behind it. Inner sides get a p-line even when
  // degenerate, because MakeSharedSideBuilder throws if either cell of a shared side lacks one.
  const bool inner[4] = {c > 0, r < _nu - 1, c < _nv - 1, r > 0};
  for (int k = 0; k < 4; ++k) {
    const double* e = ends[k];
    // A degenerate outer side (a pole) gets no p-line, hence no edge.
    if (inner[k] || !surface->IsDegenerateBetween(KelSurParam(e[0], e[1]), KelSurParam(e[2], e[3])))
      cell.pcurves[k] = MakePLine(surface, e[0], e[1], e[2], e[3]);
  }
}

// The new cells keep just their surface, the same one for both halves; SplitCellPLines must fill
// in the p-lines afterwards. A 3 by 1 grid split with direction 1 becomes 3 by 2, with 4 by 3
// vertex slots.
void KelM2TuvSurfShell::SplitGrid(int direction) {
  // The builders go first, while the cells still hold the pointers to them.
  DeleteBuilders();
  const std::vector<std::vector<KelM2TuvSurfShellCell>> old = _cells;
  if (direction == 0) {
    _nu += 1;
    _cells.assign(static_cast<size_t>(_nu), std::vector<KelM2TuvSurfShellCell>(static_cast<size_t>(_nv)));
    for (int r = 0; r < _nu; ++r)
      for (int c = 0; c < _nv; ++c) _cells[r][c].surface = old[0][c].surface;
    // If the V ends of the old row meet over its full U range, they also meet over half of it, so
    // both halves take its flag.
    _rowClosed.assign(static_cast<size_t>(_nu), _rowClosed.empty() ? 0 : _rowClosed[0]);
  } else {
    _nv += 1;
    _cells.assign(static_cast<size_t>(_nu), std::vector<KelM2TuvSurfShellCell>(static_cast<size_t>(_nv)));
    for (int r = 0; r < _nu; ++r)
      for (int c = 0; c < _nv; ++c) _cells[r][c].surface = old[r][0].surface;
    _columnClosed.assign(static_cast<size_t>(_nv), _columnClosed.empty() ? 0 : _columnClosed[0]);
  }
  _vertices.assign(static_cast<size_t>(_nu + 1), std::vector<KelVertex*>(static_cast<size_t>(_nv + 1), nullptr));
}

// Cuts at the middle of the range: with V from 0 to 4 and direction 1, a covers 0 to 2 and b
// covers 2 to 4. The surface itself stays whole; the halves differ by their p-lines.
void KelM2TuvSurfShell::SplitCellPLines(KelM2TuvSurfShellCell& a, KelM2TuvSurfShellCell& b, int direction) {
  if (!a.surface || a.surface != b.surface)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfShell::SplitCellPLines : the halves are not on one surface");
  KelSurface* s = a.surface;
  const KelSurLimits& limits = s->GetLimits();
  const double u0 = limits.GetLowU(), u1 = limits.GetHighU(), v0 = limits.GetLowV(), v1 = limits.GetHighV();
  const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
  auto open = [&](double pu0, double pv0, double pu1, double pv1) {
    return !s->IsDegenerateBetween(KelSurParam(pu0, pv0), KelSurParam(pu1, pv1));
  };
  if (direction == 0) {
    // The cut line is made twice because the edge between the halves needs a p-line from both
    // cells. It is not tested for degeneracy, since a shared side may not go without.
    a.pcurves[1] = MakePLine(s, um, v0, um, v1);
    b.pcurves[3] = MakePLine(s, um, v0, um, v1);
    if (open(u0, v0, u1, v0)) {
      a.pcurves[0] = MakePLine(s, u0, v0, um, v0);
      b.pcurves[0] = MakePLine(s, um, v0, u1, v0);
    }
    if (open(u0, v1, u1, v1)) {
      a.pcurves[2] = MakePLine(s, u0, v1, um, v1);
      b.pcurves[2] = MakePLine(s, um, v1, u1, v1);
    }
    if (open(u1, v0, u1, v1)) b.pcurves[1] = MakePLine(s, u1, v0, u1, v1);
    if (open(u0, v0, u0, v1)) a.pcurves[3] = MakePLine(s, u0, v0, u0, v1);
    return;
  }
  a.pcurves[2] = MakePLine(s, u0, vm, u1, vm);
  b.pcurves[0] = MakePLine(s, u0, vm, u1, vm);
  if (open(u1, v0, u1, v1)) {
    a.pcurves[1] = MakePLine(s, u1, v0, u1, vm);
    b.pcurves[1] = MakePLine(s, u1, vm, u1, v1);
  }
  if (open(u0, v0, u0, v1)) {
    a.pcurves[3] = MakePLine(s, u0, v0, u0, vm);
    b.pcurves[3] = MakePLine(s, u0, vm, u0, v1);
  }
  if (open(u0, v0, u1, v0)) a.pcurves[0] = MakePLine(s, u0, v0, u1, v0);
  if (open(u0, v1, u1, v1)) b.pcurves[2] = MakePLine(s, u0, v1, u1, v1);
}

// Across a closure, next is the cell at the other end of the row or column; it receives the same
// builder on its opposite side.
void KelM2TuvSurfShell::MakeSharedSideBuilder(KelM2TuvSurfShellCell& cell, int side, KelM2TuvSurfShellCell* next) {
  const int opposite = (side + 2) % 4;
  // An open side without p-line is degenerate. Its missing builder later tells MakeVertices to
  // merge the side's two nodes.
  if (!cell.pcurves[side] && !next) return;
  if (next && (!cell.pcurves[side] || !next->pcurves[opposite]))
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfShell::MakeSharedSideBuilder : a shared side without p-line");
  KelM2TuvEngine* engine = GetEngine();
  KelGeoFactory* factory = GetFactory();
  KelEdgeCurve* curve = CreateM2TuvSimCurve(engine, factory, cell.pcurves[side], 1,
                                            next ? next->pcurves[opposite] : nullptr, 1, this);
  // Stored before anything else can fail, so that the destructor finds it.
  auto* builder = new KelM2TuvEdgeBuilder(engine, curve, 1);
  cell.builders[side] = builder;
  if (next) next->builders[opposite] = builder;
  builder->BuildPoecs(factory, false, nullptr);
}

// The p-lines come first because the closure test compares them; the closures come next because
// they decide the split and which cells share a builder.
void KelM2TuvSurfShell::MakeSideBuilders() {
  const double resolution = GetFactory()->GetResolution(0);
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c) MakeCellPLines(r, c, _cells[r][c]);
  // A closure reported by the M surface is taken for the whole grid without a geometric test.
  // Otherwise the first and last p-lines of a row or column are compared at the factory's
  // resolution.
  const bool closedU = _surface && _surface->GetClosureOnU(), closedV = _surface && _surface->GetClosureOnV();
  for (int r = 0; r < _nu; ++r)
    _rowClosed[r] = closedV ? 1
                            : static_cast<short>(KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(
                                  GetContext(), _cells[r][0].pcurves[0], _cells[r][_nv - 1].pcurves[2], resolution));
  for (int c = 0; c < _nv; ++c)
    _columnClosed[c] = closedU ? 1
                               : static_cast<short>(KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(
                                     GetContext(), _cells[0][c].pcurves[3], _cells[_nu - 1][c].pcurves[1], resolution));
  // A single column or row that closes on itself would make one face whose side meets
  // itself: it is split in two halves.
  if (_nv == 1 && _rowClosed[0]) {
    // After the split the two cells of a row meet twice: at the cut, and across the closure, where
    // side 2 of cell 1 shares its builder with side 0 of cell 0.
    SplitGrid(1);
    for (int r = 0; r < _nu; ++r) SplitCellPLines(_cells[r][0], _cells[r][1], 1);
  } else if (_nu == 1 && _columnClosed[0]) {
    SplitGrid(0);
    for (int c = 0; c < _nv; ++c) SplitCellPLines(_cells[0][c], _cells[1][c], 0);
  }
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c) {
      // A cell makes the builders of its sides 1 and 2, which also fill sides 3 and 0 of the next
      // cells. The open low borders remain and are made separately. An open 2 by 3 grid without
      // degenerate sides gets 6 + 6 + 3 + 2 = 17 builders.
      KelM2TuvSurfShellCell& cell = _cells[r][c];
      KelM2TuvSurfShellCell* below = r + 1 < _nu ? &_cells[r + 1][c] : _columnClosed[c] ? &_cells[0][c] : nullptr;
      MakeSharedSideBuilder(cell, 1, below);
      KelM2TuvSurfShellCell* right = c + 1 < _nv ? &_cells[r][c + 1] : _rowClosed[r] ? &_cells[r][0] : nullptr;
      MakeSharedSideBuilder(cell, 2, right);
      if (r == 0 && !_columnClosed[c] && cell.pcurves[3] && !cell.builders[3]) {
        MakeSharedSideBuilder(cell, 3, nullptr);
      }
      if (c == 0 && !_rowClosed[r] && cell.pcurves[0] && !cell.builders[0]) {
        MakeSharedSideBuilder(cell, 0, nullptr);
      }
    }
}

// Reuses a vertex already recorded at one of the builder ends, or makes a new one on a macro
// point. A builder that starts and ends at this node is in both lists and so counts as two.
KelVertex* KelM2TuvSurfShell::MakeVertex(const std::vector<KelM2TuvEdgeBuilder*>& starts,
                                         const std::vector<KelM2TuvEdgeBuilder*>& ends) {
  if (starts.size() + ends.size() < 2)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfShell::MakeVertex : fewer than two builders at a node");
  KelPoint* point = nullptr;
  KelVertex* vertex = nullptr;
  for (int end = 0; end < 2 && !vertex; ++end)
    for (KelM2TuvEdgeBuilder* builder : end == 0 ? starts : ends) {
      builder->GetEnd(point, vertex, end);
      if (vertex) break;
      point = nullptr;
    }
  if (!vertex) {
    KelBody* target = KelM2TuvEngineServices::Get().GetTargetBody(GetEngine());
    vertex = GetOrMakeCellManager()->BodyCreateKelVertex(target);
    _madeCells.push_back(vertex);
    point = GetFactory()->CreateMacroPoint();
    vertex->SetPoint(point, 1);
  }
  // A reused point may be of another kind; then no poec is added to it, but the ends are still
  // recorded.
  auto* macro = dynamic_cast<KelMacroPoint*>(point);
  for (int end = 0; end < 2; ++end)
    for (KelM2TuvEdgeBuilder* builder : end == 0 ? starts : ends) {
      KelPoint* recorded = nullptr;
      KelVertex* unused = nullptr;
      builder->GetEnd(recorded, unused, end);
      // An end that already has a point keeps it, and its poec is not added again.
      if (recorded) continue;
      KelPointOnEdgeCurve* poec = end == 0 ? builder->GetStartPoec() : builder->GetEndPoec();
      if (poec && macro) macro->AddPoint(poec);
      builder->SetEnd(point, vertex, end);
    }
  return vertex;
}

void KelM2TuvSurfShell::MakeVertices() {
  // Nodes that are one point share one vertex: the two ends of a side without builder (a
  // degenerate side, a pole), and the nodes a closure puts on each other.
  const int rows = _nu + 1, columns = _nv + 1;
  // Nodes are numbered row by row: a 2 by 3 grid has 3 by 4 nodes, and node (1, 2) is 1 * 4 + 2 =
  // 6. If row 1 is closed, node 4 joins 7 and node 8 joins 11.
  auto node = [columns](int i, int j) { return i * columns + j; };
  std::vector<int> parent(static_cast<size_t>(rows * columns));
  std::iota(parent.begin(), parent.end(), 0);
  for (int r = 0; r < _nu; ++r)
    if (_rowClosed[r])
      for (int i : {r, r + 1}) Join(parent, node(i, 0), node(i, _nv));
  for (int c = 0; c < _nv; ++c)
    if (_columnClosed[c])
      for (int j : {c, c + 1}) Join(parent, node(0, j), node(_nu, j));
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c)
      for (int k = 0; k < 4; ++k)
        if (!_cells[r][c].builders[k]) {
          const SideNodes& s = Sides[k];
          Join(parent, node(r + s.fromR, c + s.fromC), node(r + s.toR, c + s.toC));
        }
  // Each builder end once per node class, whichever cells share the builder.
  std::map<int, std::vector<KelM2TuvEdgeBuilder*>> starts, ends;
  auto addOnce = [](std::vector<KelM2TuvEdgeBuilder*>& list, KelM2TuvEdgeBuilder* builder) {
    if (std::find(list.begin(), list.end(), builder) == list.end()) list.push_back(builder);
  };
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c)
      for (int k = 0; k < 4; ++k)
        if (KelM2TuvEdgeBuilder* builder = _cells[r][c].builders[k]) {
          const SideNodes& s = Sides[k];
          // The class roots serve as keys, so the joins must be finished before this walk.
          addOnce(starts[Find(parent, node(r + s.fromR, c + s.fromC))], builder);
          addOnce(ends[Find(parent, node(r + s.toR, c + s.toC))], builder);
        }
  std::map<int, KelVertex*> made;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const int root = Find(parent, node(i, j));
      KelVertex*& vertex = made[root];
      if (!vertex) vertex = MakeVertex(starts[root], ends[root]);
      _vertices[i][j] = vertex;
    }
}

void KelM2TuvSurfShell::MakeEdges() {
  MakeSideBuilders();
  MakeVertices();
  KelBody* target = KelM2TuvEngineServices::Get().GetTargetBody(GetEngine());
  KEL_NULLTRAP(target);
  KEL_NULLTRAP(GetFactory());
  // One edge per builder: the cells that share a side, through a closure too, share it.
  std::map<KelM2TuvEdgeBuilder*, KelEdge*> edges;
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c)
      for (int k = 0; k < 4; ++k) {
        KelM2TuvSurfShellCell& cell = _cells[r][c];
        KelM2TuvEdgeBuilder* builder = cell.builders[k];
        if (!builder) continue;
        KelEdge*& edge = edges[builder];
        if (!edge) {
          edge = GetOrMakeCellManager()->BodyCreateKelEdge(target);
          _madeCells.push_back(edge);
          edge->SetCurve(builder->GetEdgeCurve(), 1);
          const SideNodes& s = Sides[k];
          KelVertex* from = _vertices[r + s.fromR][c + s.fromC];
          KelVertex* to = _vertices[r + s.toR][c + s.toC];
          edge->SetVertex(from, KelEdge::StartSide);
          edge->SetVertex(to, KelEdge::EndSide);
          from->SetPointOnEdgeCurve(edge, builder->GetStartPoec(), KelEdge::StartSide);
          to->SetPointOnEdgeCurve(edge, builder->GetEndPoec(), KelEdge::EndSide);
        }
        cell.edges[k] = edge;
      }
}

// The shell leaves the body first, then the cells go in reverse order of making: loops and faces
// before the edges they use, and edges before their vertices.
void KelM2TuvSurfShell::RemoveMadeCells() {
  KelGeoFactory* factory = GetFactory();
  KelBody* target = KelM2TuvEngineServices::Get().GetTargetBody(GetEngine());
  if (_shell && target) target->RemoveDomain(_shell);
  for (auto it = _madeCells.rbegin(); it != _madeCells.rend(); ++it) factory->Remove(*it, 0);
  _madeCells.clear();
  _shell = nullptr;
}

void KelM2TuvSurfShell::MakeGrid() {
  KelM2TuvEngine* engine = GetEngine();
  // An error raised inside comes back as a value, so the clean-up can run before it is thrown on.
  KelError* error = GevTkCompatCtx([&] {
    MakeEdges();
    KelBody* target = KelM2TuvEngineServices::Get().GetTargetBody(engine);
    _shell = target->CreateShell(3);
    _madeCells.push_back(_shell);
    // An orientation below 1, including the 0 of a missing M surface, adds the faces with -1.
    const int inShell = GetSurfaceOrientation() >= 1 ? 1 : -1;
    for (int r = 0; r < _nu; ++r)
      for (int c = 0; c < _nv; ++c) {
        KelM2TuvSurfShellCell& cell = _cells[r][c];
        KelFace* face = target->CreateFace();
        _madeCells.push_back(face);
        face->SetSurface(cell.surface, 1);
        KelLoop* loop = target->CreateLoop(1);
        _madeCells.push_back(loop);
        face->AddDomain(loop, 10);
        for (int k = 0; k < 4; ++k) {
          if (!cell.edges[k]) continue;
          // The uses make one round of the cell: up U at low V, up V at high U, back along U, back
          // down V. The edge also takes this cell's own p-line, so a shared edge gets one for both
          // of its faces.
          face->AddBoundingCell(cell.edges[k], SideUse[k], loop);
          cell.edges[k]->AddPCurve(face, cell.pcurves[k], SideUse[k]);
        }
        _shell->AddFace(face, inShell);
      }
  });
  if (error) {
    RemoveMadeCells();
    throw error;
  }
  _madeCells.clear();
  StreamShell("SurfShell2");
}
