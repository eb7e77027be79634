#pragma once
#include "KelCell.h"

class KelShell;

// A volume: a cell of dimension 3 bounded by shells (its domains: the first is the outer
// shell, location 1; the others are inner shells, location -1). On export it becomes a
// TopoDS_Solid of its shells.
class KelVolume : public KelCell {
  KEL_DECLARE_CLASS(KelVolume)
 public:
  enum : unsigned int { TypeCode = 0x8013005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 3; }

  int GetNbShells() const { return GetNbDomains(); }
  KelShell* GetShell(int position) const;

 protected:
  ~KelVolume() override;
  bool AcceptsDomain(const KelDomain* domain) const override;

 private:
  friend class KelBody;
  KelVolume() = default;
};
