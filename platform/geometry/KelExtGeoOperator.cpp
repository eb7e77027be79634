#include "KelExtGeoOperator.h"

#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelExtGeoOperator, KelGevVirtual)

KelExtGeoOperator::~KelExtGeoOperator() = default;

KelIGevStreamFactory* KelExtGeoOperator::IsRecordableExt(short&, short&) { return nullptr; }
void KelExtGeoOperator::DumpExt(KelGevOutput&) const {}
void KelExtGeoOperator::DumpOutputExt(KelGevOutput&) const {}
void KelExtGeoOperator::DumpTopOutputExt(KelGevOutput&) const {}

void KelExtGeoOperator::WriteInputExt(KelGevStream&) {
  KelFatalErrorSimple("KelExtGeoOperator::WriteInputExt: the host's operator streams are not built", __FILE__,
                      __LINE__);
}

void KelExtGeoOperator::WriteTopOutputExt(KelGevStream&) {
  KelFatalErrorSimple("KelExtGeoOperator::WriteTopOutputExt: the host's operator streams are not built", __FILE__,
                      __LINE__);
}

KelTopCheckJournal* KelExtGeoOperator::ReadTopOutputExt(KelGevStream&) {
  KelFatalErrorSimple("KelExtGeoOperator::ReadTopOutputExt: the host's operator streams are not built", __FILE__,
                      __LINE__);
}
