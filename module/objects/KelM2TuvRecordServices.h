#pragma once
#include <cstdint>

#include "KelM2TuvSeam.h"

class KelIGevStreamFactory;
class KelM2TuvGenericHeader;
class KelMMMEngine;
class KelMMMObject;

// What the records of every floor ask of the replay: when they read a child record, the M
// object its header names (or the vertex an edge's record holds), made as a temporary one;
// when an operator of theirs is recorded, the stream factory that records it. The replay
// stands on the top floor, over the engine, while every class reads its own record on its own
// floor: this is the seam where the readers call upwards. The replay's floor implements it
// and installs its implementation when the module is loaded.
class KelM2TuvRecordServices : public KelM2TuvSeam<KelM2TuvRecordServices> {
 public:
  virtual ~KelM2TuvRecordServices() = default;

  // As KelMMMEngineUtility::KelCreateMMMObjectTMP: null for a type without M object.
  virtual KelMMMObject* MakeObjectFromHeader(KelMMMEngine* engine, KelM2TuvGenericHeader& header,
                                             KelMMMObject* parent) = 0;
  // A temporary M vertex of the key whose implementation object takes the recorded id (an edge
  // record holds its vertices whole).
  virtual KelMMMObject* MakeTemporaryVertex(KelMMMEngine* engine, std::uint64_t key, int id) = 0;
  // A new stream factory of the module's records (KelM2TuvStreamFactory), as an operator that
  // is recorded answers it; null when it cannot be made.
  virtual KelIGevStreamFactory* MakeStreamFactory() = 0;
};
