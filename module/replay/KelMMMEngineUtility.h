#pragma once

class KelM2TuvGenericHeader;
class KelM2TuvMigrObject;
class KelMMMEngine;
class KelMMMObject;

// The factory of the temporary M objects into which a replay reads object records, and the
// counts of a rebuilt tree.
class KelMMMEngineUtility {
 public:
  // The new temporary M object of the header's type on the engine (a loop on its parent M
  // face, which must be given), or null. Converters are never made: their records carry
  // the code of their base class and come back as plain curves, p-curves and surfaces.
  static KelMMMObject* KelCreateMMMObjectTMP(KelMMMEngine* engine, KelM2TuvGenericHeader& header, KelMMMObject* parent);
  // As KelM2TuvAddRecordStatistics, which counts on the engine's floor.
  static void GetMObjectStatistics(KelM2TuvMigrObject* object, int& faces, int& edges);
};
