#pragma once
#include <string>
#include <vector>

#include "KelM2TuvObject.h"
#include "KelUnicodeString.h"

// What one kind of debug stream asks for: which objects (the selection text of its Object
// switch, in the syntax of the toolkit's selection decoder), the names of its outputs (the
// definition text, names separated by ".") and where they go (the attribute: "TXTFILE",
// "FOREIGN" or "M2TuvTRACE"). An empty selection selects nothing.
//
// The trace kind reads its definition from its Object switch "KelM2TuvObjectTrace", not from
// "KelM2TuvDefineTrace": its outputs are named after the selection itself.
class KelM2TuvObjectStreamDescriptor {
 public:
  KelM2TuvObjectStreamDescriptor(KelM2TuvStream_t kind, const char* selection, const char* definition,
                                 const char* attribute);

  KelM2TuvStream_t GetKind() const { return _kind; }
  const KelUnicodeString& GetSelection() const { return _selection; }
  const KelUnicodeString& GetDefinition() const { return _definition; }
  const KelUnicodeString& GetAttribute() const { return _attribute; }
  const KelUnicodeString& GetKindName() const { return _kindName; }
  // The definition split at "."; none for an empty definition.
  std::vector<std::string> GetDefinitionNames() const;

 private:
  KelM2TuvStream_t _kind;
  KelUnicodeString _selection;
  KelUnicodeString _definition;
  KelUnicodeString _attribute;
  KelUnicodeString _kindName;
};
