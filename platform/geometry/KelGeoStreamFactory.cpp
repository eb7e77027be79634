/*
 * Answers that no operators are available and gives an empty, newly allocated library name.
 */
#include "KelGeoStreamFactory.h"

KelGeoStreamFactory::~KelGeoStreamFactory() = default;

int KelGeoStreamFactory::GetAvailableOperators(KelListValKelString&) { return 0; }

void KelGeoStreamFactory::GetSharedlibOfOperator(const char*, char*& library) { library = new char[1]{'\0'}; }
