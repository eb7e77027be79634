/*
 * Supplies the class definition and destructor of the abstract point base.
 */
#include "KelPoint.h"


KEL_IMPLEMENT_CLASS(KelPoint, KelGeometry)
KelPoint::~KelPoint() = default;
