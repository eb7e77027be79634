#pragma once
#include <cstddef>
#include <vector>

#include "KelGeometry.h"
#include "KelListPtrs.h"

class KelDomain;

// A cell of the host topology: vertex (dimension 0), edge (1), face (2) or volume (3).
//
// Links go both ways. Going down, a cell holds one reference on each domain that bounds it
// (the loops of a face, the shells of a volume) and a domain holds one reference on each cell
// it is made of; going up, a cell knows the domains that use it (one entry per use: a seam
// edge used twice by one loop is listed twice) and a domain knows its owners (bodies or
// cells), without holding them. Down links therefore never form a cycle, and the last
// Release of a cell or domain takes it out of every up link.
//
// Cell memory is recycled: the block of a cell that goes is kept per size and handed to the
// next cell of that size, last in first out. A new cell can thus be born at the address of a
// dead one, as the module's registry of dead cells expects; releasing a cell and creating
// another of the same class makes it happen on purpose.
class KelCell : public KelGeometry {
  KEL_DECLARE_CLASS(KelCell)
 public:
  // The kind of every cell in the host's tree of type codes (see KelGeoTypeCodes.h): vertex
  // 0x8010005, edge 0x8011005, face 0x8012005, volume 0x8013005.
  enum : unsigned int { TypeCode = 0x8010004 };
  virtual int GetDimension() const = 0;

  // The domains that bound the cell, in order (1-based). For a face the first is its outer
  // loop; for a volume its outer shell.
  int GetNbDomains() const { return static_cast<int>(_domains.size()); }
  KelDomain* GetDomain(int position) const;
  // mode is the host's insertion code; 10, the only one in use, appends the domain.
  // Answers 1 when added, 0 when the domain is already there; a domain of the wrong kind,
  // or another mode, is a broken invariant.
  int AddDomain(KelDomain* domain, int mode = 10);
  // Answers 1 when the domain was there.
  int RemoveDomain(KelDomain* domain);

  // The domains that use the cell, one entry per use, in no particular order.
  int GetNbUsers() const { return static_cast<int>(_users.size()); }
  KelDomain* GetUser(int position) const;

  // The cells of dimension one less that bound this cell, each once, in the order met
  // (face: the edges of its loops; volume: the faces of its shells; edge: its vertices).
  virtual void GetBoundingCells(KelListPtrKelCell& cells) const;
  bool IsBoundedBy(const KelCell* cell) const;

  // The resolution of the object's factory, or the host's default one outside a factory.
  static double ResolutionOf(const KelGeometry* object);

  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

 protected:
  KelCell() = default;
  ~KelCell() override;
  // The kind of domain that may bound this cell.
  virtual bool AcceptsDomain(const KelDomain* domain) const;

 private:
  friend class KelDomain;
  std::vector<KelDomain*> _domains;  // one reference each
  std::vector<KelDomain*> _users;    // not held
};
