/*
 * Keeps the faces of a shell as oriented cells of its domain, and derives closedness from edge
 * uses and the box from a temporary export.
 */
#include "KelShell.h"

#include <map>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelTopExport.h"

KEL_IMPLEMENT_CLASS(KelShell, KelDomain)

KelShell::~KelShell() = default;

void KelShell::AddFace(KelFace* face, int orientation) { AddCell(face, orientation); }

int KelShell::RemoveFace(const KelFace* face) { return RemoveCell(face); }

KelFace* KelShell::GetFace(int position, int* orientation) const {
  return static_cast<KelFace*>(GetCell(position, orientation));
}

int KelShell::GetFaceOrientation(const KelFace* face) const {
  // Positions count from 1, so 0 can stand for a face that was not found.
  const int position = FindCell(face);
  return position ? GetOrientation(position) : 0;
}

void KelShell::Invert() {
  for (int i = 1; i <= GetNbFaces(); ++i) SetOrientation(i, -GetOrientation(i));
}

bool KelShell::IsClosed() const {
  if (!GetNbFaces()) return false;
  std::map<const KelCell*, int> uses;
  for (int i = 1; i <= GetNbFaces(); ++i) {
    const KelFace* face = GetFace(i);
    for (int l = 1; l <= face->GetNbLoops(); ++l) {
      const KelLoop* loop = face->GetLoop(l);
      // Uses are counted, not faces: a seam that one face's loop runs along twice already reaches
      // 2.
      for (int e = 1; e <= loop->GetNbCells(); ++e) ++uses[loop->GetCell(e)];
    }
  }
  // A degenerated edge may be used once, as at a pole where no second face meets it. Faces without
  // any edge use leave the shell not closed.
  for (const auto& u : uses)
    if (u.second != 2 && !(u.second == 1 && static_cast<const KelEdge*>(u.first)->IsDegenerated())) return false;
  return !uses.empty();
}

KelMathBox KelShell::GetBoundingBox() const {
  if (!GetNbFaces()) return KelMathBox();
  return KelTopExport(this).GetBoundingBox();
}
