#pragma once
#include <memory>
#include <vector>

#include "KelSurLimits.h"
#include "KelTolerance.h"

class KelGeoFactory;
class KelNurbsSurface;
class KelSoftwareConfiguration;
class KelSurface;

// The bi-parametric NURBS converter of a NURBS surface: a copy of the surface over its
// limits whose continuities can be raised under a deformation and which is then cut into a
// grid of C2 NURBS surfaces.
class KelFrFNurbsBipar {
 public:
  // The configuration is not read; limits null: the surface's current limits.
  KelFrFNurbsBipar(KelSoftwareConfiguration* config, KelNurbsSurface* surface, const KelSurLimits* limits,
                   const KelTolerance& tolerance);
  ~KelFrFNurbsBipar();
  KelFrFNurbsBipar(const KelFrFNurbsBipar&) = delete;
  KelFrFNurbsBipar& operator=(const KelFrFNurbsBipar&) = delete;

  // The numbers of interior knots below C2 along U and along V.
  void GetNumberOfBreaks(int& oBreaksU, int& oBreaksV) const;
  // As the curve converter's: raises the interior knots below C2 of both directions, each
  // only when the surface moves by at most deformation, until at most allowedBreaks remain
  // below C2 in each direction. Answers the number of knots raised.
  int OptimiseContinuities(double deformation, int allowedBreaks);
  // Cuts the surface at its breaks into nu x nv C2 pieces made in the factory, piece (i, j)
  // at index i * nv + j; the array is the caller's to delete[], the pieces the factory's.
  KelSurface** ConvertToC2NurbsSurfaces(KelGeoFactory* factory, int& oNu, int& oNv);

  // The C2 grid of a surface, exactly (no deformation), made in the surface's factory: a
  // NURBS surface is cut at its breaks; a NURBS surface without break, or another surface, is
  // C2 already and is its own grid of one. A NURBS surface in no factory is refused with a
  // host error.
  static std::vector<KelSurface*> MakeC2Grid(KelSurface* surface, int& oNu, int& oNv);

 private:
  struct Rep;  // the kernel's B-spline surface
  std::unique_ptr<Rep> _rep;
};
