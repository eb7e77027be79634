#pragma once
#include <memory>
#include <vector>

#include "KelCrvLimits.h"
#include "KelTolerance.h"

class KelCurve;
class KelGeoFactory;
class KelSoftwareConfiguration;

// The multi-form NURBS converter of a curve: the curve's NURBS form over its limits (a NURBS
// curve or p-curve is copied; a conic takes its quasi-angular rational form, which is C2 and
// exact; another curve takes the kernel's B-spline form), whose continuities can be raised
// under a deformation and which is then cut into C2 NURBS pieces. A p-curve gives p-curves
// on its surface, a 3D curve gives 3D curves.
class KelFrFNurbsMultiForm {
 public:
  // The configuration is not read; limits null: the curve's current limits. A curve the
  // kernel cannot put in NURBS form is refused with a host error.
  KelFrFNurbsMultiForm(KelSoftwareConfiguration* config, KelCurve* curve, const KelCrvLimits* limits,
                       const KelTolerance& tolerance);
  ~KelFrFNurbsMultiForm();
  KelFrFNurbsMultiForm(const KelFrFNurbsMultiForm&) = delete;
  KelFrFNurbsMultiForm& operator=(const KelFrFNurbsMultiForm&) = delete;

  // The number of polynomial arcs of the NURBS form (its distinct knot spans).
  int GetNumberOfArcs() const;
  // The number of interior knots where the NURBS form is below C2.
  int GetNumberOfBreaks() const;
  // Raises the continuity to C2 at the interior knots below it, each only when the curve
  // moves by at most deformation, until at most allowedBreaks of them remain below C2 (0:
  // every one is tried). The trailing arguments select no option and must be 0, null, 0
  // (else a host error). Answers the number of knots raised.
  int OptimiseContinuities(double deformation, int allowedBreaks, int mode = 0, void* options = nullptr,
                           int flags = 0);
  // Cuts the NURBS form at its breaks into C2 pieces made in the factory, in the order of
  // the curve; the array is the caller's to delete[], the pieces are the factory's.
  // reserved must be 0.
  KelCurve** ConvertToC2NurbsCurves(KelGeoFactory* factory, int& oCount, double reserved = 0.0);

  // The C2 pieces of a curve, exactly (no deformation), made in the curve's factory: a NURBS
  // curve or p-curve, or a kernel curve of no known kind, is cut at its breaks; the other
  // curves (lines, conics, p-lines, edge curves, ...) are C2 already and stand for
  // themselves. A curve to cut that is in no factory is refused with a host error.
  static std::vector<KelCurve*> MakeC2Pieces(KelCurve* curve);

 private:
  struct Rep;  // the kernel's B-spline
  std::unique_ptr<Rep> _rep;
};
