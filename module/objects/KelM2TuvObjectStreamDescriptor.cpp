/*
 * Keeps the texts of one kind of debug stream, derives the kind's name once in the constructor,
 * and splits the definition into output names each time they are asked for.
 */
#include "KelM2TuvObjectStreamDescriptor.h"

#include "KelM2TuvTraceText.h"

KelM2TuvObjectStreamDescriptor::KelM2TuvObjectStreamDescriptor(KelM2TuvStream_t kind, const char* selection,
                                                               const char* definition, const char* attribute)
    : _kind(kind), _selection(selection), _definition(definition), _attribute(attribute) {
  AddStrStreamType(kind, _kindName, nullptr, nullptr);
}

std::vector<std::string> KelM2TuvObjectStreamDescriptor::GetDefinitionNames() const {
  std::vector<std::string> names;
  const std::string& definition = _definition.Str();
  if (definition.empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t dot = definition.find('.', start);
    // Empty pieces are kept: "A..B" gives "A", "" and "B", and "A." gives "A" and "".
    names.push_back(definition.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return names;
    start = dot + 1;
  }
}
