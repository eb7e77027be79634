#pragma once
#include <string>

#include "KelError.h"

// A host error of the geometric layer: a failure of the geometric kernel, or a request that
// the geometry cannot satisfy (limits outside a curve, a degenerate definition).
class KelGeometricError : public KelError {
  KEL_DECLARE_CLASS(KelGeometricError)
 public:
  enum { KernelFailureId = 9101, InvalidRequestId = 9102 };
  KelGeometricError(int id, const std::string& text);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

// Throws a KelGeometricError of InvalidRequestId with the text.
[[noreturn]] void KelGeometricRequestError(const std::string& text, const char* file, int line);
#define KEL_GEOMETRIC_REQUEST_ERROR(text) KelGeometricRequestError((text), __FILE__, __LINE__)

class KelMathPoint;
class KelMathPoint2D;
class KelMathVector;

// A value that is NaN or infinite is refused with the request error, whose text names what
// the value was for and the value itself.
void KelGeoCheckFinite(double value, const char* what);
void KelGeoCheckFinite(const KelMathPoint& point, const char* what);
void KelGeoCheckFinite(const KelMathPoint2D& point, const char* what);
void KelGeoCheckFinite(const KelMathVector& vector, const char* what);
