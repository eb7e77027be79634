/*
 * Builds a shell over a grid of surface pieces, either as one face through the skin operator or
 * piece by piece through MakeGrid. The constructor sizes the tables from the surface's piece
 * counts and fills in the pieces, so they are ready before Run. Run calls Make, which picks the
 * path from the grid size, the closure of the surface and a setting. The single-face path leaves
 * its result in _shell. The edge builders held by the cells belong to this object and go with it.
 */
#include "KelM2TuvSurfShell.h"

#include <algorithm>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvSurface.h"
#include "KelFace.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopSkinOperator.h"
#include "KelXlatorSaveTuvCollector.h"

KEL_IMPLEMENT_CLASS(KelM2TuvSurfShell, KelM2TuvObject)

KelM2TuvSurfShell::KelM2TuvSurfShell(KelM2TuvEngine* engine, KelM2TuvSurface* surface)
    : KelM2TuvObject(engine, KelM2TuvTypeSUS), _surface(surface) {
  // Without a surface the tables are not sized here, so no cell can be indexed.
  if (!surface) return;
  _nu = surface->GetNu();
  _nv = surface->GetNv();
  InitCells();
}

KelM2TuvSurfShell::~KelM2TuvSurfShell() { DeleteBuilders(); }

void KelM2TuvSurfShell::DeleteBuilders() {
  // Two cells hold each builder, and a closure may hand one to a third side: gather them so
  // that each goes once.
  std::vector<KelM2TuvEdgeBuilder*> builders;
  for (auto& row : _cells)
    for (auto& cell : row)
      for (KelM2TuvEdgeBuilder*& builder : cell.builders) {
        if (builder && std::find(builders.begin(), builders.end(), builder) == builders.end())
          builders.push_back(builder);
        // Every reference is cleared, duplicates too, so a second call finds no builder left to
        // delete.
        builder = nullptr;
      }
  for (KelM2TuvEdgeBuilder* builder : builders) delete builder;
}

void KelM2TuvSurfShell::InitCells() {
  KelListPtrKelSurface surfaces;
  if (_surface) _surface->GetAvailableGeometry(surfaces);
  _cells.assign(static_cast<size_t>(_nu), std::vector<KelM2TuvSurfShellCell>(static_cast<size_t>(_nv)));
  for (int r = 0; r < _nu; ++r)
    for (int c = 0; c < _nv; ++c) {
      // The surfaces come row by row in a 1-based list: with _nv = 3, row 1 and column 0 give
      // position 4. Cells past the end of the list are left without a surface from it.
      const int position = r * _nv + c + 1;
      if (position <= surfaces.Size()) _cells[r][c].surface = surfaces[position];
    }
  // Corners number one more than pieces in each direction: 2 by 3 pieces need 3 by 4 vertices.
  _vertices.assign(static_cast<size_t>(_nu + 1), std::vector<KelVertex*>(static_cast<size_t>(_nv + 1), nullptr));
  _rowClosed.assign(static_cast<size_t>(_nu), 0);
  _columnClosed.assign(static_cast<size_t>(_nv), 0);
}

int KelM2TuvSurfShell::GetSurfaceOrientation() const { return _surface ? _surface->GetOrientation() : 0; }

void KelM2TuvSurfShell::Save() {
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  for (const auto& row : _cells)
    for (const auto& cell : row)
      if (cell.surface) collector->Append(cell.surface);
}

void KelM2TuvSurfShell::Run() {
  // The error comes back as a pointer from the guarded call and is thrown again, so the caller
  // still sees a failure of Make.
  if (KelError* error = GevTkCompatCtx([&] { Make(); })) throw error;
}

void KelM2TuvSurfShell::StreamShell(const char* label) {
  if (KelMathDebug::IsActive() && IsObjectToStream(M2TuvStream_save)) StreamObject(label, M2TuvStream_save, 1);
}

void KelM2TuvSurfShell::Make() {
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  // A single piece has three outcomes. With the setting at 0 it always becomes one face, closed or
  // not. Otherwise it does so when it is elementary or open, and a closed piece of another type
  // falls through to MakeGrid.
  if (_nu == 1 && _nv == 1) {
    KelSurface* surface = _cells[0][0].surface;
    if (KelM2TuvVars::KelM2TuvSurfShellOneSurf == 0) {
      _rowClosed[0] = 0;
      _columnClosed[0] = 0;
      ManageOneSurface(surface);
      StreamShell("SurfShell1");
      return;
    }
    // The host's own closed surfaces of revolution know their seams and poles; any other
    // closed piece is split like a grid.
    const bool elementary = surface && (surface->IsATypeOf(KelCylinderTypeCode) || surface->IsATypeOf(KelConeTypeCode) ||
                                        surface->IsATypeOf(KelSphereTypeCode) || surface->IsATypeOf(KelTorusTypeCode));
    // Closure in one direction is enough to count as closed.
    const bool closed = _surface && (_surface->GetClosureOnU() || _surface->GetClosureOnV());
    if (elementary || !closed) {
      ManageOneSurface(surface);
      return;
    }
  }
  MakeGrid();
}


// Answers 0 without a factory, leaving _shell untouched, and 1 once the shell is stored; a failed
// operator run or a missing body or shell throws instead.
int KelM2TuvSurfShell::ManageOneSurface(KelSurface* surface) {
  KelGeoFactory* factory = GetFactory();
  if (!factory) return 0;
  if (!_rowClosed.empty()) _rowClosed[0] = 0;
  if (!_columnClosed.empty()) _columnClosed[0] = 0;
  KelBody* body = nullptr;
  KelShell* shell = nullptr;
  KelTopSkinOperator* skin = nullptr;
  // The error is held rather than thrown at once, so that the half-made body and the operator are
  // released before it leaves this method.
  KelError* error = GevTkCompatCtx([&] {
    skin = KelCreateTopSkin(factory, GetTopData(), surface, nullptr);
    skin->SetFreezeMode(0);
    skin->Run();
    body = skin->GetResult();
    shell = skin->GetShell();
    // Only a negative orientation inverts the shell; 0, the answer without a surface, keeps it as
    // built.
    if (shell && GetSurfaceOrientation() < 0) shell->Invert();
  });
  // A failed run leaves nothing half made in the factory.
  if (skin && (error || !body || !shell) && skin->GetResult()) factory->Remove(skin->GetResult(), 1);
  // The result body outlives the operator: the operator's reference goes, the factory's stays.
  if (skin) skin->Remove();
  if (error) {
    ErrStr("KelM2TuvSurfShell::ManageOneSurface bug KelSkinOperator\n");
    throw error;
  }
  // Reached when the operator ran without an error yet gave no complete result.
  if (!body || !shell) {
    ErrStr("KelM2TuvSurfShell::ManageOneSurface : no shell provided by KelSkinOperator\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfShell::ManageOneSurface : no shell");
  }
  // Stored only after both checks, so a failed run never replaces the previous value.
  _shell = shell;
  // The shell and its cells stay in the factory for the target body; the body alone goes.
  factory->Remove(body, 0);
  // Done last, on the finished shell, and only when it has exactly one face, the one handed to the
  // search. The null contour means that no virtual face is told of the merges.
  if (KelM2TuvVars::KelM2TuvSSConfusedVertices != 0 && shell->GetNbFaces() == 1)
    KelM2TuvMerger::SearchAndMergeConfusedVerticesSTATIC(this, 0, nullptr, shell->GetFace(1), shell);
  return 1;
}
