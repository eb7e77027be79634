/*
 * Hands the engine, analysed object, level and status unchanged to the analyser base; the pending
 * flag comes from its member initialiser, so a new analyser is pending at once.
 */
#include "KelM2TuvGOBPAnalyser.h"

#include "KelM2TuvThrowError.h"

KEL_IMPLEMENT_CLASS(KelM2TuvGOBPAnalyser, KelM2TuvObjectAnalyser)

KelM2TuvGOBPAnalyser::KelM2TuvGOBPAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* analysedObject, int level,
                                           int status)
    : KelM2TuvObjectAnalyser(engine, analysedObject, level, status) {}

int KelM2TuvGOBPAnalyser::Relimitation() { KelM2TuvThrowNotBuilt("KelM2TuvGOBPAnalyser::Relimitation"); }

int KelM2TuvGOBPAnalyser::Extrapolation() { KelM2TuvThrowNotBuilt("KelM2TuvGOBPAnalyser::Extrapolation"); }
