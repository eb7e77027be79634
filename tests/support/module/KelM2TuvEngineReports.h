#pragma once
#include <vector>

#include "KelError.h"
#include "KelListPtrs.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjects.h"

// What the module's engine holds of its reports, read through its public members as they stand
// when the reports are made: the unsuccessful objects of the transfer under way (Local) or of
// every transfer (All), and the warnings, each with its error. The engine keeps owning the
// errors; read them before it goes.
struct KelM2TuvEngineReports {
  struct Report {
    const KelM2TuvObject* object;
    const KelError* error;  // null when the object was recorded without one
  };
  enum Unsuccessful { Local, All };
  std::vector<Report> unsuccessful, warnings;

  explicit KelM2TuvEngineReports(KelM2TuvEngine& engine, Unsuccessful which = Local) {
    KelListPtrKelError* errors = nullptr;
    KelM2TuvObjects* objects =
        which == Local ? engine.GetUnsuccessfullObjectsLocal(errors) : engine.GetUnsuccessfullObjects(errors);
    Take(objects, errors, unsuccessful);
    objects = nullptr;
    errors = nullptr;
    engine.GetWarnings(objects, errors);
    Take(objects, errors, warnings);
  }

  // The object's reports among the given ones, in their order.
  static std::vector<const KelError*> Of(const std::vector<Report>& reports, const KelM2TuvObject* object) {
    std::vector<const KelError*> found;
    for (const Report& r : reports)
      if (r.object == object) found.push_back(r.error);
    return found;
  }

 private:
  static void Take(const KelM2TuvObjects* objects, const KelListPtrKelError* errors, std::vector<Report>& into) {
    for (int i = 1; objects && i <= objects->Size(); ++i)
      into.push_back({(*objects)[i], errors && i <= errors->Size() ? (*errors)[i] : nullptr});
  }
};
