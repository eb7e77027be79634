#pragma once
#include "KelDomain.h"
#include "KelMathBox.h"

class KelFace;

// A shell: a domain made of faces, each with its orientation in the shell.
//
// Orientation of a face in a shell: +1 when the face's normal (see KelFace) points out of the
// matter that the shell bounds, -1 when it points into it. On export the face takes the
// product of that orientation and its orientation against its surface: +1 FORWARD, -1
// REVERSED. In a consistently oriented closed shell every edge is used by two faces whose
// loops, taken with the faces' orientations in the shell, run along it in opposite senses.
class KelShell : public KelDomain {
  KEL_DECLARE_CLASS(KelShell)
 public:
  enum : unsigned int { TypeCode = 0x8022005 };
  unsigned int GetTypeId() const override { return TypeCode; }
  int GetDimension() const override { return 2; }

  void AddFace(KelFace* face, int orientation);
  int RemoveFace(const KelFace* face);
  int GetNbFaces() const { return GetNbCells(); }
  KelFace* GetFace(int position, int* orientation = nullptr) const;
  // The orientation of the face's first use, 0 when the face is not in the shell.
  int GetFaceOrientation(const KelFace* face) const;
  // Every face turned over.
  void Invert();
  // Closed when it has faces and every edge of its faces is used exactly twice by them.
  bool IsClosed() const;
  // The box of the shell's export (which throws when a face lacks geometry); empty without
  // faces.
  KelMathBox GetBoundingBox() const;

 protected:
  ~KelShell() override;

 private:
  friend class KelBody;
  explicit KelShell(int location) : KelDomain(location) {}
};
