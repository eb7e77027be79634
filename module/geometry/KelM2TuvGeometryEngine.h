#pragma once
class KelError;
class KelGeoFactory;
class KelGeometry;
class KelM2TuvEngine;
class KelM2TuvLoop;
class KelM2TuvMigrObject;
class KelM2TuvObject;

// What the geometry objects ask of their engine. An object may live without one (the
// geometry services of the M-model library can be called on objects of no transfer): the
// settings are then the neutral ones, there is no current loop, and pieces are made in the
// factory of the geometry they come from.
//
// The engine stands above the geometry floor: these are declared here and made on the
// engine's floor (engine/KelM2TuvGeometryEngine.cpp), the seam where geometry calls upwards.

// The engine's deformation and segmentation; 0.0 and 0 without engine.
void KelM2TuvGetConversionSettings(const KelM2TuvEngine* engine, double& deformation, unsigned char& segmentation);

// Hands the caught error (its reference included) to the object's engine as the error of an
// unsuccessful object. Without engine there is no list to keep it in: the error goes to the
// error channel and is dropped, and the caller's own failure on the empty result stands for it.
void KelM2TuvReportUnsuccessful(KelM2TuvMigrObject* object, KelError* error);

// The M loop being migrated; null without engine.
const KelM2TuvLoop* KelM2TuvGetCurrentMLoop(const KelM2TuvEngine* engine);

// Where the pieces converted from a geometry are made: the engine's implicit factory, or
// without an engine the factory that holds the geometry itself (none for a null geometry).
KelGeoFactory* KelM2TuvGetPieceFactory(const KelM2TuvObject* object, const KelGeometry* geometry);
