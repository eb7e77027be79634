#pragma once
#include "KelM2TuvObjectStream.h"

// The geometry save of an object: at each migration point the object's geometry (and, at the
// first level, the engine's working body) is written as a debug model named after the stream,
// the label and the level. Its outputs have no channel.
class KelM2TuvObjectStreamSave : public KelM2TuvObjectStream {
  KEL_DECLARE_CLASS(KelM2TuvObjectStreamSave)
 public:
  KelM2TuvObjectStreamSave(KelM2TuvEngine* engine, KelM2TuvObject* object, const std::vector<std::string>& names,
                           const std::vector<std::string>& destinations, int number);
  void Output(const char* label, unsigned char flag) override;
};
