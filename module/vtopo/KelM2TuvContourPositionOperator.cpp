/*
 * Gives the contours' point-in-loop test its class implementation and destructor.
 */
#include "KelM2TuvContourPositionOperator.h"

KEL_IMPLEMENT_CLASS(KelM2TuvContourPositionOperator, KelPositionPtLoop)

KelM2TuvContourPositionOperator::~KelM2TuvContourPositionOperator() = default;
