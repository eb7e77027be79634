#include "KelGeometry.h"

KEL_IMPLEMENT_CLASS(KelGeometry, KelBaseUnknown)

KelGeometry::~KelGeometry() = default;
