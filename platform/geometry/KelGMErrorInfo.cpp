#include "KelGMErrorInfo.h"

#include <string>
#include <utility>

#include "KelError.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelUnicodeString.h"

KEL_IMPLEMENT_CLASS(KelGMErrorInfo, KelGevVirtual)

namespace {
void WriteText(KelMathStreamImpl& impl, const char* label, const std::string& text) {
  impl.WriteUnicode(label, KelUnicodeString(text));
}
std::string ReadText(KelMathStreamImpl& impl, const char* label) {
  KelUnicodeString text;
  impl.ReadUnicode(label, text);
  return text.Str();
}

int Compare(const char* field, const std::string& reference, const std::string& current, KelGevOutput& output) {
  if (reference == current) return 0;
  output << "KelGMErrorInfo::MapErrorInfo : " << field << " : reference \"" << reference << "\", current \""
         << current << "\"\n";
  return 1;
}
}  // namespace

KelGMErrorInfo::KelGMErrorInfo(const KelError* error) {
  if (!error) return;
  _noError = false;
  _className = error->ClassName();
  _catalog = error->GetMsgCatalog();
  _msgId = error->GetMsgId();
  _type = error->GetInformationOnErrorType();
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i) _texts.emplace_back(error->GetNLSDiagnosticParam(i));
}

void KelGMErrorInfo::Write(KelGevStream& stream) const {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  impl.WriteBoolean("ErrorInfo no error", _noError ? 1 : 0);
  if (_noError) return;
  WriteText(impl, "ErrorInfo class", _className);
  WriteText(impl, "ErrorInfo catalog", _catalog);
  WriteText(impl, "ErrorInfo key", _msgId);
  impl.WriteLong("ErrorInfo type", _type);
  impl.WriteLong("ErrorInfo number of texts", static_cast<int>(_texts.size()));
  for (const std::string& text : _texts) WriteText(impl, "ErrorInfo text", text);
}

KelGMErrorInfo* KelGMErrorInfo::Read(KelGevStream& stream) {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  unsigned char noError = 1;
  impl.ReadBoolean("ErrorInfo no error", noError);
  KelGMErrorInfo info;
  if (!noError) {
    info._noError = false;
    info._className = ReadText(impl, "ErrorInfo class");
    info._catalog = ReadText(impl, "ErrorInfo catalog");
    info._msgId = ReadText(impl, "ErrorInfo key");
    impl.ReadLong("ErrorInfo type", info._type);
    int count = 0;
    impl.ReadLong("ErrorInfo number of texts", count);
    impl.CheckCount("ErrorInfo number of texts", count, 1);
    for (int i = 0; i < count; ++i) info._texts.push_back(ReadText(impl, "ErrorInfo text"));
  }
  return new KelGMErrorInfo(std::move(info));
}

void KelGMErrorInfo::Dump(KelGevOutput& output) const {
  if (_noError) {
    output << "KelGMErrorInfo : no error\n";
    return;
  }
  output << "KelGMErrorInfo : class " << _className << " : catalog " << _catalog << " : key " << _msgId << " : type "
         << _type << "\n";
  for (std::size_t i = 0; i < _texts.size(); ++i)
    output << "KelGMErrorInfo : text [" << static_cast<int>(i + 1) << "] : " << _texts[i] << "\n";
}

int KelGMErrorInfo::MapErrorInfo(const KelGMErrorInfo& current, KelGevOutput& output) const {
  if (_noError != current._noError) {
    output << "KelGMErrorInfo::MapErrorInfo : error : reference " << (_noError ? "none" : _msgId.c_str())
           << ", current " << (current._noError ? "none" : current._msgId.c_str()) << "\n";
    return 1;
  }
  if (_noError) return 0;
  int differences = Compare("class", _className, current._className, output) +
                    Compare("catalog", _catalog, current._catalog, output) +
                    Compare("key", _msgId, current._msgId, output);
  if (_type != current._type) {
    output << "KelGMErrorInfo::MapErrorInfo : type : reference " << _type << ", current " << current._type << "\n";
    ++differences;
  }
  if (_texts.size() != current._texts.size()) {
    output << "KelGMErrorInfo::MapErrorInfo : number of texts : reference " << static_cast<int>(_texts.size())
           << ", current " << static_cast<int>(current._texts.size()) << "\n";
    return differences + 1;
  }
  for (std::size_t i = 0; i < _texts.size(); ++i)
    differences += Compare(("text " + std::to_string(i + 1)).c_str(), _texts[i], current._texts[i], output);
  return differences;
}
