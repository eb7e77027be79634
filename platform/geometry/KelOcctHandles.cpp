/*
 * Turns the platform's curves into 3D kernel curves together with the range that matches their
 * limits. KelOcctCurve dispatches on the curve's class: a basic curve hands over its own kernel
 * curve, a p-curve is approximated in space, and an edge curve delegates to one of its members,
 * reversed if that member runs the other way. Kernel exceptions caught here leave as host errors
 * through KelOcctFailure.
 */
#include "KelOcctHandles.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Standard_Failure.hxx>

#include <string>

#include "KelBasicCurve.h"
#include "KelEdgeCurve.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTolerance.h"

void KelOcctFailure(const char* what, const char* message, const char* file, int line) {
  std::string text = std::string("geometric kernel failure in ") + (what ? what : "?");
  if (message && *message) text += std::string(": ") + message;
  KelThrow(new KelGeometricError(KelGeometricError::KernelFailureId, text), file, line);
}

void KelOcctSilence() {
  // The initialiser of a local static runs once, even with several threads, so later calls cost
  // next to nothing. It empties the default messenger itself, which silences other users of that
  // messenger too.
  static const bool silenced = [] {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    if (!messenger.IsNull()) {
      Message_SequenceOfPrinters& printers = messenger->ChangePrinters();
      printers.Clear();
    }
    return true;
  }();
  (void)silenced;
}

namespace {

// The curve that a p-curve draws on its surface, of the p-curve's parameter.
Handle(Geom_Curve) CurveOnSurface(const KelPCurve* pcurve, double first, double last) {
  Handle(Geom2d_Curve) c2d = KelOcctPCurve2d(pcurve);
  Handle(Geom_Surface) surface = KelOcctSurface(pcurve->GetSurface());
  if (c2d.IsNull() || surface.IsNull()) return nullptr;
  Handle(Geom_Curve) result;
  try {
    Adaptor3d_CurveOnSurface onSurface(new Geom2dAdaptor_Curve(c2d, first, last),
                                       new GeomAdaptor_Surface(surface));
    double maxDeviation = 0, averageDeviation = 0;
    // The approximation is asked for a tenth of the default resolution, so that its error stays
    // well below the distance at which points count as equal.
    GeomLib::BuildCurve3d(0.1 * KelGetDefaultTolerance().GetResolution(), onSurface, first, last, result,
                          maxDeviation, averageDeviation);
  }
  KEL_OCCT_CATCH("the 3D curve of a p-curve")
  return result;
}

}  // namespace

Handle(Geom_Curve) KelOcctCurve(const KelCurve* curve, double& first, double& last) {
  KEL_NULLTRAP(curve);
  KelOcctSilence();
  // These values stand for basic curves and p-curves; for an edge curve they are replaced by the
  // chosen member's range, unless no curve can be made.
  first = curve->GetStartParam().GetParam();
  last = curve->GetEndParam().GetParam();
  if (auto basic = dynamic_cast<const KelBasicCurve*>(curve)) return KelOcctBasicCurve(basic);
  if (auto pcurve = dynamic_cast<const KelPCurve*>(curve)) return CurveOnSurface(pcurve, first, last);
  if (auto edgeCurve = dynamic_cast<const KelEdgeCurve*>(curve)) return KelOcctEdgeCurve3d(edgeCurve, first, last);
  return nullptr;
}

Handle(Geom_Curve) KelOcctEdgeCurve3d(const KelEdgeCurve* edgeCurve, double& first, double& last) {
  KEL_NULLTRAP(edgeCurve);
  // A basic member gives its own curve, of its own parameter; else the first p-curve draws it.
  int chosen = 0;
  // The basic members are searched first because their curve is exact, while a p-curve has to be
  // approximated; the p-curve loop does not run once a member is chosen.
  for (int i = 1; i <= edgeCurve->GetNumberOfCurves() && !chosen; ++i)
    if (dynamic_cast<const KelBasicCurve*>(edgeCurve->GetCurve(i))) chosen = i;
  for (int i = 1; i <= edgeCurve->GetNumberOfCurves() && !chosen; ++i)
    if (dynamic_cast<const KelPCurve*>(edgeCurve->GetCurve(i))) chosen = i;
  if (!chosen) return nullptr;
  // The member's range that matches the edge curve's limits, in the edge curve's direction.
  const KelCurve* member = edgeCurve->GetCurve(chosen);
  // For a member of opposite orientation a lies above b, hence the ordering by min and max before
  // a p-curve is drawn.
  double a = edgeCurve->ConvertToMember(edgeCurve->GetStartParam(), chosen).GetParam();
  double b = edgeCurve->ConvertToMember(edgeCurve->GetEndParam(), chosen).GetParam();
  Handle(Geom_Curve) curve;
  if (auto basic = dynamic_cast<const KelBasicCurve*>(member))
    curve = KelOcctBasicCurve(basic);
  else
    curve = CurveOnSurface(static_cast<const KelPCurve*>(member), std::min(a, b), std::max(a, b));
  if (curve.IsNull()) return curve;
  if (edgeCurve->GetCurveOrientation(chosen) > 0) {
    first = a;
    last = b;
    return curve;
  }
  Handle(Geom_Curve) reversed;
  try {
    // Reversed makes a new curve and leaves the member's own untouched. On a line, whose reversed
    // parameter is the negative, a = 5 and b = 2 become first = -5 and last = -2, which increase
    // again.
    reversed = curve->Reversed();
    first = curve->ReversedParameter(a);
    last = curve->ReversedParameter(b);
  }
  KEL_OCCT_CATCH("reversing the 3D curve of an edge curve")
  return reversed;
}
