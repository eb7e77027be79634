/*
 * Keeps a comparable snapshot of an error, carries it through a replay stream and counts how a
 * current one differs from the recorded one. Write and Read have to handle the same fields in the
 * same order, and the leading flag tells whether the others follow. MapErrorInfo compares the
 * class, catalogue, key and type exactly, but cuts the texts at the persistent tags they name, and
 * one pairing of tags is shared by all texts of the error.
 */
#include "KelGMErrorInfo.h"

#include <cctype>
#include <map>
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

// A host text cut at the persistent tags it names: the words between the tags, and the tags.
// The host names a cell as "<class> <tag>" (its class name begins with "Kel"), a body as
// "body <tag>", two edges as "edges <tag> and <tag>". Any other number is plain text.
struct TaggedText {
  // Starts with one empty entry and gains one per tag, so there is always one more word than tags:
  // "KelFace 12 bad" gives the words "KelFace " and " bad" around the tag 12.
  std::vector<std::string> words{std::string()};
  std::vector<std::string> tags;
};

// The cast is needed because the character functions are undefined for negative values, which
// bytes beyond ASCII can have where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

TaggedText CutAtTags(const std::string& text) {
  TaggedText cut;
  std::size_t lastTagEnd = std::string::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    bool tag = false;
    // A tag is a whole run of digits after a single space and a word. The check i >= 2 keeps both
    // look-backs inside the text. What follows matters too: "body 12." names a tag, while "body
    // 12.5" and "body 12a" do not.
    if (end > i && i >= 2 && text[i - 1] == ' ' && IsWordChar(text[i - 2]) &&
        (end == text.size() || (!IsWordChar(text[end]) && !(text[end] == '.' && end + 1 < text.size() && IsDigit(text[end + 1]))))) {
      std::size_t start = i - 1;
      while (start > 0 && IsWordChar(text[start - 1])) --start;
      // The length leaves out the space: in "body 12" the digits start at 5 and the word at 0, so
      // 4 characters are taken.
      const std::string word = text.substr(start, i - 1 - start);
      // The capital after "Kel" rules out ordinary words such as "Kelvin". "and" counts only
      // directly after a tag, " and " being 5 characters: in "edges 7 and 9" the first tag ends at
      // 7 and the second starts at 12.
      tag = word == "body" || word == "edges" ||
            (word.size() > 3 && word.compare(0, 3, "Kel") == 0 && std::isupper(static_cast<unsigned char>(word[3]))) ||
            (word == "and" && lastTagEnd != std::string::npos && lastTagEnd + 5 == i);
    }
    if (tag) {
      cut.tags.push_back(text.substr(i, end - i));
      cut.words.emplace_back();
      lastTagEnd = end;
      i = end;
    } else if (end > i) {
      cut.words.back() += text.substr(i, end - i);
      i = end;
    } else {
      cut.words.back() += text[i++];
    }
  }
  return cut;
}

// The tags a reference's texts name, paired one to one with those the current texts name.
struct TagPairs {
  // Both directions are needed: once 12 is paired with 40, the forward map alone would still
  // accept 13 with 40.
  std::map<std::string, std::string> forward, backward;
  // Pairs the tags, or answers false when one of them is already paired with another.
  bool Pair(const std::string& reference, const std::string& current, KelGevOutput& output) {
    const auto f = forward.find(reference);
    const auto b = backward.find(current);
    // If either tag is known, both must be, and to each other.
    if (f != forward.end() || b != backward.end())
      return f != forward.end() && b != backward.end() && f->second == current;
    forward.emplace(reference, current);
    backward.emplace(current, reference);
    // A renamed tag is reported once, when first paired, and is not counted as a difference.
    if (reference != current)
      output << "KelGMErrorInfo::MapErrorInfo : tag : reference " << reference << ", current " << current << "\n";
    return true;
  }
};

