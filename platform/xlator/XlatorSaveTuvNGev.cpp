#include "XlatorSaveTuvNGev.h"

#include "KelNullTrap.h"

int XlatorSaveTuvNGev(const char*, const char*, const KelXlatorSaveTuvCollector*) {
  KelFatalErrorSimple("XlatorSaveTuvNGev: the model file export of host topology is not built", __FILE__, __LINE__);
}
