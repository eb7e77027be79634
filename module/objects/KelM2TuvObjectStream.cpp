/*
 * Names, opens, fills and prints the outputs of a debug stream. The constructor does the whole
 * setup: it builds the base name from the followed object, then makes and opens one target for
 * each pairing of definition name and destination. After that there are two ways out: PrintOnLabel
 * and PrintOnAll write straight to the channels, while AddKeyValue and ReplaceValue edit a text
 * that each target keeps until PrintTargets. A target without channel gathers text but prints
 * nothing. The followed object is read again by later calls, so it must still exist then.
 */
#include "KelM2TuvObjectStream.h"

#include "KelM2TuvEngineServices.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvObjectStream, KelM2TuvObject)

namespace {

bool IsSet(const char* text) { return text && *text; }

bool LabelIs(const KelM2TuvObjectStreamTarget& target, const char* label) {
  return target.GetLabel() == (label ? label : "");
}

void AppendAfter(KelUnicodeString& text, const char* separator, const char* value) {
  if (!text.IsEmpty() && IsSet(separator)) text.Append(separator);
  text.Append(value);
}

}  // namespace

KelM2TuvObjectStreamTarget::KelM2TuvObjectStreamTarget(const char* label, KelM2TuvStream_t kind)
    : _label(label), _kind(kind) {}

KelM2TuvObjectStreamTarget::~KelM2TuvObjectStreamTarget() {
  // The main channel is shared with the rest of the module; only a channel that Open made for this
  // target is deleted.
  if (_owned) delete _channel;
  _channel = nullptr;
}

void KelM2TuvObjectStreamTarget::Open(const char* destination, const char* fileName, const char* extension) {
  const std::string where = destination ? destination : "";
  if (where == "M2TuvTRACE") {
    _channel = KelM2TuvTraceChannels::GetTrace();
    _owned = 0;
  } else if (where == "TXTFILE") {
    std::string name = fileName ? fileName : "";
    name += ".";
    name += IsSet(extension) ? extension : "txt";
    _channel = new KelM2TuvTrace(name.c_str(), "Interoperability", 1, KelXlatorTraceTypeLog, name.c_str());
    // Set only for the channel made just above, since this flag decides what the destructor
    // deletes.
    _owned = 1;
  } else if (where != "FOREIGN") {
    KelFatalErrorSimple("KelM2TuvObjectStreamTarget::Open : unknown destination", __FILE__, __LINE__);
  }
}

const KelUnicodeString& KelM2TuvObjectStreamTarget::GetBaseFileName() const {
  // The result is a reference, so the empty answer has to be a member that outlives the call.
  return _channel ? _channel->GetStrBasNam() : _empty;
}

const KelUnicodeString& KelM2TuvObjectStreamTarget::GetFullFileName() const {
  return _channel ? _channel->GetStrFulNam() : _empty;
}

KelM2TuvObjectStream::KelM2TuvObjectStream(KelM2TuvStream_t kind, KelM2TuvEngine* engine, KelM2TuvObject* object,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& destinations, const char* prefix,
                                           const char* extension, int number)
    : KelM2TuvObject(engine, KelM2TuvTypeOSM), _kind(kind), _followed(object) {
  // The base name has to exist before the loop, as every file name starts with it. Without a
  // followed object it stays empty.
  if (_followed) MakeBaseName(prefix, number);
  const int transfo = engine ? KelM2TuvEngineServices::Get().Get_Transfo_CMCCIC_ENG(engine) : 0;
  for (const std::string& name : names) {
    // Two names on two destinations give four targets, the destinations varying fastest: position
    // 2 is the first name on the second destination.
    for (const std::string& destination : destinations) {
      auto target = std::make_unique<KelM2TuvObjectStreamTarget>(name.c_str(), kind);
      KelUnicodeString fileName(_baseName);
      fileName.Append(name.c_str());
      if (transfo > 0) fileName.AppendPrintf("_CMCCIC_%d", transfo);
      target->Open(destination.c_str(), fileName.ConvertToChar(), extension);
      _targets.push_back(std::move(target));
    }
  }
  // The trace comes last because the file names are known only once the targets are open. As this
  // is still the constructor, the virtual calls in TraceTarget reach this class's versions, not
  // those of a derived class.
  if ((IsErrTraceActiveAtCreation() || GetTraceLevelAtCreation()) && _followed)
    for (const auto& target : _targets) TraceTarget(*target);
}

KelM2TuvObjectStream::~KelM2TuvObjectStream() { _targets.clear(); }

// With log name L, prefix P and number 42, a follow stream's name starts with "L_P_00000042_" and
// a save's with "00000042_". The followed object is read without a test, so the caller checks it
// first.
void KelM2TuvObjectStream::MakeBaseName(const char* prefix, int number) {
  if (_kind != M2TuvStream_save) {
    if (IsSet(KelM2TuvVars::TSU_LOG_NAME)) {
      _baseName.Append(KelM2TuvVars::TSU_LOG_NAME);
      _baseName.Append("_");
    }
    if (IsSet(prefix)) {
      _baseName.Append(prefix);
      _baseName.Append("_");
    }
  }
  _baseName.AppendPrintf("%08d_", number);
  _baseName.Append(_followed->GetObjectName("_", false));
  // A virtual face is named with its place in the grid.
  KelM2TuvEngineServices::Get().AppendStreamPlace(_followed, _baseName);
  _baseName.Append("_");
}

