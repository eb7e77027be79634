#pragma once
#include <string>
#include <vector>

#include "KelError.h"
#include "KelListPtrs.h"
#include "KelMMMObjects.h"

// An object of a transfer's unsuccessful objects or warnings, with its error's key and text.
struct KelTransferReport {
  const KelMMMObject* object;
  std::string key, text;
};

// The error's key followed by its diagnosis parameters.
inline std::string KelTransferReportText(const KelError* error) {
  std::string text = error->GetMsgId();
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i)
    text += std::string(i ? ", " : " : ") + error->GetNLSDiagnosticParam(i);
  return text;
}

// The objects with their errors, as the engine gives them; hands the references on the errors
// back.
inline std::vector<KelTransferReport> KelTakeTransferReports(const KelMMMObjects& objects,
                                                             const KelListPtrKelError& errors) {
  std::vector<KelTransferReport> taken;
  for (int i = 1; i <= objects.Size(); ++i) {
    const KelError* error = i <= errors.Size() ? errors[i] : nullptr;
    taken.push_back({objects[i], error ? error->GetMsgId() : "", error ? KelTransferReportText(error) : "(no error)"});
  }
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i]) errors[i]->Release();
  return taken;
}
