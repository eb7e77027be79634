/*
 * Deletes the owned factory here, where its full type and virtual destructor are visible.
 */
#include "KelTIEKelIGevStreamFactory.h"

#include "KelIGevStreamFactory.h"

KEL_IMPLEMENT_CLASS(KelTIEKelIGevStreamFactory, KelBaseUnknown)

KelTIEKelIGevStreamFactory::~KelTIEKelIGevStreamFactory() { delete _factory; }
