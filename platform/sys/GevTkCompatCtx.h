#pragma once
#include <exception>
#include <new>
#include <utility>

#include "KelError.h"

// The host's guarded block. Work that may throw runs inside it; what it throws comes back
// as the KelError* that the caller then owns (null when nothing was thrown). Standard
// exceptions become host errors, so that nothing but host errors crosses a guarded block.
class KelGuardedError : public KelError {
  KEL_DECLARE_CLASS(KelGuardedError)
 public:
  enum { OutOfMemoryId = 9010, StdExceptionId = 9011, UnknownId = 9012 };
  KelGuardedError(int id, const char* what);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

// Turns whatever is in flight into a host error; call from a catch (...) only.
KelError* KelCurrentExceptionAsError();

template <class Work>
KelError* GevTkCompatCtx(Work&& work) {
  try {
    std::forward<Work>(work)();
    return nullptr;
  } catch (KelError* error) {
    return error;
  } catch (...) {
    return KelCurrentExceptionAsError();
  }
}
