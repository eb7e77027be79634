#pragma once
#include <string>
#include <vector>

#include "KelBaseUnknown.h"

// A host error. Errors are thrown as a KelError* that carries one reference, with the file
// and line of the throw (KelThrow). The catch that receives it owns that reference: it
// rethrows it (handing the reference on), keeps it, or calls Flush.
//
// Error types (SetInformationOnErrorType): 0 an error, 3 a warning.
class KelError : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelError)
 public:
  // msgId is the key in the catalogue msgCatalog; id the host error identifier.
  KelError(const char* msgId = "", const char* msgCatalog = "", int id = 0);

  int GetId() const { return _id; }
  void SetId(int id) { _id = id; }
  const char* GetMsgId() const { return _msgId.c_str(); }
  const char* GetMsgCatalog() const { return _msgCatalog.c_str(); }

  // The texts substituted into the catalogue message; count texts are copied.
  void SetNLSDiagnosticParams(int count, const char* const* texts);
  int GetNLSDiagnosticParamCount() const { return static_cast<int>(_nlsParams.size()); }
  const char* GetNLSDiagnosticParam(int index) const;  // 0-based; null out of range

  void SetInformationOnErrorType(int type) { _type = type; }
  int GetInformationOnErrorType() const { return _type; }

  // The diagnosis is a reference-counted host object; the error holds one reference.
  void SetDiagnosis(KelBaseUnknown* diagnosis);
  KelBaseUnknown* GetDiagnosis() const { return _diagnosis; }

  // Where the error was thrown (set by KelThrow).
  void SetThrowPlace(const char* file, int line);
  const char* GetFile() const { return _file.c_str(); }
  int GetLine() const { return _line; }

  // What the error says beyond its key, for a report; empty unless the kind of error has a text.
  virtual const char* GetText() const { return ""; }

  // Drops the reference the catch owns.
  void Flush() { Release(); }

 protected:
  ~KelError() override;

 private:
  std::string _msgId;
  std::string _msgCatalog;
  int _id;
  int _type = 0;
  std::vector<std::string> _nlsParams;
  KelBaseUnknown* _diagnosis = nullptr;
  std::string _file;
  int _line = 0;
};

// Throws the error with the place of the throw; the reference the caller holds travels with it.
[[noreturn]] void KelThrow(KelError* error, const char* file, int line);
#define KEL_THROW(error) KelThrow((error), __FILE__, __LINE__)
