/*
 * Measures a curve through a mass-properties operator that lives only for the call: the unique_ptr
 * deletes it once the length is read.
 */
#include "KelXlatorLengthGeomTool.h"

#include <memory>

#include "KelCurve.h"
#include "KelDynMassProperties1D.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"

double KelXlatorLengthGeomTool::GetCurveLength(const KelCurve* curve, const KelCrvLimits* limits) {
  KEL_NULLTRAP(curve);
  // The operator only reads the curve.
  std::unique_ptr<KelDynMassProperties1D> op(
      KelDynCreateMassProperties1D(nullptr, const_cast<KelCurve*>(curve), limits));
  if (!op) KEL_GEOMETRIC_REQUEST_ERROR("no 1D mass-properties operator for the curve");
  return op->GetLength();
}
