#pragma once
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelGeometricError.h"
#include "KelMathPoint.h"
#include "KelMathVector.h"

// The identifier of the host error that the work throws (0 when it throws none); the error
// is flushed.
template <class Work>
int ThrownErrorId(Work&& work) {
  KelError* error = GevTkCompatCtx(std::forward<Work>(work));
  if (!error) return 0;
  int id = error->GetId();
  error->Flush();
  return id;
}

inline void ExpectNearVector(const KelMathVector& a, const KelMathVector& b, const char* what, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

inline void ExpectNearPoint(const KelMathPoint& a, const KelMathPoint& b, const char* what, double tol = 1e-9) {
  ExpectNearVector(a - KelMathPoint(), b - KelMathPoint(), what, tol);
}
