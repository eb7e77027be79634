#pragma once
#include <string>

#include "KelError.h"

// An error of the host topology: a body that fails its completion, a change asked of a
// frozen body, a failure inside Open CASCADE during an export or a check. Thrown as a
// KelError* like every host error; its text says what failed.
class KelTopError : public KelError {
  KEL_DECLARE_CLASS(KelTopError)
 public:
  enum { InvalidBodyId = 9101, FrozenBodyId = 9102, OcctFailureId = 9103, NotBuiltId = 9104, FileId = 9105 };
  KelTopError(int id, const std::string& text);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

class KelGeometry;
// How errors and anomalies name an object: its class and its persistent tag.
std::string KelTopNamed(const KelGeometry* object);

// Throws a new KelTopError from the given place.
[[noreturn]] void KelTopThrow(int id, const std::string& text, const char* file, int line);
#define KEL_TOP_THROW(id, text) KelTopThrow((id), (text), __FILE__, __LINE__)
