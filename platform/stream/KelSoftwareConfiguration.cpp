#include "KelSoftwareConfiguration.h"

#include <new>

KEL_IMPLEMENT_CLASS(KelSoftwareConfiguration, KelBaseUnknown)

KelSoftwareConfiguration::~KelSoftwareConfiguration() = default;

KelSoftwareConfiguration* KelCreateSoftwareConfiguration() { return new (std::nothrow) KelSoftwareConfiguration; }
