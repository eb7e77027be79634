#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "KelM2TuvMigrObject.h"
#include "KelMMMObject.h"

// A plain implementation object, as the internal classes of the module make them.
class KelM2TuvTestObject : public KelM2TuvObject {
 public:
  KelM2TuvTestObject(KelM2TuvEngine* engine, int type) : KelM2TuvObject(engine, type) {}
};

// A migration object with the data text its traces show.
class KelM2TuvTestMigrObject : public KelM2TuvMigrObject {
 public:
  KelM2TuvTestMigrObject(KelM2TuvEngine* engine, KelMMMObject* mobject, int type, uint64_t key,
                         std::string data = "")
      : KelM2TuvMigrObject(engine, mobject, type, key), _data(std::move(data)) {}
  void TraceData(KelUnicodeString& text) const override { text.Append(_data.c_str()); }

 private:
  std::string _data;
};

// An M object that deletes its implementation object itself, as the M-model library does
// through the bridge, and notes its type in the log given when it goes.
class KelM2TuvTestMObject : public KelMMMObject {
 public:
  explicit KelM2TuvTestMObject(KelMMMType type, std::vector<KelMMMType>* log = nullptr)
      : KelMMMObject(nullptr, type), _log(log) {}
  ~KelM2TuvTestMObject() override {
    if (_log) _log->push_back(GetType());
    delete GetM2Tuv();
  }

 private:
  std::vector<KelMMMType>* _log;
};

// An M object with its implementation object, made with engine, of the type code and key.
inline KelM2TuvTestMObject* MakeBoundMObject(KelM2TuvEngine* engine, KelMMMType mtype, int type, uint64_t key,
                                            std::vector<KelMMMType>* log = nullptr) {
  auto* mobject = new KelM2TuvTestMObject(mtype, log);
  mobject->SetM2Tuv(new KelM2TuvTestMigrObject(engine, mobject, type, key));
  return mobject;
}
