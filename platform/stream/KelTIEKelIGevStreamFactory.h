#pragma once
#include "KelBaseUnknown.h"

class KelIGevStreamFactory;

// The object-model wrapper through which the object dictionary hands out a stream factory as
// a reference-counted object: it owns the factory and deletes it with its last reference.
class KelTIEKelIGevStreamFactory : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelTIEKelIGevStreamFactory)
 public:
  explicit KelTIEKelIGevStreamFactory(KelIGevStreamFactory* factory) : _factory(factory) {}
  KelIGevStreamFactory* GetFactory() const { return _factory; }

 protected:
  ~KelTIEKelIGevStreamFactory() override;

 private:
  KelIGevStreamFactory* _factory;  // owned
};
