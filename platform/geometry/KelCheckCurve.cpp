/*
 * Checks one curve in a single pass: limits first, then the surface box for a p-curve, then the
 * kernel's edge, then the length. Each finding is counted and, when there is an output, written as
 * a line. The last three checks have their own error handling, so a failure in one becomes a
 * finding and the next still runs.
 */
#include "KelCheckCurve.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoOpKernel.h"
#include "KelGeoTypeCodes.h"
#include "KelGevOutput.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelTolerance.h"

namespace {

// Sixteen steps make 17 samples, both ends included. An excursion that lies wholly between two
// samples is not seen.
constexpr int Samples = 16;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Longer texts are cut to 255 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The first parameter-plane sample of the p-curve outside the surface's box, in a direction
// where the surface is not periodic; false when every sample is inside.
bool LeavesItsSurface(const KelPCurve* pcurve, double margin, KelSurParam& outside) {
  const KelSurface* surface = pcurve->GetSurface();
  // A p-curve without a surface has no box to leave, so this check reports nothing.
  if (!surface) return false;
  const KelSurLimits& box = surface->GetLimits();
  const KelCrvLimits& limits = pcurve->GetLimits();
  for (int k = 0; k <= Samples; ++k) {
    KelCrvParam t;
    t.SetParam(double(k) / Samples, limits.GetStartParam(), limits.GetEndParam());
    const KelSurParam p = pcurve->EvalSurParam(t);
    // A periodic direction is skipped, since a parameter beyond the box there only goes round
    // again.
    const bool outU = !surface->IsPeriodicU() && (p.GetParamU() < box.GetLowU() - margin || p.GetParamU() > box.GetHighU() + margin);
    const bool outV = !surface->IsPeriodicV() && (p.GetParamV() < box.GetLowV() - margin || p.GetParamV() > box.GetHighV() + margin);
    if (outU || outV) {
      outside = p;
      return true;
    }
  }
  return false;
}

}  // namespace

KelCheckCurve::KelCheckCurve(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelCurve* curve,
                             KelGevOutput* output)
    : _factory(factory), _configuration(configuration), _curve(curve), _output(output) {}

void KelCheckCurve::Report(bool error, const char* text) {
  // Counted even without an output, so the totals do not depend on it.
  ++(error ? _errors : _warnings);
  if (_output) *_output << (error ? "error : " : "warning : ") << text << '\n';
}

void KelCheckCurve::Run() {
  KEL_NULLTRAP(_curve);
  if (_done) return;
  // Set before the checks start, so a second Run adds no duplicate findings.
  _done = true;
  KelOcctSilence();
  // The factory given comes first, then the curve's own container, then the default tolerance.
  const double resolution = _factory ? _factory->GetResolution()
                                     : (_curve->GetContainer() ? _curve->GetContainer()->GetResolution()
                                                               : KelGetDefaultTolerance().GetResolution());
  const KelCrvLimits& limits = _curve->GetLimits();
  KelCrvLimits max;
  _curve->GetMaxLimits(max);
  // Grows with the size of the parameter range: for a line cut to [-100000, 100000] the slack is
  // 0.0002, and it never falls below 1e-9.
  const double slack = 1e-9 * std::max(1.0, std::fabs(max.GetLength()));
  // A circle with limits [1, 1+2π] passes, though it ends beyond 2π, because its length is one
  // period. Limits [0, 7] are longer than that and must fit the maximal limits, which they do not.
  const bool periodicInside = _curve->IsPeriodic() && limits.GetLength() <= _curve->GetPeriod() + slack;
  if (!periodicInside && !max.IsContaining(limits, slack))
    Report(true, Format("limits [%g,%g] leave the maximal limits [%g,%g]", limits.GetLow(), limits.GetHigh(),
                        max.GetLow(), max.GetHigh())
                     .c_str());
  // The type test is what makes the static cast below valid.
  if (_curve->IsATypeOf(KelPCurveTypeCode)) {
    const auto* pcurve = static_cast<const KelPCurve*>(_curve);
    KelSurParam outside;
    try {
      if (LeavesItsSurface(pcurve, resolution, outside))
        Report(true, Format("p-curve leaves its surface's parameter box at (%g,%g)", outside.GetParamU(),
                            outside.GetParamV())
                         .c_str());
    } catch (KelError* error) {
      error->Flush();
      Report(true, "p-curve cannot be evaluated");
    }
  }
  try {
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = KelOcctCurve(_curve, first, last);
    BRepBuilderAPI_MakeEdge edge;
    if (!curve.IsNull()) edge.Init(curve, first, last);
    // The order matters: Edge() raises an error when no edge was made, so the validity check comes
    // only after IsDone.
    if (curve.IsNull() || !edge.IsDone())
      Report(true, "the kernel makes no edge of the curve");
    else if (!BRepCheck_Analyzer(edge.Edge()).IsValid())
      Report(true, "the kernel's validity check refuses the curve's edge");
  } catch (const Standard_Failure&) {
    Report(true, "the kernel fails on the curve");
  } catch (KelError* error) {
    error->Flush();
    Report(true, "the kernel fails on the curve");
  }
  try {
    // The length is the integral of the first derivative's norm over the limits: a circle of
    // radius 2 over [0, π/2] gives about 3.14.
    const double length = KelOpIntegrate(
        [this](double t) {
          KelMathVector d1;
          _curve->Eval(KelCrvParam(t), nullptr, &d1);
          return d1.Norm();
        },
        limits.GetLow(), limits.GetHigh());
    // Only a warning, and a length equal to the resolution passes.
    if (length < resolution) Report(false, Format("length %g below the resolution %g", length, resolution).c_str());
  } catch (KelError* error) {
    error->Flush();
    Report(true, "the curve cannot be measured");
  }
}
