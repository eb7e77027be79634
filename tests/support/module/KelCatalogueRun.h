#pragma once
#include <functional>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelListPtrs.h"
#include "KelMMMEngine.h"
#include "KelMMMFace.h"
#include "KelMMMObjects.h"
#include "KelMMMTransferAccount.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelReportedObjects.h"

// A model made by a builder of the catalogue's kind on an engine of its own, then transferred
// once (Run), as the tables of models run it: the builder's failure (its text, empty when it
// built), the engine's answer, the body, and the unsuccessful objects and warnings with their
// errors. The engine's transferred bodies are released with the run.
struct KelCatalogueRun {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  KelRef<KelSoftwareConfiguration> configuration =
      KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
  KelCatalogueModel model{factory.Get(), KelModelResolution, KelModelConfusion, &topData};
  std::string buildError;
  bool answered = false;
  KelBody* body = nullptr;
  std::vector<KelReportedObject> unsuccessful, warnings;

  explicit KelCatalogueRun(const std::function<void(KelCatalogueModel&)>& build) {
    if (KelError* error = GevTkCompatCtx([&] { build(model); })) {
      buildError = KelTransferReportText(error);
      error->Flush();
    }
  }
  ~KelCatalogueRun() { model.GetEngine().LeastTransferDone(); }
  KelCatalogueRun(const KelCatalogueRun&) = delete;
  KelCatalogueRun& operator=(const KelCatalogueRun&) = delete;

  void Run() {
    const KelMMMTransferAccount account(model.GetEngine(), model.GetRoot(), model.GetFaces());
    answered = account.answered;
    body = account.body;
    unsuccessful = KelReportedObjectsOf(account.unsuccessful, account.keys, account.texts);
    warnings = KelReportedObjectsOf(account.warned, account.warningKeys, account.warningTexts);
  }

  // Whether the face made cells of the body.
  bool InResult(const KelMMMFace* face) const {
    KelListPtrKelCell cells;
    return body && face->GetResultingCells(cells) && cells.Size() > 0 && body->HasCell(cells[1]);
  }
  // The object's report among the unsuccessful objects, or among the warnings; null if none.
  const KelReportedObject* ReportOf(const KelMMMObject* object) const { return Find(unsuccessful, object); }
  const KelReportedObject* WarningOf(const KelMMMObject* object) const { return Find(warnings, object); }

 private:
  static const KelReportedObject* Find(const std::vector<KelReportedObject>& reports, const KelMMMObject* object) {
    for (const KelReportedObject& r : reports)
      if (r.object == object) return &r;
    return nullptr;
  }
};
