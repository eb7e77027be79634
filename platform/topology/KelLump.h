#pragma once
#include "KelDomain.h"

class KelVolume;

// A lump: a domain of a body made of volumes, each used with the orientation 1.
class KelLump : public KelDomain {
  KEL_DECLARE_CLASS(KelLump)
 public:
  enum : unsigned int { TypeCode = 0x8021005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 3; }

  KelVolume* GetVolume(int position) const;

 protected:
  ~KelLump() override;

 private:
  friend class KelBody;
  KelLump() : KelDomain(LooseLocation) {}
};
