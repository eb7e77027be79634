#pragma once
#include <memory>

#include "KelUnicodeString.h"
#include "KelXlatorTrace.h"

class KelTrace;

// A trace channel of the module over a translator trace. The channel has its own activation
// value on top of the translator trace's activity: at 0 it stays silent whatever the
// translator trace says. The module's two process-wide channels, the main one and the error
// one, are made by KelM2TuvTraceChannels.
class KelM2TuvTrace {
 public:
  KelM2TuvTrace(int activation, KelXlatorTraceType type, const char* name);
  KelM2TuvTrace(const char* name, const char* category, int activation, KelXlatorTraceType type,
                const char* fileName);
  ~KelM2TuvTrace();
  KelM2TuvTrace(const KelM2TuvTrace&) = delete;
  KelM2TuvTrace& operator=(const KelM2TuvTrace&) = delete;

  bool IsActive() const;
  // Hand the text to the translator trace; answer what it printed (0 when silent).
  int PrintCString(const char* text);
  int PrintCUS(const KelUnicodeString& text);
  void SetActive(int value) { _activation = value; }
  int GetActivation() const { return _activation; }

  KelTrace* GetSysTrace() const;
  // Base and full names of the translator trace's file; the channel's own empty text when
  // there is no translator trace.
  const KelUnicodeString& GetStrBasNam() const;
  const KelUnicodeString& GetStrFulNam() const;
  KelXlatorTrace* GetXltTrace() { return _xltTrace.get(); }
  const KelXlatorTrace* GetXltTraceconst() const { return _xltTrace.get(); }

 private:
  KelUnicodeString _text;
  std::unique_ptr<KelXlatorTrace> _xltTrace;  // null when it could not be made
  int _activation;
};
