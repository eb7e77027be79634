#pragma once

class KelM2TuvGenericHeader;
class KelMMMEngine;
class KelMMMObject;

// The factory of the temporary M objects into which a replay reads object records.
class KelMMMEngineUtility {
 public:
  // The new temporary M object of the header's type on the engine (a loop on its parent M
  // face), or null.
  static KelMMMObject* KelCreateMMMObjectTMP(KelMMMEngine* engine, KelM2TuvGenericHeader& header, KelMMMObject* parent);
};
