#pragma once
#include <vector>

#include "KelGeometry.h"
#include "KelListPtrs.h"
#include "KelRawCollVal.h"

class KelGeoFactory;
class KelTopData;

// A body of the host topology: the domains placed in it (lumps, loose shells and wires), each
// with its location, and the maker of every cell and domain (made in the body's factory,
// owned by it, and placed wherever the caller puts them).
//
// A body holds one reference on each of its domains. The cells of a body are the cells
// reached from its domains; a cell made by a body is not in it until a domain brings it in.
//
// Completion (Completed) checks the body with the host's rule set (KelTopChecker) and throws
// a KelTopError when it is not valid; freezing a body makes its domain list and its cell
// making refuse any change. Activation is the host's mark of the body that operators may work
// in: a target body is marked inactive while the working body is active.
class KelBody : public KelGeometry {
  KEL_DECLARE_CLASS(KelBody)
 public:
  enum : unsigned int { TypeCode = KelBodyTypeCode };
  unsigned int GetTypeId() const override { return TypeCode; }

  // A new body in the factory, which holds it; the pointer is borrowed.
  static KelBody* Create(KelGeoFactory* factory);

  // New cells and domains in the body's factory (borrowed pointers; the factory holds them).
  KelLump* CreateLump();
  KelVolume* CreateVolume();
  KelShell* CreateShell(int location = 3);
  KelFace* CreateFace();
  KelLoop* CreateLoop(int location = 1);
  KelEdge* CreateEdge();
  KelVertex* CreateVertex();
  KelWire* CreateWire();

  // Places the domain in the body with the location; answers 0 when it already is there.
  int AddDomain(KelDomain* domain, int location);
  int RemoveDomain(KelDomain* domain);
  int GetNbDomains() const { return static_cast<int>(_domains.size()); }
  KelDomain* GetDomain(int position) const;

  // The cells of the dimension reached from the domains, each once, in the order met.
  void GetCells(int dimension, KelListPtrKelCell& cells) const;
  bool HasCell(const KelCell* cell) const;
  // Groups the faces into connected groups (faces sharing an edge): ordered holds the faces
  // group after group, sizes the size of each group. Groups come in the order of their first
  // face, and the faces of a group in the order of the input. Answers the number of groups.
  int GroupConnectedFaces(const KelListPtrKelFace& faces, KelListPtrKelFace& ordered, KelRawCollint& sizes) const;
  // The faces of the body next to the cell, each once: for a face those sharing an edge with
  // it, for an edge or a vertex those it bounds. Answers their number, -1 when the cell is
  // not in the body.
  int GetNeighbourFaces(const KelCell* cell, KelListPtrKelFace& faces) const;

  // Checks the body and throws a KelTopError naming the first fault when it is not valid;
  // freezes it after when asked. name is the caller's, carried by the error.
  void Completed(bool freeze, const char* name, KelTopData* topData);
  void Freeze() { _frozen = true; }
  bool IsFrozen() const { return _frozen; }
  int IsModifiable() const { return _frozen ? 0 : 1; }
  // The body is still in a factory. mode and flags are the host's and are not looked at.
  bool Exists(int mode = 0, int flags = 8) const;
  // The number of errors the host's rule set finds in the body; 0 when valid.
  int Check() const;

  bool IsActive() const { return _active; }

  // Removed with mode 1, a body takes with it the domains and cells it reaches that no
  // other body of its factory reaches: a cell shared with another body stays.
  void GetRemovalDependents(std::vector<KelGeometry*>& dependents) const override;

 protected:
  ~KelBody() override;

 private:
  friend void KelCXForceActivate(KelBody*, KelGeometry*);
  friend void KelCXForceInactive(KelBody*);
  KelBody() = default;
  template <class T>
  T* Make(T* made);
  void CheckModifiable() const;
  // Every domain and cell the body reaches, each once, in the order met.
  void CollectReached(std::vector<KelGeometry*>& reached) const;
  std::vector<KelDomain*> _domains;  // one reference each
  bool _frozen = false;
  bool _active = true;
};

// Marks the body active for work on one of its objects (the object may be null).
void KelCXForceActivate(KelBody* body, KelGeometry* object = nullptr);
// Marks the body inactive.
void KelCXForceInactive(KelBody* body);
