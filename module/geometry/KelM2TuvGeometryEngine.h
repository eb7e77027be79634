#pragma once
class KelError;
class KelM2TuvEngine;
class KelM2TuvLoop;
class KelM2TuvMigrObject;

// What the geometry objects ask of their engine: the conversion settings, the record of an
// object whose M object failed, and the loop being migrated. Without an engine the settings
// are the neutral ones (no deformation, no segmentation) and there is no current loop; an
// engine that does not hold them yet fails loudly with an internal error.

// The engine's deformation and segmentation; 0.0 and 0 without engine.
void KelM2TuvGetConversionSettings(const KelM2TuvEngine* engine, double& deformation, unsigned char& segmentation);

// Hands the caught error (its reference included) to the object's engine as the error of an
// unsuccessful object. Without engine there is no list to keep it in: the error goes to the
// error channel and is dropped, and the caller's own failure on the empty result stands for it.
void KelM2TuvReportUnsuccessful(KelM2TuvMigrObject* object, KelError* error);

// The M loop being migrated; null without engine.
KelM2TuvLoop* KelM2TuvGetCurrentMLoop(const KelM2TuvEngine* engine);

class KelGeoFactory;
class KelGeometry;
class KelM2TuvObject;

// Where the pieces converted from a geometry are made: the engine's factory, or without an
// engine the factory that holds the geometry itself.
KelGeoFactory* KelM2TuvGetPieceFactory(const KelM2TuvObject* object, const KelGeometry* geometry);
