/*
 * Holds the parts of the point that stay outside the header.
 */
#include "KelCartesianPoint.h"

KEL_IMPLEMENT_CLASS(KelCartesianPoint, KelPoint)
KelCartesianPoint::~KelCartesianPoint() = default;
