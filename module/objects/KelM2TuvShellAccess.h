#pragma once
#include "KelM2TuvSeam.h"

class KelM2TuvMigrObject;
class KelM2TuvObject;
class KelM2TuvShell;

// What the faces, and the loops and virtual faces of a face, ask of the M shell the face
// belongs to: its number of faces, the face's orientation in it, the turn of a face whose
// outer loop was found inverted, and the shell as the migration object it is (for traces and
// reports). The shell stands on the engine's floor, above the subsystems whose objects call
// it: this is the seam where they call upwards. The engine's floor implements it and installs
// its implementation when the module is loaded.
//
// The shell is passed as the face knows it (KelM2TuvFace::GetFatherShell), never null; faces
// are passed as the objects they are.
class KelM2TuvShellAccess : public KelM2TuvSeam<KelM2TuvShellAccess> {
 public:
  virtual ~KelM2TuvShellAccess() = default;

  virtual int GetNbFaces(const KelM2TuvShell* shell) = 0;
  // +1 or -1; 0 for a face the shell does not hold.
  virtual int GetFaceOrientation(const KelM2TuvShell* shell, const KelM2TuvObject* face) = 0;
  virtual void InvertFaceOrientation(KelM2TuvShell* shell, const KelM2TuvObject* face) = 0;
  virtual KelM2TuvMigrObject* AsMigrObject(KelM2TuvShell* shell) = 0;
};
