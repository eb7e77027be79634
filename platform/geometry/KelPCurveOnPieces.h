#pragma once
#include "KelListPtrs.h"

class KelGeoFactory;
class KelPCurve;

// The stretches of a C2 p-curve of a surface on the grid of that surface's pieces, piece
// (i, j) at position i * nv + j + 1, which keep the surface's parametrisation: each stretch
// keeps the p-curve's parameter-plane geometry on the piece that holds it, made in the
// factory. A p-line is cut where it crosses from piece to piece into p-lines; another
// p-curve is cut at its crossings with the iso lines between the pieces (and at the ends of
// the stretches that run along them). On a grid of one piece the p-curve is carried over
// whole (a p-curve of no NURBS form cannot be). Appends the stretches in the p-curve's order
// and answers true; answers false, appending nothing, when some stretch lies on no piece.
bool KelPutPCurveOnPieces(KelGeoFactory* factory, KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                          KelListPtrKelPCurve& onPieces);
