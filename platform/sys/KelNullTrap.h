#pragma once
#include "KelError.h"

// The host's null trap and fatal routine. A broken invariant never ends the process: each
// throws a KelSysFatalError naming its place, which a guarded block catches like any host
// error, so that the failing object is reported and the caller goes on.
class KelSysFatalError : public KelError {
  KEL_DECLARE_CLASS(KelSysFatalError)
 public:
  // Host error identifiers of the three routines.
  enum { NullTrapId = 9001, FatalId = 9002, CheckExpressionId = 9003 };
  KelSysFatalError(int id, const char* what, const char* file, int line);
  // "<what> at <file>:<line>"
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

// A required object is missing.
[[noreturn]] void KelGevnull(const char* file, int line);
// A broken invariant; text says which.
[[noreturn]] void KelFatalErrorSimple(const char* text, const char* source, int line);
// A host check failure on the expression text.
[[noreturn]] void KelSysCheckExpression(const char* expression, const char* file, int line);

#define KEL_NULLTRAP(p) do { if (!(p)) KelGevnull(__FILE__, __LINE__); } while (0)
