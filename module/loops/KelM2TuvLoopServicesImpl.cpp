#include "KelM2TuvLoop.h"
#include "KelM2TuvLoopServices.h"

namespace {

// The loops' answer to the edges below them: each member forwards one call.
class KelM2TuvLoopServicesImpl final : public KelM2TuvLoopServices {
 public:
  KelM2TuvMigrObject* AsObject(KelM2TuvLoop* loop) override { return loop; }
  KelM2TuvFace* GetFatherFace(const KelM2TuvLoop* loop) override { return loop->GetFatherFace(); }
  short GetMEDside_med(const KelM2TuvLoop* loop, const KelM2TuvEdge* med) override {
    return loop->GetMEDside_med(med);
  }
  int GetNbEdges(const KelM2TuvLoop* loop) override { return loop->GetNbEdges(); }
  int GetThinStatus(const KelM2TuvLoop* loop) override { return loop->GetThinStatus(); }
  void TranslateListFrom(int start, KelM2TuvObjects& list) override { KelM2TuvLoop::TranslateListFrom(start, list); }
  void OUTTRACE_LMED_KYID(const KelM2TuvObjects& meds, const char* prefix, int perLine) override {
    KelM2TuvLoop::OUTTRACE_LMED_KYID(meds, prefix, perLine);
  }
};

KelM2TuvLoopServicesImpl services;
// Installed as the library is loaded: no edge meets a loop before it is.
const bool installed = (KelM2TuvLoopServices::Install(&services), true);

}  // namespace
