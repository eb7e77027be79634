/*
 * Builds the p-curves of an M p-curve converter by having one host p-curve built and converting it
 * into a list of valid ones. When no p-curve can be built, the base class asks the M p-curve for
 * its list instead. The built p-curve, the list and the orientation are kept, so later calls reuse
 * them.
 */
#include "KelM2TuvPCurveConverter.h"

#include "KelM2TuvConverter.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvSurfConverter.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelMMMPCurveConverter.h"

KEL_IMPLEMENT_CLASS(KelM2TuvPCurveConverter, KelM2TuvPCurve)

KelM2TuvPCurveConverter::KelM2TuvPCurveConverter(KelM2TuvEngine* engine, KelMMMPCurveConverter* mconverter,
                                                 uint64_t key, KelM2TuvSurfConverter* surfConverter)
    : KelM2TuvPCurve(engine, mconverter, key), _surfConverter(surfConverter) {}

KelM2TuvPCurveConverter::~KelM2TuvPCurveConverter() {
  // The pointers are only cleared, nothing is deleted here; the base destructor then deals with
  // the list.
  _builtPCurve = nullptr;
  _surfConverter = nullptr;
}

void KelM2TuvPCurveConverter::BuildPCurve(KelPCurve*& pcurve, short& orientation) {
  // While no p-curve has been built, each call tries again from orientation 0.
  if (!_builtPCurve) {
    _ori = 0;
    if (GetInterface()) {
      try {
        static_cast<KelMMMPCurveConverter*>(GetInterface())->BuildPCurve(_builtPCurve, _ori);
      } catch (KelError* error) {
        KelM2TuvReportUnsuccessful(this, error);
      }
    }
  }
  pcurve = _builtPCurve;
  orientation = _ori;
}

void KelM2TuvPCurveConverter::MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) {
  // Read once, at the first call in the process; later changes of the trace level have no effect
  // here.
  static const bool traced = GetTraceLevel() != 0;
  if (_LPCurves.Size() == 0) {
    if (traced) {
      KelUnicodeString text("KelM2TuvPCurveConverter::MakeC2 : BuildPCurve ");
      CStrObjectTrace(this, text, nullptr, " {\n");
      OutStr(text);
    }
    KelPCurve* built = nullptr;
    // The member is passed as its own output, so the last assignment in BuildPCurve leaves it
    // unchanged.
    BuildPCurve(built, _ori);
    if (traced) OutStr(" }\n");
    if (!built) {
      int fallback = _ori;
      // The qualified call avoids coming back to this override. The member list is still empty
      // here, so the base does its full work.
      KelM2TuvPCurve::MakeC2(_LPCurves, fallback);
      _ori = static_cast<short>(fallback);
    } else if (!_surfConverter) {
      ErrPrintf("KelM2TuvPCurveConverter:MakeC2: surface converter is not set.\n");
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPCurveConverter::MakeC2");
    } else if (KelM2TuvConverter* converter = _surfConverter->GetConverter()) {
      double deformation = 0.0;
      unsigned char segmentation = 0;
      KelM2TuvGetConversionSettings(GetEngine(), deformation, segmentation);
      // The settings must be in place before the conversion below.
      converter->SetCurveOptimiseContinuitiesTolerances(deformation, segmentation);
      const int count = converter->ConvertToValidPCurves(GetId(), built, _LPCurves);
      if (traced)
        OutPrintf("KelM2TuvPCurveConverter::MakeC2 : BuildPCurve : ConvertToValidPCurves result : _LPCurves : "
                  " : npcurves : %d\n", count);
    }
  }
  pcurves = _LPCurves;
  orientation = _ori;
  // An empty list is an error whatever the path, including a surface converter that has no
  // converter to give. The outputs are already assigned by then.
  if (pcurves.Size() > 0) return;
  ErrPrintf("KelM2TuvPCurveConverter:MakeC2 : error : No_KelPCurve_Built\n");
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPCurveConverter::MakeC2");
}
