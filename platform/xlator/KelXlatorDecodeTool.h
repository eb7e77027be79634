#pragma once
#include <string>

// The selection decoder: does a selection text, taken from a debug switch, name an object (by
// its key or its id) or a position?
//
// Syntax. A selection is a list of items separated by "." or ","; blanks around an item are
// ignored. An item is one of:
//   ALL              (any case) every object and every position;
//   TYPE(kN)(iM)...  an object mark as the traces write it: an optional type name (letters
//                    and digits, such as MFA; compared without regard to case, and left out
//                    of the comparison when either side has none) and one or more marks,
//                    "(k" key ")" or "(i" id ")", each a signed decimal;
//   N                a bare signed decimal: a position.
// So "MFA(k12)", "MFA(k12).MED(k-3)(i7)", "(i4),(i9)", "3.5" and "all" are selections.
// An item that fits none of these forms matches nothing.
//
// Answers. XLATORDECODEUNDEF for a null or empty selection. Otherwise the items are read in
// order and the first one that matches, or is ALL, decides: a matching item answers its
// position in the list (from 1), ALL answers XLATORDECODEALL. Nothing decides: 0.
constexpr int XLATORDECODEUNDEF = -999999999;
constexpr int XLATORDECODEALL = -999999998;
constexpr int XLATORDECODENOTIN = 0;

// What a search found besides its answer: the number of items of the list and the position of
// the deciding item (0 when none); the type name that object marks must carry.
struct XlatorDecodeData {
  std::string _strType;
  int _nbItems = 0;
  int _position = 0;
};

void Init_XlatorDecodeData(XlatorDecodeData& data);
void Set_XlatorDecodeData_StrType(XlatorDecodeData& data, const char* type);

class KelXlatorDecodeTool {
 public:
  // An item with the mark "(k" key ")" .
  static int CStrFind_K(const char* selection, int key, XlatorDecodeData& data);
  // An item with the mark "(i" id ")".
  static int CStrFind_I(const char* selection, int id, XlatorDecodeData& data);
  // A bare number equal to n.
  static int CStrFind_N(const char* selection, int n, XlatorDecodeData& data);
  // The integer written right after the first occurrence of prefix in text that is followed
  // by a signed decimal ("t3.c2": 3 after "t", 2 after "c"). False, value untouched, when
  // text or prefix is null, no occurrence is followed by a number, or the number does not
  // fit an int.
  static bool CStrDecodeIntAfterPrefix(const char* text, const char* prefix, int& value);
  // What the traces put between an object's identity and its data.
  static const char* GetXlatorCStrTraceSeparator() { return " "; }
};
