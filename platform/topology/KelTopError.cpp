#include "KelTopError.h"

#include "KelGeometry.h"

KEL_IMPLEMENT_CLASS(KelTopError, KelError)

KelTopError::KelTopError(int id, const std::string& text) : KelError("KelTopError", "KelTopology", id), _text(text) {
  const char* params[] = {_text.c_str()};
  SetNLSDiagnosticParams(1, params);
}

void KelTopThrow(int id, const std::string& text, const char* file, int line) {
  KelThrow(new KelTopError(id, text), file, line);
}

std::string KelTopNamed(const KelGeometry* object) {
  return std::string(object->ClassName()) + " " + std::to_string(object->GetPersistentTag());
}
