#pragma once
#include <vector>

#include "KelGeometry.h"
#include "KelListPtrs.h"

class KelCell;

// A domain of the host topology: a connected set of cells of one dimension, each used with
// an orientation (+1 or -1) — the volumes of a lump, the faces of a shell, the edges of a
// loop or of a wire. A domain belongs to owners: bodies (lumps, shells, wires placed in a
// body) or cells (the loops of a face, the shells of a volume). One domain may belong to
// several owners at once, as a shell does while it is placed in the target body and in the
// working body.
//
// Location: 3 a loose domain (a lump, or a shell or wire outside any volume), 1 the outer
// domain of its owner (outer shell of a volume, outer loop of a face), -1 an inner one.
class KelDomain : public KelGeometry {
  KEL_DECLARE_CLASS(KelDomain)
 public:
  // The kind of every domain in the host's tree of type codes: lump 0x8021005, shell
  // 0x8022005, loop 0x8023005, wire 0x8024005. A body is 0x8000004.
  enum : unsigned int { TypeCode = 0x8020004 };
  enum { LooseLocation = 3, OuterLocation = 1, InnerLocation = -1 };
  // The dimension of the domain's cells: lump 3, shell 2, loop and wire 1.
  virtual int GetDimension() const = 0;

  int GetLocation() const { return _location; }
  void SetLocation(int location) { _location = location; }

  int GetNbCells() const { return static_cast<int>(_cells.size()); }
  // 1-based; out of range is a broken invariant.
  KelCell* GetCell(int position, int* orientation = nullptr) const;
  int GetOrientation(int position) const;
  void SetOrientation(int position, int orientation);
  // Appends the cell with the orientation (+1 or -1; anything else is a broken invariant,
  // as is a cell of another dimension). A cell may be used more than once.
  void AddCell(KelCell* cell, int orientation);
  // Inserts the use before the position (1..size+1), under the rules of AddCell.
  void InsertCell(int position, KelCell* cell, int orientation);
  // Puts the cell, with the orientation, in place of the use at the position.
  void ReplaceCell(int position, KelCell* cell, int orientation);
  // Takes out the first use of the cell; answers 1 when there was one.
  int RemoveCell(const KelCell* cell);
  // The first position of the cell from position from, 0 when absent.
  int FindCell(const KelCell* cell, int from = 1) const;
  // The vertex table of the domain: the distinct vertices that bound its cells, in the order
  // of the cells (for a loop, each edge's start then end vertex). The vertices are not held.
  void GetVertices(KelListPtrKelVertex& vertices) const;

  int GetNbOwners() const { return static_cast<int>(_owners.size()); }
  KelGeometry* GetOwner(int position) const;
  bool IsOwnedBy(const KelGeometry* owner) const;

 protected:
  explicit KelDomain(int location) : _location(location) {}
  ~KelDomain() override;

 private:
  friend class KelCell;
  friend class KelBody;
  void AddOwner(KelGeometry* owner) { _owners.push_back(owner); }
  void RemoveOwner(const KelGeometry* owner);

  struct Use {
    KelCell* cell;  // one reference
    int orientation;
  };
  std::vector<Use> _cells;
  std::vector<KelGeometry*> _owners;  // not held
  int _location;
};
