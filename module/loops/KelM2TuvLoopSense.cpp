// The sense of a loop in the parameter plane of its face and what is done with it: the
// decisions of the sense tests, and the inversion of a loop whose sense contradicts its role
// in the face.
#include "GevTkCompatCtx.h"
#include "KelCrvParam.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelIsoParameter.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSideMask.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelMathVector2D.h"
#include "KelNullTrap.h"
#include "KelOrientationLoop.h"
#include "KelPositionLoop.h"

bool KelM2TuvLoop::IsLoopTrigoOnSurfacePublic() { return IsLoopTrigoSUA(0) == KelM2TuvLoopTrigo; }

KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::ComputeOrientationSUA(const KelMathVector2D* radius, int count,
                                                                           int trace) {
  double total = 0.0;
  for (int i = 2; i <= count - 1; ++i) {
    const KelMathVector2D& a = radius[i - 1];
    const KelMathVector2D& b = radius[i];
    const double angle = a.GetAngleTo(b);
    const double weight = a.Norm() + b.Norm();
    const double before = total;
    total += angle * weight;
    if (trace)
      OutObjectLevel("::IsLoopTrigoSUA2NVEne2 n %d : oriprevesp2 (%7.3f,%7.3f) : oricurvesp2 (%7.3f,%7.3f) : ang %7.3f : "
                     "rad %7.3f : angrad : %7.3f : tot %7.3f -> %7.3f\n",
                     i, a.x, a.y, b.x, b.y, angle, weight, angle * weight, before, total);
  }
  // A total of exactly zero is taken as clockwise.
  return total > 0.0 ? KelM2TuvLoopTrigo : KelM2TuvLoopClockwise;
}

KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::ComputeOrientationGev(KelPCurve* const* pcurves,
                                                                           const KelCrvParam* starts,
                                                                           const KelCrvParam* ends, int count,
                                                                           int trace) {
  KelOrientationLoop* op =
      KelCreateOrientationLoop(GetFactory(), GetSoftwareConfiguration(), count, pcurves, starts, ends);
  KEL_NULLTRAP(op);
  int orientation = 0;
  KelError* error = GevTkCompatCtx([&] {
    op->Run();
    orientation = op->GetOrientation();
  });
  op->Remove();
  if (error) throw error;
  // The operator leaves undecided only a loop without area, which the later checks of the
  // face refuse: it is taken as counter-clockwise, not as an error.
  if (orientation == 0 && trace) {
    KelUnicodeString text;
    TraceThis(text, nullptr, nullptr);
    OutObjectLevel("%s ::IsLoopTrigoSUA2NVEne2 : error-warning : loop orientation = 0\n", text.ConvertToChar());
  }
  return orientation == -1 ? KelM2TuvLoopClockwise : KelM2TuvLoopTrigo;
}

unsigned char KelM2TuvLoop::CheckAndFixLoopOrientation() {
  const int nbLoops = GetNbLoop();
  const int position = KelM2TuvVars::KelM2TuvPositionLoop;
  if (!(nbLoops == 1 || (nbLoops > 1 && position > 0))) return 0;
  bool internal = false;
  if (position > 0) {
    if (_loopType == KelPositionLoop::Internal) internal = true;
    else if (_loopType != KelPositionLoop::External) return 0;
  }
  KelM2TuvFace* face = _fatherFace;
  if (!face) return 0;
  if (position == 0) {
    // A single loop round a closed surface bounds nothing that its sense could tell.
    const bool closedA = face->IsSurfaceClosedOn(KelIsoParamU);
    const bool closedB = face->IsSurfaceClosedOn(KelIsoParamV);
    if (closedA && closedB) return 0;
    const int mask = face->GetBoundDegenerescence();
    if ((closedA || closedB) && mask != KelM2TuvSideMaskNotComputed && mask != 0) {
      const auto degenerated = [mask](int side) { return IsDegenSideInMask(static_cast<unsigned char>(mask), side); };
      if (closedB && degenerated(2) && degenerated(0)) return 0;
      if (closedA && degenerated(3) && degenerated(1)) return 0;
    }
  }

  KelM2TuvLoopOrientation sense = KelM2TuvLoopUndetermined;
  // A sense that cannot be computed (an empty loop among others) leaves the loop as it is.
  if (KelError* error = GevTkCompatCtx([&] { sense = IsLoopTrigoSUA(1); })) {
    error->Flush();
    sense = KelM2TuvLoopUndetermined;
  }
  const bool usePositionStatus = KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus > 0;
  if (sense == KelM2TuvLoopUndetermined) {
    if (usePositionStatus) SetLoopType(KelPositionLoop::Unknown);
    return 0;
  }

  const bool external = !internal;
  const bool consistent = (external && sense == KelM2TuvLoopTrigo) || (internal && sense != KelM2TuvLoopTrigo);
  const int o = GetOriLoop();
  KelM2TuvSurface* surface = face->GetM2TuvSurface();
  if (!surface) return 0;
  const int s = surface->GetOrientation();
  // The sense found, turned by the orientations of the loop and of the surface, against the
  // role.
  const bool wanted = consistent ? ((o < 0 && s > 0) || (o >= 0 && s < 0)) : ((o > 0 && s > 0) || (o <= 0 && s < 0));
  const bool confirmed = wanted && CheckLoopInversionForSingularCase();

  if (usePositionStatus && face->HasOnlyInternalLoops() && internal) {
    if (confirmed) SetLoopType(KelPositionLoop::Unknown);
    return 0;
  }
  if (!confirmed) return 0;
  Invert_LMED_and_SMED();
  if (external) {
    if (KelM2TuvShell* shell = face->GetFatherShell()) {
      face->SetMloopInverted();
      shell->InvertFaceOrientation(face);
    }
  }
  return 1;
}

KelM2TuvLoop::KelM2TuvLoopOrientation KelM2TuvLoop::IsLoopTrigoSUA(unsigned char) {
  KelM2TuvThrowNotBuilt("KelM2TuvLoop::IsLoopTrigoSUA");
}

unsigned char KelM2TuvLoop::CheckOrientationForExoticLoop(KelM2TuvLoop*) {
  KelM2TuvThrowNotBuilt("KelM2TuvLoop::CheckOrientationForExoticLoop");
}

KelListValPCurveDataElement* KelM2TuvLoop::GetPositionLoopData() {
  KelM2TuvThrowNotBuilt("KelM2TuvLoop::GetPositionLoopData");
}
