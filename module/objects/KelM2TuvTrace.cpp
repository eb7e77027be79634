/*
 * Puts an activation switch in front of an owned translator trace and forwards text and file
 * queries to it. The translator trace may be null, so each forwarding method tests it first.
 */
#include "KelM2TuvTrace.h"

#include <new>

// Both levels start from the same activation value; a later SetActive changes the channel's copy
// alone.
KelM2TuvTrace::KelM2TuvTrace(int activation, KelXlatorTraceType type, const char* name)
    : _xltTrace(new (std::nothrow) KelXlatorTrace(activation, type, name)), _activation(activation) {}

KelM2TuvTrace::KelM2TuvTrace(const char* name, const char* category, int activation,
                             KelXlatorTraceType type, const char* fileName)
    : _xltTrace(new (std::nothrow) KelXlatorTrace(name, category, activation, type, fileName)),
      _activation(activation) {}

KelM2TuvTrace::~KelM2TuvTrace() = default;

bool KelM2TuvTrace::IsActive() const { return _xltTrace && _activation != 0 && _xltTrace->IsActive(); }

// Tests only the channel's own switch; the translator trace's activity is not asked here, unlike
// in IsActive.
int KelM2TuvTrace::PrintCString(const char* text) {
  if (!_xltTrace || _activation == 0) return 0;
  return _xltTrace->PrintCString(text);
}

int KelM2TuvTrace::PrintCUS(const KelUnicodeString& text) { return PrintCString(text.ConvertToChar()); }

KelTrace* KelM2TuvTrace::GetSysTrace() const { return _xltTrace ? _xltTrace->GetSysTrace() : nullptr; }

// Falls back to a member because a reference to a temporary would dangle.
const KelUnicodeString& KelM2TuvTrace::GetStrBasNam() const {
  return _xltTrace ? _xltTrace->GetBaseFileName() : _text;
}

const KelUnicodeString& KelM2TuvTrace::GetStrFulNam() const {
  return _xltTrace ? _xltTrace->GetFullFileName() : _text;
}
