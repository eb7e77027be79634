#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelM2TuvMigrObject.h"
#include "KelMMMObject.h"

// A factory for one test, released with it.
struct KelTestFactory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~KelTestFactory() { factory->Release(); }
  KelGeoFactory* operator->() const { return factory; }
};

// The message key of the error the work threw ("" when nothing was thrown); the error is
// flushed.
inline std::string ThrownKey(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  std::string key = error->GetMsgId();
  error->Flush();
  return key;
}

// The implementation object of an M object without engine: the one the M-model library made
// for it through the module's bridge, or else one made here and bound to it. Those made here
// are deleted by the binder, before their M objects go (declare the binder after them).
class KelTestBinder {
 public:
  KelTestBinder() = default;
  KelTestBinder(const KelTestBinder&) = delete;
  KelTestBinder& operator=(const KelTestBinder&) = delete;
  ~KelTestBinder() {
    for (auto it = _made.rbegin(); it != _made.rend(); ++it) delete *it;
  }

  template <class Impl, class M, class... Args>
  Impl* Bind(M& mobject, uint64_t key, Args... args) {
    if (KelM2TuvMigrObject* made = mobject.GetM2Tuv()) return dynamic_cast<Impl*>(made);
    auto* impl = new Impl(nullptr, &mobject, key, args...);
    mobject.SetM2Tuv(impl);
    _made.push_back(impl);
    return impl;
  }

 private:
  std::vector<KelM2TuvMigrObject*> _made;
};
