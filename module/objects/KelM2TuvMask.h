#pragma once

// Up to eight yes/no flags that may also be undefined: a flag nobody has set yet reads as
// undefined rather than false, so that a flag not yet computed is told from one computed false.
// Bit i of the value byte means something only when bit i of the defined byte is set.
class KelM2TuvMask {
 public:
  KelM2TuvMask() = default;
  virtual ~KelM2TuvMask() = default;
  KelM2TuvMask(const KelM2TuvMask&) = default;
  KelM2TuvMask& operator=(const KelM2TuvMask&) = default;

  // -1 when not all of bits are defined; else 1 when all are set, 0 when one is clear.
  int Get(const unsigned char& bits) const;
  // Defines bits, set when value is not 0, clear when it is.
  void Set(const unsigned char& bits, const unsigned char& value);

 private:
  unsigned char _defined = 0;
  unsigned char _values = 0;
};
