#include "KelM2TuvRecordServices.h"

#include "KelM2TuvStreamFactory.h"
#include "KelMMMEngineUtility.h"
#include "KelMMMObjectTMP.h"

namespace {

// The replay's answer to the records of the floors below it.
class KelM2TuvRecordServicesImpl final : public KelM2TuvRecordServices {
 public:
  KelMMMObject* MakeObjectFromHeader(KelMMMEngine* engine, KelM2TuvGenericHeader& header,
                                     KelMMMObject* parent) override {
    return KelMMMEngineUtility::KelCreateMMMObjectTMP(engine, header, parent);
  }
  KelMMMObject* MakeTemporaryVertex(KelMMMEngine* engine, std::uint64_t key, int id) override {
    return new KelMMMVertexTMP(engine, key, id);
  }
  KelIGevStreamFactory* MakeStreamFactory() override { return KelM2TuvStreamFactory::Create(); }
};

KelM2TuvRecordServicesImpl services;
// Installed as the library is loaded: records are read only once it is.
const bool installed = (KelM2TuvRecordServices::Install(&services), true);

}  // namespace
