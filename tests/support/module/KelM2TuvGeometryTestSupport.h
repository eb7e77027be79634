#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGeoFactory.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvSurfUtility.h"
#include "KelMMMObject.h"
#include "KelMathPoint.h"
#include "KelNurbsSurface.h"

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

// Cubic along U over [0, 2] with a double knot at u = 1 (C1 there), linear along V over
// [0, 1]: two C2 pieces along U. Without the knot (c1Knot false), cubic over [0, 1] and C2.
inline KelNurbsSurface* CubicNurbsSurface(KelGeoFactory* f, bool c1Knot = true) {
  std::vector<KelMathPoint> poles;
  const int count = c1Knot ? 6 : 4;
  const double z[6] = {0, 1, 0, 1, 0, 1};
  for (int i = 0; i < count; ++i) {
    const double x = (c1Knot ? 2.0 : 1.0) * i / (count - 1);
    poles.push_back({x, 0, z[i]});
    poles.push_back({x, 1, z[i]});
  }
  if (!c1Knot) return f->CreateNurbsSurface(3, 1, 4, 2, poles, {}, {0, 1}, {4, 4}, {0, 1}, {2, 2});
  return f->CreateNurbsSurface(3, 1, 6, 2, poles, {}, {0, 1, 2}, {4, 2, 4}, {0, 1}, {2, 2});
}

// Implementation objects made in the binder's engine and bound to M objects made without an M
// engine (which therefore have none of their own). The binder deletes them, before their M
// objects go (declare the binder after them).
class KelTestBinder {
 public:
  explicit KelTestBinder(KelM2TuvEngine* engine = nullptr) : _engine(engine) {}
  KelTestBinder(const KelTestBinder&) = delete;
  KelTestBinder& operator=(const KelTestBinder&) = delete;
  ~KelTestBinder() {
    for (auto it = _made.rbegin(); it != _made.rend(); ++it) delete *it;
  }

  template <class Impl, class M, class... Args>
  Impl* Bind(M& mobject, uint64_t key, Args... args) {
    EXPECT_EQ(mobject.GetM2Tuv(), nullptr);
    auto* impl = new Impl(_engine, &mobject, key, args...);
    mobject.SetM2Tuv(impl);
    _made.push_back(impl);
    return impl;
  }

 private:
  KelM2TuvEngine* _engine;
  std::vector<KelM2TuvMigrObject*> _made;
};

// A surface utility installed as the process's global one for the test's lifetime, as an
// engine installs its own.
struct KelTestSurfUtility {
  KelM2TuvSurfUtility utility;
  KelTestSurfUtility() { InstallKelM2TuvSurfaceUtility(&utility); }
  ~KelTestSurfUtility() { UninstallKelM2TuvSurfaceUtility(&utility); }
  KelTestSurfUtility(const KelTestSurfUtility&) = delete;
  KelTestSurfUtility& operator=(const KelTestSurfUtility&) = delete;
};
