/*
 * Turns the answer of an M surface converter into C2 host surfaces. BuildSurface asks the M
 * converter for one host surface and makes a geometry converter on it; MakeC2 has that converter
 * cut the surface into a grid of _nu by _nv pieces. Surface and grid are kept in the object, so
 * later calls copy them out.
 */
#include "KelM2TuvSurfConverter.h"

#include "KelM2TuvConverter.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMSurfConverter.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelM2TuvSurfConverter, KelM2TuvSurface)

KelM2TuvSurfConverter::KelM2TuvSurfConverter(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, uint64_t key)
    : KelM2TuvSurface(engine, mconverter, key) {}

KelM2TuvSurfConverter::~KelM2TuvSurfConverter() {
  delete _converter;
  _converter = nullptr;
  _builtSurface = nullptr;
}

void KelM2TuvSurfConverter::BuildSurface(KelSurface*& surface, short& orientation) {
  if (!_builtSurface && GetInterface()) {
    try {
      static_cast<KelMMMSurfConverter*>(GetInterface())->BuildSurface(_builtSurface, _orientation);
    } catch (KelError* error) {
      KelM2TuvReportUnsuccessful(this, error);
    }
    // Surface and geometry converter come into being together, which lets MakeC2 test _converter
    // alone.
    if (_builtSurface)
      _converter = new KelM2TuvConverter(KelM2TuvGetPieceFactory(this, _builtSurface), _builtSurface, nullptr, nullptr);
  }
  surface = _builtSurface;
  orientation = _orientation;
}

void KelM2TuvSurfConverter::GetOriginalParametrisation(const KelMathTransformation1D*& transformationU,
                                                       const KelMathTransformation1D*& transformationV) const {
  transformationU = nullptr;
  transformationV = nullptr;
}

void KelM2TuvSurfConverter::MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) {
  // A zero count in either direction means that no grid is held, so a conversion that gave none is
  // tried again on the next call.
  if (_nu * _nv == 0) {
    if (!_converter) {
      KelSurface* built = nullptr;
      // BuildSurface writes the orientation into the member itself, so passing that member as the
      // output changes nothing.
      BuildSurface(built, _orientation);
    }
    // Without a built surface the M converter's own grid is the answer.
    if (!_converter) {
      KelM2TuvSurface::MakeC2(surfaces, nu, nv, orientation);
      return;
    }
    double deformation = 0.0;
    unsigned char segmentation = 0;
    KelM2TuvGetConversionSettings(GetEngine(), deformation, segmentation);
    _converter->SetSurfaceOptimiseContinuitiesTolerances(deformation, segmentation);
    _converter->ConvertToValidSurfaces(GetId(), _surfaces, _nu, _nv);
  }
  CopyOut(surfaces, nu, nv, orientation);
  if (surfaces.Size() > 0) return;
  ErrPrintf("KelM2TuvSurfConverter:MakeC2: no surf provided by BuildSurface.\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfConverter::MakeC2");
}
