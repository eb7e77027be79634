/*
 * Searches a selection text for an object mark or a bare number, and reads integers that follow a
 * prefix. The three CStrFind methods differ only in the letter they hand to Find, which splits the
 * list, reads each item and stops at the first that decides. The caller's XlatorDecodeData brings
 * in the wanted type and takes back the item count and the position. The integer reader shares
 * only ReadSigned with that path.
 */
#include "KelXlatorDecodeTool.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

struct Mark {
  char letter;  // 'k' or 'i'
  int value;
};

// One item of a selection, read.
struct Item {
  bool all = false;
  bool number = false;
  int value = 0;
  std::string type;
  std::vector<Mark> marks;
};

bool ReadSigned(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(text.c_str(), &end, 10);
  // The whole text must be the number: "12a" stops at the "a" and is refused. value is written
  // only on success.
  if (*end != '\0' || errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// False when the text has none of the item forms.
bool ReadItem(const std::string& text, Item& item) {
  if (strcasecmp(text.c_str(), "ALL") == 0) {
    item.all = true;
    return true;
  }
  // Tried before the type name, because digits also pass isalnum: "12" is a number, while "12(k3)"
  // fails here and is read as type "12" with a mark.
  if (ReadSigned(text, item.value)) {
    item.number = true;
    return true;
  }
  size_t pos = 0;
  while (pos < text.size() && std::isalnum(static_cast<unsigned char>(text[pos]))) ++pos;
  item.type = text.substr(0, pos);
  while (pos < text.size()) {
    if (text[pos] != '(' || pos + 1 >= text.size() || (text[pos + 1] != 'k' && text[pos + 1] != 'i')) return false;
    size_t close = text.find(')', pos);
    if (close == std::string::npos) return false;
    Mark mark{text[pos + 1], 0};
    // For "(k-3)" at pos 0, close is 4 and the two characters from index 2 give "-3". "(k)" leaves
    // an empty text, which ReadSigned refuses.
    if (!ReadSigned(text.substr(pos + 2, close - pos - 2), mark.value)) return false;
    item.marks.push_back(mark);
    pos = close + 1;
  }
  // A type name alone, such as "MFA", selects nothing: at least one mark is required.
  return !item.marks.empty();
}

std::vector<std::string> SplitItems(const char* selection) {
  std::vector<std::string> items(1);
  for (const char* c = selection; *c; ++c) {
    // Empty items are kept, since they count in the positions: "3..5" has three items and 5 is at
    // position 3.
    if (*c == '.' || *c == ',')
      items.emplace_back();
    else
      items.back() += *c;
  }
  return items;
}

bool SameType(const std::string& itemType, const std::string& wanted) {
  return itemType.empty() || wanted.empty() || strcasecmp(itemType.c_str(), wanted.c_str()) == 0;
}

bool HasMark(const Item& item, char letter, int value, const std::string& type) {
  if (!SameType(item.type, type)) return false;
  // One mark is enough: "MED(k-3)(i7)" answers to key -3 and also to id 7.
  for (const Mark& mark : item.marks)
    if (mark.letter == letter && mark.value == value) return true;
  return false;
}

// letter 'n' searches a bare number, 'k' and 'i' an object mark.
int Find(const char* selection, char letter, int value, XlatorDecodeData& data) {
  data._nbItems = 0;
  data._position = 0;
  if (!selection || !*selection) return XLATORDECODEUNDEF;
  std::vector<std::string> texts = SplitItems(selection);
  data._nbItems = static_cast<int>(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    Item item;
    // An unreadable item is passed over but keeps its place. Key -3 of type "MED" in "x.MED(k-3)"
    // answers 2, with two items counted.
    if (!ReadItem(Trim(texts[i]), item)) continue;
    bool matches = letter == 'n' ? (item.number && item.value == value) : HasMark(item, letter, value, data._strType);
    if (!matches && !item.all) continue;
    data._position = static_cast<int>(i) + 1;
    return item.all ? XLATORDECODEALL : data._position;
  }
  return XLATORDECODENOTIN;
}

}  // namespace

void Init_XlatorDecodeData(XlatorDecodeData& data) { data = XlatorDecodeData(); }

void Set_XlatorDecodeData_StrType(XlatorDecodeData& data, const char* type) { data._strType = type ? type : ""; }

int KelXlatorDecodeTool::CStrFind_K(const char* selection, int key, XlatorDecodeData& data) {
  return Find(selection, 'k', key, data);
}

int KelXlatorDecodeTool::CStrFind_I(const char* selection, int id, XlatorDecodeData& data) {
  return Find(selection, 'i', id, data);
}

int KelXlatorDecodeTool::CStrFind_N(const char* selection, int n, XlatorDecodeData& data) {
  return Find(selection, 'n', n, data);
}

bool KelXlatorDecodeTool::CStrDecodeIntAfterPrefix(const char* text, const char* prefix, int& value) {
  if (!text || !prefix || !*prefix) return false;
  const size_t length = std::strlen(prefix);
  // The search resumes one character further on: in "start t3" the first two "t" have no number
  // after them, and the third gives 3.
  for (const char* at = std::strstr(text, prefix); at; at = std::strstr(at + 1, prefix)) {
    const char* number = at + length;
    const char* digits = (*number == '-' || *number == '+') ? number + 1 : number;
    if (!std::isdigit(static_cast<unsigned char>(*digits))) continue;
    const char* end = digits;
    while (std::isdigit(static_cast<unsigned char>(*end))) ++end;
    // A number too large for an int ends the search with false; later occurrences are not tried.
    return ReadSigned(std::string(number, end), value);
  }
  return false;
}