// Both lines share the same start; the first adds the kind and the base name, the second the full
// path. Without a channel both names are empty.
void KelM2TuvObjectStream::TraceTarget(const KelM2TuvObjectStreamTarget& target) const {
  KelUnicodeString start;
  if (CurrentLevel() != NoLevel) AddStrLevel(CurrentLevel(), start, nullptr, " ");
  TraceThis(start, " : KelM2TuvObjectStream_create ", nullptr);
  KelUnicodeString line(start);
  line.Append(" : _streamtype : ");
  AddStrStreamType(_kind, line, nullptr, nullptr);
  line.Append(" : _strLieuAppel : ");
  line.Append(target.GetBaseFileName());
  line.Append("\n");
  OutStr(line);
  KelUnicodeString error(start);
  error.Append(" : full_path : ");
  error.Append(target.GetFullFileName());
  error.Append("\n");
  ErrStr(error);
}

KelM2TuvObjectStreamTarget* KelM2TuvObjectStream::GetTarget(int position) const {
  if (position < 1 || position > GetNbTargets()) return nullptr;
  return _targets[static_cast<size_t>(position - 1)].get();
}

void KelM2TuvObjectStream::TraceIdent(KelUnicodeString& text) const {
  AddStrIdentNamed("OSM", GetM2TuvObjectId(), text, nullptr, nullptr);
}

void KelM2TuvObjectStream::TraceData(KelUnicodeString& text) const {
  AddStrStreamType(_kind, text, nullptr, nullptr);
  AddStrTraceSeparator(text);
  if (_followed)
    _followed->TraceThis(text, nullptr, nullptr);
  else
    text.Append("[NULL m2tuvobject]");
}

int KelM2TuvObjectStream::CurrentLevel() const { return _followed ? _followed->CurrentLevel() : NoLevel; }

// Writes to the channel at once and leaves the target's gathered text alone, so this comes out
// ahead of what PrintTargets prints later.
void KelM2TuvObjectStream::PrintOnLabel(const char* label, const char* text) {
  for (const auto& target : _targets)
    if (LabelIs(*target, label) && target->GetChannel()) target->GetChannel()->PrintCString(text);
}

void KelM2TuvObjectStream::PrintOnAll(const char* text) {
  for (const auto& target : _targets)
    if (target->GetChannel()) target->GetChannel()->PrintCString(text);
}

// The separator stands between identity and value as well as between calls: identity X, value 5
// and separator "," give "X,5", and a second identical call gives "X,5,X,5".
void KelM2TuvObjectStream::AddKeyValue(const char* label, const KelM2TuvObject* object, const char* value,
                                       const char* separator) {
  for (const auto& target : _targets) {
    if (!LabelIs(*target, label)) continue;
    KelUnicodeString& text = target->GetText();
    if (object) {
      KelUnicodeString identity;
      object->TraceThisNoData(identity, nullptr, nullptr);
      AppendAfter(text, separator, identity.ConvertToChar());
    }
    if (value) AppendAfter(text, separator, value);
  }
}

void KelM2TuvObjectStream::SetActiveOnLabel(const char* label, int flag) {
  for (const auto& target : _targets)
    if (LabelIs(*target, label) && target->GetChannel()) target->GetChannel()->SetActive(flag ? 1 : 0);
}

void KelM2TuvObjectStream::ReplaceValue(const char* oldValue, const char* newValue) {
  if (!oldValue || !newValue) return;
  const std::string from = oldValue;
  for (const auto& target : _targets) {
    std::string text = target->GetText().Str();
    // An empty oldValue counts as not found; find would match it at position 0 and insert newValue
    // there. Only the first match is replaced: "0" by "1" turns "0,0" into "1,0".
    const size_t at = from.empty() ? std::string::npos : text.find(from);
    if (at != std::string::npos) {
      text.replace(at, from.size(), newValue);
      target->GetText() = KelUnicodeString(text);
      continue;
    }
    if (!text.empty()) continue;
    // The target itself is among those filled. With two empty targets of one label, followed
    // object X, oldValue 0 and newValue 5, both become "X,5" on the first pass; the second target
    // is then no longer empty and is not filled again.
    for (const auto& other : _targets) {
      if (other->GetLabel() != target->GetLabel()) continue;
      KelUnicodeString& otherText = other->GetText();
      if (_followed) {
        KelUnicodeString identity;
        _followed->TraceThisNoData(identity, nullptr, nullptr);
        AppendAfter(otherText, ",", identity.ConvertToChar());
      }
      AppendAfter(otherText, ",", newValue);
    }
  }
}

void KelM2TuvObjectStream::PrintTargets() {
  for (const auto& target : _targets) {
    // The text is not cleared here, so a second call prints it again with one more line end.
    target->GetText().Append("\n");
    if (target->GetChannel()) target->GetChannel()->PrintCUS(target->GetText());
  }
}
