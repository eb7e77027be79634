// The loop's own steps of its face's levels 0 and 2: the p-curves of its MEDs made C2 with
// the detection of a thin loop, and the debug check of those p-curves.
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelListValPCurveDataElement.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTools.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelThinLoopDetector.h"

namespace {

bool IsThinDetectionOff() {
  static const bool off = KelGetEnv("KelM2Tuv_NOThinFace") != nullptr;
  return off;
}

bool IsAmong(const KelSurface* surface, const KelListPtrKelSurface& surfaces) {
  for (int s = 1; s <= surfaces.Size(); ++s)
    if (surfaces[s] == surface) return true;
  return false;
}

}  // namespace

int KelM2TuvLoop::IsThinFaceDumpActive() {
  static const int active = [] {
    const char* value = KelGetEnv("KelM2Tuv_ActiveDump");
    return value ? std::atoi(value) : 0;
  }();
  return active;
}

void KelM2TuvLoop::MakeC2PCurve() {
  const int nbAtStart = GetNbEdges();
  if (nbAtStart == 0) {
    ErrObjectLevel("::MakeC2PCurve : empty_MLO_MED : return\n");
    return;
  }
  KelM2TuvEngine* engine = GetEngine();
  if (!engine) return;
  engine->SetCurrentMLoop(this);
  const bool methods = IsMethodTraceActive();
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    if (methods && _fatherFace) {
      KelUnicodeString medText, faceText;
      med->TraceThis(medText, nullptr, nullptr);
      _fatherFace->TraceThis(faceText, nullptr, nullptr);
      OutObjectLevel("::MakeC2PCurve() %s ori %s/%s = %d\n", medText.ConvertToChar(), medText.ConvertToChar(),
                     faceText.ConvertToChar(), _fatherFace->GetMEDOrientation(med));
    }
    try {
      med->MakePCurves1();
    } catch (...) {
      engine->SetCurrentMLoop(nullptr);
      throw;
    }
  }

  const bool detect = !IsThinDetectionOff() && (nbAtStart == 2 || KelM2TuvVars::KelM2TuvThinLoopNedges > 0) &&
                      _fatherFace && _fatherFace->GetNbLoop() == 1;
  if (detect && GetFactory()) {
    const double tolerance = GetFactory()->GetResolution(0);
    KelListValPCurveDataElement data;
    GetPCurveData_Arrange(data, tolerance);
    bool thin = false;
    if (data.Size() > 0) {
      KelThinLoopDetector* detector =
          KelCreateThinLoopDetector(GetFactory(), GetSoftwareConfiguration(), tolerance, data);
      if (detector) {
        KelError* error = nullptr;
        try {
          detector->Run();
        } catch (KelError* caught) {
          error = caught;
        }
        if (!error && detector->GetResult() == 2) {
          const KelListPtrKelPCurve& side1 = detector->GetSide1PCurves();
          const KelListPtrKelPCurve& side2 = detector->GetSide2PCurves();
          if (side1.Size() == 0 || side2.Size() == 0) {
            ErrObjectLevel("::MakeC2PCurve : error : empty list of pc in ThinLoopDetector output\n");
            if (detector->GetUnusedPCurves().Size() == data.Size())
              ErrObjectLevel("::MakeC2PCurve : error : all pc are in the list of unused pc\n");
            detector->Remove();
            engine->SetCurrentMLoop(nullptr);
            return;
          }
          _thinPCurves[0] = side1;
          _thinPCurves[1] = side2;
          thin = true;
        }
        detector->Remove();
        if (error) {
          engine->SetCurrentMLoop(nullptr);
          throw error;
        }
      }
    }
    if (thin) {
      KelM2TuvShell* shell = _fatherFace->GetFatherShell();
      if (shell && shell->GetNbFaces() > 1) {
        try {
          ComputeAndSetThinStatus();
        } catch (...) {
          engine->SetCurrentMLoop(nullptr);
          throw;
        }
        ErrObjectLevel("::MakeC2PCurve : thin status = %i (KelM2TuvTracesActive=10 for more details)\n", _thinStatus);
        engine->SetCurrentMLoop(nullptr);
        return;
      }
      if (shell && shell->GetNbFaces() == 1 && IsThinFaceDumpActive())
        ErrObjectLevel("::MakeC2PCurve : the face is thin but the shell is monoface (rattrap?), unable to merge\n");
    }
  }
  engine->SetCurrentMLoop(nullptr);
}

