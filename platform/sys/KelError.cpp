/*
 * Stores what an error reports, with null texts kept as empty strings, and throws it by pointer
 * once its place is stamped.
 */
#include "KelError.h"

#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelError, KelBaseUnknown)

KelError::KelError(const char* msgId, const char* msgCatalog, int id)
    : _msgId(msgId ? msgId : ""), _msgCatalog(msgCatalog ? msgCatalog : ""), _id(id) {}

KelError::~KelError() {
  if (_diagnosis) _diagnosis->Release();
}

// Replaces the earlier texts; a null array leaves none.
void KelError::SetNLSDiagnosticParams(int count, const char* const* texts) {
  _nlsParams.clear();
  for (int i = 0; i < count && texts; ++i) _nlsParams.emplace_back(texts[i] ? texts[i] : "");
}

// The pointer belongs to the error and lasts until the parameters are set again or the error is
// deleted.
const char* KelError::GetNLSDiagnosticParam(int index) const {
  if (index < 0 || index >= GetNLSDiagnosticParamCount()) return nullptr;
  return _nlsParams[static_cast<size_t>(index)].c_str();
}

void KelError::SetDiagnosis(KelBaseUnknown* diagnosis) {
  // AddRef comes before Release, so that setting the diagnosis already held cannot delete it in
  // between.
  if (diagnosis) diagnosis->AddRef();
  if (_diagnosis) _diagnosis->Release();
  _diagnosis = diagnosis;
}

void KelError::SetThrowPlace(const char* file, int line) {
  _file = file ? file : "";
  _line = line;
}

void KelThrow(KelError* error, const char* file, int line) {
  if (!error) KelGevnull(file, line);
  // Overwrites any earlier place, so rethrowing through here loses the first one; a bare throw
  // keeps it.
  error->SetThrowPlace(file, line);
  throw error;
}
