/*
 * Hands the run to the clone manager when the transformation is the identity within 1.0e-12.
 */
#include "KelTransfoManager.h"

#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelTransfoManager, KelCloneManager)

KelTransfoManager::KelTransfoManager(const KelMathTransformation& transformation, KelGeoFactory* factory,
                                     int managerType)
    : KelCloneManager(factory), _transformation(transformation), _managerType(managerType) {}

int KelTransfoManager::RunOperator() {
  // The base class receives only the factory, not the transformation, so this check must precede
  // its run.
  if (!_transformation.IsIdentity(1.0e-12))
    KelFatalErrorSimple("KelTransfoManager: the images under a transformation other than the identity are not built",
                        __FILE__, __LINE__);
  return KelCloneManager::RunOperator();
}
