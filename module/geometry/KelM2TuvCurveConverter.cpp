/*
 * Turns the single curve given by an M curve converter into a kept list of C2 curves. MakeC2 fills
 * the list on demand: it asks BuildCurve for the curve and cuts it, or falls back on the base
 * class when none was built. List and orientation are kept together and answer later calls without
 * a new conversion.
 */
#include "KelM2TuvCurveConverter.h"

#include "KelCurve.h"
#include "KelM2TuvConverter.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelMMMCurveConverter.h"

KEL_IMPLEMENT_CLASS(KelM2TuvCurveConverter, KelM2TuvCurve)

KelM2TuvCurveConverter::KelM2TuvCurveConverter(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, uint64_t key)
    : KelM2TuvCurve(engine, mconverter, key) {}

KelM2TuvCurveConverter::~KelM2TuvCurveConverter() { _builtCurve = nullptr; }

void KelM2TuvCurveConverter::BuildCurve(KelCurve*& curve, short& orientation) {
  // A null result is not remembered, so a failed build asks the converter again on the next call.
  if (!_builtCurve) {
    _ori = 0;
    if (GetInterface()) {
      try {
        static_cast<KelMMMCurveConverter*>(GetInterface())->BuildCurve(_builtCurve, _ori);
      } catch (KelError* error) {
        KelM2TuvReportUnsuccessful(this, error);
      }
    }
  }
  curve = _builtCurve;
  orientation = _ori;
}

void KelM2TuvCurveConverter::MakeC2(KelListPtrKelCurve& curves, short& orientation) {
  static const bool traced = GetTraceLevel() != 0;
  if (_LCurves.Size() == 0) {
    if (traced) {
      KelUnicodeString text("KelM2TuvCurveConverter::MakeC2 : BuildCurve ");
      CStrObjectTrace(this, text, nullptr, "  {\n");
      OutStr(text);
    }
    KelCurve* built = nullptr;
    BuildCurve(built, orientation);
    if (!built) {
      KelM2TuvCurve::MakeC2(_LCurves, _ori);
    } else {
      double deformation = 0.0;
      unsigned char segmentation = 0;
      // For other kinds of curve the engine is not asked and the conversion runs with 0.0 and 0.
      if (KelM2TuvConverter::IsNurbsLike(built)) KelM2TuvGetConversionSettings(GetEngine(), deformation, segmentation);
      KelM2TuvConverter::ConvertCurveToC2(KelM2TuvGetPieceFactory(this, built), built, deformation, segmentation,
                                          _LCurves);
      // BuildCurve is virtual: an override may answer through its argument alone, so the kept
      // orientation is taken from there.
      _ori = orientation;
    }
    if (traced) OutStr(" }\n");
  }
  orientation = _ori;
  curves = _LCurves;
  if (curves.Size() > 0) return;
  ErrPrintf("KelM2TuvCurveConverter::MakeC2: no curve built.\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvCurveConverter::MakeC2");
}
