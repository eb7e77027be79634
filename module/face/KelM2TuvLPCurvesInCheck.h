#pragma once
#include <memory>

#include "KelListPtrs.h"
#include "KelM2TuvLPCurvesInCheckData.h"

class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObjects;

// The optional checks of a face's input p-curves before any topology is built: whether the
// boundary passes from one patch surface to the next only where they do not lie on each
// other (walking validity), whether consecutive p-curves of a loop cross at inner points
// (auto-intersection), and whether the face is one p-curve or one edge used twice (thin).
// Each check answers true when the face passes. Lives for one check.
class KelM2TuvLPCurvesInCheck {
 public:
  KelM2TuvLPCurvesInCheck(KelM2TuvFace* face, double pointTol, double curveTol);
  ~KelM2TuvLPCurvesInCheck();
  KelM2TuvLPCurvesInCheck(const KelM2TuvLPCurvesInCheck&) = delete;
  KelM2TuvLPCurvesInCheck& operator=(const KelM2TuvLPCurvesInCheck&) = delete;

  bool CheckPCurvesWalkingValidity();
  bool CheckPCurvesAutoIntersection(double extremityTol, double confusionTol);
  bool CheckThinFace();
  void DumpPCurvesWalkingValidity(const char* title);
  void DumpPCurvesAutoIntersection(const char* title);
  void DumpThinFace(const char* title);

  // The host p-curves of the MEDs that lie on patches of the face's surface, in MED order.
  // A face without surface or patch grid is a broken invariant of the caller (internal error).
  bool GetPCurvesOfMEDs(const KelM2TuvObjects& meds, KelListPtrKelPCurve& pcurves);
  bool SetFacePCurves();

  KelM2TuvLPCurvesInCheckData* GetData() const { return _data.get(); }
  KelM2TuvLoop* GetCurrentLoop() const { return _currentLoop; }

 private:
  KelM2TuvFace* _face;                  // not owned
  KelM2TuvLoop* _currentLoop = nullptr;  // not owned
  double _pointTol;
  double _curveTol;
  std::unique_ptr<KelM2TuvLPCurvesInCheckData> _data;
};
