/*
 * Supplies the neutral defaults of an operator extension and the host's part of a recorded input.
 * WriteInputExt stores the factory resolution and then the configuration; LoadInputExt reads them
 * in that order and rebuilds both for a replay. The two must change together.
 */
#include "KelExtGeoOperator.h"

#include <cmath>
#include <string>

#include "KelExtGevReplay.h"
#include "KelGeoFactory.h"
#include "KelGeoOperator.h"
#include "KelGevContainer.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelNullTrap.h"
#include "KelSoftwareConfiguration.h"

KEL_IMPLEMENT_CLASS(KelExtGeoOperator, KelGevVirtual)

KelExtGeoOperator::~KelExtGeoOperator() = default;

KelIGevStreamFactory* KelExtGeoOperator::IsRecordableExt(short&, short&) { return nullptr; }
void KelExtGeoOperator::DumpExt(KelGevOutput&) const {}
void KelExtGeoOperator::DumpOutputExt(KelGevOutput&) const {}
int KelExtGeoOperator::CheckInputExt(KelGevOutput&) { return 0; }
int KelExtGeoOperator::CheckOutputExt(KelGevOutput&) { return 0; }
void KelExtGeoOperator::WriteTopOutputExt(KelGevStream&) {}
KelTopCheckJournal* KelExtGeoOperator::ReadTopOutputExt(KelGevStream&) { return nullptr; }
int KelExtGeoOperator::ValidateTopOutputExt(KelTopCheckJournal*, KelGevOutput&) { return 0; }
void KelExtGeoOperator::DumpTopOutputExt(KelTopCheckJournal*, KelGevOutput&) const {}

void KelExtGeoOperator::WriteInputExt(KelGevStream& stream) {
  KelGeoOperator* op = GetOperator();
  KEL_NULLTRAP(op);
  KEL_NULLTRAP(op->GetFactory());
  stream.GetMathStreamImpl()->WriteDouble("KelGeoOperatorResolution", op->GetFactory()->GetResolution());
  KelExtGevReplay::StreamConfig(stream, op->GetSoftwareConfiguration());
}

KelGeoFactory* KelExtGeoOperator::LoadInputExt(KelGevStream& stream, KelSoftwareConfiguration*& configuration) {
  // Set before anything can fail, so the caller does not see an old pointer after an error.
  configuration = nullptr;
  KelExtGevReplay* replay = stream.GetMathStreamImpl()->GetReplay();
  KEL_NULLTRAP(replay);
  double resolution = 0;
  stream.GetMathStreamImpl()->ReadDouble("KelGeoOperatorResolution", resolution);
  // The finite test also catches a value that is not a number, which would pass the comparison
  // with zero. It comes before the factory is made, so a refusal leaves nothing to free.
  if (!std::isfinite(resolution) || resolution <= 0)
    KEL_THROW(new KelGevStreamError(KelGevStreamError::BadValue,
                                    "the resolution \"KelGeoOperatorResolution\" is " + std::to_string(resolution) +
                                        ", not a finite positive value"));
  configuration = KelExtGevReplay::UnStreamConfig(stream);
  KelGeoFactory* factory = new KelGeoFactory(resolution);
  // From here the replay owns the factory, and the caller must not release the pointer it gets.
  replay->AddToolsToDelete(factory);
  KelGevContainer::AttachReplay(factory, replay);
  return factory;
}
