/*
 * Anchors the destructor of the check behaviour in one source file.
 */
#include "KelM2TuvCheckBehavior.h"

KelM2TuvCheckBehavior::~KelM2TuvCheckBehavior() = default;
