#pragma once
#include <vector>

#include "KelM2TuvObject.h"

class KelEdge;
class KelGeometry;
class KelM2TuvEdgeBuilder;
class KelM2TuvSurface;
class KelPCurve;
class KelShell;
class KelSurface;
class KelVertex;

// One cell of the grid of a lone surface: its host surface, and per side its p-line, the
// edge builder it shares with the neighbouring cell and the host edge. The object owns the
// builders (each once, though two cells hold it); the rest belongs to the factory and the
// target body.
struct KelM2TuvSurfShellCell {
  KelSurface* surface = nullptr;
  KelPCurve* pcurves[4] = {nullptr, nullptr, nullptr, nullptr};
  KelM2TuvEdgeBuilder* builders[4] = {nullptr, nullptr, nullptr, nullptr};
  KelEdge* edges[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The host shell that covers the converted grid of an M surface transferred by itself: a
// single simple piece goes to the host's skin operator; a grid gets one face per cell with
// edges and vertices shared between neighbours, across closures and along degenerate sides.
// Rows follow U, columns V; the nodes of cell (r, c) are (r, c) .. (r + 1, c + 1).
class KelM2TuvSurfShell : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvSurfShell)

 public:
  KelM2TuvSurfShell(KelM2TuvEngine* engine, KelM2TuvSurface* surface);
  ~KelM2TuvSurfShell() override;
  KelM2TuvSurfShell(const KelM2TuvSurfShell&) = delete;
  KelM2TuvSurfShell& operator=(const KelM2TuvSurfShell&) = delete;

  void Save() override;

  // Make; its errors go to the caller.
  void Run();
  void Make();
  KelShell* GetShell() const { return _shell; }
  int GetNu() const { return _nu; }
  int GetNv() const { return _nv; }

  // The skin operator's shell of one host surface: 1 when it gave one (then the shell), 0
  // without engine or factory. A run that gives no shell is the internal error.
  int ManageOneSurface(KelSurface* surface);

 private:
  void InitCells();
  // The M surface's orientation, 0 without surface.
  int GetSurfaceOrientation() const;
  // The grid of faces: its edges first, then one face per cell, all in the target body.
  void MakeGrid();
  void MakeEdges();
  void MakeSideBuilders();
  void MakeCellPLines(int r, int c, KelM2TuvSurfShellCell& cell);
  // Doubles the rows (0) or the columns (1) of a grid of one row or column.
  void SplitGrid(int direction);
  // Halves of one surface: a below b in U (0) or in V (1).
  void SplitCellPLines(KelM2TuvSurfShellCell& a, KelM2TuvSurfShellCell& b, int direction);
  // The builder of side 1 or 2 of the cell, shared with the opposite side of next (null: the
  // side alone).
  void MakeSharedSideBuilder(KelM2TuvSurfShellCell& cell, int side, KelM2TuvSurfShellCell* next);
  void MakeVertices();
  KelVertex* MakeVertex(const std::vector<KelM2TuvEdgeBuilder*>& starts, const std::vector<KelM2TuvEdgeBuilder*>& ends);
  KelPCurve* MakePLine(KelSurface* surface, double u0, double v0, double u1, double v1);
  void DeleteBuilders();
  // What a failed grid added to the factory goes again.
  void RemoveMadeCells();
  void StreamShell(const char* label);

  int _nu = 0;
  int _nv = 0;
  std::vector<std::vector<KelM2TuvSurfShellCell>> _cells;
  std::vector<std::vector<KelVertex*>> _vertices;  // not owned
  KelShell* _shell = nullptr;                      // in the target body
  KelM2TuvSurface* _surface;                       // not owned
  std::vector<short> _rowClosed;
  std::vector<short> _columnClosed;
  std::vector<KelGeometry*> _madeCells;  // the grid's cells and shell, until it is made
};