void KelM2TuvLoop::GetPCurveData_Arrange(KelListValPCurveDataElement& data, double tolerance) {
  data.RemoveAll();
  if (GetNbEdges() == 0 || !_fatherFace || !_fatherFace->GetM2TuvSurface()) return;
  KelListPtrKelSurface surfaces;
  _fatherFace->GetM2TuvSurface()->GetAvailableGeometry(surfaces);
  // The MED's position in the loop, per p-curve gathered; the first MED to give it keeps it.
  std::unordered_map<const KelCurve*, int> positionOf;
  KelListPtrKelCurve curves;
  short previousSide = 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    KelM2TuvObjects* mpcs = med->GetLPC();
    const int nbMpc = mpcs ? mpcs->Size() : 0;
    if (nbMpc > 2) {
      ErrObjectLevel("::GetCrvListFromSurf : more than 2 MPC for MEDk %i : probably not manifold, cannot handle as "
                     "thin\n",
                     static_cast<int>(med->GetM2TuvObjectId()));
      return;
    }
    KelListPtrKelPCurve chosen;
    for (int m = 1; m <= nbMpc; ++m) {
      auto* mpc = dynamic_cast<KelM2TuvPCurve*>((*mpcs)[m]);
      if (!mpc) continue;
      KelListPtrKelPCurve pcurves;
      KelRawCollint orientations;
      mpc->GetTuvPCurves(pcurves, orientations);
      const bool onFace = pcurves.Size() > 0 && pcurves[1] && IsAmong(pcurves[1]->GetSurface(), surfaces);
      if (onFace || m == nbMpc) {
        chosen = pcurves;
        if (onFace) break;
      }
    }
    const short side = GetMEDside_med(med);
    const bool forward = curves.Size() == 0 || side == previousSide;
    previousSide = side;
    for (int k = 1; k <= chosen.Size(); ++k) {
      KelPCurve* pcurve = chosen[forward ? k : chosen.Size() + 1 - k];
      if (!pcurve) continue;
      curves.Append(pcurve);
      positionOf.emplace(pcurve, i);
    }
  }
  const int n = curves.Size();
  if (n == 0) return;
  std::vector<KelCurve*> kept(n, nullptr);
  std::vector<KelCrvLimits> limits(n);
  std::vector<short> orientations(n, 1);
  int keptCount = 0;
  KelM2TuvTools::GetValidCurvesWithOri(curves, n, tolerance, kept.data(), keptCount, limits.data(),
                                       orientations.data());
  for (int k = 0; k < keptCount && k < n; ++k) {
    auto found = positionOf.find(kept[k]);
    auto* pcurve = dynamic_cast<KelPCurve*>(kept[k]);
    if (found == positionOf.end() || !pcurve) continue;
    PCurveDataElement element;
    element._pcurve = pcurve;
    element._limits = limits[k];
    element._sameDirection = orientations[k] > 0;
    element._position = found->second;
    element._flag = false;
    data.Append(element);
  }
}

void KelM2TuvLoop::CheckPCurves() {
  if (GetNbEdges() == 0) {
    ErrObjectLevel("KelM2TuvLoop::CheckPCurves : empty_MLO_MED : return\n");
    return;
  }
  for (int i = 1; i <= GetNbEdges(); ++i)
    if (KelM2TuvEdge* med = GetMED_ind(i)) med->CheckPCurves();
}
