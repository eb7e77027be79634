/*
 * Answers several flags as a group: with 0x03 defined and only 0x01 set, Get gives 1 for 0x01, 0
 * for 0x03 and -1 for 0x07.
 */
#include "KelM2TuvMask.h"

int KelM2TuvMask::Get(const unsigned char& bits) const {
  if ((_defined & bits) != bits) return -1;
  return (_values & bits) == bits ? 1 : 0;
}

void KelM2TuvMask::Set(const unsigned char& bits, const unsigned char& value) {
  _defined = static_cast<unsigned char>(_defined | bits);
  if (value)
    _values = static_cast<unsigned char>(_values | bits);
  else
    _values = static_cast<unsigned char>(_values & ~bits);
}
