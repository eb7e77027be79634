/*
 * Checks one surface and keeps each finding as an error object until the caller collects it. Run
 * tests the limits, then asks the kernel for a face, then, in advanced mode only, samples the
 * normal inside the limits. Call GetCheckResult after Run: it hands the findings over, and those
 * never collected are flushed by the destructor.
 */
#include "KelCheckSurface.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelGevOutput.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelSurface.h"
#include "KelTolerance.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Text beyond 255 characters is cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The slack widens the maximal range at both ends: with 1e-9, a high limit of 10.5 against 10 is
// outside, and one of 10 + 1e-10 is not.
bool Outside(double low, double high, double maxLow, double maxHigh, double slack) {
  return low < maxLow - slack || high > maxHigh + slack;
}

}  // namespace

KelCheckSurface::KelCheckSurface(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                 const KelSurface* surface)
    : _factory(factory), _configuration(configuration), _surface(surface) {}

KelCheckSurface::~KelCheckSurface() {
  // Only findings that GetCheckResult has not handed over are still here.
  for (KelError* error : _findings) error->Flush();
}

void KelCheckSurface::Report(const char* text) {
  _findings.push_back(new KelGeometricError(KelGeometricError::InvalidRequestId, text));
  if (_output) *_output << "error : " << text << '\n';
}

void KelCheckSurface::Run() {
  KEL_NULLTRAP(_surface);
  if (_done) return;
  // Set before the checks, so later runs add nothing, even after the findings have been collected.
  _done = true;
  KelOcctSilence();
  const double resolution = _factory ? _factory->GetResolution()
                                     : (_surface->GetContainer() ? _surface->GetContainer()->GetResolution()
                                                                 : KelGetDefaultTolerance().GetResolution());
  const KelSurLimits& limits = _surface->GetLimits();
  // Written as a negated "greater than" so that NaN limits count as empty too, like equal ones
  // such as [2,2]. The run ends here because the later checks need a real area.
  if (!(limits.GetHighU() > limits.GetLowU()) || !(limits.GetHighV() > limits.GetLowV())) {
    Report(Format("limits [%g,%g]x[%g,%g] are empty", limits.GetLowU(), limits.GetHighU(), limits.GetLowV(),
                  limits.GetHighV())
               .c_str());
    return;
  }
  KelSurLimits max;
  _surface->GetMaxLimits(max);
  const double slack = 1e-9;
  // Only directions that are not periodic are compared: a cylinder with U limits [1,7] gives no
  // finding, though 7 lies beyond 2π.
  if ((!_surface->IsPeriodicU() && Outside(limits.GetLowU(), limits.GetHighU(), max.GetLowU(), max.GetHighU(), slack)) ||
      (!_surface->IsPeriodicV() && Outside(limits.GetLowV(), limits.GetHighV(), max.GetLowV(), max.GetHighV(), slack)))
    Report(Format("limits [%g,%g]x[%g,%g] leave the maximal limits", limits.GetLowU(), limits.GetHighU(),
                  limits.GetLowV(), limits.GetHighV())
               .c_str());
  try {
    // The handle is null for a surface not held as a KelBasicSurface, which is then reported as
    // making no face.
    Handle(Geom_Surface) surface = KelOcctSurface(_surface);
    BRepBuilderAPI_MakeFace face;
    if (!surface.IsNull())
      face.Init(surface, limits.GetLowU(), limits.GetHighU(), limits.GetLowV(), limits.GetHighV(), resolution);
    // Face() raises an error when no face was made, so IsDone must be tested first.
    if (surface.IsNull() || !face.IsDone())
      Report("the kernel makes no face of the surface");
    else if (!BRepCheck_Analyzer(face.Face()).IsValid())
      Report("the kernel's validity check refuses the surface's face");
  } catch (const Standard_Failure&) {
    Report("the kernel fails on the surface");
  } catch (KelError* error) {
    error->Flush();
    Report("the kernel fails on the surface");
  }
  if (!_advanced) return;
  try {
    // Samples 25 points at sixths of each range, never on the border, where a normal may rightly
    // vanish, as at a sphere's poles. Limits [0,12] are sampled at 2, 4, 6, 8 and 10.
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        const KelSurParam p(limits.GetLowU() + (limits.GetHighU() - limits.GetLowU()) * i / 6,
                            limits.GetLowV() + (limits.GetHighV() - limits.GetLowV()) * j / 6);
        KelMathVector normal;
        if (_surface->EvalNormal(p, normal)) continue;
        Report(Format("the normal vanishes at (%g,%g) inside the limits", p.GetParamU(), p.GetParamV()).c_str());
        // One vanishing normal is enough, so the other points are not reported.
        return;
      }
  } catch (KelError* error) {
    error->Flush();
    Report("the surface cannot be evaluated");
  }
}

// Hands over the array and the errors in it, and the caller must release both. With no finding
// errors is null and count 0, which is also what a second call gives.
void KelCheckSurface::GetCheckResult(KelError**& errors, int& count) {
  count = static_cast<int>(_findings.size());
  errors = nullptr;
  if (count == 0) return;
  errors = new KelError*[count];
  for (int i = 0; i < count; ++i) errors[i] = _findings[i];
  _findings.clear();
}

// A null surface gives a null checker here, before Run could send it to the null trap. The caller
// owns the object returned.
KelCheckSurface* KelCreateCheckSurface(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelSurface* surface) {
  if (!surface) return nullptr;
  return new KelCheckSurface(factory, configuration, surface);
}