// Two texts match when they are equal but for the persistent tags they name, which a replay
// gives anew by construction, and those tags pair one to one over the error's texts.
int CompareText(const char* field, const std::string& reference, const std::string& current, TagPairs& pairs,
                KelGevOutput& output) {
  if (reference == current) {
    // Equal texts still pair their tags, so that another text cannot pair them otherwise.
    const TaggedText cut = CutAtTags(reference);
    bool paired = true;
    // Pair stands before the && so that it runs for every tag, even after one has failed; later
    // texts then see all the pairs.
    for (const std::string& tag : cut.tags) paired = pairs.Pair(tag, tag, output) && paired;
    if (paired) return 0;
  } else {
    const TaggedText r = CutAtTags(reference), c = CutAtTags(current);
    bool same = r.words == c.words && r.tags.size() == c.tags.size();
    // Stops at the first conflict; the pairs made before it remain in force for the following
    // texts.
    for (std::size_t i = 0; same && i < r.tags.size(); ++i) same = pairs.Pair(r.tags[i], c.tags[i], output);
    if (same) return 0;
  }
  output << "KelGMErrorInfo::MapErrorInfo : " << field << " : reference \"" << reference << "\", current \""
         << current << "\"\n";
  return 1;
}

int Compare(const char* field, const std::string& reference, const std::string& current, KelGevOutput& output) {
  if (reference == current) return 0;
  output << "KelGMErrorInfo::MapErrorInfo : " << field << " : reference \"" << reference << "\", current \""
         << current << "\"\n";
  return 1;
}
}  // namespace

KelGMErrorInfo::KelGMErrorInfo(const KelError* error) {
  // A null error leaves the member defaults, which are the "no error" state.
  if (!error) return;
  _noError = false;
  _className = error->ClassName();
  _catalog = error->GetMsgCatalog();
  _msgId = error->GetMsgId();
  _type = error->GetInformationOnErrorType();
  // The texts are copied into strings of the info, which does not need the error afterwards.
  for (int i = 0; i < error->GetNLSDiagnosticParamCount(); ++i) _texts.emplace_back(error->GetNLSDiagnosticParam(i));
}

void KelGMErrorInfo::Write(KelGevStream& stream) const {
  KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
  impl.WriteBoolean("ErrorInfo no error", _noError ? 1 : 0);
  // A "no error" record consists of the flag alone, and Read stops at the same point.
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
  // Filled as a local and moved to the heap at the end, so an exception during reading leaks
  // nothing.
  KelGMErrorInfo info;
  if (!noError) {
    info._noError = false;
    info._className = ReadText(impl, "ErrorInfo class");
    info._catalog = ReadText(impl, "ErrorInfo catalog");
    info._msgId = ReadText(impl, "ErrorInfo key");
    impl.ReadLong("ErrorInfo type", info._type);
    int count = 0;
    impl.ReadLong("ErrorInfo number of texts", count);
    // Checked before the loop, so that a damaged count is caught before it drives the reading.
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
  // An error on one side only counts as a single difference, as there are no fields to set against
  // each other.
  if (_noError != current._noError) {
    output << "KelGMErrorInfo::MapErrorInfo : error : reference " << (_noError ? "none" : _msgId.c_str())
           << ", current " << (current._noError ? "none" : current._msgId.c_str()) << "\n";
    return 1;
  }
  // The flags are equal here, so neither side has an error.
  if (_noError) return 0;
  int differences = Compare("class", _className, current._className, output) +
                    Compare("catalog", _catalog, current._catalog, output) +
                    Compare("key", _msgId, current._msgId, output);
  if (_type != current._type) {
    output << "KelGMErrorInfo::MapErrorInfo : type : reference " << _type << ", current " << current._type << "\n";
    ++differences;
  }
  // Texts are matched by position, so with unequal numbers none is compared and the mismatch
  // counts once.
  if (_texts.size() != current._texts.size()) {
    output << "KelGMErrorInfo::MapErrorInfo : number of texts : reference " << static_cast<int>(_texts.size())
           << ", current " << static_cast<int>(current._texts.size()) << "\n";
    return differences + 1;
  }
  // One object for all texts: if text 1 pairs 12 with 40, a later text naming 12 must have 40 in
  // the same place.
  TagPairs pairs;
  for (std::size_t i = 0; i < _texts.size(); ++i)
    differences += CompareText(("text " + std::to_string(i + 1)).c_str(), _texts[i], current._texts[i], pairs, output);
  return differences;
}
