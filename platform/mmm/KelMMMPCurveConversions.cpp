#include "KelFrFNurbsMultiForm.h"
#include "KelGeometricError.h"
#include "KelMMMEngine.h"
#include "KelMMMPCurve.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPCurveOnPieces.h"
#include "KelSurface.h"

// The p-curves held, cut into their C2 pieces without moving them, each on the C2 piece of its
// surface that holds it: the module links a p-curve to its face through the pieces of the
// face's grid, so a p-curve left on a surface that was cut would lie on no patch. Where the
// surface is its own piece the p-curve stays as it is; elsewhere it is cut where it crosses
// from piece to piece.
void KelMMMPCurve::MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) {
  KelListPtrKelPCurve converted;
  for (int i = 1; i <= _pcurves.Size(); ++i) {
    KEL_NULLTRAP(_pcurves[i]);
    for (KelCurve* c2 : KelFrFNurbsMultiForm::MakeC2Pieces(_pcurves[i])) {
      auto piece = static_cast<KelPCurve*>(c2);
      KelSurface* surface = piece->GetSurface();
      KEL_NULLTRAP(surface);
      // Without an engine no grid is shared with the surface: the p-curve stays on its own.
      if (!GetEngine()) {
        converted.Append(piece);
        continue;
      }
      int nu = 0, nv = 0;
      const std::vector<KelSurface*>& grid = GetEngine()->C2GridOf(surface, nu, nv);
      if (nu * nv == 1 && grid[0] == surface) {
        converted.Append(piece);
        continue;
      }
      KelListPtrKelSurface pieces;
      for (KelSurface* s : grid) pieces.Append(s);
      KelGeoFactory* factory = piece->GetContainer() ? piece->GetContainer() : surface->GetContainer();
      if (!factory || !KelPutPCurveOnPieces(factory, piece, pieces, nu, nv, converted))
        KEL_GEOMETRIC_REQUEST_ERROR("p-curve off the C2 pieces of its surface");
    }
  }
  pcurves.Append(converted);
  orientation = _orientation;
}
