/*
 * Builds the errors of the geometric layer and turns non-finite numbers into them. Each
 * KelGeoCheckFinite overload hands its coordinates to RefuseNonFinite, which returns when all are
 * finite and otherwise throws through KelGeometricRequestError.
 */
#include "KelGeometricError.h"

#include <cmath>
#include <sstream>

#include "KelMathPoint.h"
#include "KelMathPoint2D.h"
#include "KelMathVector.h"

KEL_IMPLEMENT_CLASS(KelGeometricError, KelError)

KelGeometricError::KelGeometricError(int id, const std::string& text)
    : KelError("GeometricError", "KelGeometryCatalog", id), _text(text) {
  // Taken from the member, not the argument, so the pointer holds as long as the error does.
  const char* params[] = {_text.c_str()};
  SetNLSDiagnosticParams(1, params);
}

void KelGeometricRequestError(const std::string& text, const char* file, int line) {
  KelThrow(new KelGeometricError(KelGeometricError::InvalidRequestId, text), file, line);
}

namespace {
void RefuseNonFinite(std::initializer_list<double> values, const char* what) {
  bool finite = true;
  for (double value : values) finite = finite && std::isfinite(value);
  if (finite) return;
  std::ostringstream text;
  text << "non-finite " << what << ":";
  // Lists every value, not only the bad one: (1, infinity, 2) checked as "origin" gives
  // "non-finite origin: 1 inf 2".
  for (double value : values) text << " " << value;
  KEL_GEOMETRIC_REQUEST_ERROR(text.str());
}
}  // namespace

void KelGeoCheckFinite(double value, const char* what) { RefuseNonFinite({value}, what); }
void KelGeoCheckFinite(const KelMathPoint& point, const char* what) { RefuseNonFinite({point.x, point.y, point.z}, what); }
void KelGeoCheckFinite(const KelMathPoint2D& point, const char* what) { RefuseNonFinite({point.x, point.y}, what); }
void KelGeoCheckFinite(const KelMathVector& vector, const char* what) {
  RefuseNonFinite({vector.x, vector.y, vector.z}, what);
}
