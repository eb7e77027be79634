#pragma once
#include "KelRawCollVal.h"

class KelShell;
class KelM2TuvFace;
class KelM2TuvShell;
class KelM2TuvObjects;
class KelM2TuvVContour;

// The join of a face's degenerated or confused contours into their neighbours, at the end of
// the face's migration. Lives on the stack for one call; holds none of its three references.
class KelM2TuvFaceJoin {
 public:
  KelM2TuvFaceJoin(KelM2TuvFace* face, KelShell* targetShell, KelM2TuvShell* mShell);
  ~KelM2TuvFaceJoin();
  KelM2TuvFaceJoin(const KelM2TuvFaceJoin&) = delete;
  KelM2TuvFaceJoin& operator=(const KelM2TuvFaceJoin&) = delete;

  // Joins every degenerated or confused contour without host face. A merge that threw stops
  // the face ("MiscErrorERR_300", StillOK cleared); a face whose contours were all joined away
  // alone in its shell is "ThinFaceERR_414"; joins left failed are reported as a thin face
  // through the engine's analysers and the face goes on.
  void RunOnVCDegenerated();
  // Appends every contour whose join failed, with the merger status it reported.
  void Join_Degenerated_L_VCO(const KelM2TuvObjects& contours, KelM2TuvObjects& failed, KelRawCollint& statuses);
  // The host face of a failed contour whose two v-edges cannot merge; made tells whether it
  // was made.
  void Rattrap_Join_KO_of_VCO_Degenerated(KelM2TuvVContour* contour, int status, unsigned char& made);

 private:
  KelM2TuvFace* _face;         // not owned
  KelShell* _targetShell;      // not owned
  KelM2TuvShell* _mShell;      // not owned
};
