#include "KelGeometricError.h"

KEL_IMPLEMENT_CLASS(KelGeometricError, KelError)

KelGeometricError::KelGeometricError(int id, const std::string& text)
    : KelError("GeometricError", "KelGeometryCatalog", id), _text(text) {
  const char* params[] = {_text.c_str()};
  SetNLSDiagnosticParams(1, params);
}

void KelGeometricRequestError(const std::string& text, const char* file, int line) {
  KelThrow(new KelGeometricError(KelGeometricError::InvalidRequestId, text), file, line);
}
