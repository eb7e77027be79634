#pragma once
#include <string>
#include <vector>

#include "KelGevVirtual.h"

class KelError;
class KelGevOutput;
class KelGevStream;

// What a replay compares of an error: its class name, catalogue, message key, error type and
// texts. Not its identifier, file or line, which change from run to run, nor the persistent
// tags its texts name, which pair one to one instead (a replay makes its cells anew, under
// other tags). An info made from no
// error is the "no error" info (an object may fail without one); two of those match.
class KelGMErrorInfo : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelGMErrorInfo)
 public:
  explicit KelGMErrorInfo(const KelError* error = nullptr);

  bool IsNoError() const { return _noError; }
  const std::string& GetErrorClassName() const { return _className; }
  const std::string& GetCatalog() const { return _catalog; }
  const std::string& GetMsgId() const { return _msgId; }
  int GetErrorType() const { return _type; }
  const std::vector<std::string>& GetTexts() const { return _texts; }

  void Write(KelGevStream& stream) const;
  // A new info read from the stream, the caller's; a count the stream cannot hold is a
  // stream error naming it.
  static KelGMErrorInfo* Read(KelGevStream& stream);
  void Dump(KelGevOutput& output) const;
  // This info is the reference: answers the number of differences of the current one (0 when
  // they match), each written to the output.
  int MapErrorInfo(const KelGMErrorInfo& current, KelGevOutput& output) const;

 private:
  bool _noError = true;
  std::string _className;
  std::string _catalog;
  std::string _msgId;
  int _type = 0;
  std::vector<std::string> _texts;
};
