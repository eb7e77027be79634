#include "KelTopError.h"

#include "KelGeometry.h"

KEL_IMPLEMENT_CLASS(KelTopError, KelError)

namespace {
// An error's text is one line: the lines of a text of several (the faults of a check, one a
// line) are joined with "; ".
std::string OneLine(const std::string& text) {
  std::string line, piece;
  auto flush = [&] {
    while (!piece.empty() && piece.back() == '\r') piece.pop_back();
    if (piece.empty()) return;
    if (!line.empty()) line += "; ";
    line += piece;
    piece.clear();
  };
  for (char c : text) {
    if (c == '\n')
      flush();
    else
      piece += c;
  }
  flush();
  return line;
}
}  // namespace

KelTopError::KelTopError(int id, const std::string& text)
    : KelError("KelTopError", "KelTopology", id), _text(OneLine(text)) {
  const char* params[] = {_text.c_str()};
  SetNLSDiagnosticParams(1, params);
}

void KelTopThrow(int id, const std::string& text, const char* file, int line) {
  KelThrow(new KelTopError(id, text), file, line);
}

std::string KelTopNamed(const KelGeometry* object) {
  return std::string(object->ClassName()) + " " + std::to_string(object->GetPersistentTag());
}
