#include "KelM2TuvShellAccess.h"

#include "KelM2TuvShell.h"

namespace {

// The shell's answers to the objects of the floors below it.
class KelM2TuvShellAccessImpl final : public KelM2TuvShellAccess {
 public:
  int GetNbFaces(const KelM2TuvShell* shell) override { return shell->GetNbFaces(); }
  int GetFaceOrientation(const KelM2TuvShell* shell, const KelM2TuvObject* face) override {
    return shell->GetFaceOrientation(face);
  }
  void InvertFaceOrientation(KelM2TuvShell* shell, const KelM2TuvObject* face) override {
    shell->InvertFaceOrientation(face);
  }
  KelM2TuvMigrObject* AsMigrObject(KelM2TuvShell* shell) override { return shell; }
};

KelM2TuvShellAccessImpl access;
// Installed as the library is loaded: the first shell is made only once it is.
const bool installed = (KelM2TuvShellAccess::Install(&access), true);

}  // namespace
