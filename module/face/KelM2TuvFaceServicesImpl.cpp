#include "KelM2TuvFaceServices.h"

#include "KelM2TuvFace.h"

namespace {

// The face's answers to the edges, loops and v-topology of the floors below it.
class KelM2TuvFaceServicesImpl final : public KelM2TuvFaceServices {
 public:
  KelM2TuvMigrObject* AsObject(KelM2TuvFace* face) override { return face; }
  const KelM2TuvMigrObject* AsObject(const KelM2TuvFace* face) override { return face; }

  KelM2TuvSurface* GetM2TuvSurface(const KelM2TuvFace* face) override { return face->GetM2TuvSurface(); }
  KelM2TuvPatchService* GetPatchService(const KelM2TuvFace* face) override { return face->GetPatchService(); }

  short GetMEDOrientationAndIndexes(const KelM2TuvFace* face, const KelM2TuvEdge* edge, int& loopIndex,
                                    int& edgeIndex) override {
    return face->GetMEDOrientationAndIndexes(edge, loopIndex, edgeIndex);
  }
};

KelM2TuvFaceServicesImpl services;
// Installed as the library is loaded: the first face is made only once it is.
const bool installed = (KelM2TuvFaceServices::Install(&services), true);

}  // namespace
